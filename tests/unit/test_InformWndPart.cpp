// The information window part: the popup exists while enabled, takes the settings'
// appearance, and names the workspace on screen after the switching commands.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "Harness.h"
#include "NotifyProbes.h"
#include "commands/BaseCommand.h"
#include "notify/InformWndPart.h"
#include "settings/CommandNames.h"
#include "workspaces/VirtualDesktopPart.h"

using notify_test::Opacity;

namespace {

// A command as the application hands it to the parts once it has run.
class RanCommand : public BaseCommand {
 public:
  explicit RanCommand(int id) : BaseCommand(id) {}
  bool Execute() override { return true; }
};

Settings Enabled() {
  Settings s;
  s.SetDefaults();
  return s;
}

Settings Disabled() {
  Settings s = Enabled();
  s.WsWindow.InformWindowEnabled = false;
  return s;
}

class InformWndPartTest : public testing::Test {
 protected:
  void SetUp() override {
    PopupAlarmWindow::hasRememberedPosition = false;
    notify_test::MoveMouseTo(POINT{5, 5});
  }
  void TearDown() override {
    part.Stop();
    desktops_.Stop();
  }

  // The part's workspace manager started, on workspace index.
  void OnWorkspace(unsigned index) {
    desktops_.SetStateFilePath("");
    desktops_.Start(Enabled());
    if (index != 0) {
      ASSERT_TRUE(desktops_.SwitchTo(index));
    }
  }

  bool Shown() { return part.Popup().IsWindow() && IsWindowVisible(part.Popup().hwnd()); }
  // The name of a switch comes once its windows are hidden: soon, not at once.
  bool ShownSoon() { return qs::test::WaitFor([&] { return Shown(); }, 2000); }

  VirtualDesktopPart desktops_;
  InformWndPart part{&desktops_};
};

TEST_F(InformWndPartTest, StartCreatesTheHiddenPopupOnlyWhenEnabled) {
  part.Start(Disabled());
  EXPECT_FALSE(part.Popup().IsWindow());
  part.OnCommandExecuted(RanCommand(11));  // no window: nothing to show, nothing to fail
  EXPECT_FALSE(part.Popup().IsWindow());

  InformWndPart enabled(nullptr);
  enabled.Start(Enabled());
  ASSERT_TRUE(enabled.Popup().IsWindow());
  EXPECT_FALSE(IsWindowVisible(enabled.Popup().hwnd()));
  EXPECT_EQ(nullptr, GetWindow(enabled.Popup().hwnd(), GW_OWNER));
  enabled.Stop();
  EXPECT_FALSE(enabled.Popup().IsWindow());
}

TEST_F(InformWndPartTest, TakesTheAppearanceOfTheSettings) {
  Settings s = Enabled();
  InformWindowSettings& w = s.WsWindow;
  w.FirstColor = RGB(1, 2, 3);
  w.SecondColor = RGB(4, 5, 6);
  w.FontColor = RGB(7, 8, 9);
  w.FontFamily = "Tahoma";
  w.FontSize = 31;
  w.IsFontBold = true;
  w.IsFontItalic = true;
  w.IsAnimationEnabled = false;
  w.DisplayingTimeMs = 4321;
  w.Placement = ScreenPlacement::Center;
  PopupAlarmWindow::hasRememberedPosition = true;
  part.Popup().gradient = false;
  part.Start(s);

  const PopupAlarmWindow& p = part.Popup();
  EXPECT_EQ(RGB(1, 2, 3), p.firstColor);
  EXPECT_EQ(RGB(4, 5, 6), p.secondColor);
  EXPECT_EQ(RGB(7, 8, 9), p.fontColor);
  EXPECT_TRUE(p.gradient);
  EXPECT_FALSE(p.fading);
  EXPECT_EQ(4321, p.showTimeMs);
  EXPECT_EQ(4, p.placement);
  EXPECT_TRUE(p.rememberDragPosition);
  EXPECT_FALSE(PopupAlarmWindow::hasRememberedPosition);
  LOGFONTA lf{};
  ASSERT_EQ(static_cast<int>(sizeof(lf)), GetObjectA(p.font.Get(), sizeof(lf), &lf));
  EXPECT_STREQ("Tahoma", lf.lfFaceName);
  EXPECT_EQ(31, lf.lfHeight);
  EXPECT_EQ(FW_BOLD, lf.lfWeight);
  EXPECT_TRUE(lf.lfItalic);
  EXPECT_FALSE(lf.lfUnderline);
}

TEST_F(InformWndPartTest, NamesTheWorkspaceOnScreenAfterSwitchingCommandsOnly) {
  OnWorkspace(2);
  part.Start(Enabled());
  for (int id = 0; id < CommandCount; ++id) {
    SCOPED_TRACE(id);
    part.Popup().HideNow();
    part.Popup().text.clear();
    part.OnCommandExecuted(RanCommand(id));
    // Moving a window switches only in the form that follows it.
    if (id <= NextDesktopCommandId || id >= FollowWindowToDesktopCommandId) {
      EXPECT_TRUE(ShownSoon());
      EXPECT_EQ("Internet", part.Popup().text);
    } else {
      EXPECT_FALSE(Shown());
      EXPECT_TRUE(part.Popup().text.empty());
    }
  }
}

TEST_F(InformWndPartTest, ShowsTheNameBottomRightTranslucent) {
  OnWorkspace(1);
  part.Start(Enabled());
  part.OnCommandExecuted(RanCommand(11));
  ASSERT_TRUE(ShownSoon());
  EXPECT_EQ("E-Mail", part.Popup().text);
  const RECT work = qs::test::WorkArea();
  const RECT r = notify_test::WindowRect(part.Popup().hwnd());
  EXPECT_EQ(work.right - 12, r.right);  // clear of the screen's edge and the taskbar
  EXPECT_EQ(work.bottom - 12, r.bottom);
  EXPECT_EQ(190, Opacity(part.Popup().hwnd()));
  EXPECT_EQ(1500, part.Popup().showTimeMs);
}

TEST_F(InformWndPartTest, ApplyingSettingsCreatesDestroysAndHides) {
  OnWorkspace(1);
  part.Start(Enabled());
  part.OnCommandExecuted(RanCommand(11));
  ASSERT_TRUE(ShownSoon());

  // Turned off while a notification is on the screen: the window goes at once.
  part.ApplySettings(Enabled(), Disabled());
  EXPECT_FALSE(part.Popup().IsWindow());
  part.OnCommandExecuted(RanCommand(11));
  EXPECT_FALSE(part.Popup().IsWindow());

  // Turned on again: a hidden window, nothing shown until the next switch.
  part.ApplySettings(Disabled(), Enabled());
  ASSERT_TRUE(part.Popup().IsWindow());
  EXPECT_FALSE(Shown());

  // Applying even unchanged settings hides a notification and forgets a dragged place.
  part.OnCommandExecuted(RanCommand(1));
  ASSERT_TRUE(ShownSoon());
  notify_test::DragByMessages(part.Popup().hwnd(), POINT{10, 10}, -300, -200);
  ASSERT_TRUE(PopupAlarmWindow::hasRememberedPosition);
  part.ApplySettings(Enabled(), Enabled());
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(PopupAlarmWindow::hasRememberedPosition);
  part.OnCommandExecuted(RanCommand(1));
  ASSERT_TRUE(ShownSoon());
  const RECT work = qs::test::WorkArea();
  const RECT r = notify_test::WindowRect(part.Popup().hwnd());
  EXPECT_EQ(work.right - 12, r.right);  // clear of the screen's edge and the taskbar
  EXPECT_EQ(work.bottom - 12, r.bottom);
}

// Drawn and shown while the switch hides the windows it leaves, the popup would
// slow their hiding: it comes once the last of them is gone.
TEST_F(InformWndPartTest, TheNameComesOnceTheWindowsTheSwitchLeavesAreHidden) {
  qs::test::HelperProcess sample;
  ASSERT_TRUE(sample.Start("SampleApp.exe", {"--count", "6", "--prefix", "Leaving"}));
  const std::vector<HWND> leaving = sample.WaitForWindows(6);
  ASSERT_EQ(leaving.size(), 6u);
  OnWorkspace(0);
  part.Start(Enabled());
  // However slowly the machine hides them, only the switch's word shows the name.
  part.waitForHidingMs = 20000;

  // Whether the windows were gone at the moment the popup was told to show.
  static std::vector<HWND> watched;
  static HWND popup;
  static int shows, shownEarly;
  static bool away;
  watched = leaving;
  popup = part.Popup().hwnd();
  shows = shownEarly = 0;
  struct Hook {
    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
      const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
      if (code == HC_ACTION && call->hwnd == popup && call->message == WM_SHOWWINDOW && call->wParam) {
        ++shows;
        if (away && !qs::test::AllHaveVisibility(watched, false)) ++shownEarly;
      }
      return CallNextHookEx(nullptr, code, wParam, lParam);
    }
  };
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, &Hook::Proc, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  for (unsigned to : {1u, 0u, 1u}) {
    SCOPED_TRACE(to);
    away = to == 1;  // the sample's windows leave with workspace 0
    ASSERT_TRUE(desktops_.SwitchTo(to));
    part.OnCommandExecuted(RanCommand(SwitchToDesktopCommandId + static_cast<int>(to)));
    EXPECT_TRUE(ShownSoon());
    part.Popup().HideNow();
    ASSERT_TRUE(qs::test::WaitFor([&] { return desktops_.Settled(); }, 5000));
  }
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(shows, 3);
  EXPECT_EQ(shownEarly, 0) << "the name came while the switch was still hiding";
}

}  // namespace
