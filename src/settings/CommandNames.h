// Command identifiers and their display names. The names are also the keys under
// which hotkeys are stored in the settings file.
#pragma once

#include <string>

enum CommandId : int {
  SwitchToDesktopCommandId = 0,  // 0-9: switch to workspace 1-10
  PrevDesktopCommandId = 10,
  NextDesktopCommandId = 11,
  QuitCommandId = 12,
  MoveToCommandId = 13,
  MinimizeWindowCommandId = 14,
  MaximizeWindowCommandId = 15,
  WindowRollCommandId = 16,
  SettingsCommandId = 17,
  CommandCount = 18,
  NoCommandId = 21,  // matches no command
};

// The display name of a command 0-17; empty for any other identifier.
const std::string& CommandName(int id);
