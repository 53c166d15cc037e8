// The Handy menu with the real program and applications in processes of their own
// (SysMenuApp): opened as a person opens a system menu, read inside the
// application's process, chosen from with the keyboard; what the library's shared
// section holds; and that no hooked application waits on a program that does not
// answer, nor suffers from a spoiled section.
//
// Wine's shell hook never reports activation or flashing: those two codes are
// posted as the library would post them.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../helpers/MenuHookSection.h"
#include "../helpers/MenuText.h"
#include "Harness.h"
#include "MenuHookProbes.h"
#include "MouseProbes.h"
#include "SheetProbes.h"
#include "resource.h"
#include "wintools/HandyMenu.h"

namespace qs::test {
namespace {

// Window handles carry 32 significant bits even in a 64-bit process, so the cast loses nothing and
// the result can be compared with the DWORD values read from the library's shared section.
DWORD Handle(HWND window) { return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(window)); }

// Asks the window itself, so a test sees what a command really did to it rather than what the
// program believes.
bool Topmost(HWND window) { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
// The tests recognise a rolled window by a height below the one measured before. The rectangle
// starts at zero, so a handle that cannot be measured yields 0.
int Height(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r.bottom - r.top;
}

// Sends the hook library's message to the program as any process can; the answer,
// or kNoAnswer.
const DWORD kNoAnswer = 0xFFFFFFFF;
// Zero is an ordinary answer here, so a timeout or a failed send must be told apart from it by
// another value. The wait is bounded to five seconds, so a program that hangs fails the test
// instead of stopping the run.
DWORD SendCode(const ProgramProcess& program, WPARAM code, HWND window) {
  DWORD_PTR result = kNoAnswer;
  if (!SendMessageTimeoutA(program.MainWindow(), MenuHookMessage(), code, reinterpret_cast<LPARAM>(window),
                           SMTO_NORMAL, 5000, &result)) {
    return kNoAnswer;
  }
  return static_cast<DWORD>(result);
}

// The four default workspaces and the roll entry: Move to 61390-61393, Sticky
// Window 61394, the separator's 61395, Always on Top 61396, the roll entry 61397,
// the rule entry 61398.
const DWORD kLastDefaultId = 61398;
// Counted on from the four Move to entries: 61390 + 4 + Sticky Window + the separator = 61396.
// Another number of entries before it would need another value.
const WPARAM kTopmostId = 61396;
// The doubled backslash puts a backslash and a "t" into the string, not a tab, so it matches menu
// text in which tabs are written out that way.
const char kRollUp[] = "Roll Window Up\\tCtrl+R";

// Gives each test a fresh settings folder with the roll hotkey in it. The tests start the program
// and the helper applications themselves, as locals, so these are gone before the folder
// redirection ends with the fixture.
class SystemMenuSystem : public testing::Test {
 protected:
  // The redirection and the settings file are in place before a test body runs, so the program it
  // starts meets them from the beginning. The pointer is moved away because one resting over a
  // menu can change the selected item.
  void SetUp() override {
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    appData_ = FreshTestFolder("SystemMenu-" + name);
    redirect_ = std::make_unique<LocalAppDataOverride>(appData_);
    WriteDefaultsWithRollHotkey(appData_);
    ParkPointer();
  }
  // The program with the library reaching the helper application.
  void StartBoth(ProgramProcess& program, SysMenuApplication& app) {
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.WaitForLibrary(program.MainWindow())) << "the hooks did not bring the library into the helper";
  }
  std::string appData_;
  // Held by pointer because it can be built only once SetUp knows the folder; it lasts until the
  // fixture is destroyed, after the test's own processes.
  std::unique_ptr<LocalAppDataOverride> redirect_;
};

// Reads the menu once while it is closed and derives the expected text from it, so the test does
// not depend on which items the platform puts into a system menu.
TEST_F(SystemMenuSystem, EveryWayOfOpeningTheSystemMenuShowsTheHandyMenuInTheApplicationsOwnProcess) {
  ProgramProcess program;
  SysMenuApplication app;
  StartBoth(program, app);
  const std::string plain = app.MenuNow();
  // 61536 is 0xF060, SC_CLOSE. Finding it shows that a real system menu was read before its text
  // becomes the basis of the later comparisons.
  ASSERT_NE(plain.find("[61536]"), std::string::npos) << plain;
  const std::string expected = WithHandy(plain, HandyText(false, false, kRollUp));
  RECT frame{};
  GetWindowRect(app.Window(), &frame);
  const int caption = GetSystemMetrics(SM_CYCAPTION), border = GetSystemMetrics(SM_CYFRAME);
  // Half a caption height in from the frame. With the window at (100, 50), a border of 4 and a
  // caption of 20 this is (100+4+10, 50+4+10) = (114, 64); the title point has the same height,
  // but lies halfway across the window.
  const POINT icon{frame.left + border + caption / 2, frame.top + border + caption / 2};
  const POINT title{(frame.left + frame.right) / 2, frame.top + border + caption / 2};

  // The openers are plain function pointers, so their lambdas cannot capture anything: the point
  // is handed to them, and Alt+Space ignores it.
  const struct {
    const char* way;
    void (*open)(POINT);
    POINT at;
  } ways[] = {
      {"Alt+Space", [](POINT) { PressKeyWithModifiers(VK_SPACE, false, true, false, false); }, {}},
      {"a click on the icon", [](POINT p) { SendMouse(p, MOUSEEVENTF_LEFTDOWN), SendMouse(p, MOUSEEVENTF_LEFTUP); }, icon},
      {"a right click on the caption",
       [](POINT p) { SendMouse(p, MOUSEEVENTF_RIGHTDOWN), SendMouse(p, MOUSEEVENTF_RIGHTUP); }, title},
  };
  for (const auto& way : ways) {
    SetForegroundWindow(app.Window());
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == app.Window(); }, 5000));
    LetFocusSettle();
    // Taken before the menu is opened, so that the wait below is satisfied by this opening and not
    // by the one of the previous round.
    const long before = app.MenusShown();
    way.open(way.at);
    ASSERT_TRUE(app.WaitForMenuShown(before)) << way.way << ": no menu";
    EXPECT_EQ(app.ShownMenu(), expected) << way.way;
    EXPECT_TRUE(CloseMenu(app));
    ParkPointer();
    // The entries must be gone again once the menu has closed. That may happen a little later, so
    // it is waited for; the next round also starts from the plain menu.
    EXPECT_TRUE(WaitFor([&] { return app.MenuNow() == plain; })) << way.way << ": still in after closing\n"
                                                                  << app.MenuNow();
  }
  EXPECT_TRUE(program.RoundTrip());
  EXPECT_TRUE(program.Quit());
}

// Takes one window through all its entries and back. The entries act as toggles, so the second
// half chooses the same ones again and must end with the height, the flags and the menu text of
// the start.
TEST_F(SystemMenuSystem, TheEntriesChosenWithTheKeyboardActOnTheWindowAndShowItsState) {
  ProgramProcess program;
  SysMenuApplication app, bystander;
  StartBoth(program, app);
  ASSERT_TRUE(bystander.Start("Bystander"));
  const std::string plain = app.MenuNow();
  const int above = ItemsBesideClose(plain, true);
  ASSERT_GT(above, 0) << plain;
  const int height = Height(app.Window());

  ASSERT_TRUE(AltSpace(app));
  // The submenu opens with Move to selected. One Down reaches Sticky Window, two reach Always on
  // Top because the keys skip the separator, and three reach the roll entry.
  ASSERT_TRUE(ChooseInHandyMenu(app, above, {VK_DOWN, VK_DOWN}));  // Always on Top
  EXPECT_TRUE(WaitFor([&] { return Topmost(app.Window()); })) << "not on top";
  ASSERT_TRUE(AltSpace(app));
  ASSERT_TRUE(ChooseInHandyMenu(app, above, {VK_DOWN}));  // Sticky Window
  // Becoming sticky changes nothing that can be seen on the window, so there is nothing to wait
  // for. The round trip makes sure the program has dealt with the command before the next menu
  // opens.
  ASSERT_TRUE(program.RoundTrip());
  ASSERT_TRUE(AltSpace(app));
  ASSERT_TRUE(ChooseInHandyMenu(app, above, {VK_DOWN, VK_DOWN, VK_DOWN}));  // Roll Window Up
  EXPECT_TRUE(WaitFor([&] { return Height(app.Window()) < height; })) << "not rolled";
  ASSERT_TRUE(AltSpace(app));
  // By now all three choices must show: both states are set, and the roll entry has changed its
  // name to the opposite action.
  EXPECT_EQ(app.ShownMenu(), WithHandy(plain, HandyText(true, true, "Unroll Window Down\\tCtrl+R")));
  ASSERT_TRUE(CloseMenu(app));

  // The bystander is not sticky, so its disappearance proves that the switch took place. Without
  // it, a window that is still visible would prove nothing about being sticky.
  ASSERT_TRUE(WinKeyUntil('2', [&] { return !Visible(bystander.Window()); })) << "no switch";
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_TRUE(Visible(app.Window())) << "sticky windows stay over a switch";
  ASSERT_TRUE(WinKeyUntil('1', [&] { return Visible(bystander.Window()); }));

  // Everything back: unrolled, not on top, not sticky; then Move to ▸ E-Mail.
  for (const std::vector<WORD>& keys :
       {std::vector<WORD>{VK_DOWN, VK_DOWN, VK_DOWN}, std::vector<WORD>{VK_DOWN, VK_DOWN}, std::vector<WORD>{VK_DOWN}}) {
    ASSERT_TRUE(AltSpace(app));
    ASSERT_TRUE(ChooseInHandyMenu(app, above, keys));
    ASSERT_TRUE(program.RoundTrip());
  }
  EXPECT_TRUE(WaitFor([&] { return Height(app.Window()) == height && !Topmost(app.Window()); }));
  ASSERT_TRUE(AltSpace(app));
  EXPECT_EQ(app.ShownMenu(), WithHandy(plain, HandyText(false, false, kRollUp)));
  // Right opens the list of workspaces with the first one selected, and one Down selects the
  // second. That is why the window vanishes from the first workspace and Win+2 brings it back.
  ASSERT_TRUE(ChooseInHandyMenu(app, above, {VK_RIGHT, VK_DOWN}));  // Move to ▸ E-Mail
  EXPECT_TRUE(WaitFor([&] { return !Visible(app.Window()); })) << "moved away from the workspace on screen";
  EXPECT_TRUE(Visible(bystander.Window()));
  EXPECT_TRUE(WinKeyUntil('2', [&] { return Visible(app.Window()); })) << "it went to the second workspace";
  EXPECT_TRUE(WaitFor([&] { return app.MenuNow() == plain; })) << app.MenuNow();
  EXPECT_TRUE(program.Quit());
}

// Here the hooked window belongs to the program itself, so the program has to serve a menu of its
// own sheet while that sheet is open. Always on Top stays set at the end, as the sheet is
// cancelled anyway.
TEST_F(SystemMenuSystem, TheProgramsOwnSettingsSheetGetsTheMenuAndItsEntriesWork) {
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  // What the platform puts below "Close" is the same in every system menu: the
  // Handy menu is reached from the last item, up past those and "Close".
  const TestWindow local("Local", WS_OVERLAPPEDWINDOW, 0, nullptr, false);
  const int below = ItemsBesideClose(qs_helpers::SystemMenuText(local), false);
  ASSERT_GE(below, 0) << qs_helpers::SystemMenuText(local);
  HWND sheet = sheet_test::OpenSheet(program);
  ASSERT_TRUE(sheet);
  const int height = Height(sheet);
  // Under Wine the first keys after a window comes to the front can still go
  // astray (its thread reads the keyboard again when it takes the X focus): keys
  // are pressed for the sheet once one has been seen to reach its list.
  SetForegroundWindow(sheet);
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == sheet; }, 5000));
  // The focus belongs to the sheet's thread, and GetFocus would report that of the calling thread,
  // so the focused control is asked for through the thread's GUI information.
  GUITHREADINFO gui{};
  gui.cbSize = sizeof(gui);
  ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(sheet, nullptr), &gui));
  HWND list = gui.hwndFocus;
  ASSERT_EQ(ClassName(list), "ListBox");
  const LRESULT first = SendMessageA(list, LB_GETCURSEL, 0, 0);
  bool keysArrive = false;
  // Down is pressed again only after a full second without a change of the selection. The single
  // Up afterwards takes the list back to where it was, and waiting for that shows that no key is
  // still on its way.
  for (int attempt = 0; attempt < 10 && !keysArrive; ++attempt) {
    PressKey(VK_DOWN);
    keysArrive = WaitFor([&] { return SendMessageA(list, LB_GETCURSEL, 0, 0) != first; }, 1000);
  }
  ASSERT_TRUE(keysArrive) << "no key reaches the sheet";
  PressKey(VK_UP);
  ASSERT_TRUE(WaitFor([&] { return SendMessageA(list, LB_GETCURSEL, 0, 0) == first; }));
  auto menuShown = [&] { return !ProcessWindows(program.Pid(), "#32768", nullptr, true).empty(); };
  auto choose = [&](const std::vector<WORD>& keys) {
    SetForegroundWindow(sheet);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == sheet; }, 5000));
    PressKeyWithModifiers(VK_SPACE, false, true, false, false);
    ASSERT_TRUE(WaitFor(menuShown)) << "no menu; in front: " << WindowText(GetForegroundWindow());
    PressKey(VK_END);
    // Runs below + 1 times. With two items below "Close", End selects the last one and three Ups
    // go over the other one and "Close" to the Handy entry.
    for (int i = 0; i <= below; ++i) PressKey(VK_UP);
    PressKey(VK_RIGHT);
    for (WORD vk : keys) PressKey(vk);
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return !menuShown(); }));
    ASSERT_TRUE(program.RoundTrip());
  };
  choose({VK_DOWN, VK_DOWN});  // Always on Top
  EXPECT_TRUE(WaitFor([&] { return Topmost(sheet); })) << "the sheet is not on top";
  choose({VK_DOWN, VK_DOWN, VK_DOWN});  // Roll Window Up
  EXPECT_TRUE(WaitFor([&] { return Height(sheet) < height; })) << "the sheet is not rolled";
  choose({VK_DOWN, VK_DOWN, VK_DOWN});  // Unroll Window Down
  EXPECT_TRUE(WaitFor([&] { return Height(sheet) == height; }));
  sheet_test::PressSheetButton(sheet, PSBTN_CANCEL);
  EXPECT_TRUE(sheet_test::WaitUntilGone(sheet));
  EXPECT_TRUE(program.Quit());
}

TEST_F(SystemMenuSystem, ACommandIsTakenOnlyForTheWindowWhoseMenuWasOpenedAndOnlyOnce) {
  ProgramProcess program;
  SysMenuApplication app, other;
  StartBoth(program, app);
  ASSERT_TRUE(other.Start("Other"));
  // Plays the library's part from this process. The return value tells just whether the program
  // still answers; whether the command was taken is seen from the window's topmost style.
  auto forge = [&](HWND window) {
    Sleep(kHandyRepeatMs + 50);  // past the guard against a command delivered twice
    SendCode(program, kTopmostId, window);
    return program.RoundTrip();
  };
  ASSERT_TRUE(forge(app.Window()));
  EXPECT_FALSE(Topmost(app.Window())) << "no menu was opened";

  ASSERT_TRUE(AltSpace(app));
  ASSERT_TRUE(CloseMenu(app));
  // Sent while the opening for the first window is still fresh. The refused command must not use
  // that opening up, since the next one, for the right window, has to be taken.
  ASSERT_TRUE(forge(other.Window()));
  EXPECT_FALSE(Topmost(other.Window())) << "not the window whose menu was opened";
  ASSERT_TRUE(forge(app.Window()));
  EXPECT_TRUE(WaitFor([&] { return Topmost(app.Window()); })) << "just closed: taken";
  // The entry toggles, so a second command that was taken would switch the style off again. Still
  // being on top is therefore the proof of a refusal, here and in the late case below.
  ASSERT_TRUE(forge(app.Window()));
  ASSERT_TRUE(RoundTripTo(app.Window()));
  EXPECT_TRUE(Topmost(app.Window())) << "a second command of the same opening";

  // Opened, and the command comes late.
  ASSERT_TRUE(AltSpace(app));
  ASSERT_TRUE(CloseMenu(app));
  // Waits beyond the time in which a command is still accepted after its menu has closed.
  Sleep(kHandyAfterCloseMs + 200);
  ASSERT_TRUE(forge(app.Window()));
  ASSERT_TRUE(RoundTripTo(app.Window()));
  EXPECT_TRUE(Topmost(app.Window())) << "long after the menu closed";
  EXPECT_TRUE(program.Quit());
}

TEST_F(SystemMenuSystem, TheSharedValuesAreTheSameInEveryProcessAndASecondInstallationIsRefused) {
  ProgramProcess program;
  SysMenuApplication app;
  StartBoth(program, app);

  const IMAGE_SECTION_HEADER* section = qs_helpers::MenuHookSectionHeader(ProgramHookLibrary());
  ASSERT_NE(section, nullptr);
  const DWORD wanted = IMAGE_SCN_MEM_SHARED | IMAGE_SCN_MEM_READ | IMAGE_SCN_MEM_WRITE;
  // Compares just the three wanted bits, since a section normally carries other flags as well,
  // such as the one for initialised data.
  EXPECT_EQ(section->Characteristics & wanted, wanted);

  // The program wrote them; this process and the helper read the same.
  const std::vector<DWORD> here = SharedHookValues();
  ASSERT_EQ(here.size(), 4u);
  EXPECT_EQ(here[0], Handle(program.MainWindow()));
  EXPECT_EQ(here[1], program.Pid());
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(here[i], 0u) << i;
    EXPECT_EQ(app.SharedValue(i), here[i]) << i;
  }

  using Install = BOOL(WINAPI*)(HWND);
  Install install = reinterpret_cast<Install>(GetProcAddress(ProgramHookLibrary(), "InstallMenu"));
  ASSERT_NE(install, nullptr);
  // The refusal is tried from two sides, from this process and from inside the helper. Neither may
  // alter the shared values, or hooked applications would start reporting to another window.
  EXPECT_FALSE(install(GetDesktopWindow()));
  EXPECT_EQ(app.InstallThroughIt(), 0u);
  EXPECT_EQ(SharedHookValues(), here);
  EXPECT_EQ(app.SharedValue(0), Handle(program.MainWindow())) << "the first installation goes on";

  ASSERT_TRUE(program.Quit());
  // This process still has the library loaded, so the section outlives the program. The zeros are
  // therefore the result of the clean exit and not of a freshly loaded section.
  const std::vector<DWORD> after = SharedHookValues();
  ASSERT_EQ(after.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], 0u) << i;
}

// Suspends the thread that owns the main window and measures how long the helper's menu and
// commands take meanwhile.
TEST_F(SystemMenuSystem, AHookedApplicationWaitsOnAStoppedProgramOnceAndBrieflyPerMenu) {
  ProgramProcess program;
  SysMenuApplication app;
  StartBoth(program, app);
  const std::string plain = app.MenuNow();
  // Started before the thread is held, so that its record covers the whole time in which a command
  // could arrive.
  HookSpy spy;
  ASSERT_TRUE(spy.Start(program.MainWindow()));
  const DWORD thread = GetWindowThreadProcessId(program.MainWindow(), nullptr);
  win::KernelHandle gui(OpenThread(THREAD_SUSPEND_RESUME, FALSE, thread));
  ASSERT_TRUE(gui);
  ASSERT_NE(SuspendThread(gui), static_cast<DWORD>(-1));

  // The menu asks the program once and goes on without the answer; minimize and
  // restore do not ask at all. A menu that waited out a longer bound, or asked
  // more than once, would take longer than this.
  const DWORD kLimitMs = 2000;
  // From here to ResumeThread results are only stored, not asserted: an ASSERT that failed would
  // leave the test with the program's thread still suspended. The differences of tick counts are
  // unsigned and stay right when the counter wraps.
  DWORD start = GetTickCount();
  const bool menuShown = AltSpace(app);
  const DWORD menuMs = GetTickCount() - start;
  const std::string shown = app.ShownMenu();
  CloseMenu(app);
  start = GetTickCount();
  const bool minimized = app.PostSysCommand(SC_MINIMIZE) && WaitFor([&] { return IsIconic(app.Window()) != FALSE; });
  const bool restored = app.PostSysCommand(SC_RESTORE) && WaitFor([&] { return !IsIconic(app.Window()); });
  const DWORD commandsMs = GetTickCount() - start;
  // The menu was shown without Handy entries, so the library must keep this command to itself. The
  // spy's list is searched for it after the program has run again.
  const bool commandPosted = app.PostSysCommand(kTopmostId);
  const bool answering = RoundTripTo(app.Window(), 5000);
  DWORD_PTR ignored = 0;
  // The control for the whole test: a send that succeeded would mean the thread was running and
  // the measured times said nothing.
  const bool programAnswered = SendMessageTimeoutA(program.MainWindow(), WM_NULL, 0, 0, SMTO_NORMAL, 100, &ignored);
  ResumeThread(gui);

  EXPECT_FALSE(programAnswered) << "the program's thread was not held";
  EXPECT_TRUE(menuShown);
  EXPECT_LT(menuMs, kLimitMs) << "the menu waited for the program";
  EXPECT_EQ(shown, plain) << "without an answer the menu opens as it is";
  EXPECT_TRUE(minimized && restored);
  EXPECT_LT(commandsMs, kLimitMs) << "the minimize and restore waited for the program";
  std::printf("with the program held: the menu opened in %lu ms, minimize and restore took %lu ms\n",
              static_cast<unsigned long>(menuMs), static_cast<unsigned long>(commandsMs));
  EXPECT_TRUE(commandPosted && answering);
  EXPECT_TRUE(program.RoundTrip());
  for (const SpyArrival& a : spy.Arrivals()) {
    EXPECT_NE(a.code, static_cast<DWORD>(kTopmostId)) << "a command of a menu that had no Handy entries";
  }
  EXPECT_FALSE(Topmost(app.Window()));
  ASSERT_TRUE(AltSpace(app));
  EXPECT_EQ(app.ShownMenu(), WithHandy(plain, HandyText(false, false, kRollUp))) << "awake again";
  CloseMenu(app);
  EXPECT_TRUE(program.Quit());
}

// One application damages the section and both open their menus, because the section is shared and
// the damage reaches each process that has the library.
TEST_F(SystemMenuSystem, ASpoiledSharedSectionLeavesTheMenuPlainAndHarmsNoApplication) {
  ProgramProcess program;
  SysMenuApplication app, bystander;
  StartBoth(program, app);
  ASSERT_TRUE(bystander.Start("Bystander"));
  ASSERT_TRUE(bystander.WaitForLibrary(program.MainWindow()));
  const std::string plain = app.MenuNow(), bystanderPlain = bystander.MenuNow();
  const struct {
    int kind;
    const char* what;
  } spoils[] = {
      {1, "a block left half written"},
      {2, "counts out of range and unterminated names"},
      {3, "a notify window of another process"},
      {4, "noise over the whole section"},
  };
  for (const auto& spoil : spoils) {
    ASSERT_EQ(app.Spoil(spoil.kind), 1u) << spoil.what;
    for (const SysMenuApplication* target : {&app, &bystander}) {
      const DWORD start = GetTickCount();
      ASSERT_TRUE(AltSpace(*target)) << spoil.what;
      EXPECT_LT(GetTickCount() - start, 2000u) << spoil.what;
      EXPECT_EQ(target->ShownMenu(), target == &app ? plain : bystanderPlain) << spoil.what;
      ASSERT_TRUE(CloseMenu(*target)) << spoil.what;
    }
    ASSERT_TRUE(app.IsRunning() && bystander.IsRunning()) << spoil.what;
    // Kind 0 puts the section back, so each kind of damage starts from a good one. The Handy
    // entries returning also shows that the plain menus came from the damage and not from lost
    // hooks.
    ASSERT_EQ(app.Spoil(0), 1u);
    ASSERT_TRUE(AltSpace(app)) << "put back after " << spoil.what;
    EXPECT_EQ(app.ShownMenu(), WithHandy(plain, HandyText(false, false, kRollUp))) << "put back after "
                                                                                  << spoil.what;
    ASSERT_TRUE(CloseMenu(app));
  }
  EXPECT_TRUE(program.RoundTrip());
  EXPECT_TRUE(program.Quit());
}

TEST_F(SystemMenuSystem, MessagesWithForeignHandlesOrUnusedCodesChangeNothing) {
  ProgramProcess program;
  SysMenuApplication app;
  StartBoth(program, app);
  // Created and destroyed at once to get a handle that did belong to a window, as opposed to the
  // made-up value below.
  HWND gone = CreateWindowExA(0, "STATIC", "gone", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  HWND notAWindow = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x7FFF1234));

  const struct {
    WPARAM code;
    HWND window;
    DWORD answer;
  } cases[] = {
      {MenuInitialised, notAWindow, 0}, {MenuInitialised, gone, 0},
      {MenuInitialised, program.MainWindow(), 0},  // the hidden main window gets no menu
      {MenuClosed, gone, 0},            {WindowActivated, gone, 0},       {WindowFlashing, notAWindow, 0},
      {kFirstHandyId + 1, gone, 0},     {kFirstHandyId + 1, notAWindow, 0},
      {kFirstHandyId + 1, program.MainWindow(), 0},  // no Handy command moves it
      {2, app.Window(), 0},             {7, app.Window(), 0},            {kFirstHandyId - 1, app.Window(), 0},
      {kLastDefaultId + 1, app.Window(), 0}, {0xFFFFFFFF, app.Window(), 0}, {0x80000000, app.Window(), 0},
      {QueryLastCommandId, nullptr, kLastDefaultId},
  };
  for (const auto& c : cases) {
    // Keeps the codes apart by more than the repeat guard, so that a command is not turned down
    // merely for following another too quickly.
    Sleep(kHandyRepeatMs + 50);
    // The expected 0 also proves that the program answered, since a timeout would come back as
    // kNoAnswer.
    EXPECT_EQ(SendCode(program, c.code, c.window), c.answer) << c.code;
  }
  EXPECT_TRUE(WinKeyUntil('2', [&] { return !Visible(app.Window()); })) << "still a window of the first workspace";
  ASSERT_TRUE(program.RoundTrip());
  // Had a command assigned the hidden main window to a workspace, switching could have made it
  // appear; both directions are checked.
  EXPECT_FALSE(Visible(program.MainWindow()));
  EXPECT_TRUE(WinKeyUntil('1', [&] { return Visible(app.Window()); }));
  EXPECT_FALSE(Visible(program.MainWindow()));
  EXPECT_TRUE(program.Quit());
}

class ReclaimReports : public SystemMenuSystem, public testing::WithParamInterface<WPARAM> {};

TEST_P(ReclaimReports, HideAWindowThatShowsItselfWhileItsWorkspaceIsOffScreen) {
  ProgramProcess program;
  SysMenuApplication app;
  StartBoth(program, app);
  ASSERT_TRUE(WinKeyUntil('2', [&] { return !Visible(app.Window()); }));
  ASSERT_TRUE(program.RoundTrip());

  // It pops up by itself. Right after the switch the program may still be looking
  // whether the window followed, find it shown and hide it once more: it pops up
  // again then, and stays up.
  bool poppedUp = false;
  for (int attempt = 0; attempt < 3 && !poppedUp; ++attempt) {
    ShowWindowAsync(app.Window(), SW_SHOWNOACTIVATE);
    // Counts as popped up when the window becomes visible and is then not hidden for half a
    // second. Without the second part, the hiding expected below could be the tail of the switch
    // instead of the effect of the posted report.
    poppedUp = WaitFor([&] { return Visible(app.Window()); }) && !WaitFor([&] { return !Visible(app.Window()); }, 500);
  }
  ASSERT_TRUE(poppedUp) << "hidden each time it showed";
  // Posted, as the library posts what the shell reports.
  PostMessageA(program.MainWindow(), MenuHookMessage(), GetParam(), reinterpret_cast<LPARAM>(app.Window()));
  EXPECT_TRUE(WaitFor([&] { return !Visible(app.Window()); })) << "hidden again";
  EXPECT_TRUE(WinKeyUntil('1', [&] { return Visible(app.Window()); })) << "it stays a window of the first workspace";
  EXPECT_TRUE(program.Quit());
}

INSTANTIATE_TEST_SUITE_P(ActivatedOrFlashing, ReclaimReports, testing::Values(WindowActivated, WindowFlashing),
                         [](const testing::TestParamInfo<WPARAM>& info) {
                           // The suite has two values, so whatever is not WindowActivated is
                           // WindowFlashing.
                           return info.param == WindowActivated ? std::string("Activated") : std::string("Flashing");
                         });

TEST_F(SystemMenuSystem, AKilledProgramsClaimDoesNotKeepTheNextRunFromInstalling) {
  SysMenuApplication app;
  ASSERT_TRUE(app.Start());
  HWND dead = nullptr;
  {
    ProgramProcess killed;
    ASSERT_TRUE(killed.Start());
    ASSERT_TRUE(app.WaitForLibrary(killed.MainWindow()));
    dead = killed.MainWindow();
    // A killed process gets no chance to remove its hooks or clear its values, which is what
    // leaves the stale claim behind.
    killed.Kill();
  }
  // The helper keeps the library and its section alive, with the dead window in it.
  // (Under Wine the killed program's hooks even stay installed.)
  ASSERT_EQ(app.SharedValue(0), Handle(dead));
  const std::string plain = app.MenuNow();
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  // Succeeds once the new program's window has taken the place of the dead one.
  EXPECT_TRUE(app.WaitForLibrary(program.MainWindow()));
  ASSERT_TRUE(AltSpace(app));
  EXPECT_EQ(app.ShownMenu(), WithHandy(plain, HandyText(false, false, kRollUp)));
  CloseMenu(app);
  EXPECT_TRUE(program.Quit());
}

TEST_F(SystemMenuSystem, TurningTheMenuOffAndOnAgainInOneRunAsksForARestart) {
  ProgramProcess program;
  SysMenuApplication app;
  StartBoth(program, app);
  const std::string off = appData_ + "\\off.cfg", on = appData_ + "\\on.cfg";
  // Both files hold the same workspace line and differ in the menu switch alone, so whatever
  // changes between the two imports comes from that switch.
  WriteFile(off, "Workspaces.WsNo1=Work\r\nMiscellanious.InsertSystemMenu=0\r\n");
  WriteFile(on, "Workspaces.WsNo1=Work\r\nMiscellanious.InsertSystemMenu=1\r\n");
  // Waits until the box is really gone, because the next request or menu would otherwise meet a
  // window of the program that is still open.
  auto closeBox = [&](const char* caption) {
    HWND box = WaitForDialog(program, [&](HWND d) { return WindowText(d) == caption; });
    ASSERT_NE(box, nullptr) << caption;
    PressButton(box, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  };
  const std::string plain = app.MenuNow();

  ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_IMPORT, off));
  closeBox("Import settings");
  ASSERT_EQ(SharedHookValues().size(), 4u);
  EXPECT_EQ(SharedHookValues()[0], 0u) << "the hooks are removed";
  ASSERT_TRUE(AltSpace(app));
  EXPECT_EQ(app.ShownMenu(), plain);
  CloseMenu(app);

  ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_IMPORT, on));
  // The notice about the restart comes first and must be closed before the import's usual box
  // appears, hence the order of the two steps.
  HWND box = WaitForDialog(program, [&](HWND d) { return WindowText(d) == "Not all settings can be applied"; });
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(MessageBoxText(box), "You will need to restart Quintessador to enable system menu feature.");
  PressButton(box, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  closeBox("Import settings");
  EXPECT_EQ(SharedHookValues()[0], 0u) << "off until the next start";
  EXPECT_TRUE(program.Quit());
}

}  // namespace
}  // namespace qs::test
