// The keyboard page's table of assignments as plain values: one entry per
// command in command order, built from a settings record and written back to one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/Settings.h"

// Eighteen entries, entry i for command i: the first hotkey of the list with
// that command, or key 0 and no modifiers. Other commands and second entries
// of a command are left out.
std::vector<Hotkey> AssignmentsFromHotkeys(const std::vector<Hotkey>& hotkeys);

// The entries with a key, in command order.
std::vector<Hotkey> HotkeysFromAssignments(const std::vector<Hotkey>& assignments);

// An entry as the page stores it: the key of the field with the modifiers of the
// check boxes, or nothing at all when there is no key.
Hotkey Assignment(int command, uint8_t key, uint8_t boxes);

// Whether a key types a character in a text field when pressed without Ctrl, Alt
// or Win: letters, digits, punctuation, the keypad's digits and signs, space, and
// Tab, Enter and Backspace, which edit the text too.
bool TypesCharacter(uint8_t key);

// What keeps the page's assignments from being taken as they are.
struct AssignmentProblem {
  enum Kind { None, TypesText, Taken } kind = None;
  int command = -1;  // the entry with the problem
  int other = -1;    // Taken: the entry that has the combination already
};

// The first entry, in command order, whose key types a character without Ctrl,
// Alt or Win, or whose combination an earlier entry has.
AssignmentProblem FirstAssignmentProblem(const std::vector<Hotkey>& assignments);
// The message that tells the user of it, naming the commands.
std::string AssignmentProblemText(const AssignmentProblem& problem, const std::vector<Hotkey>& assignments);

struct KeyboardColumns {
  int command;
  int hotkey;
};
// Within a list whose client area is width wide: the command column two thirds
// and the hotkey column a third less 20 pixels, unless the widest hotkey text
// (a marked one) needs more; then it takes from the command column what that can
// spare above the widest command name, and if that is not enough, what it needs
// as long as the command column keeps a third.
KeyboardColumns KeyboardColumnWidths(int width, int widestCommand, int widestHotkey);
