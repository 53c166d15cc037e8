#include "wintools/SystemMenuPart.h"

#include <climits>
#include <cstring>

#include "app/Application.h"
#include "menuhook/MenuHook.h"
#include "settings/Settings.h"
#include "win/Handles.h"
#include "win/WindowRequests.h"
#include "wintools/RollUpDownPart.h"
#include "workspaces/VirtualDesktopPart.h"

namespace {

const char kHandyMenuText[] = "Handy Menu";

// The tick of the last Handy command run; set by the first message that arrives.
DWORD lastCommandTick = 0;
bool messageArrived = false;

bool IsSeparatorAt(HMENU menu, int position) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_FTYPE;
  return GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info) && (info.fType & MFT_SEPARATOR) != 0;
}

bool IsHandyMenuAt(HMENU menu, int position) {
  // A longer text comes back cut short, and so never matches.
  char text[50];
  const int length = GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof(text), MF_BYPOSITION);
  return length > 0 && std::strcmp(text, kHandyMenuText) == 0;
}

bool IsTopmost(HWND window) { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

}  // namespace

RollUpDownPart* SystemMenuPart::RollPart() {
  return dynamic_cast<RollUpDownPart*>(Application::Instance().FindPart("RollUpDown"));
}

void SystemMenuPart::Install() {
  const bool ok = InstallMenu(Application::Instance().mainWindow) != FALSE;
  // Every top-level window's thread handles a message now, so the hooks reach them.
  PostMessageA(HWND_BROADCAST, WM_NULL, 0, 0);
  if (ok) installedOnce_ = true;
  active_ = ok;
}

void SystemMenuPart::Start(const Settings& settings) {
  active_ = settings.InsertSystemMenu;
  ids_ = HandyMenuIds();
  if (settings.InsertSystemMenu) Install();
}

void SystemMenuPart::Stop() {
  if (active_) {
    UninstallMenu();
    active_ = false;
  }
  ids_ = HandyMenuIds();
}

void SystemMenuPart::ApplySettings(const Settings&, const Settings& updated) {
  if (!updated.InsertSystemMenu) {
    if (active_) Stop();
    return;
  }
  if (active_) return;
  if (!installedOnce_) {
    Install();
    return;
  }
  // The hooks do not come back in the same run: processes may still hold the
  // library from the first installation.
  MessageBoxA(Application::Instance().mainWindow,
              "You will need to restart Quintessador to enable system menu feature.",
              "Not all settings can be applied", MB_OK | MB_ICONINFORMATION);
}

LRESULT SystemMenuPart::OnHookMessage(WPARAM code, LPARAM lParam) {
  if (!active_) return 0;
  if (!messageArrived) {
    messageArrived = true;
    lastCommandTick = GetTickCount();
  }
  HWND window = reinterpret_cast<HWND>(lParam);
  switch (code) {
    case QueryLastCommandId:
      return ids_.LastId();
    case MenuInitialised:
      if (IsWindow(window)) BuildHandyMenu(window);
      return 0;
    case MenuClosed:
      if (IsWindow(window)) RemoveHandyMenu(window);
      return 0;
    case WindowActivated:
    case WindowFlashing: {
      if (!IsWindow(window)) return 0;
      VirtualDesktopPart* desktops = Application::Instance().virtualDesktops;
      if (desktops && desktops->ReclaimWindow(window)) return 0;
      if (code == WindowActivated) {
        // Brings the identifiers up to date before a command of that window's menu.
        BuildHandyMenu(window);
        RemoveHandyMenu(window);
      }
      return 0;
    }
    default:
      break;
  }
  if (code > static_cast<WPARAM>(INT_MAX) || !ids_.Contains(static_cast<int>(code))) return 0;
  // The program's own main window stays hidden: no Handy command moves or shows it.
  if (!IsWindow(window) || window == Application::Instance().mainWindow) return 0;
  const DWORD now = GetTickCount();
  if (!IsFreshHandyCommand(now, lastCommandTick)) return 0;  // the same command, delivered twice
  lastCommandTick = now;
  RunHandyCommand(static_cast<int>(code), window);
  return 0;
}

void SystemMenuPart::BuildHandyMenu(HWND window) {
  HMENU sys = GetSystemMenu(window, FALSE);
  if (!sys || !IsMenu(sys)) return;
  VirtualDesktopPart* desktops = Application::Instance().virtualDesktops;
  RollUpDownPart* roll = RollPart();
  const unsigned workspaces = desktops ? desktops->WorkspaceCount() : 0;
  ids_ = HandyMenuIdsFor(workspaces, roll != nullptr);
  // A menu whose closing was never reported still has the last build in it.
  RemoveHandyMenu(window);
  // Without "Close" the window gets nothing (an insertion before a missing item
  // would land at the end of the menu).
  if (GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND) == static_cast<UINT>(-1)) return;

  win::Menu handy(CreatePopupMenu());
  win::Menu moveTo(CreatePopupMenu());
  if (!handy || !moveTo) return;
  for (unsigned i = 0; i < workspaces; ++i) {
    const Workspace* workspace = desktops->GetWorkspace(i);
    AppendMenuA(moveTo, MF_STRING, kFirstHandyId + i, workspace ? workspace->name.c_str() : "");
  }
  if (AppendMenuA(handy, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(moveTo.Get()), "Move to")) {
    moveTo.Release();  // the Handy menu owns it now
  }
  const bool sticky = desktops && desktops->IsSticky(window);
  AppendMenuA(handy, MF_STRING | (sticky ? MF_CHECKED : MF_UNCHECKED), ids_.stickyId, "Sticky Window");
  AppendMenuA(handy, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(handy, MF_STRING | (IsTopmost(window) ? MF_CHECKED : MF_UNCHECKED), ids_.topmostId, "Always on Top");
  if (roll) {
    const std::string label = RollEntryLabel(roll->store.IsRolled(window), Application::Instance().settings.Hotkeys);
    AppendMenuA(handy, MF_STRING, ids_.rollId, label.c_str());
  }
  // Should the insertion fail, the two menus made here go again.
  if (!InsertMenuA(sys, SC_CLOSE, MF_BYCOMMAND | MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(handy.Get()),
                   kHandyMenuText)) {
    return;
  }
  handy.Release();  // the system menu owns it now
  InsertMenuA(sys, SC_CLOSE, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
}

void SystemMenuPart::RemoveHandyMenu(HWND window) {
  HMENU sys = GetSystemMenu(window, FALSE);
  if (!sys || !IsMenu(sys)) return;
  for (int position = 0; position < GetMenuItemCount(sys);) {
    if (!IsHandyMenuAt(sys, position)) {
      ++position;
      continue;
    }
    DeleteMenu(sys, static_cast<UINT>(position), MF_BYPOSITION);  // destroys the submenus too
    // The build put a separator between the Handy menu and "Close".
    if (position < GetMenuItemCount(sys) && IsSeparatorAt(sys, position)) {
      DeleteMenu(sys, static_cast<UINT>(position), MF_BYPOSITION);
    }
  }
}

void SystemMenuPart::RunHandyCommand(int id, HWND window) {
  const HandyChoice choice = HandyChoiceFor(ids_, id);
  VirtualDesktopPart* desktops = Application::Instance().virtualDesktops;
  switch (choice.action) {
    case HandyAction::MoveTo:
      if (desktops) desktops->MoveWindowTo(choice.workspace, window);
      break;
    case HandyAction::Sticky:
      if (desktops) desktops->ToggleSticky(window);
      break;
    case HandyAction::Roll:
      if (RollUpDownPart* roll = RollPart()) roll->store.Toggle(window);
      break;
    case HandyAction::Topmost:
      win::SetWindowPosNoWait(window, IsTopmost(window) ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0,
                              SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED);
      break;
    case HandyAction::None:
      break;
  }
}
