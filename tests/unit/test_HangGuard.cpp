// The bounded wait and the monitors against a real application whose GUI thread
// has stopped answering (the HungApp helper).
#include "workspaces/ShowHideWorker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "settings/Settings.h"
#include "workspaces/VirtualDesktopPart.h"

using qs::test::HungApplication;
using qs::test::MutexExists;
using qs::test::RunWithin;
using qs::test::TestWindow;
using qs::test::WaitFor;

namespace {

// Far above the 1050 ms of the wait, far below the helper's two-minute stop.
const DWORD kReturnBudgetMs = 5000;

bool Visible(HWND window) { return IsWindowVisible(window) != FALSE; }

bool Watched(HWND window) { return MutexExists(HangMonitorMutexName(window).c_str()); }

// A monitor thread just started takes a moment to make its mutex.
bool WatchedSoon(HWND window) { return WaitFor([&] { return Watched(window); }, 2000); }

TEST(HangMonitorMutexName, IsTheHandleInUpperCaseHexadecimalWithoutLeadingZeros) {
  struct Case {
    UINT_PTR handle;
    const char* name;
  } cases[] = {{0xA01B2, "HANGMONA01B2"}, {0x1, "HANGMON1"}, {0x10, "HANGMON10"}, {0xFFFFFFFF, "HANGMONFFFFFFFF"}};
  for (const Case& c : cases) EXPECT_EQ(HangMonitorMutexName(reinterpret_cast<HWND>(c.handle)), c.name);
}

TEST(WaitForVisibility, WindowsThatHideAtOnceTakeOnePassAndNoMonitor) {
  TestWindow a("A"), b("B");
  HWND dead;
  {
    TestWindow gone("Gone");
    dead = gone.hwnd();
  }
  ShowWindow(a, SW_HIDE);
  ShowWindow(b, SW_HIDE);
  auto cell = std::make_shared<WorkspaceIndexCell>();
  const VisibilityWait wait = WaitForVisibility({a, dead, b}, false, cell);
  EXPECT_EQ(wait.passes, 1);
  EXPECT_TRUE(wait.monitored.empty());
}

// A manager over this thread's windows and one hung application.
class HungWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hung_.Start());
    own_ = std::make_unique<TestWindow>("Own window");
    part_.SetStateFilePath(qs::test::FreshTestFolder("HangGuard") + "\\hidden-windows.txt");
    settings_.Workspaces = {"One", "Two"};
    part_.Start(settings_);
    ASSERT_EQ(std::count(part_.GetWorkspace(0)->windows.begin(), part_.GetWorkspace(0)->windows.end(), H()), 1);
  }
  void TearDown() override {
    hung_.Release();
    hung_.RoundTrip();
    part_.Stop();
  }
  HWND H() const { return hung_.Window(); }
  bool SwitchWithin(unsigned index) {
    bool switched = false;
    return RunWithin(kReturnBudgetMs, [&] { switched = part_.SwitchTo(index); }) && switched;
  }

  HungApplication hung_;
  std::unique_ptr<TestWindow> own_;
  VirtualDesktopPart part_;
  Settings settings_;
};

TEST_F(HungWindow, CostsTheSevenPassesAndThenOneMonitor) {
  ASSERT_TRUE(hung_.Hang());
  VisibilityWait wait;
  ASSERT_TRUE(RunWithin(kReturnBudgetMs, [&] { wait = ShowWorkspace(part_, *part_.GetWorkspace(0), false, true); }))
      << "the hide waited on the hung window";
  EXPECT_EQ(wait.passes, 7);
  EXPECT_EQ(wait.monitored, WindowList{H()});
  EXPECT_TRUE(WatchedSoon(H()));
  EXPECT_FALSE(Visible(*own_));
  EXPECT_TRUE(Visible(H()));
}

TEST_F(HungWindow, DoesNotStopTheSwitchAndIsHiddenByItsMonitorOnceItWakes) {
  ASSERT_TRUE(hung_.Hang());
  ASSERT_TRUE(SwitchWithin(1));
  EXPECT_EQ(part_.CurrentIndex(), 1u);
  EXPECT_FALSE(Visible(*own_));
  EXPECT_TRUE(WatchedSoon(H()));

  hung_.Release();
  EXPECT_TRUE(WaitFor([&] { return !Visible(H()) && !Watched(H()); }, kReturnBudgetMs));
  ASSERT_TRUE(hung_.RoundTrip());
  EXPECT_FALSE(Visible(H())) << "its workspace is still off screen";
}

TEST_F(HungWindow, IsShownAgainWhenTheUserCameBackBeforeItWoke) {
  ASSERT_TRUE(hung_.Hang());
  ASSERT_TRUE(SwitchWithin(1));
  ASSERT_TRUE(SwitchWithin(0));
  EXPECT_TRUE(WaitFor([&] { return Visible(*own_); }, kReturnBudgetMs));
  ASSERT_TRUE(WatchedSoon(H()));

  hung_.Release();
  EXPECT_TRUE(WaitFor([&] { return Visible(H()) && !Watched(H()); }, kReturnBudgetMs));
  ASSERT_TRUE(hung_.RoundTrip());
  EXPECT_TRUE(Visible(H()));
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
  ASSERT_TRUE(hung_.Hang());
  VisibilityWait wait;
  ASSERT_TRUE(RunWithin(kReturnBudgetMs, [&] { wait = ShowWorkspace(part_, *part_.GetWorkspace(0), false, true); }));
  EXPECT_TRUE(wait.monitored.empty());
  EXPECT_LE(wait.passes, 2) << "this thread's own window hides as soon as this thread answers";
  EXPECT_FALSE(Watched(H()));
  hung_.Release();
  ASSERT_TRUE(hung_.RoundTrip());
  EXPECT_TRUE(Visible(H())) << "no hide request was left for it";
}

TEST_F(HungWindow, DoesNotHoldUpStopWhichShowsItOnceItWakes) {
  ASSERT_TRUE(SwitchWithin(1));  // hidden while it still answered
  ASSERT_TRUE(WaitFor([&] { return !Visible(H()); }, kReturnBudgetMs));
  ASSERT_TRUE(hung_.Hang());

  ASSERT_TRUE(RunWithin(kReturnBudgetMs, [&] { part_.Stop(); })) << "Stop waited on the hung window";
  hung_.Release();
  EXPECT_TRUE(WaitFor([&] { return Visible(H()); }, kReturnBudgetMs));
}

TEST_F(HungWindow, StaysVisibleAfterStopAlthoughItsMonitorWasStillHidingIt) {
  // Brought onto the second workspace, it hangs and is left there, so its monitor
  // would call it done once hidden while the first workspace is on screen.
  ASSERT_TRUE(SwitchWithin(1));
  ShowWindowAsync(H(), SW_SHOW);
  ASSERT_TRUE(WaitFor([&] { return Visible(H()); }, kReturnBudgetMs));
  ASSERT_TRUE(hung_.Hang());
  ASSERT_TRUE(SwitchWithin(0));
  ASSERT_TRUE(WatchedSoon(H()));
  ASSERT_TRUE(RunWithin(kReturnBudgetMs, [&] { part_.Stop(); }));
  // Long enough for a monitor that kept going to ask for another hide.
  Sleep(1300);
  hung_.Release();
  ASSERT_TRUE(WaitFor([&] { return !Watched(H()); }, kReturnBudgetMs));
  ASSERT_TRUE(hung_.RoundTrip());
  EXPECT_TRUE(Visible(H()));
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
  ASSERT_TRUE(RunWithin(kReturnBudgetMs, [&] { part->SwitchTo(1); }));
  ASSERT_TRUE(WatchedSoon(hung.Window()));
  ASSERT_TRUE(RunWithin(kReturnBudgetMs, [&] { part->Stop(); }));
  part.reset();  // freed while its monitor still runs, as at the program's end

  hung.Release();
  EXPECT_TRUE(WaitFor([&] { return !Watched(hung.Window()); }, kReturnBudgetMs));
  ASSERT_TRUE(hung.RoundTrip());
  EXPECT_TRUE(Visible(hung.Window()));
}

// The monitor thread procedure on windows of this thread, which answer at once.
class Monitor : public testing::Test {
 protected:
  // Runs a monitor to its end on another thread while this one answers.
  bool RunMonitor(HWND window, bool wantVisible, unsigned taskIndex) {
    auto* task = new HangMonitorTask{taskIndex, window, wantVisible, cell_};
    return RunWithin(kReturnBudgetMs, [task] { HangMonitor(task); });
  }
  std::shared_ptr<WorkspaceIndexCell> cell_ = std::make_shared<WorkspaceIndexCell>();
};

TEST_F(Monitor, HidesAWindowWhoseWorkspaceIsOffScreenAndEnds) {
  TestWindow window("Watched");
  cell_->Set(1);
  ASSERT_TRUE(RunMonitor(window, false, 0));
  EXPECT_FALSE(Visible(window));
  EXPECT_FALSE(Watched(window));
}

TEST_F(Monitor, ShowsAWindowWhoseWorkspaceIsOnScreenAgainAndEnds) {
  TestWindow window("Watched");
  ShowWindow(window, SW_HIDE);
  ASSERT_TRUE(RunMonitor(window, false, 0));  // wanted hidden, but its workspace is back
  EXPECT_TRUE(Visible(window));
}

TEST_F(Monitor, EndsAtOnceWhenTheWindowIsWatchedAlready) {
  TestWindow window("Watched");
  cell_->Set(1);
  win::KernelHandle other(CreateMutexA(nullptr, TRUE, HangMonitorMutexName(window).c_str()));
  ASSERT_NE(other.Get(), nullptr);
  ASSERT_TRUE(RunMonitor(window, false, 0));
  other.Reset();
  EXPECT_TRUE(Visible(window)) << "the second monitor asked for something";
}

TEST_F(Monitor, AsksNothingOnceStopped) {
  TestWindow window("Watched");
  cell_->Set(1);
  cell_->StopMonitors();
  ASSERT_TRUE(RunMonitor(window, false, 0));
  EXPECT_TRUE(Visible(window));
  EXPECT_FALSE(Watched(window));
}

}  // namespace
