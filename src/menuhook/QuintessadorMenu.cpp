// The hook library. Its system-wide hooks run inside every process with windows
// on the desktop. There it builds the Handy menu into a window's own system menu
// when a menu of that window opens (no other process may change a process's
// menus), takes it out again when the menu closes, passes the Handy command chosen
// to the program, and reports activated and flashing windows.
//
// Only two kinds of hook, chosen so that ordinary messages never run this code:
//   WH_CBT    a menu window made (a menu opens) and destroyed (it closes), and a
//             system command carried out by the default window procedure;
//   WH_SHELL  activation and flashing.
// A message hook (call-window, get-message) would run for every message of every
// program.
//
// It lives in processes that know nothing of it, so it keeps to the bare system:
// no C or C++ runtime (it has its own entry point), no allocation, nothing that
// throws; it reads the shared section as untrusted (any process that has the
// library loaded can write it), and it never waits on the program for more than
// one bound per menu opening.
#define QS_MENUHOOK_BUILD
#include "menuhook/MenuHook.h"

namespace {

// One copy for every process that has this library file loaded: the section is
// shared. Its zeros are data, so every process maps the one copy.
__attribute__((section(".SHARDAT"), shared)) MenuHookShared shared = {0, 0, 0, 0, {0, {}}};

// Per process.
HINSTANCE instance = nullptr;
UINT menuMessage = 0;
bool installedHere = false;
HHOOK cbtHook = nullptr;  // this process's own hooks, the ones it may remove
HHOOK shellHook = nullptr;
// Per thread: the first menu window of the menu that is open, and the window whose
// Handy menu was built for it, until its command has gone or the next menu opens.
DWORD openPopupSlot = TLS_OUT_OF_INDEXES;
DWORD menuOwnerSlot = TLS_OUT_OF_INDEXES;

const ATOM kMenuClassAtom = 0x8000;  // "#32768"
const char kHandyMenuText[] = "Handy Menu";

HWND FromShared(uint32_t value) {
  // Widening a 32-bit handle value: handles are the same number in both worlds.
  return reinterpret_cast<HWND>(static_cast<UINT_PTR>(value));
}
uint32_t ToShared(HWND window) {
  // Narrowing: window handles are 32-bit significant in 64-bit processes too.
  return static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(window));
}

HWND ThreadValue(DWORD slot) {
  return slot == TLS_OUT_OF_INDEXES ? nullptr : static_cast<HWND>(TlsGetValue(slot));
}
void SetThreadValue(DWORD slot, HWND window) {
  if (slot != TLS_OUT_OF_INDEXES) TlsSetValue(slot, window);
}

// The program's main window, when the section names a window of the process it
// says; nullptr otherwise.
HWND NotifyWindow() {
  const uint32_t process = __atomic_load_n(&shared.notifyProcess, __ATOMIC_SEQ_CST);
  HWND window = FromShared(__atomic_load_n(&shared.notifyWindow, __ATOMIC_SEQ_CST));
  if (!window || !process || !menuMessage) return nullptr;
  DWORD owner = 0;
  if (!GetWindowThreadProcessId(window, &owner) || owner != process) return nullptr;
  return window;
}

void Post(HWND notify, WPARAM code, HWND window) {
  if (notify) PostMessageA(notify, menuMessage, code, reinterpret_cast<LPARAM>(window));
}

bool IsSeparatorAt(HMENU menu, int position) {
  MENUITEMINFOA info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_FTYPE;
  return GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info) && (info.fType & MFT_SEPARATOR) != 0;
}

bool IsHandyMenuAt(HMENU menu, int position) {
  // A text of 50 characters or more comes back cut short, and so never matches.
  char text[50];
  if (GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof(text), MF_BYPOSITION) <= 0) return false;
  for (int i = 0; i < static_cast<int>(sizeof(kHandyMenuText)); ++i) {
    if (text[i] != kHandyMenuText[i]) return false;
  }
  return true;
}

// Takes every "Handy Menu" out of a system menu, with the separator the build put
// below it; the submenus go with it.
void RemoveHandyMenu(HMENU sys) {
  for (int position = 0; position < GetMenuItemCount(sys);) {
    if (!IsHandyMenuAt(sys, position)) {
      ++position;
      continue;
    }
    DeleteMenu(sys, static_cast<UINT>(position), MF_BYPOSITION);
    if (position < GetMenuItemCount(sys) && IsSeparatorAt(sys, position)) {
      DeleteMenu(sys, static_cast<UINT>(position), MF_BYPOSITION);
    }
  }
}

// Builds the Handy menu into the system menu, above "Close".
void BuildHandyMenu(HMENU sys, HWND window, const handy::MenuData& data, DWORD_PTR answer) {
  const handy::MenuIds ids = handy::MenuIdsFor(data.workspaceCount, data.withRoll != 0);
  HMENU handy = CreatePopupMenu();
  HMENU moveTo = CreatePopupMenu();
  if (!handy || !moveTo) {
    if (handy) DestroyMenu(handy);
    if (moveTo) DestroyMenu(moveTo);
    return;
  }
  for (uint32_t i = 0; i < data.workspaceCount; ++i) {
    AppendMenuA(moveTo, MF_STRING, handy::kFirstId + i, data.names[i]);
  }
  if (!AppendMenuA(handy, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(moveTo), "Move to")) DestroyMenu(moveTo);
  const UINT sticky = (answer & handy::kAnswerSticky) ? MF_CHECKED : MF_UNCHECKED;
  AppendMenuA(handy, MF_STRING | sticky, ids.stickyId, "Sticky Window");
  AppendMenuA(handy, MF_SEPARATOR, 0, nullptr);
  const UINT topmost = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) ? MF_CHECKED : MF_UNCHECKED;
  AppendMenuA(handy, MF_STRING | topmost, ids.topmostId, "Always on Top");
  if (ids.rollId) {
    char label[handy::kRollLabelBytes];
    handy::RollLabel(label, (answer & handy::kAnswerRolled) != 0, data.rollHotkey);
    AppendMenuA(handy, MF_STRING, ids.rollId, label);
  }
  AppendMenuA(handy, MF_STRING, ids.ruleId, "Always put this program on this workspace");
  if (!InsertMenuA(sys, SC_CLOSE, MF_BYCOMMAND | MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(handy),
                   kHandyMenuText)) {
    DestroyMenu(handy);
    return;
  }
  InsertMenuA(sys, SC_CLOSE, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
}

bool IsMenuWindow(HWND window, const CREATESTRUCTA* create) {
  const UINT_PTR name = reinterpret_cast<UINT_PTR>(create->lpszClass);
  if (name <= 0xFFFF) return name == kMenuClassAtom;
  // A class given by name: only "#..." can be the menu class.
  return create->lpszClass[0] == '#' && GetClassLongA(window, GCW_ATOM) == kMenuClassAtom;
}

// A menu window was made. The first of a menu means the menu opens: the owner's
// system menu gets the Handy menu now, before the menu measures its items.
void OnWindowCreated(HWND popup, const CREATESTRUCTA* create) {
  if (!IsMenuWindow(popup, create)) return;
  HWND open = ThreadValue(openPopupSlot);
  if (open && IsWindow(open)) return;  // a submenu of the menu that is open, or this one reported again
  HWND owner = create->hwndParent;
  // Called on behalf of a process of another bitness, the window is not this
  // thread's, and its menu not this process's to change.
  if (!owner || GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) return;
  SetThreadValue(openPopupSlot, popup);
  SetThreadValue(menuOwnerSlot, nullptr);

  HWND notify = NotifyWindow();
  if (!notify || owner == notify) return;  // the program's hidden main window offers nothing
  handy::MenuData data;
  if (!handy::Read(&shared.menu, &data)) return;
  HMENU sys = GetSystemMenu(owner, FALSE);
  if (!sys || !IsMenu(sys)) return;
  RemoveHandyMenu(sys);  // a menu whose closing went unseen still has the last build in it
  // Without "Close" the window gets nothing (an insertion before a missing item
  // would land at the end of the menu).
  if (GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND) == static_cast<UINT>(-1)) return;
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(notify, menuMessage, MenuInitialised, reinterpret_cast<LPARAM>(owner), SMTO_ABORTIFHUNG,
                           kMenuHookSendBoundMs, &answer)) {
    return;  // no answer in time: the menu opens as it is
  }
  if (!(answer & handy::kAnswerBuild)) return;
  BuildHandyMenu(sys, owner, data, answer);
  SetThreadValue(menuOwnerSlot, owner);
}

int HandyCommandIn(WPARAM command, const handy::MenuData& data) {
  const int id = static_cast<int>(command & 0xFFFF);
  if (id < handy::kFirstId || id > handy::MenuIdsFor(data.workspaceCount, data.withRoll != 0).LastId()) return 0;
  return id;
}

// Passes a Handy command to the program for the window whose Handy menu this
// thread showed last, once.
void ForwardCommand(int id) {
  HWND owner = ThreadValue(menuOwnerSlot);
  if (!owner) return;
  SetThreadValue(menuOwnerSlot, nullptr);  // one command per menu opening
  if (IsWindow(owner)) Post(NotifyWindow(), static_cast<WPARAM>(id), owner);
}

// Some systems post a choice from a submenu of the system menu as WM_COMMAND, not
// WM_SYSCOMMAND, and the default window procedure never sees it: the menu posted
// it before it closed, so it is in the owner's queue now. Taken out, so the
// application does not get a command it never made, and passed on.
void TakeCommandPostedAsMenuCommand(HWND owner) {
  handy::MenuData data;
  MSG msg;
  if (!PeekMessageA(&msg, owner, WM_COMMAND, WM_COMMAND, PM_NOREMOVE | PM_NOYIELD | PM_QS_POSTMESSAGE)) return;
  if (msg.lParam != 0 || HIWORD(msg.wParam) != 0 || !handy::Read(&shared.menu, &data)) return;
  const int id = HandyCommandIn(msg.wParam, data);
  if (!id) return;
  PeekMessageA(&msg, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE | PM_NOYIELD | PM_QS_POSTMESSAGE);
  ForwardCommand(id);
}

// A window goes. The first menu window of the open menu means the menu closed.
void OnWindowDestroyed(HWND window) {
  if (!window || window != ThreadValue(openPopupSlot)) return;
  SetThreadValue(openPopupSlot, nullptr);
  HWND owner = ThreadValue(menuOwnerSlot);
  if (!owner) return;  // nothing was built
  if (HMENU sys = GetSystemMenu(owner, FALSE)) {
    if (IsMenu(sys)) RemoveHandyMenu(sys);
  }
  Post(NotifyWindow(), MenuClosed, owner);
  TakeCommandPostedAsMenuCommand(owner);
}

// The default window procedure carries out a system command: a Handy command goes
// to the program, for the window whose Handy menu this thread showed last. The
// range comes from the published menu: no question to the program.
void OnSysCommand(WPARAM command) {
  const int id = static_cast<int>(command & 0xFFFF);
  if (id < handy::kFirstId || id > handy::MenuIdsFor(handy::kMaxWorkspaces, true).LastId()) return;
  if (!ThreadValue(menuOwnerSlot)) return;
  handy::MenuData data;
  if (handy::Read(&shared.menu, &data) && HandyCommandIn(command, data)) ForwardCommand(id);
}

LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam) {
  // The hook handle is not needed to pass the call on; the shared one is not trusted.
  if (code == HCBT_CREATEWND) {
    const CBT_CREATEWNDA* create = reinterpret_cast<const CBT_CREATEWNDA*>(lParam);
    if (create && create->lpcs) OnWindowCreated(reinterpret_cast<HWND>(wParam), create->lpcs);
  } else if (code == HCBT_DESTROYWND) {
    OnWindowDestroyed(reinterpret_cast<HWND>(wParam));
  } else if (code == HCBT_SYSCOMMAND) {
    OnSysCommand(wParam);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void Unhook(HHOOK& hook) {
  if (hook) UnhookWindowsHookEx(hook);
  hook = nullptr;
}

void Withdraw() {
  handy::MenuData none = {};
  handy::Publish(&shared.menu, none);
}

// Removes this process's hooks and clears the shared values.
void RemoveOwnHooks() {
  installedHere = false;
  Unhook(cbtHook);
  Unhook(shellHook);
  Withdraw();
  __atomic_store_n(&shared.cbtHook, 0u, __ATOMIC_SEQ_CST);
  __atomic_store_n(&shared.shellHook, 0u, __ATOMIC_SEQ_CST);
  __atomic_store_n(&shared.notifyProcess, 0u, __ATOMIC_SEQ_CST);
  __atomic_store_n(&shared.notifyWindow, 0u, __ATOMIC_SEQ_CST);
}

}  // namespace

// The entry point in place of the runtime's: the library has no runtime to start.
extern "C" BOOL WINAPI MenuHookEntry(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    instance = module;
    menuMessage = RegisterWindowMessageA(QS_MENU_MESSAGE_NAME);
    openPopupSlot = TlsAlloc();
    menuOwnerSlot = TlsAlloc();
    DisableThreadLibraryCalls(module);
  } else if (reason == DLL_PROCESS_DETACH) {
    if (openPopupSlot != TLS_OUT_OF_INDEXES) TlsFree(openPopupSlot);
    if (menuOwnerSlot != TLS_OUT_OF_INDEXES) TlsFree(menuOwnerSlot);
  }
  return TRUE;
}

LRESULT CALLBACK MenuShellProc(int code, WPARAM wParam, LPARAM lParam) {
  // Exact codes: a forced activation (HSHELL_RUDEAPPACTIVATED) is not reported.
  if (code == HSHELL_WINDOWACTIVATED) {
    Post(NotifyWindow(), WindowActivated, reinterpret_cast<HWND>(wParam));
  } else if (code == HSHELL_FLASH) {
    Post(NotifyWindow(), WindowFlashing, reinterpret_cast<HWND>(wParam));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL WINAPI InstallMenu(HWND window) {
  DWORD process = 0;
  if (!window || !GetWindowThreadProcessId(window, &process)) return FALSE;
  // A notify window that is gone belongs to a program that ended without removing
  // its hooks (killed, say); the system removed them with its process.
  const uint32_t seen = __atomic_load_n(&shared.notifyWindow, __ATOMIC_SEQ_CST);
  if (seen && IsWindow(FromShared(seen))) return FALSE;
  uint32_t expected = seen;
  if (installedHere) {
    RemoveOwnHooks();  // this process's own earlier hooks, whose window is gone
    expected = 0;
  }
  // Claimed before the hooks are set, so two processes cannot both install.
  if (!__atomic_compare_exchange_n(&shared.notifyWindow, &expected, ToShared(window), false, __ATOMIC_SEQ_CST,
                                   __ATOMIC_SEQ_CST)) {
    return FALSE;
  }
  __atomic_store_n(&shared.notifyProcess, static_cast<uint32_t>(process), __ATOMIC_SEQ_CST);
  // The module handle of this process: another process's copy may sit elsewhere.
  HHOOK cbt = SetWindowsHookExA(WH_CBT, CbtProc, instance, 0);
  HHOOK shell = SetWindowsHookExA(WH_SHELL, MenuShellProc, instance, 0);
  if (cbt && shell) {
    cbtHook = cbt;
    shellHook = shell;
    __atomic_store_n(&shared.cbtHook, ToShared(reinterpret_cast<HWND>(cbt)), __ATOMIC_SEQ_CST);
    __atomic_store_n(&shared.shellHook, ToShared(reinterpret_cast<HWND>(shell)), __ATOMIC_SEQ_CST);
    installedHere = true;
    return TRUE;
  }
  Unhook(cbt);
  Unhook(shell);
  __atomic_store_n(&shared.notifyProcess, 0u, __ATOMIC_SEQ_CST);
  __atomic_store_n(&shared.notifyWindow, 0u, __ATOMIC_SEQ_CST);
  return FALSE;
}

void WINAPI UninstallMenu() {
  // Only the installing process holds the hooks; another must not turn them off.
  if (installedHere) RemoveOwnHooks();
}

BOOL WINAPI PublishMenu(const handy::MenuData* data) {
  if (!data || !handy::IsSound(*data)) return FALSE;
  handy::Publish(&shared.menu, *data);
  return TRUE;
}
