// The small modal dialog that asks for one workspace name. With a list of
// existing names it refuses a name that is already there.
#pragma once

#include <string>
#include <vector>

#include "app/DialogMixins.h"
#include "win/Dialog.h"

class WorkspaceNameDlg : public win::Dialog, public DlgColorMixin<WorkspaceNameDlg>, public TitleFontSupport {
 public:
  // existingNames: the names a new one must differ from; nullptr for no check.
  // A proposal is selected whole, so that typing replaces it; a name to edit gets
  // the caret at its end.
  enum class Start { CaretAtEnd, NameSelected };
  WorkspaceNameDlg(std::string initialName, const std::vector<std::string>* existingNames,
                   Start start = Start::CaretAtEnd);

  // The entered name after OK.
  const std::string& Name() const { return name_; }

 protected:
  INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  void OnInitDialog();
  void OnNameChanged();
  void OnOk();
  std::string FieldText() const;

  std::string name_;
  const std::vector<std::string>* existingNames_;
  Start start_;
};
