// The lines of the quick help card, built from a settings record: the mouse
// gestures as they are set, every workspace, then the commands. Plain values.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "settings/Settings.h"

// What a click on a row's text does: a command identifier (0 and up) runs that
// command; these open the settings sheet, or do nothing. Negative, so that no
// command the table gains later is taken for one of them.
enum QuickInfoAction : int {
  kNoAction = -1,
  kActionMousePage = -2,     // the mouse page
  kActionKeyboardPage = -3,  // the keyboard page with the row's command selected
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

// The card's vertical measures for a text line of this height (pixels): where the
// rows start, how high a row is, and the height of the card that holds them all.
constexpr int kQuickInfoSeparatorHeight = 4;
constexpr int kQuickInfoBottomAir = 8;
int QuickInfoRowsTop(int textHeight);
int QuickInfoRowHeight(int textHeight);
int QuickInfoCardHeight(const std::vector<QuickInfoRow>& rows, int textHeight);
