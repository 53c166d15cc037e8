#include "settings_ui/KeyboardAssignments.h"

#include <algorithm>

#include "settings/CommandNames.h"

std::vector<Hotkey> AssignmentsFromHotkeys(const std::vector<Hotkey>& hotkeys) {
  std::vector<Hotkey> entries(CommandCount);
  std::vector<bool> taken(CommandCount, false);
  for (int id = 0; id < CommandCount; ++id) entries[id].command = id;
  for (const Hotkey& h : hotkeys) {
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
  entry.modifiers = key != 0 ? boxes : 0;
  return entry;
}

KeyboardColumns KeyboardColumnWidths(int width, int widestCommand, int widestHotkey) {
  const int q = width / 3;
  KeyboardColumns columns{2 * q, q - 20};
  if (widestHotkey <= columns.hotkey) return columns;
  const int spare = std::max(0, columns.command - widestCommand);
  const int gain = std::min(spare, widestHotkey - columns.hotkey);
  columns.command -= gain;
  columns.hotkey += gain;
  return columns;
}
