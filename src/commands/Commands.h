// The commands that hotkeys, the tray menu and the quick help run.
#pragma once

#include "commands/BaseCommand.h"
#include "settings/CommandNames.h"

class QuitCommand : public BaseCommand {
 public:
  QuitCommand() : BaseCommand(QuitCommandId) {}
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
