// What a person sees of the notifications in the real program: the popup naming the
// workspace after a switch by hotkey, how it fades, that the settings can turn it
// off, and the quick help card that one click on the tray icon shows.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Harness.h"
#include "NotifyProbes.h"
#include "SheetProbes.h"
#include "resource.h"
#include "app/SettingsStorage.h"

namespace qs::test {
namespace {

const char kPopupClass[] = "QsPopupAlarmWindow";
const char kCardClass[] = "QsQuickInfoWindow";

class NotifySystem : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshTestFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
    appData_ = std::make_unique<LocalAppDataOverride>(folder_);
    notify_test::MoveMouseTo(POINT{5, 5});
  }

  // Writes the settings the program finds at start.
  void WriteSettings(const Settings& s) {
    CreateDirectoryA((folder_ + "\\Quintessador").c_str(), nullptr);
    WriteSettingsFile(s, folder_ + "\\Quintessador\\settings.cfg");
  }

  void StartProgram() {
    ASSERT_TRUE(program.Start());
    // A window of the first workspace, to see the switch happen.
    sample = std::make_unique<TestWindow>("Notify sample");
    ASSERT_TRUE(program.RoundTrip());
  }

  HWND Visible(const char* className) const { return program.FindVisibleWindow(className); }
  bool Exists(const char* className) const { return !ProcessWindows(program.Pid(), className).empty(); }

  void SwitchByWin2() { PressKeyWithModifiers('2', false, false, false, true); }
  bool SampleHidden() const { return !IsWindowVisible(*sample); }

  void TrayNotify(std::initializer_list<UINT> mouseMessages) {
    const UINT message = RegisterWindowMessageA("WM_TRAYICON");
    for (UINT m : mouseMessages) PostMessageA(program.MainWindow(), message, 0, m);
  }

  std::string folder_;
  std::unique_ptr<LocalAppDataOverride> appData_;
  ProgramProcess program;
  std::unique_ptr<TestWindow> sample;
};

TEST_F(NotifySystem, AfterASwitchByHotkeyTheWorkspaceNameShowsBottomRightAndFades) {
  StartProgram();
  EXPECT_FALSE(Visible(kPopupClass));
  SwitchByWin2();
  HWND popup = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (popup = Visible(kPopupClass)) != nullptr; }));
  EXPECT_TRUE(WaitFor([&] { return SampleHidden(); })) << "the switch took place";

  const LONG ex = GetWindowLongA(popup, GWL_EXSTYLE);
  EXPECT_EQ(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, ex & (WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
  // Sized to the second workspace's name in 23-pixel Lucida Sans, in the corner.
  const RECT work = WorkArea();
  const RECT r = notify_test::WindowRect(popup);
  const SIZE text = TextExtent("Lucida Sans", 23, "E-Mail");
  EXPECT_EQ(work.right - 12, r.right);  // clear of the screen's edge and the taskbar
  EXPECT_EQ(work.bottom - 12, r.bottom);
  EXPECT_EQ(text.cx + 50, r.right - r.left);
  EXPECT_EQ(text.cy + 25, r.bottom - r.top);
  EXPECT_EQ(190, notify_test::Opacity(popup)) << "translucent while shown";
  EXPECT_NE(popup, GetForegroundWindow()) << "the keyboard stays where it was";

  // Wine draws layered windows opaque, so the screen holds the popup's own colours
  // once the popup has painted.
  const int midX = (r.left + r.right) / 2;
  COLORREF top = 0, bottom = 0;
  WaitFor(
      [&] {
        const ScreenShot shot(r);
        top = shot.At(midX, r.top);
        bottom = shot.At(midX, r.bottom - 1);
        return NearColour(RGB(255, 255, 255), top, 3) && NearColour(RGB(51, 102, 204), bottom, 10);
      },
      2000);
  EXPECT_TRUE(NearColour(RGB(255, 255, 255), top, 3)) << "white at the top";
  EXPECT_TRUE(NearColour(RGB(51, 102, 204), bottom, 10)) << "blue at the bottom";
  const ScreenShot middle(RECT{r.left + 20, r.top + 10, r.right - 20, r.bottom - 10});
  EXPECT_GT(middle.Count(RGB(0, 0, 0), 90), 30) << "dark text in the middle";

  // Held for the display time, then 150 ms steps of 10 down from 190 until it hides.
  std::set<int> levels;
  ASSERT_TRUE(WaitFor(
      [&] {
        const int level = notify_test::Opacity(popup);
        if (IsWindowVisible(popup)) levels.insert(level);
        return !IsWindowVisible(popup);
      },
      1500 + 2700 + 5000));
  for (int level : levels) EXPECT_EQ(0, level % 10) << level;
  EXPECT_GE(levels.size(), 5u) << "seen fading";
  EXPECT_GE(*levels.begin(), 10);
  EXPECT_EQ(190, *levels.rbegin());
  EXPECT_TRUE(Exists(kPopupClass)) << "hidden, kept for the next switch";
}

TEST_F(NotifySystem, TurnedOffInTheSettingsThereIsNoPopup) {
  Settings s;
  s.SetDefaults();
  s.WsWindow.InformWindowEnabled = false;
  WriteSettings(s);
  StartProgram();
  EXPECT_FALSE(Exists(kPopupClass));
  SwitchByWin2();
  ASSERT_TRUE(WaitFor([&] { return SampleHidden(); }));
  ASSERT_TRUE(program.RoundTrip());
  WaitFor([] { return false; }, 300);
  EXPECT_FALSE(Exists(kPopupClass));
}

// Imports a settings file through the tray menu's Import and its open dialog.
void Import(const ProgramProcess& program, const std::string& path) {
  ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_IMPORT, path)) << "no open dialog";
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = program.FindVisibleWindow("#32770", "Import settings")) != nullptr; }, 20000));
  EXPECT_EQ("The settings successfully imported.", MessageBoxText(box));
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return program.FindVisibleWindow("#32770", "Import settings") == nullptr; }));
}

TEST_F(NotifySystem, ImportingSettingsThatTurnItOffDestroysTheShownPopup) {
  StartProgram();
  SwitchByWin2();
  ASSERT_TRUE(WaitFor([&] { return Visible(kPopupClass) != nullptr; }));

  Settings off;
  off.SetDefaults();
  off.WsWindow.InformWindowEnabled = false;
  const std::string file = folder_ + "\\off.cfg";
  WriteSettingsFile(off, file);
  Import(program, file);
  EXPECT_FALSE(Exists(kPopupClass));

  // Back on: a hidden window that shows at the next switch only.
  off.WsWindow.InformWindowEnabled = true;
  WriteSettingsFile(off, file);
  Import(program, file);
  EXPECT_TRUE(Exists(kPopupClass));
  EXPECT_FALSE(Visible(kPopupClass));
  PressKeyWithModifiers('1', false, false, false, true);
  EXPECT_TRUE(WaitFor([&] { return Visible(kPopupClass) != nullptr; }));
}

TEST_F(NotifySystem, OneTrayClickShowsTheQuickHelpCard) {
  StartProgram();
  TrayNotify({WM_LBUTTONDOWN, WM_LBUTTONUP});
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_FALSE(Visible(kCardClass)) << "not before 1.5 double-click times";
  HWND card = nullptr;
  // Made visible at 0 x 0 and hidden again when it is first created: wait for it shown in its place.
  ASSERT_TRUE(WaitFor([&] { return (card = Visible(kCardClass)) != nullptr && notify_test::Opacity(card) > 0; },
                      GetDoubleClickTime() * 2 + 5000));
  const RECT work = WorkArea();
  const RECT r = notify_test::WindowRect(card);
  // 400 wide in the bottom-right corner, clear of the screen's edge and the taskbar.
  EXPECT_EQ(work.right - 12 - 400, r.left);
  EXPECT_EQ(work.right - 12, r.right);
  EXPECT_EQ(work.bottom - 12, r.bottom);
  EXPECT_GT(r.bottom - r.top, 200);
  EXPECT_EQ(190, notify_test::Opacity(card));
  const LONG ex = GetWindowLongA(card, GWL_EXSTYLE);
  EXPECT_EQ(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, ex & (WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
  // And it fades away by itself like the popup.
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(card); }, 1500 + 2700 + 5000));
}

TEST_F(NotifySystem, ADoubleClickOnTheTrayIconShowsNoCard) {
  StartProgram();
  TrayNotify({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP});
  // It opens the settings sheet instead.
  HWND sheet = sheet_test::WaitForSheet(program);
  ASSERT_TRUE(sheet);
  WaitFor([] { return false; }, GetDoubleClickTime() * 3 / 2 + 700);
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_FALSE(Exists(kCardClass));
  sheet_test::PressSheetButton(sheet, PSBTN_CANCEL);
  EXPECT_TRUE(sheet_test::WaitUntilGone(sheet));
}

// The bands of rows that hold blue link text in the left half of the card, top down.
std::vector<RECT> LinkBands(const RECT& card) {
  const RECT left{card.left + 2, card.top + 2, card.left + 200, card.bottom - 2};
  const ScreenShot shot(left);
  std::vector<RECT> bands;
  bool inBand = false;
  for (int y = left.top; y < left.bottom; ++y) {
    int first = -1, last = -1;
    for (int x = left.left; x < left.right; ++x) {
      if (NearColour(shot.At(x, y), RGB(0, 0, 255), 60)) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first >= 0) {
      if (!inBand) bands.push_back(RECT{first, y, last + 1, y + 1});
      RECT& b = bands.back();
      b.left = std::min<LONG>(b.left, first);
      b.right = std::max<LONG>(b.right, last + 1);
      b.bottom = y + 1;
    }
    inBand = first >= 0;
  }
  return bands;
}

TEST_F(NotifySystem, ClickingNextWorkspaceOnTheCardSwitches) {
  StartProgram();
  TrayNotify({WM_LBUTTONDOWN, WM_LBUTTONUP});
  HWND card = nullptr;
  // Made visible at 0 x 0 and hidden again when it is first created: wait for it shown in its place.
  ASSERT_TRUE(WaitFor([&] { return (card = Visible(kCardClass)) != nullptr && notify_test::Opacity(card) > 0; },
                      GetDoubleClickTime() * 2 + 5000));
  ASSERT_TRUE(program.RoundTrip());
  WaitFor([] { return false; }, 200);  // painted

  // Previous workspace, Next workspace, Switch to workspace 1 to 4: six blue names.
  const std::vector<RECT> bands = LinkBands(notify_test::WindowRect(card));
  ASSERT_EQ(6u, bands.size());
  ASSERT_TRUE(notify_test::ClickAt(notify_test::Centre(bands[1])));
  ASSERT_TRUE(WaitFor([&] { return SampleHidden(); })) << "switched away from the first workspace";
  HWND popup = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (popup = Visible(kPopupClass)) != nullptr; }));
  EXPECT_EQ(TextExtent("Lucida Sans", 23, "E-Mail").cx + 50, notify_test::WindowRect(popup).right -
                                                                   notify_test::WindowRect(popup).left);
  EXPECT_TRUE(IsWindowVisible(card)) << "the card stays";
  notify_test::MoveMouseTo(POINT{5, 5});
}

}  // namespace
}  // namespace qs::test
