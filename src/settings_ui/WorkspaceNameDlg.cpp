#include "settings_ui/WorkspaceNameDlg.h"

#include "resource.h"
#include "settings_ui/WorkspaceList.h"

namespace {
const char kTakenText[] = "This name already exists.\nEvery workspace needs a name of its own.";
const char kTakenCaption[] = "Name already exists";
}  // namespace

WorkspaceNameDlg::WorkspaceNameDlg(std::string initialName, const std::vector<std::string>* existingNames, Start start)
    : win::Dialog(IDD_WORKSPACE_NAME), name_(std::move(initialName)), existingNames_(existingNames), start_(start) {}

std::string WorkspaceNameDlg::FieldText() const {
  HWND field = Item(IDC_WORKSPACE_NAME_EDIT);
  const int length = GetWindowTextLengthA(field);
  std::string text(length + 1, '\0');
  text.resize(GetWindowTextA(field, &text[0], length + 1));
  return text;
}

void WorkspaceNameDlg::OnInitDialog() {
  HWND field = Item(IDC_WORKSPACE_NAME_EDIT);
  SetWindowTextA(field, name_.c_str());
  SendMessageA(Item(IDC_WORKSPACE_NAME_PROMPT), WM_SETFONT, reinterpret_cast<WPARAM>(TitleFont()), TRUE);
  // The focus is set here, and with it the selection: the whole proposal, or the
  // caret at the end of the text, scrolled into view.
  SetFocus(field);
  if (start_ == Start::NameSelected) {
    SendMessageA(field, EM_SETSEL, 0, -1);
  } else {
    SendMessageA(field, EM_SETSEL, 65535, 65535);
    SendMessageA(field, EM_SCROLLCARET, 0, 0);
  }
  OnNameChanged();  // an edit control set before its dialog shows may not report it
  CenterWindow(GetParent(hwnd()));
}

void WorkspaceNameDlg::OnNameChanged() {
  name_ = EnteredWorkspaceName(FieldText());
  EnableWindow(Item(IDOK), !name_.empty());
}

void WorkspaceNameDlg::OnOk() {
  name_ = EnteredWorkspaceName(FieldText());
  if (name_.empty()) return;  // Enter in the field reaches here even with OK disabled
  if (existingNames_ && WorkspaceNameTaken(*existingNames_, name_)) {
    MessageBoxA(hwnd(), kTakenText, kTakenCaption, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  EndDialog(IDOK);
}

INT_PTR WorkspaceNameDlg::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  INT_PTR result = 0;
  if (HandleColorMessage(msg, wParam, result)) {
    handled = true;
    return result;
  }
  switch (msg) {
    case WM_INITDIALOG:
      OnInitDialog();
      handled = true;
      return FALSE;  // the focus is set
    case WM_COMMAND:
      handled = true;
      switch (LOWORD(wParam)) {
        case IDC_WORKSPACE_NAME_EDIT:
          if (HIWORD(wParam) == EN_CHANGE) OnNameChanged();
          return 0;
        case IDOK:
          OnOk();
          return 0;
        case IDCANCEL:
          EndDialog(IDCANCEL);
          return 0;
        default:
          break;
      }
      handled = false;
      break;
    default:
      break;
  }
  return 0;
}
