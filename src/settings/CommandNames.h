// Command identifiers and their display names. The names are also the keys under
// which hotkeys are stored in the settings file, so an identifier keeps its name
// for good and new commands go at the end.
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
  MoveWindowToDesktopCommandId = 18,  // 18-27: move the active window to workspace 1-10
  MoveWindowToPrevCommandId = 28,
  MoveWindowToNextCommandId = 29,
  FollowWindowToDesktopCommandId = 30,  // 30-39: the same, and switch there with it
  FollowWindowToPrevCommandId = 40,
  FollowWindowToNextCommandId = 41,
  CommandCount = 42,
  NoCommandId = -1,  // matches no command
};

// The display name of a command; empty for an identifier no command has.
const std::string& CommandName(int id);

// Whether the command, when it does its work, puts another workspace on screen.
bool SwitchesWorkspace(int id);
// Whether the command moves the active window to another workspace (with or
// without going there too); the chooser is not among them.
bool MovesActiveWindow(int id);
