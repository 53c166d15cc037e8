// The Handy menu as plain values: the command identifiers of a build, what an
// identifier asks for, the roll entry's text and the guard against a command that
// arrives twice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/Settings.h"

// The first Handy identifier: just below the system's own commands, which start at
// SC_SIZE (61440).
constexpr int kFirstHandyId = 61390;
// A command within this many milliseconds of the previous one is a duplicate.
constexpr uint32_t kHandyRepeatMs = 100;

// The identifiers of one build; they depend on the number of workspaces and on
// whether the roll part exists, never on the window.
struct HandyMenuIds {
  int idCount = 0;       // identifiers handed out, the separator's included
  int stickyId = 0;      // "Sticky Window"
  int lastMoveToId = 0;  // the last "Move to" entry
  int rollId = 0;        // the roll entry; 0 without the roll part
  int topmostId = 0;     // "Always on Top"

  // The highest identifier in use, the answer to the hook library's query.
  int LastId() const { return kFirstHandyId - 1 + idCount; }
  // Whether an identifier was handed out by this build.
  bool Contains(int id) const { return id >= kFirstHandyId && id < kFirstHandyId + idCount; }
};

// Move to 1..n, Sticky Window, a separator, Always on Top, and the roll entry.
HandyMenuIds HandyMenuIdsFor(unsigned workspaces, bool withRoll);

enum class HandyAction { None, MoveTo, Sticky, Topmost, Roll };

struct HandyChoice {
  HandyAction action = HandyAction::None;
  unsigned workspace = 0;  // for MoveTo
};

// What a chosen identifier asks for; the separator's number and foreign numbers
// ask for nothing.
HandyChoice HandyChoiceFor(const HandyMenuIds& ids, int id);

// "Roll Window Up" or "Unroll Window Down", then a tab and the display text of the
// first hotkey of the roll command when there is one.
std::string RollEntryLabel(bool rolled, const std::vector<Hotkey>& hotkeys);

// Whether a command at tick now is not a repeat of the one run at tick last; the
// tick wraps around.
inline bool IsFreshHandyCommand(uint32_t now, uint32_t last) { return now - last > kHandyRepeatMs; }
