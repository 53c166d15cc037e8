#include "notify/QuickInfoRows.h"

#include "settings/CommandNames.h"
#include "settings/HotkeyText.h"
#include "wintools/MouseTexts.h"

namespace {

QuickInfoRow Separator() { return QuickInfoRow(); }

// Values outside 1-3 name no button the mouse enhancement reacts to, like None.
bool IsButtonAssigned(MouseButton button) {
  const int value = static_cast<int>(button);
  return value >= 1 && value <= 3;
}

QuickInfoRow ButtonRow(const char* label, const std::string& trigger, MouseButton button) {
  QuickInfoRow row;
  row.label = label;
  row.value = trigger + " + " + ButtonText(button) + " mouse button";
  return row;
}

QuickInfoRow CommandRow(int id, const std::vector<Hotkey>& hotkeys, const std::vector<Hotkey>& refused) {
  QuickInfoRow row;
  row.label = CommandName(id);
  // The commands that act on the active window cannot run from a click on the card.
  if (id == MoveToCommandId || id == WindowRollCommandId) {
    row.rowCommand = id;
  } else {
    row.labelAction = id;
  }
  for (const Hotkey& hotkey : hotkeys) {
    if (hotkey.command == id) {
      row.value = BindingDisplayText(hotkey, refused);
      return row;
    }
  }
  row.value = "None";
  row.valueAction = kActionKeyboardPage;
  return row;
}

}  // namespace

std::vector<QuickInfoRow> BuildQuickInfoRows(const Settings& settings, const std::vector<Hotkey>& refused) {
  std::vector<QuickInfoRow> rows;
  rows.push_back(Separator());

  const MouseSettings& mouse = settings.Mouse;
  // Every trigger outside 0-5 leaves the mouse enhancement off, not just 6.
  if (!IsTriggerEnabled(mouse.TriggerKey)) {
    QuickInfoRow row;
    row.label = "Mouse enhancement";
    row.value = "Disabled";
    row.labelAction = kActionMousePage;
    rows.push_back(row);
  } else {
    const std::string trigger = TriggerText(mouse.TriggerKey);
    if (IsButtonAssigned(mouse.MoveButton)) rows.push_back(ButtonRow("Move Window", trigger, mouse.MoveButton));
    if (IsButtonAssigned(mouse.ResizeButton)) rows.push_back(ButtonRow("Resize Window", trigger, mouse.ResizeButton));
  }

  rows.push_back(Separator());
  for (int id : {PrevDesktopCommandId, NextDesktopCommandId, MoveToCommandId}) {
    rows.push_back(CommandRow(id, settings.Hotkeys, refused));
  }
  rows.push_back(Separator());
  for (int n = 0; n < 4; ++n) rows.push_back(CommandRow(SwitchToDesktopCommandId + n, settings.Hotkeys, refused));
  return rows;
}
