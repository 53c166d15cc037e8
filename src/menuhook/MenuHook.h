// The hook library's exports, bound by the program at load time, and the codes of
// the one registered message by which the library reports to the program.
#pragma once

#include <windows.h>

#ifdef QS_MENUHOOK_BUILD
#define QS_MENUHOOK_API extern "C" __declspec(dllexport)
#else
#define QS_MENUHOOK_API extern "C" __declspec(dllimport)
#endif

// The registered message: wParam a MenuHookCode or a Handy command identifier,
// lParam a window handle or 0.
#define QS_MENU_MESSAGE_NAME "QUILLNEST_MENU_MSG-{174F9648-279F-426c-ADBC-1088740AE3BF}"

enum MenuHookCode : WPARAM {
  MenuInitialised = 0,     // sent: a window received WM_INITMENU; lParam the window
  MenuClosed = 1,          // sent: a window's menu closed; lParam the window
  QueryLastCommandId = 3,  // sent before every WM_SYSCOMMAND: the highest Handy identifier in use
  UnloadRequest = 4,       // to a window of a hooked process; asks the library to let go
  WindowActivated = 5,     // posted: the shell reports an activated window
  WindowFlashing = 6,      // posted: the shell reports a flashing window
};

// Handy commands travel as their own identifier, from here up to the answer to
// QueryLastCommandId.
constexpr WPARAM kFirstHandyCommandId = 61390;

// How long a hooked thread waits for the program's answer before going on without it.
constexpr UINT kMenuHookSendBoundMs = 250;

// Installs the system-wide hooks that report to the given window; false when they
// are installed already (by any process that is still running) or could not all be
// set, in which case none stays set.
QS_MENUHOOK_API BOOL WINAPI InstallMenu(HWND notifyWindow);
// Removes the hooks this process installed.
QS_MENUHOOK_API void WINAPI UninstallMenu();
