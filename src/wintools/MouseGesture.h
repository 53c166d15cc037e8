// What the mouse tools make of one mouse event: plain logic over the event, the
// hook's own copy of the mouse settings and the state of the gesture. What it has
// to know about the desktop it asks through GestureFacts, and only when the event
// at hand needs it, so that an ordinary mouse move costs no call at all.
#pragma once

#include <windows.h>

#include "settings/Settings.h"

struct ModifierKeys {
  bool alt = false;
  bool ctrl = false;
  bool shift = false;
};

// Alt, Ctrl and Shift match the trigger exactly; Disabled and unknown values never match.
bool TriggerHeld(MouseTrigger trigger, ModifierKeys keys);
// The button's down and up messages; 0 for None and unknown values.
UINT ButtonDownMessage(MouseButton button);
UINT ButtonUpMessage(MouseButton button);

struct MouseEvent {
  UINT message;
  POINT point;       // screen coordinates
  short wheelDelta;  // WM_MOUSEWHEEL only
};

struct GestureState {
  bool moving = false;
  bool resizing = false;
  HWND target = nullptr;
  POINT lastPoint{0, 0};
  // Where the gesture last asked the target to be: each step adds to it, so a
  // target that lags behind the requests still ends where the mouse says.
  RECT rect{0, 0, 0, 0};
  // The virtual screen, taken when the gesture began; a monitor left of or above
  // the primary gives it negative coordinates.
  RECT screen{0, 0, 0, 0};
  DWORD lastWheelTick = 0;

  bool InProgress() const { return moving || resizing; }
};

// The desktop as the decision sees it.
class GestureFacts {
 public:
  virtual ModifierKeys Keys() = 0;
  virtual DWORD Now() = 0;
  // The managed window under the point; with requireSizable only one with a sizing border.
  virtual HWND WindowAt(POINT point, bool requireSizable) = 0;
  virtual bool IsMaximized(HWND window) = 0;
  virtual bool IsSizable(HWND window) = 0;
  virtual bool Exists(HWND window) = 0;
  virtual bool WindowRect(HWND window, RECT& rect) = 0;
  virtual RECT VirtualScreen() = 0;
  virtual HWND ActiveWindow() = 0;
  // Rolled by the mouse (the hook's own roll store).
  virtual bool IsRolled(HWND window) = 0;
  // A window rule says to leave the window alone: its events pass untouched.
  virtual bool IsIgnored(HWND window) = 0;

 protected:
  ~GestureFacts() = default;
};

enum class GestureAction {
  None,
  Place,  // move or size window to rect
  Show,   // show (SW_MAXIMIZE or SW_SHOWNORMAL, 0 for none), then minimize if asked
  Roll,   // toggle window in the hook's roll store
};

struct GestureDecision {
  bool swallow = false;
  GestureAction action = GestureAction::None;
  HWND window = nullptr;
  RECT rect{0, 0, 0, 0};
  int show = 0;
  bool minimize = false;
};

// The checks in their order; the first whose message matches decides.
GestureDecision DecideMouseEvent(const MouseEvent& event, const MouseSettings& settings, GestureState& state,
                                 GestureFacts& facts);

// The six mouse settings in one word, for handing them to another thread whole.
DWORD PackMouseSettings(const MouseSettings& settings);
MouseSettings UnpackMouseSettings(DWORD packed);
