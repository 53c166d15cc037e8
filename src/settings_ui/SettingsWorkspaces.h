// The "Workspaces" page: adds, renames, removes and reorders the workspace names
// and writes them into the sheet's working copy at OK, with the position each
// entry had before (WorkspaceOrigins), so that the windows of a workspace move with
// it.
#pragma once

#include <string>
#include <vector>

#include "settings/Settings.h"
#include "win/PropertyPage.h"

class SettingsWorkspaces : public win::PropertyPage {
 public:
  explicit SettingsWorkspaces(Settings& working);

  // Every name the page has known, by index; rows refer to them by item data.
  // Entries are only appended or overwritten, so an index stays valid.
  const std::vector<std::string>& PageNames() const { return pageNames_; }

 protected:
  bool OnKillActive() override;
  LONG OnApply() override;
  void OnInitDialog() override;
  void OnCommand(int id, int code) override;

 private:
  void OnUp() { MoveSelected(-1); }
  void OnDown() { MoveSelected(+1); }
  void OnAdd();
  void OnEdit();
  void OnRemove();

  void MoveSelected(int by);
  // Puts a row with the text of pageNames_[index] at position row (-1: at the end)
  // and selects it.
  void InsertRow(int row, size_t index);
  bool RowTextExists(const std::string& text) const;
  // The list may not be left or applied empty; says so when it is.
  bool RefuseEmpty();
  void UpdateButtons();
  int RowCount() const;
  int Selected() const;
  HWND List() const;

  Settings& working_;
  std::vector<std::string> pageNames_;
  size_t startCount_;  // pageNames_ up to here are the workspaces the page started with
};
