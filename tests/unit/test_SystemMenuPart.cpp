// The SysMenu part inside one process (Wine lets no process change another's
// menus): the part installs the hook library for real, with a window of this
// thread in the main window's place that hands the library's message to the part,
// so opening a test window's system menu and choosing from it goes the whole way
// through the hooks. Wine's shell hook never reports activation or flashing: those
// codes are posted here as the library would post them.
#include "wintools/SystemMenuPart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "../helpers/MenuHookSection.h"
#include "Harness.h"
#include "app/Application.h"
#include "menuhook/MenuHook.h"
#include "settings/CommandNames.h"
#include "wintools/RollUpDownPart.h"
#include "workspaces/VirtualDesktopPart.h"

using qs::test::TestWindow;
using qs::test::WaitFor;

namespace {

// One item of a menu as a person sees it.
struct Entry {
  std::string text;
  UINT id = 0;
  bool separator = false;
  bool checked = false;
  std::vector<Entry> submenu;  // of a popup entry
  bool popup = false;
  bool operator==(const Entry& o) const {
    return text == o.text && id == o.id && separator == o.separator && checked == o.checked && popup == o.popup &&
           submenu == o.submenu;
  }
};

void PrintTo(const Entry& e, std::ostream* os) {
  if (e.separator) {
    *os << "----";
    return;
  }
  *os << '"' << e.text << "\" " << e.id << (e.checked ? " checked" : "");
  if (e.popup) {
    *os << " [";
    for (const Entry& s : e.submenu) {
      PrintTo(s, os);
      *os << "; ";
    }
    *os << "]";
  }
}

std::vector<Entry> Read(HMENU menu) {
  std::vector<Entry> entries;
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    char text[256] = "";
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = sizeof(text);
    if (!GetMenuItemInfoA(menu, i, TRUE, &info)) continue;
    Entry e;
    e.separator = (info.fType & MFT_SEPARATOR) != 0;
    if (!e.separator) {
      e.text = text;
      e.id = info.hSubMenu ? 0 : info.wID;
      e.checked = (info.fState & MFS_CHECKED) != 0;
    }
    if (info.hSubMenu) {
      e.popup = true;
      e.submenu = Read(info.hSubMenu);
    }
    entries.push_back(e);
  }
  return entries;
}

std::vector<Entry> SysMenuOf(HWND window) { return Read(GetSystemMenu(window, FALSE)); }

Entry Item(const char* text, UINT id, bool checked = false) {
  Entry e;
  e.text = text;
  e.id = id;
  e.checked = checked;
  return e;
}
Entry Separator() {
  Entry e;
  e.separator = true;
  return e;
}
Entry Popup(const char* text, std::vector<Entry> submenu) {
  Entry e;
  e.text = text;
  e.popup = true;
  e.submenu = std::move(submenu);
  return e;
}

// The menu as it was, with the Handy menu and a separator before "Close".
std::vector<Entry> WithHandy(std::vector<Entry> menu, const Entry& handy) {
  auto close = std::find_if(menu.begin(), menu.end(), [](const Entry& e) { return e.id == SC_CLOSE; });
  close = menu.insert(close, Separator());
  menu.insert(close, handy);
  return menu;
}

const std::vector<std::string> kNames = {"Work", "E-Mail", "Internet", "Entertainment"};

Entry Handy(const std::string& roll, bool sticky = false, bool topmost = false) {
  std::vector<Entry> handy = {
      Popup("Move to", {Item("Work", 61390), Item("E-Mail", 61391), Item("Internet", 61392),
                        Item("Entertainment", 61393)}),
      Item("Sticky Window", 61394, sticky), Separator(), Item("Always on Top", 61396, topmost)};
  if (!roll.empty()) handy.push_back(Item(roll.c_str(), 61397));
  return Popup("Handy Menu", handy);
}

// Handles everything that is waiting for this thread, the hooks' work included.
void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// The part drops a Handy command that follows the previous one, or the part's first
// message, within 100 ms as a duplicate.
void PastTheRepeatGuard() { Sleep(kHandyRepeatMs + 30); }

bool Topmost(HWND window) { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
bool Visible(HWND window) { return IsWindowVisible(window) != FALSE; }

// Stands in for the main window: hands the library's message to the part.
class Router {
 public:
  explicit Router(SystemMenuPart* part) {
    part_ = part;
    message_ = RegisterWindowMessageA(QS_MENU_MESSAGE_NAME);
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QsTestHookRouter";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, wc.lpszClassName, "Router", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 10, 10, nullptr,
                            nullptr, wc.hInstance, nullptr);
  }
  ~Router() {
    DestroyWindow(hwnd_);
    part_ = nullptr;
  }
  HWND hwnd() const { return hwnd_; }
  // Posts a code the way the library posts what the shell reports, and handles it.
  void Post(WPARAM code, HWND window) const {
    PostMessageA(hwnd_, message_, code, reinterpret_cast<LPARAM>(window));
    Pump();
  }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == message_ && part_) return part_->OnHookMessage(wParam, lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  static SystemMenuPart* part_;
  static UINT message_;
  HWND hwnd_ = nullptr;
};
SystemMenuPart* Router::part_ = nullptr;
UINT Router::message_ = 0;

class SystemMenu : public testing::Test {
 protected:
  void SetUp() override {
    Application& app = Application::Instance();
    previousMain_ = app.mainWindow;
    app.mainWindow = router_.hwnd();
    app.settings.SetDefaults();
    app.settings.Workspaces = kNames;
    app.settings.Hotkeys.push_back(Hotkey{WindowRollCommandId, 'R', ModCtrl});
    desktops_ = app.virtualDesktops;
    ASSERT_NE(desktops_, nullptr);
    desktops_->SetStateFilePath("");
    desktops_->Start(app.settings);
    Settle();
    roll_ = new RollUpDownPart();
    app.RegisterPart("RollUpDown", roll_);
    part_.Start(app.settings);
    ASSERT_TRUE(part_.Active()) << "the hook library did not install";
  }
  void TearDown() override {
    part_.Stop();
    desktops_->Stop();
    Settle();
    DropRollPart();
    Application::Instance().mainWindow = previousMain_;
  }
  void DropRollPart() {
    auto& parts = Application::Instance().parts;
    parts.erase(std::remove_if(parts.begin(), parts.end(), [&](const auto& p) { return p.second.get() == roll_; }),
                parts.end());
    roll_ = nullptr;
  }
  // Waits until the workspace manager has carried out every show and hide.
  void Settle() { ASSERT_TRUE(WaitFor([&] { return desktops_->Settled(); })); }
  bool SwitchTo(unsigned index) {
    const bool switched = desktops_->SwitchTo(index);
    Settle();
    return switched;
  }
  // Chooses a system menu entry: the system posts its command to the window.
  void Choose(HWND window, int id) {
    PastTheRepeatGuard();
    PostMessageA(window, WM_SYSCOMMAND, id, 0);
    Pump();
    Settle();
  }
  // The identifiers are those of the last build: one on the window hands them out.
  void HandOutIdentifiers(HWND window) {
    part_.BuildHandyMenu(window);
    part_.RemoveHandyMenu(window);
  }
  Entry HandyOf(HWND window) {
    part_.BuildHandyMenu(window);
    const std::vector<Entry> menu = SysMenuOf(window);
    part_.RemoveHandyMenu(window);
    for (const Entry& e : menu) {
      if (e.text == "Handy Menu") return e;
    }
    return Entry();
  }

  SystemMenuPart part_;
  Router router_{&part_};
  VirtualDesktopPart* desktops_ = nullptr;
  RollUpDownPart* roll_ = nullptr;
  HWND previousMain_ = nullptr;
};

// Opens the window's system menu as Alt+Space does, reads it while it is open, and
// closes it again.
std::vector<Entry> ReadWhileOpen(HWND window) {
  static std::function<void()> whileOpen;
  std::vector<Entry> shown;
  bool done = false;
  whileOpen = [&] {
    HWND popup = FindWindowA("#32768", nullptr);
    if (!popup || !IsWindowVisible(popup)) return;
    shown = SysMenuOf(window);
    done = true;
    EndMenu();
  };
  struct Tick {
    static void CALLBACK Proc(HWND, UINT, UINT_PTR, DWORD) { whileOpen(); }
  };
  const UINT_PTR timer = SetTimer(nullptr, 0, 30, &Tick::Proc);
  PostMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, ' ');
  WaitFor([&] {
    Pump();
    return done;
  });
  KillTimer(nullptr, timer);
  Pump();
  return shown;
}

TEST_F(SystemMenu, OpeningASystemMenuPutsTheHandyMenuAboveCloseAndClosingTakesItOut) {
  TestWindow target("Handy target");
  const std::vector<Entry> before = SysMenuOf(target);
  ASSERT_FALSE(before.empty());
  SetForegroundWindow(target);
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == target.hwnd(); }, 3000));

  const std::vector<Entry> shown = ReadWhileOpen(target);
  EXPECT_EQ(shown, WithHandy(before, Handy("Roll Window Up\tCtrl+R")));
  EXPECT_EQ(SysMenuOf(target), before) << "closing the menu took it out again";
  EXPECT_EQ(part_.Ids().LastId(), 61397);
}

TEST_F(SystemMenu, TheEntriesShowTheWindowsStateAndTheRollHotkey) {
  TestWindow plain("Plain"), topmost("Topmost", WS_OVERLAPPEDWINDOW, WS_EX_TOPMOST), sticky("Sticky"),
      rolled("Rolled");
  desktops_->ToggleSticky(sticky);
  roll_->store.Toggle(rolled);
  ASSERT_TRUE(roll_->store.IsRolled(rolled));
  const struct {
    HWND window;
    Entry handy;
  } cases[] = {
      {plain, Handy("Roll Window Up\tCtrl+R")},
      {topmost, Handy("Roll Window Up\tCtrl+R", false, true)},
      {sticky, Handy("Roll Window Up\tCtrl+R", true)},
      {rolled, Handy("Unroll Window Down\tCtrl+R")},
  };
  for (const auto& c : cases) {
    const std::vector<Entry> before = SysMenuOf(c.window);
    part_.BuildHandyMenu(c.window);
    EXPECT_EQ(SysMenuOf(c.window), WithHandy(before, c.handy)) << qs::test::WindowText(c.window);
    part_.RemoveHandyMenu(c.window);
    EXPECT_EQ(SysMenuOf(c.window), before) << qs::test::WindowText(c.window);
  }

  Application::Instance().settings.Hotkeys.clear();
  EXPECT_EQ(HandyOf(plain), Handy("Roll Window Up")) << "no hotkey, no tab";
  DropRollPart();
  EXPECT_EQ(HandyOf(plain), Handy("")) << "no roll part, no roll entry";
  EXPECT_EQ(part_.Ids().LastId(), 61396);
}

TEST_F(SystemMenu, RemovalLeavesTheSeparatorsAsTheyWereAndABuildNeverDoublesTheMenu) {
  TestWindow target("Target");
  const std::vector<Entry> before = SysMenuOf(target);
  part_.RemoveHandyMenu(target);
  EXPECT_EQ(SysMenuOf(target), before) << "nothing to remove";

  // A menu whose closing was never reported is built again on the next opening.
  part_.BuildHandyMenu(target);
  part_.BuildHandyMenu(target);
  EXPECT_EQ(SysMenuOf(target), WithHandy(before, Handy("Roll Window Up\tCtrl+R")));
  part_.RemoveHandyMenu(target);
  EXPECT_EQ(SysMenuOf(target), before);

  // Close first in the menu: no separator above the Handy menu to take away.
  TestWindow closeFirst("Close first");
  HMENU sys = GetSystemMenu(closeFirst, FALSE);
  while (GetMenuItemCount(sys) > 0 && GetMenuItemID(sys, 0) != SC_CLOSE) DeleteMenu(sys, 0, MF_BYPOSITION);
  const std::vector<Entry> onlyClose = SysMenuOf(closeFirst);
  ASSERT_FALSE(onlyClose.empty());
  ASSERT_EQ(onlyClose.front().id, static_cast<UINT>(SC_CLOSE));
  part_.BuildHandyMenu(closeFirst);
  part_.RemoveHandyMenu(closeFirst);
  EXPECT_EQ(SysMenuOf(closeFirst), onlyClose);
}

TEST_F(SystemMenu, AWindowWithoutCloseGetsNothingAndKeepsNoMenusOfABuild) {
  TestWindow target("No close");
  HMENU sys = GetSystemMenu(target, FALSE);
  ASSERT_TRUE(DeleteMenu(sys, SC_CLOSE, MF_BYCOMMAND));
  const std::vector<Entry> before = SysMenuOf(target);
  part_.BuildHandyMenu(target);
  EXPECT_EQ(SysMenuOf(target), before);

  // A freed menu's slot goes to the next menu made (with a new generation in the
  // high word): a build that kept its two menus would leave the slots taken.
  HMENU probe = CreatePopupMenu();
  HMENU second = CreatePopupMenu();
  DestroyMenu(second);
  DestroyMenu(probe);
  for (int i = 0; i < 20; ++i) part_.BuildHandyMenu(target);
  HMENU again = CreatePopupMenu();
  HMENU againSecond = CreatePopupMenu();
  auto slot = [](HMENU menu) { return LOWORD(reinterpret_cast<UINT_PTR>(menu)); };
  const std::set<WORD> freed = {slot(probe), slot(second)}, taken = {slot(again), slot(againSecond)};
  EXPECT_EQ(taken, freed) << "the builds kept their menus";
  DestroyMenu(againSecond);
  DestroyMenu(again);
}

TEST_F(SystemMenu, ChoosingTheEntriesThroughTheHooksActsOnTheWindow) {
  TestWindow target("Chosen"), other("Other");
  HandOutIdentifiers(target);

  Choose(target, 61396);  // Always on Top
  EXPECT_TRUE(Topmost(target));
  EXPECT_EQ(HandyOf(target), Handy("Roll Window Up\tCtrl+R", false, true));
  Choose(target, 61396);
  EXPECT_FALSE(Topmost(target));
  EXPECT_EQ(HandyOf(target), Handy("Roll Window Up\tCtrl+R")) << "no check mark any more";

  Choose(target, 61397);  // Roll Window Up
  EXPECT_TRUE(roll_->store.IsRolled(target));
  EXPECT_EQ(HandyOf(target), Handy("Unroll Window Down\tCtrl+R"));
  Choose(target, 61397);
  EXPECT_FALSE(roll_->store.IsRolled(target));

  Choose(target, 61394);  // Sticky Window
  EXPECT_TRUE(desktops_->IsSticky(target));
  ASSERT_TRUE(SwitchTo(1));
  EXPECT_TRUE(Visible(target)) << "sticky over a switch";
  EXPECT_FALSE(Visible(other));
  ASSERT_TRUE(SwitchTo(0));
  Choose(target, 61394);
  EXPECT_FALSE(desktops_->IsSticky(target));

  Choose(target, 61390);  // Move to the workspace on screen
  EXPECT_TRUE(Visible(target));
  Choose(target, 61392);  // Move to Internet
  EXPECT_FALSE(Visible(target));
  const Workspace* internet = desktops_->GetWorkspace(2);
  const WindowList onInternet = desktops_->WindowsOf(2);
  EXPECT_EQ(std::count(onInternet.begin(), onInternet.end(), target.hwnd()), 1);
  EXPECT_EQ(internet->activeWindow, target.hwnd());
  EXPECT_TRUE(Visible(other));
}

TEST_F(SystemMenu, ACommandThatArrivesTwiceRunsOnce) {
  TestWindow target("Twice");
  HandOutIdentifiers(target);
  PastTheRepeatGuard();
  part_.OnHookMessage(61396, reinterpret_cast<LPARAM>(target.hwnd()));
  part_.OnHookMessage(61396, reinterpret_cast<LPARAM>(target.hwnd()));
  EXPECT_TRUE(Topmost(target));
  PastTheRepeatGuard();
  part_.OnHookMessage(61396, reinterpret_cast<LPARAM>(target.hwnd()));
  EXPECT_FALSE(Topmost(target));
}

class Reports : public SystemMenu, public testing::WithParamInterface<WPARAM> {};

TEST_P(Reports, AWindowOfAWorkspaceOffScreenIsHiddenAgainThere) {
  TestWindow away("Away");
  ASSERT_TRUE(SwitchTo(1));
  ASSERT_FALSE(Visible(away));
  ShowWindow(away, SW_SHOWNA);  // it pops up by itself

  router_.Post(GetParam(), away);
  Settle();
  EXPECT_FALSE(Visible(away));
  EXPECT_EQ(desktops_->GetWorkspace(0)->activeWindow, away.hwnd()) << "activated when the user goes there";
  ASSERT_TRUE(SwitchTo(0));
  EXPECT_TRUE(Visible(away));
}

INSTANTIATE_TEST_SUITE_P(ActivatedOrFlashing, Reports, testing::Values(WindowActivated, WindowFlashing),
                         [](const testing::TestParamInfo<WPARAM>& info) {
                           return info.param == WindowActivated ? std::string("Activated") : std::string("Flashing");
                         });

TEST_F(SystemMenu, AnActivationOnScreenBringsTheIdentifiersUpToDateAndLeavesTheMenuAlone) {
  TestWindow here("Here");
  const std::vector<Entry> before = SysMenuOf(here);
  ASSERT_EQ(part_.Ids().LastId(), 61389) << "nothing handed out yet";
  router_.Post(WindowFlashing, here);
  EXPECT_EQ(part_.Ids().LastId(), 61389) << "flashing builds nothing";
  router_.Post(WindowActivated, here);
  Settle();
  EXPECT_EQ(part_.Ids().LastId(), 61397);
  EXPECT_EQ(SysMenuOf(here), before);
  EXPECT_TRUE(Visible(here));
}

TEST_F(SystemMenu, HandlesThatAreNoWindowsAndUnusedCodesChangeNothing) {
  TestWindow target("Target");
  HWND dead;
  {
    TestWindow gone("Gone");
    dead = gone.hwnd();
    ASSERT_TRUE(SwitchTo(1));  // leaves it listed on the first workspace
    ASSERT_TRUE(SwitchTo(0));
  }
  HandOutIdentifiers(target);
  const WindowList first = desktops_->WindowsOf(0), second = desktops_->WindowsOf(1);
  const HWND secondActive = desktops_->GetWorkspace(1)->activeWindow;
  ASSERT_EQ(std::count(first.begin(), first.end(), dead), 1);
  const std::vector<Entry> menu = SysMenuOf(target);

  const struct {
    WPARAM code;
    HWND window;
  } cases[] = {
      {WindowActivated, dead}, {WindowFlashing, dead}, {61391, dead}, {MenuInitialised, dead}, {MenuClosed, dead},
      {61391, reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x7FFF1234))},
      {61391, router_.hwnd()},  // the main window stays hidden
      {2, target}, {7, target}, {61389, target}, {61398, target}, {0xFFFFFFFF, target}, {0x80000000, target},
  };
  for (const auto& c : cases) {
    PastTheRepeatGuard();
    EXPECT_EQ(part_.OnHookMessage(c.code, reinterpret_cast<LPARAM>(c.window)), 0) << c.code;
  }
  Settle();
  EXPECT_EQ(desktops_->WindowsOf(0), first);
  EXPECT_EQ(desktops_->WindowsOf(1), second);
  EXPECT_EQ(desktops_->GetWorkspace(1)->activeWindow, secondActive);
  EXPECT_EQ(SysMenuOf(target), menu);
  EXPECT_TRUE(Visible(target));
  EXPECT_FALSE(Topmost(target) || desktops_->IsSticky(target) || roll_->store.IsRolled(target));
  EXPECT_EQ(part_.OnHookMessage(QueryLastCommandId, 0), 61397);
}

// Presses OK on a message box of this process once it shows, from a thread of its
// own while the box's modal loop runs here; what it read comes back.
class BoxCloser {
 public:
  explicit BoxCloser(const char* caption) : caption_(caption) {
    thread_.Reset(CreateThread(nullptr, 0, &BoxCloser::Run, this, 0, nullptr));
  }
  ~BoxCloser() { WaitForSingleObject(thread_, 15000); }
  std::string Text() {
    WaitForSingleObject(thread_, 15000);
    return text_;
  }

 private:
  static DWORD WINAPI Run(LPVOID self) {
    auto* closer = static_cast<BoxCloser*>(self);
    HWND box = nullptr;
    WaitFor([&] { return (box = FindWindowA("#32770", closer->caption_)) != nullptr; }, 10000);
    if (!box) return 0;
    closer->text_ = qs::test::MessageBoxText(box);
    qs::test::PressButton(box, IDOK);
    return 0;
  }
  const char* caption_;
  std::string text_;
  win::KernelHandle thread_;
};

TEST_F(SystemMenu, OffAndOnAgainInOneRunOnlyAsksForARestart) {
  Settings off = Application::Instance().settings, on = off;
  off.InsertSystemMenu = false;
  on.InsertSystemMenu = true;
  const volatile DWORD* shared = qs_helpers::MenuHookSharedValues(GetModuleHandleA("QuintessadorMenu.dll"));
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared[0], static_cast<DWORD>(reinterpret_cast<UINT_PTR>(router_.hwnd())));

  part_.ApplySettings(on, on);
  EXPECT_TRUE(part_.Active()) << "on and on: nothing to do";
  part_.ApplySettings(on, off);
  EXPECT_FALSE(part_.Active());
  EXPECT_EQ(shared[0], 0u) << "the hooks are removed";
  EXPECT_EQ(part_.OnHookMessage(QueryLastCommandId, 0), 0) << "off: the part answers nothing";

  BoxCloser closer("Not all settings can be applied");
  part_.ApplySettings(off, on);
  EXPECT_EQ(closer.Text(), "You will need to restart Quintessador to enable system menu feature.");
  EXPECT_FALSE(part_.Active());
  EXPECT_EQ(shared[0], 0u);
}

TEST_F(SystemMenu, ARefusedInstallationStaysOffSilentlyUntilASettingsChangeTriesAgain) {
  part_.Stop();
  Settings on = Application::Instance().settings, off = on;
  off.InsertSystemMenu = false;
  TestWindow other("Other installer");
  ASSERT_TRUE(InstallMenu(other));  // someone else holds the hooks

  SystemMenuPart refused;
  refused.Start(on);
  EXPECT_FALSE(refused.Active());
  EXPECT_FALSE(refused.InstalledOnce());
  UninstallMenu();
  refused.ApplySettings(off, on);  // no installation has succeeded yet: it tries again
  EXPECT_TRUE(refused.Active());
  EXPECT_TRUE(refused.InstalledOnce());
  refused.Stop();

  SystemMenuPart disabled;
  disabled.Start(off);
  EXPECT_FALSE(disabled.Active());
  disabled.ApplySettings(off, on);
  EXPECT_TRUE(disabled.Active());
  disabled.Stop();
}

// The library's own rules, called directly in this process.
TEST(MenuHookLibrary, OneInstallationAtATimeAndAgainAfterItsRemoval) {
  TestWindow first("First"), second("Second");
  ASSERT_TRUE(InstallMenu(first));
  EXPECT_FALSE(InstallMenu(second));
  EXPECT_FALSE(InstallMenu(first)) << "installed already, even for the same window";
  UninstallMenu();
  EXPECT_FALSE(InstallMenu(nullptr));
  EXPECT_TRUE(InstallMenu(second)) << "again after the removal";
  UninstallMenu();
  UninstallMenu();  // twice is harmless

  // This process's own hooks whose window is gone give way to a new installation.
  {
    TestWindow gone("Gone");
    ASSERT_TRUE(InstallMenu(gone));
  }
  EXPECT_TRUE(InstallMenu(first));
  const volatile DWORD* shared = qs_helpers::MenuHookSharedValues(GetModuleHandleA("QuintessadorMenu.dll"));
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared[0], static_cast<DWORD>(reinterpret_cast<UINT_PTR>(first.hwnd())));
  UninstallMenu();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shared[i], 0u) << i;
  EXPECT_NE(shared[4], 0u) << "the module handle stays";
}

}  // namespace
