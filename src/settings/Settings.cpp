/*
 * Fills a settings record with the starting values, overwriting whatever it held.
 */
#include "settings/Settings.h"

#include "settings/CommandNames.h"

void Settings::SetDefaults() {
  Workspaces = {"Work", "E-Mail", "Internet", "Entertainment"};
  // Letter and digit keys have their character as key code. The last four entries pair with the
  // four workspaces above.
  Hotkeys = {
      {MoveToCommandId, 'A', ModWin},
      {PrevDesktopCommandId, 0x25 /* Left */, ModAlt | ModCtrl},
      {NextDesktopCommandId, 0x27 /* Right */, ModAlt | ModCtrl},
      {MinimizeWindowCommandId, 0x28 /* Down */, ModWin},
      {MaximizeWindowCommandId, 0x26 /* Up */, ModWin},
      {SwitchToDesktopCommandId + 0, '1', ModWin},
      {SwitchToDesktopCommandId + 1, '2', ModWin},
      {SwitchToDesktopCommandId + 2, '3', ModWin},
      {SwitchToDesktopCommandId + 3, '4', ModWin},
  };
  WsWindow = InformWindowSettings();
  Mouse = MouseSettings();
  // The struct itself starts with these two switches off, so a record has them on only after this
  // call.
  InsertSystemMenu = true;
  AutoStartWithOS = true;
  WrapAround = false;  // as before there was a choice
  Rules.clear();
  WorkspaceOrigins.clear();
}
