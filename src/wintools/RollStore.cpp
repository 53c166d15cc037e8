#include "wintools/RollStore.h"

#include <algorithm>

#include "win/WindowRequests.h"

namespace {

// Keeps the place, comes to the top without activation, and skips the window's own
// minimum size (no WM_WINDOWPOSCHANGING), so it can shrink to SM_CYMIN.
const UINT kRollFlags = SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The rectangle the window reports once a resize has reached it: for another
// thread's window the request was only posted, so the rectangle is predicted.
RECT Resize(HWND window, const RECT& current, int width, int height) {
  win::SetWindowPosNoWait(window, HWND_TOP, 0, 0, width, height, kRollFlags);
  if (win::IsOwnThreadWindow(window)) {
    RECT now;
    if (GetWindowRect(window, &now)) return now;
  }
  return RECT{current.left, current.top, current.left + width, current.top + height};
}

}  // namespace

bool RollStore::IsRolled(HWND window) const {
  if (!IsWindow(window)) return false;
  auto it = std::find_if(records_.begin(), records_.end(), [&](const RollRecord& r) { return r.window == window; });
  if (it == records_.end()) return false;
  RECT current;
  return GetWindowRect(window, &current) && EqualRect(&current, &it->rolled);
}

void RollStore::Toggle(HWND window) {
  if (!IsWindow(window)) return;
  RECT current;
  if (!GetWindowRect(window, &current)) return;
  auto it = std::find_if(records_.begin(), records_.end(), [&](const RollRecord& r) { return r.window == window; });
  const int strip = GetSystemMetrics(SM_CYMIN);
  if (it != records_.end() && EqualRect(&current, &it->rolled)) {
    Resize(window, current, Width(it->before), Height(it->before));
    records_.erase(it);
  } else if (it != records_.end()) {
    // Moved or resized since: rolled again; the size before the first roll stays.
    it->rolled = Resize(window, current, Width(current), strip);
  } else {
    RollRecord record{current, current, window};
    record.rolled = Resize(window, current, Width(current), strip);
    records_.push_back(record);
  }
}
