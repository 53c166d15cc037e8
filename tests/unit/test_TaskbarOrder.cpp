// The taskbar read against a fake shell taskbar in a helper process: a real
// toolbar control whose buttons point into that process's memory.
#include "workspaces/TaskbarOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Harness.h"
#include "TaskbarProbes.h"
#include "workspaces/WindowClassification.h"

using qs::test::FakeTaskbar;
using qs::test::Hex;
using qs::test::HelperProcess;
using qs::test::RunWithin;
using qs::test::TestWindow;
using qs::test::WaitFor;

namespace {

HWND H(UINT_PTR value) { return reinterpret_cast<HWND>(value); }

TEST(ReadTaskbarWindows, WithoutTheToolbarChainFailsAndLeavesTheListAlone) {
  // Wine's own taskbar, which has plain buttons and no toolbar chain, is the
  // depth-1 case; the fake breaks the chain at each further level.
  const WindowList before = {H(0x111), H(0x222)};
  WindowList list = before;
  EXPECT_FALSE(ReadTaskbarWindows(list));
  EXPECT_EQ(list, before);
  for (const char* depth : {"1", "2", "3"}) {
    FakeTaskbar taskbar({"--depth", depth, "1A2B"});
    ASSERT_TRUE(taskbar.Found()) << depth;
    list = before;
    EXPECT_EQ(FindTaskbarToolbar(), nullptr) << depth;
    EXPECT_FALSE(ReadTaskbarWindows(list)) << depth;
    EXPECT_EQ(list, before) << depth;
  }
}

TEST(ReadTaskbarWindows, GivesTheButtonsWindowsInButtonOrder) {
  FakeTaskbar taskbar({});
  ASSERT_TRUE(taskbar.Found());
  struct Case {
    const char* buttons;
    bool ok;
    WindowList expected;
  } cases[] = {
      {"30 10 20", true, {H(0x30), H(0x10), H(0x20)}},
      {"0 A0 0 B0 0", true, {H(0xA0), H(0xB0)}},  // buttons for no window add nothing
      {"", true, {}},
      {"11 22 bad 44 55", false, {}},  // a failed read drops what was read before it
      {"bad", false, {}},
      {"DEADBEEF", true, {H(0xDEADBEEF)}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(taskbar.SetButtons(c.buttons)) << c.buttons;
    WindowList list = {H(0x999)};
    EXPECT_EQ(ReadTaskbarWindows(list), c.ok) << c.buttons;
    EXPECT_EQ(list, c.expected) << c.buttons;
  }
}

// A shell that lies about its buttons or answers each one slowly costs the read its
// one bound, not a wait per button: without it, a count of 2^31 - 1 is a loop that
// never ends and 1500 buttons of 40 ms a minute's wait. A plausible count is read
// whole.
TEST(ReadTaskbarWindows, ALyingOrSlowTaskbarCostsTheReadOneBoundAndFails) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    bool ok;
    WindowList expected;
  } cases[] = {
      {"a count no taskbar has", {"--count", "2147483647", "30", "10"}, false, {}},
      {"slow buttons", {"--count", "1500", "--slow", "40", "30", "10"}, false, {}},
      // Each button costs a few reads of the shell's memory, slow ones under Wine.
      {"a plausible count", {"--count", "40", "30", "10"}, true, {H(0x30), H(0x10)}},
  };
  for (const auto& c : cases) {
    FakeTaskbar taskbar(c.args);
    ASSERT_TRUE(taskbar.Found()) << c.what;
    WindowList list = {H(0x999)};
    bool ok = !c.ok;
    ASSERT_TRUE(RunWithin(20000, [&] { ok = ReadTaskbarWindows(list); })) << c.what << ": the read did not end";
    EXPECT_EQ(ok, c.ok) << c.what;
    EXPECT_EQ(list, c.expected) << c.what;
    EXPECT_EQ(taskbar.CountRequests(), 1) << c.what;
  }
}

TEST(ReadTaskbarButtonWindow, ReadsOneButtonAndFailsPastTheLast) {
  FakeTaskbar taskbar({"5", "0", "7"});
  ASSERT_TRUE(taskbar.Found());
  HWND toolbar = FindTaskbarToolbar();
  ASSERT_NE(toolbar, nullptr);
  HWND window = H(0x1);
  EXPECT_TRUE(ReadTaskbarButtonWindow(toolbar, 2, window));
  EXPECT_EQ(window, H(0x7));
  EXPECT_TRUE(ReadTaskbarButtonWindow(toolbar, 1, window));
  EXPECT_EQ(window, nullptr);
  EXPECT_FALSE(ReadTaskbarButtonWindow(toolbar, 3, window));
  EXPECT_FALSE(ReadTaskbarButtonWindow(nullptr, 0, window));
}

TEST(ListDesktopWindows, PutsTheTaskbarOrderBeforeTheZOrder) {
  TestWindow w1("W1"), w2("W2"), w3("W3"), w4("W4");
  // A tool window that asked for a button is listed through the taskbar.
  TestWindow tool("Tool with a button", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW);
  ASSERT_FALSE(IsManagedWindow(tool));
  // Z order from the top: W1, W3, W2, W4.
  for (HWND w : {w4.hwnd(), w2.hwnd(), w3.hwnd(), w1.hwnd()}) {
    SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // Values that name no top-level window (a child control, a stale handle) and a
  // second button for the same window are not listed.
  HWND child = CreateWindowExA(0, "STATIC", "child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, w4, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  FakeTaskbar taskbar({Hex(w2), "0", Hex(child), "13579BDF", Hex(w1), Hex(w2), Hex(tool)});
  ASSERT_TRUE(taskbar.Found());

  WindowList listing;
  ListDesktopWindows(listing);
  ASSERT_GE(listing.size(), 3u);
  EXPECT_EQ(WindowList(listing.begin(), listing.begin() + 3), (WindowList{w2, w1, tool}));
  WindowList ours;
  for (HWND w : listing) {
    if (w == w1 || w == w2 || w == w3 || w == w4 || w == tool) ours.push_back(w);
  }
  EXPECT_EQ(ours, (WindowList{w2, w1, tool, w3, w4}));
}

TEST(ListDesktopWindows, AShellThatDoesNotAnswerCostsAShortBoundAndTheZOrder) {
  TestWindow w1("W1"), w2("W2");
  for (HWND w : {w2.hwnd(), w1.hwnd()}) {
    SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  FakeTaskbar taskbar({Hex(w2), Hex(w1)});
  ASSERT_TRUE(taskbar.Found());
  HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
  PostMessageA(tray, WM_APP, 4000, 0);  // the shell hangs for four seconds
  ASSERT_TRUE(qs::test::WaitFor([&] { return !qs::test::RoundTripTo(tray, 50); }, 3000));

  WindowList listing;
  ASSERT_TRUE(qs::test::RunWithin(2000, [&] { ListDesktopWindows(listing); })) << "the listing waited on the shell";
  WindowList ours;
  for (HWND w : listing) {
    if (w == w1 || w == w2) ours.push_back(w);
  }
  EXPECT_EQ(ours, (WindowList{w1, w2})) << "the Z order, not the taskbar's";
}

// The switch's capture reads the taskbar; a lying or slow one holds it up by no
// more than the read's bound, and the program's start does not read it at all.
TEST(TaskbarWithTheProgram, ALyingTaskbarNeitherKeepsTheProgramFromStartingNorHoldsUpASwitch) {
  const std::vector<std::string> liars[] = {{"--count", "2147483647"}, {"--count", "1500", "--slow", "40"}};
  for (const std::vector<std::string>& liar : liars) {
    const std::string what = liar.size() > 2 ? "slow" : "lying count";
    FakeTaskbar taskbar(liar);
    ASSERT_TRUE(taskbar.Found()) << what;
    HelperProcess app;
    ASSERT_TRUE(app.Start("SampleApp.exe", {"On the first workspace"})) << what;
    const std::vector<HWND> windows = app.WaitForWindows(1);
    ASSERT_EQ(windows.size(), 1u) << what;
    const qs::test::LocalAppDataOverride redirect(qs::test::FreshTestFolder("TaskbarWithTheProgram-" + liar[1]));
    qs::test::ProgramProcess program;
    ASSERT_TRUE(program.Start()) << what << ": the program did not come up";
    ASSERT_TRUE(program.RoundTrip()) << what;
    EXPECT_EQ(taskbar.CountRequests(), 0) << what << ": the start read the taskbar";

    qs::test::PressKeyWithModifiers('2', false, false, false, true);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(windows[0]); })) << what << ": the switch did not finish";
    EXPECT_TRUE(program.RoundTrip()) << what;
    EXPECT_GE(taskbar.CountRequests(), 1) << what << ": the switch did not read the taskbar";
    qs::test::PressKeyWithModifiers('1', false, false, false, true);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(windows[0]) != FALSE; })) << what << ": not back";
    EXPECT_TRUE(program.Quit()) << what;
  }
}

}  // namespace
