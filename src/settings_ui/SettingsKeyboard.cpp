/*
 * Edits the hotkeys in assignments_, a table whose index is at once the list row and the command
 * id. OnInitDialog fills the table before the rows, because cell texts and column widths are
 * worked out from it. Selecting a row takes its entry through ShowHotkey to the field and the
 * boxes; a key press or a box click comes back through StoreIntoSelectedRow to the entry and its
 * cell. showing_ is up while the page fills these controls itself, so that the filling is not
 * taken for an edit. The working copy changes only in OnApply.
 */
#include "settings_ui/SettingsKeyboard.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "resource.h"
#include "settings/CommandNames.h"
#include "settings/HotkeyText.h"
#include "settings_ui/KeyboardAssignments.h"

namespace {

// Each pair is a check box and the modifier bit it stands for; filling, reading, enabling and
// click handling all walk this table.
const int kModifierBoxes[][2] = {{IDC_KEYBOARD_CTRL, ModCtrl},
                                 {IDC_KEYBOARD_ALT, ModAlt},
                                 {IDC_KEYBOARD_SHIFT, ModShift},
                                 {IDC_KEYBOARD_WIN, ModWin}};

// The modifiers the hotkey field records, as its flags and as ours. It cannot
// record Win: that one comes from its box alone.
const BYTE kFieldModifiers[][2] = {{HOTKEYF_CONTROL, ModCtrl}, {HOTKEYF_ALT, ModAlt}, {HOTKEYF_SHIFT, ModShift}};

// The field's value for a key with these modifiers. The extended-key flag names
// the arrows and the like as such, not as keypad keys.
WPARAM FieldValue(uint8_t key, uint8_t modifiers) {
  // Without a key the field is emptied, whatever the modifiers.
  if (!key) return 0;
  BYTE flags = HOTKEYF_EXT;
  for (const auto& m : kFieldModifiers) {
    if (modifiers & m[1]) flags |= m[0];
  }
  // Key in the low byte, flags in the high one: 'A' (0x41) with Ctrl gives 0x02 | 0x08 = 0x0A, so
  // 0x0A41.
  return MAKEWORD(key, flags);
}

// Grid lines, header drag and drop, full-row selection, one-click activation,
// flat scroll bars, label tips.
const DWORD kListStyles = LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE |
                          LVS_EX_FLATSB | LVS_EX_LABELTIP;
// What a column needs beyond its text's width.
const int kCellMargin = 14;

}  // namespace

SettingsKeyboard::SettingsKeyboard(Settings& working, int selectCommand, std::vector<Hotkey> refused)
    : win::PropertyPage(IDD_SETTINGS_KEYBOARD, "Keyboard"),
      working_(working),
      selectCommand_(selectCommand),
      refused_(std::move(refused)) {}

HWND SettingsKeyboard::List() const { return Item(IDC_KEYBOARD_LIST); }

// Gives -1 when no row is selected, so callers test the result before using it as an index.
int SettingsKeyboard::SelectedRow() const {
  return static_cast<int>(SendMessageA(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void SettingsKeyboard::OnInitDialog() {
  // The field records the key with Ctrl, Alt and Shift as they are pressed.
  SendMessageA(Item(IDC_KEYBOARD_HOTKEY), HKM_SETRULES, 0, 0);
  HWND list = List();
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, kListStyles);

  RECT client;
  GetClientRect(list, &client);
  // Starting widths only, replaced by FitColumns below: a list 300 wide has q = 100 and columns of
  // 200 and 80.
  const int q = (client.right - client.left) / 3;
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = const_cast<char*>("Command");
  column.cx = 2 * q;
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  column.pszText = const_cast<char*>("Hotkey");
  column.cx = q - 20;
  SendMessageA(list, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));

  // Must come before the rows: SetCellText returns without writing for a row the table does not
  // have yet.
  assignments_ = AssignmentsFromHotkeys(working_.Hotkeys);
  // Stays at the first row when selectCommand_ matches no command.
  int selectRow = 0;
  for (int id = 0; id < CommandCount; ++id) {
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = id;
    item.pszText = const_cast<char*>(CommandName(id).c_str());
    item.lParam = id;  // the entry's index
    const int row = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    SetCellText(row);
    if (id == selectCommand_) selectRow = row;
  }
  // Measured only now, since a vertical scroll bar that came with the rows narrows the client
  // area.
  FitColumns(true);

  AddToolTip(IDC_KEYBOARD_HOTKEY, "Press the keys here; Win comes from its box beside it");
  AddToolTip(IDC_KEYBOARD_CLEAR, "The selected command loses its hotkey");

  LVITEMA state{};
  // The mask names the bits to change and the state their new values; a bit missing from the mask
  // would be left as it was.
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, selectRow, reinterpret_cast<LPARAM>(&state));
  SendMessageA(list, LVM_ENSUREVISIBLE, selectRow, FALSE);
  ShowHotkey(selectRow);
}

// Rewrites the hotkey cell from the table, so the entry has to be stored first.
void SettingsKeyboard::SetCellText(int row) {
  if (row < 0 || row >= static_cast<int>(assignments_.size())) return;
  const std::string text = BindingDisplayText(assignments_[row], refused_);
  LVITEMA item{};
  item.iSubItem = 1;
  item.pszText = const_cast<char*>(text.c_str());
  SendMessageA(List(), LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
}

// Measures every text in the list's own font and lets KeyboardColumnWidths share out the client
// width. Without fromScratch the columns only change when the hotkey column is too narrow, so a
// width the user has dragged wider is kept.
void SettingsKeyboard::FitColumns(bool fromScratch) {
  HWND list = List();
  auto width = [&](const std::string& text) {
    return static_cast<int>(SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str()))) +
           kCellMargin;
  };
  // Entries without a key are not measured, so widestHotkey stays 0 when no command has a hotkey.
  int widestCommand = 0, widestHotkey = 0;
  for (const Hotkey& entry : assignments_) {
    widestCommand = std::max(widestCommand, width(CommandName(entry.command)));
    if (entry.key) widestHotkey = std::max(widestHotkey, width(BindingDisplayText(entry, refused_)));
  }
  RECT client;
  GetClientRect(list, &client);
  const KeyboardColumns columns = KeyboardColumnWidths(client.right - client.left, widestCommand, widestHotkey);
  // Only a marked text ever needs more room than the usual widths give.
  if (!fromScratch && static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0)) >= columns.hotkey) return;
  SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, columns.command);
  SendMessageA(list, LVM_SETCOLUMNWIDTH, 1, columns.hotkey);
}

void SettingsKeyboard::EnableEditing(bool enable) {
  EnableWindow(Item(IDC_KEYBOARD_HOTKEY), enable);
  for (const auto& box : kModifierBoxes) EnableWindow(Item(box[0]), enable);
  EnableWindow(Item(IDC_KEYBOARD_CLEAR), enable);
}

// Runs with showing_ up, because change messages from the field would otherwise store half-filled
// controls into the selected row. It ends by enabling the controls, which OnItemChanged may have
// disabled while no row was selected.
void SettingsKeyboard::ShowHotkey(int row) {
  if (row < 0 || row >= static_cast<int>(assignments_.size())) return;
  const Hotkey& entry = assignments_[row];
  showing_ = true;
  SendMessageA(Item(IDC_KEYBOARD_HOTKEY), HKM_SETHOTKEY, FieldValue(entry.key, entry.modifiers), 0);
  for (const auto& box : kModifierBoxes) {
    CheckDlgButton(hwnd(), box[0], (entry.modifiers & box[1]) ? BST_CHECKED : BST_UNCHECKED);
  }
  showing_ = false;
  EnableEditing(true);
}

// Takes the modifiers from the field to the boxes, then stores. With Win ticked, pressing Ctrl+K
// ticks Ctrl, unticks Alt and Shift and leaves Win, so the row is stored from K with Ctrl and Win.
void SettingsKeyboard::OnFieldChanged() {
  if (showing_) return;
  // What was pressed in the field ticks its boxes; the Win box stays as it is.
  const BYTE flags = HIBYTE(LOWORD(SendMessageA(Item(IDC_KEYBOARD_HOTKEY), HKM_GETHOTKEY, 0, 0)));
  showing_ = true;
  for (const auto& m : kFieldModifiers) {
    for (const auto& box : kModifierBoxes) {
      if (box[1] == m[1]) CheckDlgButton(hwnd(), box[0], (flags & m[0]) ? BST_CHECKED : BST_UNCHECKED);
    }
  }
  showing_ = false;
  StoreIntoSelectedRow();
}

// The meeting point of all edits: the key is read from the field, the modifiers from the boxes
// alone. OnFieldChanged must therefore bring the boxes up to date before calling it.
void SettingsKeyboard::StoreIntoSelectedRow() {
  if (showing_) return;
  const int row = SelectedRow();
  if (row < 0 || row >= static_cast<int>(assignments_.size())) return;
  const uint8_t key = LOBYTE(LOWORD(SendMessageA(Item(IDC_KEYBOARD_HOTKEY), HKM_GETHOTKEY, 0, 0)));
  uint8_t boxes = 0;
  for (const auto& box : kModifierBoxes) {
    if (IsDlgButtonChecked(hwnd(), box[0]) == BST_CHECKED) boxes |= static_cast<uint8_t>(box[1]);
  }
  assignments_[row] = Assignment(assignments_[row].command, key, boxes);
  // The field shows the boxes' modifiers too.
  showing_ = true;
  // After a click on a box the field still has the old modifiers. Without a key it is left alone,
  // since FieldValue would give 0 and wipe modifiers shown while the user is still pressing the
  // combination.
  if (key) SendMessageA(Item(IDC_KEYBOARD_HOTKEY), HKM_SETHOTKEY, FieldValue(key, boxes), 0);
  showing_ = false;
  SetCellText(row);
  FitColumns();
}

// Uses the problem's command id directly as the row, which holds only while the rows stand in
// command order. The row is selected before the message appears, so the user sees which one is
// meant.
bool SettingsKeyboard::RefuseHarmfulAssignments() {
  const AssignmentProblem problem = FirstAssignmentProblem(assignments_);
  if (problem.kind == AssignmentProblem::None) return false;
  HWND list = List();
  LVITEMA state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, problem.command, reinterpret_cast<LPARAM>(&state));
  SendMessageA(list, LVM_ENSUREVISIBLE, problem.command, FALSE);
  MessageBoxA(hwnd(), AssignmentProblemText(problem, assignments_).c_str(), "Keyboard", MB_OK | MB_ICONEXCLAMATION);
  return true;
}

// False keeps the user on the page.
bool SettingsKeyboard::OnKillActive() { return !RefuseHarmfulAssignments(); }

void SettingsKeyboard::OnClear() {
  showing_ = true;
  SendMessageA(Item(IDC_KEYBOARD_HOTKEY), HKM_SETHOTKEY, 0, 0);
  for (const auto& box : kModifierBoxes) CheckDlgButton(hwnd(), box[0], BST_UNCHECKED);
  // Has to be lowered before the store, which returns at once while it is up.
  showing_ = false;
  StoreIntoSelectedRow();
}

// Moving from one row to another reports the row that loses the selection as well as the one that
// gains it. If the loss comes first, the controls are disabled for a moment and ShowHotkey enables
// them again.
void SettingsKeyboard::OnItemChanged(const NMLISTVIEW& change) {
  if (!(change.uChanged & LVIF_STATE)) return;
  const bool nowSelected = (change.uNewState & LVIS_SELECTED) != 0;
  if (nowSelected && !(change.uOldState & LVIS_SELECTED)) {
    ShowHotkey(change.iItem);
  } else if (!nowSelected && SelectedRow() < 0) {
    EnableEditing(false);  // no row to store into
  }
}

// An empty table means OnInitDialog never ran, as when the user did not open this page; the
// hotkeys in the working copy then stay as they are.
LONG SettingsKeyboard::OnApply() {
  // What would harm never gets here: the page cannot be left with it, and OK
  // leaves the page on show first.
  if (!assignments_.empty()) working_.Hotkeys = HotkeysFromAssignments(assignments_);
  return PSNRET_NOERROR;
}

INT_PTR SettingsKeyboard::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (msg) {
    case WM_INITDIALOG:
      OnInitDialog();
      handled = true;
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam), code = HIWORD(wParam);
      if (id == IDC_KEYBOARD_HOTKEY && code == EN_CHANGE) OnFieldChanged();
      if (code == BN_CLICKED) {
        if (id == IDC_KEYBOARD_CLEAR) OnClear();
        // Only a user's click arrives here: CheckDlgButton changes a box without sending
        // BN_CLICKED.
        for (const auto& box : kModifierBoxes) {
          if (id == box[0]) StoreIntoSelectedRow();
        }
      }
      handled = true;
      return 0;
    }
    case WM_NOTIFY: {
      const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
      // Other notifications are left unhandled, so that the page's own, such as those for leaving
      // it and for OK, are not swallowed here.
      if (header.idFrom == IDC_KEYBOARD_LIST && header.code == LVN_ITEMCHANGED) {
        OnItemChanged(*reinterpret_cast<const NMLISTVIEW*>(lParam));
        handled = true;
      }
      return 0;
    }
    default:
      return 0;
  }
}
