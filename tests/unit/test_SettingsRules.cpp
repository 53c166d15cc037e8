// The "Rules" page and its rule dialog with real dialogs in this process, driven
// from inside their modal loops; the finder with real mouse input onto a helper
// application's window.
#include "settings_ui/SettingsRules.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "ModalScript.h"
#include "MouseProbes.h"
#include "RuleValues.h"
#include "SheetProbes.h"
#include "resource.h"
#include "settings_ui/RuleEditDlg.h"
#include "settings_ui/SettingsSheet.h"

namespace qs::test {
namespace {

using sheet_test::ClickListBoxRow;
using sheet_test::Enabled;
using sheet_test::ListBoxRows;
using sheet_test::TypeText;

// RuleDialog() finds the dialog by this caption, so it must match the real one or every wait for
// the dialog fails.
const char kRuleCaption[] = "Window Rule";

// Sent, not posted: the button's handler has run by the time this returns, so the next line of a
// step can read its effect.
void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// Text longer than 511 characters is cut to fit the buffer; a window without text gives an empty
// string.
std::string Text(HWND window) {
  char text[512] = "";
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

// Gives CB_ERR (-1) when no row is selected.
int ComboSelection(HWND dialog) {
  return static_cast<int>(SendDlgItemMessageA(dialog, IDC_RULE_ACTION, CB_GETCURSEL, 0, 0));
}

// CB_GETLBTEXT is given no buffer size, so each row must fit in 255 characters plus the
// terminator.
std::vector<std::string> ComboRows(HWND dialog) {
  std::vector<std::string> rows;
  const int count = static_cast<int>(SendDlgItemMessageA(dialog, IDC_RULE_ACTION, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[256] = "";
    SendDlgItemMessageA(dialog, IDC_RULE_ACTION, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    rows.push_back(text);
  }
  return rows;
}

// A test first queues its steps in the script, then calls RunSheet(), which blocks until the sheet
// closes. The steps run meanwhile against the live windows, and the expectations are checked
// afterwards.
class RulesPage : public testing::Test {
 protected:
  // The script has to be started before DoModal, which returns only once the sheet is closed. The
  // tests expect 0 after Cancel and at least 1 after OK with changes.
  INT_PTR RunSheet() {
    sheet = std::make_unique<SettingsSheet>(working, kRulesPage, -1);
    script.Run();
    return sheet->DoModal(nullptr);
  }
  // Looked up anew at each call and usable only inside a step: the sheet is null until RunSheet()
  // creates it.
  HWND Page() const { return sheet->Page(kRulesPage)->hwnd(); }
  HWND List() const { return GetDlgItem(Page(), IDC_RULES_LIST); }
  static HWND RuleDialog() { return ThreadDialog(kRuleCaption); }

  // Steps that open the rule dialog with a button (or a double click on a row).
  void OpenDialog(int button, int row = -1) {
    // A row of 0 or more wins over the button, which is why callers pass 0 as the button then.
    // Both are captured by value because the step runs long after this function has returned.
    script.Then([this, button, row] {
            if (row >= 0) ClickListBoxRow(List(), row, true);
            else Click(Page(), button);
          })
        .WaitUntil([] { return RuleDialog() != nullptr; }, "the rule dialog");
  }
  // A step that fills the dialog in and presses OK.
  void FillIn(const char* program, const char* cls, const char* title, int action) {
    // Only the pointers are captured, not the text: the strings passed in must live until
    // RunSheet() returns.
    script.Then([=] {
      HWND dialog = RuleDialog();
      TypeText(GetDlgItem(dialog, IDC_RULE_PROGRAM), program);
      TypeText(GetDlgItem(dialog, IDC_RULE_CLASS), cls);
      TypeText(GetDlgItem(dialog, IDC_RULE_TITLE), title);
      // The action is the row number in the combo box: 0 to 9 are workspaces 1 to 10, 10 is sticky
      // and 11 is ignore.
      SendDlgItemMessageA(dialog, IDC_RULE_ACTION, CB_SETCURSEL, action, 0);
      Click(dialog, IDOK);
    });
  }
  void FinishWith(int button) {
    // Closing step for every test: it ends dialogs still standing over the sheet, then presses the
    // button only if the sheet is still open. After a test that has closed the sheet itself it
    // does nothing.
    script.Then([this, button] {
      for (HWND dialog : ThreadDialogs(nullptr, false)) {
        if (dialog != sheet->hwnd()) EndDialog(dialog, IDCANCEL);
      }
      if (sheet->IsOpen()) SendMessageA(sheet->hwnd(), PSM_PRESSBUTTON, button, 0);
    });
  }

  // Declared before the sheet, so it outlives the sheet that writes to it on OK. The defaults
  // supply the workspace names shown in the action list.
  Settings working = [] {
    Settings s;
    s.SetDefaults();
    s.Rules = {Rule(RuleAction::Sticky, 0, "a.exe"), Rule(RuleAction::Ignore, 0, "", "B")};
    return s;
  }();
  std::unique_ptr<SettingsSheet> sheet;
  ModalScript script;
};

TEST_F(RulesPage, AddEditReorderAndRemoveThroughTheControlsAndOkWritesTheList) {
  std::vector<std::string> afterAdd, final;
  // Each flag starts at the value that fails the test, so a step that never ran cannot pass
  // unnoticed.
  bool okWhenEmpty = true, okWithText = false;
  std::string editedProgram;
  OpenDialog(IDC_RULES_ADD);
  script.Then([&] {
    HWND dialog = RuleDialog();
    okWhenEmpty = Enabled(dialog, IDOK);
    TypeText(GetDlgItem(dialog, IDC_RULE_TITLE), "   ");
    // Delivers the edit control's change notice directly, so that the state of the OK button is
    // settled before it is read below.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_RULE_TITLE, EN_CHANGE), 0);
    okWhenEmpty = okWhenEmpty || Enabled(dialog, IDOK);
    Click(dialog, IDOK);  // refused: blanks are no pattern
  });
  // The refused OK left the same dialog open, so this fills that one. The blanks around the name
  // are trimmed, and action 1 becomes workspace 2, stored as index 1.
  FillIn("  mail.exe ", "", "", 1);
  // A step of its own, so that the dialog has closed and the page has taken the new rule before
  // the rows are read.
  script.Then([&] { afterAdd = ListBoxRows(List()); });
  OpenDialog(0, 0);  // a double click edits
  script.Then([&] {
    HWND dialog = RuleDialog();
    editedProgram = Text(GetDlgItem(dialog, IDC_RULE_PROGRAM));
    TypeText(GetDlgItem(dialog, IDC_RULE_TITLE), "T*");
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_RULE_TITLE, EN_CHANGE), 0);
    okWithText = Enabled(dialog, IDOK);
    Click(dialog, IDOK);
  });
  // The clicks on rows are posted: the step after one waits until it has arrived.
  script.Then([&] { ClickListBoxRow(List(), 2); })  // the new one to the top
      .WaitUntil([&] { return sheet_test::ListBoxSelection(List()) == 2; }, "the third row selected")
      .Then([&] {
        // The selection moves along with the rule, so two presses take it from row 2 to row 0. The
        // order is then mail.exe, a.exe, B, which puts the edited rule in row 1.
        Click(Page(), IDC_RULES_UP);
        Click(Page(), IDC_RULES_UP);
        ClickListBoxRow(List(), 1);  // the edited one goes
      })
      .WaitUntil([&] { return sheet_test::ListBoxSelection(List()) == 1; }, "the second row selected")
      .Then([&] {
        Click(Page(), IDC_RULES_REMOVE);
        // Read before OK is pressed, while the list still exists.
        final = ListBoxRows(List());
        SendMessageA(sheet->hwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0);
      });
  FinishWith(PSBTN_CANCEL);
  EXPECT_GE(RunSheet(), 1);
  EXPECT_FALSE(okWhenEmpty);
  EXPECT_TRUE(okWithText);
  EXPECT_EQ(editedProgram, "a.exe");
  EXPECT_EQ(afterAdd, (std::vector<std::string>{"Sticky: program \"a.exe\"", "Ignore: class \"B\"",
                                                "Workspace 2: program \"mail.exe\""}));
  EXPECT_EQ(final, (std::vector<std::string>{"Workspace 2: program \"mail.exe\"", "Ignore: class \"B\""}));
  EXPECT_EQ(working.Rules,
            (std::vector<WindowRule>{Rule(RuleAction::Workspace, 1, "mail.exe"), Rule(RuleAction::Ignore, 0, "", "B")}));
}

TEST_F(RulesPage, OnlyARowWiderThanTheListScrollsItSideways) {
  // How far the list scrolls beyond its own width.
  const auto beyond = [this] {
    RECT client{};
    GetClientRect(List(), &client);
    // Positive when the content is wider than the list, zero or negative when everything fits.
    return static_cast<int>(SendMessageA(List(), LB_GETHORIZONTALEXTENT, 0, 0)) - client.right;
  };
  int shortRows = 1, longRow = 0, afterRemove = 1;
  script.Then([&] { shortRows = beyond(); });
  OpenDialog(IDC_RULES_ADD);
  // Must stay alive until RunSheet() returns, since FillIn keeps only the pointer to its text.
  const std::string title(120, 'w');
  FillIn("", "", title.c_str(), 2);
  script.Then([&] {
    longRow = beyond();
    Click(Page(), IDC_RULES_REMOVE);  // the new row is the selected one
    afterRemove = beyond();
  });
  FinishWith(PSBTN_CANCEL);
  RunSheet();
  EXPECT_LE(shortRows, 0);
  EXPECT_GT(longRow, 0);
  EXPECT_LE(afterRemove, 0);
}

TEST_F(RulesPage, CancelWritesNothingAndTheDialogShowsTheRulesAction) {
  std::vector<std::string> actions;
  int shown = -1;
  // Row 1 is the ignore rule for class B, so the dialog should open with action 11 selected.
  OpenDialog(0, 1);
  script.Then([&] {
    actions = ComboRows(RuleDialog());
    shown = ComboSelection(RuleDialog());
    Click(RuleDialog(), IDCANCEL);
  });
  OpenDialog(IDC_RULES_ADD);
  FillIn("new.exe", "", "", 11);
  script.Then([&] { Click(Page(), IDC_RULES_REMOVE); })
      .Then([&] { SendMessageA(sheet->hwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0); });
  FinishWith(PSBTN_CANCEL);
  // Copied before the sheet runs; the steps queued above have not touched anything yet.
  const std::vector<WindowRule> before = working.Rules;
  EXPECT_EQ(RunSheet(), 0);
  EXPECT_EQ(working.Rules, before);
  EXPECT_EQ(shown, 11) << "the ignore rule's action";
  // Ten workspaces plus sticky and ignore. It is an assertion because the lines below index up to
  // 11. The defaults name only four workspaces, so rows 4 to 9 show a bare number.
  ASSERT_EQ(actions.size(), 12u);
  EXPECT_EQ(actions[0], "Put on workspace 1 (Work)");
  EXPECT_EQ(actions[3], "Put on workspace 4 (Entertainment)");
  EXPECT_EQ(actions[4], "Put on workspace 5");
  EXPECT_EQ(actions[9], "Put on workspace 10");
  EXPECT_EQ(actions[10], "Sticky: show on every workspace");
  EXPECT_EQ(actions[11], "Ignore: leave the window alone");
}

// The cross-hair pressed in the dialog, carried onto a helper's window with the
// real mouse and let go there.
TEST_F(RulesPage, TheFinderFillsTheFieldsFromTheWindowItIsDroppedOn) {
  HelperProcess app;
  ASSERT_TRUE(app.Start("SampleApp.exe", {"Picked window"}));
  const std::vector<HWND> windows = app.WaitForWindows(1);
  ASSERT_EQ(windows.size(), 1u);
  const RECT place{900, 60, 1240, 300};  // beside the sheet, which opens in the middle
  SetWindowPos(windows[0], HWND_TOP, place.left, place.top, place.right - place.left, place.bottom - place.top,
               SWP_NOACTIVATE);
  ASSERT_TRUE(RoundTripTo(windows[0]));
  ASSERT_TRUE(ParkPointer());
  PointerEchoGuard guard;
  ASSERT_TRUE(guard.Active());

  std::string program, cls, title;
  bool captured = false;
  POINT finder{};
  OpenDialog(IDC_RULES_ADD);
  script
      .Then([&] {
        RECT r;
        GetWindowRect(GetDlgItem(RuleDialog(), IDC_RULE_FINDER), &r);
        finder = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        // Real input arrives asynchronously: the next step waits for the dialog to hold the
        // capture, as moves sent earlier could miss the drag.
        SendMouse(finder);
        SendMouse(finder, MOUSEEVENTF_LEFTDOWN);
      })
      .WaitUntil([&] { return captured = GetCapture() == RuleDialog(); }, "the finder to take the mouse")
      .Then([&] {
        // The middle of the helper's window, (1070, 180). Six even moves lead there, and the last
        // one lands exactly on it because i / 6 is then 1.
        const POINT target{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
        for (int i = 1; i <= 6; ++i)
          SendMouse({finder.x + (target.x - finder.x) * i / 6, finder.y + (target.y - finder.y) * i / 6});
        SendMouse(target, MOUSEEVENTF_LEFTUP);
      })
      .WaitUntil([&] { return !Text(GetDlgItem(RuleDialog(), IDC_RULE_CLASS)).empty(); }, "the fields to fill")
      .Then([&] {
        HWND dialog = RuleDialog();
        program = Text(GetDlgItem(dialog, IDC_RULE_PROGRAM));
        cls = Text(GetDlgItem(dialog, IDC_RULE_CLASS));
        title = Text(GetDlgItem(dialog, IDC_RULE_TITLE));
        SendDlgItemMessageA(dialog, IDC_RULE_ACTION, CB_SETCURSEL, 11, 0);
        Click(dialog, IDOK);
      })
      .Then([&] { SendMessageA(sheet->hwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0); });
  FinishWith(PSBTN_CANCEL);
  EXPECT_GE(RunSheet(), 1);
  EXPECT_TRUE(captured);
  EXPECT_EQ(program, "SampleApp.exe");
  EXPECT_EQ(cls, "QsSampleWindow");
  EXPECT_EQ(title, "Picked window");
  // Two rules from the fixture plus the new one, which is appended at index 2; the assertion
  // guards that access.
  ASSERT_EQ(working.Rules.size(), 3u);
  EXPECT_EQ(working.Rules[2], Rule(RuleAction::Ignore, 0, "SampleApp.exe", "QsSampleWindow", "Picked window"));
}

}  // namespace
}  // namespace qs::test
