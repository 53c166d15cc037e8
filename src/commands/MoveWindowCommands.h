// The commands that move the active window to another workspace without the
// chooser: to workspace N, or to the next or the previous one; each also in a form
// that follows the window there.
#pragma once

#include "commands/BaseCommand.h"
#include "commands/Commands.h"
#include "settings/CommandNames.h"

class VirtualDesktopPart;

// The workspace one step (+1 next, -1 previous) from current among count: at an
// end, the other end when wrapping around, else none (false). False too when the
// step leads back to current.
bool NeighbourWorkspace(unsigned current, unsigned count, int step, bool wrapAround, unsigned* target);

// Moves the active window from the workspace on screen to workspace index, and
// with follow switches there, where the window is then the active one. False when
// nothing was done: no manager, no such workspace or the one on screen, no active
// window, or a sticky one.
bool MoveActiveWindowTo(VirtualDesktopPart* desktops, unsigned index, bool follow);
// The same to the workspace one step from the one on screen.
bool MoveActiveWindowBy(VirtualDesktopPart* desktops, int step, bool wrapAround, bool follow);

// Moves the active window to workspace N (0-9), or with Follow also goes there.
template <unsigned N, bool Follow>
class MoveWindowToDesktopCommand : public BaseCommand {
 public:
  static_assert(N < 10, "ten workspaces at most");
  explicit MoveWindowToDesktopCommand(const CommandTargets& targets = {})
      : BaseCommand((Follow ? FollowWindowToDesktopCommandId : MoveWindowToDesktopCommandId) + static_cast<int>(N)),
        targets_(targets) {}
  bool Execute() override { return MoveActiveWindowTo(targets_.desktops, N, Follow); }

 private:
  CommandTargets targets_;
};

// Moves the active window to the next (Step +1) or the previous (Step -1)
// workspace, wrapping around as next and previous do; with Follow also goes there.
template <int Step, bool Follow>
class MoveWindowToNeighbourCommand : public BaseCommand {
 public:
  static_assert(Step == 1 || Step == -1, "next or previous");
  explicit MoveWindowToNeighbourCommand(const CommandTargets& targets = {})
      : BaseCommand(Step > 0 ? (Follow ? FollowWindowToNextCommandId : MoveWindowToNextCommandId)
                             : (Follow ? FollowWindowToPrevCommandId : MoveWindowToPrevCommandId)),
        targets_(targets) {}
  bool Execute() override { return MoveActiveWindowBy(targets_.desktops, Step, targets_.wrapAround, Follow); }

 private:
  CommandTargets targets_;
};
