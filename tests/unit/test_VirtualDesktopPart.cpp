// The workspace manager with real windows of this thread. The manager's worker
// shows and hides them on threads of its own while this thread answers; each step
// waits until the worker has carried out what it was asked.
#include "workspaces/VirtualDesktopPart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Harness.h"
#include "app/UserNotice.h"
#include "settings/Settings.h"
#include "workspaces/HiddenWindowsFile.h"

using qs::test::TestWindow;
using qs::test::Visible;

namespace {

Settings Named(const std::vector<std::string>& names) {
  Settings settings;
  settings.Workspaces = names;
  return settings;
}

int Count(const WindowList& list, HWND window) {
  return static_cast<int>(std::count(list.begin(), list.end(), window));
}

// Reads the state file at the very moment its window is hidden, as a kill at that
// moment would leave it, and counts the hides at which the file did not list it.
class HideWitness {
 public:
  HideWitness(HWND window, std::string stateFile) : window_(window), stateFile_(std::move(stateFile)) {
    SetPropA(window_, kProperty, this);
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HideWitness::Proc)));
  }
  ~HideWitness() {
    SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    RemovePropA(window_, kProperty);
  }
  HideWitness(const HideWitness&) = delete;
  HideWitness& operator=(const HideWitness&) = delete;

  int hides = 0;
  int unlisted = 0;

 private:
  static constexpr char kProperty[] = "QsHideWitness";
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<HideWitness*>(GetPropA(hwnd, kProperty));
    // A hide by ShowWindow and by SetWindowPos alike, before it is done.
    if (msg == WM_WINDOWPOSCHANGING && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW)) {
      ++self->hides;
      bool listed = false;
      for (const HiddenWindow& entry : ParseHiddenWindows(qs::test::ReadFile(self->stateFile_))) {
        listed = listed || entry.window == hwnd;
      }
      if (!listed) ++self->unlisted;
    }
    return CallWindowProcA(self->original_, hwnd, msg, wParam, lParam);
  }

  HWND window_;
  std::string stateFile_;
  WNDPROC original_ = nullptr;
};

class Workspaces : public testing::Test {
 protected:
  void SetUp() override {
    stateFile_ = qs::test::FreshTestFolder("VirtualDesktopPart") + "\\hidden-windows.txt";
    part_.SetStateFilePath(stateFile_);
  }
  void TearDown() override { part_.Stop(); }

  void Start(const std::vector<std::string>& names) {
    settings_ = Named(names);
    part_.Start(settings_);
    Settle();
  }
  void Settle() { ASSERT_TRUE(qs::test::WaitFor([&] { return part_.Settled(); }, 10000)); }
  bool Switch(unsigned index) {
    const bool switched = part_.SwitchTo(index);
    Settle();
    return switched;
  }
  void Move(unsigned index, HWND window) {
    part_.MoveWindowTo(index, window);
    Settle();
  }
  void ToggleSticky(HWND window) {
    part_.ToggleSticky(window);
    Settle();
  }
  // The entries of a list that are windows of this test, in list order.
  WindowList Ours(const WindowList& list) const { return qs::test::OnlyThese(list, ours_); }
  WindowList OursIn(unsigned index) { return Ours(part_.WindowsOf(index)); }
  HWND Make(const std::string& title, DWORD exStyle = 0) {
    windows_.push_back(std::make_unique<TestWindow>(title, WS_OVERLAPPEDWINDOW, exStyle));
    ours_.push_back(windows_.back()->hwnd());
    return ours_.back();
  }
  static void Raise(HWND window) {
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  static void Activate(HWND window) {
    SetForegroundWindow(window);
    ASSERT_TRUE(qs::test::WaitFor([&] { return GetForegroundWindow() == window; }, 3000));
  }
  std::vector<HiddenWindow> StateFileEntries() const {
    return ParseHiddenWindows(qs::test::ReadFile(stateFile_));
  }

  VirtualDesktopPart part_;
  Settings settings_;
  std::string stateFile_;
  std::vector<std::unique_ptr<TestWindow>> windows_;
  WindowList ours_;
};

TEST_F(Workspaces, StartPutsEveryApplicationWindowIntoTheFirstWorkspace) {
  HWND a = Make("A"), b = Make("B"), c = Make("C");
  Make("Palette", WS_EX_TOOLWINDOW);
  // Activation does not raise a window under Wine: the Z order is set apart.
  Activate(b);
  Raise(c);
  Raise(a);  // Z order from the top: A, C, B
  Start({"Work", "E-Mail", "Internet"});

  EXPECT_EQ(part_.CurrentIndex(), 0u);
  ASSERT_EQ(part_.WorkspaceCount(), 3u);
  EXPECT_EQ(OursIn(0), (WindowList{a, c, b}));
  EXPECT_EQ(part_.GetWorkspace(0)->activeWindow, b);
  const char* names[] = {"Work", "E-Mail", "Internet"};
  for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(part_.GetWorkspace(i)->name, names[i]);
  for (unsigned i : {1u, 2u}) {
    EXPECT_TRUE(part_.WindowsOf(i).empty());
    EXPECT_EQ(part_.GetWorkspace(i)->activeWindow, nullptr);
  }
  EXPECT_EQ(part_.GetWorkspace(3), nullptr);
}

TEST_F(Workspaces, SwitchToRefusesTheCurrentAndMissingIndexes) {
  HWND a = Make("A"), b = Make("B");
  Start({"Work", "E-Mail"});
  for (unsigned index : {0u, 2u, 10u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(Switch(index)) << index;
    EXPECT_EQ(part_.CurrentIndex(), 0u);
    EXPECT_TRUE(Visible(a) && Visible(b)) << index;
  }
  EXPECT_FALSE(qs::test::FileExists(stateFile_));
}

TEST_F(Workspaces, SwitchingAwayHidesAllButStickyWindowsAndShowsNothing) {
  HWND a = Make("A"), b = Make("B"), sticky = Make("Sticky");
  Start({"Work", "E-Mail", "Internet"});
  ToggleSticky(sticky);
  ASSERT_TRUE(part_.IsSticky(sticky));
  EXPECT_EQ(part_.StickyWindows(), std::set<HWND>{sticky});

  EXPECT_TRUE(Switch(1));
  EXPECT_EQ(part_.CurrentIndex(), 1u);
  EXPECT_FALSE(Visible(a));
  EXPECT_FALSE(Visible(b));
  EXPECT_TRUE(Visible(sticky));
  EXPECT_TRUE(OursIn(1).empty());
  EXPECT_TRUE(Switch(2));
  EXPECT_TRUE(Visible(sticky));
}

TEST_F(Workspaces, ComingBackShowsTheWindowsInCapturedOrderAndActivatesTheRememberedOne) {
  HWND a = Make("A"), b = Make("B"), c = Make("C"), minimized = Make("Minimized");
  ShowWindow(minimized, SW_SHOWMINNOACTIVE);
  Start({"Work", "E-Mail"});
  Raise(b);
  Raise(a);
  Raise(c);
  Activate(a);  // the window in front when the workspace is left
  const WindowList zOrderAtLeaving = {c, a, b};

  ASSERT_TRUE(Switch(1));
  const WindowList captured = OursIn(0);
  WindowList capturedWithoutMinimized;
  std::copy_if(captured.begin(), captured.end(), std::back_inserter(capturedWithoutMinimized),
               [&](HWND w) { return w != minimized; });
  EXPECT_EQ(capturedWithoutMinimized, zOrderAtLeaving);
  EXPECT_EQ(part_.GetWorkspace(0)->activeWindow, a);

  ASSERT_TRUE(Switch(0));
  for (HWND w : captured) EXPECT_TRUE(Visible(w));
  EXPECT_TRUE(IsIconic(minimized)) << "shown again as it was";
  for (size_t i = 1; i < captured.size(); ++i) {
    EXPECT_LT(qs::test::ShowOrder(captured[i - 1]), qs::test::ShowOrder(captured[i])) << "shown out of order at " << i;
  }
  EXPECT_EQ(GetForegroundWindow(), a);
}

TEST_F(Workspaces, ARememberedWindowClosedMeanwhileIsSkipped) {
  HWND b = Make("B");
  auto doomed = std::make_unique<TestWindow>("Doomed");
  ours_.push_back(doomed->hwnd());
  Start({"Work", "E-Mail"});
  Activate(doomed->hwnd());
  ASSERT_TRUE(Switch(1));
  doomed.reset();
  ASSERT_TRUE(Switch(0));
  EXPECT_TRUE(Visible(b));
  EXPECT_EQ(part_.CurrentIndex(), 0u);
}

TEST_F(Workspaces, MoveWindowToHidesItAndMakesItTheTargetsActiveWindow) {
  HWND w = Make("Moved"), other = Make("Other"), sticky = Make("Sticky");
  Start({"Work", "E-Mail", "Internet"});
  ToggleSticky(sticky);

  Move(0, other);   // the workspace on screen
  Move(3, other);   // no such workspace
  Move(2, sticky);  // sticky windows stay
  EXPECT_TRUE(Visible(other));
  EXPECT_TRUE(Visible(sticky));
  EXPECT_TRUE(OursIn(2).empty());

  Move(2, w);
  EXPECT_FALSE(Visible(w));
  EXPECT_EQ(Count(part_.WindowsOf(0), w), 0);
  EXPECT_EQ(OursIn(2), WindowList{w});
  EXPECT_EQ(part_.GetWorkspace(2)->activeWindow, w);
  std::vector<HiddenWindow> recorded = StateFileEntries();
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0], DescribeWindow(w));

  ASSERT_TRUE(Switch(2));
  EXPECT_TRUE(Visible(w));
  EXPECT_EQ(GetForegroundWindow(), w);
  EXPECT_FALSE(Visible(other));
}

TEST_F(Workspaces, AStickyWindowMadeOrdinaryAgainJoinsTheWorkspaceOnScreenAtTheNextCapture) {
  HWND sticky = Make("Sticky");
  Start({"Work", "E-Mail", "Internet"});
  ToggleSticky(sticky);
  ASSERT_TRUE(Switch(1));
  ASSERT_TRUE(Switch(2));
  ASSERT_TRUE(Visible(sticky));

  ToggleSticky(sticky);
  EXPECT_FALSE(part_.IsSticky(sticky));
  for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(Count(part_.WindowsOf(i), sticky), 0) << i;
  EXPECT_TRUE(Visible(sticky));

  ASSERT_TRUE(Switch(0));
  EXPECT_EQ(OursIn(2), WindowList{sticky});
  EXPECT_FALSE(Visible(sticky));
}

TEST_F(Workspaces, ReclaimWindowHidesAWindowThatShowedItselfOffItsWorkspace) {
  HWND w = Make("Pops up"), here = Make("Here"), sticky = Make("Sticky"), stranger = Make("Stranger");
  Start({"Work", "E-Mail"});
  Move(1, w);
  ShowWindow(w, SW_SHOWNA);  // the application shows it again by itself
  part_.GetWorkspace(1)->activeWindow = nullptr;

  EXPECT_TRUE(part_.ReclaimWindow(w));
  Settle();
  EXPECT_FALSE(Visible(w));
  EXPECT_EQ(part_.GetWorkspace(1)->activeWindow, w);
  EXPECT_EQ(OursIn(1), WindowList{w});

  // Reports of anything else hide nothing: a window of the workspace on screen, one
  // on no workspace (opened since the last switch), a sticky one, a dead handle.
  HWND later = Make("Opened later");
  Move(1, sticky);
  ShowWindow(sticky, SW_SHOWNA);
  ToggleSticky(sticky);
  for (HWND report : {here, stranger, later, sticky, reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x7FFF1234))}) {
    EXPECT_FALSE(part_.ReclaimWindow(report)) << qs::test::WindowText(report);
  }
  Settle();
  EXPECT_TRUE(Visible(here) && Visible(stranger) && Visible(later) && Visible(sticky));
}

// A window its application shows while its workspace is off screen is taken by the
// capture of the workspace it showed up on, and leaves its old one: it is never on
// two workspaces, so no report takes it away from the one on screen.
TEST_F(Workspaces, AWindowShownByItsApplicationElsewhereBelongsToOneWorkspaceOnly) {
  HWND chat = Make("Chat"), other = Make("Other");
  Start({"Work", "E-Mail", "Internet"});
  Move(1, chat);
  ShowWindow(chat, SW_SHOWNA);  // a notification, on workspace 0

  ASSERT_TRUE(Switch(2));
  EXPECT_EQ(Count(part_.WindowsOf(0), chat), 1);
  EXPECT_EQ(Count(part_.WindowsOf(1), chat), 0);
  EXPECT_EQ(part_.WorkspaceOf(chat), 0u);
  EXPECT_FALSE(Visible(chat));

  ASSERT_TRUE(Switch(1));
  EXPECT_FALSE(Visible(chat)) << "shown on the workspace it left";
  EXPECT_TRUE(part_.ReclaimWindow(chat));  // activated meanwhile: back where it belongs
  Settle();
  EXPECT_FALSE(Visible(chat));
  ASSERT_TRUE(Switch(0));
  EXPECT_TRUE(Visible(chat) && Visible(other));
  EXPECT_FALSE(part_.ReclaimWindow(chat)) << "on the workspace on screen";
  Settle();
  EXPECT_TRUE(Visible(chat));
}

TEST_F(Workspaces, TheStateFileListsExactlyTheWindowsKeptHidden) {
  HWND a = Make("A"), b = Make("B"), sticky = Make("Sticky");
  Start({"Work", "E-Mail"});
  ToggleSticky(sticky);
  ASSERT_TRUE(Switch(1));

  std::vector<HWND> listed;
  for (const HiddenWindow& entry : StateFileEntries()) {
    EXPECT_EQ(entry, DescribeWindow(entry.window));
    listed.push_back(entry.window);
  }
  EXPECT_EQ(Count(listed, a), 1);
  EXPECT_EQ(Count(listed, b), 1);
  EXPECT_EQ(Count(listed, sticky), 0);

  ASSERT_TRUE(Switch(0));
  EXPECT_FALSE(qs::test::FileExists(stateFile_)) << "nothing is hidden any more";
  ASSERT_TRUE(Switch(1));
  part_.Stop();
  EXPECT_FALSE(qs::test::FileExists(stateFile_));
  EXPECT_TRUE(Visible(a) && Visible(b));
}

// Every way a window disappears: a switch, a move (the chooser's and the Handy
// menu's), a reclaim after it showed itself.
TEST_F(Workspaces, EveryWindowIsInTheStateFileAtTheMomentItIsHidden) {
  HWND a = Make("A"), b = Make("B"), c = Make("C");
  Start({"Work", "E-Mail", "Internet"});
  HideWitness wa(a, stateFile_), wb(b, stateFile_), wc(c, stateFile_);

  Move(2, c);
  ASSERT_TRUE(Switch(1));
  ASSERT_TRUE(Switch(2));
  ASSERT_TRUE(Visible(c));
  ASSERT_TRUE(Switch(1));
  ShowWindow(c, SW_SHOWNA);  // its application shows it
  ASSERT_TRUE(part_.ReclaimWindow(c));
  Settle();
  ASSERT_TRUE(Switch(0));
  ASSERT_TRUE(Switch(2));
  const Settings two = Named({"Work", "E-Mail"});
  part_.ApplySettings(settings_, two);  // the third goes, its window joins the second
  Settle();
  ASSERT_FALSE(Visible(a) || Visible(b));
  ASSERT_TRUE(Visible(c)) << "on screen with its new workspace";

  // Each way was taken; a request the machine was slow to carry out may be made
  // once more (by its monitor), and is held to the same rule.
  EXPECT_GE(wa.hides, 2);
  EXPECT_GE(wb.hides, 2);
  EXPECT_GE(wc.hides, 3);
  EXPECT_EQ(wa.unlisted + wb.unlisted + wc.unlisted, 0) << "hidden before the state file listed it";
}

// A state file that cannot be written does not stop the switch; the user hears of
// it once, and the write is tried again until it works.
TEST_F(Workspaces, AStateFileThatCannotBeWrittenIsRetriedAndReportedOnce) {
  HWND a = Make("A"), b = Make("B");
  TakeUserNotices();
  // A folder where the fresh list would go: no write can finish.
  const std::string blocker = stateFile_ + ".new";
  ASSERT_TRUE(CreateDirectoryA(blocker.c_str(), nullptr));
  Start({"Work", "E-Mail"});
  ASSERT_TRUE(Switch(1));
  EXPECT_FALSE(Visible(a) || Visible(b)) << "the switch waited for the file";
  ASSERT_TRUE(Switch(0));
  ASSERT_TRUE(Switch(1));
  const std::vector<UserNotice> notices = TakeUserNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, "Hidden windows cannot be recorded");
  EXPECT_NE(notices[0].text.find(stateFile_), std::string::npos) << notices[0].text;
  EXPECT_FALSE(qs::test::FileExists(stateFile_));

  ASSERT_TRUE(RemoveDirectoryA(blocker.c_str()));
  EXPECT_TRUE(qs::test::WaitFor([&] {
    std::set<HWND> listed;
    for (const HiddenWindow& entry : StateFileEntries()) listed.insert(entry.window);
    return listed.count(a) && listed.count(b);
  })) << "never written once it could be";
  // Recorded again: nothing is hidden before the file lists it.
  HideWitness wa(a, stateFile_);
  ASSERT_TRUE(Switch(0));
  HWND c = Make("C");
  HideWitness wc(c, stateFile_);
  ASSERT_TRUE(Switch(1));
  EXPECT_EQ(wa.hides, 1);
  EXPECT_EQ(wc.hides, 1);
  EXPECT_EQ(wa.unlisted + wc.unlisted, 0);
  EXPECT_TRUE(TakeUserNotices().empty());
}

TEST_F(Workspaces, StopShowsTheWindowsOfEveryWorkspace) {
  HWND a = Make("A"), b = Make("B"), c = Make("C");
  Start({"Work", "E-Mail", "Internet"});
  Move(2, c);
  ASSERT_TRUE(Switch(1));
  HWND d = Make("D");  // opened on workspace 1
  ASSERT_TRUE(Switch(2));
  ASSERT_FALSE(Visible(a) || Visible(b) || Visible(d));

  part_.Stop();
  EXPECT_TRUE(Visible(a) && Visible(b) && Visible(c) && Visible(d));
  EXPECT_EQ(part_.CurrentIndex(), 0u);
  EXPECT_EQ(GetForegroundWindow(), c) << "the last workspace's remembered window ends in front";
}

// Three workspaces holding A, B and C; the settings change from there. Without
// origins (a file read in) workspaces are matched by position; with the page's
// origins each workspace keeps its windows wherever it goes.
struct ApplyCase {
  const char* what;
  unsigned onScreen;
  std::vector<std::string> names;
  std::vector<int32_t> origins;
  // Expected per remaining workspace: its windows (by letter), which are visible,
  // and the workspace on screen afterwards.
  std::vector<std::string> lists;
  std::string visible;
  unsigned onScreenAfter;
};

void PrintTo(const ApplyCase& c, std::ostream* out) { *out << c.what; }

class ApplySettingsCases : public Workspaces, public testing::WithParamInterface<ApplyCase> {};

TEST_P(ApplySettingsCases, FollowTheNamesAndMergeRemovedWorkspaces) {
  const ApplyCase& c = GetParam();
  HWND a = Make("A"), b = Make("B"), cc = Make("C");
  const HWND byLetter[] = {a, b, cc};
  Start({"Work", "E-Mail", "Internet"});
  Move(1, b);
  Move(2, cc);
  if (c.onScreen != 0) {
    ASSERT_TRUE(Switch(c.onScreen));
  }

  Settings updated = Named(c.names);
  updated.WorkspaceOrigins = c.origins;
  part_.ApplySettings(settings_, updated);
  settings_ = updated;
  Settle();

  ASSERT_EQ(part_.WorkspaceCount(), c.names.size()) << c.what;
  EXPECT_EQ(part_.CurrentIndex(), c.onScreenAfter) << c.what;
  for (unsigned i = 0; i < c.names.size(); ++i) {
    EXPECT_EQ(part_.GetWorkspace(i)->name, c.names[i]) << c.what;
    WindowList expected;
    for (char letter : c.lists[i]) expected.push_back(byLetter[letter - 'A']);
    EXPECT_EQ(OursIn(i), expected) << c.what << ", workspace " << i;
  }
  for (int i = 0; i < 3; ++i) {
    const bool shouldBeVisible = c.visible.find(static_cast<char>('A' + i)) != std::string::npos;
    EXPECT_EQ(Visible(byLetter[i]), shouldBeVisible) << c.what << ", window " << static_cast<char>('A' + i);
  }
  // Nothing the manager keeps hidden is missing from the state file.
  std::set<HWND> recorded;
  for (const HiddenWindow& entry : StateFileEntries()) recorded.insert(entry.window);
  for (HWND w : byLetter) {
    if (!Visible(w)) {
      EXPECT_EQ(recorded.count(w), 1u) << c.what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    ByPosition, ApplySettingsCases,
    testing::Values(
        ApplyCase{"three to four", 0, {"W1", "W2", "W3", "W4"}, {}, {"A", "B", "C", ""}, "A", 0},
        ApplyCase{"renamed in place", 1, {"X", "Y", "Z"}, {}, {"A", "B", "C"}, "B", 1},
        ApplyCase{"three to two on the first", 0, {"Work", "E-Mail"}, {}, {"A", "CB"}, "A", 0},
        ApplyCase{"middle name deleted", 0, {"Work", "Internet"}, {}, {"A", "CB"}, "A", 0},
        // Switches to the last remaining workspace first, then merges into it; the
        // merged windows are shown since their workspace is on screen.
        ApplyCase{"three to two on the third", 2, {"Work", "E-Mail"}, {}, {"A", "CB"}, "BC", 1},
        ApplyCase{"three to two on the receiving one", 1, {"Work", "E-Mail"}, {}, {"A", "CB"}, "BC", 1},
        ApplyCase{"three to one", 0, {"Only"}, {}, {"CBA"}, "ABC", 0},
        // Origins that do not fit the list are not the page's: by position.
        ApplyCase{"an origin twice", 0, {"X", "Y", "Z"}, {0, 0, 1}, {"A", "B", "C"}, "A", 0},
        ApplyCase{"an origin past the end", 0, {"X", "Y", "Z"}, {0, 1, 3}, {"A", "B", "C"}, "A", 0},
        ApplyCase{"origins of another length", 0, {"X", "Y", "Z"}, {2, 1}, {"A", "B", "C"}, "A", 0}));

INSTANTIATE_TEST_SUITE_P(
    FromThePage, ApplySettingsCases,
    testing::Values(
        ApplyCase{"E-Mail one place down", 0, {"Work", "Internet", "E-Mail"}, {0, 2, 1}, {"A", "C", "B"}, "A", 0},
        ApplyCase{"reversed on the last", 2, {"Internet", "E-Mail", "Work"}, {2, 1, 0}, {"C", "B", "A"}, "C", 0},
        ApplyCase{"Work removed on E-Mail", 1, {"E-Mail", "Internet"}, {1, 2}, {"B", "AC"}, "B", 0},
        // Goes to the workspace that receives the windows, as a switch does.
        ApplyCase{"Work removed while on screen", 0, {"E-Mail", "Internet"}, {1, 2}, {"B", "AC"}, "AC", 1},
        ApplyCase{"a new one first, Internet gone", 0, {"New", "Work", "E-Mail"}, {-1, 0, 1}, {"", "A", "CB"}, "A",
                  1},
        // The workspace on screen goes and a new one receives its windows: nothing
        // to hide or show.
        ApplyCase{"on screen replaced by a new last", 0, {"E-Mail", "Internet", "New"}, {1, 2, -1}, {"B", "C", "A"},
                  "A", 2}));

}  // namespace
