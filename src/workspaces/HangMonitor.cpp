#include "workspaces/HangMonitor.h"

#include <cstdio>

#include "win/Barrier.h"
#include "win/Handles.h"

namespace {
const DWORD kMonitorPeriodMs = 1000;
}  // namespace

MonitorStep DecideMonitorStep(bool exists, bool visible, bool hasWish, bool wantVisible, bool stopped) {
  // Gone, shown for the last time at the end, or no longer the manager's concern.
  if (!exists || stopped || !hasWish) return {true, visible};
  if (visible == wantVisible) return {true, visible};
  return {false, wantVisible};
}

std::string HangMonitorMutexName(HWND window) {
  char name[32];
  std::snprintf(name, sizeof(name), "HANGMON%X", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(window)));
  return name;
}

bool StartHangMonitor(HWND window, const std::shared_ptr<WindowWishes>& wishes) {
  auto* task = new HangMonitorTask{window, wishes};
  const win::KernelHandle thread(CreateThread(nullptr, 0, &HangMonitor, task, 0, nullptr));
  if (!thread) {
    delete task;  // not watched, as when no thread can be made
    return false;
  }
  return true;
}

DWORD WINAPI HangMonitor(LPVOID param) {
  std::unique_ptr<HangMonitorTask> task(static_cast<HangMonitorTask*>(param));
  win::Guarded([&] {
    const std::string name = HangMonitorMutexName(task->window);
    const win::KernelHandle mutex(CreateMutexA(nullptr, TRUE, name.c_str()));
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) return;  // watched already
    WindowWishes& wishes = *task->wishes;
    // The request that made the window a monitor's is still on its way: asked again
    // at once, it would only queue up behind it (and a window that is slow, not
    // hung, would go through the whole showing twice).
    bool justAsked = true;
    for (;;) {
      WindowWish wish;
      const bool hasWish = wishes.Get(task->window, wish);
      const bool visible = IsWindowVisible(task->window) != FALSE;
      const MonitorStep step =
          DecideMonitorStep(IsWindow(task->window) != FALSE, visible, hasWish, wish.visible, wishes.Stopped());
      if (step.done) {
        if (hasWish && visible == wish.visible) wishes.Settle(task->window, wish.generation);
        return;
      }
      // Refused while the state file does not list the window yet: asked again later.
      if (!justAsked && !wishes.RequestNoWait(task->window, step.visible) && wishes.Stopped()) return;
      justAsked = false;
      Sleep(kMonitorPeriodMs);
    }
  });
  return 0;
}
