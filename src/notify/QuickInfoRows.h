// The lines of the quick help card, built from a settings record: the mouse
// gestures, then the hotkeys of the most used commands. Plain values.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "settings/Settings.h"

// What a click on a row's text does: 0-17 run that command, the others open the
// settings sheet.
enum QuickInfoAction : int {
  kActionMousePage = 19,     // the mouse page
  kActionKeyboardPage = 20,  // the keyboard page with the row's command selected
  kNoAction = 21,
};

struct QuickInfoRow {
  std::string label;
  int labelAction = kNoAction;
  int valueAction = kNoAction;
  int rowCommand = kNoAction;  // the command of a row whose label is no link
  std::string value;
  RECT labelRect{0, 0, 0, 0};  // hit areas in client coordinates, set while drawing
  RECT valueRect{0, 0, 0, 0};

  bool IsSeparator() const { return label.empty() && value.empty(); }
  // The command the keyboard page selects for this row.
  int KeyboardPageCommand() const { return rowCommand != kNoAction ? rowCommand : labelAction; }
};

// refused: the bindings the system would not register; their hotkeys are marked.
std::vector<QuickInfoRow> BuildQuickInfoRows(const Settings& settings, const std::vector<Hotkey>& refused = {});
