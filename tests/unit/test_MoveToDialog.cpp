// The workspace chooser with the application's own workspace manager, real windows
// of this thread, real key and mouse input and the pixels it puts on the screen.
#include "workspaces/MoveToDialog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Harness.h"
#include "NotifyProbes.h"
#include "app/Application.h"
#include "commands/CommandFactory.h"
#include "commands/Commands.h"
#include "workspaces/VirtualDesktopPart.h"
#include "workspaces/WindowClassification.h"

using qs::test::NearColour;
using qs::test::PressKey;
using qs::test::ScreenShot;
using qs::test::TestWindow;
using qs::test::Visible;
using qs::test::WaitFor;

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kYellow = RGB(255, 255, 0);
// The overflow line and the text of an empty workspace are looked for in this grey, with a
// tolerance of 10, so that black titles are not counted as either.
const COLORREF kDarkGrey = RGB(60, 60, 60);

// Blue has to be high while red and green stay lower, which rules out every grey and white: a grey
// with 220 in blue has 220 in red too, above the 170 allowed.
bool SelectedBlue(COLORREF c) { return GetBValue(c) >= 220 && GetRValue(c) <= 170 && GetGValue(c) <= 215; }
// Black text on a tile; a tile and the blended background around it are far lighter.
bool Ink(COLORREF c) { return GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60; }

// An opaque icon of one colour.
class SolidIcon {
 public:
  // Draws the picture and its mask into two bitmaps and joins them. CreateIconIndirect copies
  // both, so the bitmaps may be freed when the constructor ends.
  SolidIcon(COLORREF colour, int size) {
    const win::WindowDC screen(nullptr);
    const win::Bitmap image(CreateCompatibleBitmap(screen, size, size));
    const win::Bitmap mask(CreateBitmap(size, size, 1, 1, nullptr));
    const win::MemoryDC dc(CreateCompatibleDC(screen));
    {
      // The scope takes the bitmap out of the DC again before the mask is selected and before the
      // icon is made from it; a bitmap should not be selected in a DC at that point.
      const win::SelectScope select(dc, image.Get());
      const win::Brush brush(CreateSolidBrush(colour));
      RECT all{0, 0, size, size};
      FillRect(dc, &all, brush);
    }
    {
      const win::SelectScope select(dc, mask.Get());
      PatBlt(dc, 0, 0, size, size, BLACKNESS);  // 0 in the mask: the image shows
    }
    ICONINFO info{TRUE, 0, 0, mask.Get(), image.Get()};
    icon_ = CreateIconIndirect(&info);
  }
  // WM_SETICON hands a window only the handle, so the icon must outlive the windows that show it.
  // The tests declare their icons before their windows for this reason, as locals are destroyed in
  // reverse order.
  ~SolidIcon() { DestroyIcon(icon_); }
  SolidIcon(const SolidIcon&) = delete;
  SolidIcon& operator=(const SolidIcon&) = delete;
  HICON Get() const { return icon_; }

 private:
  HICON icon_ = nullptr;
};

// A top-level window of a class of its own that carries these icons.
class ClassIconWindow {
 public:
  // Either icon may be null, which lets a test give the class just one of them. A class name can
  // be registered only once in a process, so each window needs a name of its own for its icons to
  // take effect.
  ClassIconWindow(const char* className, HICON big, HICON small) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{sizeof(wc)};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.hIcon = big;
    wc.hIconSm = small;
    wc.lpszClassName = className;
    RegisterClassExA(&wc);
    hwnd_ = CreateWindowExA(0, className, className, WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr, nullptr,
                            instance, nullptr);
    // Shown without being activated, so the foreground window stays the one the test chose.
    ShowWindow(hwnd_, SW_SHOWNA);
  }
  ~ClassIconWindow() { DestroyWindow(hwnd_); }
  ClassIconWindow(const ClassIconWindow&) = delete;
  ClassIconWindow& operator=(const ClassIconWindow&) = delete;
  HWND hwnd() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

// Every test runs on the application's one workspace manager, started afresh with four workspaces.
// Windows are the test's own; a chooser is opened by the command, which takes the active window,
// or by Open(), which names the target. Workspaces are counted from 0, the digit keys from 1.
class Chooser : public testing::Test {
 protected:
  void SetUp() override {
    // The tiles follow the pointer: keep it off them unless a test moves it.
    notify_test::MoveMouseTo(POINT{5, 5});
    desktops_ = Application::Instance().virtualDesktops;
    ASSERT_NE(desktops_, nullptr);
    desktops_->SetStateFilePath("");
    Start({"Work", "E-Mail", "Internet", "Entertainment"});
  }
  // The locals of the test are already destroyed here, so mainWindow may name a dead window and is
  // cleared. A chooser that the test left open goes before the manager stops, since it was opened
  // with a reference to that manager.
  void TearDown() override {
    if (HWND chooser = FindChooser()) DestroyWindow(chooser);
    desktops_->Stop();
    Application::Instance().mainWindow = nullptr;
  }

  // May be called again within a test to change the workspaces. The running manager is stopped
  // first; started_ keeps the first call from stopping one that this fixture never started.
  void Start(const std::vector<std::string>& names) {
    Application& app = Application::Instance();
    if (started_) desktops_->Stop();
    app.settings.Workspaces = names;
    desktops_->Start(app.settings);
    started_ = true;
  }

  // A hidden chooser counts as none here, while ChooserGone() asks for more: no window of the
  // class may exist, visible or not.
  static HWND FindChooser() {
    HWND chooser = FindWindowA(MoveToDialog::kClassName, nullptr);
    return chooser && Visible(chooser) ? chooser : nullptr;
  }
  static bool ChooserGone() { return FindWindowA(MoveToDialog::kClassName, nullptr) == nullptr; }

  static void Activate(HWND window) {
    SetForegroundWindow(window);
    // A failed ASSERT in a helper leaves only the helper, so the test goes on with the wrong
    // window in front and reports further failures after this one.
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == window; }, 3000));
  }

  // Runs the command as a hotkey does over the active window.
  static bool RunMoveTo() { return Application::Instance().ExecuteCommandById(MoveToCommandId); }

  // Opens a chooser for the target and waits until it is on the screen.
  MoveToDialog* Open(HWND target) {
    // Goes past the command, so the target need not be the active window. A null result is handed
    // on for the test to assert on.
    MoveToDialog* chooser = MoveToDialog::Open(*desktops_, nullptr, target);
    if (chooser) WaitUntilPainted(chooser->hwnd());
    return chooser;
  }
  // Painting is forced at once, but the pixels can reach the screen later, so the screen itself is
  // polled. Without this the screenshots that follow could show what was there before.
  static void WaitUntilPainted(HWND chooser) {
    UpdateWindow(chooser);
    RECT r;
    GetWindowRect(chooser, &r);
    // The highlighted tile is the one blue thing on it.
    EXPECT_TRUE(WaitFor([&] {
      // The strip from 50 to 67 below the top crosses the numbers of the tiles, one of which is
      // highlighted from the start.
      const ScreenShot shot(RECT{r.left, r.top + 50, r.right, r.top + 67});
      const std::vector<COLORREF> pixels = shot.Pixels();
      return std::count_if(pixels.begin(), pixels.end(), SelectedBlue) > 100;
    }, 3000)) << "the chooser did not come on the screen";
  }

  static RECT WindowRect(HWND window) {
    RECT r{0, 0, 0, 0};
    GetWindowRect(window, &r);
    return r;
  }

  bool Lists(unsigned index, HWND window) {
    const WindowList windows = desktops_->WindowsOf(index);
    return std::find(windows.begin(), windows.end(), window) != windows.end();
  }
  // Whether no workspace but the first lists the window.
  bool OnlyOnTheFirst(HWND window) {
    // Starts at 1, so it says nothing about the first workspace's own list, and it holds trivially
    // when there is only one workspace.
    for (unsigned i = 1; i < desktops_->WorkspaceCount(); ++i) {
      if (Lists(i, window)) return false;
    }
    return true;
  }

  VirtualDesktopPart* desktops_ = nullptr;
  bool started_ = false;
};

// The command tells two refusals apart. With a single workspace it fails and returns false; with
// two workspaces but a tool window in front it returns true. Neither opens a chooser.
TEST_F(Chooser, TheCommandNeedsASecondWorkspaceAndAnActiveApplicationWindow) {
  ASSERT_NE(dynamic_cast<MoveToCommand*>(CommandFactory::Create(MoveToCommandId, {}).get()), nullptr);
  TestWindow window("Alone");
  Start({"Only"});
  Activate(window);
  EXPECT_FALSE(RunMoveTo()) << "nowhere to move";
  EXPECT_TRUE(ChooserGone());

  Start({"Work", "E-Mail"});
  // A tool window in front is no application window: nothing to do, but no failure.
  TestWindow tool("Palette", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW);
  Activate(tool);
  EXPECT_TRUE(RunMoveTo());
  EXPECT_TRUE(ChooserGone());
}

TEST_F(Chooser, OpensCentredTopmostOwnedActiveAndNoApplicationWindowItself) {
  TestWindow owner("Main window", WS_POPUP, 0, nullptr, false);
  Application::Instance().mainWindow = owner;
  TestWindow window("To be moved");
  Activate(window);
  ASSERT_TRUE(RunMoveTo());
  HWND chooser = FindChooser();
  ASSERT_NE(chooser, nullptr);

  // WS_CAPTION is in the mask but not in the expected value, so a caption or a border bit on the
  // chooser would fail this.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(chooser, GWL_STYLE)) & (WS_POPUP | WS_VISIBLE | WS_CAPTION),
            static_cast<DWORD>(WS_POPUP | WS_VISIBLE));
  EXPECT_EQ(GetWindowLongA(chooser, GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW), WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
  EXPECT_EQ(GetWindow(chooser, GW_OWNER), owner.hwnd());
  EXPECT_EQ(GetForegroundWindow(), chooser);
  EXPECT_EQ(GetFocus(), chooser);
  EXPECT_FALSE(IsManagedWindow(chooser));
  // Win+A again while it is open: its owner leads to no application window.
  EXPECT_TRUE(RunMoveTo());
  // The search starts behind the chooser already found, so any hit would be a second one.
  EXPECT_EQ(FindWindowExA(nullptr, chooser, MoveToDialog::kClassName, nullptr), nullptr) << "a second chooser";

  const RECT r = WindowRect(chooser), work = qs::test::WorkArea();
  EXPECT_EQ(r.right - r.left, 350) << "short names";
  EXPECT_EQ(r.bottom - r.top, 290);
  // Centred in the work area, not the whole screen. In a work area of 1920 by 1040 at the origin,
  // left is (1920 - 350) / 2 = 785 and top is (1040 - 290) / 2 = 375.
  EXPECT_EQ(r.left, work.left + (work.right - work.left - 350) / 2);
  EXPECT_EQ(r.top, work.top + (work.bottom - work.top - 290) / 2);
}

// The highlight starts at the lowest index that is not on screen: 1 while workspace 0 shows, and 0
// after the switch to workspace 1.
TEST_F(Chooser, TheFirstHighlightIsTheFirstWorkspaceNotOnScreen) {
  TestWindow first("On the first");
  MoveToDialog* chooser = Open(first);
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->SelectedIndex(), 1u);
  DestroyWindow(chooser->hwnd());

  ASSERT_TRUE(desktops_->SwitchTo(1));
  TestWindow second("On the second");
  chooser = Open(second);
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->SelectedIndex(), 0u);
}

// A tile grows with its name up to 100 pixels, and a full one takes 120 of the width. Three make
// 12 + 360 = 372 and ten make 1212, while short names keep the minimum of 350. The height stays
// 290 throughout.
TEST_F(Chooser, TheWindowGrowsWithLongNamesTileByTile) {
  const std::string longName(40, 'W');  // far wider than a tile
  struct Case {
    const char* what;
    std::vector<std::string> names;
    int width;
  } cases[] = {
      {"short names", {"A", "B", "C"}, 350},
      {"three long names", {longName, longName, longName}, 12 + 3 * 120},
      {"ten long names", std::vector<std::string>(10, longName), 12 + 10 * 120},
  };
  TestWindow window("To be moved");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.names);
    MoveToDialog* chooser = Open(window);
    ASSERT_NE(chooser, nullptr);
    const RECT r = WindowRect(chooser->hwnd());
    EXPECT_EQ(r.right - r.left, c.width);
    EXPECT_EQ(r.bottom - r.top, 290);
    ASSERT_EQ(chooser->TileRects().size(), c.names.size());
    for (const RECT& box : chooser->TileRects()) EXPECT_LE(box.right - box.left, 100);
    DestroyWindow(chooser->hwnd());
  }
}

// The highlight starts at index 1, so Right, Right ends on 3, and two more presses stay there.
// Left from 1 would reach 0, which is on screen, so it stays on 1. A digit is the index plus one:
// '3' moves to 2, and '5' has no workspace among four.
TEST_F(Chooser, KeysMoveTheWindowOrCloseTheChooser) {
  struct Case {
    const char* what;
    std::vector<WORD> keys;
    bool stillOpen;  // afterwards; Escape then closes it
    int movedTo;     // -1: not moved
  } cases[] = {
      {"Enter takes the first highlight", {VK_RETURN}, false, 1},
      {"Right, Right, Space", {VK_RIGHT, VK_RIGHT, VK_SPACE}, false, 3},
      {"Left cannot reach the workspace on screen", {VK_LEFT, VK_RETURN}, false, 1},
      {"Right stops at the last workspace", {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RETURN}, false, 3},
      {"a digit moves at once", {'3'}, false, 2},
      {"the digit of the workspace on screen does nothing", {'1'}, true, -1},
      {"a digit above the count does nothing", {'5'}, true, -1},
      {"0 and the keypad do nothing", {'0', VK_NUMPAD3}, true, -1},
      {"Escape closes", {VK_ESCAPE}, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting again for each case puts workspace 0 back on screen with fresh lists, so no case
    // depends on where an earlier one moved its window.
    Start({"Work", "E-Mail", "Internet", "Entertainment"});
    TestWindow window("To be moved");
    Activate(window);
    ASSERT_TRUE(RunMoveTo());
    ASSERT_NE(FindChooser(), nullptr);
    for (WORD key : c.keys) PressKey(key);
    if (c.stillOpen) {
      // Once a round trip has passed every key, it is still there.
      WaitFor([] { return false; }, 300);
      EXPECT_NE(FindChooser(), nullptr);
      PressKey(VK_ESCAPE);
    }
    // The move may still be under way when the chooser has closed. Visibility and lists are read
    // only once both conditions hold, or the checks below would race with it.
    ASSERT_TRUE(WaitFor([&] { return ChooserGone() && desktops_->Settled(); }, 3000));
    if (c.movedTo < 0) {
      EXPECT_TRUE(Visible(window));
      EXPECT_TRUE(OnlyOnTheFirst(window));
    } else {
      EXPECT_FALSE(Visible(window));
      const Workspace* target = desktops_->GetWorkspace(static_cast<unsigned>(c.movedTo));
      EXPECT_TRUE(Lists(static_cast<unsigned>(c.movedTo), window));
      // The moved window also becomes the one the target workspace records as active, besides
      // being on its list and off the first.
      EXPECT_EQ(target->activeWindow, window.hwnd());
      EXPECT_FALSE(Lists(0, window));
    }
  }
}

// The digit is accepted and closes the chooser as usual, but the sticky window neither hides nor
// enters the third workspace's own list.
TEST_F(Chooser, AStickyTargetStaysWhereItIsButTheChooserClosesAllTheSame) {
  TestWindow window("Sticky target");
  desktops_->ToggleSticky(window);
  Activate(window);
  ASSERT_TRUE(RunMoveTo());
  ASSERT_NE(FindChooser(), nullptr);
  PressKey('3');
  EXPECT_TRUE(WaitFor([&] { return ChooserGone() && desktops_->Settled(); }, 3000));
  EXPECT_TRUE(Visible(window));
  EXPECT_FALSE(Lists(2, window));
  // The second toggle undoes the first while the window still exists.
  desktops_->ToggleSticky(window);
}

TEST_F(Chooser, ThePointerHighlightsTheTileUnderItNumberOrNameAndAReleaseMovesThere) {
  TestWindow window("To be moved");
  Activate(window);
  MoveToDialog* chooser = Open(window);
  ASSERT_NE(chooser, nullptr);
  HWND hwnd = chooser->hwnd();
  const RECT r = WindowRect(hwnd);
  const std::vector<RECT> tiles = chooser->TileRects();
  ASSERT_EQ(tiles.size(), 4u);
  // Heights below the chooser's top: through the number, through the name, and just under the
  // tiles where a pointer must change nothing.
  const int kNumberY = 58, kNameY = 84, kBelowTiles = 120;
  // Turns the middle of a tile into a screen point. Adding the window's corner is enough, because
  // the chooser has no caption or border to offset its client area.
  auto at = [&](const RECT& tile, int y) { return POINT{r.left + (tile.left + tile.right) / 2, r.top + y}; };
  auto blueIn = [&](const RECT& tile) {
    const std::vector<COLORREF> pixels = ScreenShot(RECT{r.left + tile.left, r.top + tile.top, r.left + tile.right,
                                                         r.top + tile.bottom}).Pixels();
    return std::count_if(pixels.begin(), pixels.end(), SelectedBlue);
  };

  // The number and the name both highlight their workspace, on the screen too.
  ASSERT_TRUE(notify_test::MoveMouseTo(at(tiles[2], kNumberY)));
  EXPECT_TRUE(WaitFor([&] { return chooser->SelectedIndex() == 2; }, 3000));
  ASSERT_TRUE(notify_test::MoveMouseTo(at(tiles[3], kNameY)));
  // Both halves matter: the new tile must have turned blue and the old one must have lost all of
  // its blue, so a highlight left behind fails.
  EXPECT_TRUE(WaitFor([&] { return chooser->SelectedIndex() == 3 && blueIn(tiles[3]) > 400 && blueIn(tiles[2]) == 0; },
                      3000));
  // The workspace on screen cannot be highlighted, and below the tiles nothing reacts.
  ASSERT_TRUE(notify_test::MoveMouseTo(at(tiles[0], kNameY)));
  ASSERT_TRUE(notify_test::MoveMouseTo(at(tiles[1], kBelowTiles)));
  // A condition that never holds lets the full 200 ms go by. There is no change to wait for here;
  // the test has to give a wrong reaction time to show.
  WaitFor([] { return false; }, 200);
  // The pointer has crossed tile 0 and left the tiles, yet the highlight is still the last one it
  // could set, not cleared or reset.
  EXPECT_EQ(chooser->SelectedIndex(), 3u);

  // A click on the name of the workspace on screen does nothing.
  ASSERT_TRUE(notify_test::ClickAt(at(tiles[0], kNameY)));
  WaitFor([] { return false; }, 200);
  // An ASSERT, because the steps after it need the chooser to be still open.
  ASSERT_TRUE(IsWindow(hwnd));
  EXPECT_TRUE(Visible(window));

  // A click on a name moves there.
  ASSERT_TRUE(notify_test::ClickAt(at(tiles[2], kNameY)));
  EXPECT_TRUE(WaitFor([&] { return ChooserGone() && desktops_->Settled(); }, 3000));
  EXPECT_FALSE(Visible(window));
  EXPECT_TRUE(Lists(2, window));
}

TEST_F(Chooser, LosingActivationClosesItWithoutMovingAnything) {
  TestWindow window("To be moved"), other("Other");
  Activate(window);
  ASSERT_TRUE(RunMoveTo());
  ASSERT_NE(FindChooser(), nullptr);
  // A real click on the other window takes the activation away, which is all the chooser gets to
  // notice; no key or click reaches the chooser itself.
  ASSERT_TRUE(notify_test::ClickAt(notify_test::Centre(WindowRect(other))));
  EXPECT_TRUE(WaitFor([&] { return ChooserGone() && desktops_->Settled(); }, 3000));
  EXPECT_TRUE(Visible(window));
  EXPECT_TRUE(OnlyOnTheFirst(window));
}

// The chooser was opened while workspace 0 was on screen. After the switch that no longer holds,
// so the '3' which would otherwise move the window to index 2 only closes it.
TEST_F(Chooser, SwitchingUnderneathClosesItAtTheNextKeyWithoutMoving) {
  TestWindow window("To be moved");
  Activate(window);
  MoveToDialog* chooser = Open(window);
  ASSERT_NE(chooser, nullptr);
  // A switch hotkey while it is open (the second workspace has no window to activate).
  ASSERT_TRUE(desktops_->SwitchTo(1));
  // The key goes to the foreground window, so the chooser is put back in front in case the switch
  // took that from it.
  SetForegroundWindow(chooser->hwnd());
  PressKey('3');
  EXPECT_TRUE(WaitFor([&] { return ChooserGone() && desktops_->Settled(); }, 3000));
  EXPECT_FALSE(Lists(2, window));
}

// Rows of the list on the screen, in screen coordinates of a chooser at r.
RECT IconCell(const RECT& r, int row) {
  // Rows start 142 below the chooser's top and are 20 apart. Row 5, the last for a window, starts
  // at 242, and row 6, at 262, is where the overflow line goes.
  const int top = r.top + 142 + 20 * row;
  return RECT{r.left + 12, top, r.left + 28, top + 16};
}
RECT TitleRow(const RECT& r, int row) {
  const int top = r.top + 142 + 20 * row;
  // Begins 4 pixels right of the icon cell, so the colours of an icon never count as part of a
  // title.
  return RECT{r.left + 32, top, r.right - 32, top + 20};
}

int CountNear(const RECT& area, COLORREF colour, int tolerance = 30) {
  return ScreenShot(area).Count(colour, tolerance);
}

// Eight windows on workspace 1 exceed the six rows, so row 6 holds grey text and no icon.
// Destroying two leaves exactly six, the largest number that needs no overflow line.
TEST_F(Chooser, TheListShowsSixWindowsWithTheirIconsAndThenTheOverflowLine) {
  const SolidIcon red(kRed, 16);
  std::vector<std::unique_ptr<TestWindow>> windows;
  for (int i = 0; i < 8; ++i) {
    windows.push_back(std::make_unique<TestWindow>("Listed " + std::to_string(i)));
    SendMessageA(*windows.back(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(red.Get()));
    // Workspace 1 gets the windows because it is the first highlight, so its list shows as soon as
    // the chooser opens.
    desktops_->MoveWindowTo(1, *windows.back());
  }
  TestWindow window("To be moved");
  MoveToDialog* chooser = Open(window);
  ASSERT_NE(chooser, nullptr);
  RECT r = WindowRect(chooser->hwnd());
  for (int row = 0; row < 6; ++row) {
    // A solid icon fills the 16 by 16 cell with 256 pixels; asking for 200 leaves room for a few
    // that differ at the edges.
    EXPECT_GE(CountNear(IconCell(r, row), kRed), 200) << "row " << row;
    EXPECT_GT(ScreenShot(TitleRow(r, row)).Count(RGB(0, 0, 0), 40), 10) << "a title in row " << row;
  }
  EXPECT_EQ(CountNear(IconCell(r, 6), kRed), 0);
  EXPECT_GT(CountNear(TitleRow(r, 6), kDarkGrey, 10), 20) << "the overflow line";
  DestroyWindow(chooser->hwnd());

  // Windows that are gone take no row: six are left, and they all fit.
  windows[2].reset();
  windows[5].reset();
  chooser = Open(window);
  ASSERT_NE(chooser, nullptr);
  r = WindowRect(chooser->hwnd());
  EXPECT_GE(CountNear(IconCell(r, 5), kRed), 200);
  EXPECT_EQ(CountNear(TitleRow(r, 6), kDarkGrey, 10), 0) << "no overflow line";
}

// Each window has a single source of an icon: its own small or big one, or the small or big one of
// its class. The 32-pixel icons must fill the same 16-pixel cell, and the last window has none at
// all.
TEST_F(Chooser, IconsComeFromTheWindowElseFromItsClassAndAWindowWithoutHasAnEmptyCell) {
  const SolidIcon red(kRed, 16), green(kGreen, 32), blue(kBlue, 16), yellow(kYellow, 32);
  TestWindow small("Small icon"), big("Big icon only"), none("No icon");
  SendMessageA(small, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(red.Get()));
  SendMessageA(big, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(green.Get()));
  ClassIconWindow classSmall("QsChooserTestSmallClassIcon", nullptr, blue.Get());
  ClassIconWindow classBig("QsChooserTestClassIcon", yellow.Get(), nullptr);
  struct Expected {
    HWND window;
    // 0 is black and equals none of the four colours, so in that row every count has to be zero.
    COLORREF colour;  // 0: none of the colours
  };
  std::vector<Expected> expected = {{small, kRed}, {big, kGreen}, {classSmall.hwnd(), kBlue},
                                    {classBig.hwnd(), kYellow}, {none, 0}};
  for (const Expected& e : expected) desktops_->MoveWindowTo(1, e.window);
  // The list runs in the order of the handles.
  std::sort(expected.begin(), expected.end(),
            [](const Expected& a, const Expected& b) { return std::less<HWND>()(a.window, b.window); });

  TestWindow window("To be moved");
  MoveToDialog* chooser = Open(window);
  ASSERT_NE(chooser, nullptr);
  const RECT r = WindowRect(chooser->hwnd());
  for (int row = 0; row < static_cast<int>(expected.size()); ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    const RECT cell = IconCell(r, row);
    // All four colours are counted in each cell, so an icon that lands in another window's row
    // fails twice: its own is missing and a foreign one is there.
    for (COLORREF colour : {kRed, kGreen, kBlue, kYellow}) {
      if (colour == expected[row].colour) {
        EXPECT_GE(CountNear(cell, colour), 200);
      } else {
        EXPECT_EQ(CountNear(cell, colour), 0);
      }
    }
  }
}

// The sticky window is shown in the list without counting as the workspace's own. Workspace 1
// therefore shows its icon and the empty text together, and only a window of its own, as on
// workspace 2, makes that text go.
TEST_F(Chooser, StickyWindowsAreOnEveryListAndAnEmptyWorkspaceSaysSo) {
  const SolidIcon red(kRed, 16);
  TestWindow sticky("Sticky");
  SendMessageA(sticky, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(red.Get()));
  TestWindow window("To be moved");
  MoveToDialog* chooser = Open(window);
  ASSERT_NE(chooser, nullptr);
  RECT r = WindowRect(chooser->hwnd());
  // The band that holds the text of an empty workspace. It is reused for the second chooser, which
  // has the same names and so the same size and place.
  const RECT emptyText{r.left + 12, r.top + 185, r.right - 12, r.top + 215};
  EXPECT_GT(CountNear(emptyText, kDarkGrey, 10), 20) << "no applications on the second workspace";
  EXPECT_EQ(CountNear(IconCell(r, 0), kRed), 0);
  DestroyWindow(chooser->hwnd());

  desktops_->ToggleSticky(sticky);
  ASSERT_TRUE(desktops_->IsSticky(sticky));
  chooser = Open(window);
  ASSERT_NE(chooser, nullptr);
  r = WindowRect(chooser->hwnd());
  EXPECT_GE(CountNear(IconCell(r, 0), kRed), 200) << "the sticky window is listed";
  EXPECT_GT(CountNear(emptyText, kDarkGrey, 10), 20) << "the workspace's own list is still empty";
  // And it is on the list of a workspace with windows of its own.
  TestWindow other("On the third");
  desktops_->MoveWindowTo(2, other);
  PressKey(VK_RIGHT);
  ASSERT_TRUE(WaitFor([&] { return chooser->SelectedIndex() == 2; }, 3000));
  EXPECT_TRUE(WaitFor([&] {
    // Rows follow the order of the handles, so the sticky window is in row 1 if the other handle
    // is lower and in row 0 otherwise. std::less gives pointers a total order that a plain
    // comparison does not promise.
    const RECT stickyRow = IconCell(r, std::less<HWND>()(other.hwnd(), sticky.hwnd()) ? 1 : 0);
    return CountNear(stickyRow, kRed) >= 200 && CountNear(emptyText, kDarkGrey, 10) == 0;
  }, 3000));
  // Takes the sticky mark off again before the window is destroyed.
  desktops_->ToggleSticky(sticky);
}

// The columns of a screen area that hold ink, and the rows of the ink in the last
// columns that do.
struct InkSpan {
  int left = -1, right = -1;  // screen columns; -1 when there is none
  int tailHeight = 0;         // height of the ink in the last two inked columns
};

// Goes through the columns from left to right and leaves a column at its first ink, which is
// enough for left and right. A second pass then takes the height from the last two columns only,
// where a final dot and the stem of a letter differ most.
InkSpan InkIn(const RECT& area, bool (*ink)(COLORREF) = Ink) {
  const ScreenShot shot(area);
  InkSpan span;
  for (int x = area.left; x < area.right; ++x) {
    for (int y = area.top; y < area.bottom; ++y) {
      if (!ink(shot.At(x, y))) continue;
      if (span.left < 0) span.left = x;
      span.right = x;
      break;
    }
  }
  // Without ink there is no last column to measure, so left and right stay -1 and the height 0.
  // Callers test left before they use the rest.
  if (span.right < 0) return span;
  // The two start the wrong way round, beyond opposite edges, so the first inked pixel sets both.
  // Ink in rows 90 and 91 alone gives a height of 2.
  int top = area.bottom, bottom = area.top - 1;
  for (int x = span.right - 1; x <= span.right; ++x) {
    for (int y = area.top; y < area.bottom; ++y) {
      if (ink(shot.At(x, y))) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  span.tailHeight = bottom - top + 1;
  return span;
}

// Where a tile's name is drawn, on the screen.
RECT NameBoxOnScreen(const MoveToDialog& chooser, size_t tile) {
  RECT r{0, 0, 0, 0};
  GetWindowRect(chooser.hwnd(), &r);
  const RECT& box = chooser.TileRects()[tile];
  // The box is as wide as the tile but covers only rows 71 to 98, which leaves out the number
  // above the name.
  return RECT{r.left + box.left, r.top + 71, r.left + box.right, r.top + 98};
}

TEST_F(Chooser, NamesAreDrawnAsTheyAreAndATooLongOneEndsInAnEllipsisInsideItsTile) {
  // The first name is on screen and the second is highlighted, and neither is drawn in black. The
  // names to be measured come after them because Ink() sees only black text.
  Start({"Here", "Selected", "R&D", std::string(30, 'H'), "RD"});
  TestWindow window("To be moved");
  MoveToDialog* chooser = Open(window);
  ASSERT_NE(chooser, nullptr);
  const RECT r = WindowRect(chooser->hwnd());
  ASSERT_EQ(chooser->TileRects().size(), 5u);
  auto nameBox = [&](size_t i) { return NameBoxOnScreen(*chooser, i); };

  // With the "&" drawn, "R&D" is wider than "RD" by a whole character.
  const InkSpan ampersand = InkIn(nameBox(2)), plain = InkIn(nameBox(4));
  ASSERT_GE(ampersand.left, 0);
  ASSERT_GE(plain.left, 0);
  // If the "&" were taken as a mnemonic prefix, both names would show the same letters and differ
  // by almost nothing.
  EXPECT_GE((ampersand.right - ampersand.left) - (plain.right - plain.left), 4);

  const RECT longBox = nameBox(3);
  EXPECT_EQ(longBox.right - longBox.left, 100);
  const InkSpan cut = InkIn(longBox);
  ASSERT_GE(cut.left, 0);
  // Dots are low, so the last two columns hold at most 3 rows of ink. A name simply clipped at the
  // edge would end in part of an H, many rows high.
  EXPECT_LE(cut.tailHeight, 3) << "the name ends in dots, not in the stem of an H";
  // The strip between this tile and the next one; ink there would mean that the long name runs out
  // of its box.
  const RECT gap{longBox.right, longBox.top, r.left + chooser->TileRects()[4].left, longBox.bottom};
  EXPECT_LT(InkIn(gap).left, 0) << "nothing of the name beside its tile";
}

// A window of one colour over the whole screen, above the test's other windows:
// what the chooser is opened over.
class Backdrop {
 public:
  // A later Backdrop fails to register the class again and uses the first registration, which has
  // the same window procedure. The colour is set before the window is shown, so the first erase
  // already finds it.
  explicit Backdrop(COLORREF colour) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QsTestBackdrop";
    RegisterClassA(&wc);
    // WS_EX_NOACTIVATE together with SW_SHOWNA keeps the activation where it is, although the
    // window covers the whole screen.
    hwnd_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName, "", WS_POPUP, 0, 0,
                            GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                            wc.hInstance, nullptr);
    Recolour(colour);
    ShowWindow(hwnd_, SW_SHOWNA);
    UpdateWindow(hwnd_);
  }
  ~Backdrop() { DestroyWindow(hwnd_); }
  Backdrop(const Backdrop&) = delete;
  Backdrop& operator=(const Backdrop&) = delete;
  void Recolour(COLORREF colour) {
    // The window procedure is static and has no object to ask, so the colour travels in the
    // window's user data. Invalidating with TRUE brings a WM_ERASEBKGND, and UpdateWindow makes it
    // happen before the call returns.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
  }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ERASEBKGND) {
      RECT all;
      GetClientRect(hwnd, &all);
      const win::Brush brush(CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrA(hwnd, GWLP_USERDATA))));
      FillRect(reinterpret_cast<HDC>(wParam), &all, brush);
      // Nonzero tells Windows that the background is done, so nothing else is painted over the
      // colour.
      return 1;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  HWND hwnd_ = nullptr;
};

// The chooser's gradient, dark grey at the top to white at the bottom, at opacity
// 200 of 255 over what was on the screen.
COLORREF BlendedBackground(int y, int height, COLORREF under) {
  // Dividing by height - 1 lets the last row reach exactly 255, and 127 rounds the blend to the
  // nearest value. At height 290, row 8 has 60 + 195 * 8 / 289 = 65 of gradient; over 200 that
  // gives (13000 + 11000 + 127) / 255 = 94, over 0 it gives 51.
  auto channel = [&](int top, int bottom, int below) {
    const int over = top + (bottom - top) * y / (height - 1);
    return (over * 200 + below * 55 + 127) / 255;
  };
  return RGB(channel(60, 255, GetRValue(under)), channel(60, 255, GetGValue(under)),
             channel(60, 255, GetBValue(under)));
}

TEST_F(Chooser, TheBackgroundIsTheScreenUnderTheGradientAsItWasAtTheOpening) {
  const COLORREF red = RGB(200, 0, 0);
  TestWindow window("To be moved");
  // Made after the window, so that under Wine it is above it on the X screen too.
  Backdrop backdrop(red);
  MoveToDialog* chooser = Open(window);
  ASSERT_NE(chooser, nullptr);
  const RECT r = WindowRect(chooser->hwnd());
  const int height = r.bottom - r.top;
  // Left of the margin only the background shows; the frame runs along the edge.
  auto expectBlendedOver = [&](COLORREF under, const char* when) {
    const ScreenShot shot(r);
    // Two rows above the middle and one near the bottom, besides the middle itself. They avoid the
    // band of the tiles, where nothing of the screen behind shows through.
    for (int y : {8, 120, height / 2, height - 8}) {
      const COLORREF seen = shot.At(r.left + 6, r.top + y), expected = BlendedBackground(y, height, under);
      EXPECT_TRUE(NearColour(seen, expected, 3))
          << when << ", row " << y << ": " << std::hex << seen << " instead of " << expected;
    }
    const COLORREF white = RGB(255, 255, 255);
    // The frame may lie in the outermost column or the one next to it, so either will do, but it
    // has to be pure white.
    EXPECT_TRUE(NearColour(shot.At(r.left, r.top + height / 2), white, 0) ||
                NearColour(shot.At(r.left + 1, r.top + height / 2), white, 0))
        << "the frame";
  };
  expectBlendedOver(red, "opened");

  // What is behind it changes; a new highlight paints it again over the same picture.
  backdrop.Recolour(RGB(0, 0, 200));
  // Recolouring changes the screen behind the open chooser. The key then forces a repaint, and the
  // result must still be blended over red; over the new blue it would show that the screen had
  // been read a second time.
  SetForegroundWindow(chooser->hwnd());
  PressKey(VK_RIGHT);
  ASSERT_TRUE(WaitFor([&] { return chooser->SelectedIndex() == 2; }));
  UpdateWindow(chooser->hwnd());
  expectBlendedOver(red, "highlight moved");
}

// In the band of the tiles the gradient is opaque, so the red backdrop must leave no trace there,
// unlike above and below it.
TEST_F(Chooser, AmongTheTilesOnlyTheGradientShowsNothingOfTheScreenBehind) {
  TestWindow window("To be moved");
  Backdrop backdrop(RGB(200, 0, 0));
  MoveToDialog* chooser = Open(window);
  ASSERT_NE(chooser, nullptr);
  const RECT r = WindowRect(chooser->hwnd());
  const int height = r.bottom - r.top;
  const RECT& first = chooser->TileRects()[0];
  const ScreenShot shot(r);
  // Left of the tiles, in the gap after the first one, and between number and name.
  const POINT places[] = {{6, 42}, {6, 60}, {first.right + 6, 60}, {first.right + 6, 84}, {(first.left + first.right) / 2, 69},
                          {r.right - r.left - 6, 104}};
  for (const POINT& p : places) {
    const COLORREF seen = shot.At(r.left + p.x, r.top + p.y);
    // The bare gradient without the blend, the same for all three channels. At height 290, row 60
    // gives 60 + 195 * 60 / 289 = 100.
    const int grey = 60 + (255 - 60) * p.y / (height - 1);
    EXPECT_TRUE(NearColour(seen, RGB(grey, grey, grey), 3)) << p.x << "," << p.y << ": " << std::hex << seen;
  }
}

bool White(COLORREF c) { return GetRValue(c) >= 200 && GetGValue(c) >= 200 && GetBValue(c) >= 200; }

// How many separate runs of white the column holds: two for a colon, one for a dot.
int WhiteRuns(const RECT& area, int x) {
  const ScreenShot shot(RECT{x, area.top, x + 1, area.bottom});
  int runs = 0;
  bool inRun = false;
  // Only the step from not white to white adds a run, so the thickness of a dot does not matter.
  for (int y = area.top; y < area.bottom; ++y) {
    const bool white = White(shot.At(x, y));
    if (white && !inRun) ++runs;
    inRun = white;
  }
  return runs;
}

// A short title is measured against the whole sentence in the same font. For one that cannot fit,
// the width says nothing, so the test looks at where the text stops and what it ends in.
TEST_F(Chooser, TheHeaderShowsTheIconAndTheTitleOfTheWindowToMoveCutToFit) {
  const SolidIcon red(kRed, 16);
  const std::string longTitle = "Quarterly report " + std::string(120, 'W');
  struct Case {
    const char* what;
    std::string title;
  } cases[] = {{"a short title", "Quarterly report"}, {"a title far too long", longTitle}};
  const win::WindowDC screen(nullptr);
  // The height is in tenths of a point: 130 at 96 dots per inch is 130 * 96 / 720, rounded to 17.
  // The minus sign asks for the height of the characters instead of the line.
  const win::Font titleFont(CreateFontA(-MulDiv(130, GetDeviceCaps(screen, LOGPIXELSY), 720), 0, 0, 0, FW_BOLD, FALSE,
                                        FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Trebuchet MS"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWindow window(c.title);
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(red.Get()));
    MoveToDialog* chooser = Open(window);
    ASSERT_NE(chooser, nullptr);
    const RECT r = WindowRect(chooser->hwnd());
    EXPECT_GE(CountNear(RECT{r.left + 12, r.top + 14, r.left + 28, r.top + 30}, kRed), 200) << "the icon";
    // Starts at 30, just past the icon that ends at 28, so the icon cannot be taken for the first
    // letter.
    const RECT header{r.left + 30, r.top + 8, r.right - 12, r.top + 34};
    const InkSpan words = InkIn(header, White);
    ASSERT_GE(words.left, 0);
    EXPECT_LE(words.left, r.left + 36);
    if (c.title == longTitle) {
      // Cut inside the header, and the sentence still ends in its colon.
      EXPECT_GE(words.right, r.right - 12 - 12);
      // An ellipsis or a full stop gives one run in each column, 2 for the last two. More than 2
      // needs a column with two dots above each other, which is a colon.
      EXPECT_GT(WhiteRuns(header, words.right - 1) + WhiteRuns(header, words.right), 2)
          << "the header ends in a colon";
    } else {
      const int expected = qs::test::TextExtent(titleFont.Get(), "Move \"" + c.title + "\" to:").cx;
      // The right column is inked too, hence the + 1. The few pixels of tolerance cover the space
      // that the measured extent includes around the letters.
      EXPECT_NEAR(words.right - words.left + 1, expected, 4);
    }
    DestroyWindow(chooser->hwnd());
  }
}

TEST_F(Chooser, TheTitleAndTheHighlightedNameAreWhiteAndTheNameOnScreenIsNotBlack) {
  Start({"Work", "Selected", "Other"});
  TestWindow window("To be moved");
  MoveToDialog* chooser = Open(window);
  ASSERT_NE(chooser, nullptr);
  const RECT r = WindowRect(chooser->hwnd());
  ASSERT_EQ(chooser->TileRects().size(), 3u);
  auto nameBox = [&](size_t i) { return NameBoxOnScreen(*chooser, i); };
  // Neither the blue tile nor the dark top of the gradient has anything this light.
  auto whitePixels = [](const RECT& area) { return ScreenShot(area).Count(RGB(255, 255, 255), 12); };
  EXPECT_GT(whitePixels(RECT{r.left + 12, r.top + 6, r.right - 12, r.top + 32}), 20) << "the title";
  EXPECT_GT(whitePixels(nameBox(1)), 10) << "the highlighted name";
  // Ink() accepts only values below 60, so finding nothing means that no pixel of this name is
  // that dark. The wider limit of 150 below then proves that the name is there at all.
  EXPECT_LT(InkIn(nameBox(0)).left, 0) << "the name of the workspace on screen is drawn lighter than black";
  EXPECT_GE(InkIn(nameBox(2)).left, 0) << "the other names are black";
  // ...but legible, whole, on every part of its tile.
  const win::WindowDC screen(nullptr);
  const int tileHeight = -MulDiv(105, GetDeviceCaps(screen, LOGPIXELSY), 720);
  const InkSpan onScreen = InkIn(nameBox(0), [](COLORREF c) {
    return GetRValue(c) <= 150 && GetGValue(c) <= 150 && GetBValue(c) <= 150;
  });
  ASSERT_GE(onScreen.left, 0) << "the name on screen is not lost in its tile";
  // The width of the inked part must match the whole word, so a name of which some letters fade
  // into the tile fails as well.
  EXPECT_NEAR(onScreen.right - onScreen.left + 1, qs::test::TextExtent("Trebuchet MS", tileHeight, "Work").cx, 3);
}

// A window of another thread of this process whose thread stops answering.
class StalledThreadWindow {
 public:
  // The thread makes the window, reports it through ready_ and then blocks without handling
  // messages until release_ is set. The constructor returns after the report, so hwnd() is usable
  // from the test's thread.
  StalledThreadWindow()
      : ready_(CreateEventA(nullptr, TRUE, FALSE, nullptr)), release_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = std::thread([this] {
      // Made inside the thread because a window belongs to the thread that creates it, and only
      // that thread can answer its messages or destroy it.
      TestWindow window("Stalled thread window");
      // Written before the event is set, which is what makes the handle visible to the constructor
      // waiting on the other thread.
      hwnd_ = window;
      SetEvent(ready_);
      WaitForSingleObject(release_, INFINITE);  // answers nothing meanwhile
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    });
    WaitForSingleObject(ready_, 10000);
  }
  ~StalledThreadWindow() {
    // The release comes first; joining a thread that still waits for it would never return.
    SetEvent(release_);
    thread_.join();
  }
  HWND hwnd() const { return hwnd_; }

 private:
  win::KernelHandle ready_, release_;
  std::thread thread_;
  HWND hwnd_ = nullptr;
};

// Two kinds of silent windows are put on workspace 1, whose list the chooser shows first: one of a
// hung application and one of a blocked thread in this process. Opening must not wait for an
// answer from either.
TEST_F(Chooser, WindowsThatDoNotAnswerDoNotHoldItUp) {
  qs::test::HungApplication hung;
  ASSERT_TRUE(hung.Start("Hung on the second workspace"));
  desktops_->MoveWindowTo(1, hung.Window());
  // The window has to be hidden before the application hangs; afterwards it could no longer take
  // part in being hidden.
  ASSERT_TRUE(WaitFor([&] { return !Visible(hung.Window()); }));
  ASSERT_TRUE(hung.Hang());
  StalledThreadWindow stalled;
  ASSERT_NE(stalled.hwnd(), nullptr);
  desktops_->MoveWindowTo(1, stalled.hwnd());  // hides it once it answers again

  TestWindow window("To be moved");
  bool opened = false;
  // The chooser lives on the worker thread for this, and goes with it.
  EXPECT_TRUE(qs::test::RunWithin(5000, [&] {
    // Opened and destroyed in the same function because a window can be destroyed only by the
    // thread that made it.
    MoveToDialog* chooser = MoveToDialog::Open(*desktops_, nullptr, window);
    // Index 1 confirms that the list drawn was the one with the silent windows, so the time limit
    // was really put to the test.
    opened = chooser != nullptr && chooser->SelectedIndex() == 1;
    if (chooser) DestroyWindow(chooser->hwnd());
  })) << "the chooser waited for a window that does not answer";
  EXPECT_TRUE(opened);
  hung.Release();
}

}  // namespace
