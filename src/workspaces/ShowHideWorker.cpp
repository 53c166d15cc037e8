#include "workspaces/ShowHideWorker.h"

#include <cstdio>

#include "win/Handles.h"
#include "workspaces/VirtualDesktopPart.h"
#include "win/WindowRequests.h"

namespace {

const int kWaitPasses = 7;
const DWORD kPassPauseMs = 150;
const DWORD kMonitorPeriodMs = 1000;

bool HasVisibility(HWND window, bool wantVisible) { return (IsWindowVisible(window) != FALSE) == wantVisible; }

}  // namespace

bool WorkspaceIndexCell::Request(HWND window, bool visible) {
  std::lock_guard<std::mutex> guard(lock_);
  if (stopped_) return false;
  ShowWindowAsync(window, visible ? SW_SHOW : SW_HIDE);
  return true;
}

void WorkspaceIndexCell::StopMonitors() {
  std::lock_guard<std::mutex> guard(lock_);
  stopped_ = true;
}

std::string HangMonitorMutexName(HWND window) {
  char name[32];
  std::snprintf(name, sizeof(name), "HANGMON%X", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(window)));
  return name;
}

VisibilityWait ShowWorkspace(VirtualDesktopPart& manager, Workspace& workspace, bool show, bool guarded) {
  if (!show) {
    manager.CaptureWorkspace(workspace);
    // Written down before they disappear, so a kill in the middle loses none.
    manager.RecordHiddenWindows(nullptr);
  }
  WindowList touched;
  for (HWND window : workspace.windows) {
    if (!show && manager.IsSticky(window)) continue;
    touched.push_back(window);
    // A request that waited would hang here on a window whose thread has stopped.
    win::ShowWindowNoWait(window, show ? SW_SHOW : SW_HIDE);
  }
  if (show) {
    if (workspace.activeWindow && IsWindow(workspace.activeWindow)) SetForegroundWindow(workspace.activeWindow);
    return {};
  }
  if (!guarded) return {};
  return WaitForVisibility(touched, false, manager.IndexCell());
}

VisibilityWait WaitForVisibility(const WindowList& windows, bool wantVisible,
                                 const std::shared_ptr<WorkspaceIndexCell>& cell) {
  VisibilityWait result;
  bool reached = false;
  while (result.passes < kWaitPasses) {
    ++result.passes;
    reached = true;
    for (HWND window : windows) {
      if (IsWindow(window) && !HasVisibility(window, wantVisible)) {
        reached = false;
        break;
      }
    }
    if (reached) return result;
    Sleep(kPassPauseMs);
  }
  for (HWND window : windows) {
    if (!IsWindow(window) || HasVisibility(window, wantVisible)) continue;
    auto* task = new HangMonitorTask{cell->Get(), window, wantVisible, cell};
    const win::KernelHandle thread(CreateThread(nullptr, 0, &HangMonitor, task, 0, nullptr));
    if (!thread) {
      delete task;  // not watched, as when the thread cannot be made
      continue;
    }
    result.monitored.push_back(window);
  }
  return result;
}

DWORD WINAPI HangMonitor(LPVOID param) {
  std::unique_ptr<HangMonitorTask> task(static_cast<HangMonitorTask*>(param));
  const std::string name = HangMonitorMutexName(task->window);
  const win::KernelHandle mutex(CreateMutexA(nullptr, TRUE, name.c_str()));
  const bool watchedAlready = mutex && GetLastError() == ERROR_ALREADY_EXISTS;
  if (mutex && !watchedAlready && IsWindow(task->window)) {
    WorkspaceIndexCell& cell = *task->cell;
    for (;;) {
      if (HasVisibility(task->window, task->wantVisible)) {
        const bool sameWorkspace = cell.Get() == task->workspaceIndex;
        if (task->wantVisible) {
          if (sameWorkspace) break;  // shown, and its workspace is on screen
          task->wantVisible = false;
        } else {
          if (!sameWorkspace) break;  // hidden, and its workspace is off screen
          task->wantVisible = true;
        }
      }
      if (!cell.Request(task->window, task->wantVisible)) break;
      Sleep(kMonitorPeriodMs);
      if (!IsWindow(task->window)) break;
    }
  }
  return 0;
}
