// The Handy menu as plain values, on the program's side: what it publishes for the
// hook library, what a chosen identifier asks for, and which reported commands it
// takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menuhook/HandyMenuData.h"
#include "settings/Settings.h"

constexpr int kFirstHandyId = handy::kFirstId;
// A command within this many milliseconds of the previous one is a duplicate.
constexpr uint32_t kHandyRepeatMs = 100;
// A Handy command is taken for the window whose menu is open, or closed this many
// milliseconds ago at most: the command follows the menu's closing through the
// application's queue.
constexpr uint32_t kHandyAfterCloseMs = 2000;

using HandyMenuIds = handy::MenuIds;

// The identifiers of a menu with this many workspaces (at most handy::kMaxWorkspaces
// are offered).
HandyMenuIds HandyMenuIdsFor(unsigned workspaces, bool withRoll);

// What the program publishes: the workspace names (cut to fit, the first
// handy::kMaxWorkspaces of them), whether there is a roll entry, and the display
// text of the first hotkey of the roll command.
handy::MenuData HandyMenuDataFor(const std::vector<std::string>& workspaces, const std::vector<Hotkey>& hotkeys,
                                 bool withRoll);

enum class HandyAction { None, MoveTo, Sticky, Topmost, Roll, AlwaysHere };

struct HandyChoice {
  HandyAction action = HandyAction::None;
  unsigned workspace = 0;  // for MoveTo
};

// What a chosen identifier asks for; the separator's number and foreign numbers
// ask for nothing.
HandyChoice HandyChoiceFor(const HandyMenuIds& ids, int id);

// Whether a command at tick now is not a repeat of the one run at tick last; the
// tick wraps around.
inline bool IsFreshHandyCommand(uint32_t now, uint32_t last) { return now - last > kHandyRepeatMs; }

// The menu the program answered last: for which window, whether it is open, and
// when it closed.
struct HandyMenuSession {
  uintptr_t window = 0;
  bool open = false;
  uint32_t closedTick = 0;

  void Opened(uintptr_t w) {
    window = w;
    open = true;
  }
  void Closed(uintptr_t w, uint32_t now) {
    if (w != window || !open) return;
    open = false;
    closedTick = now;
  }
  // Whether a command for the window is taken at tick now; a taken command ends the
  // session, so each menu opening runs one command at most.
  bool Take(uintptr_t w, uint32_t now) {
    if (!window || w != window) return false;
    if (!open && now - closedTick > kHandyAfterCloseMs) return false;
    window = 0;
    open = false;
    return true;
  }
};
