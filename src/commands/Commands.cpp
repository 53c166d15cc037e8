#include "commands/Commands.h"

#include <windows.h>

#include "app/Application.h"
#include "commands/MoveWindowCommands.h"
#include "workspaces/MoveToDialog.h"
#include "workspaces/VirtualDesktopPart.h"
#include "workspaces/WindowClassification.h"
#include "win/WindowRequests.h"

bool SwitchToWorkspace(unsigned index) {
  VirtualDesktopPart* desktops = Application::Instance().virtualDesktops;
  return desktops && desktops->SwitchTo(index);
}

namespace {

bool SwitchBy(int step) {
  VirtualDesktopPart* desktops = ApplicationDesktops();
  unsigned target = 0;
  if (!desktops || !NeighbourWorkspace(desktops->CurrentIndex(), desktops->WorkspaceCount(), step,
                                       ApplicationWrapsAround(), &target)) {
    return false;
  }
  desktops->SwitchTo(target);
  return true;
}

}  // namespace

bool PrevDesktopCommand::Execute() { return SwitchBy(-1); }

bool NextDesktopCommand::Execute() { return SwitchBy(+1); }

bool QuitCommand::Execute() {
  PostQuitMessage(1);
  return true;
}

bool MoveToCommand::Execute() {
  Application& app = Application::Instance();
  if (!app.virtualDesktops || app.virtualDesktops->WorkspaceCount() <= 1) return false;
  const HWND target = GetActiveTopLevelWindow();
  if (!IsWindow(target)) return true;
  MoveToDialog::Open(*app.virtualDesktops, app.mainWindow, target);  // frees itself when closed
  return true;
}

bool MinimizeWindowCommand::Execute() {
  HWND window = GetActiveTopLevelWindow();
  if (window && (GetWindowLongA(window, GWL_STYLE) & WS_MINIMIZEBOX)) win::ShowWindowNoWait(window, SW_MINIMIZE);
  return true;
}

bool MaximizeWindowCommand::Execute() {
  HWND window = GetActiveTopLevelWindow();
  if (!window || !(GetWindowLongA(window, GWL_STYLE) & WS_MAXIMIZEBOX)) return false;
  win::ShowWindowNoWait(window, SW_MAXIMIZE);
  return true;
}

bool SettingsCommand::Execute() {
  Application::Instance().ShowSettings(page, command);
  return true;
}
