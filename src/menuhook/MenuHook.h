// The hook library's exports, bound by the program (and the 64-bit host) at load
// time, the codes of the one registered message by which the library reports to the
// program, and the layout of its shared section.
#pragma once

#include <windows.h>

#include "menuhook/HandyMenuData.h"

#ifdef QS_MENUHOOK_BUILD
#define QS_MENUHOOK_API extern "C" __declspec(dllexport)
#else
#define QS_MENUHOOK_API extern "C" __declspec(dllimport)
#endif

// The registered message: wParam a MenuHookCode or a Handy command identifier,
// lParam a window handle or 0.
#define QS_MENU_MESSAGE_NAME "QUILLNEST_MENU_MSG-{174F9648-279F-426c-ADBC-1088740AE3BF}"

enum MenuHookCode : WPARAM {
  // Sent when a menu of window lParam opens, before it shows; the answer's bits
  // (handy::kAnswer*) say whether the Handy menu goes in and with which checks.
  MenuInitialised = 0,
  MenuClosed = 1,          // posted: that menu closed
  QueryLastCommandId = 3,  // answered with the highest Handy identifier in use (the library no longer asks)
  UnloadRequest = 4,       // not used by this system
  WindowActivated = 5,     // posted: the shell reports an activated window
  WindowFlashing = 6,      // posted: the shell reports a flashing window
};
// A Handy command travels as its own identifier (posted, lParam the window), from
// handy::kFirstId up to the highest identifier of the published menu.

// The one question per menu opening waits no longer than this for the program;
// without an answer in time the menu opens without the Handy entries.
constexpr UINT kMenuHookSendBoundMs = 300;

// The shared section (".SHARDAT"), one per library file: the 32-bit and the 64-bit
// library each have their own. Handles are kept as 32-bit values: window and hook
// handles are the same 32-bit numbers in 32-bit and 64-bit processes, so the
// narrowing loses nothing and both builds have the same layout.
struct MenuHookShared {
  uint32_t notifyWindow;   // the program's main window while the hooks are installed
  uint32_t notifyProcess;  // the process that window belongs to
  uint32_t cbtHook;        // for the record; each installer unhooks its own copies
  uint32_t shellHook;
  handy::MenuBlock menu;   // what the program published for the Handy menu
};

// Installs the system-wide hooks that report to the given window; false when they
// are installed already (by any process that is still running) or could not all be
// set, in which case none stays set. Call it from a thread that does nothing but
// pump messages until UninstallMenu: hooks the system cannot run inside a process
// (another bitness) are run on that thread.
QS_MENUHOOK_API BOOL WINAPI InstallMenu(HWND notifyWindow);
// Removes the hooks this process installed and withdraws the published menu.
QS_MENUHOOK_API void WINAPI UninstallMenu();
// Publishes what the Handy menu shows; false (and nothing changes) for data that
// is not sound.
QS_MENUHOOK_API BOOL WINAPI PublishMenu(const handy::MenuData* data);
// The shell hook's procedure, exported so that it can be exercised directly where
// the platform's shell hook never fires.
QS_MENUHOOK_API LRESULT CALLBACK MenuShellProc(int code, WPARAM wParam, LPARAM lParam);

// The 64-bit host: a small program, beside Quintessador.exe, that installs the
// 64-bit library's hooks for the program on 64-bit Windows. Started as
//   QuintessadorMenuHost64.exe WINDOW PROCESS MAPPING CHANGED STOP
// with the program's main window and four handles it inherits (decimal): the
// program's process (it ends when that ends), a mapping holding a handy::MenuBlock
// (what to publish), an event set when the block changed, and an event set when it
// is to stop. One runs at a time.
#define QS_MENU_HOST64_FILE "QuintessadorMenuHost64.exe"
#define QS_MENU_HOST64_MUTEX "Local\\QuintessadorMenuHost64"
// Its exit codes when it does not run.
enum MenuHost64Exit : DWORD {
  MenuHostEnded = 0,         // ran until the program or the stop event ended it
  MenuHostBadArguments = 2,
  MenuHostRunningAlready = 3,
  MenuHostRefused = 4,       // the library refused the hooks
};
