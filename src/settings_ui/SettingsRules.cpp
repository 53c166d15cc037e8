/*
 * Keeps the list box and rules_ in step: row i shows rules_[i], and every insertion, removal or
 * move changes both. InsertRow is the common way in, used for filling, adding, editing and moving.
 * The changes stay in the page until OnApply copies rules_ to the working copy. Code that changes
 * the selection calls UpdateButtons itself, because LB_SETCURSEL sends no LBN_SELCHANGE.
 */
#include "settings_ui/SettingsRules.h"

#include "resource.h"
#include "settings_ui/RuleEditDlg.h"
#include "settings_ui/WorkspaceList.h"
#include "win/Handles.h"

SettingsRules::SettingsRules(Settings& working)
    : win::PropertyPage(IDD_SETTINGS_RULES, "Rules"), working_(working), rules_(working.Rules) {}

std::string SettingsRules::RowText(const WindowRule& rule) {
  // The line of the file after its action word, behind the action as the page names it.
  const std::string text = RuleText(rule);
  // The colon itself is kept from the text; a text without one still gives the action followed by
  // ":".
  const size_t colon = text.find(':');
  return RuleActionText(rule) + (colon == std::string::npos ? std::string(":") : text.substr(colon));
}

HWND SettingsRules::List() const { return Item(IDC_RULES_LIST); }
int SettingsRules::RowCount() const { return static_cast<int>(SendMessageA(List(), LB_GETCOUNT, 0, 0)); }
int SettingsRules::Selected() const { return static_cast<int>(SendMessageA(List(), LB_GETCURSEL, 0, 0)); }

void SettingsRules::OnInitDialog() {
  // InsertRow adds to rules_ as well, so the rules are copied out and rules_ emptied first;
  // otherwise each would be there twice.
  const std::vector<WindowRule> rules = rules_;
  rules_.clear();
  for (const WindowRule& rule : rules) InsertRow(-1, rule);
  FitScrollWidth();
  // Each insertion selected its own row, so the selection goes back to the first.
  SendMessageA(List(), LB_SETCURSEL, 0, 0);
  UpdateButtons();
}

void SettingsRules::InsertRow(int row, const WindowRule& rule) {
  const int at = static_cast<int>(
      SendMessageA(List(), LB_INSERTSTRING, row, reinterpret_cast<LPARAM>(RowText(rule).c_str())));
  // A negative result is a list box error; rules_ is then left alone, or its indexes would no
  // longer match the rows.
  if (at < 0) return;
  rules_.insert(rules_.begin() + at, rule);
  SendMessageA(List(), LB_SETCURSEL, at, 0);
  FitScrollWidth();
}

void SettingsRules::FitScrollWidth() {
  // Rows longer than the list scroll sideways; with none, there is no scroll bar.
  HWND list = List();
  int widest = 0;
  {
    // The block gives back the font and then the device context before the list is changed.
    win::WindowDC dc(list);
    if (!dc.Get()) return;
    win::SelectScope font(dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
    for (const WindowRule& rule : rules_) {
      const std::string text = RowText(rule);
      SIZE size{};
      if (GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size) && size.cx > widest)
        widest = size.cx;
    }
  }
  // An edge is added on both sides: a widest row of 240 with edges of 2 gives 244.
  SendMessageA(list, LB_SETHORIZONTALEXTENT, widest ? widest + 2 * GetSystemMetrics(SM_CXEDGE) : 0, 0);
}

void SettingsRules::UpdateButtons() {
  // As on the workspaces page, but there is no limit to the rules.
  const WorkspaceButtons b = WorkspaceButtonStates(RowCount(), Selected());
  EnableWindow(Item(IDC_RULES_EDIT), b.edit);
  EnableWindow(Item(IDC_RULES_UP), b.up);
  EnableWindow(Item(IDC_RULES_DOWN), b.down);
  EnableWindow(Item(IDC_RULES_REMOVE), b.remove);
}

bool SettingsRules::Ask(WindowRule& rule) {
  RuleEditDlg dialog(rule, working_.Workspaces);
  // The page's window may be gone by the time the dialog returns; the answer then counts as a
  // cancel.
  if (dialog.DoModal(hwnd()) != IDOK || !hwnd()) return false;
  rule = dialog.Rule();
  return true;
}

void SettingsRules::OnAdd() {
  WindowRule rule;
  if (!Ask(rule)) return;
  InsertRow(-1, rule);
  UpdateButtons();
}

void SettingsRules::OnEdit() {
  const int sel = Selected();
  // Without a selection the list box answers -1, which ends here.
  if (sel < 0 || static_cast<size_t>(sel) >= rules_.size()) return;
  WindowRule rule = rules_[sel];
  if (!Ask(rule)) return;
  // The row is replaced only after OK, so cancelling leaves list and rules_ untouched.
  SendMessageA(List(), LB_DELETESTRING, sel, 0);
  rules_.erase(rules_.begin() + sel);
  InsertRow(sel, rule);
  UpdateButtons();
}

void SettingsRules::OnRemove() {
  const int sel = Selected();
  if (sel < 0 || static_cast<size_t>(sel) >= rules_.size()) return;
  SendMessageA(List(), LB_DELETESTRING, sel, 0);
  rules_.erase(rules_.begin() + sel);
  // RowCount is asked after the deletion and so gives the rows that are left.
  SendMessageA(List(), LB_SETCURSEL, SelectionAfterRemoval(sel, RowCount()), 0);
  FitScrollWidth();
  UpdateButtons();
}

void SettingsRules::MoveSelected(int by) {
  const WorkspaceButtons b = WorkspaceButtonStates(RowCount(), Selected());
  if (by < 0 ? !b.up : !b.down) return;
  const int sel = Selected();
  const WindowRule rule = rules_[sel];
  SendMessageA(List(), LB_DELETESTRING, sel, 0);
  rules_.erase(rules_.begin() + sel);
  // The target is counted with the row already taken out: moving B down in A, B, C leaves A, C,
  // and inserting at 1 + 1 = 2 gives A, C, B.
  InsertRow(sel + by, rule);
  UpdateButtons();
}

LONG SettingsRules::OnApply() {
  working_.Rules = rules_;
  return PSNRET_NOERROR;
}

void SettingsRules::OnCommand(int id, int code) {
  if (id == IDC_RULES_LIST) {
    if (code == LBN_SELCHANGE) UpdateButtons();
    if (code == LBN_DBLCLK) OnEdit();
    return;
  }
  if (code != BN_CLICKED) return;
  switch (id) {
    case IDC_RULES_UP:
      MoveSelected(-1);
      break;
    case IDC_RULES_DOWN:
      MoveSelected(+1);
      break;
    case IDC_RULES_ADD:
      OnAdd();
      break;
    case IDC_RULES_EDIT:
      OnEdit();
      break;
    case IDC_RULES_REMOVE:
      OnRemove();
      break;
    default:
      break;
  }
}
