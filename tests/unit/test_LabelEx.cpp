// The rich label: how its text splits into plain and bold runs, and what a real
// static control shows once the label is attached to it.
#include "settings_ui/LabelEx.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Harness.h"
#include "LabelProbes.h"
#include "win/Handles.h"

namespace {

using label_test::Stretch;

TEST(LabelRuns, TagsOpenAndCloseBoldRunsAndEverythingElseIsText) {
  const struct {
    const char* text;
    std::vector<LabelRun> runs;
  } cases[] = {
      {"to <b>&move</b> the window press the", {{"to ", false}, {"&move", true}, {" the window press the", false}}},
      {"<b>bold</b>", {{"bold", true}}},
      {"a <b>rest never closed", {{"a ", false}, {"rest never closed", true}}},
      {"x</b>y", {{"x</b>y", false}}},                          // a close while plain is text
      {"<B>up</B> <i>i</i>", {{"<B>up</B> <i>i</i>", false}}},  // so is every other tag
      {"<b><b>x</b></b>", {{"<b>x", true}, {"</b>", false}}},   // no nesting: an open inside bold is text
      {"a<b></b>b", {{"a", false}, {"b", false}}},              // an empty bold run draws nothing
      {"", {}},
      {"<b", {{"<b", false}}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLabelRuns(c.text), c.runs) << c.text;
}

TEST(LabelRuns, TheShownTextHasNoAmpersands) {
  EXPECT_EQ(WithoutAmpersands("ma&ximize"), "maximize");
  EXPECT_EQ(WithoutAmpersands("a && b&"), "a  b");
  EXPECT_EQ(WithoutAmpersands("plain"), "plain");
}

HFONT MakeFont(const char* face, int height, int weight) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(lf.lfFaceName, face);
  return CreateFontIndirectA(&lf);
}

// A static control on a topmost window of the screen's background colour.
class LabelOnScreen : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.hwnd());
    SetWindowPos(window, HWND_TOPMOST, 100, 100, 420, 120, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  // The control, shown with the label attached and painted.
  HWND MakeLabel(LabelEx& label, const char* text, int width) {
    HWND control = CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, width, 20, window,
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
    label.Attach(control);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return control;
  }
  // The control and 40 pixels to its right, on the screen.
  static RECT ShotArea(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    r.right += 40;
    return r;
  }

  qs::test::TestWindow window{"Label", WS_POPUP, WS_EX_TOOLWINDOW};
};

TEST_F(LabelOnScreen, RunsAreDrawnOneAfterTheOtherOnOneLineCutAtTheRightEdge) {
  // The label's own fonts: 8-point Tahoma for the screen, and its bold.
  int dpi = 96;
  {
    const win::WindowDC screen(nullptr);
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
  }
  const win::Font tahoma(MakeFont("Tahoma", -MulDiv(80, dpi, 720), FW_NORMAL));
  const win::Font tahomaBold(MakeFont("Tahoma", -MulDiv(80, dpi, 720), FW_BOLD));
  const struct {
    const char* text;
    int width;
    std::vector<Stretch> bold;   // what must be seen
    std::vector<Stretch> plain;  // what must not
  } cases[] = {
      {"to <b>&move</b> the window press the", 300,
       {{"to ", false}, {"&move", true}, {" the window press the", false}},
       {{"to &move the window press the", false}}},
      {"a <b>rest never closed", 300, {{"a ", false}, {"rest never closed", true}}, {{"a rest never closed", false}}},
      {"x</b>y <B>z</B>", 300, {{"x</b>y <B>z</B>", false}}, {{"x", false}, {"y <B>z</B>", true}}},
      {"to <b>&move</b> the window press the", 70,
       {{"to ", false}, {"&move", true}, {" the window press the", false}},
       {{"to ", false}, {"&move", true}, {" the window press the", false}}},
  };
  for (const auto& c : cases) {
    LabelEx label;
    HWND control = MakeLabel(label, c.text, c.width);
    ASSERT_TRUE(control);
    const RECT area = ShotArea(control);
    const SIZE size{area.right - area.left, area.bottom - area.top};
    const std::vector<COLORREF> shot = label_test::ShotOf(area);
    const COLORREF background = shot.back();  // nothing is drawn at the bottom right
    EXPECT_EQ(label_test::DifferingPixels(shot,
                                          label_test::DrawnStretches(size, c.width, background, c.bold, tahoma, tahomaBold)),
              0)
        << c.text << " at width " << c.width;
    // The cut case's second picture is the same text drawn past the control's edge.
    const int otherWidth = c.width < 100 ? size.cx : c.width;
    EXPECT_GT(label_test::DifferingPixels(
                  shot, label_test::DrawnStretches(size, otherWidth, background, c.plain, tahoma, tahomaBold)),
              20)
        << c.text << " at width " << c.width;
    DestroyWindow(control);
  }
}

TEST_F(LabelOnScreen, FontsHandedInAreUsedAndStayTheirOwnersAfterTheControlGoes) {
  const win::Font normal(MakeFont("Arial", -15, FW_NORMAL));
  const win::Font bold(MakeFont("Arial", -15, FW_BOLD));
  LOGFONTA kept{};
  {
    LabelEx label;
    label.SetFonts(normal, bold);
    HWND control = MakeLabel(label, "to <b>&resize</b> it", 300);
    const RECT area = ShotArea(control);
    const SIZE size{area.right - area.left, area.bottom - area.top};
    const std::vector<COLORREF> shot = label_test::ShotOf(area);
    EXPECT_EQ(label_test::DifferingPixels(shot, label_test::DrawnStretches(size, 300, shot.back(),
                                                                            {{"to ", false}, {"&resize", true}, {" it", false}},
                                                                            normal, bold)),
              0);
    DestroyWindow(control);
  }
  // Neither the control's end nor the label's touched the fonts.
  EXPECT_EQ(GetObjectA(normal, sizeof(kept), &kept), static_cast<int>(sizeof(kept)));
  EXPECT_EQ(kept.lfHeight, -15);
  EXPECT_EQ(GetObjectType(bold), static_cast<DWORD>(OBJ_FONT));
}

}  // namespace
