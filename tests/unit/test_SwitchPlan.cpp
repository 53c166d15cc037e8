// The calculations of a switch and of a monitor's next step, with plain values.
#include "workspaces/SwitchPlan.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "workspaces/HangMonitor.h"

namespace {

// Windows named by letters: A is 0xA0, B 0xB0 and so on.
HWND W(char letter) { return reinterpret_cast<HWND>(static_cast<UINT_PTR>(0xA0 + (letter - 'A') * 0x10)); }

// Ws("CAB") gives 0xC0, 0xA0, 0xB0 in that order. A repeated letter gives the same handle twice,
// which the duplicate cases rely on, and an empty string gives an empty list. Unlike in Letter,
// '-' has no special meaning here.
WindowList Ws(const std::string& letters) {
  WindowList windows;
  for (char letter : letters) windows.push_back(W(letter));
  return windows;
}

// The way back from W, so that a failed comparison prints letters: 0xC0 lies two steps of 0x10
// above 0xA0 and reads 'C'. A null handle reads '-', the same sign that Letter turns into null.
std::string Letters(const WindowList& windows) {
  std::string letters;
  for (HWND w : windows) {
    letters += w ? static_cast<char>('A' + (reinterpret_cast<UINT_PTR>(w) - 0xA0) / 0x10) : '-';
  }
  return letters;
}

struct CaptureCase {
  const char* what;
  std::string listed;
  char active;  // '-' for none
  std::string previous;
  char previousActive;
  std::string showing, hiding;  // windows an earlier switch still has to show or hide
  std::string windows;          // expected
  char expectedActive;
};

HWND Letter(char c) { return c == '-' ? nullptr : W(c); }

// What is listed at the moment of leaving can lag behind an earlier switch. In the fourth case B
// and X are listed while A and C are still to be shown: the previous order A, B, C is kept, the
// newcomer X follows it, and C counts as the active window although X is active now.
TEST(CaptureOnLeaving, KeepsWhatIsStillToShowAndLeavesOutWhatIsOnItsWayOut) {
  const CaptureCase cases[] = {
      {"a settled desktop as listed", "CAB", 'A', "AB", 'B', "", "", "CAB", 'A'},
      {"no application window active", "AB", '-', "AB", 'A', "", "", "AB", '-'},
      {"windows of the workspace left before, still being hidden", "XAYB", 'Y', "AB", 'A', "", "XY", "AB", '-'},
      {"shows still to come: the order and the active window the earlier switch was about to show", "BX", 'X',
       "ABC", 'C', "AC", "", "ABCX", 'C'},
      {"a window of the list that its application hid meanwhile is not kept", "B", 'B', "ABC", 'A', "A", "", "AB",
       'A'},
      {"both at once", "ZB", 'Z', "AB", 'A', "A", "Z", "AB", 'A'},
  };
  for (const CaptureCase& c : cases) {
    std::set<HWND> showing, hiding;
    for (char l : c.showing) showing.insert(W(l));
    for (char l : c.hiding) hiding.insert(W(l));
    // The handles belong to no real windows, so the transit state comes from the two sets. A
    // letter in both would count as showing; no case has one.
    const CapturedWorkspace captured =
        CaptureOnLeaving(Ws(c.listed), Letter(c.active), Ws(c.previous), Letter(c.previousActive), [&](HWND w) {
          if (showing.count(w)) return WindowTransit::Showing;
          if (hiding.count(w)) return WindowTransit::Hiding;
          return WindowTransit::None;
        });
    EXPECT_EQ(Letters(captured.windows), c.windows) << c.what;
    EXPECT_EQ(Letters({captured.activeWindow}), std::string(1, c.expectedActive)) << c.what;
  }
}

struct PlanCase {
  const char* what;
  std::string leaving;
  char leavingActive;
  std::string target;
  char targetActive;
  std::string sticky;
  // Read from its end for the hiding order. With "DBCA" and D active, A, C and B go in that order
  // and D is held back for hideLast. Windows missing here come first, in the order of the leaving
  // list: "ABCD" with "BD" gives A, C, then D, B.
  std::string stacking;  // top first
  std::string hide;
  // '-' where no window has to go last: nothing was active, or the active window is sticky and
  // stays.
  char hideLast;
  std::string show;
};

TEST(PlanSwitch, HidesTheActiveWindowLastAndShowsTheTargetInItsOrder) {
  const PlanCase cases[] = {
      {"plain", "ABC", 'B', "DE", 'E', "", "BAC", "CA", 'B', "DE"},
      {"from the bottom up", "ABCD", 'D', "", '-', "", "DBCA", "ACB", 'D', ""},
      {"windows not stacked (not shown yet) first", "ABCD", '-', "", '-', "", "BD", "ACDB", '-', ""},
      {"nothing active", "AB", '-', "", '-', "", "AB", "BA", '-', ""},
      {"sticky windows stay", "ASB", 'S', "D", 'D', "S", "SAB", "BA", '-', "D"},
      {"a window both workspaces list stays on screen", "ABC", 'A', "CD", 'D', "", "ABC", "B", 'A', "CD"},
      {"a window listed twice is hidden and shown once", "ABA", 'B', "DED", 'D', "", "BA", "A", 'B', "DE"},
  };
  for (const PlanCase& c : cases) {
    std::set<HWND> sticky;
    for (char l : c.sticky) sticky.insert(W(l));
    const SwitchPlan plan = PlanSwitch(Ws(c.leaving), Letter(c.leavingActive), Ws(c.target), Letter(c.targetActive),
                                       Ws(c.stacking), [&](HWND w) { return sticky.count(w) != 0; });
    EXPECT_EQ(Letters(plan.hide), c.hide) << c.what;
    EXPECT_EQ(plan.hideLast, Letter(c.hideLast)) << c.what;
    EXPECT_EQ(Letters(plan.show), c.show) << c.what;
    EXPECT_EQ(plan.activate, Letter(c.targetActive)) << c.what;
  }
}

TEST(DecideMonitorStep, AsksForWhatTheManagerWantsNowUntilTheWindowHasItOrIsNoConcern) {
  // The ask column counts only where done is false; the finished cases just fill it with false.
  // The second-last flag of the inputs decides between visible and hidden, and stopped overrides
  // it: the third and the last case differ in nothing else.
  struct Case {
    const char* what;
    bool exists, visible, hasWish, wantVisible, stopped;
    bool done, ask;
  } cases[] = {
      {"hidden as wanted", true, false, true, false, false, true, false},
      {"shown as wanted", true, true, true, true, false, true, false},
      {"still visible, wanted hidden", true, true, true, false, false, false, false},
      {"still hidden, wanted visible (moved back, merged or made sticky)", true, false, true, true, false, false, true},
      {"gone", false, true, true, false, false, true, false},
      {"the manager has no wish for it", true, true, false, false, false, true, false},
      {"the manager showed every window for the last time", true, true, true, false, true, true, false},
  };
  for (const Case& c : cases) {
    const MonitorStep step = DecideMonitorStep(c.exists, c.visible, c.hasWish, c.wantVisible, c.stopped);
    EXPECT_EQ(step.done, c.done) << c.what;
    if (!step.done) {
      EXPECT_EQ(step.visible, c.ask) << c.what;
    }
  }
}

// Want returns a number that stands for that one request. A second Want for the same window makes
// the first number stale, so a late answer to it can no longer settle the window.
TEST(WindowWishes, ANewerWishOvertakesAnOlderRequestAndSettlingFollowsTheNewestOnly) {
  WindowWishes wishes;
  const HWND w = W('A');
  EXPECT_EQ(wishes.Transit(w), WindowTransit::None);
  const unsigned shown = wishes.Want(w, true);
  EXPECT_EQ(wishes.Transit(w), WindowTransit::Showing);
  const unsigned hidden = wishes.Want(w, false);
  EXPECT_FALSE(wishes.IsCurrent(w, shown));
  EXPECT_TRUE(wishes.IsCurrent(w, hidden));
  wishes.Settle(w, shown);  // too late: changes nothing
  EXPECT_EQ(wishes.Transit(w), WindowTransit::Hiding);
  wishes.Settle(w, hidden);
  EXPECT_EQ(wishes.Transit(w), WindowTransit::None);
  // Settling ends the transit but keeps the wish: it can still be read as hidden until ForgetIf
  // drops the window.
  WindowWish wish;
  ASSERT_TRUE(wishes.Get(w, wish));
  EXPECT_FALSE(wish.visible);
  wishes.ForgetIf([&](HWND window) { return window == w; });
  EXPECT_FALSE(wishes.Get(w, wish));

  // The request is ended before Stop, so nothing is under way when Stop(0) runs.
  EXPECT_TRUE(wishes.BeginRequest());
  wishes.EndRequest();
  wishes.Stop(0);
  EXPECT_FALSE(wishes.BeginRequest()) << "no request once stopped";
  EXPECT_FALSE(wishes.RequestNoWait(W('B'), true));
}

}  // namespace
