/*
 * Turns a settings record's hotkey list into a table with one entry per command, checks that table
 * and turns it back into a list. The table's index is the command number and key 0 means no
 * hotkey, which is why blank entries pass the check and drop out on the way back. A problem is
 * found as a pair of command numbers first and put into words separately, from the same table. The
 * column widths are plain arithmetic, independent of the table.
 */
#include "settings_ui/KeyboardAssignments.h"

#include <algorithm>

#include "settings/CommandNames.h"
#include "settings/HotkeyText.h"

std::vector<Hotkey> AssignmentsFromHotkeys(const std::vector<Hotkey>& hotkeys) {
  std::vector<Hotkey> entries(CommandCount);
  std::vector<bool> taken(CommandCount, false);
  for (int id = 0; id < CommandCount; ++id) entries[id].command = id;
  for (const Hotkey& h : hotkeys) {
    // The range test must come first, because the command number indexes both vectors.
    if (h.command < 0 || h.command >= CommandCount || taken[h.command]) continue;
    taken[h.command] = true;
    entries[h.command] = h;
  }
  return entries;
}

std::vector<Hotkey> HotkeysFromAssignments(const std::vector<Hotkey>& assignments) {
  std::vector<Hotkey> hotkeys;
  for (const Hotkey& entry : assignments) {
    if (entry.key != 0) hotkeys.push_back(entry);
  }
  return hotkeys;
}

Hotkey Assignment(int command, uint8_t key, uint8_t boxes) {
  Hotkey entry;
  entry.command = command;
  entry.key = key;
  // Without a key the boxes are dropped, so an unassigned entry looks the same whatever is ticked.
  entry.modifiers = key != 0 ? boxes : 0;
  return entry;
}

bool TypesCharacter(uint8_t key) {
  if (key == 0x08 || key == 0x09 || key == 0x0D || key == 0x20) return true;  // Backspace, Tab, Enter, space
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return true;
  if (key >= 0x60 && key <= 0x6F) return true;  // the keypad's digits and signs
  // Punctuation: ; = , - . / ` and [ \ ] ' and the key beside the left Shift.
  return (key >= 0xBA && key <= 0xC0) || (key >= 0xDB && key <= 0xDF) || key == 0xE2;
}

AssignmentProblem FirstAssignmentProblem(const std::vector<Hotkey>& assignments) {
  for (size_t i = 0; i < assignments.size(); ++i) {
    const Hotkey& entry = assignments[i];
    if (entry.key == 0) continue;
    // Shift alone doesn't count, since Shift with a letter still types one.
    if (TypesCharacter(entry.key) && !(entry.modifiers & (ModCtrl | ModAlt | ModWin)))
      return {AssignmentProblem::TypesText, entry.command, -1};
    // Only earlier entries are compared, so a clash is reported at the later of the two. Blank
    // ones can't match, as this entry's key is not 0.
    for (size_t j = 0; j < i; ++j) {
      if (assignments[j].key == entry.key && assignments[j].modifiers == entry.modifiers)
        return {AssignmentProblem::Taken, entry.command, assignments[j].command};
    }
  }
  return {};
}

std::string AssignmentProblemText(const AssignmentProblem& problem, const std::vector<Hotkey>& assignments) {
  const Hotkey* entry = nullptr;
  for (const Hotkey& h : assignments) {
    if (h.command == problem.command) entry = &h;
  }
  if (!entry || problem.kind == AssignmentProblem::None) return std::string();
  const std::string keys = HotkeyDisplayText(entry->key, entry->modifiers);
  const std::string command = "\"" + CommandName(problem.command) + "\"";
  if (problem.kind == AssignmentProblem::TypesText) {
    return keys + " types a character: as a hotkey it would no longer reach any program. Add Ctrl, Alt or Win "
                  "to the hotkey of " + command + ".";
  }
  return keys + " is the hotkey of \"" + CommandName(problem.other) + "\" already. Choose another one for " +
         command + ".";
}

// For width 300, q is 100 and the columns start at 200 and 80. A widest hotkey of 110 moves 30
// pixels across, giving 170 and 110. With a widest command of 190 and a widest hotkey of 190, the
// gain stops at 100, giving 100 and 180. The sum stays the same.
KeyboardColumns KeyboardColumnWidths(int width, int widestCommand, int widestHotkey) {
  const int q = width / 3;
  KeyboardColumns columns{2 * q, q - 20};
  if (widestHotkey <= columns.hotkey) return columns;
  // What the names spare, and where that is not enough, down to a third: a long
  // name's end shows in its tip, a mark's end nowhere.
  const int spare = std::max(columns.command - widestCommand, columns.command - q);
  const int gain = std::min(std::max(0, spare), widestHotkey - columns.hotkey);
  columns.command -= gain;
  columns.hotkey += gain;
  return columns;
}
