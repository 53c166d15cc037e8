// Another program that holds a global hotkey, so the system refuses it to anyone
// else while it runs.
//
//   HotkeyHolder.exe MODIFIERS KEY
//     MODIFIERS  the hotkey's modifier flags (MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4, MOD_WIN 8)
//     KEY        its virtual-key code, in decimal
//
// It shows one small window, "Hotkey holder", once the hotkey is registered, and
// ends when the window is closed. Exit code 3 when the registration failed.
#include <windows.h>

#include <cstdlib>

#include "HelperWindows.h"

namespace {

LRESULT CALLBACK HolderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  qs_helpers::NoteCommonMessage(hwnd, msg, wParam);
  if (msg == WM_DESTROY) {
    UnregisterHotKey(hwnd, 1);
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 3) return 2;
  const UINT modifiers = static_cast<UINT>(std::atoi(__argv[1]));
  const UINT key = static_cast<UINT>(std::atoi(__argv[2]));
  const char kClass[] = "QsHotkeyHolder";
  qs_helpers::RegisterAppWindowClass(instance, kClass, HolderProc);
  HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, kClass, "Hotkey holder", WS_POPUP | WS_CAPTION, 0, 0, 160, 60,
                                nullptr, nullptr, instance, nullptr);
  if (!window) return 2;
  if (!RegisterHotKey(window, 1, modifiers, key)) return 3;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  return qs_helpers::RunMessageLoop();
}
