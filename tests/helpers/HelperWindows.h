// What the captioned windows of the test programs share: a class of their own, a
// message loop, a count of their keyboard-menu requests, and the order of their
// showings.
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

// The property in which a window counts its keyboard-menu requests (SC_KEYMENU).
constexpr char kKeyMenuProperty[] = "QsKeyMenuRequests";
// The property in which a window counts the Alt releases it has handled whole.
constexpr char kAltReleasesProperty[] = "QsAltReleasesHandled";

// A bare Alt press and release asks for keyboard-menu mode, which captures the mouse
// and stalls the input a test sends after it.
inline bool IsBareAltMenuRequest(UINT msg, WPARAM wParam, LPARAM lParam) {
  return msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU && lParam == 0;
}

// Counts a keyboard-menu request (a bare Alt's, or Alt with a letter), before the
// window goes on with it as any application does.
inline void CountKeyMenuRequest(HWND window, UINT msg, WPARAM wParam) {
  if (msg != WM_SYSCOMMAND || (wParam & 0xFFF0) != SC_KEYMENU) return;
  const INT_PTR count = reinterpret_cast<INT_PTR>(GetPropA(window, kKeyMenuProperty));
  SetPropA(window, kKeyMenuProperty, reinterpret_cast<HANDLE>(count + 1));
}

// What a window of the test programs does with every message before its own
// handling: counts the keyboard-menu requests, and lets its properties go with it.
inline void NoteCommonMessage(HWND window, UINT msg, WPARAM wParam) {
  CountKeyMenuRequest(window, msg, wParam);
  if (msg == WM_NCDESTROY) {
    RemovePropA(window, kKeyMenuProperty);
    RemovePropA(window, kAltReleasesProperty);
    RemovePropA(window, kShowOrderProperty);
  }
}

// Called once the window procedure, the default one included, is done with a
// message: an Alt release counted here has had all its effect (a bare Alt's
// keyboard-menu request is counted before it, and a menu mode it starts keeps
// this count where it was until the mode ends).
inline void NoteHandledMessage(HWND window, UINT msg, WPARAM wParam) {
  if (msg != WM_KEYUP && msg != WM_SYSKEYUP) return;
  if (wParam != VK_MENU && wParam != VK_LMENU && wParam != VK_RMENU) return;
  const INT_PTR count = reinterpret_cast<INT_PTR>(GetPropA(window, kAltReleasesProperty));
  SetPropA(window, kAltReleasesProperty, reinterpret_cast<HANDLE>(count + 1));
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
