#include "settings/CommandNames.h"

#include <array>

const std::string& CommandName(int id) {
  static const std::array<std::string, CommandCount> names = {
      "Switch to workspace 1", "Switch to workspace 2", "Switch to workspace 3", "Switch to workspace 4",
      "Switch to workspace 5", "Switch to workspace 6", "Switch to workspace 7", "Switch to workspace 8",
      "Switch to workspace 9", "Switch to workspace 10", "Previous workspace", "Next workspace",
      "Close Quintessador", "Move active window to", "Minimize active window", "Maximize active window",
      "Roll up/down window", "Settings",
  };
  static const std::string none;
  return id >= 0 && id < CommandCount ? names[id] : none;
}
