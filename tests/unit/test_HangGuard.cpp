// The show/hide worker and the monitors against windows of other processes: the
// SampleApp helper (answers at once, or slowly with --slow-show) and a real
// application whose GUI thread has stopped answering (the HungApp helper).
#include "workspaces/HangMonitor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "settings/Settings.h"
#include "workspaces/HiddenWindowsFile.h"
#include "workspaces/ShowHideWorker.h"
#include "workspaces/VirtualDesktopPart.h"
#include "workspaces/WindowWishes.h"

using qs::test::AllHaveVisibility;
using qs::test::HelperProcess;
using qs::test::HungApplication;
using qs::test::MutexExists;
using qs::test::RunWithin;
using qs::test::TestWindow;
using qs::test::Visible;
using qs::test::WaitFor;

namespace {

// Far above the bound of 1050 ms, far below the helper's two-minute stop.
const DWORD kBudgetMs = 5000;

bool Watched(HWND window) { return MutexExists(HangMonitorMutexName(window).c_str()); }

// A monitor starts once the bound has passed for its window.
bool WatchedSoon(HWND window) { return WaitFor([&] { return Watched(window); }, kShowHideBoundMs + 3000); }

bool Contains(const WindowList& windows, HWND window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

TEST(HangMonitorMutexName, IsTheHandleInUpperCaseHexadecimalWithoutLeadingZeros) {
  struct Case {
    UINT_PTR handle;
    const char* name;
  } cases[] = {{0xA01B2, "HANGMONA01B2"}, {0x1, "HANGMON1"}, {0x10, "HANGMON10"}, {0xFFFFFFFF, "HANGMONFFFFFFFF"}};
  for (const Case& c : cases) EXPECT_EQ(HangMonitorMutexName(reinterpret_cast<HWND>(c.handle)), c.name);
}

// A manager over two windows of an application that answers and one hung
// application, all on the first of two workspaces.
class HungWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hung_.Start());
    ASSERT_TRUE(sample_.Start("SampleApp.exe", {"Responsive 1", "Responsive 2"}));
    responsive_ = sample_.WaitForWindows(2);
    ASSERT_EQ(responsive_.size(), 2u);
    stateFile_ = qs::test::FreshTestFolder("HangGuard") + "\\hidden-windows.txt";
    part_.SetStateFilePath(stateFile_);
    settings_.Workspaces = {"One", "Two", "Three"};
    part_.Start(settings_);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Contains(part_.WindowsOf(0), H()));
  }
  void TearDown() override {
    hung_.Release();
    hung_.RoundTrip();
    part_.Stop();
  }
  HWND H() const { return hung_.Window(); }
  // The manager returns at once whatever the windows do.
  bool SwitchWithin(unsigned index) {
    bool switched = false;
    return RunWithin(kBudgetMs, [&] { switched = part_.SwitchTo(index); }) && switched;
  }
  bool Settle() { return WaitFor([&] { return part_.Settled(); }, kBudgetMs); }
  std::vector<HWND> StateFileWindows() const {
    std::vector<HWND> listed;
    for (const HiddenWindow& entry : ParseHiddenWindows(qs::test::ReadFile(stateFile_))) listed.push_back(entry.window);
    return listed;
  }

  HungApplication hung_;
  HelperProcess sample_;
  std::vector<HWND> responsive_;
  std::string stateFile_;
  VirtualDesktopPart part_;
  Settings settings_;
};

TEST_F(HungWindow, DoesNotStopTheSwitchAndIsHiddenByItsMonitorOnceItWakes) {
  ASSERT_TRUE(hung_.Hang());
  ASSERT_TRUE(SwitchWithin(1));
  EXPECT_EQ(part_.CurrentIndex(), 1u);
  EXPECT_TRUE(WaitFor([&] { return AllHaveVisibility(responsive_, false); }));
  EXPECT_TRUE(WatchedSoon(H()));
  EXPECT_TRUE(Visible(H()));
  EXPECT_TRUE(Settle()) << "the worker went on without it";

  hung_.Release();
  EXPECT_TRUE(WaitFor([&] { return !Visible(H()) && !Watched(H()); }, kBudgetMs));
  ASSERT_TRUE(hung_.RoundTrip());
  EXPECT_FALSE(Visible(H())) << "its workspace is still off screen";
}

TEST_F(HungWindow, IsShownAgainWhenTheUserCameBackBeforeItWoke) {
  ASSERT_TRUE(hung_.Hang());
  ASSERT_TRUE(SwitchWithin(1));
  ASSERT_TRUE(WatchedSoon(H()));
  ASSERT_TRUE(SwitchWithin(0));
  EXPECT_TRUE(WaitFor([&] { return AllHaveVisibility(responsive_, true); }));

  hung_.Release();
  EXPECT_TRUE(WaitFor([&] { return Visible(H()) && !Watched(H()); }, kBudgetMs));
  ASSERT_TRUE(hung_.RoundTrip());
  EXPECT_TRUE(Visible(H()));
}

// The monitor asks for what the manager wants now, not for what it wanted when the
// monitor began: here the hung window's workspace is merged into the one on screen.
TEST_F(HungWindow, FollowsTheManagerWhenItsWorkspaceIsMergedIntoTheOneOnScreen) {
  // It belongs to the third workspace alone, and is left there while hung.
  part_.MoveWindowTo(2, H());
  ASSERT_TRUE(SwitchWithin(2));
  ASSERT_TRUE(WaitFor([&] { return AllHaveVisibility(responsive_, false) && Visible(H()); }));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(hung_.Hang());
  ASSERT_TRUE(SwitchWithin(1));
  ASSERT_TRUE(WatchedSoon(H()));
  ASSERT_TRUE(Contains(part_.WindowsOf(2), H()));

  Settings two;
  two.Workspaces = {"One", "Two"};
  part_.ApplySettings(settings_, two);
  settings_ = two;
  ASSERT_TRUE(Contains(part_.WindowsOf(1), H())) << "merged into the workspace on screen";
  hung_.Release();
  ASSERT_TRUE(WaitFor([&] { return !Watched(H()); }, kBudgetMs));
  ASSERT_TRUE(hung_.RoundTrip());
  EXPECT_TRUE(Visible(H()));
  // On screen it belongs to the workspace, so the next capture keeps it.
  ASSERT_TRUE(SwitchWithin(0));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Contains(part_.WindowsOf(1), H()));
  EXPECT_FALSE(Visible(H()));
  // And the end shows it with the rest.
  part_.Stop();
  EXPECT_TRUE(WaitFor([&] { return Visible(H()); }));
}

TEST_F(HungWindow, AMovedWindowIsWrittenDownBeforeItDisappears) {
  ASSERT_TRUE(hung_.Hang());
  part_.MoveWindowTo(2, H());
  EXPECT_TRUE(WaitFor([&] { return Contains(StateFileWindows(), H()); }));
  EXPECT_TRUE(Visible(H())) << "still there: it cannot hide while hung";
  EXPECT_TRUE(WatchedSoon(H()));
  hung_.Release();
  EXPECT_TRUE(WaitFor([&] { return !Visible(H()) && !Watched(H()); }, kBudgetMs));
}

TEST_F(HungWindow, EndsItsMonitorWhenDestroyed) {
  ASSERT_TRUE(hung_.Hang());
  ASSERT_TRUE(SwitchWithin(1));
  ASSERT_TRUE(WatchedSoon(H()));
  hung_.Kill();
  EXPECT_TRUE(WaitFor([&] { return !Watched(H()); }, 3000));
}

TEST_F(HungWindow, IsNeverHiddenWaitedForOrWatchedWhenSticky) {
  part_.ToggleSticky(H());
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(hung_.Hang());
  ASSERT_TRUE(SwitchWithin(1));
  ASSERT_TRUE(WaitFor([&] { return AllHaveVisibility(responsive_, false); }));
  // Settled: every request made is carried out or handed to a monitor by now.
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Watched(H()));
  hung_.Release();
  ASSERT_TRUE(hung_.RoundTrip());
  EXPECT_TRUE(Visible(H())) << "no hide request was left for it";
}

// Its monitor keeps asking it to hide; made sticky meanwhile, it is asked to show,
// and stays visible once it wakes.
TEST_F(HungWindow, MadeStickyWhileItsMonitorHidesItIsVisibleOnceItWakes) {
  ASSERT_TRUE(hung_.Hang());
  ASSERT_TRUE(SwitchWithin(1));
  ASSERT_TRUE(WatchedSoon(H()));
  part_.ToggleSticky(H());
  ASSERT_TRUE(Settle());
  hung_.Release();
  ASSERT_TRUE(WaitFor([&] { return !Watched(H()); }, kBudgetMs)) << "its monitor did not end";
  ASSERT_TRUE(hung_.RoundTrip());
  EXPECT_TRUE(Visible(H()));
  ASSERT_TRUE(SwitchWithin(2));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(hung_.RoundTrip());
  EXPECT_TRUE(Visible(H())) << "sticky over the next switch";
}

TEST_F(HungWindow, DoesNotHoldUpStopWhichShowsItOnceItWakes) {
  ASSERT_TRUE(SwitchWithin(1));  // hidden while it still answered
  ASSERT_TRUE(WaitFor([&] { return !Visible(H()); }, kBudgetMs));
  ASSERT_TRUE(hung_.Hang());

  ASSERT_TRUE(RunWithin(kBudgetMs, [&] { part_.Stop(); })) << "Stop waited on the hung window";
  EXPECT_TRUE(WaitFor([&] { return AllHaveVisibility(responsive_, true); }));
  hung_.Release();
  EXPECT_TRUE(WaitFor([&] { return Visible(H()); }, kBudgetMs));
}

TEST_F(HungWindow, StaysVisibleAfterStopAlthoughItsMonitorWasStillHidingIt) {
  ASSERT_TRUE(hung_.Hang());
  ASSERT_TRUE(SwitchWithin(1));
  ASSERT_TRUE(WatchedSoon(H()));
  ASSERT_TRUE(RunWithin(kBudgetMs, [&] { part_.Stop(); }));
  // Its monitor ends by itself, the window still hung: one that kept going would
  // go on asking for hides.
  ASSERT_TRUE(WaitFor([&] { return !Watched(H()); }, kBudgetMs)) << "the monitor outlived the stop";
  hung_.Release();
  ASSERT_TRUE(hung_.RoundTrip());
  EXPECT_TRUE(Visible(H()));
}

// Whether no monitor watches any of the windows at any moment until the bound has
// passed once more: a request still waiting for its deadline would start one late.
bool NeverWatchedWithinTheBound(const std::vector<HWND>& windows) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kShowHideBoundMs + 300) {
    for (HWND w : windows) {
      if (Watched(w)) return false;
    }
    Sleep(20);
  }
  return true;
}

TEST(SlowWindow, EndsInTheRightStateWithoutAMonitorLeftBehind) {
  HelperProcess slow;
  ASSERT_TRUE(slow.Start("SampleApp.exe", {"--slow-show", "300", "Slow 1", "Slow 2"}));
  const std::vector<HWND> windows = slow.WaitForWindows(2, nullptr, 10000);
  ASSERT_EQ(windows.size(), 2u);
  VirtualDesktopPart part;
  part.SetStateFilePath("");
  Settings settings;
  settings.Workspaces = {"One", "Two"};
  part.Start(settings);
  ASSERT_TRUE(part.SwitchTo(1));
  ASSERT_TRUE(part.SwitchTo(0));
  ASSERT_TRUE(WaitFor([&] { return part.Settled(); }, kBudgetMs));
  EXPECT_TRUE(AllHaveVisibility(windows, true));
  EXPECT_TRUE(NeverWatchedWithinTheBound(windows));
  ASSERT_TRUE(part.SwitchTo(1));
  ASSERT_TRUE(WaitFor([&] { return part.Settled(); }, kBudgetMs));
  EXPECT_TRUE(AllHaveVisibility(windows, false));
  EXPECT_TRUE(NeverWatchedWithinTheBound(windows));
  EXPECT_TRUE(AllHaveVisibility(windows, false));
  part.Stop();
}

TEST(HungWindowMonitor, OutlivesTheManagerThatStartedItAndEndsOnItsOwn) {
  HungApplication hung;
  ASSERT_TRUE(hung.Start());
  Settings settings;
  settings.Workspaces = {"One", "Two"};
  auto part = std::make_unique<VirtualDesktopPart>();
  part->SetStateFilePath("");
  part->Start(settings);
  ASSERT_TRUE(hung.Hang());
  ASSERT_TRUE(RunWithin(kBudgetMs, [&] { part->SwitchTo(1); }));
  ASSERT_TRUE(WatchedSoon(hung.Window()));
  ASSERT_TRUE(RunWithin(kBudgetMs, [&] { part->Stop(); }));
  part.reset();  // freed while its monitor still runs, as at the program's end

  hung.Release();
  EXPECT_TRUE(WaitFor([&] { return !Watched(hung.Window()); }, kBudgetMs));
  ASSERT_TRUE(hung.RoundTrip());
  EXPECT_TRUE(Visible(hung.Window()));
}

// The monitor thread procedure itself, on windows of this thread, which answer at once.
class Monitor : public testing::Test {
 protected:
  // Runs a monitor to its end on another thread while this one answers.
  bool RunMonitor(HWND window) {
    auto* task = new HangMonitorTask{window, wishes_};
    return RunWithin(kBudgetMs, [task] { HangMonitor(task); });
  }
  std::shared_ptr<WindowWishes> wishes_ = std::make_shared<WindowWishes>();
};

TEST_F(Monitor, AsksForTheWishedVisibilityAndSettlesIt) {
  TestWindow window("Watched");
  wishes_->Want(window, false);
  ASSERT_TRUE(RunMonitor(window));
  EXPECT_FALSE(Visible(window));
  EXPECT_EQ(wishes_->Transit(window), WindowTransit::None);
  EXPECT_FALSE(Watched(window));
  wishes_->Want(window, true);
  ASSERT_TRUE(RunMonitor(window));
  EXPECT_TRUE(Visible(window));
}

// While a state file is kept, nothing hides a window before the file lists it: a
// monitor keeps asking, refused, until the file does.
TEST_F(Monitor, HidesAWindowOnlyOnceTheStateFileListsIt) {
  TestWindow window("Watched"), other("Listed");
  wishes_->Recorded({other.hwnd()});
  EXPECT_FALSE(wishes_->RequestNoWait(window, false));
  EXPECT_TRUE(wishes_->RequestNoWait(window, true)) << "showing needs no file";
  EXPECT_TRUE(Visible(window));

  wishes_->Want(window, false);
  auto* task = new HangMonitorTask{window, wishes_};
  HANDLE thread = CreateThread(nullptr, 0, &HangMonitor, task, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // Past the monitor's first requests: still there, and still watched.
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 2500) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  EXPECT_TRUE(Visible(window)) << "hidden while the file did not list it";
  EXPECT_TRUE(Watched(window));

  wishes_->Recorded({window.hwnd(), other.hwnd()});
  EXPECT_TRUE(WaitFor([&] { return !Visible(window) && !Watched(window); }, kBudgetMs));
  EXPECT_EQ(WaitForSingleObject(thread, kBudgetMs), WAIT_OBJECT_0);
  CloseHandle(thread);
  wishes_->NotRecorded();
  EXPECT_TRUE(wishes_->RequestNoWait(other, false)) << "without a file any window may hide";
  EXPECT_TRUE(WaitFor([&] { return !Visible(other); }, kBudgetMs));
}

TEST_F(Monitor, EndsAtOnceWhenTheWindowIsWatchedAlready) {
  TestWindow window("Watched");
  wishes_->Want(window, false);
  win::KernelHandle other(CreateMutexA(nullptr, TRUE, HangMonitorMutexName(window).c_str()));
  ASSERT_NE(other.Get(), nullptr);
  ASSERT_TRUE(RunMonitor(window));
  other.Reset();
  EXPECT_TRUE(Visible(window)) << "the second monitor asked for something";
}

TEST_F(Monitor, AsksNothingOnceStoppedOrWithoutAWish) {
  TestWindow window("Watched");
  ASSERT_TRUE(RunMonitor(window));  // no wish for it
  EXPECT_TRUE(Visible(window));
  wishes_->Want(window, false);
  wishes_->Stop(0);
  ASSERT_TRUE(RunMonitor(window));
  EXPECT_TRUE(Visible(window));
  EXPECT_FALSE(Watched(window));
}

}  // namespace
