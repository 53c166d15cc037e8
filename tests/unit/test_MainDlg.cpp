// The hidden main window of the program, created in this process as the program
// creates it: the parts it registers and starts, and the messages it answers. It
// lives once per process (stopping it frees the workspace manager for good), so the
// tests share one.
#include "app/MainDlg.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "app/Application.h"
#include "app/UserNotice.h"
#include "commands/HotkeysSupportPart.h"
#include "notify/InformWndPart.h"
#include "notify/QuickInfoPart.h"
#include "menuhook/MenuHook.h"
#include "wintools/RollUpDownPart.h"
#include "wintools/SystemMenuPart.h"
#include "wintools/WindowTopBringerPart.h"
#include "workspaces/VirtualDesktopPart.h"

namespace qs::test {
namespace {

template <class Part>
bool IsA(IApplicationPart* part) {
  return dynamic_cast<Part*>(part) != nullptr;
}

struct RegisteredPart {
  const char* name;
  bool (*hasItsClass)(IApplicationPart*);
};

// Every part of the program, in the order of every broadcast. A new part goes into
// its place here.
const RegisteredPart kParts[] = {
    {"VirtDesks", IsA<VirtualDesktopPart>},
    {"Hotkeys", IsA<HotkeysSupportPart>},
    {"InformWindow", IsA<InformWndPart>},
    {"MovingResizing", IsA<WindowTopBringerPart>},
    {"RollUpDown", IsA<RollUpDownPart>},
    {"SysMenu", IsA<SystemMenuPart>},
    {"QuickInfo", IsA<QuickInfoPart>},
    {"TrayIcon", [](IApplicationPart* part) { return part != nullptr; }},
};

class MainWindow : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    redirect_ = new LocalAppDataOverride(FreshTestFolder("MainWindow"));
    dialog_ = new CMainDlg();
    dialog_->Create();
  }
  static void TearDownTestSuite() {
    if (dialog_->IsWindow()) dialog_->Destroy();
    delete dialog_;
    delete redirect_;
  }

  static LocalAppDataOverride* redirect_;
  static CMainDlg* dialog_;
};

LocalAppDataOverride* MainWindow::redirect_ = nullptr;
CMainDlg* MainWindow::dialog_ = nullptr;

TEST_F(MainWindow, RegistersEveryPartInItsPlaceAndStartsThem) {
  ASSERT_TRUE(dialog_->IsWindow());
  const Application& app = Application::Instance();
  ASSERT_EQ(app.parts.size(), std::size(kParts));
  for (size_t i = 0; i < app.parts.size(); ++i) {
    EXPECT_EQ(app.parts[i].first, kParts[i].name) << "place " << i;
    EXPECT_TRUE(kParts[i].hasItsClass(app.parts[i].second.get())) << kParts[i].name;
  }
  EXPECT_EQ(app.virtualDesktops, app.FindPart("VirtDesks"));
  EXPECT_EQ(app.mainWindow, dialog_->hwnd());
  EXPECT_FALSE(app.settingsPath.empty()) << "the parts were not started";
}

// Timers of other parts may run on the main window: only the tray icon's own one
// decides on a single click, which shows the quick help card.
TEST_F(MainWindow, OnlyTheTrayIconsOwnTimerShowsTheQuickHelpCard) {
  ASSERT_TRUE(dialog_->IsWindow());
  auto cardShown = [] {
    return !ProcessWindows(GetCurrentProcessId(), "QsQuickInfoWindow", nullptr, true).empty();
  };
  ASSERT_FALSE(cardShown());
  PostMessageA(dialog_->hwnd(), WM_TIMER, TrayIcon::kClickTimer + 7, 0);
  EXPECT_FALSE(WaitFor(cardShown, 300)) << "another timer showed the card";
  PostMessageA(dialog_->hwnd(), WM_TIMER, TrayIcon::kClickTimer, 0);
  EXPECT_TRUE(WaitFor(cardShown)) << "the tray icon's timer did not show the card";
}

// The hook library's message reaches the SysMenu part, and its answer the sender.
TEST_F(MainWindow, AnswersTheHookLibrarysMessageThroughTheSysMenuPart) {
  ASSERT_TRUE(dialog_->IsWindow());
  const UINT message = RegisterWindowMessageA(QS_MENU_MESSAGE_NAME);
  auto send = [&](WPARAM code, HWND window) {
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutA(dialog_->hwnd(), message, code, reinterpret_cast<LPARAM>(window), SMTO_NORMAL,
                                    5000, &result));
    return result;
  };
  // The identifiers of the default four workspaces and the roll entry are
  // published at the start. A menu opening on a window with a system menu is
  // answered: its Handy menu goes in; the hidden main window itself gets none.
  TestWindow withMenu("With a system menu");
  EXPECT_EQ(send(MenuInitialised, withMenu), handy::kAnswerBuild);
  EXPECT_EQ(send(MenuClosed, withMenu), 0u);
  EXPECT_EQ(send(QueryLastCommandId, nullptr), 61398u);
  EXPECT_EQ(send(MenuInitialised, dialog_->hwnd()), 0u);
}

// The entries of a menu: "-" for a separator, "[x] " before a checked one.
std::vector<std::string> MenuEntries(HMENU menu) {
  std::vector<std::string> entries;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[128] = "";
    MENUITEMINFOA item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    item.dwTypeData = text;
    item.cch = sizeof(text);
    GetMenuItemInfoA(menu, i, TRUE, &item);
    if (item.fType & MFT_SEPARATOR) {
      entries.push_back("-");
    } else {
      entries.push_back(std::string(item.fState & MFS_CHECKED ? "[x] " : "") + text);
    }
  }
  return entries;
}

// Opens the tray menu as a right click on the icon does, and hands it to act on a
// thread of its own while this thread runs the menu; false when it did not open or
// act did not end in time.
bool WithTrayMenu(HWND mainWindow, const std::function<void(HMENU)>& act) {
  PostMessageA(mainWindow, RegisterWindowMessageA("WM_TRAYICON"), 0, WM_RBUTTONUP);
  bool opened = false;
  const bool done = RunWithin(20000, [&] {
    HWND window = nullptr;
    opened = WaitFor([&] { return (window = FindWindowA("#32768", nullptr)) && IsWindowVisible(window); });
    if (!opened) return;
    act(reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0)));
  });
  return opened && done;
}

void ClickMenuItem(HMENU menu, int position) {
  RECT item{};
  ASSERT_TRUE(GetMenuItemRect(nullptr, menu, position, &item));
  ASSERT_TRUE(MoveCursorTo((item.left + item.right) / 2, (item.top + item.bottom) / 2));
  INPUT click[2]{};
  click[0].type = click[1].type = INPUT_MOUSE;
  click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, click, sizeof(INPUT));
}

// The workspaces come first, by name, the one on screen checked; a click on one
// switches there, and the one on screen stays where it is.
TEST_F(MainWindow, TheTrayMenuListsTheWorkspacesAboveNextAndAClickSwitchesThere) {
  ASSERT_TRUE(dialog_->IsWindow());
  VirtualDesktopPart* desktops = Application::Instance().virtualDesktops;
  ASSERT_NE(desktops, nullptr);
  ASSERT_EQ(desktops->CurrentIndex(), 0u);
  struct Restore {
    Settings before = Application::Instance().settings;
    ~Restore() { Application::Instance().ApplySettings(before); }
  } restore;
  Settings renamed = restore.before;
  renamed.Workspaces = {"Work", "Mail & news", "Internet"};
  Application::Instance().ApplySettings(renamed);
  TestWindow sample("On the first workspace");
  const std::vector<std::string> rest = {"-", "&Next workspace", "&Previous workspace", "-", "&Settings", "-",
                                         "&About Quintessador...", "&Quit"};
  auto expect = [&](std::vector<std::string> workspaces) {
    workspaces.insert(workspaces.end(), rest.begin(), rest.end());
    return workspaces;
  };

  std::vector<std::string> entries;
  ASSERT_TRUE(WithTrayMenu(dialog_->hwnd(), [&](HMENU menu) {
    entries = MenuEntries(menu);
    ClickMenuItem(menu, 2);
  }));
  EXPECT_EQ(entries, expect({"[x] Work", "Mail && news", "Internet"}));
  EXPECT_TRUE(WaitFor([&] { return desktops->CurrentIndex() == 2 && !IsWindowVisible(sample); }))
      << "on workspace " << desktops->CurrentIndex();

  ASSERT_TRUE(WithTrayMenu(dialog_->hwnd(), [&](HMENU menu) {
    entries = MenuEntries(menu);
    ClickMenuItem(menu, 2);
  }));
  EXPECT_EQ(entries, expect({"Work", "Mail && news", "[x] Internet"}));
  ASSERT_TRUE(RoundTripTo(dialog_->hwnd()));
  EXPECT_EQ(desktops->CurrentIndex(), 2u);

  ASSERT_TRUE(WithTrayMenu(dialog_->hwnd(), [&](HMENU menu) { ClickMenuItem(menu, 0); }));
  EXPECT_TRUE(WaitFor([&] { return desktops->CurrentIndex() == 0 && IsWindowVisible(sample); }));
}

// A visible balloon of the notification area (the shell's own window).
BOOL CALLBACK NoteBalloon(HWND window, LPARAM param) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof(name));
  if (lstrcmpiA(name, TOOLTIPS_CLASSA) == 0 && IsWindowVisible(window) &&
      (GetWindowLongA(window, GWL_STYLE) & TTS_BALLOON)) {
    *reinterpret_cast<bool*>(param) = true;
  }
  return TRUE;
}

bool BalloonShown() {
  bool shown = false;
  EnumWindows(&NoteBalloon, reinterpret_cast<LPARAM>(&shown));
  return shown;
}

// A notice from any thread waits in the process and comes up as a balloon from
// the tray icon; the message alone, as another program may post it, shows nothing.
TEST_F(MainWindow, ShowsANoticeFromAnyThreadAsABalloonFromTheTrayIcon) {
  ASSERT_TRUE(dialog_->IsWindow());
  ASSERT_FALSE(BalloonShown());
  PostMessageA(dialog_->hwnd(), kUserNoticeMessage, 0, 0);
  EXPECT_FALSE(WaitFor(BalloonShown, 500)) << "a bare message showed a balloon";
  HWND main = dialog_->hwnd();
  ASSERT_TRUE(RunWithin(5000, [&] { EXPECT_TRUE(PostUserNotice(main, "Quintessador", "Something to tell")); }));
  EXPECT_TRUE(WaitFor(BalloonShown)) << "no balloon came up";
  EXPECT_TRUE(TakeUserNotices().empty()) << "the window left the notice waiting";
}

TEST(UserNotices, WaitForTheMainWindowAndAreBounded) {
  for (int i = 0; i < 100; ++i) PostUserNotice(nullptr, "Title", "Text " + std::to_string(i));
  const std::vector<UserNotice> taken = TakeUserNotices();
  ASSERT_FALSE(taken.empty());
  EXPECT_LT(taken.size(), 100u) << "a repeated failure grows the queue without end";
  EXPECT_EQ(taken[0].text, "Text 0") << "the oldest goes first";
  EXPECT_TRUE(TakeUserNotices().empty());
}

}  // namespace
}  // namespace qs::test
