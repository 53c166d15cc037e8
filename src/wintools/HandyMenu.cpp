#include "wintools/HandyMenu.h"

#include "settings/CommandNames.h"
#include "settings/HotkeyText.h"

HandyMenuIds HandyMenuIdsFor(unsigned workspaces, bool withRoll) {
  HandyMenuIds ids;
  ids.idCount = static_cast<int>(workspaces);
  ids.lastMoveToId = kFirstHandyId - 1 + ids.idCount;
  ids.stickyId = kFirstHandyId + ids.idCount++;
  ++ids.idCount;  // the separator takes a number it never uses
  ids.topmostId = kFirstHandyId + ids.idCount++;
  if (withRoll) ids.rollId = kFirstHandyId + ids.idCount++;
  return ids;
}

HandyChoice HandyChoiceFor(const HandyMenuIds& ids, int id) {
  if (id >= kFirstHandyId && id <= ids.lastMoveToId) {
    return {HandyAction::MoveTo, static_cast<unsigned>(id - kFirstHandyId)};
  }
  if (id == ids.stickyId && ids.stickyId != 0) return {HandyAction::Sticky, 0};
  if (id == ids.rollId && ids.rollId != 0) return {HandyAction::Roll, 0};
  if (id == ids.topmostId && ids.topmostId != 0) return {HandyAction::Topmost, 0};
  return {};
}

std::string RollEntryLabel(bool rolled, const std::vector<Hotkey>& hotkeys) {
  std::string label = rolled ? "Unroll Window Down" : "Roll Window Up";
  for (const Hotkey& hotkey : hotkeys) {
    if (hotkey.command == WindowRollCommandId) {
      return label + "\t" + HotkeyDisplayText(hotkey.key, hotkey.modifiers);
    }
  }
  return label;
}
