// The tray icon of the real program, read from the notification area as a person
// sees it: the number of the workspace on screen in its picture, the workspace's
// name in its tip.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "app/SettingsStorage.h"
#include "app/WorkspaceIcon.h"
#include "resource.h"

namespace qs::test {
namespace {

COLORREF AsColourRef(uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// Whether the notification area shows every opaque pixel of the picture, and where.
bool FindInTray(const IconPicture& picture, POINT* at = nullptr) {
  HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
  RECT area{};
  if (!tray || !GetWindowRect(tray, &area) || picture.argb.empty()) return false;
  const std::vector<COLORREF> pixels = ScreenShot(area).Pixels();
  const int width = area.right - area.left, height = area.bottom - area.top;
  for (int oy = 0; oy + picture.height <= height; ++oy) {
    for (int ox = 0; ox + picture.width <= width; ++ox) {
      bool all = true;
      for (int i = 0; i < picture.width * picture.height && all; ++i) {
        const uint32_t p = picture.argb[i];
        const int x = ox + i % picture.width, y = oy + i / picture.width;
        all = (p >> 24) != 0xFF || NearColour(pixels[y * width + x], AsColourRef(p), 8);
      }
      if (all) {
        if (at) *at = POINT{area.left + ox, area.top + oy};
        return true;
      }
    }
  }
  return false;
}

// The program's small icon with the workspace's number, as the program makes it.
IconPicture NumberedIcon(unsigned number) {
  const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
  const win::Icon program(static_cast<HICON>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR)));
  const win::Icon numbered(MakeWorkspaceIcon(program, cx, cy, number));
  return ReadIconPicture(numbered, cx, cy);
}

BOOL CALLBACK NoteTip(HWND window, LPARAM param) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof(name));
  if (lstrcmpiA(name, TOOLTIPS_CLASSA) != 0 || !IsWindowVisible(window) ||
      (GetWindowLongA(window, GWL_STYLE) & TTS_BALLOON)) {
    return TRUE;
  }
  wchar_t text[256] = L"";
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &copied);
  *reinterpret_cast<std::wstring*>(param) = text;
  return FALSE;
}

std::wstring ShownTip() {
  std::wstring tip;
  EnumWindows(&NoteTip, reinterpret_cast<LPARAM>(&tip));
  return tip;
}

void NudgeMouse() {
  INPUT input[2]{};
  for (int i = 0; i < 2; ++i) {
    input[i].type = INPUT_MOUSE;
    input[i].mi.dwFlags = MOUSEEVENTF_MOVE;
    input[i].mi.dx = i == 0 ? 1 : -1;
  }
  SendInput(2, input, sizeof(INPUT));
}

// The tip the notification area shows with the pointer resting on the icon at
// this place; empty when none comes up.
std::wstring TipOfIconAt(POINT icon) {
  MoveCursorTo(5, 5);
  WaitFor([] { return ShownTip().empty(); }, 5000);
  MoveCursorTo(icon.x + GetSystemMetrics(SM_CXSMICON) / 2, icon.y + GetSystemMetrics(SM_CYSMICON) / 2);
  NudgeMouse();  // the shell hears of the pointer only from its moves
  std::wstring tip;
  WaitFor([&] { return !(tip = ShownTip()).empty(); }, 5000);
  MoveCursorTo(5, 5);
  return tip;
}

const std::wstring kTipStart = L"Quintessador \x2014 ";

class Tray : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshTestFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
    appData_ = std::make_unique<LocalAppDataOverride>(folder_);
    MoveCursorTo(5, 5);
  }
  void TearDown() override { EXPECT_TRUE(program_.Quit()); }

  void StartWith(const std::vector<std::string>& workspaces) {
    Settings s;
    s.SetDefaults();
    s.Workspaces = workspaces;
    CreateDirectoryA((folder_ + "\\Quintessador").c_str(), nullptr);
    WriteSettingsFile(s, folder_ + "\\Quintessador\\settings.cfg");
    ASSERT_TRUE(program_.Start());
  }

  // Waits until the tray shows this workspace's number and no other's, and returns
  // the tip of the icon then.
  std::wstring ShowsWorkspace(unsigned number, const std::vector<unsigned>& others) {
    const IconPicture expected = NumberedIcon(number);
    POINT at{};
    if (!WaitFor([&] { return FindInTray(expected, &at); })) {
      ADD_FAILURE() << "the tray does not show the number " << number;
      return L"";
    }
    for (unsigned other : others) EXPECT_FALSE(FindInTray(NumberedIcon(other))) << "the tray shows " << other;
    return TipOfIconAt(at);
  }

  std::string folder_;
  std::unique_ptr<LocalAppDataOverride> appData_;
  ProgramProcess program_;
};

TEST_F(Tray, TheIconShowsTheNumberAndTheTipTheNameOfTheWorkspaceOnScreenAtEverySwitch) {
  StartWith({"Work", "E-Mail", "Internet"});
  EXPECT_EQ(ShowsWorkspace(1, {2, 3}), kTipStart + L"Work");
  PressKeyWithModifiers('2', false, false, false, true);
  EXPECT_EQ(ShowsWorkspace(2, {1, 3}), kTipStart + L"E-Mail");
  PressKeyWithModifiers(VK_RIGHT, true, true, false, false);
  EXPECT_EQ(ShowsWorkspace(3, {1, 2}), kTipStart + L"Internet");
  PressKeyWithModifiers('1', false, false, false, true);
  EXPECT_EQ(ShowsWorkspace(1, {2, 3}), kTipStart + L"Work");
}

// New settings may rename the workspace on screen, or take it away and with that
// switch to the last one left.
TEST_F(Tray, TheIconFollowsRenamedAndRemovedWorkspaces) {
  StartWith({"Work", "E-Mail", "Internet"});
  PressKeyWithModifiers('3', false, false, false, true);
  EXPECT_EQ(ShowsWorkspace(3, {1}), kTipStart + L"Internet");

  auto import = [&](const std::string& workspaces) {
    const std::string file = folder_ + "\\import.cfg";
    WriteFile(file, workspaces);
    ASSERT_TRUE(ChooseFile(program_, ID_SETTINGS_IMPORT, file)) << "no file dialog";
    HWND box = WaitForDialog(program_, [](HWND d) { return WindowText(d) == "Import settings"; });
    ASSERT_NE(box, nullptr);
    PressButton(box, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  };
  import("Workspaces.WsNo1=Home\r\nWorkspaces.WsNo2=Mail\r\nWorkspaces.WsNo3=Web & news\r\n");
  EXPECT_EQ(ShowsWorkspace(3, {1, 2}), kTipStart + L"Web & news");
  import("Workspaces.WsNo1=Home\r\nWorkspaces.WsNo2=Mail\r\n");
  EXPECT_EQ(ShowsWorkspace(2, {1, 3}), kTipStart + L"Mail");
}

}  // namespace
}  // namespace qs::test
