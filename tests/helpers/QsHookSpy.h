// What the listener DLL QsHookSpy writes down for each arrival of the hook
// library's message at the window it watches.
#pragma once

#include <windows.h>

struct SpyArrival {
  DWORD code;    // wParam
  DWORD window;  // lParam
  DWORD posted;  // 1 when it came through the queue, 0 when sent
};
