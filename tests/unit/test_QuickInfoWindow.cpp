// The quick help card with real windows, real painting and real mouse input.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "ModalScript.h"
#include "NotifyProbes.h"
#include "app/Application.h"
#include "commands/Commands.h"
#include "notify/QuickInfoPart.h"
#include "notify/QuickInfoWindow.h"

using notify_test::ThreadCursorIs;
using notify_test::MoveMouseTo;
using notify_test::Opacity;
using notify_test::WindowRect;
using qs::test::ApplicationScope;
using qs::test::WaitFor;
using qs::test::WorkArea;

namespace {

// Notes the page and the selected command of every settings command that ran.
class SettingsSpy : public IApplicationPart {
 public:
  struct Opened {
    int page;
    int command;
  };
  std::vector<Opened> opened;
  void OnCommandExecuted(const BaseCommand& command) override {
    // The cast yields null for a command of another kind, so such commands leave the list
    // untouched. A test can therefore take an empty list as proof that no settings command was
    // reported.
    if (const auto* settings = dynamic_cast<const SettingsCommand*>(&command)) {
      opened.push_back({settings->page, settings->command});
    }
  }
};

// The control copies the text into the local buffer, which has room for 63 characters and the
// terminator. The buffer starts out empty, so a failed request gives an empty string.
std::string TabTitle(HWND tabs, int index) {
  char title[64] = "";
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = title;
  item.cchTextMax = sizeof(title);
  SendMessageA(tabs, TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
  return title;
}

// The point is taken by value because ClientToScreen converts it in place and the caller's client
// coordinates must stay as they are.
POINT ToScreen(HWND window, POINT client) {
  ClientToScreen(window, &client);
  return client;
}

// Gives each test a fresh application scope with default settings, the spy and the part under
// test. The raw pointers come from the scope's Register and must not be used once scope_ has been
// reset.
class QuickInfoWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // The pointer is parked near the top left, far from the corner where the card appears, so that
    // a hover left over from earlier cannot influence a test.
    MoveMouseTo(POINT{5, 5});
    scope_ = std::make_unique<ApplicationScope>();
    Application::Instance().settings.SetDefaults();
    spy_ = scope_->Register("SettingsSpy", new SettingsSpy());
    part_ = scope_->Register("QuickInfo", new QuickInfoPart());
    // This flag is static and outlives a test, so one that sets it would otherwise change the
    // starting state of the next.
    PopupAlarmWindow::hasRememberedPosition = false;
  }
  void TearDown() override {
    // A test that stops at a fatal assertion between press and release would leave the button down
    // for whatever runs next, so it is released here in every case.
    notify_test::LeftButton(false);
    MoveMouseTo(POINT{5, 5});
    // The part is stopped while the scope still exists, because part_ may not be touched after the
    // reset. Stopping also destroys the card's window.
    part_->Stop();
    scope_.reset();
  }

  QuickInfoWindow& card() { return part_->Window(); }
  // The handle is checked first because there is no window before the first showing, nor after
  // Stop.
  bool CardVisible() { return card().IsWindow() && IsWindowVisible(card().hwnd()); }

  // Shows the card and waits until it has painted its rows (which sets the links' hit areas).
  void ShowPainted() {
    part_->Show();
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // line.
    ASSERT_TRUE(CardVisible());
    // The link rectangles stay empty until painting fills them, so one filled rectangle is the
    // sign to wait for. The row used here has to be on the card, since a missing label records a
    // failure each time the condition is evaluated.
    ASSERT_TRUE(WaitFor([&] { return !IsRectEmpty(&Row("Previous workspace").labelRect); }, 5000));
  }

  // Returns a reference into the card's own rows, so it must be fetched after the showing it is
  // meant for and dropped before the rows change. An unknown label records a non-fatal failure and
  // returns a static row, which keeps the reference valid.
  const QuickInfoRow& Row(const std::string& label) {
    for (const QuickInfoRow& row : card().rows) {
      if (row.label == label) return row;
    }
    static const QuickInfoRow none;
    ADD_FAILURE() << "no row " << label;
    return none;
  }

  // Counts dx from the left edge of the rectangle. A negative dy, the default, picks the vertical
  // middle: with top 40 and bottom 60 it gives y 50, while a dy of 3 gives 43.
  POINT ScreenPoint(const RECT& clientRect, int dx, int dy = -1) {
    const int y = dy < 0 ? (clientRect.top + clientRect.bottom) / 2 : clientRect.top + dy;
    return ToScreen(card().hwnd(), POINT{clientRect.left + dx, y});
  }

  std::unique_ptr<ApplicationScope> scope_;
  QuickInfoPart* part_ = nullptr;
  SettingsSpy* spy_ = nullptr;
};

TEST_F(QuickInfoWindowTest, ShowsACard400WideInTheBottomRightCornerClearOfTheEdges) {
  EXPECT_FALSE(card().IsWindow()) << "no window before the first showing";
  part_->Show();
  ASSERT_TRUE(CardVisible());
  const RECT work = WorkArea();
  const RECT r = WindowRect(card().hwnd());
  // On a work area that ends at x 1920 the card runs from 1920 - 12 - 400 = 1508 to 1908. The top
  // edge is not checked here, because the height follows from the rows.
  EXPECT_EQ(work.right - 12 - 400, r.left);
  EXPECT_EQ(work.right - 12, r.right);
  EXPECT_EQ(work.bottom - 12, r.bottom);
  EXPECT_EQ(190, Opacity(card().hwnd()));
  const LONG ex = GetWindowLongA(card().hwnd(), GWL_EXSTYLE);
  // The mask limits the comparison to these three bits, so further extended styles do not make the
  // test fail.
  EXPECT_EQ(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, ex & (WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
  EXPECT_EQ(GetSysColor(COLOR_INFOBK), card().firstColor);
  EXPECT_FALSE(card().gradient);

  // Placement and a remembered position of the other popups play no part.
  PopupAlarmWindow::hasRememberedPosition = true;
  PopupAlarmWindow::rememberedRect = RECT{10, 10, 60, 60};
  card().placement = 2;
  part_->Show();
  const RECT again = WindowRect(card().hwnd());
  EXPECT_TRUE(EqualRect(&r, &again));
}

// The fonts are read without any showing, so they have to exist before the card has a window. A
// weight of 0 is FW_DONTCARE, which the logical font reports back as it was given.
TEST_F(QuickInfoWindowTest, FourTrebuchetFontsSizedInPoints) {
  // The expected heights are worked out from the resolution of the running screen, so the test
  // does not depend on one display scaling.
  const int dpi = GetDeviceCaps(win::WindowDC(nullptr), LOGPIXELSY);
  const struct {
    const char* what;
    HFONT font;
    double points;
    LONG weight;
    bool underline;
  } fonts[] = {
      {"plain", card().plainFont, 9.5, 0, false},
      {"link", card().linkFont, 9.5, 0, true},
      {"value", card().valueFont, 9.5, FW_BOLD, false},
      {"title", card().titleFont, 10.5, FW_BOLD, true},
  };
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.what);
    LOGFONTA lf{};
    // GetObject returns the number of bytes it stored and 0 for a bad handle, so this check also
    // keeps the comparisons below from reading an unfilled structure.
    ASSERT_EQ(static_cast<int>(sizeof(lf)), GetObjectA(f.font, sizeof(lf), &lf));
    EXPECT_STREQ("Trebuchet MS", lf.lfFaceName);
    EXPECT_EQ(FontHeightForPoints(f.points, dpi), lf.lfHeight);
    EXPECT_EQ(f.weight, lf.lfWeight);
    EXPECT_EQ(f.underline, lf.lfUnderline != 0);
    EXPECT_FALSE(lf.lfItalic);
    EXPECT_EQ(DEFAULT_CHARSET, lf.lfCharSet);
  }
}

TEST_F(QuickInfoWindowTest, EachShowingReadsTheSettingsInForce) {
  part_->Show();
  ASSERT_GE(card().rows.size(), 2u);
  EXPECT_EQ("Move window", card().rows[1].label);
  // The setting is changed directly and ApplySettings is not called, so the new label can only
  // come from Show reading the settings again.
  Application::Instance().settings.Mouse.TriggerKey = MouseTrigger::Disabled;
  part_->Show();
  EXPECT_EQ("Mouse enhancement", card().rows[1].label);
}

TEST_F(QuickInfoWindowTest, LooksLikeACardWithBlueLinks) {
  ShowPainted();
  const RECT r = WindowRect(card().hwnd());
  const qs::test::ScreenShot shot(r);
  // The two-pixel white frame covers the outermost pixels; the tooltip colour fills the rest.
  for (POINT p : {POINT{r.left, r.top + 140}, POINT{r.right - 1, r.top + 140}, POINT{r.left + 200, r.top},
                  POINT{r.left + 200, r.bottom - 1}}) {
    EXPECT_EQ(RGB(255, 255, 255), shot.At(p.x, p.y)) << p.x << "," << p.y;
  }
  EXPECT_EQ(GetSysColor(COLOR_INFOBK), shot.At(r.left + 200, r.bottom - 10));
  // Three light grey separators, each two pixels high, across the card.
  int greyRows = 0;
  // Walks down a single pixel column and adds 0 or 1 for each pixel, so three separators of two
  // pixels give 6. A separator that is missing or of another thickness changes the sum.
  for (int y = r.top; y < r.bottom; ++y) greyRows += shot.At(r.left + 200, y) == RGB(192, 192, 192);
  EXPECT_EQ(6, greyRows);

  // The command name is blue, its hotkey beside it is not.
  const QuickInfoRow& next = Row("Next workspace");
  RECT label = next.labelRect;
  // The row rectangles are in client coordinates. Adding the window's corner gives screen
  // coordinates only as long as the client area starts at that corner, which holds for this card.
  OffsetRect(&label, r.left, r.top);
  const qs::test::ScreenShot labelShot(label);
  EXPECT_GT(labelShot.Count(RGB(0, 0, 255), 40), 20);
  const RECT value{r.right - 150, label.top, r.right - 4, label.bottom};
  const qs::test::ScreenShot valueShot(value);
  EXPECT_EQ(0, valueShot.Count(RGB(0, 0, 255), 40));
  EXPECT_GT(valueShot.Count(RGB(0, 0, 0), 60), 20) << "the hotkey in black";
}

// Every workspace has its row, each name drawn whole as a link, and the card grows
// to hold them all with the commands after them.
TEST_F(QuickInfoWindowTest, TheCardListsEveryWorkspaceAndHoldsEveryRow) {
  Settings& s = Application::Instance().settings;
  // One name more than the defaults have, and one with an ampersand: text drawing that treats it
  // as a prefix would swallow it and make the link narrower than the measured text.
  s.Workspaces = {"Work", "E-Mail", "Internet", "Entertainment", "R&D"};
  // The default hotkeys hold none for the settings command, so one is added to bring up the row
  // that the end of this test looks for.
  s.Hotkeys.push_back({SettingsCommandId, 'S', ModWin | ModShift});
  ShowPainted();
  const RECT r = WindowRect(card().hwnd());
  for (const std::string& name : s.Workspaces) {
    SCOPED_TRACE(name);
    const std::string label = "Switch to " + name;
    RECT link = Row(label).labelRect;
    ASSERT_FALSE(IsRectEmpty(&link));
    OffsetRect(&link, r.left, r.top);
    // The box around the blue pixels shows how wide the name was really drawn. The comparison
    // allows 3 pixels, because the ink of the first and last letters need not fill their full
    // advance width.
    const RECT blue = qs::test::ScreenShot(link).BoxOf(RGB(0, 0, 255), 40);
    ASSERT_FALSE(IsRectEmpty(&blue));
    EXPECT_NEAR(blue.right - blue.left, qs::test::TextExtent(card().linkFont, label).cx, 3) << "drawn as written";
  }
  // The last row, the settings command, is on the card with air below it.
  const RECT last = card().rows.back().labelRect;
  EXPECT_EQ(card().rows.back().label, "Settings");
  ASSERT_FALSE(IsRectEmpty(&last));
  // Both sides are measured from the top of the card: with a height of 300 the last row may end at
  // 296 at the latest.
  EXPECT_LE(last.bottom + 4, r.bottom - r.top);
  RECT onScreen = last;
  OffsetRect(&onScreen, r.left, r.top);
  EXPECT_GT(qs::test::ScreenShot(onScreen).Count(RGB(0, 0, 255), 40), 20);
}

TEST_F(QuickInfoWindowTest, HandCursorExactlyOverTheLinkTexts) {
  Settings& s = Application::Instance().settings;
  // Without a hotkey this command's row shows a None link in place of the hotkey text, which one
  // of the cases below needs.
  s.Hotkeys.erase(std::remove_if(s.Hotkeys.begin(), s.Hotkeys.end(),
                                 [](const Hotkey& h) { return h.command == MoveToCommandId; }),
                  s.Hotkeys.end());
  ShowPainted();

  // The hit area is the text in the link font, from the row's left margin.
  const QuickInfoRow& next = Row("Next workspace");
  const SIZE text = qs::test::TextExtent(card().linkFont, "Next workspace");
  EXPECT_EQ(4, next.labelRect.left);
  EXPECT_EQ(text.cx, next.labelRect.right - next.labelRect.left);

  const RECT valueLink = Row("Move active window to").valueRect;
  // Takes its height from the value link of the same row and starts at the left margin, so it lies
  // over the command's name.
  const RECT plainLabel{4, valueLink.top, 60, valueLink.bottom};
  // The edges are probed closely: for a link from x 4 to 100 the last point inside is 99, and the
  // point just after it is 103.
  const struct {
    const char* what;
    POINT at;
    bool hand;
  } cases[] = {
      {"start of a command name", ScreenPoint(next.labelRect, 1), true},
      {"end of a command name", ScreenPoint(next.labelRect, next.labelRect.right - next.labelRect.left - 1), true},
      {"just after a command name", ScreenPoint(next.labelRect, next.labelRect.right - next.labelRect.left + 3),
       false},
      {"a hotkey that is no link", ScreenPoint(RECT{390 - 20, next.labelRect.top, 390, next.labelRect.bottom}, 10),
       false},
      {"a None link", ScreenPoint(valueLink, (valueLink.right - valueLink.left) / 2), true},
      {"the name of a command on the active window", ScreenPoint(plainLabel, 20), false},
      {"the title", ToScreen(card().hwnd(), POINT{300, 8}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(MoveMouseTo(c.at));
    // The cursor changes only after the window has handled the mouse input, so the shape is polled
    // for instead of being read once.
    EXPECT_TRUE(WaitFor([&] { return ThreadCursorIs(c.hand ? IDC_HAND : IDC_ARROW); }, 3000));
  }
}

TEST_F(QuickInfoWindowTest, LinksIntoTheSettingsOpenTheirPageAndHideTheCard) {
  const struct {
    const char* what;
    MouseTrigger trigger;
    int withoutHotkey;  // the command whose hotkey is removed
    const char* row;
    bool valueLink;
    // What the settings command has to carry: page 1 is the Keyboard tab and page 2 the Mouse
    // Enhancement tab.
    int page, command;
  } cases[] = {
      {"None beside Next workspace", MouseTrigger::Alt, NextDesktopCommandId, "Next workspace", true, 1,
       NextDesktopCommandId},
      {"None beside Move active window to", MouseTrigger::Alt, MoveToCommandId, "Move active window to", true, 1,
       MoveToCommandId},
      {"Mouse enhancement when disabled", MouseTrigger::Disabled, -1, "Mouse enhancement", false, 2, NoCommandId},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Settings& s = Application::Instance().settings;
    s.SetDefaults();
    s.Mouse.TriggerKey = c.trigger;
    // The case with the mouse enhancement passes -1, which matches none of the default hotkeys, so
    // its list stays whole.
    s.Hotkeys.erase(std::remove_if(s.Hotkeys.begin(), s.Hotkeys.end(),
                                   [&](const Hotkey& h) { return h.command == c.withoutHotkey; }),
                    s.Hotkeys.end());
    // Emptied for each case, because the check below expects exactly one settings command.
    spy_->opened.clear();
    ShowPainted();
    const RECT link = c.valueLink ? Row(c.row).valueRect : Row(c.row).labelRect;
    ASSERT_FALSE(IsRectEmpty(&link));
    // The sheet opens modally under the click: note its page from inside it and cancel it.
    std::string shownTab;
    // The list answers -1 when no row is selected, so -2 tells apart a list that was never asked.
    int selectedRow = -2;
    qs::test::ModalScript script;
    script.WaitUntil([] { return qs::test::ThreadDialog("Quintessador Settings") != nullptr; }, "the settings sheet")
        .Then([&] {
          HWND sheet = qs::test::ThreadDialog("Quintessador Settings");
          HWND tabs = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
          shownTab = TabTitle(tabs, static_cast<int>(SendMessageA(tabs, TCM_GETCURSEL, 0, 0)));
          HWND page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
          if (HWND list = FindWindowExA(page, nullptr, "SysListView32", nullptr)) {
            selectedRow = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
          }
          // Cancel ends the modal loop; without it the sheet would stay open and the settings
          // command could not finish.
          SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        });
    // Run has to come before the click and may not wait for the steps itself, since the sheet they
    // look for appears only as a result of that click.
    script.Run();
    ASSERT_TRUE(notify_test::ClickAt(ScreenPoint(link, (link.right - link.left) / 2)));
    ASSERT_TRUE(WaitFor([&] { return !spy_->opened.empty(); }, 5000));
    // Shows that the steps ran to the end, so the values noted inside the sheet can be relied on
    // below.
    ASSERT_TRUE(script.Finished());
    if (c.page == 1) {
      EXPECT_EQ(shownTab, "Keyboard");
      // The row number is compared directly with the command identifier, so this also fixes the
      // order of the list on the Keyboard page.
      EXPECT_EQ(selectedRow, c.command);
    } else {
      EXPECT_EQ(shownTab, "Mouse Enhancement");
    }
    ASSERT_EQ(1u, spy_->opened.size());
    EXPECT_EQ(c.page, spy_->opened[0].page);
    EXPECT_EQ(c.command, spy_->opened[0].command);
    EXPECT_FALSE(CardVisible()) << "the settings command hides the card";
    // Moves the pointer off the spot just clicked, so that the next case's card does not appear
    // under it.
    MoveMouseTo(POINT{5, 5});
  }
}

TEST_F(QuickInfoWindowTest, ClickingBetweenTheTextsDragsTheCard) {
  ShowPainted();
  const RECT before = WindowRect(card().hwnd());
  const QuickInfoRow& row = Row("Switch to Work");
  // At x 200 the point has to lie right of the label and left of the hotkey. The short name keeps
  // it clear; a long workspace name could reach that far.
  const POINT between{200, (row.labelRect.top + row.labelRect.bottom) / 2};

  // A real press between the texts runs nothing and starts dragging.
  ASSERT_TRUE(MoveMouseTo(ToScreen(card().hwnd(), between)));
  notify_test::LeftButton(true);
  ASSERT_TRUE(WaitFor([&] { return card().dragging; }, 5000));
  notify_test::LeftButton(false);
  ASSERT_TRUE(WaitFor([&] { return !card().dragging; }, 5000));
  EXPECT_TRUE(spy_->opened.empty());

  // The drag goes up and to the left, because the card sits only 12 pixels from the right and
  // bottom edges of the work area.
  notify_test::DragByMessages(card().hwnd(), between, -160, -80);
  const RECT moved = WindowRect(card().hwnd());
  EXPECT_EQ(before.left - 160, moved.left);
  EXPECT_EQ(before.top - 80, moved.top);
  EXPECT_FALSE(PopupAlarmWindow::hasRememberedPosition) << "the card never moves the other popups";

  MoveMouseTo(POINT{5, 5});
  part_->Show();
  const RECT again = WindowRect(card().hwnd());
  EXPECT_TRUE(EqualRect(&before, &again)) << "the next showing is in the corner again";
}

// GW_HWNDPREV steps to the next higher window in Z order, so the walk climbs from lower until it
// meets upper or runs out at the top. A window is not above itself.
bool IsAbove(HWND upper, HWND lower) {
  for (HWND w = GetWindow(lower, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
    if (w == upper) return true;
  }
  return false;
}

// A link on the card that switches the workspace shows its name: the name comes on
// top of the card, although its window was made before the card's.
TEST_F(QuickInfoWindowTest, APopupShownWhileTheCardIsUpComesOnTopOfIt) {
  PopupAlarmWindow name;
  ASSERT_NE(nullptr, name.CreateHidden());
  part_->Show();
  ASSERT_TRUE(CardVisible());
  // Confirms the starting order; if the name were already on top, the check after its Show would
  // prove nothing.
  ASSERT_TRUE(IsAbove(card().hwnd(), name.hwnd()));
  name.Show("Internet");
  EXPECT_TRUE(IsAbove(name.hwnd(), card().hwnd()));
  EXPECT_TRUE(CardVisible());
}

TEST_F(QuickInfoWindowTest, HiddenBySettingsChangesAndTheSettingsCommandOnly) {
  const Settings& s = Application::Instance().settings;
  part_->Show();
  // Old and new settings are the same record here, so the card hides on the notification itself
  // and not on a difference between the two.
  part_->ApplySettings(s, s);
  EXPECT_FALSE(CardVisible());

  part_->Show();
  QuitCommand quit;
  MinimizeWindowCommand minimize;
  part_->OnCommandExecuted(quit);
  part_->OnCommandExecuted(minimize);
  EXPECT_TRUE(CardVisible());
  // The command is only reported to the part and not executed, so no settings sheet opens here.
  SettingsCommand settings({}, 0, NoCommandId);
  part_->OnCommandExecuted(settings);
  EXPECT_FALSE(CardVisible());
  EXPECT_TRUE(card().IsWindow()) << "hidden, not destroyed";

  // Unlike hiding, Stop destroys the window, so the handle has to be gone afterwards.
  part_->Stop();
  EXPECT_FALSE(card().IsWindow());
}

}  // namespace
