// The calculations of a switch, apart from the windows themselves: what a
// workspace holds when it is left, and which windows the switch hides and shows
// in which order.
#pragma once

#include <windows.h>

#include <functional>

#include "workspaces/WindowClassification.h"
#include "workspaces/WindowWishes.h"

struct CapturedWorkspace {
  WindowList windows;
  HWND activeWindow;
};

// A workspace as it is left. listed is the desktop's listing now (taskbar order,
// then Z order) and active its active application window; previous and
// previousActive what the workspace held before. transit tells for a window
// whether an earlier switch still has to show or hide it: windows on their way out
// belong elsewhere and are left out, windows whose showing is still to come are
// kept. While any is still to come, the order and the active window are the ones
// the earlier switch was about to show.
CapturedWorkspace CaptureOnLeaving(const WindowList& listed, HWND active, const WindowList& previous,
                                   HWND previousActive, const std::function<WindowTransit(HWND)>& transit);

struct SwitchPlan {
  WindowList hide;  // from the bottom of the stacking order up, all before hideLast
  HWND hideLast;    // the active window: hidden last, so no other window inherits activation
  WindowList show;  // in this order
  HWND activate;    // brought to the front afterwards (null: none)
};

// Hides the leaving workspace's windows but sticky ones and those the target
// shows as well, then shows the target's windows in list order (each once) and
// activates its remembered window. stacking is the desktop's Z order, the top
// first: a window being hidden goes to the top of it, so hiding from the bottom
// up keeps the order the windows had. Windows not in it are hidden first.
SwitchPlan PlanSwitch(const WindowList& leaving, HWND leavingActive, const WindowList& target, HWND targetActive,
                      const WindowList& stacking, const std::function<bool(HWND)>& isSticky);
