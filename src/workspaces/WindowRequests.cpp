/*
 * Picks the direct or the posted show call by comparing thread ids.
 */
#include "workspaces/WindowRequests.h"

void ShowWindowNoWait(HWND window, int command) {
  if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
    ShowWindow(window, command);
  } else {
    ShowWindowAsync(window, command);
  }
}
