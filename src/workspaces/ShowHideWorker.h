// The visible half of a workspace switch: hiding or showing a workspace's windows,
// the bounded wait for hidden windows, and the monitor threads that keep after
// windows whose thread does not answer.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "workspaces/WindowClassification.h"

struct Workspace;
class VirtualDesktopPart;

// The index of the workspace on screen as monitor threads read it. The manager and
// every monitor it started share it, so it stays valid after the manager is gone.
class WorkspaceIndexCell {
 public:
  unsigned Get() const { return index_.load(); }
  void Set(unsigned index) { index_.store(index); }
  // Asks the window for a visibility without waiting on it; false, and nothing
  // asked, once the monitors have been stopped.
  bool Request(HWND window, bool visible);
  // After this no monitor sends another request, so requests made afterwards (the
  // manager's last showing of every window) are the last word.
  void StopMonitors();

 private:
  std::atomic<unsigned> index_{0};
  std::mutex lock_;  // held only around one request that does not wait
  bool stopped_ = false;
};

// What one monitor thread watches; it owns and frees the task.
struct HangMonitorTask {
  unsigned workspaceIndex;  // the index on screen when the task was made
  HWND window;
  bool wantVisible;  // flipped when the user has come back to or left that workspace
  std::shared_ptr<WorkspaceIndexCell> cell;
};

// How one bounded wait went.
struct VisibilityWait {
  int passes = 0;         // 0 when there was no wait at all
  WindowList monitored;   // the windows handed to monitors afterwards
};

// Hides (after capturing the desktop into the workspace) or shows the windows of a
// workspace. No request ever waits on another thread's window. Hiding, when
// guarded, is followed by the bounded wait; showing brings the workspace's
// remembered window to the front.
VisibilityWait ShowWorkspace(VirtualDesktopPart& manager, Workspace& workspace, bool show, bool guarded);
// Up to 7 passes 150 ms apart until every listed window that still exists has the
// wanted visibility; each window still off afterwards gets a monitor thread.
VisibilityWait WaitForVisibility(const WindowList& windows, bool wantVisible,
                                 const std::shared_ptr<WorkspaceIndexCell>& cell);
// The monitor thread: asks once a second until the window has the visibility that
// matches the workspace on screen, or is gone. Takes a HangMonitorTask*.
DWORD WINAPI HangMonitor(LPVOID task);
// "HANGMON" and the handle in upper-case hexadecimal: one monitor per window.
std::string HangMonitorMutexName(HWND window);
