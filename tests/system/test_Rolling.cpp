// Rolled windows with the real program: rolled and unrolled with the roll hotkey
// and with Alt and the middle button, and given their size back whenever the
// program lets go, a kill included. The windows belong to a helper application.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "MouseProbes.h"
#include "workspaces/HiddenWindowsFile.h"

namespace qs::test {
namespace {

void RollHotkey() { PressKeyWithModifiers('R', true, true, false, false); }

class Rolling : public testing::Test {
 protected:
  void SetUp() override {
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    appData_ = FreshTestFolder("Rolling-" + name);
    redirect_ = std::make_unique<LocalAppDataOverride>(appData_);
    const std::string folder = appData_ + "\\Quintessador";
    CreateDirectoryA(folder.c_str(), nullptr);
    // The roll command has no hotkey by default.
    WriteFile(folder + "\\settings.cfg", "Hotkeys.Roll up/down window = 'R' + Alt + Ctrl\r\n");
    ASSERT_TRUE(ParkPointer());
    ASSERT_TRUE(app_.Start("SampleApp.exe", {"Rolled"}));
    const std::vector<HWND> windows = app_.WaitForWindows(1);
    ASSERT_EQ(windows.size(), 1u);
    window_ = windows[0];
    GetWindowRect(window_, &full_);
    strip_ = RECT{full_.left, full_.top, full_.right, full_.top + GetSystemMetrics(SM_CYMIN)};
  }

  std::string StateFile() const { return appData_ + "\\Quintessador\\hidden-windows.txt"; }
  void Activate() {
    SetForegroundWindow(window_);
    EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == window_; }, 3000));
  }
  // Alt and a middle click on the caption.
  void MiddleClickWithAlt() {
    const POINT caption{full_.left + 100, full_.top + 8};
    SendKey(VK_MENU, true);
    SendMouse(caption, MOUSEEVENTF_MIDDLEDOWN);
    SendMouse(caption, MOUSEEVENTF_MIDDLEUP);
    SendKey(VK_MENU, false);
  }
  // Starts the program and rolls the window with the hotkey.
  testing::AssertionResult StartRolled(ProgramProcess& program) {
    if (!program.Start()) return testing::AssertionFailure() << "the program did not start";
    Activate();
    RollHotkey();
    return Reaches(strip_);
  }
  testing::AssertionResult Reaches(const RECT& expected) const {
    RECT now{};
    if (WaitFor([&] { return GetWindowRect(window_, &now) && SameRect(now, expected); }, 5000)) {
      return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "at " << Describe(now) << " instead of " << Describe(expected);
  }

  std::string appData_;
  std::unique_ptr<LocalAppDataOverride> redirect_;
  HelperProcess app_;
  HWND window_ = nullptr;
  RECT full_{}, strip_{};
};

// One store for every way in: what one of them rolled, another unrolls to the size
// from before the roll.
TEST_F(Rolling, TheHotkeyAndTheMouseUnrollWhatTheOtherRolled) {
  ProgramProcess program;
  ASSERT_TRUE(StartRolled(program));
  MiddleClickWithAlt();
  EXPECT_TRUE(Reaches(full_)) << "unrolled by the mouse";

  MiddleClickWithAlt();
  ASSERT_TRUE(Reaches(strip_));
  Activate();
  RollHotkey();
  EXPECT_TRUE(Reaches(full_)) << "unrolled by the hotkey";
  EXPECT_TRUE(program.Quit());
}

// Quit and the end of the session give a strip its size back, also one dragged
// elsewhere meanwhile.
TEST_F(Rolling, QuitAndTheEndOfTheSessionUnrollEveryStrip) {
  {
    ProgramProcess program;
    ASSERT_TRUE(StartRolled(program));
    EXPECT_TRUE(program.Quit());
    EXPECT_TRUE(Reaches(full_)) << "after Quit";
  }
  {
    ProgramProcess program;
    ASSERT_TRUE(StartRolled(program));
    RECT moved = strip_;
    OffsetRect(&moved, 40, 30);
    SetWindowPos(window_, nullptr, moved.left, moved.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(Reaches(moved));
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutA(program.MainWindow(), WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 5000, &result));
    EXPECT_TRUE(Reaches(RECT{moved.left, moved.top, moved.left + (full_.right - full_.left),
                             moved.top + (full_.bottom - full_.top)}))
        << "after the end of the session";
    EXPECT_TRUE(program.WaitForExit(10000));
  }
}

TEST_F(Rolling, AStripLeftByAKilledRunIsUnrolledAtTheNextStart) {
  {
    ProgramProcess program;
    ASSERT_TRUE(StartRolled(program));
    EXPECT_TRUE(WaitFor([&] {
      const std::vector<RolledWindow> rolled = ParseRolledWindows(ReadFile(StateFile()));
      return rolled.size() == 1 && rolled[0].window.window == window_ &&
             rolled[0].before.cy == full_.bottom - full_.top;
    })) << "the strip is not in the state file";
    program.Kill();
  }
  ASSERT_TRUE(Reaches(strip_));
  ProgramProcess again;
  ASSERT_TRUE(again.Start());
  EXPECT_TRUE(Reaches(full_));
  EXPECT_TRUE(again.Quit());
}

}  // namespace
}  // namespace qs::test
