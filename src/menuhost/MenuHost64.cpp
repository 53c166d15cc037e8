// The 64-bit host: installs the 64-bit hook library's hooks for Quintessador on
// 64-bit Windows, where a 32-bit library never reaches 64-bit programs. It has no
// window, no tray icon and no settings; one runs at a time. Its one thread does
// nothing but pump messages (hooks the system runs back on the installing thread
// are answered there at once) and wait for the program: it ends when the program's
// process ends, killed or not, or when told to stop, and publishes the menu again
// whenever the program changed it. Command line: see menuhook/MenuHook.h.
#include <windows.h>

#include <cstdlib>

#include "menuhook/MenuHook.h"

namespace {

// A handle value from the command line; the program's handles are 32-bit values,
// so widening them loses nothing.
HANDLE HandleArg(const char* text) {
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  return end && *end == '\0' && value ? reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(value)) : nullptr;
}

void PublishFrom(const handy::MenuBlock* block) {
  handy::MenuData data;
  if (handy::Read(block, &data)) PublishMenu(&data);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc != 6) return MenuHostBadArguments;
  HWND mainWindow = static_cast<HWND>(HandleArg(__argv[1]));
  HANDLE program = HandleArg(__argv[2]), mapping = HandleArg(__argv[3]), changed = HandleArg(__argv[4]),
         stop = HandleArg(__argv[5]);
  if (!mainWindow || !program || !mapping || !changed || !stop) return MenuHostBadArguments;
  HANDLE single = CreateMutexA(nullptr, FALSE, QS_MENU_HOST64_MUTEX);
  if (!single || GetLastError() == ERROR_ALREADY_EXISTS) return MenuHostRunningAlready;
  const handy::MenuBlock* block =
      static_cast<const handy::MenuBlock*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(handy::MenuBlock)));
  if (!block) return MenuHostBadArguments;

  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // a queue for the hooks' calls
  if (!InstallMenu(mainWindow)) return MenuHostRefused;
  PublishFrom(block);
  const HANDLE waits[] = {program, stop, changed};
  bool running = true;
  while (running) {
    const DWORD which = MsgWaitForMultipleObjects(3, waits, FALSE, INFINITE, QS_ALLINPUT);
    if (which == WAIT_OBJECT_0 + 2) {
      PublishFrom(block);
    } else if (which == WAIT_OBJECT_0 + 3) {
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) running = false;
        DispatchMessageA(&msg);
      }
    } else {
      running = false;  // the program ended, was told to stop us, or a handle went bad
    }
  }
  UninstallMenu();
  return MenuHostEnded;
}
