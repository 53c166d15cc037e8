// The property sheet framework with the real comctl32 sheet: pages from the
// program's dialog templates, driven from inside the sheet's own modal loop.
#include "win/PropertySheet.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ModalScript.h"
#include "resource.h"

namespace {

// The pages of a test write here in one common list, so the order of calls between different pages
// can be compared as well as the order within one. SetUp empties it; two runs of a sheet within
// one test add to the same list.
std::vector<std::string> journal;

// Records its notifications; refuses leaving and applying as often as told.
class JournalPage : public win::PropertyPage {
 public:
  // The name serves twice: the base class gets it as the page's title, which the sheet shows on
  // the tab, and the copy in name_ prefixes the journal entries.
  JournalPage(UINT templateId, std::string name) : win::PropertyPage(templateId, name), name_(name) {}
  // These two count down by one with each refusal, so a page set to 1 refuses once and gives way
  // at the next attempt.
  int refuseLeaving = 0;
  int refuseApplying = 0;
  bool throwOnApply = false;
  bool initialised = false;
  bool Tip(int controlId, const char* text) { return AddToolTip(controlId, text); }
  HWND Tips() const { return ToolTip(); }

 protected:
  void OnSetActive() override { journal.push_back(name_ + ":setactive"); }
  bool OnKillActive() override {
    // The entry is written before the decision, so refused attempts show up in the journal as
    // well.
    journal.push_back(name_ + ":killactive");
    if (refuseLeaving == 0) return true;
    --refuseLeaving;
    return false;
  }
  LONG OnApply() override {
    journal.push_back(name_ + ":apply");
    if (throwOnApply) {
      // The flag is cleared before the throw, because nothing after it runs; the next apply then
      // succeeds and the sheet can close.
      throwOnApply = false;
      throw std::runtime_error("a page's fault");
    }
    if (refuseApplying == 0) return PSNRET_NOERROR;
    --refuseApplying;
    // This result stops the sheet from closing and leaves the user on the page that is shown.
    return PSNRET_INVALID_NOCHANGEPAGE;
  }
  // The parameter handled is left alone, so the page observes WM_INITDIALOG without claiming it.
  // WM_APP + 1 is the tests' own way to make a handler throw.
  INT_PTR HandleMessage(UINT msg, WPARAM, LPARAM, bool& handled) override {
    if (msg == WM_INITDIALOG) {
      initialised = true;
      journal.push_back(name_ + ":init");
    }
    if (msg == WM_APP + 1) throw std::logic_error("a handler's fault");
    return 0;
  }

 private:
  std::string name_;
};

class InitialisedSheet : public win::PropertySheet {
 public:
  using win::PropertySheet::PropertySheet;
  HWND seenAtInit = nullptr;

 protected:
  // Keeps the handle as it is at this moment, so a test can check that hwnd() is already valid
  // when the hook runs.
  void OnInitialized() override { seenAtInit = hwnd(); }
};

HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }
// The sheet first asks the current page to let go, so the selection may stay where it was; callers
// check CurrentPage in a later step.
void SelectPage(HWND sheet, int index) { SendMessageA(sheet, PSM_SETCURSEL, index, 0); }
void Press(HWND sheet, int button) { SendMessageA(sheet, PSM_PRESSBUTTON, button, 0); }
// A sheet can contain a button that is merely hidden, so finding the control is not enough; a
// missing and a hidden button both count as not shown.
bool ShownButton(HWND sheet, int id) {
  HWND button = GetDlgItem(sheet, id);
  return button && IsWindowVisible(button);
}

// Gives each test a fresh sheet, three pages and a script. Second and Third share a dialog
// template and differ only in their name. The pages are added by the tests themselves, because
// some need just one.
class PropertySheetTest : public testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  InitialisedSheet sheet{"Test sheet"};
  JournalPage first{IDD_ABOUTBOX, "First"};
  JournalPage second{IDD_MAINDLG, "Second"};
  JournalPage third{IDD_MAINDLG, "Third"};
  qs::test::ModalScript script;
};

TEST_F(PropertySheetTest, OpensAtTheStartPageWithOkAndCancelButNoApplyOrHelp) {
  for (JournalPage* page : {&first, &second, &third}) sheet.AddPage(*page);
  sheet.SetStartPage(1);
  script
      .Then([&] {
        HWND s = sheet.hwnd();
        // A failed ASSERT leaves only this lambda, not the test. Pressing Cancel is a step of its
        // own and does not depend on the checks here reaching their end.
        ASSERT_TRUE(s);
        EXPECT_EQ(sheet.seenAtInit, s);
        EXPECT_TRUE(sheet.IsOpen());
        char caption[64] = "";
        GetWindowTextA(s, caption, sizeof(caption));
        EXPECT_STREQ(caption, "Test sheet");
        EXPECT_EQ(CurrentPage(s), second.hwnd());
        EXPECT_FALSE(first.initialised) << "a page is made when its tab is first shown";
        EXPECT_TRUE(ShownButton(s, IDOK));
        EXPECT_TRUE(ShownButton(s, IDCANCEL));
        EXPECT_FALSE(ShownButton(s, 0x3021)) << "Apply";
        EXPECT_FALSE(ShownButton(s, IDHELP));
        EXPECT_FALSE(GetWindowLongA(s, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
        // The tab titles are the pages' titles.
        HWND tabs = reinterpret_cast<HWND>(SendMessageA(s, PSM_GETTABCONTROL, 0, 0));
        ASSERT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
        char title[32] = "";
        TCITEMA item{};
        // The caller supplies the buffer: mask asks for the text, and pszText and cchTextMax say
        // where it goes and how much fits. Index 2 is the third tab.
        item.mask = TCIF_TEXT;
        item.pszText = title;
        item.cchTextMax = sizeof(title);
        SendMessageA(tabs, TCM_GETITEMA, 2, reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(title, "Third");
      })
      .Then([&] { Press(sheet.hwnd(), PSBTN_CANCEL); });
  // The script has to be started before DoModal, which does not return until the sheet is closed.
  script.Run();
  EXPECT_EQ(sheet.DoModal(nullptr), 0);
  EXPECT_EQ(sheet.hwnd(), nullptr);
  // Cancel asks no page to let go or to apply, and the two pages that were never shown leave no
  // entry at all.
  EXPECT_EQ(journal, (std::vector<std::string>{"Second:init", "Second:setactive"}));
}

TEST_F(PropertySheetTest, APageKeepsTheUserUntilItLetsGoAndOkAppliesOnlyTheShownPages) {
  for (JournalPage* page : {&first, &second, &third}) sheet.AddPage(*page);
  // Each refusal needs a second attempt, so the script selects the second page twice and presses
  // OK twice.
  first.refuseLeaving = 1;
  second.refuseApplying = 1;
  INT_PTR stillOpenAfterRefusal = 0;
  script.Then([&] { SelectPage(sheet.hwnd(), 1); })
      .Then([&] {
        EXPECT_EQ(CurrentPage(sheet.hwnd()), first.hwnd()) << "the first page refused once";
        SelectPage(sheet.hwnd(), 1);
      })
      .Then([&] {
        EXPECT_EQ(CurrentPage(sheet.hwnd()), second.hwnd());
        Press(sheet.hwnd(), PSBTN_OK);
      })
      .Then([&] {
        stillOpenAfterRefusal = sheet.IsOpen();
        Press(sheet.hwnd(), PSBTN_OK);
      });
  script.Run();
  // A result of 1 or more means the sheet was closed with OK; Cancel gives 0.
  EXPECT_GE(sheet.DoModal(nullptr), 1);
  EXPECT_TRUE(stillOpenAfterRefusal) << "a refused apply keeps the sheet open";
  EXPECT_FALSE(third.initialised);
  // OK asks just the shown page to let go, then applies the pages created so far in their order.
  // First has already applied when Second refuses, so the second OK applies First again: a page's
  // OnApply must bear being repeated.
  EXPECT_EQ(journal, (std::vector<std::string>{"First:init", "First:setactive",
                                               "First:killactive",                                     // refused
                                               "First:killactive", "Second:init", "Second:setactive",  // let go
                                               "Second:killactive", "First:apply", "Second:apply",  // refused by Second
                                               "Second:killactive", "First:apply", "Second:apply"}));
}

TEST_F(PropertySheetTest, AThrowingPageLosesTheMessageAndAThrowingApplyKeepsTheSheetOpen) {
  sheet.AddPage(first);
  first.throwOnApply = true;
  bool openAfterThrow = false;
  script
      .Then([&] {
        // The exception must not travel through the window procedure into Windows. The framework
        // catches it, and the sender gets 0 as if the message had not been handled.
        EXPECT_EQ(SendMessageA(first.hwnd(), WM_APP + 1, 0, 0), 0);
        Press(sheet.hwnd(), PSBTN_OK);
      })
      .Then([&] {
        // The throw counts as a refusal, so the sheet is still there for the second OK, which goes
        // through because the page throws only once.
        openAfterThrow = sheet.IsOpen();
        Press(sheet.hwnd(), PSBTN_OK);
      });
  script.Run();
  EXPECT_GE(sheet.DoModal(nullptr), 1);
  EXPECT_TRUE(openAfterThrow);
}

TEST_F(PropertySheetTest, CancelFromOutsideAndAQuitMessageBothEndTheSheetWithoutApplying) {
  sheet.AddPage(first);
  script.Then([&] { EXPECT_TRUE(sheet.Cancel()); });
  script.Run();
  EXPECT_EQ(sheet.DoModal(nullptr), 0);
  EXPECT_FALSE(sheet.Cancel()) << "no sheet is open";

  // A quit message ends the sheet and is left for the loop outside it.
  qs::test::ModalScript quitting;
  // The sheet's own loop is the one that meets this quit message. The sheet runs a second time
  // here without its page being added again.
  quitting.Then([] { PostQuitMessage(7); });
  quitting.Run();
  EXPECT_LT(sheet.DoModal(nullptr), 1);
  MSG msg;
  // Besides checking for the message, this takes it off the queue; left there, it would end the
  // modal loop of a later test.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
  // The journal covers both runs, so this one count rules out an apply in either of them.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "First:apply"), 0);
}

TEST_F(PropertySheetTest, APageGivesItsControlsTooltipsThatGoWithTheSheet) {
  sheet.AddPage(first);
  HWND tips = nullptr;
  script
      .Then([&] {
        EXPECT_TRUE(first.Tip(IDOK, "Closes the box"));
        EXPECT_TRUE(first.Tip(IDC_ABOUT_TITLE, "The name"));
        EXPECT_FALSE(first.Tip(4321, "no such control"));
        tips = first.Tips();
        ASSERT_TRUE(tips);
        // The tip for the control that does not exist was refused and not registered, so two tools
        // remain out of three calls.
        EXPECT_EQ(SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0), 2);
        char text[64] = "";
        TOOLINFOA tool{};
        // The full structure has a later member that older versions of comctl32 do not accept, so
        // the size of the second version is given.
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.hwnd = first.hwnd();
        // A tool is found by its window and id together; here the id is the control's handle, so
        // it must match what AddToolTip registered.
        tool.uId = reinterpret_cast<UINT_PTR>(first.Item(IDOK));
        tool.lpszText = text;
        SendMessageA(tips, TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
        EXPECT_STREQ(text, "Closes the box");
      })
      .Then([&] { Press(sheet.hwnd(), PSBTN_CANCEL); });
  script.Run();
  EXPECT_EQ(sheet.DoModal(nullptr), 0);
  // Without this check the next one would also pass for a null handle, that is, if the tooltip
  // window had never existed.
  EXPECT_TRUE(tips);
  EXPECT_FALSE(IsWindow(tips));
}

TEST_F(PropertySheetTest, TheOwnerIsDisabledWhileTheSheetRuns) {
  sheet.AddPage(second);
  // The owner is a visible top-level window, so that its link to the sheet and its enabled state
  // can be observed.
  HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(owner);
  script
      .Then([&] {
        EXPECT_EQ(GetWindow(sheet.hwnd(), GW_OWNER), owner);
        EXPECT_FALSE(IsWindowEnabled(owner));
        // A second run from inside the first returns -1 at once and leaves the open sheet alone,
        // which the next step then cancels normally.
        EXPECT_EQ(sheet.DoModal(owner), -1) << "one run at a time";
      })
      .Then([&] { Press(sheet.hwnd(), PSBTN_CANCEL); });
  script.Run();
  EXPECT_EQ(sheet.DoModal(owner), 0);
  // The owner has to be usable again once DoModal returns, or the program would stay locked behind
  // a closed dialog.
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

}  // namespace
