#include "win/WindowRequests.h"

namespace win {

bool IsOwnThreadWindow(HWND window) { return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId(); }

void ShowWindowNoWait(HWND window, int command) {
  if (IsOwnThreadWindow(window)) {
    ShowWindow(window, command);
  } else {
    ShowWindowAsync(window, command);
  }
}

void SetWindowPosNoWait(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!IsOwnThreadWindow(window)) flags |= SWP_ASYNCWINDOWPOS;
  SetWindowPos(window, insertAfter, x, y, cx, cy, flags);
}

}  // namespace win
