// No window lost when the program ends abnormally: the state file of hidden
// windows, read back at the next start, and the crash guard.
#include "workspaces/HiddenWindowsFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Harness.h"
#include "settings/Settings.h"
#include "workspaces/VirtualDesktopPart.h"

using qs::test::FileExists;
using qs::test::HelperProcess;
using qs::test::TestWindow;
using qs::test::Visible;
using qs::test::WaitFor;

namespace {

// Turns a plain number into a window handle, so that the text tests need no real window.
HWND H(UINT_PTR value) { return reinterpret_cast<HWND>(value); }

TEST(HiddenWindowsFile, RoundTripsItsLinesAndSkipsDamagedOnes) {
  const std::vector<HiddenWindow> windows = {
      {H(0x1A2B), 12, 34, "Notepad"},
      {H(0xFFFFFFFF), 4294967295u, 1, "Class with spaces"},
  };
  // The handle is written in upper-case hexadecimal without a prefix, the process and thread
  // numbers in decimal. The class comes last because it may hold spaces: it takes the rest of the
  // line and needs no quotes.
  const std::string text = FormatHiddenWindows(windows);
  EXPECT_EQ(text, "1A2B 12 34 Notepad\r\nFFFFFFFF 4294967295 1 Class with spaces\r\n");
  EXPECT_EQ(ParseHiddenWindows(text), windows);

  // The good line stands at the end on purpose: a reader that gave up at the first bad line would
  // return an empty list instead of the entry for 2B.
  const std::string damaged =
      "\r\n"
      "zz 1 2 Cls\n"       // no handle
      "0 1 2 Cls\n"        // null handle
      "1A 1 Cls\n"         // a number missing
      "1A 1 2\n"           // no class
      "1A 1 2 \n"          // empty class
      "1A x 2 Cls\n"
      "2B 5 6 Good\n";     // Unix line ends read as well
  EXPECT_EQ(ParseHiddenWindows(damaged), (std::vector<HiddenWindow>{{H(0x2B), 5, 6, "Good"}}));
}

// Rolled windows get lines of their own, which a reader that knows only hidden
// windows passes over: they begin with no handle.
TEST(HiddenWindowsFile, RollLinesRoundTripAndReadersOfHiddenWindowsSkipThem) {
  const std::vector<HiddenWindow> hidden = {{H(0x1A2B), 12, 34, "Notepad"}};
  // After the entry itself come the full size and then the size as a strip: the first window went
  // from 800 x 600 to 800 x 23. In the text these four numbers stand before the class, which again
  // takes the rest of the line.
  const std::vector<RolledWindow> rolled = {
      {{H(0x3C), 5, 6, "Class with spaces"}, {800, 600}, {800, 23}},
      {{H(0xFFFFFFFF), 7, 8, "X"}, {1, 2}, {3, 4}},
  };
  const std::string text = FormatStateFile(hidden, rolled);
  EXPECT_EQ(text, "1A2B 12 34 Notepad\r\nR 3C 5 6 800 600 800 23 Class with spaces\r\nR FFFFFFFF 7 8 1 2 3 4 X\r\n");
  EXPECT_EQ(ParseHiddenWindows(text), hidden);
  EXPECT_EQ(ParseRolledWindows(text), rolled);

  // With one size missing, the word Cls falls where the strip's height is due, and the line is
  // dropped rather than filled up with a zero.
  const std::string damaged =
      "R 3C 5 6 800 600 800 Cls\n"    // a size missing
      "R 3C 5 6 800 -1 800 23 Cls\n"  // no such size
      "R 0 5 6 800 600 800 23 Cls\n"  // null handle
      "R 3C 5 6 800 600 800 23\n"     // no class
      "r 3C 5 6 800 600 800 23 Cls\n"
      "R 4D 1 2 10 20 10 5 Good\n";
  EXPECT_EQ(ParseRolledWindows(damaged), (std::vector<RolledWindow>{{{H(0x4D), 1, 2, "Good"}, {10, 20}, {10, 5}}}));
  EXPECT_TRUE(ParseHiddenWindows(damaged).empty());
}

TEST(HiddenWindowsFile, LiesBesideTheSettingsFileOrInTheCurrentDirectory) {
  char current[MAX_PATH];
  GetCurrentDirectoryA(sizeof(current), current);
  std::string here = current;
  // GetCurrentDirectoryA ends its answer with a backslash for the root of a drive, such as C:\,
  // and leaves it out otherwise. Adding one in both cases would double it at the root.
  if (here.back() != '\\') here += '\\';
  // The folder of the settings file counts when the path is absolute. A relative one such as
  // sub\settings.cfg gives the current directory itself, not its sub folder.
  struct Case {
    std::string settingsPath;
    std::string expected;
  } cases[] = {
      {"C:\\Users\\me\\Local\\Quintessador\\settings.cfg", "C:\\Users\\me\\Local\\Quintessador\\hidden-windows.txt"},
      {"Z:\\tmp\\a b\\settings.cfg", "Z:\\tmp\\a b\\hidden-windows.txt"},
      {"", here + "hidden-windows.txt"},
      {"settings.cfg", here + "hidden-windows.txt"},
      {"sub\\settings.cfg", here + "hidden-windows.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(HiddenWindowsFilePath(c.settingsPath), c.expected) << c.settingsPath;
}

// Gives each test a path for the state file and a shortcut for saving to it. ASSERT_TRUE inside
// Write leaves Write alone: a failed save is reported, but the test body goes on.
class StateFile : public testing::Test {
 protected:
  void SetUp() override { path_ = qs::test::FreshTestFolder("HiddenWindowsFile") + "\\hidden-windows.txt"; }
  void Write(const std::vector<HiddenWindow>& windows) { ASSERT_TRUE(SaveHiddenWindows(path_, windows)); }
  std::string path_;
};

TEST_F(StateFile, EmptyListRemovesTheFile) {
  // A file must exist first, or its absence after the empty list is saved would prove nothing.
  Write({{H(0x10), 1, 2, "X"}});
  EXPECT_TRUE(FileExists(path_));
  Write({});
  EXPECT_FALSE(FileExists(path_));
}

TEST_F(StateFile, AFailedWriteKeepsTheOldListAndLeavesNothingBeside) {
  Write({{H(0x10), 1, 2, "X"}});
  const std::string before = qs::test::ReadFile(path_);
  // A folder where the fresh list would go: the write cannot finish.
  ASSERT_TRUE(CreateDirectoryA((path_ + ".new").c_str(), nullptr));
  // A list is written to a sibling with .new added to the name and then takes the place of the old
  // file. With that name blocked, the save returns false and the old list stays as it was.
  EXPECT_FALSE(SaveHiddenWindows(path_, {{H(0x20), 3, 4, "Y"}}));
  EXPECT_EQ(qs::test::ReadFile(path_), before);
  RemoveDirectoryA((path_ + ".new").c_str());
  // The target itself a folder: the replace fails after a whole write.
  const std::string blocked = path_ + "-blocked";
  ASSERT_TRUE(CreateDirectoryA(blocked.c_str(), nullptr));
  EXPECT_FALSE(SaveHiddenWindows(blocked, {{H(0x20), 3, 4, "Y"}}));
  EXPECT_FALSE(FileExists(blocked + ".new")) << "the fresh list was left behind";
}

TEST_F(StateFile, RestoreShowsOnlyListedWindowsThatAreStillHiddenAndTheSame) {
  TestWindow match("Match"), visible("Visible"), otherClass("Other class"), otherThread("Other thread");
  HWND dead;
  {
    TestWindow gone("Gone");
    dead = gone.hwnd();
  }
  for (HWND w : {match.hwnd(), otherClass.hwnd(), otherThread.hwnd()}) ShowWindow(w, SW_HIDE);
  // Windows may give a handle value out again after its window is destroyed, so class and thread
  // have to fit as well. This copy and the next differ from the true description in one field
  // each.
  HiddenWindow wrongClass = DescribeWindow(otherClass);
  wrongClass.className = "SomethingElse";
  HiddenWindow wrongThread = DescribeWindow(otherThread);
  wrongThread.threadId += 1;
  // Of the five entries only match may be shown: visible is not hidden, two differ in class or
  // thread, and the last has the right class name but a dead handle.
  Write({DescribeWindow(match), DescribeWindow(visible), wrongClass, wrongThread, {dead, GetCurrentProcessId(),
         GetCurrentThreadId(), "QsTestWindow"}});

  EXPECT_EQ(RestoreHiddenWindows(path_), WindowList{match.hwnd()});
  EXPECT_TRUE(Visible(match));
  EXPECT_FALSE(Visible(otherClass));
  EXPECT_FALSE(Visible(otherThread));
  // Restoring uses the file up, so the second call finds no entries and returns an empty list.
  EXPECT_FALSE(FileExists(path_));
  EXPECT_TRUE(RestoreHiddenWindows(path_).empty()) << "no file, nothing to do";
}

TEST_F(StateFile, RestoreUnrollsOnlyListedStripsThatAreStillTheSameStrip) {
  TestWindow strip("Strip"), resized("Resized since"), otherClass("Other class");
  const int kStrip = GetSystemMetrics(SM_CYMIN);
  // SWP_NOSENDCHANGING holds back WM_WINDOWPOSCHANGING, in which a window could alter the size it
  // is given.
  auto place = [](HWND w, int width, int height) {
    SetWindowPos(w, nullptr, 100, 100, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
  };
  auto size = [](HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  };
  for (HWND w : {strip.hwnd(), otherClass.hwnd()}) place(w, 500, kStrip);
  place(resized, 500, 150);
  HiddenWindow wrongClass = DescribeWindow(otherClass);
  wrongClass.className = "SomethingElse";
  // The second size is what the window must still measure, the first what it gets back. The strip
  // measures 500 x kStrip and grows to a height of 400; the resized one measures 500 x 150, which
  // is not the listed strip, and keeps its 150.
  ASSERT_TRUE(SaveHiddenWindows(path_, {},
                                {{DescribeWindow(strip), {500, 400}, {500, kStrip}},
                                 {DescribeWindow(resized), {500, 400}, {500, kStrip}},
                                 {wrongClass, {500, 400}, {500, kStrip}}}));

  RestoreHiddenWindows(path_);
  EXPECT_EQ(size(strip).cy, 400);
  EXPECT_EQ(size(resized).cy, 150);
  EXPECT_EQ(size(otherClass).cy, kStrip);
  EXPECT_FALSE(FileExists(path_));
}

TEST_F(StateFile, StartRestoresTheWindowsOfOtherApplicationsIntoTheFirstWorkspace) {
  // Windows of another process show themselves a moment after they are asked to,
  // later than the first capture runs.
  HelperProcess sample;
  ASSERT_TRUE(sample.Start("SampleApp.exe", {"Left hidden 1", "Left hidden 2", "Ordinary"}));
  const std::vector<HWND> all = sample.WaitForWindows(3);
  ASSERT_EQ(all.size(), 3u);
  std::vector<HWND> left;
  for (HWND w : all) {
    if (qs::test::WindowText(w) != "Ordinary") left.push_back(w);
  }
  ASSERT_EQ(left.size(), 2u);
  for (HWND w : left) ShowWindow(w, SW_HIDE);
  Write({DescribeWindow(left[0]), DescribeWindow(left[1])});

  VirtualDesktopPart part;
  // The path must be set before Start, which reads the file and shows the windows listed there.
  part.SetStateFilePath(path_);
  Settings settings;
  settings.Workspaces = {"One", "Two"};
  part.Start(settings);
  EXPECT_EQ(part.RestoredWindows(), left);
  // The restored windows may not be visible yet when the first capture runs, so they must get into
  // the workspace without its help. A count of 1 also rules out a window entered twice.
  const WindowList first = part.WindowsOf(0);
  for (HWND w : all) {
    EXPECT_EQ(std::count(first.begin(), first.end(), w), 1) << qs::test::WindowText(w) << " in the first workspace";
  }
  EXPECT_TRUE(WaitFor([&] { return qs::test::AllHaveVisibility(all, true) && part.Settled(); }));
  EXPECT_FALSE(FileExists(path_));
  // They leave with the first workspace.
  ASSERT_TRUE(part.SwitchTo(1));
  EXPECT_TRUE(WaitFor([&] { return qs::test::AllHaveVisibility(all, false); }));
  part.Stop();
  EXPECT_TRUE(WaitFor([&] { return qs::test::AllHaveVisibility(all, true); }));
}

// A process that hides the sample windows through the workspace manager and then
// dies of a fault it does not handle.
class CrashGuard : public testing::TestWithParam<const char*> {};

TEST_P(CrashGuard, ShowsEveryHiddenWindowAndUnrollsEveryStripWhenTheProcessDies) {
  const std::string stateFile = qs::test::FreshTestFolder("CrashGuard") + "\\hidden-windows.txt";
  HelperProcess sample;
  ASSERT_TRUE(sample.Start("SampleApp.exe", {"Crash sample 1", "Crash sample 2"}));
  const std::vector<HWND> windows = sample.WaitForWindows(2);
  ASSERT_EQ(windows.size(), 2u);

  // Measured before the crashing process starts: once the window is rolled, its full height can no
  // longer be read from it.
  RECT full;
  ASSERT_TRUE(GetWindowRect(windows[0], &full));
  const int strip = GetSystemMetrics(SM_CYMIN);
  auto height = [&] {
    RECT now{};
    GetWindowRect(windows[0], &now);
    return now.bottom - now.top;
  };

  HelperProcess crashing;
  // The last argument is the title of the window to roll, the same one whose height is watched
  // here.
  ASSERT_TRUE(crashing.Start("CrashingWorkspaces.exe", {stateFile, GetParam(), qs::test::WindowText(windows[0])}));
  ASSERT_TRUE(WaitFor([&] { return qs::test::AllHaveVisibility(windows, false); })) << "never hidden";
  ASSERT_TRUE(WaitFor([&] { return height() == strip; })) << "never rolled";
  // Read until it holds them: Wine's replacing of a file leaves a moment without it.
  auto listedOnce = [&] {
    std::vector<HWND> listed;
    for (const HiddenWindow& entry : ParseHiddenWindows(qs::test::ReadFile(stateFile))) listed.push_back(entry.window);
    for (HWND w : windows) {
      if (std::count(listed.begin(), listed.end(), w) != 1) return false;
    }
    return true;
  };
  EXPECT_TRUE(WaitFor(listedOnce, 3000)) << "each hidden window once in the state file";

  // The event's name ends in the helper's process number, so two helpers cannot be confused. It is
  // set after the windows are hidden and rolled; any sooner, there might be nothing to recover.
  const win::KernelHandle crashNow(
      OpenEventA(EVENT_MODIFY_STATE, FALSE, ("QsCrashNow-" + std::to_string(crashing.Pid())).c_str()));
  ASSERT_NE(crashNow.Get(), nullptr);
  SetEvent(crashNow);
  DWORD exitCode = 0;
  ASSERT_TRUE(crashing.WaitForExit(30000, &exitCode));
  // 0, 20 and 21 count as an end before the fault. The fault's own code is not compared, which
  // lets both parameters share the check.
  EXPECT_TRUE(exitCode != 0 && exitCode != 20 && exitCode != 21) << "ended before its fault: " << exitCode;

  EXPECT_TRUE(WaitFor([&] { return qs::test::AllHaveVisibility(windows, true); }));
  EXPECT_TRUE(WaitFor([&] { return height() == full.bottom - full.top; })) << "still a strip";
  // Kept: it may name windows the handlers could not reach; the next start checks
  // every entry and shows only those still hidden.
  EXPECT_TRUE(FileExists(stateFile));
}

INSTANTIATE_TEST_SUITE_P(Faults, CrashGuard, testing::Values("access", "throw"));

}  // namespace
