#define QS_MENUHOOK_BUILD
#include "menuhook/MenuHook.h"

namespace {
HINSTANCE moduleHandle = nullptr;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) moduleHandle = instance;
  return TRUE;
}

// The hooks arrive with the system-menu feature; until then nothing is installed.
BOOL WINAPI InstallMenu(HWND) { return FALSE; }

void WINAPI UninstallMenu() {}
