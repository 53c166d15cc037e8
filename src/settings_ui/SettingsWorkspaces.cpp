/*
 * Edits the workspace names and remembers where each workspace came from. pageNames_ only grows
 * while the page lives, and each list row carries its index into it as item data, so rows can move
 * or vanish without the indexes changing. An index below startCount_ is a workspace that was there
 * at the start, a higher one was added on the page. OnApply walks the rows in order and turns the
 * indexes into names and origins for the working copy.
 */
#include "settings_ui/SettingsWorkspaces.h"

#include "resource.h"
#include "settings_ui/WorkspaceList.h"
#include "settings_ui/WorkspaceNameDlg.h"

namespace {
const char kEmptyText[] = "You should specify at least one workspace";
const char kEmptyCaption[] = "There are no workspaces";
}  // namespace

SettingsWorkspaces::SettingsWorkspaces(Settings& working)
    : win::PropertyPage(IDD_SETTINGS_WORKSPACES, "Workspaces"),
      working_(working),
      pageNames_(working.Workspaces),
      startCount_(working.Workspaces.size()) {
  // Unchanged unless the page applies: every workspace where it was.
  working_.WorkspaceOrigins.clear();
  // Three workspaces give 0, 1, 2.
  for (size_t i = 0; i < startCount_; ++i) working_.WorkspaceOrigins.push_back(static_cast<int32_t>(i));
}

HWND SettingsWorkspaces::List() const { return Item(IDC_WORKSPACES_LIST); }
int SettingsWorkspaces::RowCount() const { return static_cast<int>(SendMessageA(List(), LB_GETCOUNT, 0, 0)); }
int SettingsWorkspaces::Selected() const { return static_cast<int>(SendMessageA(List(), LB_GETCURSEL, 0, 0)); }

void SettingsWorkspaces::OnInitDialog() {
  for (size_t i = 0; i < pageNames_.size(); ++i) InsertRow(-1, i);
  SendMessageA(List(), LB_SETCURSEL, 0, 0);
  UpdateButtons();
}

// Shows pageNames_[index] at row, or at the end for -1, and selects it. The name must be in
// pageNames_ before the call.
void SettingsWorkspaces::InsertRow(int row, size_t index) {
  const int at =
      static_cast<int>(SendMessageA(List(), LB_INSERTSTRING, row, reinterpret_cast<LPARAM>(pageNames_[index].c_str())));
  if (at < 0) return;
  // The row's link to its workspace; OnEdit, MoveSelected and OnApply read it back.
  SendMessageA(List(), LB_SETITEMDATA, at, static_cast<LPARAM>(index));
  SendMessageA(List(), LB_SETCURSEL, at, 0);
}

bool SettingsWorkspaces::RowTextExists(const std::string& text) const {
  // The list box's own whole-text search, which ignores letter case.
  return SendMessageA(List(), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())) !=
         LB_ERR;
}

void SettingsWorkspaces::UpdateButtons() {
  const WorkspaceButtons b = WorkspaceButtonStates(RowCount(), Selected());
  EnableWindow(Item(IDC_WORKSPACES_ADD), b.add);
  EnableWindow(Item(IDC_WORKSPACES_EDIT), b.edit);
  EnableWindow(Item(IDC_WORKSPACES_UP), b.up);
  EnableWindow(Item(IDC_WORKSPACES_DOWN), b.down);
  EnableWindow(Item(IDC_WORKSPACES_REMOVE), b.remove);
}

void SettingsWorkspaces::MoveSelected(int by) {
  const WorkspaceButtons b = WorkspaceButtonStates(RowCount(), Selected());
  if (by < 0 ? !b.up : !b.down) return;  // a keyboard shortcut may come while the button is off
  const int sel = Selected();
  // Read before the deletion, which takes the item data away with the row.
  const size_t index = static_cast<size_t>(SendMessageA(List(), LB_GETITEMDATA, sel, 0));
  SendMessageA(List(), LB_DELETESTRING, sel, 0);
  // Counted without the deleted row: the first row moved down goes in at 0 + 1 = 1, behind its
  // former neighbour.
  InsertRow(sel + by, index);
  UpdateButtons();
}

void SettingsWorkspaces::OnRemove() {
  const int sel = Selected();
  if (sel < 0) return;
  SendMessageA(List(), LB_DELETESTRING, sel, 0);
  // The name stays in pageNames_: a removed name is still taken while the sheet is open.
  SendMessageA(List(), LB_SETCURSEL, SelectionAfterRemoval(sel, RowCount()), 0);
  UpdateButtons();
}

void SettingsWorkspaces::OnAdd() {
  // The limit on workspaces is checked before the user is asked for a name.
  if (!WorkspaceButtonStates(RowCount(), Selected()).add) return;
  const std::string proposal = ProposeWorkspaceName([this](const std::string& text) { return RowTextExists(text); });
  // The proposal avoids the names on show, but the dialog gets the whole of pageNames_, which also
  // holds the removed ones.
  WorkspaceNameDlg dialog(proposal, &pageNames_, WorkspaceNameDlg::Start::NameSelected);
  if (dialog.DoModal(hwnd()) != IDOK || !hwnd()) return;
  pageNames_.push_back(dialog.Name());
  InsertRow(-1, pageNames_.size() - 1);
  UpdateButtons();
}

void SettingsWorkspaces::OnEdit() {
  const int sel = Selected();
  if (sel < 0) return;
  const size_t index = static_cast<size_t>(SendMessageA(List(), LB_GETITEMDATA, sel, 0));
  // A failed LB_GETITEMDATA gives -1, which as a size_t is huge and is turned away here too.
  if (index >= pageNames_.size()) return;
  // Renaming checks only that the name is not empty.
  WorkspaceNameDlg dialog(pageNames_[index], nullptr);
  if (dialog.DoModal(hwnd()) != IDOK || !hwnd()) return;
  // Renamed in place: the index stays, and with it the workspace's origin. A new entry at the end
  // would count as an added workspace.
  pageNames_[index] = dialog.Name();
  SendMessageA(List(), LB_DELETESTRING, sel, 0);
  InsertRow(sel, index);
  UpdateButtons();
}

bool SettingsWorkspaces::RefuseEmpty() {
  if (RowCount() > 0) return false;
  MessageBoxA(hwnd(), kEmptyText, kEmptyCaption, MB_OK | MB_ICONEXCLAMATION);
  return true;
}

// The page cannot be left while the list is empty.
bool SettingsWorkspaces::OnKillActive() { return !RefuseEmpty(); }

LONG SettingsWorkspaces::OnApply() {
  // This result keeps the sheet open on this page, with the working copy unchanged.
  if (RefuseEmpty()) return PSNRET_INVALID_NOCHANGEPAGE;
  std::vector<std::string> names;
  // The manager moves each workspace's windows with it: where each row came from.
  std::vector<int32_t> origins;
  const int count = RowCount();
  // Rows past kMaxWorkspaces are not taken over.
  for (int row = 0; row < count && static_cast<int>(names.size()) < kMaxWorkspaces; ++row) {
    const size_t index = static_cast<size_t>(SendMessageA(List(), LB_GETITEMDATA, row, 0));
    if (index >= pageNames_.size()) continue;
    names.push_back(pageNames_[index]);
    // Added workspaces get -1. Starting from A, B, C, removing B, adding D (index 3) and moving it
    // to the top gives the origins -1, 0, 2; the missing 1 tells that B is gone.
    origins.push_back(index < startCount_ ? static_cast<int32_t>(index) : -1);
  }
  // Both lists have one entry per row taken over, in the same order, and must be replaced
  // together.
  working_.Workspaces = names;
  working_.WorkspaceOrigins = origins;
  return PSNRET_NOERROR;
}

void SettingsWorkspaces::OnCommand(int id, int code) {
  if (id == IDC_WORKSPACES_LIST) {
    if (code == LBN_SELCHANGE) UpdateButtons();
    // A double-click may come with no row selected; OnEdit then returns without asking.
    if (code == LBN_DBLCLK) OnEdit();
    return;
  }
  if (code != BN_CLICKED) return;
  switch (id) {
    case IDC_WORKSPACES_UP:
      OnUp();
      break;
    case IDC_WORKSPACES_DOWN:
      OnDown();
      break;
    case IDC_WORKSPACES_ADD:
      OnAdd();
      break;
    case IDC_WORKSPACES_EDIT:
      OnEdit();
      break;
    case IDC_WORKSPACES_REMOVE:
      OnRemove();
      break;
    default:
      break;
  }
}
