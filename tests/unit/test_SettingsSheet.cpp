// The settings sheet and its pages with real dialogs in this process, driven from
// inside their modal loops: the controls are clicked, typed into and read the
// way the user's actions reach them.
#include "settings_ui/SettingsSheet.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "ModalScript.h"
#include "app/Application.h"
#include "app/IApplicationPart.h"
#include "notify/QuickInfoPart.h"
#include "resource.h"
#include "settings/CommandNames.h"
#include "app/SettingsStorage.h"
#include "settings/SettingsFile.h"
#include "settings_ui/AutoStart.h"
#include "settings_ui/SettingsKeyboard.h"

namespace qs::test {
namespace {

const char kSheetCaption[] = "Quintessador Settings";
const char kNameCaption[] = "Workspace";

// --- the controls as the user works them ---------------------------------------

void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

std::vector<std::string> ListRows(HWND list) {
  std::vector<std::string> rows;
  const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[256] = "";
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    rows.push_back(text);
  }
  return rows;
}

// A press and release of the left button on a row, as a click brings them.
void ClickRow(HWND list, int row, bool twice = false) {
  RECT r;
  SendMessageA(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(list, WM_LBUTTONUP, 0, at);
  if (twice) {
    SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
  }
}

std::string Text(HWND window) {
  char text[512] = "";
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

std::string CellText(HWND list, int row, int column) {
  char text[256] = "";
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof(text);
  SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
  return text;
}

int SelectedRow(HWND list) {
  return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void SelectRow(HWND list, int row) {
  LVITEMA state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
}

// A message box of this thread: a dialog with the box's text control.
HWND ThreadMessageBox() {
  for (HWND dialog : ThreadDialogs()) {
    if (GetDlgItem(dialog, 0xFFFF)) return dialog;
  }
  return nullptr;
}

HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }
void PressSheet(HWND sheet, int button) { SendMessageA(sheet, PSM_PRESSBUTTON, button, 0); }

// The name dialog: the text it proposes, then a name typed in and OK pressed.
struct NameDialogProbe {
  std::string proposed;
  bool okEnabled = false;
};

// --- fixtures -------------------------------------------------------------------

Settings Defaults() {
  Settings s;
  s.SetDefaults();
  return s;
}

class SheetTest : public testing::Test {
 protected:
  // Opens the sheet on the working copy and runs the script inside it.
  INT_PTR RunSheet(int startPage = kWorkspacesPage, int selectCommand = NoCommandId) {
    sheet = std::make_unique<SettingsSheet>(working, startPage, selectCommand);
    script.Run();
    return sheet->DoModal(nullptr);
  }
  HWND Page(int id) const { return sheet->Page(id)->hwnd(); }
  HWND WorkspaceList() const { return GetDlgItem(Page(kWorkspacesPage), IDC_WORKSPACES_LIST); }

  // Steps that press Add (or Edit), wait for the name dialog and type a name into it.
  void AddName(const std::string& name, NameDialogProbe* probe = nullptr, int button = IDC_WORKSPACES_ADD) {
    script.Then([this, button] { Click(Page(kWorkspacesPage), button); })
        .WaitUntil([] { return ThreadDialog(kNameCaption) != nullptr; }, "the name dialog")
        .Then([probe, name] {
          HWND dialog = ThreadDialog(kNameCaption);
          HWND edit = GetDlgItem(dialog, IDC_WORKSPACE_NAME_EDIT);
          if (probe) {
            probe->proposed = Text(edit);
            probe->okEnabled = Enabled(dialog, IDOK);
          }
          SetWindowTextA(edit, name.c_str());
          Click(dialog, IDOK);
        });
  }
  // Steps that wait for a message box, note its caption and text, and close it.
  void CloseMessageBox(std::string* caption, std::string* text) {
    script.WaitUntil([] { return ThreadMessageBox() != nullptr; }, "a message box")
        .Then([caption, text] {
          HWND box = ThreadMessageBox();
          *caption = Text(box);
          *text = MessageBoxText(box);
          PostMessageA(box, WM_COMMAND, IDOK, 0);
        })
        .WaitUntil([] { return ThreadMessageBox() == nullptr; }, "the box to close");
  }
  // A last step that leaves nothing open whatever happened before.
  void FinishWith(int button) {
    script.Then([this, button] {
      for (HWND dialog : ThreadDialogs(nullptr, false)) {
        if (dialog != sheet->hwnd()) EndDialog(dialog, IDCANCEL);
      }
      if (sheet->IsOpen()) PressSheet(sheet->hwnd(), button);
    });
  }

  Settings working = Defaults();
  std::unique_ptr<SettingsSheet> sheet;
  ModalScript script;
};

// --- the sheet ------------------------------------------------------------------

TEST_F(SheetTest, ThePagesStandInTheTablesOrderAndTheAskedPageOpensFirst) {
  std::vector<std::string> tabs;
  HWND firstShown = nullptr;
  script.Then([&] {
    HWND s = sheet->hwnd();
    EXPECT_EQ(Text(s), kSheetCaption);
    HWND tabControl = reinterpret_cast<HWND>(SendMessageA(s, PSM_GETTABCONTROL, 0, 0));
    const int count = static_cast<int>(SendMessageA(tabControl, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char title[64] = "";
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = title;
      item.cchTextMax = sizeof(title);
      SendMessageA(tabControl, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
      tabs.push_back(title);
    }
    firstShown = CurrentPage(s) == Page(kMiscPage) ? s : nullptr;
  });
  FinishWith(PSBTN_CANCEL);
  EXPECT_EQ(RunSheet(kMiscPage), 0);
  const std::vector<int> ids = sheet->PageIds();
  ASSERT_EQ(ids.size(), tabs.size());
  // The pages that exist, in the order Workspaces, Keyboard, Mouse, Information, Miscellaneous.
  const char* titles[] = {"Workspaces", "Keyboard", "Mouse Enhancement", "Information Window", "Miscellaneous"};
  for (size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(tabs[i], titles[ids[i]]);
    if (i > 0) {
      EXPECT_LT(ids[i - 1], ids[i]);
    }
  }
  EXPECT_EQ(ids.front(), kWorkspacesPage);
  EXPECT_EQ(ids.back(), kMiscPage);
  EXPECT_TRUE(firstShown) << "the miscellaneous page opens first";
}

TEST_F(SheetTest, APageTheSheetLacksOpensTheFirstOne) {
  // An index no page has, as a link into a page still to come would ask for.
  bool firstShown = false;
  script.Then([&] { firstShown = CurrentPage(sheet->hwnd()) == Page(kWorkspacesPage); });
  FinishWith(PSBTN_CANCEL);
  RunSheet(7);
  EXPECT_TRUE(firstShown);
}

// --- the workspaces page --------------------------------------------------------

TEST_F(SheetTest, UpAndDownMoveTheSelectedNameAndOkWritesTheNewOrder) {
  std::vector<std::string> initial;
  bool upAtFirst = true, downAtFirst = false, upAtTop = true;
  script
      .Then([&] {
        initial = ListRows(WorkspaceList());
        upAtFirst = Enabled(Page(kWorkspacesPage), IDC_WORKSPACES_UP);
        downAtFirst = Enabled(Page(kWorkspacesPage), IDC_WORKSPACES_DOWN);
        ClickRow(WorkspaceList(), 2);  // Internet
        Click(Page(kWorkspacesPage), IDC_WORKSPACES_UP);
        Click(Page(kWorkspacesPage), IDC_WORKSPACES_UP);
        upAtTop = Enabled(Page(kWorkspacesPage), IDC_WORKSPACES_UP);
        ClickRow(WorkspaceList(), 2);  // E-Mail
        Click(Page(kWorkspacesPage), IDC_WORKSPACES_DOWN);
      })
      .Then([&] {
        EXPECT_EQ(SendMessageA(WorkspaceList(), LB_GETCURSEL, 0, 0), 3) << "the moved row stays selected";
        EXPECT_FALSE(Enabled(Page(kWorkspacesPage), IDC_WORKSPACES_DOWN)) << "on the last row";
        PressSheet(sheet->hwnd(), PSBTN_OK);
      });
  FinishWith(PSBTN_CANCEL);
  EXPECT_GE(RunSheet(), 1);
  EXPECT_EQ(initial, (std::vector<std::string>{"Work", "E-Mail", "Internet", "Entertainment"}));
  EXPECT_FALSE(upAtFirst);
  EXPECT_TRUE(downAtFirst);
  EXPECT_FALSE(upAtTop);
  EXPECT_EQ(working.Workspaces, (std::vector<std::string>{"Internet", "Work", "Entertainment", "E-Mail"}));
}

TEST_F(SheetTest, AddProposesAFreeNameAndRefusesOneThatIsTakenOrWasRemoved) {
  NameDialogProbe first, second;
  std::string caption, text, removedCaption, removedText;
  AddName("  Games  ", &first);  // kept without the blanks around it
  AddName("Games", &second);
  CloseMessageBox(&caption, &text);
  script.Then([&] {
    // Still open for another try: other letter case is another name.
    HWND dialog = ThreadDialog(kNameCaption);
    EXPECT_TRUE(dialog) << "the dialog stays open";
    SetWindowTextA(GetDlgItem(dialog, IDC_WORKSPACE_NAME_EDIT), "games");
    Click(dialog, IDOK);
  });
  script.Then([&] { Click(Page(kWorkspacesPage), IDC_WORKSPACES_REMOVE); });  // "games" again
  AddName("games");
  CloseMessageBox(&removedCaption, &removedText);
  script.Then([&] { Click(ThreadDialog(kNameCaption), IDCANCEL); }).Then([&] { PressSheet(sheet->hwnd(), PSBTN_OK); });
  FinishWith(PSBTN_CANCEL);
  EXPECT_GE(RunSheet(), 1);
  EXPECT_EQ(first.proposed, "New Workspace");
  EXPECT_TRUE(first.okEnabled);
  EXPECT_EQ(second.proposed, "New Workspace");
  EXPECT_EQ(caption, "Name already exists");
  EXPECT_EQ(text, "Provided name already exists.\nWorkspace should have an unique not empty name.");
  EXPECT_EQ(removedCaption, caption) << "a removed name stays taken while the sheet is open";
  EXPECT_EQ(working.Workspaces, (std::vector<std::string>{"Work", "E-Mail", "Internet", "Entertainment", "Games"}));
}

TEST_F(SheetTest, TheProposalSkipsANameARowHoldsInAnyLetterCase) {
  working.Workspaces = {"Work", "new workspace"};
  NameDialogProbe probe;
  AddName("Games", &probe);
  script.Then([&] { PressSheet(sheet->hwnd(), PSBTN_CANCEL); });
  FinishWith(PSBTN_CANCEL);
  EXPECT_EQ(RunSheet(), 0);
  EXPECT_EQ(probe.proposed, "New Workspace (1)");
  EXPECT_EQ(working.Workspaces, (std::vector<std::string>{"Work", "new workspace"})) << "Cancel writes nothing";
}

TEST_F(SheetTest, TheNameDialogNeedsANameAndEditTakesAnyOtherRowsName) {
  bool okWithBlanks = true, okWithName = false;
  std::string edited, caretAt;
  script
      .Then([&] { ClickRow(WorkspaceList(), 1, true); })  // a double click edits
      .WaitUntil([] { return ThreadDialog(kNameCaption) != nullptr; }, "the name dialog")
      .Then([&] {
        HWND dialog = ThreadDialog(kNameCaption);
        HWND edit = GetDlgItem(dialog, IDC_WORKSPACE_NAME_EDIT);
        edited = Text(edit);
        DWORD start = 0, end = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        caretAt = std::to_string(start) + "-" + std::to_string(end);
        SetWindowTextA(edit, "   ");
        okWithBlanks = Enabled(dialog, IDOK);
        Click(dialog, IDOK);  // refused quietly: the dialog stays
        SetWindowTextA(edit, "Work");
        okWithName = Enabled(dialog, IDOK);
        Click(dialog, IDOK);
      })
      .Then([&] { PressSheet(sheet->hwnd(), PSBTN_OK); });
  FinishWith(PSBTN_CANCEL);
  EXPECT_GE(RunSheet(), 1);
  EXPECT_EQ(edited, "E-Mail");
  EXPECT_EQ(caretAt, "6-6") << "the caret at the end";
  EXPECT_FALSE(okWithBlanks);
  EXPECT_TRUE(okWithName);
  EXPECT_EQ(working.Workspaces, (std::vector<std::string>{"Work", "Work", "Internet", "Entertainment"}));
}

TEST_F(SheetTest, RemovingSelectsTheNextRowAndAnEmptyListCanNeitherBeLeftNorApplied) {
  working.Workspaces = {"A", "B", "C"};
  std::vector<int> selections;
  bool onlyAdd = false;
  std::string leaveCaption, leaveText, okCaption, okText;
  bool stayed = false;
  script.Then([&] {
    HWND page = Page(kWorkspacesPage);
    ClickRow(WorkspaceList(), 1);
    Click(page, IDC_WORKSPACES_REMOVE);  // a middle row: C moves into its place
    selections.push_back(static_cast<int>(SendMessageA(WorkspaceList(), LB_GETCURSEL, 0, 0)));
    Click(page, IDC_WORKSPACES_REMOVE);  // the last row: the new last row
    selections.push_back(static_cast<int>(SendMessageA(WorkspaceList(), LB_GETCURSEL, 0, 0)));
    Click(page, IDC_WORKSPACES_REMOVE);  // the only row: nothing
    selections.push_back(static_cast<int>(SendMessageA(WorkspaceList(), LB_GETCURSEL, 0, 0)));
    onlyAdd = Enabled(page, IDC_WORKSPACES_ADD) && !Enabled(page, IDC_WORKSPACES_EDIT) &&
              !Enabled(page, IDC_WORKSPACES_UP) && !Enabled(page, IDC_WORKSPACES_DOWN) &&
              !Enabled(page, IDC_WORKSPACES_REMOVE);
  });
  script.Then([&] { SendMessageA(sheet->hwnd(), PSM_SETCURSEL, 1, 0); });
  CloseMessageBox(&leaveCaption, &leaveText);
  script.Then([&] {
    stayed = CurrentPage(sheet->hwnd()) == Page(kWorkspacesPage);
    PressSheet(sheet->hwnd(), PSBTN_OK);
  });
  CloseMessageBox(&okCaption, &okText);
  script.Then([&] {
    EXPECT_TRUE(sheet->IsOpen()) << "OK does not close the sheet on an empty list";
    PressSheet(sheet->hwnd(), PSBTN_CANCEL);
  });
  FinishWith(PSBTN_CANCEL);
  EXPECT_EQ(RunSheet(), 0);
  EXPECT_EQ(selections, (std::vector<int>{1, 0, -1}));
  EXPECT_TRUE(onlyAdd);
  EXPECT_EQ(leaveCaption, "There are no workspaces");
  EXPECT_EQ(leaveText, "You should specify at least one workspace");
  EXPECT_TRUE(stayed) << "the user stays on the page";
  EXPECT_EQ(okCaption, leaveCaption);
  EXPECT_EQ(working.Workspaces, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(SheetTest, ATenthNameCanBeAddedAndThenAddIsOff) {
  working.Workspaces = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  bool addBefore = false, addAfter = true;
  script.Then([&] { addBefore = Enabled(Page(kWorkspacesPage), IDC_WORKSPACES_ADD); });
  AddName("10");
  script.Then([&] {
    addAfter = Enabled(Page(kWorkspacesPage), IDC_WORKSPACES_ADD);
    // A click that still arrives adds nothing.
    SendMessageA(Page(kWorkspacesPage), WM_COMMAND, MAKEWPARAM(IDC_WORKSPACES_ADD, BN_CLICKED), 0);
    PressSheet(sheet->hwnd(), PSBTN_OK);
  });
  FinishWith(PSBTN_CANCEL);
  EXPECT_GE(RunSheet(), 1);
  EXPECT_TRUE(addBefore);
  EXPECT_FALSE(addAfter);
  ASSERT_EQ(working.Workspaces.size(), 10u);
  EXPECT_EQ(working.Workspaces.back(), "10");
}

// --- the keyboard page ----------------------------------------------------------

class KeyboardPageTest : public SheetTest {
 protected:
  HWND Keyboard() const { return Page(kKeyboardPage); }
  HWND List() const { return GetDlgItem(Keyboard(), IDC_KEYBOARD_LIST); }
  HWND Field() const { return GetDlgItem(Keyboard(), IDC_KEYBOARD_HOTKEY); }
  WORD FieldHotkey() const { return LOWORD(SendMessageA(Field(), HKM_GETHOTKEY, 0, 0)); }
};

TEST_F(KeyboardPageTest, OneRowPerCommandInTwoColumnsWithThePreselectedCommandShown) {
  std::vector<std::string> names, hotkeys;
  int commandWidth = 0, hotkeyWidth = 0, third = 0, selected = -1;
  WORD field = 0;
  bool win = false, ctrl = true;
  script.Then([&] {
    for (int row = 0; row < 18; ++row) {
      names.push_back(CellText(List(), row, 0));
      hotkeys.push_back(CellText(List(), row, 1));
    }
    RECT client;
    GetClientRect(List(), &client);
    third = client.right / 3;
    commandWidth = static_cast<int>(SendMessageA(List(), LVM_GETCOLUMNWIDTH, 0, 0));
    hotkeyWidth = static_cast<int>(SendMessageA(List(), LVM_GETCOLUMNWIDTH, 1, 0));
    selected = SelectedRow(List());
    field = FieldHotkey();
    win = Checked(Keyboard(), IDC_KEYBOARD_WIN);
    ctrl = Checked(Keyboard(), IDC_KEYBOARD_CTRL);
  });
  FinishWith(PSBTN_CANCEL);
  RunSheet(kKeyboardPage, MoveToCommandId);
  ASSERT_EQ(names.size(), 18u);
  for (int id = 0; id < 18; ++id) EXPECT_EQ(names[id], CommandName(id));
  EXPECT_EQ(hotkeys,
            (std::vector<std::string>{"Win+1", "Win+2", "Win+3", "Win+4", "", "", "", "", "", "", "Ctrl+Alt+Left",
                                      "Ctrl+Alt+Right", "", "Win+A", "Win+Down", "Win+Up", "", ""}));
  EXPECT_EQ(commandWidth, 2 * third);
  EXPECT_EQ(hotkeyWidth, third - 20);
  EXPECT_EQ(selected, MoveToCommandId);
  EXPECT_EQ(LOBYTE(field), 'A');
  EXPECT_EQ(HIBYTE(field), HOTKEYF_EXT);
  EXPECT_TRUE(win);
  EXPECT_FALSE(ctrl);
}

TEST_F(KeyboardPageTest, WithoutACommandTheFirstRowIsSelected) {
  int selected = -1;
  script.Then([&] { selected = SelectedRow(List()); });
  FinishWith(PSBTN_CANCEL);
  RunSheet(kKeyboardPage, NoCommandId);
  EXPECT_EQ(selected, 0);
}

TEST_F(KeyboardPageTest, TheFieldRecordsOnlyTheKeyAndTheBoxesGiveTheModifiers) {
  std::string cellAfterTyping, cellAfterWin;
  WORD field = 0xFFFF;
  script
      .Then([&] {
        SelectRow(List(), NextDesktopCommandId);
        SetForegroundWindow(sheet->hwnd());
        SetFocus(Field());
        PressKeyWithModifiers('K', true, true, false, false);  // Ctrl+Alt+K typed into the field
      })
      .WaitUntil([&] { return LOBYTE(FieldHotkey()) == 'K'; }, "the typed key")
      .Then([&] {
        field = FieldHotkey();
        cellAfterTyping = CellText(List(), NextDesktopCommandId, 1);
        // Ctrl+Alt+Right was shown: the boxes still hold Ctrl and Alt; make it Win alone.
        Click(Keyboard(), IDC_KEYBOARD_CTRL);
        Click(Keyboard(), IDC_KEYBOARD_ALT);
        Click(Keyboard(), IDC_KEYBOARD_WIN);
        cellAfterWin = CellText(List(), NextDesktopCommandId, 1);
        PressSheet(sheet->hwnd(), PSBTN_OK);
      });
  FinishWith(PSBTN_CANCEL);
  EXPECT_GE(RunSheet(kKeyboardPage), 1);
  EXPECT_EQ(HIBYTE(field) & (HOTKEYF_CONTROL | HOTKEYF_ALT | HOTKEYF_SHIFT), 0) << "no modifier in the field";
  EXPECT_EQ(cellAfterTyping, "Ctrl+Alt+K");
  EXPECT_EQ(cellAfterWin, "Win+K");
  // Written in command order.
  std::vector<int> order;
  for (const Hotkey& h : working.Hotkeys) order.push_back(h.command);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 10, 11, 13, 14, 15}));
  EXPECT_EQ(working.Hotkeys[5].key, 'K');
  EXPECT_EQ(working.Hotkeys[5].modifiers, ModWin);
}

TEST_F(KeyboardPageTest, BoxesWithoutAKeyStoreNothingAndClearTakesTheHotkeyAway) {
  std::string emptyRowCell = "?", clearedCell = "?";
  WORD clearedField = 1;
  bool boxesClear = false;
  script.Then([&] {
    SelectRow(List(), 4);  // no hotkey
    Click(Keyboard(), IDC_KEYBOARD_CTRL);
    Click(Keyboard(), IDC_KEYBOARD_WIN);
    emptyRowCell = CellText(List(), 4, 1);
    SelectRow(List(), MoveToCommandId);  // Win+A
    Click(Keyboard(), IDC_KEYBOARD_CLEAR);
    clearedCell = CellText(List(), MoveToCommandId, 1);
    clearedField = FieldHotkey();
    boxesClear = !Checked(Keyboard(), IDC_KEYBOARD_WIN) && !Checked(Keyboard(), IDC_KEYBOARD_CTRL);
    PressSheet(sheet->hwnd(), PSBTN_OK);
  });
  FinishWith(PSBTN_CANCEL);
  EXPECT_GE(RunSheet(kKeyboardPage), 1);
  EXPECT_EQ(emptyRowCell, "");
  EXPECT_EQ(clearedCell, "");
  EXPECT_EQ(clearedField, 0);
  EXPECT_TRUE(boxesClear);
  for (const Hotkey& h : working.Hotkeys) {
    EXPECT_NE(h.command, 4);
    EXPECT_NE(h.command, MoveToCommandId);
  }
  EXPECT_EQ(working.Hotkeys.size(), 8u);
}

TEST_F(KeyboardPageTest, APageNeverShownLeavesTheHotkeysAsTheyWere) {
  working.Hotkeys = {{11, 'N', ModWin}, {11, 'M', ModWin}, {30, 'X', ModWin}};
  script.Then([&] { PressSheet(sheet->hwnd(), PSBTN_OK); });
  FinishWith(PSBTN_CANCEL);
  EXPECT_GE(RunSheet(kWorkspacesPage), 1);
  ASSERT_EQ(working.Hotkeys.size(), 3u);
  EXPECT_EQ(working.Hotkeys[2].command, 30);
}

// The page on a sheet of its own, to hand it the refused bindings.
TEST(KeyboardPageMarks, ARefusedBindingIsMarkedAndTheMarkFollowsTheEdits) {
  Settings working = Defaults();
  win::PropertySheet sheet("Marks");
  SettingsKeyboard page(working, NextDesktopCommandId, {{NextDesktopCommandId, VK_RIGHT, ModCtrl | ModAlt}});
  sheet.AddPage(page);
  std::string marked, withShift, back;
  int width = 0, needed = 0;
  ModalScript script;
  script.Then([&] {
    HWND list = GetDlgItem(page.hwnd(), IDC_KEYBOARD_LIST);
    marked = CellText(list, NextDesktopCommandId, 1);
    width = static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0));
    needed = static_cast<int>(SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(marked.c_str())));
    Click(page.hwnd(), IDC_KEYBOARD_SHIFT);
    withShift = CellText(list, NextDesktopCommandId, 1);
    Click(page.hwnd(), IDC_KEYBOARD_SHIFT);
    back = CellText(list, NextDesktopCommandId, 1);
    PressSheet(sheet.hwnd(), PSBTN_CANCEL);
  });
  script.Run();
  sheet.DoModal(nullptr);
  EXPECT_EQ(marked, "Ctrl+Alt+Right (in use by another program)");
  EXPECT_GE(width, needed) << "the mark is not cut off";
  EXPECT_EQ(withShift, "Ctrl+Alt+Shift+Right");
  EXPECT_EQ(back, marked);
}

// --- the miscellaneous page -----------------------------------------------------

std::string RunValue() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
  char data[600] = "";
  DWORD size = sizeof(data), type = 0;
  const LONG result = RegQueryValueExA(key, kRunValueName, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return "<none>";
  return type == REG_SZ ? std::string(data) : "<not a string>";
}

class MiscPageTest : public SheetTest {
 protected:
  void SetUp() override { SetAutoStartEntry(false); }
  void TearDown() override { SetAutoStartEntry(false); }
  void OkWithBox(bool checked, bool* shownChecked) {
    script.Then([this, checked, shownChecked] {
      HWND page = Page(kMiscPage);
      *shownChecked = Checked(page, IDC_MISC_AUTOSTART);
      if (*shownChecked != checked) Click(page, IDC_MISC_AUTOSTART);
      PressSheet(sheet->hwnd(), PSBTN_OK);
    });
    FinishWith(PSBTN_CANCEL);
  }
};

TEST_F(MiscPageTest, TheBoxWritesTheQuotedProgramPathAndUncheckingRemovesIt) {
  char self[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, self, sizeof(self));
  working.AutoStartWithOS = false;
  bool shown = true;
  OkWithBox(true, &shown);
  EXPECT_GE(RunSheet(kMiscPage), 1);
  EXPECT_FALSE(shown);
  EXPECT_TRUE(working.AutoStartWithOS);
  EXPECT_EQ(RunValue(), "\"" + std::string(self) + "\"");

  script.Clear();
  OkWithBox(false, &shown);
  EXPECT_GE(RunSheet(kMiscPage), 1);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(working.AutoStartWithOS);
  EXPECT_EQ(RunValue(), "<none>");
}

TEST_F(MiscPageTest, CancelAndAPageNeverShownTouchNeitherTheFlagNorTheRegistry) {
  working.AutoStartWithOS = true;  // the defaults: checked, though no entry exists yet
  script.Then([&] { PressSheet(sheet->hwnd(), PSBTN_OK); });
  FinishWith(PSBTN_CANCEL);
  EXPECT_GE(RunSheet(kWorkspacesPage), 1);
  EXPECT_EQ(RunValue(), "<none>");

  script.Clear();
  bool shown = false;
  script.Then([&] {
    shown = Checked(Page(kMiscPage), IDC_MISC_AUTOSTART);
    Click(Page(kMiscPage), IDC_MISC_AUTOSTART);
    PressSheet(sheet->hwnd(), PSBTN_CANCEL);
  });
  FinishWith(PSBTN_CANCEL);
  EXPECT_EQ(RunSheet(kMiscPage), 0);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(working.AutoStartWithOS);
  EXPECT_EQ(RunValue(), "<none>");
}

TEST(AutoStartEntry, IsThePathInDoubleQuotes) {
  EXPECT_EQ(RunEntryFor("C:\\Program Files\\Quintessador\\Quintessador.exe"),
            "\"C:\\Program Files\\Quintessador\\Quintessador.exe\"");
}

// --- ShowSettings ---------------------------------------------------------------

std::vector<std::string> journal;

class JournalPart : public IApplicationPart {
 public:
  ~JournalPart() override { journal.push_back("freed"); }
  void Stop() override { journal.push_back("stop"); }
  void ApplySettings(const Settings& current, const Settings& updated) override {
    journal.push_back("apply " + std::to_string(current.Workspaces.size()) + "->" +
                      std::to_string(updated.Workspaces.size()));
  }
};

class ShowSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    folder =
        FreshTestFolder(std::string("ShowSettings-") + testing::UnitTest::GetInstance()->current_test_info()->name());
    app.settingsPath = folder + "\\settings.cfg";
    app.settings = Defaults();
    app.RegisterPart("Journal", new JournalPart());
  }
  static HWND Sheet() { return ThreadDialog(kSheetCaption); }
  Application app;
  std::string folder;
  ModalScript script;
};

TEST_F(ShowSettingsTest, OneSheetAtATimeAndCancelChangesNothing) {
  bool second = true;
  script.WaitUntil([] { return Sheet() != nullptr; }, "the sheet").Then([&] {
    EXPECT_TRUE(app.SettingsOpen());
    second = app.ShowSettings(kKeyboardPage, NoCommandId);
    // Empty the list while at it: Cancel throws it away.
    HWND page = CurrentPage(Sheet());
    for (int i = 0; i < 4; ++i) Click(page, IDC_WORKSPACES_REMOVE);
    PressSheet(Sheet(), PSBTN_CANCEL);
  });
  script.Run();
  EXPECT_FALSE(app.ShowSettings(kWorkspacesPage, NoCommandId));
  EXPECT_FALSE(second) << "a second sheet is refused";
  EXPECT_FALSE(app.SettingsOpen());
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(app.settings.Workspaces.size(), 4u);
  EXPECT_FALSE(FileExists(app.settingsPath));
}

TEST_F(ShowSettingsTest, OkAppliesThroughEveryPartAndSavesEvenWithoutAChange) {
  auto* quickInfo = new QuickInfoPart();
  app.RegisterPart("QuickInfo", quickInfo);
  quickInfo->Show();
  ASSERT_TRUE(IsWindowVisible(quickInfo->Window().hwnd()));
  bool cardShownWithSheet = true;
  script.WaitUntil([] { return Sheet() != nullptr; }, "the sheet").Then([&] {
    cardShownWithSheet = IsWindowVisible(quickInfo->Window().hwnd()) != FALSE;
    PressSheet(Sheet(), PSBTN_OK);
  });
  script.Run();
  EXPECT_TRUE(app.ShowSettings(kWorkspacesPage, NoCommandId));
  EXPECT_FALSE(cardShownWithSheet) << "the sheet hides the quick help";
  EXPECT_EQ(journal, std::vector<std::string>{"apply 4->4"});
  Settings saved;
  EXPECT_EQ(LoadSettingsFile(app.settingsPath, saved), "");
  EXPECT_EQ(saved.Workspaces, app.settings.Workspaces);
  app.StopParts();
}

TEST_F(ShowSettingsTest, StoppingWhileTheSheetIsOpenAppliesNothingAndFreesThePartsAfterIt) {
  script.WaitUntil([] { return Sheet() != nullptr; }, "the sheet").Then([&] {
    // As the end of the session does: the sheet is told to go and the parts stop.
    EXPECT_TRUE(app.CloseSettings());
    app.StopParts();
    journal.push_back("stopped");
  });
  script.Run();
  EXPECT_FALSE(app.ShowSettings(kWorkspacesPage, NoCommandId));
  EXPECT_EQ(journal, (std::vector<std::string>{"stop", "stopped", "freed"}));
  EXPECT_TRUE(app.parts.empty());
  EXPECT_FALSE(app.ShowSettings(kWorkspacesPage, NoCommandId)) << "no sheet once stopped";
  EXPECT_FALSE(app.CloseSettings());
}

}  // namespace
}  // namespace qs::test
