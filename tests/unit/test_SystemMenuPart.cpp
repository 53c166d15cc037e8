// The SysMenu part and the hook library inside one process: the part installs the
// library for real, with a window of this thread in the main window's place that
// hands the library's message to the part, so opening a test window's system menu
// goes the whole way through the hooks and the library builds the Handy menu here.
// Wine's shell hook never reports activation or flashing: the library's shell
// procedure is called directly, and the reports are posted as it posts them.
#include "wintools/SystemMenuPart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../helpers/MenuHookSection.h"
#include "../helpers/MenuText.h"
#include "Harness.h"
#include "app/Application.h"
#include "settings/CommandNames.h"
#include "wintools/RollStore.h"
#include "workspaces/VirtualDesktopPart.h"

using qs::test::TestWindow;
using qs::test::Visible;
using qs::test::WaitFor;

namespace {

std::string SysMenuOf(HWND window) { return qs_helpers::SystemMenuText(window); }

// The numbers come from HandyMenuIdsFor, so they move with the workspace count and with the roll
// entry; an empty roll text means no such entry and shifts what follows it. Whoever passes other
// names must pass their count too, as the two are not compared here. The text ends with the
// separator that stands between the Handy menu and "Close".
std::string Handy(const std::string& roll, bool sticky = false, bool topmost = false,
                  const std::string& names = "    Work [61390]\n    E-Mail [61391]\n    Internet [61392]\n"
                                             "    Entertainment [61393]\n",
                  unsigned workspaces = 4) {
  const HandyMenuIds ids = HandyMenuIdsFor(workspaces, !roll.empty());
  auto id = [](int value) { return " [" + std::to_string(value) + "]"; };
  return "Handy Menu\n  Move to\n" + names + "  Sticky Window" + id(ids.stickyId) + (sticky ? " checked" : "") +
         "\n  ----\n  Always on Top" + id(ids.topmostId) + (topmost ? " checked" : "") + "\n" +
         (roll.empty() ? "" : "  " + roll + id(ids.rollId) + "\n") + "  Always put this program on this workspace" +
         id(ids.ruleId) + "\n----\n";
}
// The menu as it was, with the Handy menu above "Close".
std::string WithHandy(const std::string& menu, const std::string& handy) {
  // Close is found by its command number, since its caption may differ. A menu without it gives a
  // text that no real menu matches, so the comparison fails visibly.
  const size_t close = menu.find(" [" + std::to_string(SC_CLOSE) + "]");
  if (close == std::string::npos) return "<no Close>";
  std::string result = menu;
  // The insertion point is the start of Close's line: one past the line break before it, or 0 when
  // Close is the first entry.
  result.insert(menu.rfind('\n', close) == std::string::npos ? 0 : menu.rfind('\n', close) + 1, handy);
  return result;
}

// Handles everything that is waiting for this thread.
void Pump() {
  MSG msg;
  // The null window takes in messages of the thread itself as well, among them the ticks of the
  // timer in ReadWhileOpen, which belongs to no window. DispatchMessageA is what calls that
  // timer's procedure.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

bool Topmost(HWND window) { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// Stands in for the main window: hands the library's message to the part, and
// keeps what was posted to it.
class Router {
 public:
  // Registering the same name gives the same message number as in the library. The window class
  // outlives the router, so a later router in this process finds it registered already and can
  // create its window all the same.
  Router() {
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
  void Route(SystemMenuPart* part) { part_ = part; }
  HWND hwnd() const { return hwnd_; }
  static UINT Message() { return message_; }

 private:
  // A window procedure gets no object, hence the static part and message number. Until a part is
  // routed, the library's message falls through to the default handling.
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

const std::vector<std::string> kNames = {"Work", "E-Mail", "Internet", "Entertainment"};

MenuHookShared* Shared() { return qs_helpers::MenuHookSharedState(GetModuleHandleA(qs_helpers::kMenuHookLibrary)); }

class SystemMenu : public testing::Test {
 protected:
  void SetUp() override {
    Application& app = Application::Instance();
    settings_.SetDefaults();
    settings_.Workspaces = kNames;
    // This hotkey is the reason why the expected roll entries end in a tab, written as \t in the
    // menu text, and "Ctrl+R".
    settings_.Hotkeys.push_back(Hotkey{WindowRollCommandId, 'R', ModCtrl});
    desktops_ = app.virtualDesktops;
    ASSERT_NE(desktops_, nullptr);
    desktops_->SetStateFilePath("");
    desktops_->Start(settings_);
    Settle();
    part_ = std::make_unique<SystemMenuPart>(router_.hwnd(), desktops_, &rolls_);
    // Routed before it starts, so that a message arriving as soon as the hooks are in already
    // finds the part.
    router_.Route(part_.get());
    part_->Start(settings_);
    ASSERT_TRUE(part_->Active()) << "the hook library did not install";
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, when there may be no part yet. Tests
    // that stopped the part themselves come through here with a second Stop.
    if (part_) part_->Stop();
    desktops_->Stop();
    Settle();
  }
  // Windows are shown and hidden after the call that asked for it has returned, so visibility may
  // be checked only once the desktops report that they have settled.
  void Settle() { ASSERT_TRUE(WaitFor([&] { return desktops_->Settled(); })); }
  bool SwitchTo(unsigned index) {
    const bool switched = desktops_->SwitchTo(index);
    Settle();
    return switched;
  }
  // Opens the window's system menu as Alt+Space does, reads it while it shows,
  // closes it again, and handles what the closing posted.
  std::string ReadWhileOpen(HWND window) {
    // A timer procedure gets no pointer of the caller's, and the one in the local struct can reach
    // only static variables of this function. The lambda refers to locals of the current call, so
    // the timer has to be killed before the function returns.
    static std::function<void()> whileOpen;
    std::string shown = "<not shown>";
    bool done = false;
    whileOpen = [&] {
      // "#32768" is the system's window class for popup menus. Ticks that come before the menu is
      // on screen return and leave the work to a later one.
      HWND popup = FindWindowA("#32768", nullptr);
      if (!popup || !IsWindowVisible(popup)) return;
      shown = SysMenuOf(window);
      done = true;
      // The open menu runs a modal loop on this thread, inside Pump below. Ending it here, from
      // the timer tick, is what lets that Pump return.
      EndMenu();
    };
    struct Tick {
      static void CALLBACK Proc(HWND, UINT, UINT_PTR, DWORD) { whileOpen(); }
    };
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, &Tick::Proc);
    // Posted, not sent, so that the menu opens from within Pump, with the timer already running.
    // The space selects the system menu, as in Alt+Space.
    PostMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    WaitFor([&] {
      Pump();
      return done;
    });
    // If the menu did not show in time, the text is still "<not shown>", which equals no expected
    // menu.
    KillTimer(nullptr, timer);
    Pump();
    return shown;
  }
  // Chooses an entry of the menu just shown: the system posts its command.
  void Choose(HWND window, int id) {
    Sleep(kHandyRepeatMs + 30);  // past the guard against a command delivered twice
    PostMessageA(window, WM_SYSCOMMAND, id, 0);
    Pump();
    Settle();
  }

  // Members are destroyed in reverse order: the part goes first, while the router's window, the
  // roll store and the desktops whose addresses it was given still exist. Keep part_ below them.
  Settings settings_;
  Router router_;
  RollStore rolls_;
  VirtualDesktopPart* desktops_ = nullptr;
  std::unique_ptr<SystemMenuPart> part_;
};

TEST_F(SystemMenu, TheMenuGoesInAboveCloseWhileItShowsWithTheWindowsStateAndComesOutAfter) {
  TestWindow plain("Plain"), topmost("Topmost", WS_OVERLAPPEDWINDOW, WS_EX_TOPMOST), sticky("Sticky"),
      rolled("Rolled");
  desktops_->ToggleSticky(sticky);
  rolls_.Toggle(rolled);
  const struct {
    HWND window;
    std::string handy;
  } cases[] = {
      {plain, Handy("Roll Window Up\\tCtrl+R")},
      {topmost, Handy("Roll Window Up\\tCtrl+R", false, true)},
      {sticky, Handy("Roll Window Up\\tCtrl+R", true)},
      {rolled, Handy("Unroll Window Down\\tCtrl+R")},
  };
  // The menu is read three times: before, while open and after. The last comparison shows that the
  // entries were taken out again and the window's own items left as they were.
  for (const auto& c : cases) {
    const std::string before = SysMenuOf(c.window);
    EXPECT_EQ(ReadWhileOpen(c.window), WithHandy(before, c.handy)) << qs::test::WindowText(c.window);
    EXPECT_EQ(SysMenuOf(c.window), before) << qs::test::WindowText(c.window);
  }
  // Four workspaces take 61390 to 61393, the sticky entry 61394, the separator 61395, always on
  // top 61396, the roll entry 61397 and the program rule 61398.
  EXPECT_EQ(part_->Ids().LastId(), 61398);
}

TEST_F(SystemMenu, WhatIsPublishedFollowsTheSettingsAndTheRollStore) {
  TestWindow target("Target");
  const std::string before = SysMenuOf(target);
  Settings changed = settings_;
  changed.Hotkeys.clear();
  // The first name holds a byte outside ASCII, which has to come through unchanged. Of the 100
  // letters of the second, 63 are expected in the menu.
  changed.Workspaces = {"B\xFCro", std::string(100, 'L')};
  part_->ApplySettings(settings_, changed);
  EXPECT_EQ(ReadWhileOpen(target),
            WithHandy(before, Handy("Roll Window Up", false, false,
                                    "    B\xFCro [61390]\n    " + std::string(63, 'L') + " [61391]\n", 2)))
      << "no hotkey, no tab; a long name cut";

  // The hooks can be installed once at a time, so the fixture's part has to let go before another
  // one can start.
  part_->Stop();
  SystemMenuPart noRoll(router_.hwnd(), desktops_, nullptr);
  router_.Route(&noRoll);
  noRoll.Start(settings_);
  ASSERT_TRUE(noRoll.Active());
  EXPECT_EQ(ReadWhileOpen(target), WithHandy(before, Handy(""))) << "no roll store, no roll entry";
  // Without the roll entry the rule moves up one place, so the last number is 61397 and not 61398.
  EXPECT_EQ(noRoll.OnHookMessage(QueryLastCommandId, 0), 61397);
  noRoll.Stop();
  // noRoll ends with this test, while the router keeps a bare pointer; it must point to a living
  // part again before TearDown.
  router_.Route(part_.get());
}

TEST_F(SystemMenu, RemovalLeavesTheSeparatorsAsTheyWereAndAWindowWithoutCloseGetsNothing) {
  // Close first in the menu: no separator above the Handy menu to take away.
  TestWindow closeFirst("Close first");
  // With FALSE, GetSystemMenu gives this window its own copy of the menu, so the deletions below
  // do not touch the other test windows.
  HMENU sys = GetSystemMenu(closeFirst, FALSE);
  while (GetMenuItemCount(sys) > 0 && GetMenuItemID(sys, 0) != SC_CLOSE) DeleteMenu(sys, 0, MF_BYPOSITION);
  const std::string onlyClose = SysMenuOf(closeFirst);
  ASSERT_EQ(onlyClose.rfind("&Close", 0) == 0 || onlyClose.rfind("Close", 0) == 0, true) << onlyClose;
  EXPECT_EQ(ReadWhileOpen(closeFirst), Handy("Roll Window Up\\tCtrl+R") + onlyClose);
  EXPECT_EQ(SysMenuOf(closeFirst), onlyClose);

  TestWindow noClose("No close");
  // Close marks the place for the Handy menu. With it gone there is no place, and the menu has to
  // read the same while open as before.
  ASSERT_TRUE(DeleteMenu(GetSystemMenu(noClose, FALSE), SC_CLOSE, MF_BYCOMMAND));
  const std::string without = SysMenuOf(noClose);
  EXPECT_EQ(ReadWhileOpen(noClose), without);

  // An application's own item of that name goes at the next opening, with the
  // separator below it (where the build puts its own).
  TestWindow own("Own item");
  HMENU ownMenu = GetSystemMenu(own, FALSE);
  const std::string plain = SysMenuOf(own);
  // Both go in at position 0, so the separator is inserted first and then pushed down by the item.
  // The result is the item with the separator below it.
  InsertMenuA(ownMenu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  InsertMenuA(ownMenu, 0, MF_BYPOSITION | MF_STRING, 0x10, "Handy Menu");
  ReadWhileOpen(own);
  EXPECT_EQ(SysMenuOf(own), plain);
}

TEST_F(SystemMenu, ChoosingTheEntriesActsOnTheWindow) {
  TestWindow target("Chosen"), other("Other");
  const std::string before = SysMenuOf(target);

  // An opening allows a single command, so a ReadWhileOpen comes before every Choose in this test.
  ReadWhileOpen(target);
  Choose(target, 61396);  // Always on Top
  EXPECT_TRUE(Topmost(target));
  EXPECT_EQ(ReadWhileOpen(target), WithHandy(before, Handy("Roll Window Up\\tCtrl+R", false, true)));
  Choose(target, 61396);
  EXPECT_FALSE(Topmost(target));

  ReadWhileOpen(target);
  Choose(target, 61397);  // Roll Window Up
  EXPECT_TRUE(rolls_.IsRolled(target));
  ReadWhileOpen(target);
  Choose(target, 61397);
  EXPECT_FALSE(rolls_.IsRolled(target));

  ReadWhileOpen(target);
  Choose(target, 61394);  // Sticky Window
  EXPECT_TRUE(desktops_->IsSticky(target));
  ASSERT_TRUE(SwitchTo(1));
  EXPECT_TRUE(Visible(target)) << "sticky over a switch";
  EXPECT_FALSE(Visible(other));
  ASSERT_TRUE(SwitchTo(0));
  ReadWhileOpen(target);
  // Made unsticky again before the move below: a sticky window stays on screen over a switch, and
  // the check that it disappears would fail.
  Choose(target, 61394);
  EXPECT_FALSE(desktops_->IsSticky(target));

  ReadWhileOpen(target);
  Choose(target, 61395);  // the separator's number: nothing
  ReadWhileOpen(target);
  // 61392 is 61390 + 2, the workspace with index 2. The window leaves the screen at once, as
  // workspace 0 is showing, and comes back with SwitchTo(2).
  Choose(target, 61392);  // Move to Internet
  EXPECT_FALSE(Visible(target));
  EXPECT_TRUE(Visible(other));
  ASSERT_TRUE(SwitchTo(2));
  EXPECT_TRUE(Visible(target));
}

TEST_F(SystemMenu, TheMenuOpeningIsAnsweredWithTheStateAndOnlyItsWindowsCommandRunsOnce) {
  TestWindow target("Target"), other("Other");
  desktops_->ToggleSticky(target);
  rolls_.Toggle(target);
  // Calls the part without the hooks and waits out the repeat guard first. A refused command below
  // is then refused because of the window or the opening, not because it came too soon.
  auto send = [&](WPARAM code, HWND window) {
    Sleep(kHandyRepeatMs + 30);
    return part_->OnHookMessage(code, reinterpret_cast<LPARAM>(window));
  };
  EXPECT_EQ(send(MenuInitialised, target),
            static_cast<LRESULT>(handy::kAnswerBuild | handy::kAnswerSticky | handy::kAnswerRolled));
  EXPECT_EQ(send(MenuInitialised, other), static_cast<LRESULT>(handy::kAnswerBuild));
  EXPECT_EQ(send(MenuInitialised, router_.hwnd()), 0) << "the main window gets no menu";

  // The last opening was the other window's.
  send(61396, target);
  EXPECT_FALSE(Topmost(target));
  // A new opening for the target gives it the right to one command. The first 61396 uses it up and
  // turns topmost on; had the second run as well, topmost would be off again.
  send(MenuInitialised, target);
  send(61396, target);
  EXPECT_TRUE(Topmost(target)) << "while its menu is open";
  send(61396, target);
  EXPECT_TRUE(Topmost(target)) << "one command per opening";
  // Here the command has to run although the menu has closed: topmost was on, and the toggle turns
  // it off. The pause inside send still falls within the time allowed after closing.
  send(MenuInitialised, target);
  send(MenuClosed, target);
  send(61396, target);
  EXPECT_FALSE(Topmost(target)) << "just closed";

  // Delivered twice at once: run once.
  send(MenuInitialised, other);
  // No pauses between these three calls. The second opening would allow another command, so just
  // the repeat guard can refuse it; a second run would switch topmost off again.
  part_->OnHookMessage(61396, reinterpret_cast<LPARAM>(other.hwnd()));
  part_->OnHookMessage(MenuInitialised, reinterpret_cast<LPARAM>(other.hwnd()));
  part_->OnHookMessage(61396, reinterpret_cast<LPARAM>(other.hwnd()));
  EXPECT_TRUE(Topmost(other));
}

// The times are plain tick values, so no waiting is needed. The limit is inclusive: closed at
// 1000, a command is taken at 1000 + kHandyAfterCloseMs and refused one later. Across the wrap, 50
// minus 0xFFFFFF00 in 32 bits is 306 ms. Closing window 8 does not end the opening of window 7,
// however late the command comes.
TEST(HandyMenuSession, ACommandIsTakenOnlyForItsWindowWhileOpenOrJustClosed) {
  const struct {
    const char* what;
    std::function<void(HandyMenuSession&)> before;
    uintptr_t window;
    uint32_t now;
    bool taken;
  } cases[] = {
      {"nothing opened", [](HandyMenuSession&) {}, 7, 1000, false},
      {"open", [](HandyMenuSession& s) { s.Opened(7); }, 7, 1000, true},
      {"another window", [](HandyMenuSession& s) { s.Opened(7); }, 8, 1000, false},
      {"closed just now", [](HandyMenuSession& s) { s.Opened(7), s.Closed(7, 1000); }, 7, 1000 + kHandyAfterCloseMs, true},
      {"closed long ago", [](HandyMenuSession& s) { s.Opened(7), s.Closed(7, 1000); }, 7, 1001 + kHandyAfterCloseMs,
       false},
      {"closed across the tick's wrap", [](HandyMenuSession& s) { s.Opened(7), s.Closed(7, 0xFFFFFF00u); }, 7, 50, true},
      {"another window's closing", [](HandyMenuSession& s) { s.Opened(7), s.Closed(8, 0); }, 7, 900000, true},
      {"taken already", [](HandyMenuSession& s) { s.Opened(7), s.Take(7, 1000); }, 7, 1000, false},
  };
  for (const auto& c : cases) {
    HandyMenuSession session;
    c.before(session);
    EXPECT_EQ(session.Take(c.window, c.now), c.taken) << c.what;
  }
}

// The parameter is the code of the report, so the same test runs once for an activation and once
// for flashing.
class Reports : public SystemMenu, public testing::WithParamInterface<WPARAM> {};

TEST_P(Reports, AWindowOfAWorkspaceOffScreenIsHiddenAgainThere) {
  TestWindow away("Away");
  ASSERT_TRUE(SwitchTo(1));
  ASSERT_FALSE(Visible(away));
  // Shown behind the desktops' back and without activation. The posted report below is what tells
  // the part about it.
  ShowWindow(away, SW_SHOWNA);  // it pops up by itself
  PostMessageA(router_.hwnd(), Router::Message(), GetParam(), reinterpret_cast<LPARAM>(away.hwnd()));
  Pump();
  Settle();
  EXPECT_FALSE(Visible(away));
  // Hiding it again must not have moved it: the window still belongs to workspace 0 and shows
  // there.
  ASSERT_TRUE(SwitchTo(0));
  EXPECT_TRUE(Visible(away));
}

INSTANTIATE_TEST_SUITE_P(ActivatedOrFlashing, Reports, testing::Values(WindowActivated, WindowFlashing),
                         [](const testing::TestParamInfo<WPARAM>& info) {
                           // Picks between two names, so a third value in the list above would
                           // need a name of its own; test names have to be unique within the
                           // suite.
                           return info.param == WindowActivated ? std::string("Activated") : std::string("Flashing");
                         });

TEST_F(SystemMenu, HandlesThatAreNoWindowsAndUnusedCodesChangeNothing) {
  TestWindow target("Target");
  HWND dead;
  {
    TestWindow gone("Gone");
    // The handle is kept past the end of the block, where the window is destroyed. The cases below
    // then pass a handle that once was valid.
    dead = gone.hwnd();
  }
  const std::string menu = SysMenuOf(target);
  const struct {
    WPARAM code;
    HWND window;
  } cases[] = {
      {WindowActivated, dead}, {WindowFlashing, dead}, {61391, dead}, {MenuInitialised, dead}, {MenuClosed, dead},
      {61391, reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x7FFF1234))},
      {2, target}, {4, target}, {7, target}, {61389, target}, {61399, target}, {0xFFFFFFFF, target}, {0x80000000, target},
  };
  // 61389 and 61399 lie just outside the range 61390 to 61398. The pause keeps the repeat guard
  // from being the reason for a 0.
  for (const auto& c : cases) {
    Sleep(kHandyRepeatMs + 30);
    EXPECT_EQ(part_->OnHookMessage(c.code, reinterpret_cast<LPARAM>(c.window)), 0) << c.code;
  }
  Settle();
  EXPECT_EQ(SysMenuOf(target), menu);
  EXPECT_TRUE(Visible(target));
  EXPECT_FALSE(Topmost(target) || desktops_->IsSticky(target) || rolls_.IsRolled(target));
  EXPECT_EQ(part_->OnHookMessage(QueryLastCommandId, 0), 61398);
}

// Presses OK on a message box of this process once it shows, from a thread of its
// own while the box's modal loop runs here; what it read comes back.
class BoxCloser {
 public:
  // The thread starts in the constructor's body, when the members it uses are already initialised.
  // The caption is kept as a pointer and has to outlive the thread; the test passes a literal.
  explicit BoxCloser(const char* caption) : caption_(caption) {
    thread_.Reset(CreateThread(nullptr, 0, &BoxCloser::Run, this, 0, nullptr));
  }
  // Run works on this object through a bare pointer, so the object waits for it before going away.
  // The 15 seconds leave room for the 10 that Run may spend looking for the box.
  ~BoxCloser() { WaitForSingleObject(thread_, 15000); }
  // Waiting for the thread first is what makes reading text_ possible without a lock. If no box
  // appeared, the text is empty.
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
  Settings off = settings_, on = settings_;
  off.InsertSystemMenu = false;
  MenuHookShared* shared = Shared();
  ASSERT_NE(shared, nullptr);
  // Window handles have 32 significant bits even in a 64-bit process, so the section can hold them
  // as uint32_t without loss.
  EXPECT_EQ(shared->notifyWindow, static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(router_.hwnd())));
  EXPECT_EQ(shared->notifyProcess, GetCurrentProcessId());

  part_->ApplySettings(on, on);
  EXPECT_TRUE(part_->Active()) << "on and on: nothing to do";
  part_->ApplySettings(on, off);
  EXPECT_FALSE(part_->Active());
  EXPECT_EQ(shared->notifyWindow, 0u) << "the hooks are removed";
  EXPECT_EQ(shared->menu.data.magic, 0u) << "the menu withdrawn";
  EXPECT_EQ(part_->OnHookMessage(QueryLastCommandId, 0), 0) << "off: the part answers nothing";

  // Has to exist before ApplySettings: the message box holds this thread until somebody presses
  // OK, and the closer's thread does that.
  BoxCloser closer("Not all settings can be applied");
  // The part was installed once in this run, so switching it on again ends in the message and not
  // in a new installation. The next test shows the other side, where no installation had
  // succeeded.
  part_->ApplySettings(off, on);
  EXPECT_EQ(closer.Text(), "You will need to restart Quintessador to enable system menu feature.");
  EXPECT_FALSE(part_->Active());
  EXPECT_EQ(shared->notifyWindow, 0u);
}

TEST_F(SystemMenu, ARefusedInstallationStaysOffSilentlyUntilASettingsChangeTriesAgain) {
  // The fixture's part holds the hooks and has to release them, or the other installer below would
  // be refused itself.
  part_->Stop();
  Settings on = settings_, off = settings_;
  off.InsertSystemMenu = false;
  TestWindow other("Other installer");
  ASSERT_TRUE(InstallMenu(other));  // someone else holds the hooks

  SystemMenuPart refused(router_.hwnd(), desktops_, &rolls_);
  refused.Start(on);
  EXPECT_FALSE(refused.Active());
  EXPECT_FALSE(refused.InstalledOnce());
  UninstallMenu();
  refused.ApplySettings(off, on);  // no installation has succeeded yet: it tries again
  EXPECT_TRUE(refused.Active());
  EXPECT_TRUE(refused.InstalledOnce());
  refused.Stop();

  // A part started with the setting off has not been installed either, so switching the setting on
  // installs it without a restart.
  SystemMenuPart disabled(router_.hwnd(), desktops_, &rolls_);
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
    // The window is destroyed at the end of the block without an UninstallMenu, so the hooks stay
    // behind with a dead window. The installation after the block has to succeed all the same.
    ASSERT_TRUE(InstallMenu(gone));
  }
  EXPECT_TRUE(InstallMenu(first));
  MenuHookShared* shared = Shared();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->notifyWindow, static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(first.hwnd())));
  EXPECT_NE(shared->cbtHook, 0u);
  EXPECT_NE(shared->shellHook, 0u);
  UninstallMenu();
  // Goes through the shared values by index, so a value left over from the installation is
  // reported with its number.
  for (int i = 0; i < qs_helpers::kMenuHookSharedValues; ++i) {
    EXPECT_EQ(qs_helpers::MenuHookSharedValue(*shared, i), 0u) << i;
  }
}

// The procedure is called with codes as the system would pass them. A negative code is one that a
// hook procedure must hand on without acting on it, so -1 expects no report.
TEST(MenuHookLibrary, TheShellProcedurePostsExactlyActivationAndFlashing) {
  TestWindow listener("Listener"), subject("Subject");
  ASSERT_TRUE(InstallMenu(listener));
  const UINT message = RegisterWindowMessageA(QS_MENU_MESSAGE_NAME);
  const struct {
    int code;
    WPARAM reported;  // 0: nothing
  } cases[] = {
      {HSHELL_WINDOWACTIVATED, WindowActivated}, {HSHELL_FLASH, WindowFlashing},
      {HSHELL_RUDEAPPACTIVATED, 0},              {HSHELL_WINDOWCREATED, 0},
      {HSHELL_WINDOWDESTROYED, 0},               {HSHELL_REDRAW, 0},
      {HSHELL_GETMINRECT, 0},                    {HSHELL_TASKMAN, 0},
      {-1, 0},
  };
  for (const auto& c : cases) {
    MSG msg;
    // Empties the queue of this message before each call, so that a report left from an earlier
    // case or from the installed hooks is not taken for this one.
    while (PeekMessageA(&msg, listener, message, message, PM_REMOVE)) {
    }
    MenuShellProc(c.code, reinterpret_cast<WPARAM>(subject.hwnd()), 0);
    // Posted: waiting in the queue, not handled during the call.
    const bool posted = PeekMessageA(&msg, listener, message, message, PM_REMOVE) != FALSE;
    EXPECT_EQ(posted, c.reported != 0) << c.code;
    if (posted) {
      EXPECT_EQ(msg.wParam, c.reported) << c.code;
      EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(subject.hwnd())) << c.code;
    }
  }
  UninstallMenu();
}

TEST(MenuHookLibrary, OnlySoundMenuDataIsPublished) {
  // What the section then holds is not looked at here: every process that has this
  // copy of the library loaded shares it.
  const handy::MenuData good = HandyMenuDataFor(kNames, {}, true);
  EXPECT_TRUE(PublishMenu(&good));
  const struct {
    const char* what;
    void (*spoil)(handy::MenuData&);
  } spoils[] = {
      {"no mark", [](handy::MenuData& d) { d.magic = 0; }},
      {"too many workspaces", [](handy::MenuData& d) { d.workspaceCount = handy::kMaxWorkspaces + 1; }},
      {"a roll flag that is neither", [](handy::MenuData& d) { d.withRoll = 2; }},
      {"an unterminated name", [](handy::MenuData& d) { std::memset(d.names[3], 'x', handy::kNameBytes); }},
      {"an unterminated hotkey", [](handy::MenuData& d) { std::memset(d.rollHotkey, 'x', handy::kHotkeyBytes); }},
  };
  for (const auto& s : spoils) {
    // Every case spoils a fresh copy of the good data, so a refusal has one cause. The name
    // spoiled at index 3 is the last of the four published ones and therefore counts.
    handy::MenuData bad = good;
    s.spoil(bad);
    EXPECT_FALSE(PublishMenu(&bad)) << s.what;
  }
  // A name past the published count is not looked at.
  handy::MenuData fewer = good;
  // With a count of 2 the names at 0 and 1 are the published ones, so the unterminated one at
  // index 3, which was refused above, no longer matters.
  fewer.workspaceCount = 2;
  std::memset(fewer.names[3], 'x', handy::kNameBytes);
  EXPECT_TRUE(PublishMenu(&fewer));
  EXPECT_FALSE(PublishMenu(nullptr));
}

}  // namespace
