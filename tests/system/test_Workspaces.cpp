// Workspaces with the real program: its default hotkeys pressed with SendInput,
// the windows of helper applications watched from outside.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../helpers/SampleCommands.h"
#include "Harness.h"
#include "resource.h"
#include "workspaces/HangMonitor.h"
#include "workspaces/HiddenWindowsFile.h"
#include "workspaces/ShowHideWorker.h"

namespace qs::test {
namespace {

const UINT kPrivateMessage = WM_USER + 2;

void CtrlAlt(WORD vk) { PressKeyWithModifiers(vk, true, true, false, false); }

bool NoneVisible(const std::vector<HWND>& windows) {
  return std::none_of(windows.begin(), windows.end(), Visible);
}

class Workspaces : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    appData_ = FreshTestFolder("Workspaces-" + name);
    redirect_ = std::make_unique<LocalAppDataOverride>(appData_);
  }

  std::string StateFile() const { return appData_ + "\\Quintessador\\hidden-windows.txt"; }
  // Starts a sample application and returns its windows, topmost first.
  std::vector<HWND> Sample(HelperProcess& process, const std::vector<std::string>& titles) {
    if (!process.Start("SampleApp.exe", titles)) return {};
    return process.WaitForWindows(titles.size());
  }
  static void Activate(HWND window) {
    SetForegroundWindow(window);
    ASSERT_TRUE(WaitFor([&] { return ForegroundIs(window); }, 3000));
  }

  std::string appData_;
  std::unique_ptr<LocalAppDataOverride> redirect_;
};

TEST_F(Workspaces, WinKeysSwitchAwayAndBackInTheFormerOrderWithTheActiveWindowInFront) {
  HelperProcess app;
  const std::vector<HWND> windows = Sample(app, {"Editor", "Mail", "Browser"});
  ASSERT_EQ(windows.size(), 3u);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  Activate(windows[1]);
  // Without a readable taskbar (Wine's has no task-button toolbar) the former
  // order is the Z order at the moment of leaving: read once the activated window's
  // thread has answered (the foreground changes before that thread has handled its
  // activation), as the hotkey press itself waits.
  LetFocusSettle();
  ASSERT_TRUE(RoundTripTo(windows[1]));
  const std::vector<HWND> orderAtLeaving = ProcessWindows(app.Pid(), nullptr, nullptr, true);
  ASSERT_EQ(orderAtLeaving.size(), 3u);

  ASSERT_TRUE(WinKeyUntil('2', [&] { return AllHaveVisibility(windows, false); })) << "Win+2 hid nothing";
  ASSERT_TRUE(program.RoundTrip());
  ASSERT_TRUE(WinKeyUntil('1', [&] { return AllHaveVisibility(windows, true) && ForegroundIs(windows[1]); }))
      << "visible: " << AllHaveVisibility(windows, true) << ", foreground " << GetForegroundWindow();
  for (size_t i = 1; i < orderAtLeaving.size(); ++i) {
    EXPECT_LT(ShowOrder(orderAtLeaving[i - 1]), ShowOrder(orderAtLeaving[i])) << "shown out of order at " << i;
  }
  EXPECT_TRUE(program.Quit());
}

// With the mouse tools and the Handy menu both on (the defaults), the program at
// rest runs its GUI thread and the one thread that answers the hooks; what hides
// and shows windows comes with the first switch, and works from its first job.
TEST_F(Workspaces, AtRestTwoThreadsRunAndTheFirstSwitchBringsTheRest) {
  HelperProcess app;
  const std::vector<HWND> windows = Sample(app, {"Editor", "Mail"});
  ASSERT_EQ(windows.size(), 2u);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(WaitFor(TrayShowsProgramIcon));
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_LE(ThreadCount(program.Pid()), 2u);

  ASSERT_TRUE(WinKeyUntil('2', [&] { return AllHaveVisibility(windows, false); })) << "the first switch hid nothing";
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_TRUE(WinKeyUntil('1', [&] { return AllHaveVisibility(windows, true); })) << "the switch back showed nothing";
  EXPECT_TRUE(program.Quit());
}

TEST_F(Workspaces, PreviousOnTheFirstWorkspaceDoesNothingAndNeitherKeyWrapsAround) {
  HelperProcess app;
  const std::vector<HWND> windows = Sample(app, {"One", "Two"});
  ASSERT_EQ(windows.size(), 2u);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());

  // Had the first press wrapped around to the last workspace, the second could not
  // go further, and the third would not bring the windows back.
  CtrlAlt(VK_LEFT);
  CtrlAlt(VK_RIGHT);
  ASSERT_TRUE(WaitFor([&] { return AllHaveVisibility(windows, false); }));
  CtrlAlt(VK_LEFT);
  EXPECT_TRUE(WaitFor([&] { return AllHaveVisibility(windows, true); }));
  EXPECT_TRUE(program.Quit());
}

// WM_USER + 2 (a dialog's reposition request, too) from another program names a
// hidden window: it stays on its workspace and comes back with it.
TEST_F(Workspaces, APrivateMessageFromOutsideLeavesAHiddenWindowOnItsWorkspace) {
  HelperProcess app;
  const std::vector<HWND> windows = Sample(app, {"Named", "Kept"});
  ASSERT_EQ(windows.size(), 2u);
  HWND named = FindWindowA(nullptr, "Named");
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(WinKeyUntil('2', [&] { return AllHaveVisibility(windows, false); }));

  DWORD_PTR result = 0;
  ASSERT_TRUE(SendMessageTimeoutA(program.MainWindow(), kPrivateMessage, reinterpret_cast<WPARAM>(named), 0,
                                  SMTO_NORMAL, 5000, &result));
  EXPECT_TRUE(WinKeyUntil('1', [&] { return AllHaveVisibility(windows, true); }))
      << "the named window lost its workspace";
  ASSERT_TRUE(WinKeyUntil('2', [&] { return AllHaveVisibility(windows, false); }));
  ASSERT_TRUE(SendMessageTimeoutA(program.MainWindow(), kPrivateMessage, reinterpret_cast<WPARAM>(named), 0,
                                  SMTO_NORMAL, 5000, &result));
  EXPECT_TRUE(program.Quit());
  EXPECT_TRUE(WaitFor([&] { return AllHaveVisibility(windows, true); })) << "the quit left the named window hidden";
}

TEST_F(Workspaces, QuittingShowsTheWindowsOfEveryWorkspace) {
  HelperProcess first, second;
  const std::vector<HWND> onFirst = Sample(first, {"First A", "First B"});
  ASSERT_EQ(onFirst.size(), 2u);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(WinKeyUntil('2', [&] { return AllHaveVisibility(onFirst, false); }));
  const std::vector<HWND> onSecond = Sample(second, {"Second"});
  ASSERT_EQ(onSecond.size(), 1u);
  ASSERT_TRUE(WinKeyUntil('3', [&] { return AllHaveVisibility(onSecond, false); }));

  DWORD code = 0;
  PostMessageA(program.MainWindow(), WM_COMMAND, ID_APP_QUIT, 0);
  ASSERT_TRUE(program.WaitForExit(20000, &code));
  EXPECT_EQ(code, 1u);
  EXPECT_TRUE(WaitFor([&] { return AllHaveVisibility(onFirst, true) && AllHaveVisibility(onSecond, true); }));
  EXPECT_FALSE(FileExists(StateFile()));
}

TEST_F(Workspaces, TheEndOfTheSessionShowsEveryWindowAndSavesTheSettings) {
  HelperProcess app;
  const std::vector<HWND> windows = Sample(app, {"Left behind"});
  ASSERT_EQ(windows.size(), 1u);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(WinKeyUntil('2', [&] { return AllHaveVisibility(windows, false); }));

  // A session that is not ending after all changes nothing.
  DWORD_PTR result = 0;
  ASSERT_TRUE(SendMessageTimeoutA(program.MainWindow(), WM_ENDSESSION, FALSE, 0, SMTO_NORMAL, 5000, &result));
  EXPECT_TRUE(program.RoundTrip());
  EXPECT_FALSE(Visible(windows[0]));

  ASSERT_TRUE(SendMessageTimeoutA(program.MainWindow(), WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 5000, &result));
  EXPECT_TRUE(WaitFor([&] { return AllHaveVisibility(windows, true); })) << "the window stayed hidden";
  EXPECT_TRUE(FileExists(appData_ + "\\Quintessador\\settings.cfg"));
  EXPECT_FALSE(FileExists(StateFile()));
  EXPECT_TRUE(program.WaitForExit(10000));
}

TEST_F(Workspaces, AHungWindowNeitherStopsTheSwitchNorHoldsUpQuitting) {
  HungApplication hung;
  ASSERT_TRUE(hung.Start());
  HelperProcess app;
  const std::vector<HWND> windows = Sample(app, {"Responsive"});
  ASSERT_EQ(windows.size(), 1u);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(hung.Hang());

  ASSERT_TRUE(WinKeyUntil('2', [&] { return AllHaveVisibility(windows, false); }));
  // The switch is under way; the program answers again once it has returned.
  EXPECT_TRUE(program.RoundTrip(5000)) << "the switch did not return";
  EXPECT_TRUE(Visible(hung.Window()));
  EXPECT_TRUE(program.Quit(10000)) << "quitting waited on the hung window";

  hung.Release();
  EXPECT_TRUE(WaitFor([&] { return Visible(hung.Window()) && AllHaveVisibility(windows, true); }));
  ASSERT_TRUE(hung.RoundTrip());
  EXPECT_TRUE(Visible(hung.Window()));
}

TEST_F(Workspaces, WindowsHiddenWhenTheProgramIsKilledComeBackAtItsNextStart) {
  HelperProcess app;
  const std::vector<HWND> windows = Sample(app, {"Survivor 1", "Survivor 2"});
  ASSERT_EQ(windows.size(), 2u);
  {
    ProgramProcess program;
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(WinKeyUntil('2', [&] { return AllHaveVisibility(windows, false); }));
    ASSERT_TRUE(program.RoundTrip());
    // Read until it holds them: Wine's replacing of a file leaves a moment without it.
    auto listedOnce = [&] {
      std::vector<HWND> listed;
      for (const HiddenWindow& entry : ParseHiddenWindows(ReadFile(StateFile()))) listed.push_back(entry.window);
      for (HWND w : windows) {
        if (std::count(listed.begin(), listed.end(), w) != 1) return false;
      }
      return true;
    };
    EXPECT_TRUE(WaitFor(listedOnce, 3000)) << "each hidden window once, beside the settings file";
    program.Kill();
  }
  ASSERT_TRUE(AllHaveVisibility(windows, false));

  ProgramProcess again;
  ASSERT_TRUE(again.Start());
  EXPECT_TRUE(WaitFor([&] { return AllHaveVisibility(windows, true); }));
  EXPECT_FALSE(FileExists(StateFile()));
  // They belong to the first workspace again.
  EXPECT_TRUE(WinKeyUntil('2', [&] { return AllHaveVisibility(windows, false); }));
  EXPECT_TRUE(again.Quit());
  EXPECT_TRUE(WaitFor([&] { return AllHaveVisibility(windows, true); }));
}

// Hides the killed run asked of an application that was busy come about only after
// the restart, when the windows are visible: they must not stay hidden once the
// application has caught up.
TEST_F(Workspaces, HidesLeftPendingByAKilledRunDoNotStrandTheWindows) {
  HelperProcess app;
  const std::vector<HWND> windows = Sample(app, {"Busy 1", "Busy 2"});
  ASSERT_EQ(windows.size(), 2u);
  {
    ProgramProcess program;
    ASSERT_TRUE(program.Start());
    LetFocusSettle();
    PostMessageA(windows[0], qs_helpers::kSampleCommandMessage, qs_helpers::kSampleHang, 3000);
    Sleep(100);
    // Pressed at once: settling the focus would wait for the busy application.
    SendKeyCombination('2', false, false, false, true);
    EXPECT_TRUE(WaitFor([&] {
      std::set<HWND> listed;
      for (const HiddenWindow& entry : ParseHiddenWindows(ReadFile(StateFile()))) listed.insert(entry.window);
      return listed.count(windows[0]) && listed.count(windows[1]);
    })) << "not in the state file";
    // Asked, and handed to monitors once the bound passed without a change.
    EXPECT_TRUE(WaitFor([&] { return MutexExists(HangMonitorMutexName(windows[1]).c_str()); }));
    program.Kill();
  }
  ASSERT_TRUE(AllHaveVisibility(windows, true)) << "the application was not busy";
  ProgramProcess again;
  ASSERT_TRUE(again.Start());
  ASSERT_TRUE(again.RoundTrip());
  ASSERT_TRUE(RoundTripTo(windows[0]));
  EXPECT_TRUE(WaitFor([&] { return AllHaveVisibility(windows, true); }));
  ASSERT_TRUE(RoundTripTo(windows[0]));
  EXPECT_TRUE(AllHaveVisibility(windows, true));
  EXPECT_TRUE(again.Quit());
}

// Quick taps while the windows of the last switch are still being shown must not
// leave any of them behind on another workspace.
TEST_F(Workspaces, FastSwitchesKeepEveryWindowOnItsWorkspace) {
  HelperProcess app, markerApp;
  ASSERT_TRUE(app.Start("SampleApp.exe", {"--count", "10", "--prefix", "Quick"}));
  const std::vector<HWND> windows = app.WaitForWindows(10);
  ASSERT_EQ(windows.size(), 10u);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  // A window of the third workspace: the switches are carried out in order, so once
  // it shows, every switch asked for before it has been.
  ASSERT_TRUE(WinKeyUntil('3', [&] { return AllHaveVisibility(windows, false); }));
  const std::vector<HWND> marker = Sample(markerApp, {"Marker"});
  ASSERT_EQ(marker.size(), 1u);
  ASSERT_TRUE(WinKeyUntil('2', [&] { return AllHaveVisibility(marker, false); }));
  ASSERT_TRUE(program.RoundTrip());
  // Whatever the program has asked of the windows so far, they have done; and no
  // monitor is left that could still ask something later.
  auto quiet = [&] {
    for (HWND w : windows) {
      if (!RoundTripTo(w) || MutexExists(HangMonitorMutexName(w).c_str())) return false;
    }
    return true;
  };

  // Each tap a whole chord: Wine forgets modifiers held across a change of the
  // foreground window, and a switch changes it.
  for (int tap = 0; tap < 4; ++tap) {
    CtrlAlt(VK_LEFT);
    Sleep(15);
    CtrlAlt(VK_RIGHT);
    Sleep(15);
  }
  ASSERT_TRUE(program.RoundTrip());
  ASSERT_TRUE(WinKeyUntil('3', [&] { return AllHaveVisibility(marker, true); }));
  ASSERT_TRUE(quiet());
  EXPECT_TRUE(NoneVisible(windows)) << "a window of the first workspace stayed on the second or came up on the third";
  ASSERT_TRUE(WinKeyUntil('4', [&] { return AllHaveVisibility(marker, false); }));
  ASSERT_TRUE(quiet());
  EXPECT_TRUE(NoneVisible(windows)) << "a window of the first workspace came up on the fourth";
  EXPECT_TRUE(WinKeyUntil('1', [&] { return AllHaveVisibility(windows, true); })) << "not every window came back";
  EXPECT_TRUE(program.Quit());
}

TEST_F(Workspaces, TheStackingOrderSurvivesARoundTrip) {
  HelperProcess app;
  const std::vector<HWND> windows = Sample(app, {"Editor", "Mail", "Browser", "Terminal", "Notes"});
  ASSERT_EQ(windows.size(), 5u);
  // A known stacking order, the active window on top.
  for (HWND w : {windows[2], windows[0], windows[4], windows[1], windows[3]}) {
    SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  Activate(windows[3]);
  ASSERT_TRUE(RoundTripTo(windows[3]));
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  for (int round = 0; round < 2; ++round) {
    // The order as the windows' own thread has settled it, right before leaving.
    for (HWND w : windows) ASSERT_TRUE(RoundTripTo(w));
    const std::vector<HWND> before = ProcessWindows(app.Pid(), nullptr, nullptr, true);
    ASSERT_EQ(before.size(), 5u);
    ASSERT_TRUE(WinKeyUntil('2', [&] { return AllHaveVisibility(windows, false); }));
    ASSERT_TRUE(program.RoundTrip());
    ASSERT_TRUE(WinKeyUntil('1', [&] { return AllHaveVisibility(windows, true) && ForegroundIs(windows[3]); }));
    std::vector<HWND> after;
    WaitFor([&] { return (after = ProcessWindows(app.Pid(), nullptr, nullptr, true)) == before; }, 2000);
    EXPECT_EQ(after, before) << "round " << round;
  }
  EXPECT_TRUE(program.Quit());
}

// The desktop's stacking order of these windows, the top first.
std::vector<HWND> StackingOf(const std::vector<HWND>& windows) {
  std::vector<HWND> all;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) all.push_back(w);
  return OnlyThese(all, windows);
}

// One window takes longer to show than the switch waits for it, and comes up on top
// when it does (it is maximized): the order is put back once it has.
TEST_F(Workspaces, TheStackingOrderSurvivesARoundTripWithOneWindowSlowToShow) {
  HelperProcess app, slowApp;
  const std::vector<HWND> fast = Sample(app, {"Editor", "Mail", "Browser", "Terminal"});
  ASSERT_EQ(fast.size(), 4u);
  ASSERT_TRUE(slowApp.Start("SampleApp.exe", {"--slow-show", std::to_string(kShowHideBoundMs + 400), "Slow"}));
  const std::vector<HWND> slow = slowApp.WaitForWindows(1);
  ASSERT_EQ(slow.size(), 1u);
  const std::vector<HWND> windows = {fast[0], fast[1], slow[0], fast[2], fast[3]};
  ShowWindowAsync(slow[0], SW_MAXIMIZE);
  ASSERT_TRUE(WaitFor([&] { return IsZoomed(slow[0]) != FALSE; }));
  // The slow one in the middle of the stack, the active window on top.
  for (HWND w : {fast[2], slow[0], fast[0], fast[3], fast[1]}) {
    SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  Activate(fast[1]);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  for (HWND w : windows) ASSERT_TRUE(RoundTripTo(w));
  const std::vector<HWND> before = StackingOf(windows);

  ASSERT_TRUE(WinKeyUntil('2', [&] { return AllHaveVisibility(windows, false); }));
  ASSERT_TRUE(program.RoundTrip());
  ASSERT_TRUE(WinKeyUntil('1', [&] { return AllHaveVisibility(windows, true); }));
  std::vector<HWND> after;
  WaitFor([&] { return (after = StackingOf(windows)) == before; }, 3000);
  EXPECT_EQ(after, before);
  // Nothing comes later to undo it: the slow window is nobody's to watch, and each
  // window has handled what it was sent.
  EXPECT_TRUE(WaitFor([&] { return !MutexExists(HangMonitorMutexName(slow[0]).c_str()); }));
  for (HWND w : windows) ASSERT_TRUE(RoundTripTo(w));
  EXPECT_EQ(StackingOf(windows), before);
  EXPECT_TRUE(ForegroundIs(fast[1]));
  EXPECT_TRUE(program.Quit());
}

// The second workspace comes up as soon as the first one's windows that answer
// are hidden: before the bound for the hung one has passed (its monitor starts
// then), and the program answers throughout.
TEST_F(Workspaces, ASwitchBetweenPopulatedWorkspacesDoesNotWaitForAHungWindow) {
  HungApplication hung;
  ASSERT_TRUE(hung.Start());
  HelperProcess first, second;
  const std::vector<HWND> onFirst = Sample(first, {"First A", "First B"});
  ASSERT_EQ(onFirst.size(), 2u);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(WinKeyUntil('2', [&] { return AllHaveVisibility(onFirst, false) && !Visible(hung.Window()); }));
  const std::vector<HWND> onSecond = Sample(second, {"Second"});
  ASSERT_EQ(onSecond.size(), 1u);
  ASSERT_TRUE(WinKeyUntil('1', [&] { return AllHaveVisibility(onFirst, true) && AllHaveVisibility(onSecond, false); }));
  ASSERT_TRUE(WaitFor([&] { return Visible(hung.Window()); }));
  ASSERT_TRUE(program.RoundTrip());
  ASSERT_TRUE(hung.Hang());

  WinKey('2');
  EXPECT_TRUE(program.RoundTrip(kShowHideBoundMs)) << "the program did not answer within the bound";
  const std::string monitor = HangMonitorMutexName(hung.Window());
  bool monitorBefore = true;
  ASSERT_TRUE(WaitFor([&] {
    monitorBefore = MutexExists(monitor.c_str());
    return AllHaveVisibility(onSecond, true) && AllHaveVisibility(onFirst, false);
  }));
  EXPECT_FALSE(monitorBefore) << "the second workspace waited for the hung window's bound";
  EXPECT_TRUE(WaitFor([&] { return MutexExists(monitor.c_str()); })) << "no monitor for the hung window";
  hung.Release();
  EXPECT_TRUE(WaitFor([&] { return !Visible(hung.Window()) && !MutexExists(monitor.c_str()); }));
  EXPECT_TRUE(program.Quit());
  EXPECT_TRUE(WaitFor([&] { return Visible(hung.Window()); }));
}

}  // namespace
}  // namespace qs::test
