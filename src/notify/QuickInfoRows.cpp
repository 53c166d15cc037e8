#include "notify/QuickInfoRows.h"

#include "settings/CommandNames.h"
#include "settings/HotkeyText.h"
#include "wintools/MouseTexts.h"

namespace {

QuickInfoRow Separator() { return QuickInfoRow(); }

QuickInfoRow GestureRow(const char* label, const std::string& gesture) {
  QuickInfoRow row;
  row.label = label;
  row.value = gesture;
  return row;
}

// The commands that act on the active window: a click on the card has none to act on.
bool ActsOnActiveWindow(int id) {
  return id == MoveToCommandId || id == MinimizeWindowCommandId || id == MaximizeWindowCommandId ||
         id == WindowRollCommandId || MovesActiveWindow(id);
}

const Hotkey* FirstHotkey(int id, const std::vector<Hotkey>& hotkeys) {
  for (const Hotkey& hotkey : hotkeys) {
    if (hotkey.command == id) return &hotkey;
  }
  return nullptr;
}

QuickInfoRow CommandRow(int id, std::string label, const Settings& settings, const std::vector<Hotkey>& refused) {
  QuickInfoRow row;
  row.label = std::move(label);
  if (ActsOnActiveWindow(id)) {
    row.rowCommand = id;
  } else {
    row.labelAction = id;
  }
  if (const Hotkey* hotkey = FirstHotkey(id, settings.Hotkeys)) {
    row.value = BindingDisplayText(*hotkey, refused);
  } else {
    row.value = "None";
    row.valueAction = kActionKeyboardPage;
  }
  return row;
}

void AddMouseRows(const MouseSettings& mouse, std::vector<QuickInfoRow>& rows) {
  // Every trigger outside 0-5 leaves the mouse enhancement off, not just 6.
  if (!IsTriggerEnabled(mouse.TriggerKey)) {
    QuickInfoRow row;
    row.label = "Mouse enhancement";
    row.value = "Disabled";
    row.labelAction = kActionMousePage;
    rows.push_back(row);
    return;
  }
  const MouseTrigger trigger = mouse.TriggerKey;
  const struct {
    const char* label;
    std::string gesture;  // empty: not set
  } gestures[] = {
      {"Move window", ButtonGestureText(trigger, mouse.MoveButton, "drag")},
      {"Resize window", ButtonGestureText(trigger, mouse.ResizeButton, "drag")},
      {"Roll up/down window", ButtonGestureText(trigger, mouse.RollupButton, "click")},
      {"Maximize window", WheelGestureText(trigger, mouse.Maximize)},
      {"Minimize window", WheelGestureText(trigger, mouse.Minimize)},
  };
  for (const auto& g : gestures) {
    if (!g.gesture.empty()) rows.push_back(GestureRow(g.label, g.gesture));
  }
}

// The most used commands are listed with or without a hotkey, so that a missing
// one is a link to the keyboard page; every other command only with one.
bool AlwaysListed(int id) { return id == PrevDesktopCommandId || id == NextDesktopCommandId || id == MoveToCommandId; }

bool IsSwitchToWorkspace(int id) { return id >= SwitchToDesktopCommandId && id < SwitchToDesktopCommandId + 10; }

}  // namespace

std::vector<QuickInfoRow> BuildQuickInfoRows(const Settings& settings, const std::vector<Hotkey>& refused) {
  std::vector<QuickInfoRow> rows;
  rows.push_back(Separator());
  AddMouseRows(settings.Mouse, rows);

  rows.push_back(Separator());
  // Every workspace by its name; ten are the most there are commands for.
  for (size_t i = 0; i < settings.Workspaces.size() && i < 10; ++i) {
    const int id = SwitchToDesktopCommandId + static_cast<int>(i);
    rows.push_back(CommandRow(id, "Switch to " + settings.Workspaces[i], settings, refused));
  }

  rows.push_back(Separator());
  for (int id : {PrevDesktopCommandId, NextDesktopCommandId, MoveToCommandId}) {
    rows.push_back(CommandRow(id, CommandName(id), settings, refused));
  }
  for (int id = 0; !CommandName(id).empty(); ++id) {
    if (IsSwitchToWorkspace(id) || AlwaysListed(id) || !FirstHotkey(id, settings.Hotkeys)) continue;
    rows.push_back(CommandRow(id, CommandName(id), settings, refused));
  }
  return rows;
}

int QuickInfoRowsTop(int textHeight) { return textHeight + 9; }

int QuickInfoRowHeight(int textHeight) { return textHeight + 3; }

int QuickInfoCardHeight(const std::vector<QuickInfoRow>& rows, int textHeight) {
  int height = QuickInfoRowsTop(textHeight);
  for (const QuickInfoRow& row : rows) height += row.IsSeparator() ? kQuickInfoSeparatorHeight : QuickInfoRowHeight(textHeight);
  return height + kQuickInfoBottomAir;
}
