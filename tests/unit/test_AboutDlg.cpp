#include "app/AboutDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Harness.h"
#include "resource.h"

namespace {

// Runs a check against the About box while it is modal, then closes it.
std::function<void(HWND)> inspect;
HWND seen = nullptr;

void CALLBACK InspectAbout(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND about = FindWindowA("#32770", "About");
  if (!about || !IsWindowVisible(about)) return;
  KillTimer(nullptr, timer);
  seen = about;
  inspect(about);
  PostMessageA(about, WM_COMMAND, IDCANCEL, 0);
}

INT_PTR RunAbout(HWND parent, std::function<void(HWND)> check) {
  inspect = std::move(check);
  seen = nullptr;
  SetTimer(nullptr, 0, 20, &InspectAbout);
  CAboutDlg about;
  return about.DoModal(parent);
}

std::string Text(HWND window) {
  char text[256] = "";
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

TEST(AboutDlg, ShowsTheIconNameAndVersionOnTheWindowColour) {
  INT_PTR result = RunAbout(nullptr, [](HWND about) {
    EXPECT_EQ(Text(GetDlgItem(about, IDC_ABOUT_TITLE)), "Quintessador");
    // The program's own icon, drawn: its lit orange tile.
    HWND icon = GetDlgItem(about, IDC_ABOUT_ICON);
    EXPECT_NE(SendMessageA(icon, STM_GETICON, 0, 0), 0);
    RECT iconRect;
    GetWindowRect(icon, &iconRect);
    EXPECT_TRUE(qs::test::WaitFor([&] { return qs::test::ScreenShot(iconRect).Count(RGB(255, 170, 40), 12) >= 20; },
                                  3000));

    // The title font is bold 8-point Tahoma.
    HFONT font = reinterpret_cast<HFONT>(SendDlgItemMessageA(about, IDC_ABOUT_TITLE, WM_GETFONT, 0, 0));
    LOGFONTA lf{};
    ASSERT_TRUE(GetObjectA(font, sizeof(lf), &lf));
    EXPECT_STREQ(lf.lfFaceName, "Tahoma");
    EXPECT_EQ(lf.lfWeight, FW_BOLD);

    // Dialog, statics and buttons are painted on the window colour.
    HDC dc = GetDC(about);
    for (UINT msg : {WM_CTLCOLORDLG, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN}) {
      LRESULT brush = SendMessageA(about, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(about));
      EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), GetSysColorBrush(COLOR_WINDOW)) << msg;
      EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
      EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    }
    ReleaseDC(about, dc);

    // Without a parent it is centred in the work area.
    RECT work, box;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(about, &box);
    EXPECT_NEAR((box.left + box.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((box.top + box.bottom) / 2, (work.top + work.bottom) / 2, 1);
  });
  EXPECT_TRUE(seen);
  EXPECT_EQ(result, IDCANCEL);
}

// The largest vertical gap between what the box shows, its top, and its bottom edge.
int LargestEmptyBand(HWND about) {
  std::vector<RECT> shown;
  for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, about, reinterpret_cast<POINT*>(&r), 2);
    shown.push_back(r);
  }
  std::sort(shown.begin(), shown.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
  RECT client;
  GetClientRect(about, &client);
  int largest = 0, reached = 0;
  for (const RECT& r : shown) {
    largest = std::max<int>(largest, r.top - reached);
    reached = std::max<int>(reached, r.bottom);
  }
  return std::max<int>(largest, client.bottom - reached);
}

// The read-me beside the program is linked when it is there; without it the box
// has no place for it. Either way no web address, and no empty band.
TEST(AboutDlg, LinksTheReadMeBesideTheProgramAndHasNoEmptyBand) {
  char exe[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string readMe = exe;
  readMe = readMe.substr(0, readMe.find_last_of("\\/") + 1) + CAboutDlg::kReadMeName;
  DeleteFileA(readMe.c_str());
  for (bool withReadMe : {false, true}) {
    SCOPED_TRACE(withReadMe ? "with a read-me" : "without");
    if (withReadMe) {
      HANDLE file = CreateFileA(readMe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      ASSERT_NE(file, INVALID_HANDLE_VALUE);
      CloseHandle(file);
    }
    bool linkShown = !withReadMe;
    std::string linkText;
    int band = 1000;
    std::vector<std::string> texts;
    CAboutDlg about;
    inspect = [&](HWND box) {
      linkShown = IsWindowVisible(GetDlgItem(box, IDC_ABOUT_LINK)) != FALSE;
      linkText = Text(GetDlgItem(box, IDC_ABOUT_LINK));
      band = LargestEmptyBand(box);
      for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child)) texts.push_back(Text(child));
      }
    };
    seen = nullptr;
    SetTimer(nullptr, 0, 20, &InspectAbout);
    about.DoModal(nullptr);
    EXPECT_TRUE(seen);
    EXPECT_EQ(linkShown, withReadMe);
    EXPECT_EQ(about.Link().Target(), withReadMe ? readMe : std::string());
    if (withReadMe) EXPECT_EQ(linkText, CAboutDlg::kReadMeName);
    for (const std::string& text : texts) {
      EXPECT_EQ(text.find("http"), std::string::npos) << text;
      EXPECT_EQ(text.find("www."), std::string::npos) << text;
    }
    // A line of text is some 13 pixels high: no gap as high as two of them.
    EXPECT_LT(band, 26);
  }
  DeleteFileA(readMe.c_str());
}

TEST(AboutDlg, IsCentredOverItsParent) {
  HWND parent = CreateWindowExA(0, "STATIC", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 600, 500, nullptr,
                                nullptr, nullptr, nullptr);
  RunAbout(parent, [parent](HWND about) {
    EXPECT_EQ(GetWindow(about, GW_OWNER), parent);
    RECT outer, box;
    GetWindowRect(parent, &outer);
    GetWindowRect(about, &box);
    EXPECT_NEAR((box.left + box.right) / 2, (outer.left + outer.right) / 2, 1);
    EXPECT_NEAR((box.top + box.bottom) / 2, (outer.top + outer.bottom) / 2, 1);
  });
  EXPECT_TRUE(seen);
  DestroyWindow(parent);
}

}  // namespace
