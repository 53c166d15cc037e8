/*
 * Decides what a mouse event means for moving, resizing, rolling and wheel commands, and leaves
 * carrying it out to the caller. DecideMouseEvent picks a handler from the message and the
 * configured buttons; the handlers ask GestureFacts about keys and windows and return a
 * GestureDecision. Begin fills GestureState, Step updates it on mouse moves, and the button's
 * release or a trigger key let go ends the gesture. The last two functions carry the settings in
 * one DWORD.
 */
#include "wintools/MouseGesture.h"

namespace {

const DWORD kWheelIntervalMs = 500;

GestureDecision Pass() { return GestureDecision{}; }

GestureDecision Swallow() {
  GestureDecision d;
  d.swallow = true;
  return d;
}

bool Held(const MouseSettings& settings, GestureFacts& facts) { return TriggerHeld(settings.TriggerKey, facts.Keys()); }

// 0 means the setting names no known button; without the first test a WM_NULL message would match
// it.
bool Matches(UINT message, UINT buttonMessage) { return buttonMessage != 0 && message == buttonMessage; }

LONG Clamp(LONG value, LONG low, LONG high) { return value < low ? low : (value > high ? high : value); }

// State changes only after the last check has passed, so a refused press leaves no half-started
// gesture and goes on to the application.
GestureDecision Begin(const MouseEvent& event, GestureState& state, GestureFacts& facts, bool resize) {
  HWND window = facts.WindowAt(event.point, resize);
  if (!window || facts.IsIgnored(window) || facts.IsMaximized(window)) return Pass();
  RECT rect;
  if (!facts.WindowRect(window, rect)) return Pass();
  (resize ? state.resizing : state.moving) = true;
  state.target = window;
  state.lastPoint = event.point;
  state.rect = rect;
  state.screen = facts.VirtualScreen();
  return Swallow();
}

GestureDecision Wheel(const MouseEvent& event, const MouseSettings& settings, GestureState& state,
                      GestureFacts& facts) {
  if (!Held(settings, facts)) return Pass();
  HWND window = facts.WindowAt(event.point, false);
  if (!window || facts.IsIgnored(window)) return Pass();
  const DWORD now = facts.Now();
  // Turns within the interval are passed and do not restart it: after one acted on at tick 1000, a
  // turn at 1500 passes and one at 1501 acts. The unsigned difference stays right when the tick
  // wraps.
  if (now - state.lastWheelTick <= kWheelIntervalMs) return Pass();
  const WheelDirection turned = event.wheelDelta > 0 ? WheelDirection::WheelUp : WheelDirection::WheelDown;
  GestureDecision d = Swallow();
  d.action = GestureAction::Show;
  d.window = window;
  if (settings.Maximize == turned && facts.IsSizable(window)) {
    d.show = facts.IsMaximized(window) ? SW_SHOWNORMAL : SW_MAXIMIZE;
  }
  d.minimize = settings.Minimize == turned;
  state.lastWheelTick = now;
  return d;
}

GestureDecision Roll(const MouseEvent& event, const MouseSettings& settings, GestureFacts& facts) {
  if (!Held(settings, facts)) return Pass();
  HWND window = facts.WindowAt(event.point, false);
  if (!window || facts.IsIgnored(window)) return Pass();
  // A window rolled this way that is active is unrolled first, wherever the click.
  HWND active = facts.ActiveWindow();
  GestureDecision d = Swallow();
  d.action = GestureAction::Roll;
  d.window = active && facts.IsRolled(active) ? active : window;
  return d;
}

GestureDecision Step(const MouseEvent& event, const MouseSettings& settings, GestureState& state,
                     GestureFacts& facts) {
  if (!Held(settings, facts)) {
    // The gesture ends here; its button's release then reaches the application.
    (state.moving ? state.moving : state.resizing) = false;
    return Pass();
  }
  // The gesture stays under way although its window is gone, so the button's release is still
  // swallowed.
  if (!facts.Exists(state.target)) return Pass();
  const RECT& screen = state.screen;
  // The pointer can be reported outside the screen; clamped, it adds no movement beyond the edge.
  const POINT p{Clamp(event.point.x, screen.left, screen.right), Clamp(event.point.y, screen.top, screen.bottom)};
  // Movement is taken from event to event: from x 500 to 480 dx is -20, and a left edge at 100
  // goes to 80.
  const LONG dx = p.x - state.lastPoint.x;
  const LONG dy = p.y - state.lastPoint.y;
  state.lastPoint = p;
  RECT r = state.rect;
  if (state.moving) {
    // With the screen's left at 0, a left edge at 10 moved by -30 lands at -20 and is shifted back
    // by 20, keeping the size.
    OffsetRect(&r, dx, dy);
    // The left and top edges stop at the screen's; the right and bottom ones may leave it.
    if (r.left < screen.left) OffsetRect(&r, screen.left - r.left, 0);
    if (r.top < screen.top) OffsetRect(&r, 0, screen.top - r.top);
  } else {
    r.right += dx;
    r.bottom += dy;
  }
  state.rect = r;
  // Not swallowed, so the pointer itself goes on moving while the window follows.
  GestureDecision d = Pass();
  d.action = GestureAction::Place;
  d.window = state.target;
  d.rect = r;
  return d;
}

}  // namespace

// The match is exact: Alt does not hold while Ctrl or Shift is down too. An unknown trigger never
// holds, so no gesture starts.
bool TriggerHeld(MouseTrigger trigger, ModifierKeys keys) {
  switch (trigger) {
    case MouseTrigger::AltCtrl:
      return keys.alt && keys.ctrl && !keys.shift;
    case MouseTrigger::Alt:
      return keys.alt && !keys.ctrl && !keys.shift;
    case MouseTrigger::Ctrl:
      return !keys.alt && keys.ctrl && !keys.shift;
    case MouseTrigger::Shift:
      return !keys.alt && !keys.ctrl && keys.shift;
    case MouseTrigger::ShiftAlt:
      return keys.alt && !keys.ctrl && keys.shift;
    case MouseTrigger::ShiftCtrl:
      return !keys.alt && keys.ctrl && keys.shift;
    default:
      return false;
  }
}

UINT ButtonDownMessage(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return WM_LBUTTONDOWN;
    case MouseButton::Right:
      return WM_RBUTTONDOWN;
    case MouseButton::Middle:
      return WM_MBUTTONDOWN;
    default:
      return 0;
  }
}

UINT ButtonUpMessage(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return WM_LBUTTONUP;
    case MouseButton::Right:
      return WM_RBUTTONUP;
    case MouseButton::Middle:
      return WM_MBUTTONUP;
    default:
      return 0;
  }
}

GestureDecision DecideMouseEvent(const MouseEvent& event, const MouseSettings& settings, GestureState& state,
                                 GestureFacts& facts) {
  const UINT m = event.message;
  // Mouse moves are nearly all the traffic: with no gesture under way they are
  // passed before anything else is looked at.
  if (m == WM_MOUSEMOVE) return state.InProgress() ? Step(event, settings, state, facts) : Pass();
  // The order decides when actions share a button: move comes before roll, and roll before resize.
  if (Matches(m, ButtonDownMessage(settings.MoveButton))) {
    return Held(settings, facts) ? Begin(event, state, facts, false) : Pass();
  }
  if (m == WM_MOUSEWHEEL) return Wheel(event, settings, state, facts);
  if (Matches(m, ButtonDownMessage(settings.RollupButton))) return Roll(event, settings, facts);
  if (Matches(m, ButtonDownMessage(settings.ResizeButton))) {
    return Held(settings, facts) ? Begin(event, state, facts, true) : Pass();
  }
  if (Matches(m, ButtonUpMessage(settings.MoveButton))) {
    // With no gesture under way the application received the press, so it must get the release
    // too.
    if (!state.moving) return Pass();
    state.moving = false;
    return Swallow();
  }
  if (Matches(m, ButtonUpMessage(settings.ResizeButton))) {
    if (!state.resizing) return Pass();
    state.resizing = false;
    return Swallow();
  }
  return Pass();
}

namespace {
// Out-of-range values become 15; otherwise -1 would set every bit and overwrite the neighbouring
// fields.
DWORD Nibble(int32_t value) { return value < 0 || value > 15 ? 15u : static_cast<DWORD>(value); }
}  // namespace

// Four bits a field, the trigger lowest: the values 1, 2, 3, 4, 5, 6 give 0x654321.
DWORD PackMouseSettings(const MouseSettings& s) {
  return Nibble(static_cast<int32_t>(s.TriggerKey)) | Nibble(static_cast<int32_t>(s.MoveButton)) << 4 |
         Nibble(static_cast<int32_t>(s.ResizeButton)) << 8 | Nibble(static_cast<int32_t>(s.RollupButton)) << 12 |
         Nibble(static_cast<int32_t>(s.Maximize)) << 16 | Nibble(static_cast<int32_t>(s.Minimize)) << 20;
}

// Shifts bind before the mask: 0x654321 >> 4 & 15 is 2, the move button. A value replaced by 15 in
// packing comes back as 15.
MouseSettings UnpackMouseSettings(DWORD packed) {
  MouseSettings s;
  s.TriggerKey = static_cast<MouseTrigger>(packed & 15);
  s.MoveButton = static_cast<MouseButton>(packed >> 4 & 15);
  s.ResizeButton = static_cast<MouseButton>(packed >> 8 & 15);
  s.RollupButton = static_cast<MouseButton>(packed >> 12 & 15);
  s.Maximize = static_cast<WheelDirection>(packed >> 16 & 15);
  s.Minimize = static_cast<WheelDirection>(packed >> 20 & 15);
  return s;
}
