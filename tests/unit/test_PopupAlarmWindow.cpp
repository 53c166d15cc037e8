// The popup notification window with real windows, real timers and real input.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Harness.h"
#include "NotifyProbes.h"
#include "notify/PopupAlarmWindow.h"

using notify_test::Opacity;
using qs::test::Canvas;
using qs::test::NearColour;
using qs::test::TextExtent;
using qs::test::WaitFor;
using qs::test::WorkArea;

namespace {

// A popup that notes, after each timer tick it handled, the opacity and visibility it left.
class RecordingPopup : public PopupAlarmWindow {
 public:
  // The state left behind by one WM_TIMER message, read from the real window and not from the
  // popup's members.
  struct Tick {
    UINT_PTR timer;
    int opacity;
    bool visible;
  };
  // In the order the timers were handled, so a test can tell the display timer's tick from the
  // fade steps after it by position.
  std::vector<Tick> ticks;

 protected:
  // The base class goes first, so the entry shows the effect of the tick: the tick that hides the
  // popup is recorded as not visible.
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override {
    const LRESULT result = PopupAlarmWindow::HandleMessage(msg, wParam, lParam, handled);
    if (msg == WM_TIMER) ticks.push_back({wParam, Opacity(hwnd()), IsWindowVisible(hwnd()) != FALSE});
    return result;
  }
};

bool Visible(const PopupAlarmWindow& popup) { return IsWindowVisible(popup.hwnd()) != FALSE; }

// Lets the popup's own timers and messages run for a while.
void RunFor(DWORD ms) { WaitFor([] { return false; }, ms); }

// The remembered position is static and so shared by all popups of the process. It is cleared on
// both sides of each test, or a drag in one test would decide where the next test's popup appears.
class PopupAlarmWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    PopupAlarmWindow::hasRememberedPosition = false;
    notify_test::MoveMouseTo(POINT{5, 5});  // away from where popups appear
  }
  void TearDown() override {
    // A failed ASSERT leaves a test in the middle, possibly with the real mouse button still
    // pressed; TearDown runs even then and lets it go.
    notify_test::LeftButton(false);
    PopupAlarmWindow::hasRememberedPosition = false;
  }
};

// Created hidden, it is never shown on the way: a window shown for a moment takes
// the focus from the user's window (and under Wine makes the keyboard's state be
// read again from the X server, dropping keys held at that moment).
class RecordingShowsPopup : public PopupAlarmWindow {
 public:
  // Counts only WM_SHOWWINDOW messages that announce a showing (wParam not zero), not those for
  // hiding.
  int showings = 0;

 protected:
  // Sees the messages that arrive while CreateHidden is still running, so a window shown and
  // hidden again within that call is counted, which a look at its visibility afterwards would
  // miss.
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override {
    if (msg == WM_SHOWWINDOW && wParam) ++showings;
    return PopupAlarmWindow::HandleMessage(msg, wParam, lParam, handled);
  }
};

TEST_F(PopupAlarmWindowTest, IsCreatedWithoutEverBeingShown) {
  qs::test::TestWindow user("The user's window");
  SetForegroundWindow(user);
  // The comparison at the end means something only if the user's window really had the foreground
  // before the popup was created.
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == user.hwnd(); }, 3000));
  RecordingShowsPopup popup;
  ASSERT_TRUE(popup.CreateHidden());
  EXPECT_EQ(popup.showings, 0);
  EXPECT_FALSE(Visible(popup));
  EXPECT_EQ(GetForegroundWindow(), user.hwnd());
  popup.Destroy();
}

TEST_F(PopupAlarmWindowTest, IsAHiddenTopmostLayeredToolPopupWithoutOwner) {
  PopupAlarmWindow popup;
  ASSERT_NE(nullptr, popup.CreateHidden());
  HWND w = popup.hwnd();
  EXPECT_FALSE(IsWindowVisible(w));
  const LONG style = GetWindowLongA(w, GWL_STYLE);
  // The mask names the frame and child styles too, so the comparison fails if one of them is set
  // as well as if WS_POPUP is missing.
  EXPECT_EQ(WS_POPUP, style & (WS_POPUP | WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_CHILD));
  const LONG ex = GetWindowLongA(w, GWL_EXSTYLE);
  // The opacity the other tests read needs the layered style, and a tool window stays out of the
  // taskbar and Alt+Tab.
  EXPECT_EQ(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, ex & (WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
  EXPECT_EQ(nullptr, GetWindow(w, GW_OWNER));
  // With the two redraw styles a change of size repaints the whole window, which a gradient and
  // centred text need, since both depend on the size.
  EXPECT_EQ(static_cast<ULONG_PTR>(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS), GetClassLongPtrA(w, GCL_STYLE));
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)), GetClassLongPtrA(w, GCLP_HCURSOR));
  // A system colour used as a class brush is given as its index plus one.
  EXPECT_EQ(static_cast<ULONG_PTR>(COLOR_WINDOW + 1), GetClassLongPtrA(w, GCLP_HBRBACKGROUND));
  // The whole window is client area, so the system never drags it by itself.
  const RECT r = notify_test::WindowRect(w);
  EXPECT_EQ(HTCLIENT, SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(r.left, r.top)));
}

TEST_F(PopupAlarmWindowTest, ShowWithoutAWindowThrows) {
  PopupAlarmWindow popup;
  try {
    popup.Show("Work");
    // Reached only if Show returned normally. FAIL ends the test there, and the catch block checks
    // the message, which EXPECT_THROW would not do.
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("you should create a window first", e.what());
  }
  popup.HideNow();  // no window: nothing to do, and no failure
}

TEST_F(PopupAlarmWindowTest, SetFontTakesTheGivenDescription) {
  PopupAlarmWindow popup;
  LOGFONTA lf{};
  // GetObjectA returns the number of bytes it filled in. The same lf is used three times, so
  // without this check a failed call would leave the previous font's values to be compared.
  ASSERT_EQ(static_cast<int>(sizeof(lf)), GetObjectA(popup.font.Get(), sizeof(lf), &lf));
  EXPECT_STREQ("Lucida Sans", lf.lfFaceName);
  EXPECT_EQ(180, lf.lfHeight);

  popup.SetFont("An unusually long font family name over 31 chars", 23, true, true, true);
  ASSERT_EQ(static_cast<int>(sizeof(lf)), GetObjectA(popup.font.Get(), sizeof(lf), &lf));
  // lfFaceName holds 32 characters including the final zero, so a longer name is cut to its first
  // 31.
  EXPECT_STREQ("An unusually long font family n", lf.lfFaceName);
  EXPECT_EQ(23, lf.lfHeight);
  EXPECT_EQ(FW_BOLD, lf.lfWeight);
  EXPECT_TRUE(lf.lfItalic);
  EXPECT_TRUE(lf.lfUnderline);
  EXPECT_EQ(DEFAULT_CHARSET, lf.lfCharSet);

  popup.SetFont("Tahoma", -12, false, false, false);
  ASSERT_EQ(static_cast<int>(sizeof(lf)), GetObjectA(popup.font.Get(), sizeof(lf), &lf));
  // The sign must survive: Windows takes a positive height as that of the character cell and a
  // negative one as that of the characters alone.
  EXPECT_EQ(-12, lf.lfHeight);
  EXPECT_EQ(0, lf.lfWeight);
  EXPECT_FALSE(lf.lfItalic || lf.lfUnderline);
}

TEST_F(PopupAlarmWindowTest, ShowSizesToTheTextAndPlacesIt) {
  PopupAlarmWindow popup;
  ASSERT_NE(nullptr, popup.CreateHidden());
  popup.SetFont("Lucida Sans", 23, false, false, false);
  // A minute, so that the display timer can't run out while the test measures.
  popup.showTimeMs = 60000;
  const RECT work = WorkArea();

  popup.Show("E-Mail");
  // Measured with the same face and height as the popup's font, as the expected size is this
  // extent plus 50 by 25. A text of 60 by 23 would give a popup of 110 by 48.
  const SIZE text = TextExtent("Lucida Sans", 23, "E-Mail");
  RECT r = notify_test::WindowRect(popup.hwnd());
  EXPECT_TRUE(Visible(popup));
  // In the bottom-right corner, 12 pixels clear of the screen's edge and the taskbar.
  EXPECT_EQ(work.right - 12 - text.cx - 50, r.left);
  EXPECT_EQ(work.bottom - 12 - text.cy - 25, r.top);
  EXPECT_EQ(work.right - 12, r.right);
  EXPECT_EQ(work.bottom - 12, r.bottom);
  // 190 is the opacity of a popup that will fade; one with fading off is shown at 255, as further
  // down.
  EXPECT_EQ(190, Opacity(popup.hwnd()));
  EXPECT_EQ(190, popup.alpha);

  // Shown again while visible: re-measured and placed anew by the current placement.
  popup.placement = 2;
  popup.fading = false;
  popup.Show("Entertainment and more");
  const SIZE longer = TextExtent("Lucida Sans", 23, "Entertainment and more");
  r = notify_test::WindowRect(popup.hwnd());
  EXPECT_EQ(work.left + 12, r.left);
  EXPECT_EQ(work.top + 12, r.top);
  EXPECT_EQ(longer.cx + 50, r.right - r.left);
  EXPECT_EQ(longer.cy + 25, r.bottom - r.top);
  EXPECT_EQ(255, Opacity(popup.hwnd()));
  EXPECT_EQ("Entertainment and more", popup.text);
}

// The popup and the editor window belong to the same thread, so an activation of the popup would
// show in GetActiveWindow as well as in GetForegroundWindow. The 200 ms let an activation that
// comes late, through the message queue, happen before the check.
TEST_F(PopupAlarmWindowTest, ShowingLeavesTheActiveWindowActive) {
  qs::test::TestWindow work("Popup test editor");
  SetForegroundWindow(work);
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == work.hwnd(); }, 5000));
  PopupAlarmWindow popup;
  ASSERT_NE(nullptr, popup.CreateHidden());
  popup.Show("Work");
  RunFor(200);
  EXPECT_TRUE(Visible(popup));
  EXPECT_EQ(work.hwnd(), GetForegroundWindow());
  EXPECT_EQ(work.hwnd(), GetActiveWindow());
}

TEST_F(PopupAlarmWindowTest, FadesInEighteenStepsAfterTheDisplayTimeThenHides) {
  RecordingPopup popup;
  ASSERT_NE(nullptr, popup.CreateHidden());
  popup.showTimeMs = 300;
  popup.Show("Internet");
  ASSERT_TRUE(WaitFor([&] { return !Visible(popup); }, 15000));
  RunFor(400);  // nothing more may tick once hidden

  // One tick of the display timer and eighteen of the fade timer.
  ASSERT_EQ(19u, popup.ticks.size());
  EXPECT_EQ(PopupAlarmWindow::kDisplayTimer, popup.ticks[0].timer);
  EXPECT_EQ(190, popup.ticks[0].opacity);
  EXPECT_TRUE(popup.ticks[0].visible);
  for (size_t i = 1; i < popup.ticks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PopupAlarmWindow::kFadeTimer, popup.ticks[i].timer);
    // The first fade step leaves 180, the seventeenth 20 and the eighteenth 190 - 180 = 10. The
    // popup is hidden in that last step, so the opacity never gets to 0.
    EXPECT_EQ(190 - 10 * static_cast<int>(i), popup.ticks[i].opacity);
    EXPECT_EQ(i + 1 < popup.ticks.size(), popup.ticks[i].visible);
  }
}

// The display timer's only tick hides the popup directly and leaves the opacity at 255. The extra
// half second would catch a fade timer started by mistake.
TEST_F(PopupAlarmWindowTest, WithoutFadingVanishesAtTheDisplayTimer) {
  RecordingPopup popup;
  ASSERT_NE(nullptr, popup.CreateHidden());
  popup.fading = false;
  popup.showTimeMs = 300;
  popup.Show("Work");
  EXPECT_EQ(255, Opacity(popup.hwnd()));
  ASSERT_TRUE(WaitFor([&] { return !Visible(popup); }, 10000));
  RunFor(500);
  ASSERT_EQ(1u, popup.ticks.size());
  EXPECT_EQ(PopupAlarmWindow::kDisplayTimer, popup.ticks[0].timer);
  EXPECT_EQ(255, popup.ticks[0].opacity);
  EXPECT_FALSE(popup.ticks[0].visible);
}

TEST_F(PopupAlarmWindowTest, HideNowStopsTheCountdown) {
  RecordingPopup popup;
  ASSERT_NE(nullptr, popup.CreateHidden());
  popup.showTimeMs = 200;
  popup.Show("Work");
  popup.HideNow();
  EXPECT_FALSE(Visible(popup));
  // Three times the display time: a timer left running would have ticked by then.
  RunFor(600);
  EXPECT_TRUE(popup.ticks.empty());
}

// A showing that waits for a word: an older word leaves it waiting, its own (or a
// newer one) shows it, and without any word it comes at its bound; a hiding drops it.
TEST_F(PopupAlarmWindowTest, AShowingOnASignalWaitsForItsWordOrItsBound) {
  RecordingPopup popup;
  ASSERT_NE(nullptr, popup.CreateHidden());
  popup.showTimeMs = 5000;
  // The arguments are the text, the number of the awaited word and the bound in milliseconds. The
  // bound of 20 seconds is far beyond the waits below, so the popup can appear in this part only
  // through a word.
  popup.ShowOnSignal("Work", 7, 20000);
  PostMessageA(popup.hwnd(), PopupAlarmWindow::kShowPending, 6, 0);
  RunFor(300);
  EXPECT_FALSE(Visible(popup)) << "an older switch's word showed it";
  // 8 is newer than the awaited 7 and counts as well, so a word that was overtaken by a later one
  // doesn't keep the popup waiting.
  PostMessageA(popup.hwnd(), PopupAlarmWindow::kShowPending, 8, 0);
  EXPECT_TRUE(WaitFor([&] { return Visible(popup); }, 2000));
  EXPECT_EQ("Work", popup.text);

  popup.HideNow();
  // No word is posted this time, so only the bound of 100 ms can bring the popup up.
  popup.ShowOnSignal("Mail", 9, 100);
  EXPECT_FALSE(Visible(popup));
  EXPECT_TRUE(WaitFor([&] { return Visible(popup); }, 5000)) << "never came without its word";
  EXPECT_EQ("Mail", popup.text);

  popup.HideNow();
  popup.ShowOnSignal("Games", 10, 100);
  popup.HideNow();
  // The very word the showing waited for, posted after the hiding. The 400 ms that follow also
  // cover the bound, so neither of the two may revive it.
  PostMessageA(popup.hwnd(), PopupAlarmWindow::kShowPending, 10, 0);
  RunFor(400);
  EXPECT_FALSE(Visible(popup)) << "shown after it was hidden";
}

// The quick help card is hidden mid-fade by a settings change without its timers
// being stopped; shown again, it counts down afresh instead of fading on.
TEST_F(PopupAlarmWindowTest, AShowingStopsTheTimersOfTheLastOneEvenWhenItWasHiddenMeanwhile) {
  RecordingPopup popup;
  ASSERT_NE(nullptr, popup.CreateHidden());
  popup.showTimeMs = 200;
  popup.Show("Work");
  // Sent instead of awaited: the handler has run by the time SendMessageA returns, without waiting
  // for the display time.
  SendMessageA(popup.hwnd(), WM_TIMER, PopupAlarmWindow::kDisplayTimer, 0);  // the fade begins
  // Goes around HideNow, so the fade timer is still running when the next Show comes.
  ShowWindow(popup.hwnd(), SW_HIDE);
  popup.showTimeMs = 5000;
  popup.Show("Mail");
  // Drops the tick recorded for the message sent above. With a display time of 5000 ms, a tick
  // within the next 600 could only come from the old fade.
  popup.ticks.clear();
  RunFor(600);  // four fade steps
  EXPECT_TRUE(popup.ticks.empty()) << "the fade of the last showing went on";
  EXPECT_TRUE(Visible(popup));
}

TEST_F(PopupAlarmWindowTest, HoverHoldsItOpaqueAndLeavingStartsOver) {
  RecordingPopup popup;
  ASSERT_NE(nullptr, popup.CreateHidden());
  popup.SetFont("Lucida Sans", 23, false, false, false);
  popup.showTimeMs = 300;
  popup.Show("Entertainment");
  // Caught in the middle of its fade.
  ASSERT_TRUE(WaitFor([&] { return popup.ticks.size() >= 4; }, 10000));
  ASSERT_TRUE(notify_test::MoveMouseTo(notify_test::Centre(notify_test::WindowRect(popup.hwnd()))));
  ASSERT_TRUE(WaitFor([&] { return Opacity(popup.hwnd()) == 255; }, 5000));
  // Both the number of ticks so far and the index of the first one after the cursor leaves. If it
  // is 4, ticks[4] is the new display tick, ticks[5] the first fade step and ticks[22] the last.
  const size_t heldAt = popup.ticks.size();
  RunFor(1500);  // far beyond the display time
  EXPECT_TRUE(Visible(popup));
  EXPECT_EQ(heldAt, popup.ticks.size()) << "no countdown while the cursor is on it";

  ASSERT_TRUE(notify_test::MoveMouseTo(POINT{5, 5}));
  ASSERT_TRUE(WaitFor([&] { return Opacity(popup.hwnd()) == 190; }, 5000));
  ASSERT_TRUE(WaitFor([&] { return !Visible(popup); }, 15000));
  // The whole display time again, then the whole fade from 190.
  ASSERT_EQ(heldAt + 19, popup.ticks.size());
  EXPECT_EQ(PopupAlarmWindow::kDisplayTimer, popup.ticks[heldAt].timer);
  EXPECT_EQ(180, popup.ticks[heldAt + 1].opacity);
  EXPECT_EQ(10, popup.ticks.back().opacity);
}

TEST_F(PopupAlarmWindowTest, APressStartsADragThatTheReleaseEnds) {
  PopupAlarmWindow popup;
  ASSERT_NE(nullptr, popup.CreateHidden());
  popup.showTimeMs = 60000;
  popup.SetFont("Lucida Sans", 23, false, false, false);
  popup.Show("Work");
  const RECT r = notify_test::WindowRect(popup.hwnd());
  ASSERT_TRUE(notify_test::MoveMouseTo(POINT{r.left + 20, r.top + 10}));
  notify_test::LeftButton(true);
  // Real input comes through the message queue, so the press and the release are each waited for
  // and not checked at once.
  ASSERT_TRUE(WaitFor([&] { return popup.dragging; }, 5000));
  EXPECT_EQ(popup.hwnd(), GetCapture());
  // Kept in client coordinates: how far the cursor was from the popup's top-left corner when the
  // button went down.
  EXPECT_EQ(20, popup.dragStart.x);
  EXPECT_EQ(10, popup.dragStart.y);
  notify_test::LeftButton(false);
  ASSERT_TRUE(WaitFor([&] { return !popup.dragging; }, 5000));
  // Releasing the button must give the capture back too, or the popup would go on receiving the
  // mouse messages meant for this thread's other windows.
  EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(PopupAlarmWindowTest, DraggingMovesItAndEveryPopupRemembersThePlace) {
  PopupAlarmWindow first;
  PopupAlarmWindow second;
  ASSERT_NE(nullptr, first.CreateHidden());
  ASSERT_NE(nullptr, second.CreateHidden());
  // Both countdowns are kept out of the way, so that neither popup fades or hides during the drag
  // and the comparisons.
  first.showTimeMs = second.showTimeMs = 60000;
  first.SetFont("Lucida Sans", 23, false, false, false);
  second.SetFont("Lucida Sans", 23, false, false, false);
  first.Show("Work");
  const RECT before = notify_test::WindowRect(first.hwnd());

  notify_test::DragByMessages(first.hwnd(), POINT{20, 10}, -200, -100);
  EXPECT_FALSE(first.dragging);
  const RECT after = notify_test::WindowRect(first.hwnd());
  EXPECT_EQ(before.left - 200, after.left);
  EXPECT_EQ(before.top - 100, after.top);
  ASSERT_TRUE(PopupAlarmWindow::hasRememberedPosition);
  // The rectangle is stored whole, but the next popup takes only its top-left corner from it.
  EXPECT_TRUE(EqualRect(&after, &PopupAlarmWindow::rememberedRect));

  // Another popup, another text: the dragged corner, its own size.
  first.HideNow();
  // The centre placement. It has no effect while a position is remembered and decides again once
  // that is cleared.
  second.placement = 4;
  second.Show("Entertainment");
  RECT r = notify_test::WindowRect(second.hwnd());
  EXPECT_EQ(after.left, r.left);
  EXPECT_EQ(after.top, r.top);
  // The longer text needs a wider window; equal widths would mean that the remembered size had
  // been used as well.
  EXPECT_NE(after.right - after.left, r.right - r.left);

  // Forgetting the place gives the placement back.
  PopupAlarmWindow::hasRememberedPosition = false;
  second.Show("Entertainment");
  const RECT work = WorkArea();
  r = notify_test::WindowRect(second.hwnd());
  EXPECT_EQ((work.right - (r.right - r.left)) / 2, r.left);
}

TEST_F(PopupAlarmWindowTest, DraggingWithoutRememberingAndLosingTheCapture) {
  PopupAlarmWindow popup;
  ASSERT_NE(nullptr, popup.CreateHidden());
  popup.rememberDragPosition = false;
  popup.showTimeMs = 60000;
  popup.SetFont("Lucida Sans", 23, false, false, false);
  popup.Show("Work");
  const RECT before = notify_test::WindowRect(popup.hwnd());
  // The last argument leaves out the release, so the popup is still being dragged afterwards.
  notify_test::DragByMessages(popup.hwnd(), POINT{20, 10}, -100, -40, false);
  EXPECT_TRUE(popup.dragging);
  EXPECT_EQ(before.left - 100, notify_test::WindowRect(popup.hwnd()).left);
  EXPECT_FALSE(PopupAlarmWindow::hasRememberedPosition);

  // Another window takes the capture: the drag ends and the popup stays put.
  PopupAlarmWindow other;
  ASSERT_NE(nullptr, other.CreateHidden());
  // Windows tells the old owner of the capture with WM_CAPTURECHANGED before SetCapture returns,
  // so the next line needs no waiting.
  SetCapture(other.hwnd());
  EXPECT_FALSE(popup.dragging);
  const RECT dropped = notify_test::WindowRect(popup.hwnd());
  // A move with the button reported as down, the kind that moves a popup during a drag. As the
  // drag has ended, it must change nothing.
  SendMessageA(popup.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-200, -200));
  ReleaseCapture();
  const RECT now = notify_test::WindowRect(popup.hwnd());
  EXPECT_TRUE(EqualRect(&dropped, &now));
}

TEST_F(PopupAlarmWindowTest, PaintsAVerticalGradientWithCentredText) {
  PopupAlarmWindow popup;  // painting needs no window
  popup.SetFont("Tahoma", 23, true, false, false);
  popup.text = "Work";
  popup.fontColor = RGB(200, 0, 0);
  popup.firstColor = RGB(255, 255, 255);
  popup.secondColor = RGB(51, 102, 204);
  // Painted into a bitmap, as the settings preview does.
  Canvas canvas(160, 60);
  // The device context and the rectangle are handed in, so the same painting serves a window and a
  // bitmap.
  popup.PaintBackground(canvas.dc(), RECT{0, 0, 160, 60});

  EXPECT_TRUE(NearColour(RGB(255, 255, 255), canvas.At(3, 0), 2));
  // The tolerance leaves room for the last row being one step short of the second colour: red
  // falls by 204 over 60 rows, about 3.4 a row.
  EXPECT_TRUE(NearColour(RGB(51, 102, 204), canvas.At(3, 59), 8));
  // The mean of each channel: (255 + 51) / 2 = 153 for red, and about 178 and 229 for the others.
  EXPECT_TRUE(NearColour(RGB(153, 178, 229), canvas.At(3, 30), 10)) << "halfway between the two colours";
  // The two columns lie on either side of the centred text, so both show the background.
  EXPECT_EQ(canvas.At(3, 20), canvas.At(150, 20)) << "vertical: one colour across a row";

  const RECT text = canvas.BoxOf(RGB(200, 0, 0), 10);
  ASSERT_LT(text.left, text.right) << "the text is drawn in the font colour";
  EXPECT_NEAR(text.left, 160 - text.right, 3) << "centred horizontally";
  // Looser than the horizontal check, because the line is centred by its height and the letters of
  // "Work" don't fill that height evenly.
  EXPECT_NEAR(text.top, 60 - text.bottom, 6) << "centred vertically";
}

// A workspace called "R&D" is drawn as it is written: no underlined letter in place
// of the "&".
TEST_F(PopupAlarmWindowTest, DrawsAnAmpersandAsItIs) {
  PopupAlarmWindow popup;
  popup.SetFont("Tahoma", 23, true, false, false);
  popup.fontColor = RGB(200, 0, 0);
  // A plain background leaves the letters as the only red on the canvas, so the box found is the
  // extent of the text.
  popup.gradient = false;
  popup.firstColor = RGB(255, 255, 255);
  popup.text = "W&W";
  Canvas canvas(200, 60);
  popup.PaintBackground(canvas.dc(), RECT{0, 0, 200, 60});
  const RECT text = canvas.BoxOf(RGB(200, 0, 0), 10);
  const int drawn = text.right - text.left;
  const HFONT font = popup.font.Get();
  // Taken as a prefix, the "&" would vanish and the text would be about as wide as "WW". The limit
  // lies half an "&" above that, and the check below rules out an "&" drawn twice.
  EXPECT_GT(drawn, TextExtent(font, "WW").cx + TextExtent(font, "&").cx / 2) << "the & was taken for a prefix";
  EXPECT_LE(drawn, TextExtent(font, "W&W").cx + 2);
}

TEST_F(PopupAlarmWindowTest, PaintsAPlainColourWithABlackFrame) {
  PopupAlarmWindow popup;
  popup.gradient = false;
  popup.firstColor = RGB(10, 200, 30);
  // Without text the pixel in the middle, checked last, shows the background too.
  popup.text = "";
  Canvas canvas(100, 40);
  popup.PaintBackground(canvas.dc(), RECT{0, 0, 100, 40});
  // Two opposite corners and a point each on the top and left edges. The fill found at 1,1 and
  // 98,38 shows that the frame is one pixel thick.
  for (POINT p : {POINT{0, 0}, POINT{99, 39}, POINT{50, 0}, POINT{0, 20}}) {
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(p.x, p.y)) << p.x << "," << p.y;
  }
  EXPECT_EQ(RGB(10, 200, 30), canvas.At(1, 1));
  EXPECT_EQ(RGB(10, 200, 30), canvas.At(98, 38));
  EXPECT_EQ(RGB(10, 200, 30), canvas.At(50, 20));
}

// "Automatic" in a colour field draws the popup's own colour for that field, not
// black.
TEST_F(PopupAlarmWindowTest, AutomaticColoursDrawTheDefaults) {
  PopupAlarmWindow popup;
  popup.SetFont("Tahoma", 23, true, false, false);
  popup.text = "Work";
  // The fields keep the marker ColorAutomatic; the default colours show only in what is painted.
  popup.firstColor = ColorAutomatic;
  popup.secondColor = ColorAutomatic;
  popup.fontColor = ColorAutomatic;
  Canvas canvas(160, 60);
  popup.PaintBackground(canvas.dc(), RECT{0, 0, 160, 60});
  EXPECT_TRUE(NearColour(PopupAlarmWindow::kFirstColor, canvas.At(3, 0), 2));
  EXPECT_TRUE(NearColour(PopupAlarmWindow::kSecondColor, canvas.At(3, 59), 8));
  // The box has a width only if pixels near the default text colour were found.
  EXPECT_LT(canvas.BoxOf(PopupAlarmWindow::kFontColor, 10).left, canvas.BoxOf(PopupAlarmWindow::kFontColor, 10).right)
      << "the text in the default text colour";

  popup.gradient = false;
  Canvas plain(100, 40);
  popup.PaintBackground(plain.dc(), RECT{0, 0, 100, 40});
  // A point inside the one-pixel frame and away from the centred text. A plain background uses the
  // first colour alone, so the match can be exact.
  EXPECT_EQ(PopupAlarmWindow::kFirstColor, plain.At(3, 3));
}

}  // namespace
