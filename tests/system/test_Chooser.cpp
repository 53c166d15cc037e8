// The workspace chooser of the real program, opened with its default Win+A and
// driven with the keyboard and the mouse over windows of helper applications.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "NotifyProbes.h"

namespace qs::test {
namespace {

const char kChooserClass[] = "QsMoveToDialog";

enum class TilePixel { Other, Blue, Grey };

// The selected tile's blue, and the grey-to-white of the others; the blended
// background around them is darker than both.
TilePixel Classify(COLORREF c) {
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  if (b >= 220 && r <= 170 && g <= 215) return TilePixel::Blue;
  const int low = std::min(r, std::min(g, b)), high = std::max(r, std::max(g, b));
  if (low >= 170 && high - low <= 12) return TilePixel::Grey;
  return TilePixel::Other;
}

// The runs of tile colour along one row of the screen, left to right.
std::vector<TilePixel> TileRuns(const RECT& chooser, int y) {
  const ScreenShot shot(RECT{chooser.left, chooser.top + y, chooser.right, chooser.top + y + 1});
  std::vector<TilePixel> runs;
  TilePixel current = TilePixel::Other;
  int length = 0;
  for (int x = chooser.left; x <= chooser.right; ++x) {
    const TilePixel p = x < chooser.right ? Classify(shot.At(x, chooser.top + y)) : TilePixel::Other;
    if (p == current) {
      ++length;
      continue;
    }
    if (current != TilePixel::Other && length >= 8) runs.push_back(current);
    current = p;
    length = 1;
  }
  return runs;
}

class Chooser : public testing::Test {
 protected:
  void SetUp() override {
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    redirect_ = std::make_unique<LocalAppDataOverride>(FreshTestFolder("Chooser-" + name));
    // The tiles follow the pointer: keep it off them.
    notify_test::MoveMouseTo(POINT{5, 5});
  }

  std::vector<HWND> Sample(HelperProcess& process, const std::vector<std::string>& titles) {
    if (!process.Start("SampleApp.exe", titles)) return {};
    return process.WaitForWindows(titles.size());
  }
  static void Activate(HWND window) {
    SetForegroundWindow(window);
    ASSERT_TRUE(WaitFor([&] { return ForegroundIs(window); }, 3000));
  }
  // Win+A over the window, and the chooser once it is on the screen and takes the
  // keys: it comes up first and is activated right after.
  HWND OpenOver(HWND window) {
    Activate(window);
    WinKey('A');
    HWND chooser = nullptr;
    WaitFor([&] {
      chooser = program_.FindVisibleWindow(kChooserClass);
      return chooser && ForegroundIs(chooser);
    });
    return chooser;
  }
  bool ChooserGone() const { return program_.FindVisibleWindow(kChooserClass) == nullptr; }

  ProgramProcess program_;
  std::unique_ptr<LocalAppDataOverride> redirect_;
};

TEST_F(Chooser, WinAOpensItCentredAndADigitMovesTheWindowToThatWorkspaceAtOnce) {
  HelperProcess app;
  const std::vector<HWND> windows = Sample(app, {"Editor", "Mail"});
  ASSERT_EQ(windows.size(), 2u);
  HWND mail = FindWindowA(nullptr, "Mail"), editor = FindWindowA(nullptr, "Editor");
  ASSERT_TRUE(program_.Start());

  HWND chooser = OpenOver(mail);
  ASSERT_NE(chooser, nullptr) << "Win+A opened no chooser";
  EXPECT_EQ(GetWindow(chooser, GW_OWNER), program_.MainWindow());
  EXPECT_EQ(GetWindowLongA(chooser, GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW), WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
  EXPECT_TRUE(ForegroundIs(chooser));
  RECT r;
  GetWindowRect(chooser, &r);
  const RECT work = WorkArea();
  EXPECT_EQ(r.bottom - r.top, 290);
  EXPECT_GE(r.right - r.left, 350);
  EXPECT_EQ(r.left, work.left + (work.right - work.left - (r.right - r.left)) / 2);
  EXPECT_EQ(r.top, work.top + (work.bottom - work.top - 290) / 2);

  // Four tiles, the second one highlighted: workspace 1 is on screen.
  const std::vector<TilePixel> expected = {TilePixel::Grey, TilePixel::Blue, TilePixel::Grey, TilePixel::Grey};
  std::vector<TilePixel> numbers, names;
  EXPECT_TRUE(WaitFor([&] {
    numbers = TileRuns(r, 52);
    names = TileRuns(r, 74);
    return numbers == expected && names == expected;
  }, 5000)) << numbers.size() << " tiles in the number row, " << names.size() << " in the name row";

  PressKey('3');
  EXPECT_TRUE(WaitFor([&] { return !Visible(mail) && ChooserGone(); })) << "the window did not leave";
  EXPECT_TRUE(Visible(editor));
  ASSERT_TRUE(program_.RoundTrip());
  EXPECT_TRUE(WinKeyUntil('3', [&] { return Visible(mail) && !Visible(editor) && ForegroundIs(mail); }))
      << "Win+3 did not show it in front";
  EXPECT_TRUE(WinKeyUntil('1', [&] { return Visible(editor) && !Visible(mail); }));
  EXPECT_TRUE(program_.Quit());
}

TEST_F(Chooser, EscapeAndAClickOnAnotherWindowCloseItWithoutMovingAnything) {
  HelperProcess app;
  const std::vector<HWND> windows = Sample(app, {"Editor", "Mail"});
  ASSERT_EQ(windows.size(), 2u);
  HWND mail = FindWindowA(nullptr, "Mail"), editor = FindWindowA(nullptr, "Editor");
  ASSERT_TRUE(program_.Start());

  ASSERT_NE(OpenOver(mail), nullptr);
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitFor([&] { return ChooserGone(); }));
  EXPECT_TRUE(WaitFor([&] { return ForegroundIs(mail); }, 3000))
      << "the keyboard went to \"" << WindowText(GetForegroundWindow()) << "\", not back to the mail";

  ASSERT_NE(OpenOver(mail), nullptr);
  RECT editorRect;
  GetWindowRect(editor, &editorRect);
  // The editor's caption, clear of the chooser in the middle of the screen.
  ASSERT_TRUE(notify_test::ClickAt(POINT{editorRect.left + 40, editorRect.top + 8}));
  EXPECT_TRUE(WaitFor([&] { return ChooserGone() && ForegroundIs(editor); }));
  EXPECT_TRUE(AllHaveVisibility(windows, true));

  // Both are still windows of the first workspace.
  ASSERT_TRUE(program_.RoundTrip());
  EXPECT_TRUE(WinKeyUntil('2', [&] { return AllHaveVisibility(windows, false); }));
  EXPECT_TRUE(WinKeyUntil('1', [&] { return AllHaveVisibility(windows, true); }));
  EXPECT_TRUE(program_.Quit());
}

TEST_F(Chooser, AHungWindowOnTheHighlightedWorkspaceDoesNotHoldItUp) {
  HelperProcess app;
  const std::vector<HWND> windows = Sample(app, {"Editor"});
  ASSERT_EQ(windows.size(), 1u);
  ASSERT_TRUE(program_.Start());
  // A hung application that belongs to the second workspace.
  ASSERT_TRUE(WinKeyUntil('2', [&] { return AllHaveVisibility(windows, false); }));
  HungApplication hung;
  ASSERT_TRUE(hung.Start("Hung on the second workspace"));
  ASSERT_TRUE(program_.RoundTrip());
  ASSERT_TRUE(WinKeyUntil('1', [&] { return !Visible(hung.Window()) && AllHaveVisibility(windows, true); }));
  ASSERT_TRUE(hung.Hang());

  // The chooser lists it: its icon and title are read, never waited for.
  EXPECT_NE(OpenOver(windows[0]), nullptr);
  EXPECT_TRUE(program_.RoundTrip(5000)) << "the program waited for the hung window";
  PressKey('2');
  EXPECT_TRUE(WaitFor([&] { return !Visible(windows[0]) && ChooserGone(); }));
  hung.Release();
  EXPECT_TRUE(program_.Quit());
}

}  // namespace
}  // namespace qs::test
