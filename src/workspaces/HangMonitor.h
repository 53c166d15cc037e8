// The monitor of a window that did not follow a show or hide request in time: a
// thread of its own that asks the window again, once a second, for the visibility
// the manager wants of it now, until the window has it or is gone. At most one
// monitor watches a window (a named mutex per window).
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "workspaces/WindowWishes.h"

// What a monitor does next, from what it sees of the window and what the manager
// wants of it now.
struct MonitorStep {
  bool done;
  bool visible;  // the visibility to ask for when not done
};
// exists: the handle is still a window; hasWish/wantVisible: the manager's wish for
// it, if any; stopped: the manager has shown every window for the last time.
MonitorStep DecideMonitorStep(bool exists, bool visible, bool hasWish, bool wantVisible, bool stopped);

// "HANGMON" and the handle in upper-case hexadecimal: one monitor per window.
std::string HangMonitorMutexName(HWND window);

// Starts a detached monitor for the window; false when the thread could not be made.
bool StartHangMonitor(HWND window, const std::shared_ptr<WindowWishes>& wishes);

// The monitor's thread procedure; takes a HangMonitorTask*.
struct HangMonitorTask {
  HWND window;
  std::shared_ptr<WindowWishes> wishes;
};
DWORD WINAPI HangMonitor(LPVOID task);
