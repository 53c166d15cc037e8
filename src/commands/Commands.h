// The commands that hotkeys, the tray menu and the quick help run.
#pragma once

#include "commands/BaseCommand.h"
#include "settings/CommandNames.h"

// The workspace manager's SwitchTo; false without a manager.
bool SwitchToWorkspace(unsigned index);

// Switches to workspace N (0-9); false when there is no such workspace or it is
// already on screen.
template <unsigned N>
class SwitchToDesktopCommand : public BaseCommand {
 public:
  static_assert(N < 10, "ten workspaces at most");
  SwitchToDesktopCommand() : BaseCommand(SwitchToDesktopCommandId + static_cast<int>(N)) {}
  bool Execute() override { return SwitchToWorkspace(N); }
};

// False on the first workspace, unless next and previous wrap around.
class PrevDesktopCommand : public BaseCommand {
 public:
  PrevDesktopCommand() : BaseCommand(PrevDesktopCommandId) {}
  bool Execute() override;
};

// False on the last workspace, unless next and previous wrap around.
class NextDesktopCommand : public BaseCommand {
 public:
  NextDesktopCommand() : BaseCommand(NextDesktopCommandId) {}
  bool Execute() override;
};

class QuitCommand : public BaseCommand {
 public:
  QuitCommand() : BaseCommand(QuitCommandId) {}
  bool Execute() override;
};

// Opens the workspace chooser for the active window. False with a single workspace
// (nowhere to move); true without an active window, having done nothing.
class MoveToCommand : public BaseCommand {
 public:
  MoveToCommand() : BaseCommand(MoveToCommandId) {}
  bool Execute() override;
};

class MinimizeWindowCommand : public BaseCommand {
 public:
  MinimizeWindowCommand() : BaseCommand(MinimizeWindowCommandId) {}
  bool Execute() override;
};

class MaximizeWindowCommand : public BaseCommand {
 public:
  MaximizeWindowCommand() : BaseCommand(MaximizeWindowCommandId) {}
  bool Execute() override;
};

// The roll part does the rolling when it hears that this command ran.
class WindowRollCommand : public BaseCommand {
 public:
  WindowRollCommand() : BaseCommand(WindowRollCommandId) {}
  bool Execute() override { return true; }
};

class SettingsCommand : public BaseCommand {
 public:
  SettingsCommand(int startPage = 0, int selectedCommand = NoCommandId)
      : BaseCommand(SettingsCommandId), page(startPage), command(selectedCommand) {}
  bool Execute() override;

  int page;     // 0 workspaces, 1 keyboard, 2 mouse
  int command;  // the keyboard page's preselected row; NoCommandId for none
};
