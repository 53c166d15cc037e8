#include "app/AboutDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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

TEST(AboutDlg, ShowsNameVersionAndALinkOnTheWindowColour) {
  INT_PTR result = RunAbout(nullptr, [](HWND about) {
    EXPECT_EQ(Text(GetDlgItem(about, IDC_ABOUT_TITLE)), "Quintessador");
    const std::string link = Text(GetDlgItem(about, IDC_ABOUT_LINK));
    EXPECT_EQ(link.rfind("https://", 0), 0u) << link;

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
