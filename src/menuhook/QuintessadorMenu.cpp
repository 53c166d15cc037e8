// The hook library. Its three system-wide hooks run inside every process with
// windows on the desktop and report, by one registered message to the program's
// hidden main window, menus opening and closing, Handy commands chosen from a
// system menu, and windows activated or flashing.
//
// It lives in processes that know nothing of it, so it keeps to the bare system:
// no C or C++ runtime (it has its own entry point), no allocation, nothing that
// throws, and it never waits on the program without a bound.
#define QS_MENUHOOK_BUILD
#include "menuhook/MenuHook.h"

namespace {

// One copy for every process that has the library loaded: the section is shared.
struct SharedState {
  HWND notifyWindow;  // the program's main window while the hooks are installed
  HHOOK shellHook;
  HHOOK callWndProcHook;
  HHOOK getMessageHook;
  HINSTANCE moduleHandle;  // written by each process as it loads the library
};
__attribute__((section(".SHARDAT"), shared)) SharedState shared = {nullptr, nullptr, nullptr, nullptr, nullptr};

// Per process.
HINSTANCE instance = nullptr;
UINT menuMessage = 0;
bool installedHere = false;

HWND NotifyWindow() { return *static_cast<HWND volatile*>(&shared.notifyWindow); }

// Sends a code to the program and waits for its answer, but never longer than the
// bound, and not at all once the program has stopped answering: the hooked
// application goes on without it. False when no answer came.
bool Send(WPARAM code, HWND window, DWORD_PTR* answer) {
  HWND target = NotifyWindow();
  if (!target || !menuMessage) return false;
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(target, menuMessage, code, reinterpret_cast<LPARAM>(window), SMTO_ABORTIFHUNG,
                           kMenuHookSendBoundMs, &result)) {
    return false;
  }
  if (answer) *answer = result;
  return true;
}

void Post(WPARAM code, WPARAM window) {
  HWND target = NotifyWindow();
  if (target && menuMessage) PostMessageA(target, menuMessage, code, static_cast<LPARAM>(window));
}

// Sees every message sent to a window of the hooked thread.
LRESULT CALLBACK CallWndProc(int code, WPARAM sentByThread, LPARAM lParam) {
  if (code >= 0) {
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (call->message == WM_INITMENU) {
      if (IsWindow(call->hwnd)) Send(MenuInitialised, call->hwnd, nullptr);
    } else if (call->message == WM_MENUSELECT) {
      if (call->lParam == 0 && HIWORD(call->wParam) == 0xFFFF) Send(MenuClosed, call->hwnd, nullptr);
    } else if (call->message == menuMessage && menuMessage && call->wParam == UnloadRequest) {
      // The reference the library could give up here is the one the system holds
      // for its hooks; the system goes on calling them, so giving it up would leave
      // this process calling into unmapped code. The request is acknowledged only.
      MessageBeep(MB_ICONHAND);
      return 0;
    }
  }
  return CallNextHookEx(shared.callWndProcHook, code, sentByThread, lParam);
}

// Sees every message the hooked thread takes from its queue.
LRESULT CALLBACK GetMessageProc(int code, WPARAM removal, LPARAM lParam) {
  // A message only looked at (PM_NOREMOVE) comes by again when it is taken.
  if (code >= 0 && removal == PM_REMOVE) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg->message == WM_SYSCOMMAND) {
      const WPARAM id = LOWORD(msg->wParam);
      DWORD_PTR last = 0;
      // No answer in time: nothing is forwarded and the command goes on as usual.
      if (Send(QueryLastCommandId, nullptr, &last) && id >= kFirstHandyCommandId && id <= last) {
        Send(id, msg->hwnd, nullptr);
      }
    }
  }
  return CallNextHookEx(shared.getMessageHook, code, removal, lParam);
}

LRESULT CALLBACK ShellProc(int code, WPARAM wParam, LPARAM lParam) {
  // Exact codes: a forced activation (HSHELL_RUDEAPPACTIVATED) is not reported.
  if (code == HSHELL_WINDOWACTIVATED) {
    Post(WindowActivated, wParam);
  } else if (code == HSHELL_FLASH) {
    Post(WindowFlashing, wParam);
  }
  return CallNextHookEx(shared.shellHook, code, wParam, lParam);
}

void Unhook(HHOOK hook) {
  if (hook) UnhookWindowsHookEx(hook);
}

// Removes this process's hooks and clears the shared values.
void RemoveOwnHooks() {
  installedHere = false;
  Unhook(shared.callWndProcHook);
  Unhook(shared.getMessageHook);
  Unhook(shared.shellHook);
  InterlockedExchangePointer(reinterpret_cast<PVOID volatile*>(&shared.notifyWindow), nullptr);
  shared.shellHook = nullptr;
  shared.callWndProcHook = nullptr;
  shared.getMessageHook = nullptr;
}

}  // namespace

// The entry point in place of the runtime's: the library has no runtime to start.
extern "C" BOOL WINAPI MenuHookEntry(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    instance = module;
    shared.moduleHandle = module;
    menuMessage = RegisterWindowMessageA(QS_MENU_MESSAGE_NAME);
    DisableThreadLibraryCalls(module);
  }
  return TRUE;
}

BOOL WINAPI InstallMenu(HWND window) {
  if (!window) return FALSE;
  // A notify window that is gone belongs to a program that ended without removing
  // its hooks (killed, say); the system removed them with its process.
  HWND seen = NotifyWindow();
  if (seen && IsWindow(seen)) return FALSE;
  if (installedHere) {
    // This process's own earlier hooks, whose window is gone: they go first.
    RemoveOwnHooks();
    seen = nullptr;
  }
  // Claimed before the hooks are set, so two processes cannot both install.
  if (InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(&shared.notifyWindow), window, seen) !=
      seen) {
    return FALSE;
  }
  // The module handle of this process: another process's copy may sit elsewhere.
  HHOOK callWndProc = SetWindowsHookExA(WH_CALLWNDPROC, CallWndProc, instance, 0);
  HHOOK getMessage = SetWindowsHookExA(WH_GETMESSAGE, GetMessageProc, instance, 0);
  HHOOK shell = SetWindowsHookExA(WH_SHELL, ShellProc, instance, 0);
  if (callWndProc && getMessage && shell) {
    shared.shellHook = shell;
    shared.callWndProcHook = callWndProc;
    shared.getMessageHook = getMessage;
    installedHere = true;
    return TRUE;
  }
  Unhook(callWndProc);
  Unhook(getMessage);
  Unhook(shell);
  InterlockedExchangePointer(reinterpret_cast<PVOID volatile*>(&shared.notifyWindow), nullptr);
  return FALSE;
}

void WINAPI UninstallMenu() {
  // Only the installing process holds the hooks; another must not turn them off.
  if (installedHere) RemoveOwnHooks();
}
