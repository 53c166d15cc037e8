// The hotkeys that move the active window to another workspace, pressed with
// SendInput in the real program over the windows of a helper application.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "app/SettingsStorage.h"
#include "settings/CommandNames.h"

namespace qs::test {
namespace {

const char kPopupClass[] = "QsPopupAlarmWindow";

// Shift+Win with a key moves the window, Ctrl+Shift+Win moves it and follows it.
void Move(WORD vk) { PressKeyWithModifiers(vk, false, false, true, true); }
void MoveAndFollow(WORD vk) { PressKeyWithModifiers(vk, true, false, true, true); }

class MoveHotkeys : public testing::Test {
 protected:
  void SetUp() override {
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    folder_ = FreshTestFolder("MoveHotkeys-" + name);
    redirect_ = std::make_unique<LocalAppDataOverride>(folder_);
    Settings s;
    s.SetDefaults();  // four workspaces
    const uint8_t move = ModShift | ModWin, follow = ModCtrl | ModShift | ModWin;
    s.Hotkeys.push_back({MoveWindowToDesktopCommandId + 2, '3', move});
    s.Hotkeys.push_back({FollowWindowToDesktopCommandId + 1, '2', follow});
    s.Hotkeys.push_back({MoveWindowToNextCommandId, VK_RIGHT, move});
    s.Hotkeys.push_back({MoveWindowToPrevCommandId, VK_LEFT, move});
    s.Hotkeys.push_back({FollowWindowToNextCommandId, VK_RIGHT, follow});
    s.Hotkeys.push_back({FollowWindowToPrevCommandId, VK_LEFT, follow});
    CreateDirectoryA((folder_ + "\\Quintessador").c_str(), nullptr);
    WriteSettingsFile(s, folder_ + "\\Quintessador\\settings.cfg");
  }

  static void Activate(HWND window) {
    SetForegroundWindow(window);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == window; }, 3000));
  }
  // Waits until exactly these of the windows are visible, the first of them in front.
  static bool Shows(const std::vector<HWND>& all, const std::vector<HWND>& shown) {
    return WaitFor([&] {
      for (HWND w : all) {
        const bool wanted = std::find(shown.begin(), shown.end(), w) != shown.end();
        if (Visible(w) != wanted) return false;
      }
      return shown.empty() || GetForegroundWindow() == shown.front();
    });
  }

  // Waits until these windows are visible and the switch has activated one of
  // them: an activation of ours before that would be taken back.
  static bool Switched(const std::vector<HWND>& shown) {
    return WaitFor([&] {
      const HWND front = GetForegroundWindow();
      return AllHaveVisibility(shown, true) && std::find(shown.begin(), shown.end(), front) != shown.end();
    });
  }

  std::string folder_;
  std::unique_ptr<LocalAppDataOverride> redirect_;
};

TEST_F(MoveHotkeys, EachKindMovesTheActiveWindowAndTheFollowingOnesSwitchWithIt) {
  HelperProcess app;
  ASSERT_TRUE(app.Start("SampleApp.exe", {"Editor", "Mail", "Browser"}));
  ASSERT_EQ(app.WaitForWindows(3).size(), 3u);
  const HWND editor = FindWindowA(nullptr, "Editor"), mail = FindWindowA(nullptr, "Mail"),
             browser = FindWindowA(nullptr, "Browser");
  const std::vector<HWND> all = {editor, mail, browser};
  ProgramProcess program;
  ASSERT_TRUE(program.Start());

  // To workspace 3: the mail goes, the workspace on screen stays, no name shows.
  ASSERT_NO_FATAL_FAILURE(Activate(mail));
  Move('3');
  EXPECT_TRUE(WaitFor([&] { return !Visible(mail); })) << "to workspace 3";
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_TRUE(Visible(editor) && Visible(browser));
  EXPECT_EQ(program.FindVisibleWindow(kPopupClass), nullptr) << "a move alone is no switch";

  // To workspace 2 and follow: the browser in front there, the popup names it.
  ASSERT_NO_FATAL_FAILURE(Activate(browser));
  MoveAndFollow('2');
  EXPECT_TRUE(Shows(all, {browser})) << "to workspace 2 and follow";
  EXPECT_TRUE(WaitFor([&] { return program.FindVisibleWindow(kPopupClass) != nullptr; }));

  // To the next one (3): the browser joins the mail there, workspace 2 stays empty.
  Move(VK_RIGHT);
  EXPECT_TRUE(Shows(all, {})) << "to the next";
  PressKeyWithModifiers('3', false, false, false, true);
  ASSERT_TRUE(Switched({mail, browser})) << "Win+3";

  // To the previous one (2) and follow.
  ASSERT_NO_FATAL_FAILURE(Activate(mail));
  MoveAndFollow(VK_LEFT);
  EXPECT_TRUE(Shows(all, {mail})) << "to the previous and follow";

  // To the previous one (1): back with the editor.
  ASSERT_NO_FATAL_FAILURE(Activate(mail));
  Move(VK_LEFT);
  EXPECT_TRUE(Shows(all, {})) << "to the previous";
  PressKeyWithModifiers('1', false, false, false, true);
  ASSERT_TRUE(Switched({editor, mail})) << "Win+1";

  // To the next one (2) and follow: the editor finds itself alone there.
  ASSERT_NO_FATAL_FAILURE(Activate(editor));
  MoveAndFollow(VK_RIGHT);
  EXPECT_TRUE(Shows(all, {editor})) << "to the next and follow";

  EXPECT_TRUE(program.Quit());
  EXPECT_TRUE(WaitFor([&] { return AllHaveVisibility(all, true); }));
}

}  // namespace
}  // namespace qs::test
