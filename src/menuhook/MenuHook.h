// The hook library's exports, bound by the program at load time.
#pragma once

#include <windows.h>

#ifdef QS_MENUHOOK_BUILD
#define QS_MENUHOOK_API extern "C" __declspec(dllexport)
#else
#define QS_MENUHOOK_API extern "C" __declspec(dllimport)
#endif

// Installs the system-wide hooks that report to the given window; false when they
// are installed already (by any process) or could not be set.
QS_MENUHOOK_API BOOL WINAPI InstallMenu(HWND notifyWindow);
// Removes the hooks again.
QS_MENUHOOK_API void WINAPI UninstallMenu();
