// The commands that hotkeys, the tray menu and the quick help run.
#pragma once

#include <windows.h>

#include "commands/BaseCommand.h"
#include "settings/CommandNames.h"

class Application;
class VirtualDesktopPart;

// What the commands act on, handed to each when it is made.
struct CommandTargets {
  VirtualDesktopPart* desktops = nullptr;  // none: the workspace commands do nothing
  HWND mainWindow = nullptr;               // owns the chooser
  Application* application = nullptr;      // opens the settings sheet
  bool wrapAround = false;                 // next and previous go round at the ends
};

// The application's manager, main window and itself, and its wrap-around setting.
CommandTargets CommandTargetsOf(Application& app);

// The manager's SwitchTo; false without a manager.
bool SwitchToWorkspace(VirtualDesktopPart* desktops, unsigned index);

// Switches to workspace N (0-9); false when there is no such workspace or it is
// already on screen.
template <unsigned N>
class SwitchToDesktopCommand : public BaseCommand {
 public:
  static_assert(N < 10, "ten workspaces at most");
  explicit SwitchToDesktopCommand(const CommandTargets& targets = {})
      : BaseCommand(SwitchToDesktopCommandId + static_cast<int>(N)), targets_(targets) {}
  bool Execute() override { return SwitchToWorkspace(targets_.desktops, N); }

 private:
  CommandTargets targets_;
};

// False on the first workspace, unless next and previous wrap around.
class PrevDesktopCommand : public BaseCommand {
 public:
  explicit PrevDesktopCommand(const CommandTargets& targets = {})
      : BaseCommand(PrevDesktopCommandId), targets_(targets) {}
  bool Execute() override;

 private:
  CommandTargets targets_;
};

// False on the last workspace, unless next and previous wrap around.
class NextDesktopCommand : public BaseCommand {
 public:
  explicit NextDesktopCommand(const CommandTargets& targets = {})
      : BaseCommand(NextDesktopCommandId), targets_(targets) {}
  bool Execute() override;

 private:
  CommandTargets targets_;
};

class QuitCommand : public BaseCommand {
 public:
  explicit QuitCommand(const CommandTargets& = {}) : BaseCommand(QuitCommandId) {}
  bool Execute() override;
};

// Opens the workspace chooser for the active window. False with a single workspace
// (nowhere to move); true without an active window, having done nothing.
class MoveToCommand : public BaseCommand {
 public:
  explicit MoveToCommand(const CommandTargets& targets = {}) : BaseCommand(MoveToCommandId), targets_(targets) {}
  bool Execute() override;

 private:
  CommandTargets targets_;
};

class MinimizeWindowCommand : public BaseCommand {
 public:
  explicit MinimizeWindowCommand(const CommandTargets& = {}) : BaseCommand(MinimizeWindowCommandId) {}
  bool Execute() override;
};

class MaximizeWindowCommand : public BaseCommand {
 public:
  explicit MaximizeWindowCommand(const CommandTargets& = {}) : BaseCommand(MaximizeWindowCommandId) {}
  bool Execute() override;
};

// The roll part does the rolling when it hears that this command ran.
class WindowRollCommand : public BaseCommand {
 public:
  explicit WindowRollCommand(const CommandTargets& = {}) : BaseCommand(WindowRollCommandId) {}
  bool Execute() override { return true; }
};

class SettingsCommand : public BaseCommand {
 public:
  explicit SettingsCommand(const CommandTargets& targets = {}, int startPage = 0, int selectedCommand = NoCommandId)
      : BaseCommand(SettingsCommandId), page(startPage), command(selectedCommand), targets_(targets) {}
  bool Execute() override;

  int page;     // 0 workspaces, 1 keyboard, 2 mouse
  int command;  // the keyboard page's preselected row; NoCommandId for none

 private:
  CommandTargets targets_;
};
