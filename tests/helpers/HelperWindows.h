// What the captioned windows of the test programs share: a class of their own, a
// message loop, deafness to a bare Alt, and the order of their showings.
#pragma once

#include <windows.h>

namespace qs_helpers {

// The property in which a window keeps the sequence number of its latest showing.
constexpr char kShowOrderProperty[] = "QsShowOrder";

// An application window class: arrow cursor, window-coloured background.
inline void RegisterAppWindowClass(HINSTANCE instance, const char* name, WNDPROC proc) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

// A bare Alt press and release asks for keyboard-menu mode, which captures the mouse
// and stalls the input a test sends after it.
inline bool IsBareAltMenuRequest(UINT msg, WPARAM wParam, LPARAM lParam) {
  return msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU && lParam == 0;
}

// Numbers a showing of the window within the process (WM_SHOWWINDOW with wParam set).
inline void NoteShowing(HWND window) {
  static LONG sequence = 0;
  SetPropA(window, kShowOrderProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(InterlockedIncrement(&sequence))));
}

inline int RunMessageLoop() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}

}  // namespace qs_helpers
