/*
 * Builds the table of command names on the first lookup and answers from it by identifier. The
 * range tests below depend on the numeric order of CommandId, so renumbering a command changes
 * their answers.
 */
#include "settings/CommandNames.h"

#include <array>

namespace {

std::array<std::string, CommandCount> MakeNames() {
  // The literals fill entries 0-17 by position; the 24 entries from 18 to 41 start empty and are
  // filled by index below.
  std::array<std::string, CommandCount> names = {
      "Switch to workspace 1", "Switch to workspace 2", "Switch to workspace 3", "Switch to workspace 4",
      "Switch to workspace 5", "Switch to workspace 6", "Switch to workspace 7", "Switch to workspace 8",
      "Switch to workspace 9", "Switch to workspace 10", "Previous workspace", "Next workspace",
      "Close Quintessador", "Move active window to", "Minimize active window", "Maximize active window",
      "Roll up/down window", "Settings",
  };
  const std::string move = "Move active window to ", follow = " and follow it";
  for (int n = 0; n < 10; ++n) {
    // For n = 2, entry 20 becomes "Move active window to workspace 3" and entry 32 the same with "
    // and follow it".
    const std::string to = move + "workspace " + std::to_string(n + 1);
    names[MoveWindowToDesktopCommandId + n] = to;
    names[FollowWindowToDesktopCommandId + n] = to + follow;
  }
  names[MoveWindowToPrevCommandId] = move + "the previous workspace";
  names[MoveWindowToNextCommandId] = move + "the next workspace";
  names[FollowWindowToPrevCommandId] = names[MoveWindowToPrevCommandId] + follow;
  names[FollowWindowToNextCommandId] = names[MoveWindowToNextCommandId] + follow;
  return names;
}

}  // namespace

const std::string& CommandName(int id) {
  static const std::array<std::string, CommandCount> names = MakeNames();
  static const std::string none;
  // BuildQuickInfoRows counts upwards until it meets this empty name, so a nameless entry inside
  // the table would cut its list short.
  return id >= 0 && id < CommandCount ? names[id] : none;
}

bool SwitchesWorkspace(int id) {
  return (id >= SwitchToDesktopCommandId && id <= NextDesktopCommandId) ||
         (id >= FollowWindowToDesktopCommandId && id <= FollowWindowToNextCommandId);
}

bool MovesActiveWindow(int id) { return id >= MoveWindowToDesktopCommandId && id <= FollowWindowToNextCommandId; }
