/*
 * Carries out the commands that switch workspaces, quit, open the chooser or settings, and resize
 * the active window. They act on the CommandTargets copied in at construction, or on the window
 * active when Execute runs. Results are not uniform: minimizing reports true even when it leaves
 * the window alone, while maximizing then reports false.
 */
#include "commands/Commands.h"

#include <windows.h>

#include "app/Application.h"
#include "commands/MoveWindowCommands.h"
#include "workspaces/MoveToDialog.h"
#include "workspaces/VirtualDesktopPart.h"
#include "workspaces/WindowClassification.h"
#include "win/WindowRequests.h"

CommandTargets CommandTargetsOf(Application& app) {
  // The wrap-around flag is copied, so a command already made keeps the old value if the setting
  // changes.
  return {app.virtualDesktops, app.mainWindow, &app, app.settings.WrapAround};
}

bool SwitchToWorkspace(VirtualDesktopPart* desktops, unsigned index) { return desktops && desktops->SwitchTo(index); }

namespace {

bool SwitchBy(const CommandTargets& targets, int step) {
  VirtualDesktopPart* desktops = targets.desktops;
  unsigned target = 0;
  if (!desktops || !NeighbourWorkspace(desktops->CurrentIndex(), desktops->WorkspaceCount(), step,
                                       targets.wrapAround, &target)) {
    return false;
  }
  // SwitchTo's own result is ignored: having a neighbour is enough to report true.
  desktops->SwitchTo(target);
  return true;
}

}  // namespace

bool PrevDesktopCommand::Execute() { return SwitchBy(targets_, -1); }

bool NextDesktopCommand::Execute() { return SwitchBy(targets_, +1); }

bool QuitCommand::Execute() {
  // Only queues WM_QUIT for the calling thread, so Execute still returns normally before the
  // message loop ends.
  PostQuitMessage(1);
  return true;
}

bool MoveToCommand::Execute() {
  VirtualDesktopPart* desktops = targets_.desktops;
  if (!desktops || desktops->WorkspaceCount() <= 1) return false;
  const HWND target = GetActiveTopLevelWindow();
  // IsWindow is false for null too, so this covers both no active window and one already
  // destroyed.
  if (!IsWindow(target)) return true;
  MoveToDialog::Open(*desktops, targets_.mainWindow, target);  // frees itself when closed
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
  if (targets_.application) targets_.application->ShowSettings(page, command);
  return true;
}
