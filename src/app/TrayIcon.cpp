#include "app/TrayIcon.h"

#include <cstring>

#include "win/Handles.h"
#include "win/Module.h"

namespace {

// A quit asked for while the menu is open, with its exit code.
thread_local bool g_quitDuringMenu = false;
thread_local WPARAM g_quitCode = 0;

// Wine's menu loop takes the quit message off the queue and drops it, so a quit
// asked for while the menu is open (through a hotkey, say) would be lost. The loop
// shows each message to the thread's message filter first: there a quit ends the
// menu, and it is asked for again once the menu has closed.
LRESULT CALLBACK MenuQuitFilter(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  if (code == MSGF_MENU && msg && msg->message == WM_QUIT) {
    g_quitDuringMenu = true;
    g_quitCode = msg->wParam;
    EndMenu();
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TrayIcon::~TrayIcon() { RemoveTrayIcon(); }

bool TrayIcon::AddTrayIcon(HWND owner, UINT id, HICON icon, const char* tip, UINT callbackMessage) {
  std::memset(&record_, 0, sizeof(record_));
  record_.cbSize = kRecordSize;
  record_.hWnd = owner;
  record_.uID = id;
  record_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  record_.uCallbackMessage = callbackMessage;
  record_.hIcon = icon;
  lstrcpynA(record_.szTip, tip, sizeof(record_.szTip));
  added_ = true;
  installed_ = Shell_NotifyIconA(NIM_ADD, &record_) != FALSE;
  return installed_;
}

bool TrayIcon::RestoreTrayIcon() {
  if (!added_) return false;
  installed_ = Shell_NotifyIconA(NIM_ADD, &record_) != FALSE || Shell_NotifyIconA(NIM_MODIFY, &record_) != FALSE;
  return installed_;
}

bool TrayIcon::ChangeTrayIcon(HICON icon, const std::string& tip) {
  if (!added_) return false;
  record_.hIcon = icon;
  lstrcpynA(record_.szTip, tip.c_str(), sizeof(record_.szTip));
  if (!installed_) return false;
  NOTIFYICONDATAA change = record_;
  change.uFlags = NIF_ICON | NIF_TIP;
  return Shell_NotifyIconA(NIM_MODIFY, &change) != FALSE;
}

bool TrayIcon::ShowBalloon(const std::string& title, const std::string& text) {
  if (!installed_) return false;
  NOTIFYICONDATAA balloon = record_;
  balloon.uFlags = NIF_INFO;
  lstrcpynA(balloon.szInfoTitle, title.c_str(), sizeof(balloon.szInfoTitle));
  // The shell takes so much and no more: a longer text says it was cut.
  std::string shown = text;
  if (shown.size() >= sizeof(balloon.szInfo)) shown = shown.substr(0, sizeof(balloon.szInfo) - 4) + "...";
  lstrcpynA(balloon.szInfo, shown.c_str(), sizeof(balloon.szInfo));
  balloon.uTimeout = 15000;
  balloon.dwInfoFlags = NIIF_WARNING;
  return Shell_NotifyIconA(NIM_MODIFY, &balloon) != FALSE;
}

void TrayIcon::RemoveTrayIcon() {
  if (!installed_) return;
  Shell_NotifyIconA(NIM_DELETE, &record_);
  installed_ = false;
}

void TrayIcon::OnTrayNotify(LPARAM mouseMessage) {
  switch (mouseMessage) {
    case WM_LBUTTONDOWN:
      doubleClickSeen_ = false;
      SetTimer(record_.hWnd, kClickTimer, static_cast<UINT>(GetDoubleClickTime() * 1.5), nullptr);
      break;
    case WM_LBUTTONDBLCLK:
      doubleClickSeen_ = true;
      KillTimer(record_.hWnd, kClickTimer);
      RunDefaultItem();
      break;
    case WM_RBUTTONUP:
      ShowMenu();
      break;
    default:
      break;
  }
}

bool TrayIcon::OnTrayTimer(UINT_PTR timerId) {
  if (timerId != kClickTimer) return false;
  KillTimer(record_.hWnd, kClickTimer);
  if (!doubleClickSeen_) OnTraySingleClick();
  return true;
}

void TrayIcon::RunDefaultItem() {
  HWND owner = record_.hWnd;
  SetForegroundWindow(owner);
  win::Menu menu(LoadMenuA(win::Module::Instance(), MAKEINTRESOURCEA(TrayMenuId())));
  if (!menu) return;
  HMENU popup = GetSubMenu(menu, 0);
  if (!popup) return;
  UINT command = defaultMenuItem_ ? defaultMenuItem_ : GetMenuItemID(popup, 0);
  SendMessageA(owner, WM_COMMAND, command, 0);
}

void TrayIcon::ShowMenu() {
  // One menu at a time: requests that arrive while it is open (its loop hands them
  // on) find it in front already.
  if (menuOpen_) return;
  HWND owner = record_.hWnd;
  win::Menu menu(LoadMenuA(win::Module::Instance(), MAKEINTRESOURCEA(TrayMenuId())));
  if (!menu) return;
  HMENU popup = GetSubMenu(menu, 0);
  if (!popup) return;
  PrepareTrayMenu(popup);
  POINT pt;
  GetCursorPos(&pt);
  SetForegroundWindow(owner);
  if (defaultMenuItem_) {
    SetMenuDefaultItem(popup, defaultMenuItem_, FALSE);
  } else {
    SetMenuDefaultItem(popup, 0, TRUE);
  }
  if (!MonitorFromPoint(pt, MONITOR_DEFAULTTONULL)) {
    MONITORINFO mi{sizeof(mi)};
    if (GetMonitorInfoA(MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &mi)) {
      pt.x = ClampToWorkArea(pt.x, mi.rcWork.left, mi.rcWork.right);
    }
  }
  menuOpen_ = true;
  g_quitDuringMenu = false;
  {
    win::Hook quitFilter(SetWindowsHookExA(WH_MSGFILTER, &MenuQuitFilter, nullptr, GetCurrentThreadId()));
    TrackPopupMenu(popup, 0, pt.x, pt.y, 0, owner, nullptr);
  }
  menuOpen_ = false;
  if (g_quitDuringMenu) {
    PostQuitMessage(static_cast<int>(g_quitCode));
    return;
  }
  // Lets the menu close properly when the user clicks elsewhere.
  PostMessageA(owner, WM_NULL, 0, 0);
}

LONG ClampToWorkArea(LONG x, LONG left, LONG right) {
  if (x < left) return left;
  if (x >= right) return right - 1;
  return x;
}
