// The "Keyboard" page: one row per command with its hotkey, a hotkey field whose
// Ctrl, Alt and Shift tick their boxes, a Win box, and Clear. Every edit is stored
// at once in the page's table; leaving the page or OK refuses a key that types a
// character without Ctrl, Alt or Win and a combination two commands share, and
// otherwise OK writes the table into the working copy.
#pragma once

#include <vector>

#include "settings/Settings.h"
#include "win/PropertyPage.h"

class SettingsKeyboard : public win::PropertyPage {
 public:
  // selectCommand: the command whose row is selected first (NoCommandId: the
  // first row). refused: the bindings the system would not register, marked in
  // their rows.
  SettingsKeyboard(Settings& working, int selectCommand, std::vector<Hotkey> refused);

  // One entry per command in command order, once the page has been shown.
  const std::vector<Hotkey>& Assignments() const { return assignments_; }

 protected:
  LONG OnApply() override;
  bool OnKillActive() override;
  INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  void OnInitDialog();
  void OnItemChanged(const NMLISTVIEW& change);
  void OnClear();
  void OnFieldChanged();
  // Tells the user of the first assignment that would harm and selects its row;
  // false when there is none.
  bool RefuseHarmfulAssignments();
  // The field and the boxes into the selected row's entry and its cell.
  void StoreIntoSelectedRow();
  // The row's entry into the field and the boxes.
  void ShowHotkey(int row);
  void SetCellText(int row);
  // Widens the hotkey column for a marked text; first of all (fromScratch) the usual
  // widths of the list as it is with every row, its scroll bar included.
  void FitColumns(bool fromScratch = false);
  void EnableEditing(bool enable);
  int SelectedRow() const;
  HWND List() const;

  Settings& working_;
  int selectCommand_;
  std::vector<Hotkey> refused_;
  std::vector<Hotkey> assignments_;
  bool showing_ = false;  // the page itself is filling the field and the boxes
};
