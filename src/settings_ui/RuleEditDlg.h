// The dialog that edits one window rule: the three pattern fields, the action,
// and the finder: the cross-hair dragged from "Pick..." onto a window fills the
// fields with that window's program, class and title.
#pragma once

#include <string>
#include <vector>

#include "settings/WindowRules.h"
#include "win/Dialog.h"

class RuleEditDlg : public win::Dialog {
 public:
  // workspaceNames: the names the action list shows beside the workspace numbers.
  RuleEditDlg(const WindowRule& rule, const std::vector<std::string>& workspaceNames);

  // The rule after OK: the fields without white space at either end.
  const WindowRule& Rule() const { return rule_; }

  // The action list's entries in order: workspaces 1 to 10, then sticky and ignore.
  static std::vector<std::string> ActionTexts(const std::vector<std::string>& workspaceNames);

 protected:
  INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  void OnInitDialog();
  void OnFieldChanged();
  void OnOk();
  // The finder: a press on it starts the drag, the release picks the window under it.
  bool OnButtonDown(POINT client);
  void OnButtonUp(POINT client);
  void EndDrag();
  WindowRule Entered() const;
  std::string Field(int id) const;

  WindowRule rule_;
  std::vector<std::string> workspaceNames_;
  bool dragging_ = false;
  HICON finderIcon_ = nullptr;
};
