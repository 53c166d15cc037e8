/*
 * Turns workspaces and hotkeys into the values the hook library reads, and a chosen identifier
 * back into an action. HandyChoiceFor needs the ids HandyMenuIdsFor gives for the workspace count
 * and roll setting the menu was built with.
 */
#include "wintools/HandyMenu.h"

#include <windows.h>

#include "settings/CommandNames.h"
#include "settings/HotkeyText.h"

namespace {
bool IsLeadByte(char c) { return IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE; }
}  // namespace

HandyMenuIds HandyMenuIdsFor(unsigned workspaces, bool withRoll) {
  return handy::MenuIdsFor(workspaces < handy::kMaxWorkspaces ? workspaces : handy::kMaxWorkspaces, withRoll);
}

handy::MenuData HandyMenuDataFor(const std::vector<std::string>& workspaces, const std::vector<Hotkey>& hotkeys,
                                 bool withRoll) {
  handy::MenuData data{};
  data.magic = handy::kMagic;
  data.withRoll = withRoll ? 1 : 0;
  // Stops at the same maximum as HandyMenuIdsFor, so names and identifiers cover the same
  // workspaces.
  data.workspaceCount = static_cast<uint32_t>(workspaces.size() < handy::kMaxWorkspaces ? workspaces.size()
                                                                                        : handy::kMaxWorkspaces);
  for (uint32_t i = 0; i < data.workspaceCount; ++i) {
    handy::CopyText(data.names[i], handy::kNameBytes, workspaces[i].c_str(), IsLeadByte);
  }
  for (const Hotkey& hotkey : hotkeys) {
    if (hotkey.command == WindowRollCommandId) {
      handy::CopyText(data.rollHotkey, handy::kHotkeyBytes, HotkeyDisplayText(hotkey.key, hotkey.modifiers).c_str(),
                      IsLeadByte);
      break;
    }
  }
  return data;
}

HandyChoice HandyChoiceFor(const HandyMenuIds& ids, int id) {
  // The workspace is the distance from the first identifier: kFirstHandyId + 2 is workspace 2,
  // counted from 0.
  if (id >= kFirstHandyId && id <= ids.lastMoveToId) {
    return {HandyAction::MoveTo, static_cast<unsigned>(id - kFirstHandyId)};
  }
  // An identifier of 0 marks an entry the menu lacks; without the second test an id of 0 would
  // choose it.
  if (id == ids.stickyId && ids.stickyId != 0) return {HandyAction::Sticky, 0};
  if (id == ids.rollId && ids.rollId != 0) return {HandyAction::Roll, 0};
  if (id == ids.topmostId && ids.topmostId != 0) return {HandyAction::Topmost, 0};
  if (id == ids.ruleId && ids.ruleId != 0) return {HandyAction::AlwaysHere, 0};
  return {};
}
