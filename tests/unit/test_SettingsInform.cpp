// The "Information Window" page and its appearance dialog on a real sheet in this
// process, worked with the mouse and the keyboard from inside their modal loops;
// what they do is read from the working copy, the controls and the screen.
#include "settings_ui/SettingsInform.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "ModalScript.h"
#include "NotifyProbes.h"
#include "resource.h"
#include "settings/CommandNames.h"
#include "settings_ui/AppearanceSettings.h"
#include "settings_ui/ColorPalette.h"
#include "settings_ui/SettingsSheet.h"

namespace qs::test {
namespace {

using notify_test::Centre;
using notify_test::ClickAt;
using notify_test::WindowRect;

// Steps look the dialog up by this caption each time they need it instead of keeping a handle,
// because the dialog does not exist yet when the steps are queued.
const char kAppearanceCaption[] = "Information window appearance";
// The page fills the picked place with exactly this colour, so counting its pixels inside a place
// tells whether that place is the chosen one.
const COLORREF kGreen = RGB(0, 255, 0);
// Both must equal boxes of the palette to the bit: the Gold box is found on the screen by its
// colour, and the record is compared with them without tolerance.
const COLORREF kBrown = RGB(165, 42, 0), kGold = RGB(255, 215, 0);

// The message is sent, not posted, so the page's handler has run when this returns and a step can
// read the result in its next statement. If the handler runs a modal dialog, the call returns only
// after that dialog has ended.
void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
LRESULT SliderPos(HWND page) { return SendMessageA(GetDlgItem(page, IDC_INFORM_TIME), TBM_GETPOS, 0, 0); }

// Returning TRUE goes on to the next window and FALSE ends the enumeration, so the first visible
// match wins. A palette window that exists but is hidden does not count as open.
BOOL CALLBACK FindPopup(HWND w, LPARAM found) {
  if (ClassName(w) != "ColorPicker" || !IsWindowVisible(w)) return TRUE;
  *reinterpret_cast<HWND*>(found) = w;
  return FALSE;
}
// The open palette of a colour button of this thread, or nullptr.
HWND Palette() {
  // Stays nullptr when the enumeration meets no match, which is what the waits for a closed
  // palette test.
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &FindPopup, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Carries the question into the enumeration and the answer out of it: the page and the control go
// in, the text and the found flag come back.
struct TipSearch {
  HWND page, control;
  std::string text;
  bool found = false;
};
// A thread can own several tooltip windows, so each is asked whether it knows the control, and the
// search stops at the first that does.
BOOL CALLBACK AskToolTip(HWND w, LPARAM param) {
  auto* search = reinterpret_cast<TipSearch*>(param);
  if (ClassName(w) != TOOLTIPS_CLASSA) return TRUE;
  char text[128] = "";
  TOOLINFOA tool{};
  // The size without the trailing reserved field, which older common controls accept as well; with
  // a size the control does not know, the query fails and the tip looks absent.
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.hwnd = search->page;
  // For a tool that is a whole window the id is the window handle itself, so the lookup needs the
  // pair of page and control handle, not the dialog id.
  tool.uId = reinterpret_cast<UINT_PTR>(search->control);
  // The text pointer is still null here, so this call only tests whether the tooltip has such a
  // tool; the text is fetched separately below.
  if (!SendMessageA(w, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool))) return TRUE;
  tool.lpszText = text;
  // The first parameter limits the copy to the buffer, its closing zero included.
  SendMessageA(w, TTM_GETTEXTA, sizeof(text), reinterpret_cast<LPARAM>(&tool));
  search->text = text;
  search->found = true;
  return FALSE;
}
// The text of the tooltip a page gave one of its controls; "<none>" without one.
std::string ToolTipText(HWND page, int id) {
  // The found flag keeps its default of false, so a tooltip with an empty text can be told from no
  // tooltip at all.
  TipSearch search{page, GetDlgItem(page, id)};
  EnumThreadWindows(GetCurrentThreadId(), &AskToolTip, reinterpret_cast<LPARAM>(&search));
  return search.found ? search.text : "<none>";
}

// A rectangle of the page's client area on the screen.
RECT OnScreen(HWND page, RECT r) {
  // A RECT is laid out as two POINTs, hence the count of 2; with a null target window the result
  // is in screen coordinates.
  MapWindowPoints(page, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// A fresh record for each caller, so that one case cannot inherit changes from another and a test
// can compare its outcome with the untouched defaults.
Settings Defaults() {
  Settings s;
  s.SetDefaults();
  return s;
}

// A test first queues its steps and then calls RunSheet, which blocks while the steps run inside
// the sheet's modal loop. The steps hold references to locals of the test, so those must live
// until RunSheet returns. Values are gathered in the steps and mostly checked afterwards.
class InformPageTest : public testing::Test {
 protected:
  // Each test starts with the pointer at the same spot, not where the last click of an earlier
  // test left it.
  void SetUp() override { notify_test::MoveMouseTo(POINT{5, 5}); }

  // Builds a new sheet on each call, so a test may run several cases in a loop. The closing steps
  // are queued last and the script is started before DoModal, since nothing after DoModal runs
  // until the sheet has closed. The result is that of the sheet; the tests that press OK expect at
  // least 1.
  INT_PTR RunSheet() {
    sheet = std::make_unique<SettingsSheet>(working, kInformPage, NoCommandId);
    // Cancel is only the fallback: when a step has already pressed OK, the sheet is no longer open
    // and the closing step leaves it alone.
    FinishWith(PSBTN_CANCEL);
    script.Run();
    return sheet->DoModal(nullptr);
  }
  // Steps that leave nothing open, whatever happened before.
  void FinishWith(int button) {
    // Closes from the inside out: the palette, then the dialogs above the sheet, then the sheet,
    // whose own loop can only end after the inner ones. The button is captured by value because
    // the step runs long after this method has returned.
    script.Then([this, button] {
      if (HWND p = Palette()) PostMessageA(p, WM_RBUTTONDOWN, 0, 0);
      for (HWND dialog : ThreadDialogs(nullptr, false)) {
        // EndDialog only marks the dialog as finished; its modal loop ends once control gets back
        // to it.
        if (dialog != sheet->hwnd()) EndDialog(dialog, IDCANCEL);
      }
      // The check comes first because a test may have closed the sheet itself, and there is then
      // no window to press a button in.
      if (sheet->IsOpen()) SendMessageA(sheet->hwnd(), PSM_PRESSBUTTON, button, 0);
    });
  }
  // The cast relies on kInformPage being the index of the SettingsInform page. It needs the sheet
  // that RunSheet makes, so it belongs inside steps, not in the code that queues them.
  SettingsInform& Page() const { return *static_cast<SettingsInform*>(sheet->Page(kInformPage)); }
  HWND PageWindow() const { return Page().hwnd(); }
  // Index 1 is the bottom-right place and index 4 the centre, as the tests below use them. The
  // rectangle is worked out anew on each call, so it follows the window if the sheet moves.
  RECT PlaceOnScreen(int place) const { return OnScreen(PageWindow(), Page().Placements()[place]); }
  RECT PreviewOnScreen() const { return OnScreen(PageWindow(), Page().PreviewRect()); }
  // The sheet in front and painted, as the user sees it.
  void Front() const {
    // Screenshots read what is on the screen, so a window covering the sheet would be read in its
    // place; the sheet has to come to the front first.
    SetForegroundWindow(sheet->hwnd());
    // The repaint is done before the call returns, child controls included. Tests still wait for a
    // known colour before their first screenshot, as the screen may show the result a little
    // later.
    RedrawWindow(sheet->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  // Steps that open the appearance dialog from the page, in front.
  void OpenAppearance() {
    // The wait keeps later steps from asking for controls of a dialog that is not there yet.
    script.Then([this] { Click(PageWindow(), IDC_INFORM_APPEARANCE); })
        .WaitUntil([] { return ThreadDialog(kAppearanceCaption) != nullptr; }, "the appearance dialog")
        .Then([] { SetForegroundWindow(ThreadDialog(kAppearanceCaption)); });
  }
  // Steps that click a colour button of the dialog and wait for its palette.
  void OpenPalette(int button) {
    // The button is looked up when the step runs, because the dialog does not exist while the
    // steps are being queued.
    script.Then([button] { ClickAt(Centre(WindowRect(GetDlgItem(ThreadDialog(kAppearanceCaption), button)))); })
        .WaitUntil([] { return Palette() != nullptr; }, "the palette");
  }
  // Goes between a choice in the palette and the next input, so that this input does not reach a
  // palette that is still closing.
  void WaitPaletteGone() {
    script.WaitUntil([] { return Palette() == nullptr; }, "the palette to close");
  }

  // Declared before the sheet and therefore destroyed after it, since the sheet works on this
  // record. Steps read it while the sheet is open to see what has been taken over.
  Settings working = Defaults();
  std::unique_ptr<SettingsSheet> sheet;
  ModalScript script;
};

std::string ControlText(HWND dialog, int id) {
  char text[128] = "";
  GetDlgItemTextA(dialog, id, text, sizeof(text));
  return text;
}

TEST_F(InformPageTest, TheControlsShowTheRecordAndTheSliderItsTimeInSeconds) {
  // The text rounds to tenths and drops a zero tenth: 1049 ms gives 1.0 and so "1 second", 1050
  // gives "1.1 seconds", and 1999 rounds up to "2 seconds". Only a plain 1 takes the singular.
  const struct {
    int ms;
    const char* time;
  } cases[] = {{1000, "1 second"},     {1049, "1 second"},     {1050, "1.1 seconds"},
               {1500, "1.5 seconds"}, {1999, "2 seconds"},     {10000, "10 seconds"}};
  for (const auto& c : cases) {
    working.WsWindow.DisplayingTimeMs = c.ms;
    // The 1999 case alone switches fading off, so both states of the check box are covered.
    working.WsWindow.IsAnimationEnabled = c.ms != 1999;
    LRESULT low = 0, high = 0, pos = 0;
    bool enabled = false, fading = false;
    std::string tip, shown;
    bool shownVisible = false;
    // Drops the steps of the previous case, whose references point to variables of a loop pass
    // that is over.
    script.Clear();
    script.Then([&] {
      HWND page = PageWindow(), slider = GetDlgItem(page, IDC_INFORM_TIME);
      low = SendMessageA(slider, TBM_GETRANGEMIN, 0, 0);
      high = SendMessageA(slider, TBM_GETRANGEMAX, 0, 0);
      pos = SliderPos(page);
      enabled = Checked(page, IDC_INFORM_ENABLED);
      fading = Checked(page, IDC_INFORM_FADING);
      tip = ToolTipText(page, IDC_INFORM_TIME);
      shown = ControlText(page, IDC_INFORM_TIME_VALUE);
      shownVisible = IsWindowVisible(GetDlgItem(page, IDC_INFORM_TIME_VALUE)) != FALSE;
    });
    RunSheet();
    EXPECT_EQ(low, 1000);
    EXPECT_EQ(high, 10000);
    // The slider keeps the exact milliseconds, 1049 for instance, although the text beside it is
    // rounded.
    EXPECT_EQ(pos, c.ms);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(fading, c.ms != 1999);
    EXPECT_EQ(shown, c.time) << c.ms;
    EXPECT_TRUE(shownVisible);
    EXPECT_EQ(tip, c.time) << c.ms;
  }
}

TEST_F(InformPageTest, UncheckingTheBoxGreysEveryOtherControlButThePicturesStayDrawn) {
  std::vector<std::string> stillEnabled;
  int greenBefore = 0, greenAfter = 0;
  COLORREF previewTop = 0;
  bool recordOff = false, allBack = false;
  script
      .Then([&] { Front(); })
      .WaitUntil([&] { return ScreenShot(PlaceOnScreen(1)).Count(kGreen) > 0; }, "the page painted")
      .Then([&] {
        HWND page = PageWindow();
        // Taken while the page is enabled, as the yardstick for the count after greying.
        greenBefore = ScreenShot(PlaceOnScreen(1)).Count(kGreen);
        Click(page, IDC_INFORM_ENABLED);
        // Read straight after the click, with the sheet still open: the record follows the box at
        // once, without OK.
        recordOff = !working.WsWindow.InformWindowEnabled;
        // Walks the page's direct children. The box itself is left out, because it must stay
        // usable to switch the rest on again.
        for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
          if (GetDlgCtrlID(child) != IDC_INFORM_ENABLED && IsWindowEnabled(child)) {
            stillEnabled.push_back(std::to_string(GetDlgCtrlID(child)));
          }
        }
        // Without a fresh paint the screenshot could still show the page as it was before the
        // controls were disabled.
        Front();
        greenAfter = ScreenShot(PlaceOnScreen(1)).Count(kGreen);
        const RECT preview = PreviewOnScreen();
        // The middle of the preview's top row shows the first background colour, which is white by
        // default.
        previewTop = ScreenShot(preview).At((preview.left + preview.right) / 2, preview.top);
        Click(page, IDC_INFORM_ENABLED);
        allBack = IsWindowEnabled(GetDlgItem(page, IDC_INFORM_TIME)) && IsWindowEnabled(GetDlgItem(page, IDC_INFORM_FADING)) &&
                  IsWindowEnabled(GetDlgItem(page, IDC_INFORM_APPEARANCE));
      });
  RunSheet();
  EXPECT_TRUE(recordOff);
  // The message is evaluated only when the expectation fails, and then the list has an element, so
  // front() is never called on an empty vector.
  EXPECT_TRUE(stillEnabled.empty()) << stillEnabled.front();
  // More than 400 pixels of the exact colour mean a filled place, not a few stray dots.
  EXPECT_GT(greenBefore, 400) << "the bottom-right place is green";
  EXPECT_EQ(greenAfter, greenBefore) << "the picture stays drawn";
  EXPECT_TRUE(NearColour(previewTop, RGB(255, 255, 255), 8)) << std::hex << previewTop;
  EXPECT_TRUE(allBack);
}

TEST_F(InformPageTest, TheSliderShowsAndTakesEveryMoveAtOnceByTheKeysOrTheMouse) {
  int afterKey = 0, afterClick = 0;
  std::string shownAfterKey, shownAfterClick, tipAfterClick;
  script
      .Then([&] {
        Front();
        // Keys go to the focused window, and SetFocus can set it directly because the test runs on
        // the sheet's own thread.
        SetFocus(GetDlgItem(PageWindow(), IDC_INFORM_TIME));
        PressKey(VK_HOME);
      })
      .WaitUntil([&] { return SliderPos(PageWindow()) == 1000; }, "the slider at its left end")
      .Then([&] {
        // Read only after the slider has reached its end, since the key is handled after the step
        // that pressed it has finished.
        afterKey = working.WsWindow.DisplayingTimeMs;
        shownAfterKey = ControlText(PageWindow(), IDC_INFORM_TIME_VALUE);
        Click(PageWindow(), IDC_INFORM_FADING);
        // A click on the channel right of the thumb moves it by a page.
        const RECT slider = WindowRect(GetDlgItem(PageWindow(), IDC_INFORM_TIME));
        // The Home key has put the thumb at the left end, so a point 20 pixels in from the right
        // edge lies well to the right of it.
        ClickAt(POINT{slider.right - 20, (slider.top + slider.bottom) / 2});
      })
      .WaitUntil([&] { return working.WsWindow.DisplayingTimeMs > 1000; }, "the click taken over")
      .Then([&] {
        afterClick = working.WsWindow.DisplayingTimeMs;
        shownAfterClick = ControlText(PageWindow(), IDC_INFORM_TIME_VALUE);
        tipAfterClick = ToolTipText(PageWindow(), IDC_INFORM_TIME);
        // Focus is put back explicitly, so the End key does not depend on where the clicks before
        // it left the focus.
        SetFocus(GetDlgItem(PageWindow(), IDC_INFORM_TIME));
        PressKey(VK_END);
      })
      .WaitUntil([&] { return SliderPos(PageWindow()) == 10000; }, "the slider at its right end")
      .Then([&] { SendMessageA(sheet->hwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0); });
  EXPECT_GE(RunSheet(), 1);
  EXPECT_EQ(afterKey, 1000) << "a move with the keys counts at once";
  EXPECT_EQ(shownAfterKey, "1 second");
  EXPECT_GT(afterClick, 1000);
  // How far a page moves the slider is not fixed here, so the expected text is worked out from the
  // time that was actually stored.
  EXPECT_EQ(shownAfterClick, DisplayTimeText(afterClick));
  EXPECT_EQ(tipAfterClick, shownAfterClick);
  EXPECT_FALSE(working.WsWindow.IsAnimationEnabled);
  EXPECT_EQ(working.WsWindow.DisplayingTimeMs, 10000) << "OK takes the slider as it stands";
}

TEST_F(InformPageTest, AClickInTheMiddleOfThePicturePicksTheCentreAndPaintsItGreen) {
  // They start at -1 because 0 is an expected result for two of them: a script that never got that
  // far must not pass.
  int centreGreen = -1, cornerGreen = -1, cornerGreenAfter = -1;
  script.Then([&] { Front(); })
      .WaitUntil([&] { return ScreenShot(PlaceOnScreen(1)).Count(kGreen) > 0; }, "the page painted")
      .Then([&] {
        centreGreen = ScreenShot(PlaceOnScreen(4)).Count(kGreen);
        cornerGreen = ScreenShot(PlaceOnScreen(1)).Count(kGreen);
        // The middle of the whole picture falls into the centre place, index 4, so the click is
        // aimed at the control and not at the place itself.
        RECT picture = WindowRect(GetDlgItem(PageWindow(), IDC_INFORM_PICTURE));
        ClickAt(Centre(picture));
      })
      .WaitUntil([&] { return ScreenShot(PlaceOnScreen(4)).Count(kGreen) > 400; }, "the centre green")
      .Then([&] {
        cornerGreenAfter = ScreenShot(PlaceOnScreen(1)).Count(kGreen);
        SendMessageA(sheet->hwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0);
      });
  EXPECT_GE(RunSheet(), 1);
  EXPECT_EQ(centreGreen, 0);
  EXPECT_GT(cornerGreen, 400);
  EXPECT_EQ(cornerGreenAfter, 0) << "the bottom-right place turns white";
  EXPECT_EQ(working.WsWindow.Placement, ScreenPlacement::Center);
}

TEST_F(InformPageTest, ColoursPickedInTheAppearanceDialogShowInThePreviewBeforeItCloses) {
  COLORREF top = 0, bottom = 0;
  bool dialogOpen = false;
  // Samples the middle of the first or the last pixel row, where the first and the second colour
  // show. The bottom edge of a RECT lies outside it, hence the minus 1.
  auto previewRow = [this](bool atTop) {
    const RECT p = PreviewOnScreen();
    return ScreenShot(p).At((p.left + p.right) / 2, atTop ? p.top : p.bottom - 1);
  };
  OpenAppearance();
  // The first colour with the keyboard: "Automatic", Black, Brown.
  OpenPalette(IDC_APPEARANCE_FIRST_COLOR);
  // Nothing is selected when the palette opens, so the first Right lands on "Automatic" and the
  // third on Brown; Return takes the choice.
  script.Then([] {
    PressKey(VK_RIGHT);
    PressKey(VK_RIGHT);
    PressKey(VK_RIGHT);
    PressKey(VK_RETURN);
  });
  WaitPaletteGone();
  // The second with a click on the Gold box.
  OpenPalette(IDC_APPEARANCE_SECOND_COLOR);
  // Takes a new screenshot each time, so it works only while the palette is open. An empty box,
  // with right at 0, means the colour is not on the screen yet.
  auto gold = [] { return ScreenShot(WindowRect(Palette())).BoxOf(kGold); };
  script.WaitUntil([&] { return gold().right > 0; }, "the Gold box").Then([&] { ClickAt(Centre(gold())); });
  WaitPaletteGone();
  // The font colour: "Automatic".
  OpenPalette(IDC_APPEARANCE_FONT_COLOR);
  script.Then([] {
    PressKey(VK_RIGHT);
    PressKey(VK_RETURN);
  });
  WaitPaletteGone();
  script.WaitUntil([&] { return NearColour(previewRow(true), kBrown, 8) && NearColour(previewRow(false), kGold, 8); },
                   "the preview in the new colours")
      .Then([&] {
        top = previewRow(true);
        bottom = previewRow(false);
        // Recorded in the same step as the two colours, which proves they were seen before the
        // dialog closed.
        dialogOpen = ThreadDialog(kAppearanceCaption) != nullptr;
        PressKey(VK_RETURN);  // OK
      })
      .WaitUntil([] { return ThreadDialog(kAppearanceCaption) == nullptr; }, "the dialog to close")
      .Then([&] { SendMessageA(sheet->hwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0); });
  EXPECT_GE(RunSheet(), 1);
  EXPECT_TRUE(dialogOpen) << "seen while the dialog was open";
  EXPECT_TRUE(NearColour(top, kBrown, 8)) << std::hex << top;
  EXPECT_TRUE(NearColour(bottom, kGold, 8)) << std::hex << bottom;
  EXPECT_EQ(working.WsWindow.FirstColor, kBrown);
  EXPECT_EQ(working.WsWindow.SecondColor, kGold);
  // The high byte sets this value apart from real black, which is 0.
  EXPECT_EQ(working.WsWindow.FontColor, 0xFF000000u) << "Automatic";
}

TEST_F(InformPageTest, TheAppearanceDialogLabelsEveryButtonAndOpensClearOfThePreview) {
  std::vector<std::pair<int, int>> labelBeside;  // label and button tops, per colour button
  std::vector<std::string> labels, buttons;
  RECT dialog{}, preview{};
  OpenAppearance();
  script.Then([&] {
    HWND d = ThreadDialog(kAppearanceCaption);
    dialog = WindowRect(d);
    preview = PreviewOnScreen();
    for (auto [label, button] : {std::pair{IDC_APPEARANCE_FIRST_LABEL, IDC_APPEARANCE_FIRST_COLOR},
                                 std::pair{IDC_APPEARANCE_SECOND_LABEL, IDC_APPEARANCE_SECOND_COLOR},
                                 std::pair{IDC_APPEARANCE_FONT_LABEL, IDC_APPEARANCE_FONT},
                                 std::pair{IDC_APPEARANCE_FONT_COLOR_LABEL, IDC_APPEARANCE_FONT_COLOR}}) {
      // All are screen rectangles, so label and button can be compared directly.
      const RECT l = WindowRect(GetDlgItem(d, label)), b = WindowRect(GetDlgItem(d, button));
      labels.push_back(ControlText(d, label));
      // On the button's line, left of it.
      EXPECT_TRUE(l.right <= b.left && l.bottom > b.top && l.top < b.bottom) << labels.back();
    }
    buttons = {ControlText(d, IDOK), ControlText(d, IDCANCEL)};
  });
  RunSheet();
  EXPECT_EQ(labels, (std::vector<std::string>{"First background color:", "Second background color:", "Font:",
                                              "Font color:"}));
  EXPECT_EQ(buttons, (std::vector<std::string>{"OK", "Cancel"}));
  RECT overlap;
  // IntersectRect returns zero when the two share no area, so edges that merely touch would still
  // count as clear.
  EXPECT_FALSE(IntersectRect(&overlap, &dialog, &preview)) << "the dialog covers the preview";
  const RECT work = WorkArea();
  // The part of the dialog inside the work area equals the whole dialog only if nothing sticks
  // out.
  EXPECT_TRUE(IntersectRect(&overlap, &dialog, &work) && EqualRect(&overlap, &dialog)) << "on the screen";
}

TEST_F(InformPageTest, CancelInTheAppearanceDialogPutsTheColoursAndThePreviewBack) {
  // Both start as black, which is neither brown nor white within the tolerance, so samples never
  // taken fail the checks.
  COLORREF whileOpen = 0, afterCancel = 0;
  auto previewTop = [this] {
    const RECT p = PreviewOnScreen();
    return ScreenShot(p).At((p.left + p.right) / 2, p.top);
  };
  OpenAppearance();
  OpenPalette(IDC_APPEARANCE_FIRST_COLOR);
  script.Then([] {
    PressKey(VK_RIGHT);  // "Automatic", Black, Brown
    PressKey(VK_RIGHT);
    PressKey(VK_RIGHT);
    PressKey(VK_RETURN);
  });
  WaitPaletteGone();
  script.WaitUntil([&] { return NearColour(previewTop(), kBrown, 8); }, "the preview in brown")
      .Then([&] {
        whileOpen = previewTop();
        PressKey(VK_ESCAPE);  // Cancel
      })
      .WaitUntil([] { return ThreadDialog(kAppearanceCaption) == nullptr; }, "the dialog to close")
      .WaitUntil([&] { return NearColour(previewTop(), RGB(255, 255, 255), 8); }, "the preview white again")
      .Then([&] {
        afterCancel = previewTop();
        SendMessageA(sheet->hwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0);
      });
  EXPECT_GE(RunSheet(), 1);
  EXPECT_TRUE(NearColour(whileOpen, kBrown, 8)) << std::hex << whileOpen;
  EXPECT_TRUE(NearColour(afterCancel, RGB(255, 255, 255), 8)) << std::hex << afterCancel;
  // The sheet is closed with OK on purpose: had Cancel in the dialog restored only the preview,
  // the brown would still be in the record.
  EXPECT_EQ(working.WsWindow.FirstColor, Defaults().WsWindow.FirstColor) << "the sheet's OK keeps what Cancel put back";
}

TEST(AppearancePlacement, BelowElseAboveElseBesideThePreviewInsideTheWorkArea) {
  const RECT work{0, 0, 1280, 1000};
  const SIZE box{300, 200};
  // A gap of 8 is kept. Below is the preview's bottom plus the gap: 200 + 8 = 208. At the right
  // edge x becomes 1280 - 300 = 980. With the bottom at 900, below would end at 1108, past 1000,
  // so the box goes above: 750 - 8 - 200 = 542.
  const struct {
    const char* what;
    RECT avoid;
    POINT at;
  } cases[] = {
      {"below, left-aligned", {400, 100, 700, 200}, {400, 208}},
      {"below, pushed in at the right edge", {1100, 100, 1250, 200}, {980, 208}},
      {"above when there is no room below", {400, 750, 700, 900}, {400, 542}},
      {"right when neither below nor above", {100, 150, 400, 850}, {408, 150}},
      {"left when only that is left", {1000, 150, 1270, 850}, {692, 150}},
      {"nowhere clear: below, pushed into the work area", {0, 0, 1280, 1000}, {0, 800}},
  };
  for (const auto& c : cases) {
    // With the preview from 150 to 850 the box fits neither below (858 + 200 = 1058) nor above
    // (150 - 208 is negative), so it goes right, at 400 + 8 = 408, or left, at 1000 - 8 - 300 =
    // 692. When the preview fills the work area, below is pushed up to 1000 - 200 = 800.
    const POINT p = PlaceClearOf(box, c.avoid, work);
    EXPECT_EQ(p.x, c.at.x) << c.what;
    EXPECT_EQ(p.y, c.at.y) << c.what;
  }
}

// The combo boxes of the system's font dialog: face, style and size.
const int kFaceBox = 0x470, kStyleBox = 0x471, kSizeBox = 0x472;

std::string ComboText(HWND dialog, int id) {
  char text[LF_FACESIZE * 2] = "";
  GetDlgItemTextA(dialog, id, text, sizeof(text));
  return text;
}

// A record's font as the system draws it: the face it uses, and the size in points.
std::pair<std::string, int> FontAsDrawn(const std::string& face, int height) {
  // A positive height asks for a cell height, a negative one for a character height. For a face
  // that is not installed the system picks a substitute, which is what this function has to find
  // out.
  const win::Font font(CreateFontA(height, 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, face.c_str()));
  const win::WindowDC screen(nullptr);
  // Declared last and so undone first: the font leaves the device context before either of the two
  // is released.
  const win::SelectScope select(screen, font.Get());
  char used[LF_FACESIZE] = "";
  // Gives the name of the face really selected, which may differ from the one asked for.
  GetTextFaceA(screen, LF_FACESIZE, used);
  TEXTMETRICA m{};
  GetTextMetricsA(screen, &m);
  // Cell height less internal leading is the character height. A height of 30 pixels at 96 dots
  // per inch gives 30 * 72 / 96 = 22.5, which MulDiv rounds to 23 points.
  return {used, MulDiv(m.tmHeight - m.tmInternalLeading, 72, GetDeviceCaps(screen, LOGPIXELSY))};
}

// Steps that open the font dialog from the appearance dialog.
void OpenFontDialog(ModalScript& script) {
  // Posted, so the step ends at once; a sent click would stay in the call for as long as the font
  // dialog is open.
  script.Then([] { PostMessageA(GetDlgItem(ThreadDialog(kAppearanceCaption), IDC_APPEARANCE_FONT), BM_CLICK, 0, 0); })
      .WaitUntil([] { return ThreadDialog("Font") != nullptr; }, "the font dialog");
}

TEST_F(InformPageTest, TheFontDialogOpensOnTheFontInForceOrTheNearestOne) {
  // Covers a cell height, a character height and a name meant to have no font behind it, for which
  // the dialog must open on the substitute.
  const struct {
    const char* face;
    int size;
  } cases[] = {{"Tahoma", 23}, {"Tahoma", -30}, {"Lucida Sans", 23}, {"No Such Face At All", 23}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.size));
    working = Defaults();
    working.WsWindow.FontFamily = c.face;
    working.WsWindow.FontSize = c.size;
    std::string face, size;
    LRESULT listed = CB_ERR;
    script.Clear();
    OpenAppearance();
    OpenFontDialog(script);
    script.Then([&] {
      HWND font = ThreadDialog("Font");
      face = ComboText(font, kFaceBox);
      size = ComboText(font, kSizeBox);
      // Searches the whole list for the exact name, which shows that the face is a real entry and
      // not just text put into the edit field.
      listed = SendDlgItemMessageA(font, kFaceBox, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(face.c_str()));
      PostMessageA(font, WM_COMMAND, IDCANCEL, 0);
    });
    RunSheet();
    // The expectation comes from the same system that runs the test, so it holds whichever fonts
    // are installed.
    const auto drawn = FontAsDrawn(c.face, c.size);
    EXPECT_EQ(face, drawn.first) << "the face the information window is drawn in";
    EXPECT_NE(listed, CB_ERR) << "a face of the dialog's list";
    // One point of leeway for the rounding between pixels and points.
    EXPECT_NEAR(std::atoi(size.c_str()), drawn.second, 1) << size;
  }
}

TEST_F(InformPageTest, TheFontDialogStoresTheStyleChosenInItAndLeavesUnderliningAlone) {
  working.WsWindow.FontFamily = "Tahoma";
  working.WsWindow.FontSize = 23;
  // Bold on and italic off is the reverse of the style picked below, so the choice has to change
  // both flags.
  working.WsWindow.IsFontBold = true;
  working.WsWindow.IsFontItalic = false;
  working.WsWindow.IsFontUnderline = true;
  std::string chosenStyle;
  OpenAppearance();
  OpenFontDialog(script);
  script
      .Then([&] {
        // A click on the style with "Italic" in it, as a person picks it.
        HWND styles = GetDlgItem(ThreadDialog("Font"), kStyleBox);
        // The list part of the combo box is a window of its own, and its handle is needed to find
        // where an item is drawn.
        COMBOBOXINFO info{sizeof(info)};
        // A failed ASSERT leaves only this step, not the test; the chosen style then stays empty
        // and the next wait is not met.
        ASSERT_TRUE(GetComboBoxInfo(styles, &info));
        const int count = static_cast<int>(SendMessageA(styles, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
          char text[64] = "";
          SendMessageA(styles, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
          // Skips a style such as "Bold Italic", which would leave the bold flag as it was.
          if (!std::strstr(text, "Italic") || std::strstr(text, "Bold")) continue;
          // Set before the click, because the next wait compares the text of the combo box with
          // it.
          chosenStyle = text;
          RECT item{};
          SendMessageA(info.hwndList, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
          // Item rectangles are relative to the list window, while the click needs screen
          // coordinates.
          MapWindowPoints(info.hwndList, nullptr, reinterpret_cast<POINT*>(&item), 2);
          ClickAt(Centre(item));
          break;
        }
      })
      .WaitUntil([&] { return !chosenStyle.empty() && ComboText(ThreadDialog("Font"), kStyleBox) == chosenStyle; },
                 "the style chosen")
      .Then([] { ClickAt(Centre(WindowRect(GetDlgItem(ThreadDialog("Font"), IDOK)))); })
      .WaitUntil([] { return ThreadDialog("Font") == nullptr; }, "the font dialog to close")
      .Then([] { PressKey(VK_RETURN); })  // the appearance dialog's OK
      .WaitUntil([] { return ThreadDialog(kAppearanceCaption) == nullptr; }, "the dialog to close")
      .Then([&] { SendMessageA(sheet->hwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0); });
  EXPECT_GE(RunSheet(), 1);
  const InformWindowSettings& w = working.WsWindow;
  EXPECT_FALSE(chosenStyle.empty()) << "the dialog offers an italic style";
  EXPECT_TRUE(w.IsFontItalic) << chosenStyle;
  EXPECT_FALSE(w.IsFontBold) << chosenStyle;
  EXPECT_TRUE(w.IsFontUnderline) << "not offered, so kept";
  EXPECT_EQ(w.FontFamily, "Tahoma");
  // The record began with the cell height 23, so a negative value shows that the size came back
  // from the dialog.
  EXPECT_LT(w.FontSize, 0) << "a character height";
}

TEST_F(InformPageTest, TheFontDialogTakesFaceSizeBoldAndItalicAndLeavesUnderliningAlone) {
  // Nothing is altered inside the font dialog, so the two cases differ only in the button: Cancel
  // must leave the height 23 alone, and OK stores the same font as a character height.
  const struct {
    int button;
    bool changed;
  } cases[] = {{IDCANCEL, false}, {IDOK, true}};
  for (const auto& c : cases) {
    working = Defaults();
    working.WsWindow.FontFamily = "Tahoma";
    working.WsWindow.FontSize = 23;
    working.WsWindow.IsFontBold = true;
    working.WsWindow.IsFontUnderline = true;
    script.Clear();
    OpenAppearance();
    script.Then([] { PostMessageA(GetDlgItem(ThreadDialog(kAppearanceCaption), IDC_APPEARANCE_FONT), BM_CLICK, 0, 0); })
        .WaitUntil([] { return ThreadDialog("Font") != nullptr; }, "the font dialog")
        .Then([&] { PostMessageA(ThreadDialog("Font"), WM_COMMAND, c.button, 0); })
        .WaitUntil([] { return ThreadDialog("Font") == nullptr; }, "the font dialog to close")
        .Then([] { PostMessageA(ThreadDialog(kAppearanceCaption), WM_COMMAND, IDOK, 0); })  // OK keeps it
        .WaitUntil([] { return ThreadDialog(kAppearanceCaption) == nullptr; }, "the dialog to close")
        .Then([&] { SendMessageA(sheet->hwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0); });
    EXPECT_GE(RunSheet(), 1);
    const InformWindowSettings& w = working.WsWindow;
    EXPECT_EQ(w.FontFamily, "Tahoma") << c.changed;
    // The sign of the size is the visible trace of OK; face, bold, italic and underline must come
    // out the same in both cases.
    if (c.changed) {
      EXPECT_LT(w.FontSize, 0) << "a character height";
    } else {
      EXPECT_EQ(w.FontSize, 23);
    }
    EXPECT_TRUE(w.IsFontBold) << c.changed;
    EXPECT_FALSE(w.IsFontItalic) << c.changed;
    EXPECT_TRUE(w.IsFontUnderline) << c.changed;
  }
}

}  // namespace
}  // namespace qs::test
