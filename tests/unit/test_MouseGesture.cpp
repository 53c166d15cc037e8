// The mouse tools' decision for one event, case by case: what is swallowed, what
// is passed, what is done and what the gesture becomes.
#include "wintools/MouseGesture.h"

#include <gtest/gtest.h>

namespace {

// Feeds single mouse events to DecideMouseEvent and checks what it returns and what it leaves in
// the gesture state. Desk stands in for the desktop and answers from plain fields, so no real
// window or cursor is needed, and it counts the questions put to it. One large table covers single
// decisions, each from its own copy of state and desk. The tests after it carry one state through
// several events, since a press stores the target, rectangle and screen that later steps build on.
// The last two check trigger matching and the packing of the settings.
HWND Handle(int n) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(n)); }
const HWND kUnder = Handle(0x100);
const HWND kActive = Handle(0x200);

// The fields stand in the order Alt, Ctrl, Shift.
const ModifierKeys kNone{false, false, false};
const ModifierKeys kAlt{true, false, false};
const ModifierKeys kCtrlAlt{true, true, false};

// The desktop the decision is asked about, as plain values; counts what it was asked.
struct Desk final : GestureFacts {
  // Alt is the trigger in the default settings, so an unchanged desk has the trigger held.
  ModifierKeys keys = kAlt;
  // In milliseconds. The half-second test adds to it to place the second notch after the first.
  DWORD now = 10000;
  HWND at = kUnder;         // the managed window under the point
  // Read in two ways: WindowAt finds nothing when a sizable window is required and this is false,
  // and IsSizable returns it directly.
  bool atSizable = true;    // it has a sizing border
  bool maximized = false;
  bool exists = true;
  // 400 by 300, and the default event point (300, 200) lies inside it. It stays put unless a test
  // changes it, whatever placement a decision asks for.
  RECT rect{100, 100, 500, 400};
  // Null means no window is active, so a roll goes to the one under the cursor.
  HWND active = nullptr;
  // Counts only for the active window; IsRolled says no for a different one.
  bool activeRolled = false;
  bool ignored = false;     // a rule leaves the window under the point alone
  RECT screen{0, 0, 1280, 1024};
  // Each answer below raises this before it returns, so zero proves that not one question was
  // asked.
  int asked = 0;

  ModifierKeys Keys() override { return ++asked, keys; }
  DWORD Now() override { return ++asked, now; }
  // The point is ignored: the same window is found wherever the cursor is, and tests set at to
  // null for a spot without one.
  HWND WindowAt(POINT, bool requireSizable) override { return ++asked, (requireSizable && !atSizable ? nullptr : at); }
  bool IsMaximized(HWND) override { return ++asked, maximized; }
  bool IsSizable(HWND) override { return ++asked, atSizable; }
  bool Exists(HWND) override { return ++asked, exists; }
  // Always succeeds and hands out the fixed rectangle.
  bool WindowRect(HWND, RECT& r) override { return ++asked, r = rect, true; }
  RECT VirtualScreen() override { return ++asked, screen; }
  HWND ActiveWindow() override { return ++asked, active; }
  bool IsRolled(HWND w) override { return ++asked, w == active && activeRolled; }
  bool IsIgnored(HWND w) override { return ++asked, w == at && ignored; }
};

// The default point is inside the desk's window. A positive wheel value is a notch up, a negative
// one a notch down.
MouseEvent At(UINT message, int x = 300, int y = 200, short wheel = 0) { return {message, POINT{x, y}, wheel}; }

const RECT kPrimaryOnly{0, 0, 1280, 1024};
// A second monitor left of the primary, reaching higher than it.
const RECT kLeftMonitorToo{-1280, -200, 1280, 1024};

// A state as it stands in the middle of a move: last is the cursor at the previous step, rect the
// placement reached by then, and screen the area noted at the press. A step adds the cursor's way
// since last to rect.
GestureState Moving(POINT last, RECT rect, RECT screen = kPrimaryOnly) {
  GestureState s;
  s.moving = true;
  s.target = kUnder;
  s.lastPoint = last;
  s.rect = rect;
  s.screen = screen;
  return s;
}

// Shares everything with a move but the flag, so the two flags are never both set here.
GestureState Resizing(POINT last, RECT rect, RECT screen = kPrimaryOnly) {
  GestureState s = Moving(last, rect, screen);
  s.moving = false;
  s.resizing = true;
  return s;
}

// The rows fill this by position, so a new field needs a value in each row at the same place.
struct Case {
  const char* what;
  MouseEvent event;
  GestureState before;
  Desk desk;
  MouseSettings settings;
  // expected
  bool swallow;
  // None means nothing is to be done to a window; a press that starts a move or resize has it too,
  // as only the state changes then.
  GestureAction action;
  // Compared only when the action is not None.
  HWND window;
  RECT rect;  // Place only
  int show;   // Show only
  // Separate from show because one notch may ask for both, when maximize and minimize are set to
  // the same direction.
  bool minimize;
  bool movingAfter, resizingAfter;
};

// Takes a plain function pointer, so the lambdas in the rows cannot capture; each changes a fresh
// desk that has the defaults above.
Desk With(void (*change)(Desk&)) {
  Desk d;
  change(d);
  return d;
}

MouseSettings Mouse(void (*change)(MouseSettings&)) {
  MouseSettings s;
  change(s);
  return s;
}

// Fills the rectangle of rows that place nothing; it is not compared there.
const RECT kNoRect{0, 0, 0, 0};
const GestureState kIdle{};
// As the rows show, the defaults are Alt with left to move, right to resize, middle to roll, wheel
// up to maximize and wheel down to minimize.
const MouseSettings kDefaults{};
const Desk kDesk{};

TEST(MouseGesture, DecidesEachEventAsTheChecksInTheirOrderSay) {
  // Two limits apply to a step. The cursor is first held within the screen: from (20, 1000) to
  // (-30, 1100) counts as a way to (0, 1024), so the window goes 20 left and 24 down. Then a moved
  // window is stopped at the left and top edges with its size kept: left 20 with a way of -40
  // would be -20 and becomes 0, and right becomes 400. On the right it may go past the edge, as
  // 1300 + 70 = 1370 shows.
  const Case cases[] = {
      {"Alt + left press on a window starts a move and is swallowed", At(WM_LBUTTONDOWN), kIdle, kDesk, kDefaults,
       true, GestureAction::None, nullptr, kNoRect, 0, false, true, false},
      {"the press without the trigger passes", At(WM_LBUTTONDOWN), kIdle, With([](Desk& d) { d.keys = kNone; }),
       kDefaults, false, GestureAction::None, nullptr, kNoRect, 0, false, false, false},
      {"Ctrl+Alt is no match for the trigger Alt", At(WM_LBUTTONDOWN), kIdle,
       With([](Desk& d) { d.keys = kCtrlAlt; }), kDefaults, false, GestureAction::None, nullptr, kNoRect, 0, false,
       false, false},
      {"no managed window under the press: passed", At(WM_LBUTTONDOWN), kIdle,
       With([](Desk& d) { d.at = nullptr; }), kDefaults, false, GestureAction::None, nullptr, kNoRect, 0, false, false,
       false},
      {"a maximized window is not moved", At(WM_LBUTTONDOWN), kIdle, With([](Desk& d) { d.maximized = true; }),
       kDefaults, false, GestureAction::None, nullptr, kNoRect, 0, false, false, false},
      {"a maximized window is not resized", At(WM_RBUTTONDOWN), kIdle, With([](Desk& d) { d.maximized = true; }),
       kDefaults, false, GestureAction::None, nullptr, kNoRect, 0, false, false, false},
      {"Alt + right press on a sizable window starts a resize", At(WM_RBUTTONDOWN), kIdle, kDesk, kDefaults, true,
       GestureAction::None, nullptr, kNoRect, 0, false, false, true},
      {"a dialog without a sizing border gets its right click", At(WM_RBUTTONDOWN), kIdle,
       With([](Desk& d) { d.atSizable = false; }), kDefaults, false, GestureAction::None, nullptr, kNoRect, 0, false,
       false, false},
      {"the release of the move button ends the move, swallowed", At(WM_LBUTTONUP),
       Moving({300, 200}, {100, 100, 500, 400}), kDesk, kDefaults, true, GestureAction::None, nullptr, kNoRect, 0,
       false, false, false},
      {"a release without a move passes", At(WM_LBUTTONUP), kIdle, kDesk, kDefaults, false, GestureAction::None,
       nullptr, kNoRect, 0, false, false, false},
      {"the release of the resize button ends the resize", At(WM_RBUTTONUP),
       Resizing({300, 200}, {100, 100, 500, 400}), kDesk, kDefaults, true, GestureAction::None, nullptr, kNoRect, 0,
       false, false, false},
      {"a move step follows the mouse and is passed", At(WM_MOUSEMOVE, 330, 190),
       Moving({300, 200}, {100, 100, 500, 400}), kDesk, kDefaults, false, GestureAction::Place, kUnder,
       {130, 90, 530, 390}, 0, false, true, false},
      {"past the left edge the window stops at x = 0", At(WM_MOUSEMOVE, 10, 200),
       Moving({50, 200}, {20, 100, 420, 400}), kDesk, kDefaults, false, GestureAction::Place, kUnder,
       {0, 100, 400, 400}, 0, false, true, false},
      {"past the top edge it stops at y = 0", At(WM_MOUSEMOVE, 300, 5), Moving({300, 40}, {100, 10, 500, 310}),
       kDesk, kDefaults, false, GestureAction::Place, kUnder, {100, 0, 500, 300}, 0, false, true, false},
      {"past the right edge it goes on", At(WM_MOUSEMOVE, 1270, 200), Moving({1200, 200}, {900, 100, 1300, 400}),
       kDesk, kDefaults, false, GestureAction::Place, kUnder, {970, 100, 1370, 400}, 0, false, true, false},
      {"the cursor counts only within the screen", At(WM_MOUSEMOVE, -30, 1100),
       Moving({20, 1000}, {200, 500, 600, 800}), kDesk, kDefaults, false, GestureAction::Place, kUnder,
       {180, 524, 580, 824}, 0, false, true, false},
      {"a resize step moves the bottom-right corner", At(WM_MOUSEMOVE, 340, 170),
       Resizing({300, 200}, {100, 100, 500, 400}), kDesk, kDefaults, false, GestureAction::Place, kUnder,
       {100, 100, 540, 370}, 0, false, false, true},
      {"the trigger let go ends the move at the next step", At(WM_MOUSEMOVE, 330, 190),
       Moving({300, 200}, {100, 100, 500, 400}), With([](Desk& d) { d.keys = kNone; }), kDefaults, false,
       GestureAction::None, nullptr, kNoRect, 0, false, false, false},
      {"the trigger let go ends the resize at the next step", At(WM_MOUSEMOVE, 330, 190),
       Resizing({300, 200}, {100, 100, 500, 400}), With([](Desk& d) { d.keys = kNone; }), kDefaults, false,
       GestureAction::None, nullptr, kNoRect, 0, false, false, false},
      {"on a monitor left of the primary the window moves freely", At(WM_MOUSEMOVE, -640, 300),
       Moving({-600, 320}, {-900, 200, -500, 500}, kLeftMonitorToo), kDesk, kDefaults, false, GestureAction::Place,
       kUnder, {-940, 180, -540, 480}, 0, false, true, false},
      {"it stops at the left edge of the virtual screen", At(WM_MOUSEMOVE, -1250, 300),
       Moving({-1200, 300}, {-1260, 200, -860, 500}, kLeftMonitorToo), kDesk, kDefaults, false,
       GestureAction::Place, kUnder, {-1280, 200, -880, 500}, 0, false, true, false},
      {"and at its top edge, above the primary's", At(WM_MOUSEMOVE, -300, -190),
       Moving({-300, -150}, {-400, -180, 0, 120}, kLeftMonitorToo), kDesk, kDefaults, false, GestureAction::Place,
       kUnder, {-400, -200, 0, 100}, 0, false, true, false},
      {"the cursor counts only within the virtual screen", At(WM_MOUSEMOVE, -1400, -300),
       Moving({-1200, -100}, {-1100, -50, -700, 250}, kLeftMonitorToo), kDesk, kDefaults, false,
       GestureAction::Place, kUnder, {-1180, -150, -780, 150}, 0, false, true, false},
      {"a resize on the left monitor", At(WM_MOUSEMOVE, -560, 330), Resizing({-600, 300}, {-900, 200, -500, 500},
       kLeftMonitorToo), kDesk, kDefaults, false, GestureAction::Place, kUnder, {-900, 200, -460, 530}, 0, false,
       false, true},
      {"a vanished target stays the gesture's but is not touched", At(WM_MOUSEMOVE, 330, 190),
       Moving({300, 200}, {100, 100, 500, 400}), With([](Desk& d) { d.exists = false; }), kDefaults, false,
       GestureAction::None, nullptr, kNoRect, 0, false, true, false},
      {"Alt + middle press rolls the window under the cursor", At(WM_MBUTTONDOWN), kIdle, kDesk, kDefaults, true,
       GestureAction::Roll, kUnder, kNoRect, 0, false, false, false},
      {"with a mouse-rolled window active, that one is unrolled instead", At(WM_MBUTTONDOWN), kIdle,
       With([](Desk& d) { d.active = kActive, d.activeRolled = true; }), kDefaults, true, GestureAction::Roll,
       kActive, kNoRect, 0, false, false, false},
      {"an active window that is not rolled leaves the roll to the one under the cursor", At(WM_MBUTTONDOWN), kIdle,
       With([](Desk& d) { d.active = kActive; }), kDefaults, true, GestureAction::Roll, kUnder, kNoRect, 0, false,
       false, false},
      {"the roll button's release is not looked at", At(WM_MBUTTONUP), kIdle, kDesk, kDefaults, false,
       GestureAction::None, nullptr, kNoRect, 0, false, false, false},
      {"wheel up maximizes", At(WM_MOUSEWHEEL, 300, 200, WHEEL_DELTA), kIdle, kDesk, kDefaults, true,
       GestureAction::Show, kUnder, kNoRect, SW_MAXIMIZE, false, false, false},
      {"wheel up restores a maximized window", At(WM_MOUSEWHEEL, 300, 200, WHEEL_DELTA), kIdle,
       With([](Desk& d) { d.maximized = true; }), kDefaults, true, GestureAction::Show, kUnder, kNoRect,
       SW_SHOWNORMAL, false, false, false},
      {"wheel up leaves a window without sizing border as it is, swallowed", At(WM_MOUSEWHEEL, 300, 200, WHEEL_DELTA),
       kIdle, With([](Desk& d) { d.atSizable = false; }), kDefaults, true, GestureAction::Show, kUnder, kNoRect, 0,
       false, false, false},
      {"wheel down minimizes, a maximized window too", At(WM_MOUSEWHEEL, 300, 200, -WHEEL_DELTA), kIdle,
       With([](Desk& d) { d.maximized = true; }), kDefaults, true, GestureAction::Show, kUnder, kNoRect, 0, true,
       false, false},
      {"both directions None: nothing done, the notch still swallowed", At(WM_MOUSEWHEEL, 300, 200, WHEEL_DELTA),
       kIdle, kDesk, Mouse([](MouseSettings& s) { s.Maximize = s.Minimize = WheelDirection::None; }), true,
       GestureAction::Show, kUnder, kNoRect, 0, false, false, false},
      {"one direction for both: maximize, then minimize", At(WM_MOUSEWHEEL, 300, 200, -WHEEL_DELTA), kIdle, kDesk,
       Mouse([](MouseSettings& s) { s.Maximize = s.Minimize = WheelDirection::WheelDown; }), true,
       GestureAction::Show, kUnder, kNoRect, SW_MAXIMIZE, true, false, false},
      {"the wheel without the trigger passes", At(WM_MOUSEWHEEL, 300, 200, WHEEL_DELTA), kIdle,
       With([](Desk& d) { d.keys = kNone; }), kDefaults, false, GestureAction::None, nullptr, kNoRect, 0, false, false,
       false},
      {"a window a rule leaves alone gets its Alt + left press", At(WM_LBUTTONDOWN), kIdle,
       With([](Desk& d) { d.ignored = true; }), kDefaults, false, GestureAction::None, nullptr, kNoRect, 0, false,
       false, false},
      {"... its Alt + right press", At(WM_RBUTTONDOWN), kIdle, With([](Desk& d) { d.ignored = true; }), kDefaults,
       false, GestureAction::None, nullptr, kNoRect, 0, false, false, false},
      {"... its Alt + middle press", At(WM_MBUTTONDOWN), kIdle, With([](Desk& d) { d.ignored = true; }), kDefaults,
       false, GestureAction::None, nullptr, kNoRect, 0, false, false, false},
      {"... and its Alt + wheel", At(WM_MOUSEWHEEL, 300, 200, WHEEL_DELTA), kIdle,
       With([](Desk& d) { d.ignored = true; }), kDefaults, false, GestureAction::None, nullptr, kNoRect, 0, false,
       false, false},
      {"the wheel over no managed window passes", At(WM_MOUSEWHEEL, 300, 200, WHEEL_DELTA), kIdle,
       With([](Desk& d) { d.at = nullptr; }), kDefaults, false, GestureAction::None, nullptr, kNoRect, 0, false, false,
       false},
      {"the move button wins over the roll button on the same button", At(WM_LBUTTONDOWN), kIdle, kDesk,
       Mouse([](MouseSettings& s) { s.RollupButton = MouseButton::Left; }), true, GestureAction::None, nullptr,
       kNoRect, 0, false, true, false},
      {"the roll button wins over the resize button", At(WM_RBUTTONDOWN), kIdle, kDesk,
       Mouse([](MouseSettings& s) { s.RollupButton = MouseButton::Right; }), true, GestureAction::Roll, kUnder,
       kNoRect, 0, false, false, false},
      {"a button set to None matches nothing", At(WM_LBUTTONDOWN), kIdle, kDesk,
       Mouse([](MouseSettings& s) { s.MoveButton = MouseButton::None; }), false, GestureAction::None, nullptr,
       kNoRect, 0, false, false, false},
      {"the trigger Disabled matches no key state", At(WM_MBUTTONDOWN), kIdle, kDesk,
       Mouse([](MouseSettings& s) { s.TriggerKey = MouseTrigger::Disabled; }), false, GestureAction::None, nullptr,
       kNoRect, 0, false, false, false},
      {"other trigger: Shift + Ctrl", At(WM_LBUTTONDOWN), kIdle, With([](Desk& d) { d.keys = {false, true, true}; }),
       Mouse([](MouseSettings& s) { s.TriggerKey = MouseTrigger::ShiftCtrl; }), true, GestureAction::None, nullptr,
       kNoRect, 0, false, true, false},
  };
  for (const Case& c : cases) {
    // The decision changes the state it is given, so each row works on a copy and the expected
    // flags are read from that.
    GestureState state = c.before;
    Desk desk = c.desk;
    const GestureDecision d = DecideMouseEvent(c.event, c.settings, state, desk);
    EXPECT_EQ(d.swallow, c.swallow) << c.what;
    EXPECT_EQ(d.action, c.action) << c.what;
    // Checked for each row, since ending a gesture or keeping it is part of the decision even when
    // no action follows.
    EXPECT_EQ(state.moving, c.movingAfter) << c.what;
    EXPECT_EQ(state.resizing, c.resizingAfter) << c.what;
    if (c.action != GestureAction::None) {
      EXPECT_EQ(d.window, c.window) << c.what;
    }
    if (c.action == GestureAction::Place) {
      // Compares all four sides, so a move that changed the size or a resize that shifted the
      // top-left corner would show.
      EXPECT_TRUE(EqualRect(&d.rect, &c.rect)) << c.what << ": " << d.rect.left << "," << d.rect.top << ","
                                               << d.rect.right << "," << d.rect.bottom;
    }
    if (c.action == GestureAction::Show) {
      // Show with both values at 0 and false is a valid result: the notch is swallowed but the
      // window is left as it is.
      EXPECT_EQ(d.show, c.show) << c.what;
      EXPECT_EQ(d.minimize, c.minimize) << c.what;
    }
  }
}

// A gesture begun on a window keeps the cursor's offset in it: press, steps and
// release, with the target that the press found.
TEST(MouseGesture, AMoveKeepsTheCursorsOffsetAcrossSteps) {
  GestureState state;
  Desk desk;
  MouseSettings settings;
  // The press is 50 to the right of the window's left edge and 20 below its top, and this offset
  // must hold to the end.
  ASSERT_TRUE(DecideMouseEvent(At(WM_LBUTTONDOWN, 150, 120), settings, state, desk).swallow);
  EXPECT_EQ(state.target, kUnder);
  const POINT path[] = {{160, 125}, {200, 180}, {190, 300}};
  GestureDecision d;
  // The desk goes on reporting the window at (100, 100) through all steps. The last step alone is
  // 10 left and 120 down, so starting again from the reported left edge would give 90 instead of
  // 140.
  for (POINT p : path) d = DecideMouseEvent(At(WM_MOUSEMOVE, p.x, p.y), settings, state, desk);
  // The window asked to follow, not the one it reports: it may lag behind.
  EXPECT_EQ(d.rect.left - 190, 100 - 150);
  // The top ends at 280, again 20 above the cursor.
  EXPECT_EQ(d.rect.top - 300, 100 - 120);
  EXPECT_EQ(d.rect.right - d.rect.left, 400);
  // The release is swallowed like the press was, so the window under the cursor sees neither half
  // of the click.
  EXPECT_TRUE(DecideMouseEvent(At(WM_LBUTTONUP, 190, 300), settings, state, desk).swallow);
  EXPECT_FALSE(state.InProgress());
}

// The virtual screen is taken when the gesture begins, negative coordinates and all.
TEST(MouseGesture, AMoveBegunOnALeftMonitorStopsOnlyAtTheVirtualScreensEdge) {
  GestureState state;
  Desk desk;
  // Must be set before the press, because that is when the state takes the screen over.
  desk.screen = kLeftMonitorToo;
  desk.rect = {-1100, 200, -700, 500};
  ASSERT_TRUE(DecideMouseEvent(At(WM_LBUTTONDOWN, -1000, 300), kDefaults, state, desk).swallow);
  // If a step asked again, it would get a left edge of 0 and stop the window there, and the
  // expected -1150 would not come out.
  desk.screen = kPrimaryOnly;  // what a later question would give is not asked
  GestureDecision d = DecideMouseEvent(At(WM_MOUSEMOVE, -1050, 280), kDefaults, state, desk);
  EXPECT_EQ(d.rect.left, -1150);
  EXPECT_EQ(d.rect.top, 180);
  // The cursor is held at x = -1280, which is 230 left of the last step. That would put the left
  // edge at -1380, so it stops at -1280, and the width of 400 puts the right edge at -880.
  d = DecideMouseEvent(At(WM_MOUSEMOVE, -1300, 280), kDefaults, state, desk);
  EXPECT_EQ(d.rect.left, -1280);
  EXPECT_EQ(d.rect.right, -880);
}

// Two notches within 500 ms: only the first acts, the second reaches the window.
TEST(MouseGesture, WheelActionsComeAtMostOnceEveryHalfSecond) {
  // The limit itself is still too early: 500 ms does not act, 501 does.
  const struct {
    DWORD after;
    bool acts;
  } cases[] = {{1, false}, {500, false}, {501, true}, {5000, true}};
  for (const auto& c : cases) {
    // A fresh state for each case, as the time of the last wheel action is carried in the state
    // and would otherwise reach into the next case.
    GestureState state;
    Desk desk;
    ASSERT_TRUE(DecideMouseEvent(At(WM_MOUSEWHEEL, 300, 200, WHEEL_DELTA), kDefaults, state, desk).swallow);
    desk.now += c.after;
    const GestureDecision second = DecideMouseEvent(At(WM_MOUSEWHEEL, 300, 200, WHEEL_DELTA), kDefaults, state, desk);
    // A notch that comes too early must be passed on, not just ignored, or a window would lose its
    // scrolling.
    EXPECT_EQ(second.swallow, c.acts) << c.after << " ms later";
    EXPECT_EQ(second.action == GestureAction::Show, c.acts) << c.after << " ms later";
  }
}

// Nearly all the traffic: mouse moves and releases with no gesture under way are
// decided without a single question to the desktop.
TEST(MouseGesture, EventsWithoutAGestureAskTheDesktopNothing) {
  // The extra button and the horizontal wheel are here as well: they belong to no gesture, so they
  // too must be turned away by the message alone.
  const UINT messages[] = {WM_MOUSEMOVE, WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP, WM_XBUTTONDOWN, 0x020E /* WM_MOUSEHWHEEL */};
  for (UINT message : messages) {
    GestureState state;
    // Its keys say that Alt is held, so the events pass because of the message and the idle state,
    // not for want of the trigger.
    Desk desk;
    EXPECT_FALSE(DecideMouseEvent(At(message), kDefaults, state, desk).swallow) << message;
    EXPECT_EQ(desk.asked, 0) << message;
  }
}

TEST(MouseGesture, TheTriggerMatchesItsKeysExactly) {
  // All eight combinations of Alt, Ctrl and Shift. The match numbers below are positions in this
  // list, so its order must not change without them.
  const ModifierKeys all[] = {{false, false, false}, {true, false, false}, {false, true, false},
                              {false, false, true},  {true, true, false},  {true, false, true},
                              {false, true, true},   {true, true, true}};
  // Which of the combinations above each trigger value matches.
  const struct {
    // Disabled and the unknown value 9 match nothing at all, not even position 0, where no key is
    // held.
    MouseTrigger trigger;
    int match;  // index into all, -1 for none
  } cases[] = {{MouseTrigger::AltCtrl, 4}, {MouseTrigger::Alt, 1},      {MouseTrigger::Ctrl, 2},
               {MouseTrigger::Shift, 3},   {MouseTrigger::ShiftAlt, 5}, {MouseTrigger::ShiftCtrl, 6},
               {MouseTrigger::Disabled, -1}, {static_cast<MouseTrigger>(9), -1}};
  for (const auto& c : cases) {
    for (int i = 0; i < 8; ++i) {
      // Exact means extra keys count against a match: Alt matches position 1 but not 4, where Ctrl
      // is held too.
      EXPECT_EQ(TriggerHeld(c.trigger, all[i]), i == c.match)
          << "trigger " << static_cast<int>(c.trigger) << ", keys " << i;
    }
  }
}

TEST(MouseGesture, SettingsSurviveTheirHandOverWhole) {
  // Each field gets a value other than its default, so one that was dropped on the way and came
  // back as the default would be noticed.
  MouseSettings s;
  s.TriggerKey = MouseTrigger::ShiftCtrl;
  s.MoveButton = MouseButton::Middle;
  s.ResizeButton = MouseButton::None;
  s.RollupButton = MouseButton::Left;
  s.Maximize = WheelDirection::None;
  s.Minimize = WheelDirection::WheelUp;
  const MouseSettings back = UnpackMouseSettings(PackMouseSettings(s));
  EXPECT_EQ(back.TriggerKey, s.TriggerKey);
  EXPECT_EQ(back.MoveButton, s.MoveButton);
  EXPECT_EQ(back.ResizeButton, s.ResizeButton);
  EXPECT_EQ(back.RollupButton, s.RollupButton);
  EXPECT_EQ(back.Maximize, s.Maximize);
  EXPECT_EQ(back.Minimize, s.Minimize);
  // A value out of range never turns into a valid one.
  s.TriggerKey = static_cast<MouseTrigger>(17);
  s.MoveButton = static_cast<MouseButton>(-1);
  // The odd values need not come back unchanged; it is enough that they still match nothing.
  const MouseSettings odd = UnpackMouseSettings(PackMouseSettings(s));
  EXPECT_FALSE(TriggerHeld(odd.TriggerKey, kAlt));
  // 0 stands for no message, so a button out of range cannot be taken for a press of a real one.
  EXPECT_EQ(ButtonDownMessage(odd.MoveButton), 0u);
}

}  // namespace
