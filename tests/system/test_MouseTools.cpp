// The mouse tools with the real program: the trigger keys, buttons, moves and
// wheel notches sent with SendInput, the windows watched from outside.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "Harness.h"
#include "MouseProbes.h"

namespace qs::test {
namespace {

POINT Add(POINT p, int dx, int dy) { return {p.x + dx, p.y + dy}; }

RECT Offset(RECT r, int dx, int dy) {
  OffsetRect(&r, dx, dy);
  return r;
}

LONGLONG Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

double MsBetween(LONGLONG from, LONGLONG to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to - from) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Holds a key down while it lives.
class Held {
 public:
  explicit Held(WORD vk) : vk_(vk) { SendKey(vk_, true); }
  ~Held() { SendKey(vk_, false); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

 private:
  WORD vk_;
};

class MouseTools : public testing::Test {
 protected:
  void SetUp() override {
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    appData_ = FreshTestFolder("MouseTools-" + name);
    redirect_ = std::make_unique<LocalAppDataOverride>(appData_);
    ASSERT_TRUE(program_.Start());
    ASSERT_TRUE(ParkPointer());
  }
  void TearDown() override { EXPECT_TRUE(program_.Quit()); }

  // Waits until the window has this rectangle, and says which it has otherwise.
  static testing::AssertionResult Reaches(HWND window, const RECT& expected) {
    RECT now{};
    if (WaitFor([&] { return GetWindowRect(window, &now) && SameRect(now, expected); }, 5000)) {
      return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "at " << Describe(now) << " instead of " << Describe(expected);
  }

  ProgramProcess program_;
  std::string appData_;
  std::unique_ptr<LocalAppDataOverride> redirect_;
};

const RECT kPlace{200, 150, 600, 410};

// A window of an ordinary application in a process of its own: a bare Alt tap
// puts it into keyboard-menu mode, and it counts those requests.
class MenuWatcher {
 public:
  bool Start() {
    if (!app_.Start("SampleApp.exe", {"Menu watcher"})) return false;
    const std::vector<HWND> windows = app_.WaitForWindows(1);
    if (windows.empty()) return false;
    window_ = windows[0];
    SetWindowPos(window_, nullptr, kPlace.left, kPlace.top, kPlace.right - kPlace.left, kPlace.bottom - kPlace.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetForegroundWindow(window_);
    return WaitFor([&] { return GetForegroundWindow() == window_; }, 5000);
  }
  HWND Window() const { return window_; }
  RECT Rect() const {
    RECT r{};
    GetWindowRect(window_, &r);
    return r;
  }
  bool InMenuMode() const { return qs::test::InMenuMode(window_); }
  // The keyboard-menu requests it makes while it handles that many more Alt
  // releases (it stops counting them at a request, whose menu mode holds it up);
  // -1 when it got neither that far nor to a request.
  template <class Input>
  long RequestsDuring(long altReleases, Input input) {
    const long menus = KeyMenuRequests(window_);
    const long releases = AltReleasesHandled(window_);
    input();
    const bool settled = WaitFor(
        [&] { return KeyMenuRequests(window_) > menus || AltReleasesHandled(window_) >= releases + altReleases; });
    const long made = KeyMenuRequests(window_) - menus;
    // The mode begins a moment after the request is counted; it is left with
    // Escape, as a person does, to get on with the next step.
    if (made > 0 && WaitFor([&] { return InMenuMode(); }, 3000)) {
      PressKey(VK_ESCAPE);
      WaitFor([&] { return !InMenuMode(); }, 5000);
    }
    return settled ? made : -1;
  }

 private:
  HelperProcess app_;
  HWND window_ = nullptr;
};

TEST_F(MouseTools, AltAndTheLeftButtonMoveAWindowThatNeverSeesTheButton) {
  MouseLogWindow window("Dragged", kPlace);
  ASSERT_TRUE(window.Activate());
  const POINT grab{350, 300};
  {
    Held alt(VK_MENU);
    DragWith(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, grab, Add(grab, 70, -40));
  }
  EXPECT_TRUE(Reaches(window, Offset(kPlace, 70, -40)));
  ASSERT_TRUE(program_.RoundTrip());
  EXPECT_EQ(window.Log().leftDowns, 0);
  EXPECT_EQ(window.Log().leftUps, 0);
  // Without the trigger the same press is the window's again.
  DragWith(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, Add(grab, 70, -40), Add(grab, 100, -40));
  EXPECT_TRUE(WaitFor([&] { return window.Log().leftDowns == 1 && window.Log().leftUps == 1; }));
  EXPECT_TRUE(SameRect(window.Rect(), Offset(kPlace, 70, -40)));
}

// The application sees the Alt of a gesture go down and, its buttons swallowed,
// nothing else: the release must not be a bare Alt tap for it, after any gesture.
// A plain tap still is one, before the gestures and after them.
TEST_F(MouseTools, AnAltGestureLeavesTheWindowNoBareAltTapWhileAPlainTapStaysOne) {
  MenuWatcher watcher;
  ASSERT_TRUE(watcher.Start());
  const HWND window = watcher.Window();
  EXPECT_EQ(watcher.RequestsDuring(1, [] { PressKey(VK_MENU); }), 1) << "a plain Alt tap";

  auto grabAt = [&](int dx, int dy) {
    const RECT r = watcher.Rect();
    return POINT{r.left + dx, r.top + dy};
  };
  const auto middleClickOnCaption = [&] {
    Held alt(VK_MENU);
    const POINT caption = grabAt(100, 8);
    SendMouse(caption, MOUSEEVENTF_MIDDLEDOWN);
    SendMouse(caption, MOUSEEVENTF_MIDDLEUP);
  };
  RECT beforeLast{};  // where the window was before the previous gesture
  struct Gesture {
    const char* name;
    std::function<void()> make;
    std::function<bool(const RECT& before)> done;
  };
  const Gesture gestures[] = {
      {"drag",
       [&] {
         Held alt(VK_MENU);
         const POINT grab = grabAt(150, 150);
         DragWith(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, grab, Add(grab, 60, 40));
       },
       [&](const RECT& before) { return SameRect(watcher.Rect(), Offset(before, 60, 40)); }},
      {"resize",
       [&] {
         Held alt(VK_MENU);
         const POINT grab = grabAt(250, 200);
         DragWith(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, grab, Add(grab, 40, 30));
       },
       [&](const RECT& before) {
         return SameRect(watcher.Rect(), RECT{before.left, before.top, before.right + 40, before.bottom + 30});
       }},
      {"roll", middleClickOnCaption,
       [&](const RECT& before) {
         return SameRect(watcher.Rect(), RECT{before.left, before.top, before.right, before.top + GetSystemMetrics(SM_CYMIN)});
       }},
      {"unroll", middleClickOnCaption, [&](const RECT&) { return SameRect(watcher.Rect(), beforeLast); }},
      {"wheel",
       [&] {
         Held alt(VK_MENU);
         SendMouse(grabAt(150, 100), MOUSEEVENTF_WHEEL, WHEEL_DELTA);
       },
       [&](const RECT&) { return IsZoomed(window) != FALSE; }},
  };
  for (const Gesture& g : gestures) {
    ASSERT_TRUE(ParkPointer());
    const RECT before = watcher.Rect();
    EXPECT_EQ(watcher.RequestsDuring(1, g.make), 0) << "after the " << g.name;
    EXPECT_TRUE(WaitFor([&] { return g.done(before); }, 5000)) << "the " << g.name << " did not happen";
    beforeLast = before;
  }
  ShowWindow(window, SW_RESTORE);
  EXPECT_EQ(watcher.RequestsDuring(1, [] { PressKey(VK_MENU); }), 1) << "a plain Alt tap after the gestures";
}

// With both Alt keys down, one let go leaves the trigger held: before a drag, the
// drag still begins; in the middle of it, the drag goes on. No release of either
// is a bare tap for the window.
TEST_F(MouseTools, OneOfTwoAltKeysLetGoLeavesTheTriggerHeld) {
  MenuWatcher watcher;
  ASSERT_TRUE(watcher.Start());
  const RECT before = watcher.Rect();
  const POINT grab{before.left + 150, before.top + 150};
  const long requests = watcher.RequestsDuring(3, [&] {
    SendKey(VK_LMENU, true);
    SendKey(VK_RMENU, true);
    SendKey(VK_LMENU, false);
    SendMouse(grab);
    SendMouse(grab, MOUSEEVENTF_LEFTDOWN);
    SendMouse(Add(grab, 30, 20));
    SendKey(VK_LMENU, true);
    SendKey(VK_RMENU, false);
    SendMouse(Add(grab, 45, 30));
    SendMouse(Add(grab, 60, 40));
    SendMouse(Add(grab, 60, 40), MOUSEEVENTF_LEFTUP);
    SendKey(VK_LMENU, false);
  });
  EXPECT_TRUE(Reaches(watcher.Window(), Offset(before, 60, 40)));
  EXPECT_EQ(requests, 0);
}

// The trigger let go in the middle of a gesture ends it at the next step: the
// window stays where that step found it, and the button's release is the
// application's again.
TEST_F(MouseTools, LettingTheTriggerGoEndsAMoveOrAResizeAtTheNextStep) {
  const struct {
    const char* name;
    DWORD down, up;
    bool resize;
  } cases[] = {{"move", MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, false},
               {"resize", MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, true}};
  for (const auto& c : cases) {
    ASSERT_TRUE(ParkPointer());
    MouseLogWindow window(c.name, kPlace);
    ASSERT_TRUE(window.Activate());
    const POINT grab{400, 300};
    const RECT halfway = c.resize ? RECT{kPlace.left, kPlace.top, kPlace.right + 30, kPlace.bottom + 20}
                                  : Offset(kPlace, 30, 20);
    SendKey(VK_MENU, true);
    SendMouse(grab);
    SendMouse(grab, c.down);
    SendMouse(Add(grab, 30, 20));
    ASSERT_TRUE(Reaches(window, halfway)) << c.name;
    SendKey(VK_MENU, false);
    SendMouse(Add(grab, 60, 40));
    SendMouse(Add(grab, 90, 60));
    SendMouse(Add(grab, 90, 60), c.up);
    ASSERT_TRUE(program_.RoundTrip());
    EXPECT_TRUE(WaitFor([&] { return window.Log().leftUps + window.Log().rightUps == 1; }))
        << c.name << ": the release did not reach the window";
    EXPECT_TRUE(SameRect(window.Rect(), halfway)) << c.name << " went on: " << Describe(window.Rect());
    EXPECT_EQ(KeyMenuRequests(window), 0) << c.name;
  }
}

TEST_F(MouseTools, AMoveStopsAtTheLeftEdgeOfTheScreen) {
  MouseLogWindow window("Pushed left", kPlace);
  ASSERT_TRUE(window.Activate());
  const POINT grab{300, 300};
  {
    Held alt(VK_MENU);
    // Few long steps: under Wine the X server's own pointer reports of a window that
    // moves under the cursor now and then come back as moves at shifted places.
    DragWith(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, grab, Add(grab, -260, 20), 4);
  }
  EXPECT_TRUE(Reaches(window, RECT{0, kPlace.top + 20, kPlace.right - kPlace.left, kPlace.bottom + 20}));
}

TEST_F(MouseTools, AltAndTheRightButtonResizeOnlyWindowsWithASizingBorder) {
  MouseLogWindow sizable("Sizable", kPlace);
  MouseLogWindow dialog("Fixed dialog", RECT{700, 150, 1000, 350}, MouseLogWindow::Kind::FixedDialog);
  ASSERT_TRUE(dialog.hwnd());
  const RECT dialogPlace = dialog.Rect();
  ASSERT_TRUE(sizable.Activate());
  {
    Held alt(VK_MENU);
    DragWith(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, {400, 300}, {460, 340});
    ASSERT_TRUE(Reaches(sizable, RECT{kPlace.left, kPlace.top, kPlace.right + 60, kPlace.bottom + 40}));
    DragWith(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, {850, 250}, {900, 300});
  }
  EXPECT_TRUE(WaitFor([&] { return dialog.Log().rightDowns == 1 && dialog.Log().rightUps == 1; }))
      << "the dialog's right click did not arrive";
  EXPECT_TRUE(SameRect(dialog.Rect(), dialogPlace));
  EXPECT_EQ(sizable.Log().rightDowns, 0);
  EXPECT_EQ(sizable.Log().rightUps, 0);
}

TEST_F(MouseTools, CtrlAltIsNotTheTriggerAlt) {
  MouseLogWindow window("Left alone", kPlace);
  ASSERT_TRUE(window.Activate());
  {
    Held ctrl(VK_CONTROL);
    Held alt(VK_MENU);
    DragWith(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, {350, 300}, {420, 330});
  }
  EXPECT_TRUE(WaitFor([&] { return window.Log().leftDowns == 1 && window.Log().leftUps == 1; }));
  ASSERT_TRUE(program_.RoundTrip());
  EXPECT_TRUE(SameRect(window.Rect(), kPlace)) << Describe(window.Rect());
}

TEST_F(MouseTools, AltAndTheMiddleButtonRollAWindowUpAndDownAgain) {
  MouseLogWindow window("Rolled", kPlace);
  ASSERT_TRUE(window.Activate());
  const POINT caption{kPlace.left + 100, kPlace.top + 8};
  const RECT strip{kPlace.left, kPlace.top, kPlace.right, kPlace.top + GetSystemMetrics(SM_CYMIN)};
  Held alt(VK_MENU);
  SendMouse(caption, MOUSEEVENTF_MIDDLEDOWN);
  SendMouse(caption, MOUSEEVENTF_MIDDLEUP);
  ASSERT_TRUE(Reaches(window, strip));
  SendMouse(caption, MOUSEEVENTF_MIDDLEDOWN);
  SendMouse(caption, MOUSEEVENTF_MIDDLEUP);
  EXPECT_TRUE(Reaches(window, kPlace));
}

// The roll command has no hotkey of its own by default: the settings file gives it one.
TEST_F(MouseTools, TheRollHotkeyRollsTheActiveWindowAndASecondPressRestoresItsSize) {
  ASSERT_TRUE(program_.Quit());
  const std::string folder = appData_ + "\\Quintessador";
  CreateDirectoryA(folder.c_str(), nullptr);
  WriteFile(folder + "\\settings.cfg", "Hotkeys.Roll up/down window = 'R' + Alt + Ctrl\r\n");
  ASSERT_TRUE(program_.Start());
  MouseLogWindow window("Rolled by its hotkey", kPlace);
  ASSERT_TRUE(window.Activate());
  const RECT strip{kPlace.left, kPlace.top, kPlace.right, kPlace.top + GetSystemMetrics(SM_CYMIN)};
  PressKeyWithModifiers('R', true, true, false, false);
  ASSERT_TRUE(Reaches(window, strip));
  PressKeyWithModifiers('R', true, true, false, false);
  EXPECT_TRUE(Reaches(window, kPlace));
}

TEST_F(MouseTools, AltAndTheWheelMaximizeAndASecondNotchSoonAfterReachesTheWindow) {
  MouseLogWindow window("Wheeled", kPlace);
  ASSERT_TRUE(window.Activate());
  const POINT inside{400, 300};
  SendMouse(inside);
  {
    Held alt(VK_MENU);
    // Two notches at once: only the first acts.
    SendMouse(inside, MOUSEEVENTF_WHEEL, WHEEL_DELTA);
    SendMouse(inside, MOUSEEVENTF_WHEEL, WHEEL_DELTA);
    EXPECT_TRUE(WaitFor([&] { return IsZoomed(window) != FALSE; })) << "not maximized";
    EXPECT_TRUE(WaitFor([&] { return window.Log().wheels == 1; })) << window.Log().wheels << " notches arrived";
  }
  // Once the half second has passed, the next notch restores it. Alt is pressed
  // anew: Wine takes the keys' state from the X server when the maximized window
  // gets the focus, and there no key is down.
  Sleep(600);
  {
    Held alt(VK_MENU);
    SendMouse(inside, MOUSEEVENTF_WHEEL, WHEEL_DELTA);
    EXPECT_TRUE(WaitFor([&] { return IsZoomed(window) == FALSE; })) << "not restored";
  }
  EXPECT_EQ(window.Log().wheels, 1);
}

// Moves the mouse to each point in turn and notes how long each move took to
// reach the window under it; the longest wait in milliseconds, or -1 when one did
// not arrive at all.
double LongestDelivery(const MouseLogWindow& window, const POINT* points, int count) {
  double longest = 0;
  for (int i = 0; i < count; ++i) {
    const LONGLONG sent = Now();
    SendMouse(points[i]);
    const bool arrived = WaitFor(
        [&] { return window.Log().lastMove.x == points[i].x && window.Log().lastMove.y == points[i].y; }, 5000);
    if (!arrived) {
      std::printf("move %d to (%ld, %ld) did not arrive; the last one seen was at (%ld, %ld) of %ld\n", i,
                  points[i].x, points[i].y, window.Log().lastMove.x, window.Log().lastMove.y, window.Log().moves);
      return -1;
    }
    longest = std::max(longest, MsBetween(sent, window.Log().lastMoveTime));
  }
  return longest;
}

// A hung application holds up the switch's hiding for the length of its bound;
// the mouse of the whole desktop goes on meanwhile, with and without the trigger
// held, and the gestures still work once the switch is over.
TEST_F(MouseTools, MouseEventsGoOnDuringASwitchThatWaitsForAHungApplication) {
  HungApplication hung;
  ASSERT_TRUE(hung.Start());
  ASSERT_TRUE(hung.Hang());
  // A tool window belongs to no workspace: it stays on screen through the switch.
  MouseLogWindow watch("Watching", RECT{700, 500, 1100, 800}, MouseLogWindow::Kind::Sizable, WS_EX_TOOLWINDOW);
  // Alt is held below for moves alone: its release is a plain tap.
  watch.RefuseBareAlt();
  ASSERT_TRUE(watch.Activate());
  POINT points[24];
  for (int i = 0; i < 24; ++i) points[i] = {760 + 12 * i, 560 + 5 * (i % 7)};
  // Wine's late echoes of its pointer warps would take moves of the test's own.
  const PointerEchoGuard noEchoes;
  ASSERT_TRUE(noEchoes.Active());
  SendMouse({750, 550});

  PressKeyWithModifiers('2', false, false, false, true);
  const double plain = LongestDelivery(watch, points, 12);
  double triggered = 0;
  {
    Held alt(VK_MENU);
    triggered = LongestDelivery(watch, points + 12, 12);
  }
  RecordProperty("longest_plain_move_ms", std::to_string(plain));
  RecordProperty("longest_move_with_trigger_ms", std::to_string(triggered));
  std::printf("longest delivery during the switch: %.1f ms plain, %.1f ms with the trigger held\n", plain, triggered);
  // The bound on a hung window is 1050 ms: a hook that waited on the switch would
  // hold each move up for a large part of it.
  EXPECT_GE(plain, 0) << "a mouse move never arrived";
  EXPECT_GE(triggered, 0) << "a mouse move with the trigger held never arrived";
  EXPECT_LT(plain, 400);
  EXPECT_LT(triggered, 400);
  ASSERT_TRUE(program_.RoundTrip());

  // The second workspace's own window.
  MouseLogWindow window("After the switch", kPlace);
  ASSERT_TRUE(window.Activate());
  {
    Held alt(VK_MENU);
    DragWith(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, {300, 300}, {350, 330});
  }
  EXPECT_TRUE(Reaches(window, Offset(kPlace, 50, 30)));
  hung.Release();
}

// The hung window cannot take the moves while it sleeps: they wait for it, the
// mouse does not, and once it wakes it ends where the mouse left it.
TEST_F(MouseTools, DraggingAHungWindowKeepsTheMouseMoving) {
  HungApplication hung;
  ASSERT_TRUE(hung.Start());
  RECT place{};
  ASSERT_TRUE(GetWindowRect(hung.Window(), &place));
  SetForegroundWindow(hung.Window());
  ASSERT_TRUE(hung.RoundTrip());
  ASSERT_TRUE(hung.Hang());
  const POINT grab{place.left + 60, place.top + 60};
  const POINT drop = Add(grab, -80, 50);
  const LONGLONG start = Now();
  bool cursorFollowed = false;
  {
    Held alt(VK_MENU);
    DragWith(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, grab, drop, 16);
    cursorFollowed = WaitFor(
        [&] {
          POINT p{};
          GetCursorPos(&p);
          return p.x == drop.x && p.y == drop.y;
        },
        5000);
  }
  const double dragMs = MsBetween(start, Now());
  RecordProperty("drag_over_hung_window_ms", std::to_string(dragMs));
  std::printf("a drag of 18 events over a hung window took %.1f ms\n", dragMs);
  EXPECT_TRUE(cursorFollowed) << "the mouse did not follow";
  EXPECT_LT(dragMs, 3000) << "the drag waited on the hung window";
  hung.Release();
  ASSERT_TRUE(hung.RoundTrip());
  EXPECT_TRUE(Reaches(hung.Window(), Offset(place, -80, 50)));
}

}  // namespace
}  // namespace qs::test
