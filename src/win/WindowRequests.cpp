/*
 * Shows and places windows in the asynchronous form when IsOwnThreadWindow says they belong to
 * another thread, reads titles without a message, and raises windows of the calling thread.
 */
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

int WindowTextNoWait(HWND window, char* text, int size) {
  if (size <= 0) return 0;
  text[0] = '\0';
  // Room for the zero comes off first: size 10 gives 9, size 1000 gives 259, which with its zero
  // fills wide exactly.
  const int limit = size - 1 < 259 ? size - 1 : 259;  // every character takes a byte at least
  WCHAR wide[260];
  const int read = InternalGetWindowText(window, wide, limit + 1);
  if (read <= 0) return 0;
  char bytes[260 * 2];  // two bytes a character at most
  const int converted = WideCharToMultiByte(CP_ACP, 0, wide, read, bytes, sizeof(bytes), nullptr, nullptr);
  int kept = 0;
  while (kept < converted) {
    const int step = IsDBCSLeadByte(static_cast<BYTE>(bytes[kept])) && kept + 1 < converted ? 2 : 1;
    // A two-byte character that would cross the limit is left out whole: with limit 9 and 8 bytes
    // kept, the text ends at 8.
    if (kept + step > limit) break;
    kept += step;
  }
  CopyMemory(text, bytes, kept);
  text[kept] = '\0';
  return kept;
}

void BringToFront(HWND window) {
  if (!window || !::IsWindow(window)) return;
  HWND front = GetLastActivePopup(window);
  if (!front || !IsWindowVisible(front)) front = window;
  if (IsIconic(front)) ShowWindow(front, SW_RESTORE);
  SetForegroundWindow(front);
}

}  // namespace win
