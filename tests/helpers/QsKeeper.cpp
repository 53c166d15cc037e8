// Keeps the Wine desktop up for a whole test session with one hidden window.
//   QsKeeper.exe         runs until its window is closed or the process is killed
//   QsKeeper.exe --ping  waits up to 60 s for a running keeper; exit code 0 when found
#include <windows.h>

#include <cstring>

#include "HelperWindows.h"

static const char kClass[] = "QsKeeperWindow";

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int) {
  if (cmdLine && std::strstr(cmdLine, "--ping")) {
    for (int i = 0; i < 600; ++i) {
      if (FindWindowA(kClass, nullptr)) return 0;
      Sleep(100);
    }
    return 1;
  }
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = instance;
  wc.lpszClassName = kClass;
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(WS_EX_TOOLWINDOW, kClass, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
  if (!hwnd) return 1;
  return qs_helpers::RunMessageLoop();
}
