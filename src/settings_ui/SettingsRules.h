// The "Rules" page: the window rules in their order, with Add, Edit, Remove, Up
// and Down; OK writes them into the sheet's working copy.
#pragma once

#include <string>
#include <vector>

#include "settings/Settings.h"
#include "win/PropertyPage.h"

class SettingsRules : public win::PropertyPage {
 public:
  explicit SettingsRules(Settings& working);

  // A rule's row in the list: "Workspace 2: program "mail.exe"".
  static std::string RowText(const WindowRule& rule);

 protected:
  LONG OnApply() override;
  void OnInitDialog() override;
  void OnCommand(int id, int code) override;

 private:
  void OnAdd();
  void OnEdit();
  void OnRemove();
  void MoveSelected(int by);
  // Puts rule at row (-1: at the end) and selects it.
  void InsertRow(int row, const WindowRule& rule);
  // Sets how far the list scrolls sideways from its longest row.
  void FitScrollWidth();
  // Asks for a rule in the edit dialog; false when cancelled.
  bool Ask(WindowRule& rule);
  void UpdateButtons();
  int RowCount() const;
  int Selected() const;
  HWND List() const;

  Settings& working_;
  std::vector<WindowRule> rules_;  // in the order of the rows
};
