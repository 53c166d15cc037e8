// The settings sheet and its pages with real dialogs in this process, driven from
// inside their modal loops: the controls are clicked, typed into and read the
// way the user's actions reach them.
#include "settings_ui/SettingsSheet.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "LabelProbes.h"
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
#include "win/Handles.h"

namespace qs::test {
namespace {

// Drives the settings UI through the window messages its controls get from a user. A test first
// queues steps in a ModalScript, then opens a modal sheet; the steps run inside its message loop,
// where they click, type and copy what they see into locals. Most checks follow once the modal
// call has returned, on those locals and on the settings record the sheet was given. SheetTest
// holds the record, the sheet and the script, and its helpers add steps for the name dialog, for
// message boxes and for a final clean-up. The ShowSettings tests go through an Application
// instead, so applying, saving and shutdown are covered too.
const char kSheetCaption[] = "Quintessador Settings";
const char kNameCaption[] = "Workspace";

// --- the controls as the user works them ---------------------------------------

void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
// A box in the indeterminate state counts as not checked, because the comparison is with
// BST_CHECKED alone.
bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// Reads the rows in display order. LB_GETTEXT takes no buffer length, so a row's text has to stay
// below 256 characters.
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
  // LB_GETITEMRECT answers in the list's client coordinates, which is also what mouse messages
  // carry, so the middle of the rectangle can be sent back unconverted.
  RECT r;
  SendMessageA(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(list, WM_LBUTTONUP, 0, at);
  // Windows reports a double click as down, up, double-click, up. The second press therefore
  // arrives as WM_LBUTTONDBLCLK in place of a second WM_LBUTTONDOWN.
  if (twice) {
    SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
  }
}

// Works for captions and edit controls alike, since the windows belong to this process. Text
// beyond 511 characters is cut off.
std::string Text(HWND window) {
  char text[512] = "";
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

// The message takes the row in wParam and the column from iSubItem. Column 0 is the item's own
// label. An empty cell gives an empty string.
std::string CellText(HWND list, int row, int column) {
  char text[256] = "";
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof(text);
  SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
  return text;
}

// Searching from -1 includes row 0 in the search. The result is -1 when no row is selected.
int SelectedRow(HWND list) {
  return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Sets selection and focus together, as a click would. The mask limits the change to these two
// bits, and the control reports the change to the page, which can then load the row.
void SelectRow(HWND list, int row) {
  LVITEMA state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
}

// A message box of this thread: a dialog with the box's text control.
HWND ThreadMessageBox() {
  // A null result matters as much as a window: CloseMessageBox waits first for a box to appear and
  // then for this to return null again.
  for (HWND dialog : ThreadDialogs()) {
    if (GetDlgItem(dialog, 0xFFFF)) return dialog;
  }
  return nullptr;
}

HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }
// Takes a PSBTN_ constant, not the id of a button control. The sheet then runs its normal
// notifications to the pages, so a page can still refuse OK.
void PressSheet(HWND sheet, int button) { SendMessageA(sheet, PSM_PRESSBUTTON, button, 0); }

// The name dialog: the text it proposes, then a name typed in and OK pressed.
struct NameDialogProbe {
  // Both values are read before the test's own name replaces the text, so they describe the dialog
  // as it opened.
  std::string proposed;
  bool okEnabled = false;
};

// --- fixtures -------------------------------------------------------------------

Settings Defaults() {
  // Gives a fresh record on each call, so a test can change its working copy and still compare it
  // with untouched defaults.
  Settings s;
  s.SetDefaults();
  return s;
}

class SheetTest : public testing::Test {
 protected:
  // Opens the sheet on the working copy and runs the script inside it.
  INT_PTR RunSheet(int startPage = kWorkspacesPage, int selectCommand = NoCommandId) {
    // Steps are queued before this line creates the sheet, so they must reach it through the
    // member when they run, not through a pointer taken earlier. The object stays alive after
    // DoModal, which lets a test ask for its page ids afterwards. The tests expect 0 after Cancel
    // and at least 1 after OK.
    sheet = std::make_unique<SettingsSheet>(working, startPage, selectCommand);
    script.Run();
    return sheet->DoModal(nullptr);
  }
  // A property sheet normally creates a page's window when the page is first shown, so a step
  // should ask for the handle of a page that has been opened.
  HWND Page(int id) const { return sheet->Page(id)->hwnd(); }
  HWND WorkspaceList() const { return GetDlgItem(Page(kWorkspacesPage), IDC_WORKSPACES_LIST); }

  // Steps that press Add (or Edit), wait for the name dialog and type a name into it.
  void AddName(const std::string& name, NameDialogProbe* probe = nullptr, int button = IDC_WORKSPACES_ADD) {
    // The click does not return until the modal name dialog closes. What follows has to be steps
    // of their own, run from the dialog's nested message loop. The name and the button id are
    // captured by value because this function has returned long before they are used.
    script.Then([this, button] { Click(Page(kWorkspacesPage), button); })
        .WaitUntil([] { return ThreadDialog(kNameCaption) != nullptr; }, "the name dialog")
        .Then([probe, name] {
          HWND dialog = ThreadDialog(kNameCaption);
          HWND edit = GetDlgItem(dialog, IDC_WORKSPACE_NAME_EDIT);
          if (probe) {
            probe->proposed = Text(edit);
            probe->okEnabled = Enabled(dialog, IDOK);
          }
          // Setting the text of the edit control raises its change notification, so the dialog can
          // update its OK button before the click below.
          SetWindowTextA(edit, name.c_str());
          // A refused name opens a message box inside this click. A test that expects a refusal
          // must queue CloseMessageBox next, or its later steps would meet the open box.
          Click(dialog, IDOK);
        });
  }
  // Steps that wait for a message box, note its caption and text, and close it.
  void CloseMessageBox(std::string* caption, std::string* text) {
    // The two strings are written when the step runs, so they must live until the modal call
    // returns. The tests pass locals that are declared before RunSheet.
    script.WaitUntil([] { return ThreadMessageBox() != nullptr; }, "a message box")
        .Then([caption, text] {
          HWND box = ThreadMessageBox();
          *caption = Text(box);
          *text = MessageBoxText(box);
          // Posted rather than sent, so this step ends before the box goes away. The wait that
          // follows keeps later steps from running while the box is still there.
          PostMessageA(box, WM_COMMAND, IDOK, 0);
        })
        .WaitUntil([] { return ThreadMessageBox() == nullptr; }, "the box to close");
  }
  // A last step that leaves nothing open whatever happened before.
  void FinishWith(int button) {
    // Without a closing step, a script that went wrong would leave the modal call waiting for a
    // user. Other dialogs are ended first, because the sheet is blocked while one of them is open
    // above it.
    script.Then([this, button] {
      for (HWND dialog : ThreadDialogs(nullptr, false)) {
        if (dialog != sheet->hwnd()) EndDialog(dialog, IDCANCEL);
      }
      // Most scripts have already pressed OK or Cancel by now, and then the sheet is closed and
      // this does nothing. The button passed here therefore decides the result only if the sheet
      // is still open.
      if (sheet->IsOpen()) PressSheet(sheet->hwnd(), button);
    });
  }

  // Declared before the sheet that is built on it. Members are destroyed in reverse order, so the
  // record outlives the sheet.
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
    // The handle serves as a flag: the sheet's own window if the asked page is in front, null
    // otherwise. It is tested for truth after the sheet has closed.
    firstShown = CurrentPage(s) == Page(kMiscPage) ? s : nullptr;
  });
  FinishWith(PSBTN_CANCEL);
  EXPECT_EQ(RunSheet(kMiscPage), 0);
  // Read after the sheet has closed, to compare the pages it was built from with the tabs
  // collected while it was open.
  const std::vector<int> ids = sheet->PageIds();
  ASSERT_EQ(ids.size(), tabs.size());
  // The pages that exist, in the order Workspaces, Keyboard, Mouse, Information, Miscellaneous, Rules.
  const char* titles[] = {"Workspaces", "Keyboard", "Mouse Enhancement", "Information Window", "Miscellaneous",
                          "Rules"};
  // Tabs are indexed by position, titles by page id. With ids 0, 1, 4 the third tab would have to
  // read titles[4], "Miscellaneous". Ids that rise strictly also rule out a page listed twice.
  for (size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(tabs[i], titles[ids[i]]);
    if (i > 0) {
      EXPECT_LT(ids[i - 1], ids[i]);
    }
  }
  EXPECT_EQ(ids.front(), kWorkspacesPage);
  EXPECT_EQ(ids.back(), kRulesPage);
  EXPECT_TRUE(firstShown) << "the miscellaneous page opens first";
}

TEST_F(SheetTest, APageTheSheetLacksOpensTheFirstOne) {
  // An index no page has, as a link into a page still to come would ask for.
  bool firstShown = false;
  script.Then([&] { firstShown = CurrentPage(sheet->hwnd()) == Page(kWorkspacesPage); });
  FinishWith(PSBTN_CANCEL);
  // The title table above has six pages, 0 to 5, so 7 matches none of them. The sheet must open on
  // the workspaces page instead of failing.
  RunSheet(7);
  EXPECT_TRUE(firstShown);
}

// --- the workspaces page --------------------------------------------------------

TEST_F(SheetTest, UpAndDownMoveTheSelectedNameAndOkWritesTheNewOrder) {
  std::vector<std::string> initial;
  // Each flag starts as the opposite of what is expected, so a step that did not run makes the
  // test fail instead of passing by accident. Other tests here use the same device.
  bool upAtFirst = true, downAtFirst = false, upAtTop = true;
  script
      .Then([&] {
        initial = ListRows(WorkspaceList());
        upAtFirst = Enabled(Page(kWorkspacesPage), IDC_WORKSPACES_UP);
        downAtFirst = Enabled(Page(kWorkspacesPage), IDC_WORKSPACES_DOWN);
        // Two moves up turn Work, E-Mail, Internet, Entertainment into Internet, Work, E-Mail,
        // Entertainment. Row 2 is then E-Mail, and one move down swaps it with Entertainment and
        // leaves it on row 3, the last.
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
  // At least 1 means that the sheet was closed with OK and its changes were taken.
  EXPECT_GE(RunSheet(), 1);
  EXPECT_EQ(initial, (std::vector<std::string>{"Work", "E-Mail", "Internet", "Entertainment"}));
  EXPECT_FALSE(upAtFirst);
  EXPECT_TRUE(downAtFirst);
  EXPECT_FALSE(upAtTop);
  EXPECT_EQ(working.Workspaces, (std::vector<std::string>{"Internet", "Work", "Entertainment", "E-Mail"}));
  // Entry i is the old position of the workspace now at i: Internet came from 2, Work from 0,
  // Entertainment from 3 and E-Mail from 1. Windows can follow their workspace by this list even
  // when names change.
  EXPECT_EQ(working.WorkspaceOrigins, (std::vector<int32_t>{2, 0, 3, 1})) << "where each workspace was";
}

TEST_F(SheetTest, AddProposesAFreeNameAndRefusesOneThatIsTakenOrWasRemoved) {
  NameDialogProbe first, second;
  std::string caption, text, removedCaption, removedText;
  AddName("  Games  ", &first);  // kept without the blanks around it
  // "Games" is taken because the first name was stored without its blanks. The refusal opens a
  // message box on top of the name dialog, which CloseMessageBox deals with.
  AddName("Games", &second);
  CloseMessageBox(&caption, &text);
  script.Then([&] {
    // Still open for another try: other letter case is another name.
    HWND dialog = ThreadDialog(kNameCaption);
    EXPECT_TRUE(dialog) << "the dialog stays open";
    SetWindowTextA(GetDlgItem(dialog, IDC_WORKSPACE_NAME_EDIT), "games");
    Click(dialog, IDOK);
  });
  // The name just added is the selected row, so Remove takes "games" and leaves "Games" in place.
  // It needs a step of its own, because the name dialog's loop ends after the step that accepted
  // the name has returned.
  script.Then([&] { Click(Page(kWorkspacesPage), IDC_WORKSPACES_REMOVE); });  // "games" again
  AddName("games");
  CloseMessageBox(&removedCaption, &removedText);
  // Cancel and OK are separate steps: the name dialog must be gone, and the click on Add that
  // opened it must have returned, before the sheet can handle its own button.
  script.Then([&] { Click(ThreadDialog(kNameCaption), IDCANCEL); }).Then([&] { PressSheet(sheet->hwnd(), PSBTN_OK); });
  FinishWith(PSBTN_CANCEL);
  EXPECT_GE(RunSheet(), 1);
  EXPECT_EQ(first.proposed, "New Workspace");
  EXPECT_TRUE(first.okEnabled);
  EXPECT_EQ(second.proposed, "New Workspace");
  EXPECT_EQ(caption, "Name already exists");
  EXPECT_EQ(text, "This name already exists.\nEvery workspace needs a name of its own.");
  EXPECT_EQ(removedCaption, caption) << "a removed name stays taken while the sheet is open";
  // "games" is absent because it was added and removed in the same session. It leaves no trace in
  // the origins either.
  EXPECT_EQ(working.Workspaces, (std::vector<std::string>{"Work", "E-Mail", "Internet", "Entertainment", "Games"}));
  EXPECT_EQ(working.WorkspaceOrigins, (std::vector<int32_t>{0, 1, 2, 3, -1})) << "the added one is new";
}

TEST_F(SheetTest, TheProposalSkipsANameARowHoldsInAnyLetterCase) {
  // The proposal compares without regard to letter case, so "new workspace" blocks "New Workspace"
  // and the first free number is appended. A name the user types is checked by exact case, as the
  // test above shows with "Games" and "games".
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
        // The selection is reported through two pointers. Equal values mean a bare caret: "E-Mail"
        // has six characters, so 6-6 is the end of the text with nothing selected.
        DWORD start = 0, end = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        caretAt = std::to_string(start) + "-" + std::to_string(end);
        SetWindowTextA(edit, "   ");
        okWithBlanks = Enabled(dialog, IDOK);
        Click(dialog, IDOK);  // refused quietly: the dialog stays
        // Row 0 is already called "Work". Edit lets row 1 take the same name, whereas Add refuses
        // a duplicate, so the record may hold equal names and must not be searched by name alone.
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
  // Takes the selection after each removal. From A, B, C, removing B leaves C at 1; removing C
  // leaves A at 0; removing A leaves nothing, which the list box reports as -1. The expected
  // sequence is 1, 0, -1.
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
  // Asks for the second tab. The workspaces page objects while it is being left, so this call does
  // not return until the message box is closed, and the box has to be handled by the following
  // steps.
  script.Then([&] { SendMessageA(sheet->hwnd(), PSM_SETCURSEL, 1, 0); });
  CloseMessageBox(&leaveCaption, &leaveText);
  script.Then([&] {
    stayed = CurrentPage(sheet->hwnd()) == Page(kWorkspacesPage);
    // OK runs into the same check and a second box. The sheet stays open, so the script must leave
    // it by Cancel, and that is why the run returns 0.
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
  // Read in a separate step before the name is added. Together with the later reading it shows
  // that the limit lies at ten names, not at nine.
  script.Then([&] { addBefore = Enabled(Page(kWorkspacesPage), IDC_WORKSPACES_ADD); });
  AddName("10");
  script.Then([&] {
    addAfter = Enabled(Page(kWorkspacesPage), IDC_WORKSPACES_ADD);
    // A click that still arrives adds nothing.
    SendMessageA(Page(kWorkspacesPage), WM_COMMAND, MAKEWPARAM(IDC_WORKSPACES_ADD, BN_CLICKED), 0);
    // Pressed after the stray click. Had that click opened another name dialog or added a row, the
    // size check of ten would no longer hold.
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
  // The low byte is the virtual key, the high byte holds HOTKEYF_ flags for Ctrl, Alt, Shift and
  // extended keys. There is no flag for Win, so that state is read from its check box.
  WORD FieldHotkey() const { return LOWORD(SendMessageA(Field(), HKM_GETHOTKEY, 0, 0)); }
};

TEST_F(KeyboardPageTest, OneRowPerCommandInTwoColumnsWithThePreselectedCommandShown) {
  std::vector<std::string> names, hotkeys;
  int commandWidth = 0, hotkeyWidth = 0, third = 0, selected = -1;
  WORD field = 0;
  bool win = false, ctrl = true;
  script.Then([&] {
    const int rows = static_cast<int>(SendMessageA(List(), LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
      names.push_back(CellText(List(), row, 0));
      hotkeys.push_back(CellText(List(), row, 1));
    }
    RECT client;
    GetClientRect(List(), &client);
    // The widths come from the client area: a list 300 pixels wide gives 200 for the command and
    // 80 for the hotkey.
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
  ASSERT_EQ(names.size(), static_cast<size_t>(CommandCount));
  // The row number is the command id. The tests below rely on this when they pass a command id as
  // a row.
  for (int id = 0; id < CommandCount; ++id) EXPECT_EQ(names[id], CommandName(id));
  std::vector<std::string> expected = {"Win+1", "Win+2", "Win+3", "Win+4",          "",         "",       "",
                                       "",      "",      "",      "Ctrl+Alt+Left", "Ctrl+Alt+Right", "", "Win+A",
                                       "Win+Down", "Win+Up", "", ""};
  expected.resize(CommandCount);  // the move commands have no hotkey of their own
  EXPECT_EQ(hotkeys, expected);
  EXPECT_EQ(commandWidth, 2 * third);
  EXPECT_EQ(hotkeyWidth, third - 20);
  EXPECT_EQ(selected, MoveToCommandId);
  EXPECT_EQ(LOBYTE(field), 'A');
  // No Ctrl, Alt or Shift bit is set for Win+A; the extended-key flag is the whole high byte. A
  // test that compares modifiers must mask that flag out first.
  EXPECT_EQ(HIBYTE(field), HOTKEYF_EXT);
  EXPECT_TRUE(win);
  EXPECT_FALSE(ctrl);
}

TEST_F(KeyboardPageTest, WithoutACommandTheFirstRowIsSelectedAndTheLastOneIsScrolledTo) {
  for (const int command : {int(NoCommandId), int(FollowWindowToNextCommandId)}) {
    SCOPED_TRACE(command);
    int selected = -1;
    bool visible = false;
    // The script still holds the steps of the previous round, and they have to go before new ones
    // are queued for the next sheet.
    script.Clear();
    script.Then([&] {
      selected = SelectedRow(List());
      visible = SendMessageA(List(), LVM_ISITEMVISIBLE, selected, 0) != 0;
    });
    FinishWith(PSBTN_CANCEL);
    RunSheet(kKeyboardPage, command);
    // With no command asked for, row 0 is selected. Otherwise the selected row equals the command
    // id, and the visibility check shows that the list scrolled to it.
    EXPECT_EQ(selected, command == NoCommandId ? 0 : command);
    EXPECT_TRUE(visible);
  }
}

// What is pressed in the field is what the row gets: its Ctrl, Alt and Shift tick
// their boxes, and the Win box, which the field cannot record, stays as it is.
TEST_F(KeyboardPageTest, TheFieldRecordsWhatIsPressedAndTheWinBoxAddsWin) {
  struct Seen {
    std::string cell;
    bool ctrl, alt, shift, win;
    BYTE fieldModifiers;
  };
  std::vector<Seen> seen;
  // Takes one snapshot of the row's cell, the four boxes and the field. It serves both as a step
  // after a key press and as a direct call after a box is clicked, so the expected table below has
  // one line per snapshot.
  auto note = [&] {
    seen.push_back({CellText(List(), NextDesktopCommandId, 1), Checked(Keyboard(), IDC_KEYBOARD_CTRL),
                    Checked(Keyboard(), IDC_KEYBOARD_ALT), Checked(Keyboard(), IDC_KEYBOARD_SHIFT),
                    Checked(Keyboard(), IDC_KEYBOARD_WIN),
                    static_cast<BYTE>(HIBYTE(FieldHotkey()) & (HOTKEYF_CONTROL | HOTKEYF_ALT | HOTKEYF_SHIFT))});
  };
  // The key and its modifiers are captured by value, because the steps run after this lambda has
  // returned. The locals it shares with the test may be captured by reference, since they last
  // until RunSheet ends.
  auto press = [&](WORD key, bool ctrl, bool alt, bool shift, const char* what) {
    script
        .Then([&, key, ctrl, alt, shift] {
          // Key presses go to the window with the focus, so the sheet is brought to the front and
          // the hotkey field focused before the keys are pressed.
          SetForegroundWindow(sheet->hwnd());
          SetFocus(Field());
          PressKeyWithModifiers(key, ctrl, alt, shift, false);
        })
        .WaitUntil([&, key] { return LOBYTE(FieldHotkey()) == key; }, what)
        .Then(note);
  };
  script.Then([&] { SelectRow(List(), NextDesktopCommandId); });  // Ctrl+Alt+Right
  press('K', false, false, true, "Shift+K");
  press('R', true, true, false, "Ctrl+Alt+R");
  script.Then([&] {
    Click(Keyboard(), IDC_KEYBOARD_WIN);
    note();
  });
  // The Win box is still ticked from the step before, so Ctrl+J is stored as Ctrl+Win+J.
  press('J', true, false, false, "Ctrl+J");
  script.Then([&] {
    // Clearing the Ctrl box removes that modifier from the row and from the field alike, which
    // leaves Win+J with no modifier bits in the field.
    Click(Keyboard(), IDC_KEYBOARD_CTRL);
    note();
    PressSheet(sheet->hwnd(), PSBTN_OK);
  });
  FinishWith(PSBTN_CANCEL);
  EXPECT_GE(RunSheet(kKeyboardPage), 1);
  const Seen expected[] = {
      {"Shift+K", false, false, true, false, HOTKEYF_SHIFT},
      {"Ctrl+Alt+R", true, true, false, false, HOTKEYF_CONTROL | HOTKEYF_ALT},
      {"Ctrl+Alt+Win+R", true, true, false, true, HOTKEYF_CONTROL | HOTKEYF_ALT},
      {"Ctrl+Win+J", true, false, false, true, HOTKEYF_CONTROL},
      {"Win+J", false, false, false, true, 0},  // the field follows the boxes
  };
  ASSERT_EQ(seen.size(), std::size(expected));
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(expected[i].cell);
    EXPECT_EQ(seen[i].cell, expected[i].cell);
    EXPECT_EQ(seen[i].ctrl, expected[i].ctrl);
    EXPECT_EQ(seen[i].alt, expected[i].alt);
    EXPECT_EQ(seen[i].shift, expected[i].shift);
    EXPECT_EQ(seen[i].win, expected[i].win);
    EXPECT_EQ(seen[i].fieldModifiers, expected[i].fieldModifiers);
  }
  // Written in command order.
  std::vector<int> order;
  for (const Hotkey& h : working.Hotkeys) order.push_back(h.command);
  // The commands that have a hotkey, in rising order. Index 5 is command 11, the one edited here,
  // and the two checks below look at that entry.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 10, 11, 13, 14, 15}));
  EXPECT_EQ(working.Hotkeys[5].key, 'J');
  EXPECT_EQ(working.Hotkeys[5].modifiers, ModWin);
}

// A key that types a character, without Ctrl, Alt or Win, and a combination that
// another command has: neither leaving the page nor OK takes them; the message
// names the problem and the row is selected.
TEST_F(KeyboardPageTest, AKeyThatTypesAndATakenCombinationAreRefused) {
  struct Refusal {
    const char* what;
    // The binding goes straight into the record before the sheet opens. The page thus starts with
    // a combination it must refuse, and nothing needs to be typed.
    Hotkey entry;
    bool atOk;
    std::string message;
  } refusals[] = {
      {"a bare letter, on leaving the page", {WindowRollCommandId, 'R', 0}, false,
       "R types a character: as a hotkey it would no longer reach any program. Add Ctrl, Alt or Win to the hotkey "
       "of \"Roll up/down window\"."},
      {"Shift and a digit, at OK", {WindowRollCommandId, '5', ModShift}, true,
       "Shift+5 types a character: as a hotkey it would no longer reach any program. Add Ctrl, Alt or Win to the "
       "hotkey of \"Roll up/down window\"."},
      {"the combination of another command, at OK", {SettingsCommandId, 0x27 /* Right */, ModCtrl | ModAlt}, true,
       "Ctrl+Alt+Right is the hotkey of \"Next workspace\" already. Choose another one for \"Settings\"."},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    // Drops the binding that the previous round added. Otherwise two refusable entries would
    // compete and the message could name the wrong one.
    working.SetDefaults();
    working.Hotkeys.push_back(r.entry);
    std::string caption, message;
    int selected = -1;
    bool keyboardShown = false;
    script.Clear();
    script.Then([&] {
      if (r.atOk) {
        PressSheet(sheet->hwnd(), PSBTN_OK);
      } else {
        // Leaving the page and pressing OK must run the same check, so the table sends one entry
        // this way and the others through OK.
        SendMessageA(sheet->hwnd(), PSM_SETCURSEL, kWorkspacesPage, 0);
      }
    });
    CloseMessageBox(&caption, &message);
    script.Then([&] {
      selected = SelectedRow(List());
      keyboardShown = CurrentPage(sheet->hwnd()) == Keyboard();
    });
    FinishWith(PSBTN_CANCEL);
    // The refusal keeps the sheet open and FinishWith cancels it, so a result of 1 or more would
    // mean the entry was accepted.
    EXPECT_LT(RunSheet(kKeyboardPage), 1) << "the sheet took it";
    EXPECT_EQ(caption, "Keyboard");
    EXPECT_EQ(message, r.message);
    // The selected row must be the command that needs correcting. For the taken combination that
    // is "Settings", not "Next workspace", which keeps its hotkey.
    EXPECT_EQ(selected, r.entry.command);
    EXPECT_TRUE(keyboardShown);
  }
}

TEST_F(KeyboardPageTest, BoxesWithoutAKeyStoreNothingAndClearTakesTheHotkeyAway) {
  // The question marks differ from the expected empty string, so a cell that was not read cannot
  // pass as an empty one. The 1 below does the same for the field.
  std::string emptyRowCell = "?", clearedCell = "?";
  WORD clearedField = 1;
  bool boxesClear = false;
  script.Then([&] {
    // Ticking Ctrl and Win on a row without a key shows nothing in the cell and must not reach the
    // record: modifiers alone are no hotkey.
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
  // The defaults bind nine commands. Win+A is cleared and row 4 gains nothing, which leaves eight.
  EXPECT_EQ(working.Hotkeys.size(), 8u);
}

TEST_F(KeyboardPageTest, APageNeverShownLeavesTheHotkeysAsTheyWere) {
  // Two entries share command 11, which a list with one row per command could not give back. All
  // three surviving OK shows that a page that was not opened writes nothing.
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
  // The third argument lists bindings that were refused. The one given here equals the default
  // hotkey of the same command, so the row is marked as soon as the page opens.
  SettingsKeyboard page(working, NextDesktopCommandId, {{NextDesktopCommandId, VK_RIGHT, ModCtrl | ModAlt}});
  sheet.AddPage(page);
  std::string marked, withShift, back;
  int width = 0, needed = 0;
  ModalScript script;
  script.Then([&] {
    HWND list = GetDlgItem(page.hwnd(), IDC_KEYBOARD_LIST);
    marked = CellText(list, NextDesktopCommandId, 1);
    // Compares the column with the width the list itself measures for the marked text, as the
    // usual share of the list might be too narrow for the longer string.
    width = static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0));
    needed = static_cast<int>(SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(marked.c_str())));
    // Shift turns the hotkey into Ctrl+Alt+Shift+Right, which is not the refused combination, so
    // the mark goes. The second click restores the old combination, and the mark returns with it.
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

// --- the mouse page -------------------------------------------------------------

// The six lists in the order of the record's fields.
const int kMouseLists[] = {IDC_MOUSE_TRIGGER, IDC_MOUSE_MOVE,     IDC_MOUSE_RESIZE,
                           IDC_MOUSE_ROLLUP,  IDC_MOUSE_MAXIMIZE, IDC_MOUSE_MINIMIZE};
using MouseValues = std::array<int, 6>;

// The order must match kMouseLists, because the tests compare this array with the values read from
// the lists, index by index.
MouseValues RecordValues(const MouseSettings& m) {
  return {static_cast<int>(m.TriggerKey), static_cast<int>(m.MoveButton), static_cast<int>(m.ResizeButton),
          static_cast<int>(m.RollupButton), static_cast<int>(m.Maximize), static_cast<int>(m.Minimize)};
}

// Looks a row up by its item data, since value and position differ: in the button lists "Left"
// stands on row 0 with value 1, and "None" on the last row with value 0. The result is -1 if no
// row has the value.
int RowOfValue(HWND combo, int value) {
  const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    if (static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, row, 0)) == value) return row;
  }
  return -1;
}

// The value of the shown item, -1 for none.
int ShownValue(HWND combo) {
  // With nothing selected the combo box answers CB_ERR. That case is caught first, so it is not
  // used as a row number.
  const LRESULT row = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  return row == CB_ERR ? -1 : static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, row, 0));
}

std::vector<std::string> ComboTexts(HWND combo) {
  std::vector<std::string> texts;
  const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    char text[64] = "";
    SendMessageA(combo, CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(text));
    texts.push_back(text);
  }
  return texts;
}

// Drops the list down and clicks the row of this value, as the mouse chooses it.
void ChooseInList(HWND combo, int value) {
  // A failed assertion leaves this helper but not the calling test, which then goes on with the
  // list unchanged.
  const int row = RowOfValue(combo, value);
  ASSERT_GE(row, 0) << "no row of value " << value;
  // Goes through the drop-down because CB_SETCURSEL sends no selection notification. The page
  // would then not learn of the choice and could not adjust the other lists.
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  RECT r;
  SendMessageA(info.hwndList, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  // The move puts the pointer over the row before the press, as in a real choice. The coordinates
  // are relative to the drop-down list window, not to the combo box.
  SendMessageA(info.hwndList, WM_MOUSEMOVE, 0, at);
  SendMessageA(info.hwndList, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(info.hwndList, WM_LBUTTONUP, 0, at);
}

class MousePageTest : public SheetTest {
 protected:
  HWND Mouse() const { return Page(kMousePage); }
  HWND List(int id) const { return GetDlgItem(Mouse(), id); }
  MouseValues Shown() const {
    MouseValues values{};
    for (size_t i = 0; i < values.size(); ++i) values[i] = ShownValue(List(kMouseLists[i]));
    return values;
  }
  // Which of the five lists other than the trigger's can be used.
  std::array<bool, 5> Usable() const {
    std::array<bool, 5> usable{};
    // The offset of 1 skips the trigger at index 0, so usable[0] belongs to the move list and
    // usable[4] to the minimize list.
    for (size_t i = 0; i < usable.size(); ++i) usable[i] = Enabled(Mouse(), kMouseLists[i + 1]);
    return usable;
  }
};

const std::array<bool, 5> kAllUsable{true, true, true, true, true};
const std::array<bool, 5> kNoneUsable{false, false, false, false, false};

TEST_F(MousePageTest, TheListsOfferTheirChoicesAndShowTheRecord) {
  working.Mouse.TriggerKey = MouseTrigger::ShiftAlt;
  working.Mouse.Maximize = WheelDirection::None;
  std::vector<std::vector<std::string>> texts;
  MouseValues shown{};
  std::array<bool, 5> usable{};
  script.Then([&] {
    for (int id : kMouseLists) texts.push_back(ComboTexts(List(id)));
    shown = Shown();
    usable = Usable();
  });
  FinishWith(PSBTN_CANCEL);
  RunSheet(kMousePage);
  const std::vector<std::string> buttons{"Left", "Right", "Middle", "None"}, wheel{"Wheel Up", "Wheel Down", "None"};
  EXPECT_EQ(texts, (std::vector<std::vector<std::string>>{
                       {"Alt", "Ctrl", "Ctrl+Alt", "Shift", "Alt+Shift", "Ctrl+Shift", "Disabled"},
                       buttons, buttons, buttons, wheel, wheel}));
  // 4 is Alt+Shift and the 2 in fifth place is "None" for maximizing; the rest are defaults.
  // "None" is 2 in the wheel lists but 0 in the button lists.
  EXPECT_EQ(shown, (MouseValues{4, 1, 2, 3, 2, 1}));
  EXPECT_EQ(usable, kAllUsable);
}

TEST_F(MousePageTest, AChoiceTakesItsValueFromTheOtherListsOfItsGroupAndOkWritesTheSix) {
  const struct {
    int list;
    int value;
    MouseValues after;  // trigger, move, resize, hide/show, maximize, minimize
  } choices[] = {
      {IDC_MOUSE_RESIZE, 1, {1, 0, 1, 3, 0, 1}},    // Left for resizing: moving had it
      {IDC_MOUSE_ROLLUP, 0, {1, 0, 1, 0, 0, 1}},    // None changes no other list
      {IDC_MOUSE_MOVE, 2, {1, 2, 1, 0, 0, 1}},      // Right is free
      {IDC_MOUSE_ROLLUP, 2, {1, 0, 1, 2, 0, 1}},    // and taken again
      {IDC_MOUSE_MAXIMIZE, 1, {1, 0, 1, 2, 1, 2}},  // the wheel group alike
      {IDC_MOUSE_MINIMIZE, 2, {1, 0, 1, 2, 1, 2}},
      {IDC_MOUSE_MINIMIZE, 1, {1, 0, 1, 2, 2, 1}},
      {IDC_MOUSE_TRIGGER, 5, {5, 0, 1, 2, 2, 1}},  // the trigger is no group
      {IDC_MOUSE_MOVE, 1, {5, 1, 0, 2, 2, 1}},
  };
  std::vector<MouseValues> seen;
  MouseValues recordBeforeOk{};
  script.Then([&] {
    // The choices build on one another within one sheet. From 1, 1, 2, 3, 0, 1, giving 1 to resize
    // takes it from move, which falls to 0, so the result is 1, 0, 1, 3, 0, 1. The next row starts
    // from there.
    for (const auto& c : choices) {
      ChooseInList(List(c.list), c.value);
      seen.push_back(Shown());
    }
    // Taken after the last choice but before OK, to show that the lists work on their own state
    // and leave the record alone until the sheet is accepted.
    recordBeforeOk = RecordValues(working.Mouse);
    PressSheet(sheet->hwnd(), PSBTN_OK);
  });
  FinishWith(PSBTN_CANCEL);
  EXPECT_GE(RunSheet(kMousePage), 1);
  ASSERT_EQ(seen.size(), std::size(choices));
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], choices[i].after) << "after choice " << i;
  EXPECT_EQ(recordBeforeOk, RecordValues(Defaults().Mouse)) << "nothing is written before OK";
  EXPECT_EQ(RecordValues(working.Mouse), choices[std::size(choices) - 1].after);
}

TEST_F(MousePageTest, DisabledGreysTheFiveAndMakeDefaultBringsTheDefaultsBackUsableAndCancelWritesNothing) {
  // Two values differ from the defaults, so the record is 1, 1, 0, 3, 0, 2. This lets the test
  // tell kept choices from restored defaults, and a cancelled sheet from one that wrote.
  working.Mouse.ResizeButton = MouseButton::None;
  working.Mouse.Minimize = WheelDirection::None;
  const MouseValues before = RecordValues(working.Mouse);
  std::array<bool, 5> afterDisabled{}, afterDefault{};
  bool triggerUsable = false;
  MouseValues disabled{}, defaults{};
  script.Then([&] {
    ChooseInList(List(IDC_MOUSE_TRIGGER), 6);
    afterDisabled = Usable();
    triggerUsable = Enabled(Mouse(), IDC_MOUSE_TRIGGER);
    disabled = Shown();
    Click(Mouse(), IDC_MOUSE_DEFAULT);
    afterDefault = Usable();
    defaults = Shown();
    // One more change after the defaults came back, so Cancel has something to discard. Middle
    // belonged to the hide/show list at that point.
    ChooseInList(List(IDC_MOUSE_MOVE), 3);
    PressSheet(sheet->hwnd(), PSBTN_CANCEL);
  });
  FinishWith(PSBTN_CANCEL);
  EXPECT_EQ(RunSheet(kMousePage), 0);
  EXPECT_EQ(afterDisabled, kNoneUsable);
  EXPECT_TRUE(triggerUsable);
  EXPECT_EQ(disabled, (MouseValues{6, 1, 0, 3, 0, 2})) << "the others keep their choices";
  EXPECT_EQ(defaults, (MouseValues{1, 1, 2, 3, 0, 1})) << "Alt, Left, Right, Middle, Wheel Up, Wheel Down";
  EXPECT_EQ(afterDefault, kAllUsable);
  EXPECT_EQ(RecordValues(working.Mouse), before);
}

TEST_F(MousePageTest, APageOpenedWithTheTriggerDisabledIsGreyedAndAValueNoListHasIsKept) {
  working.Mouse.TriggerKey = MouseTrigger::Disabled;
  // No row carries 7, so the list shows nothing and reads as -1. OK must leave the 7 in the record
  // rather than store -1 or a default.
  working.Mouse.MoveButton = static_cast<MouseButton>(7);  // from a hand-edited file
  MouseValues shown{};
  std::array<bool, 5> usable{};
  script.Then([&] {
    shown = Shown();
    usable = Usable();
    PressSheet(sheet->hwnd(), PSBTN_OK);
  });
  FinishWith(PSBTN_CANCEL);
  EXPECT_GE(RunSheet(kMousePage), 1);
  EXPECT_EQ(shown, (MouseValues{6, -1, 2, 3, 0, 1}));
  EXPECT_EQ(usable, kNoneUsable);
  EXPECT_EQ(RecordValues(working.Mouse), (MouseValues{6, 7, 2, 3, 0, 1}));
}

TEST_F(MousePageTest, TheSentencesShowTheirVerbsInTheBoldCopyOfThePagesFont) {
  const struct {
    int id;
    std::vector<label_test::Stretch> stretches;
  } sentences[] = {
      {IDC_MOUSE_MOVE_LABEL, {{"to ", false}, {"&move", true}, {" the window press the", false}}},
      {IDC_MOUSE_RESIZE_LABEL, {{"to ", false}, {"&resize", true}, {" the window press the", false}}},
      {IDC_MOUSE_MAXIMIZE_LABEL, {{"to ", false}, {"ma&ximize", true}, {" the window use", false}}},
      {IDC_MOUSE_MINIMIZE_LABEL, {{"to ", false}, {"minimi&ze", true}, {" the window use", false}}},
      {IDC_MOUSE_ROLLUP_LABEL,
       {{"to t&emporarily ", false}, {"hide/show", true}, {" the window content press the", false}}},
  };
  std::vector<int> againstBold, againstPlain;
  // The comparison uses pixels from the screen, so the page has to be visible before a picture of
  // it is taken.
  script.WaitUntil([&] { return IsWindowVisible(Mouse()) != FALSE; }, "the page").Then([&] {
    // Another window in front would end up in the picture, so the sheet goes topmost. The redraw
    // below finishes painting before the pixels are read.
    SetWindowPos(sheet->hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RedrawWindow(sheet->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Both fonts start from the page's own font and differ in weight alone, so the size and face
    // of the expected drawing match whatever font the page uses.
    LOGFONTA lf{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Mouse(), WM_GETFONT, 0, 0)), sizeof(lf), &lf);
    const win::Font normal(CreateFontIndirectA(&lf));
    lf.lfWeight = FW_BOLD;
    const win::Font bold(CreateFontIndirectA(&lf));
    for (const auto& s : sentences) {
      RECT r;
      GetWindowRect(GetDlgItem(Mouse(), s.id), &r);
      const SIZE size{r.right - r.left, r.bottom - r.top};
      const std::vector<COLORREF> shot = label_test::ShotOf(r);
      // The same sentence with no bold part serves as a counter-check.
      std::vector<label_test::Stretch> plain = s.stretches;
      for (auto& p : plain) p.bold = false;
      againstBold.push_back(label_test::DifferingPixels(
          shot, label_test::DrawnStretches(size, size.cx, shot.back(), s.stretches, normal, bold)));
      againstPlain.push_back(
          label_test::DifferingPixels(shot, label_test::DrawnStretches(size, size.cx, shot.back(), plain, normal, bold)));
    }
    PressSheet(sheet->hwnd(), PSBTN_CANCEL);
  });
  FinishWith(PSBTN_CANCEL);
  RunSheet(kMousePage);
  ASSERT_EQ(againstBold.size(), std::size(sentences));
  for (size_t i = 0; i < againstBold.size(); ++i) {
    EXPECT_EQ(againstBold[i], 0) << "sentence " << i;
    // An exact match with the bold drawing would prove little if both drawings looked alike, for
    // instance if the bold font had no effect. More than 20 differing pixels against the plain one
    // rules that out.
    EXPECT_GT(againstPlain[i], 20) << "sentence " << i << " is not all plain";
  }
}

// --- the miscellaneous page -----------------------------------------------------

std::string RunValue() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
  // Cleared in advance because the registry does not guarantee that a string is stored with its
  // terminating null. A value shorter than the buffer still ends properly.
  char data[600] = "";
  DWORD size = sizeof(data), type = 0;
  const LONG result = RegQueryValueExA(key, kRunValueName, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return "<none>";
  return type == REG_SZ ? std::string(data) : "<not a string>";
}

class MiscPageTest : public SheetTest {
 protected:
  // These tests write to the start-up list in the current user's registry. Removing the entry
  // before and after each one gives a known start and leaves no entry that would launch the test
  // program at logon.
  void SetUp() override { SetAutoStartEntry(false); }
  void TearDown() override { SetAutoStartEntry(false); }
  void OkWithBox(bool checked, bool* shownChecked) {
    script.Then([this, checked, shownChecked] {
      HWND page = Page(kMiscPage);
      *shownChecked = Checked(page, IDC_MISC_AUTOSTART);
      // A click toggles the box, so it is sent only if the box does not already have the wanted
      // state. The state is noted first, so the test sees how the page opened.
      if (*shownChecked != checked) Click(page, IDC_MISC_AUTOSTART);
      PressSheet(sheet->hwnd(), PSBTN_OK);
    });
    FinishWith(PSBTN_CANCEL);
  }
};

TEST_F(MiscPageTest, TheBoxWritesTheQuotedProgramPathAndUncheckingRemovesIt) {
  // The entry names the running program, which is the test executable here. The expected path is
  // therefore asked from the system and not written out.
  char self[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, self, sizeof(self));
  working.AutoStartWithOS = false;
  bool shown = true;
  OkWithBox(true, &shown);
  EXPECT_GE(RunSheet(kMiscPage), 1);
  EXPECT_FALSE(shown);
  EXPECT_TRUE(working.AutoStartWithOS);
  EXPECT_EQ(RunValue(), "\"" + std::string(self) + "\"");

  // The second run starts from the entry the first one wrote, so the box must now open checked.
  // This time OK has to delete the value, not store an empty one.
  script.Clear();
  OkWithBox(false, &shown);
  EXPECT_GE(RunSheet(kMiscPage), 1);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(working.AutoStartWithOS);
  EXPECT_EQ(RunValue(), "<none>");
}

// The box shows the start-up list, not the flag: on a fresh profile the defaults'
// flag is on while the list has no entry, and the box is clear; OK makes the flag
// what the list holds.
TEST_F(MiscPageTest, TheBoxShowsTheStartUpListAndTheFlagFollowsIt) {
  for (const bool entry : {false, true}) {
    SCOPED_TRACE(entry ? "an entry" : "no entry");
    SetAutoStartEntry(entry);
    // The flag is set to the opposite of the list in both rounds. A box that showed the flag would
    // fail each time, and OK must bring the flag back in line with the list.
    working.AutoStartWithOS = !entry;
    bool shown = !entry;
    script.Clear();
    script.Then([&] {
      shown = Checked(Page(kMiscPage), IDC_MISC_AUTOSTART);
      PressSheet(sheet->hwnd(), PSBTN_OK);
    });
    FinishWith(PSBTN_CANCEL);
    EXPECT_GE(RunSheet(kMiscPage), 1);
    EXPECT_EQ(shown, entry);
    EXPECT_EQ(working.AutoStartWithOS, entry);
    EXPECT_EQ(AutoStartEntryExists(), entry);
  }
}

TEST_F(MiscPageTest, CancelAndAPageNeverShownTouchNeitherTheFlagNorTheRegistry) {
  // Flag and list disagree on purpose. If the unopened page were applied on OK, it would either
  // write an entry or clear the flag, and the checks below would notice.
  working.AutoStartWithOS = true;  // the defaults, though no entry exists yet
  script.Then([&] { PressSheet(sheet->hwnd(), PSBTN_OK); });
  FinishWith(PSBTN_CANCEL);
  EXPECT_GE(RunSheet(kWorkspacesPage), 1);
  EXPECT_EQ(RunValue(), "<none>");
  EXPECT_TRUE(working.AutoStartWithOS);

  script.Clear();
  bool shown = true;
  script.Then([&] {
    shown = Checked(Page(kMiscPage), IDC_MISC_AUTOSTART);
    // The box opens clear, so this click ticks it. Cancel must drop the tick without writing an
    // entry.
    Click(Page(kMiscPage), IDC_MISC_AUTOSTART);
    PressSheet(sheet->hwnd(), PSBTN_CANCEL);
  });
  FinishWith(PSBTN_CANCEL);
  EXPECT_EQ(RunSheet(kMiscPage), 0);
  EXPECT_FALSE(shown);
  EXPECT_TRUE(working.AutoStartWithOS);
  EXPECT_EQ(RunValue(), "<none>");
}

TEST_F(MiscPageTest, TheWrapAroundBoxShowsTheSettingAndOkStoresItsClick) {
  for (const bool before : {false, true}) {
    SCOPED_TRACE(before ? "on before" : "off before");
    working.WrapAround = before;
    // Starts as the wrong answer for this round, so the comparison can succeed only if the box was
    // really read.
    bool shown = !before;
    script.Clear();
    script.Then([&] {
      shown = Checked(Page(kMiscPage), IDC_MISC_WRAPAROUND);
      Click(Page(kMiscPage), IDC_MISC_WRAPAROUND);
      PressSheet(sheet->hwnd(), PSBTN_OK);
    });
    FinishWith(PSBTN_CANCEL);
    EXPECT_GE(RunSheet(kMiscPage), 1);
    EXPECT_EQ(shown, before);
    EXPECT_EQ(working.WrapAround, !before);
  }
  // The last round started with the setting on and stored off. This run ticks the box and cancels,
  // so the setting must still be off.
  script.Clear();
  script.Then([&] {
    Click(Page(kMiscPage), IDC_MISC_WRAPAROUND);
    PressSheet(sheet->hwnd(), PSBTN_CANCEL);
  });
  FinishWith(PSBTN_CANCEL);
  EXPECT_EQ(RunSheet(kMiscPage), 0);
  EXPECT_FALSE(working.WrapAround) << "Cancel applied the click";
}

TEST(AutoStartEntry, IsThePathInDoubleQuotes) {
  EXPECT_EQ(RunEntryFor("C:\\Program Files\\Quintessador\\Quintessador.exe"),
            "\"C:\\Program Files\\Quintessador\\Quintessador.exe\"");
}

// --- ShowSettings ---------------------------------------------------------------

std::vector<std::string> journal;

// Writes each call it receives into the journal, so a test can check which calls came and in what
// order. The journal is a namespace variable because the destructor still writes to it when the
// part itself is going away.
class JournalPart : public IApplicationPart {
 public:
  ~JournalPart() override { journal.push_back("freed"); }
  void Stop() override { journal.push_back("stop"); }
  void ApplySettings(const Settings& current, const Settings& updated) override {
    // The two sizes show which record is the old one and which the new: "apply 4->4" is an OK
    // without a change to the four default workspaces.
    journal.push_back("apply " + std::to_string(current.Workspaces.size()) + "->" +
                      std::to_string(updated.Workspaces.size()));
  }
};

class ShowSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The journal outlives each test, and the application of the test before may have added
    // "freed" to it while it was destroyed.
    journal.clear();
    // The folder carries the test's name, so a settings file saved by one test cannot be taken for
    // the result of another.
    folder =
        FreshTestFolder(std::string("ShowSettings-") + testing::UnitTest::GetInstance()->current_test_info()->name());
    app.settingsPath = folder + "\\settings.cfg";
    app.settings = Defaults();
    // The application owns the part from here on. The "freed" line in the journal shows when it
    // deletes it.
    app.RegisterPart("Journal", new JournalPart());
  }
  // Finds the sheet by its caption, because ShowSettings creates it internally and hands out no
  // pointer. The result is null while no sheet is open, so the scripts wait for it first.
  static HWND Sheet() { return ThreadDialog(kSheetCaption); }
  Application app;
  std::string folder;
  ModalScript script;
};

TEST_F(ShowSettingsTest, OneSheetAtATimeAndCancelChangesNothing) {
  bool second = true;
  script.WaitUntil([] { return Sheet() != nullptr; }, "the sheet").Then([&] {
    EXPECT_TRUE(app.SettingsOpen());
    // Called from inside the first sheet's loop. It must return false at once; a second modal
    // sheet would block this step.
    second = app.ShowSettings(kKeyboardPage, NoCommandId);
    // Empty the list while at it: Cancel throws it away.
    HWND page = CurrentPage(Sheet());
    // Four clicks empty the four default rows, since each removal selects a neighbour. OK would be
    // refused in this state, but Cancel must still close the sheet.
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
  // The raw pointer stays usable after registration because the parts live until the application
  // stops them, which this test does at its very end.
  auto* quickInfo = new QuickInfoPart();
  app.RegisterPart("QuickInfo", quickInfo);
  quickInfo->Show();
  ASSERT_TRUE(IsWindowVisible(quickInfo->Window().hwnd()));
  bool cardShownWithSheet = true;
  script.WaitUntil([] { return Sheet() != nullptr; }, "the sheet").Then([&] {
    // Read while the sheet is open, as the point is that opening the sheet hides the window.
    cardShownWithSheet = IsWindowVisible(quickInfo->Window().hwnd()) != FALSE;
    PressSheet(Sheet(), PSBTN_OK);
  });
  script.Run();
  EXPECT_TRUE(app.ShowSettings(kWorkspacesPage, NoCommandId));
  EXPECT_FALSE(cardShownWithSheet) << "the sheet hides the quick help";
  // Checked before StopParts, which would add further lines to the journal.
  EXPECT_EQ(journal, std::vector<std::string>{"apply 4->4"});
  Settings saved;
  // The loader returns an error text, so an empty string means that the file was there and could
  // be read.
  EXPECT_EQ(LoadSettingsFile(app.settingsPath, saved), "");
  EXPECT_EQ(saved.Workspaces, app.settings.Workspaces);
  app.StopParts();
}

TEST_F(ShowSettingsTest, StoppingWhileTheSheetIsOpenAppliesNothingAndFreesThePartsAfterIt) {
  script.WaitUntil([] { return Sheet() != nullptr; }, "the sheet").Then([&] {
    // As the end of the session does: the sheet is told to go and the parts stop.
    EXPECT_TRUE(app.CloseSettings());
    // Runs inside the sheet's modal loop, so ShowSettings is still on the call stack. The parts
    // are stopped here but must not be deleted yet.
    app.StopParts();
    journal.push_back("stopped");
  });
  script.Run();
  EXPECT_FALSE(app.ShowSettings(kWorkspacesPage, NoCommandId));
  // "stopped" before "freed" is the rule being kept: the parts are deleted after the sheet's loop
  // has ended, not during StopParts. There is no "apply" line, since a sheet closed this way
  // counts as cancelled.
  EXPECT_EQ(journal, (std::vector<std::string>{"stop", "stopped", "freed"}));
  EXPECT_TRUE(app.parts.empty());
  EXPECT_FALSE(app.ShowSettings(kWorkspacesPage, NoCommandId)) << "no sheet once stopped";
  // With no sheet open there is nothing to close, and the call reports that with false.
  EXPECT_FALSE(app.CloseSettings());
}

}  // namespace
}  // namespace qs::test
