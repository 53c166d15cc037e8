// The hook library installed by the real program, seen from an application in a
// process of its own (SysMenuApp): what reaches the program's main window (through a
// listener on its thread), what the library's shared section holds in every
// process, and that no hooked application waits on a program that does not answer.
//
// Wine lets no process change another's menus, so the Handy menu itself is not
// visible here (its building is tested inside one process); its shell hook never
// reports activation or flashing, so those two codes are posted as the library
// would post them.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "../helpers/MenuHookSection.h"
#include "MenuHookProbes.h"
#include "menuhook/MenuHook.h"
#include "resource.h"
#include "wintools/HandyMenu.h"

namespace qs::test {
namespace {

DWORD Handle(HWND window) { return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(window)); }

void WinKey(char digit) { PressKeyWithModifiers(digit, false, false, false, true); }

bool Visible(HWND window) { return IsWindowVisible(window) != FALSE; }

// The program drops a Handy command that follows the previous one (or its first
// message) within 100 ms as a duplicate.
void PastTheRepeatGuard() { Sleep(kHandyRepeatMs + 50); }

// Sends the hook library's message to the program as any process can; the answer,
// or kNoAnswer.
const DWORD kNoAnswer = 0xFFFFFFFF;
DWORD SendCode(const ProgramProcess& program, WPARAM code, HWND window) {
  DWORD_PTR result = kNoAnswer;
  if (!SendMessageTimeoutA(program.MainWindow(), MenuHookMessage(), code, reinterpret_cast<LPARAM>(window),
                           SMTO_NORMAL, 5000, &result)) {
    return kNoAnswer;
  }
  return static_cast<DWORD>(result);
}

// Wine builds no Handy menu for another process's window, so the program has
// handed out no identifiers yet: a menu opening on its own main window makes it.
void HandOutIdentifiers(const ProgramProcess& program) {
  SendCode(program, MenuInitialised, program.MainWindow());
  SendCode(program, MenuClosed, program.MainWindow());
}

// The four default workspaces and the roll part: Move to 61390-61393, Sticky
// Window 61394, the separator's 61395, Always on Top 61396, the roll entry 61397.
const DWORD kLastDefaultId = 61397;

class SystemMenuSystem : public testing::Test {
 protected:
  void SetUp() override {
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    appData_ = FreshTestFolder("SystemMenu-" + name);
    redirect_ = std::make_unique<LocalAppDataOverride>(appData_);
  }
  // The program with the library reaching the helper application.
  void StartBoth(ProgramProcess& program, SysMenuApplication& app) {
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.WaitForLibrary(program.MainWindow())) << "the hooks did not bring the library into the helper";
  }
  // What arrived since a count: whether a query came, and the codes that came
  // with the window (other processes may ask the program too, but name no window
  // of this helper). Each installation of the hooks reports once, and under Wine
  // the hooks of a program killed earlier in the session stay installed and report
  // too: a report may come more than once.
  struct Since {
    bool queried = false;
    bool queriedFirst = false;  // before anything that names the window
    std::vector<DWORD> forWindow;
  };
  static Since ArrivedSince(const HookSpy& spy, size_t from, HWND window) {
    Since since;
    const std::vector<SpyArrival> arrivals = spy.Arrivals();
    for (size_t i = from; i < arrivals.size(); ++i) {
      if (arrivals[i].code == QueryLastCommandId) {
        if (since.forWindow.empty()) since.queriedFirst = true;
        since.queried = true;
      } else if (arrivals[i].window == Handle(window)) {
        since.forWindow.push_back(arrivals[i].code);
      }
    }
    return since;
  }

  std::string appData_;
  std::unique_ptr<LocalAppDataOverride> redirect_;
};

TEST_F(SystemMenuSystem, TheSharedValuesAreTheSameInEveryProcessAndASecondInstallationIsRefused) {
  ProgramProcess program;
  SysMenuApplication app;
  StartBoth(program, app);

  const IMAGE_SECTION_HEADER* section = qs_helpers::MenuHookSectionHeader(ProgramHookLibrary());
  ASSERT_NE(section, nullptr);
  const DWORD wanted = IMAGE_SCN_MEM_SHARED | IMAGE_SCN_MEM_READ | IMAGE_SCN_MEM_WRITE;
  EXPECT_EQ(section->Characteristics & wanted, wanted);

  // The program wrote them; this process and the helper read the same.
  const std::vector<DWORD> here = SharedHookValues();
  ASSERT_EQ(here.size(), 5u);
  EXPECT_EQ(here[0], Handle(program.MainWindow()));
  for (int i = 0; i < 5; ++i) {
    EXPECT_NE(here[i], 0u) << i;
    if (i < 4) {
      EXPECT_EQ(app.SharedValue(i), here[i]) << i;  // the module handle is each process's own
    }
  }

  using Install = BOOL(WINAPI*)(HWND);
  Install install = reinterpret_cast<Install>(GetProcAddress(ProgramHookLibrary(), "InstallMenu"));
  ASSERT_NE(install, nullptr);
  EXPECT_FALSE(install(GetDesktopWindow()));
  EXPECT_EQ(app.InstallThroughIt(), 0u);
  const std::vector<DWORD> refused = SharedHookValues();
  EXPECT_EQ(std::vector<DWORD>(refused.begin(), refused.begin() + 4), std::vector<DWORD>(here.begin(), here.begin() + 4));
  EXPECT_EQ(app.SharedValue(0), Handle(program.MainWindow())) << "the first installation goes on";

  ASSERT_TRUE(program.Quit());
  const std::vector<DWORD> after = SharedHookValues();
  ASSERT_EQ(after.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], 0u) << i;
}

TEST_F(SystemMenuSystem, OpeningAndClosingASystemMenuReportsBothWithTheWindow) {
  ProgramProcess program;
  SysMenuApplication app;
  StartBoth(program, app);
  HookSpy spy;
  ASSERT_TRUE(spy.Start(program.MainWindow()));
  SetForegroundWindow(app.Window());

  ASSERT_TRUE(app.OpenSystemMenu());
  ASSERT_TRUE(app.EndMenu());
  ASSERT_TRUE(spy.WaitForArrival([&](const SpyArrival& a) {
    return a.code == MenuClosed && a.window == Handle(app.Window());
  }));
  ASSERT_TRUE(program.RoundTrip());
  // As many closings as openings, all after them: highlighting an item while the
  // menu is open reports nothing.
  const std::vector<DWORD> codes = ArrivedSince(spy, 0, app.Window()).forWindow;
  const auto firstClosed = std::find(codes.begin(), codes.end(), static_cast<DWORD>(MenuClosed));
  const auto opened = std::count(codes.begin(), firstClosed, static_cast<DWORD>(MenuInitialised));
  EXPECT_GE(opened, 1);
  EXPECT_EQ(std::count(firstClosed, codes.end(), static_cast<DWORD>(MenuClosed)), opened);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), static_cast<DWORD>(MenuInitialised)), opened);
  for (const SpyArrival& a : spy.Arrivals()) {
    if (a.window == Handle(app.Window())) {
      EXPECT_EQ(a.posted, 0u) << "sent, so the menu waits for the program";
    }
  }
  EXPECT_TRUE(program.Quit());
}

TEST_F(SystemMenuSystem, OnlySystemCommandsInTheHandyRangeAreForwardedAndEachAfterTheQuery) {
  ProgramProcess program;
  SysMenuApplication app;
  StartBoth(program, app);
  HookSpy spy;
  ASSERT_TRUE(spy.Start(program.MainWindow()));
  HandOutIdentifiers(program);
  ASSERT_EQ(SendCode(program, QueryLastCommandId, nullptr), kLastDefaultId);

  struct Case {
    WPARAM command;
    LPARAM lParam;
    bool forwarded;
  } cases[] = {
      {kLastDefaultId + 1, 0, false},   // just past the identifiers in use
      {kFirstHandyId - 1, 0, false},    // just below them
      {SC_KEYMENU, 0, false},           // an ordinary system command (the helper ignores a bare one)
      {kLastDefaultId - 2, 0, true},    // the separator's number: forwarded, and runs nothing
      {kFirstHandyId, 0, true},         // "Move to" the workspace on screen: nothing to do
  };
  for (const Case& c : cases) {
    PastTheRepeatGuard();
    const size_t before = spy.Arrivals().size();
    ASSERT_TRUE(app.PostSysCommand(c.command, c.lParam)) << c.command;
    const Since since = ArrivedSince(spy, before, app.Window());
    EXPECT_TRUE(since.queriedFirst) << c.command;
    EXPECT_EQ(!since.forWindow.empty(), c.forwarded) << c.command;
    EXPECT_EQ(std::count(since.forWindow.begin(), since.forWindow.end(), static_cast<DWORD>(c.command)),
              static_cast<std::ptrdiff_t>(since.forWindow.size()))
        << c.command;
  }
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_TRUE(Visible(app.Window()));
  EXPECT_FALSE(GetWindowLongA(app.Window(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(program.Quit());
}

TEST_F(SystemMenuSystem, HandyCommandsChosenInAnotherProcessActOnItsWindow) {
  ProgramProcess program;
  SysMenuApplication app;
  StartBoth(program, app);
  SysMenuApplication bystander;
  ASSERT_TRUE(bystander.Start("Bystander"));
  HandOutIdentifiers(program);
  const WPARAM sticky = kFirstHandyId + 4, moveToSecond = kFirstHandyId + 1;

  PastTheRepeatGuard();
  ASSERT_TRUE(app.PostSysCommand(sticky));
  ASSERT_TRUE(program.RoundTrip());
  WinKey('2');
  ASSERT_TRUE(WaitFor([&] { return !Visible(bystander.Window()); })) << "no switch";
  ASSERT_TRUE(program.RoundTrip());
  ASSERT_TRUE(RoundTripTo(app.Window()));
  EXPECT_TRUE(Visible(app.Window())) << "sticky windows stay over a switch";
  WinKey('1');
  ASSERT_TRUE(WaitFor([&] { return Visible(bystander.Window()); }));

  PastTheRepeatGuard();
  ASSERT_TRUE(app.PostSysCommand(sticky));  // sticky no more
  PastTheRepeatGuard();
  ASSERT_TRUE(app.PostSysCommand(moveToSecond));
  EXPECT_TRUE(WaitFor([&] { return !Visible(app.Window()); })) << "moved away from the workspace on screen";
  WinKey('2');
  EXPECT_TRUE(WaitFor([&] { return Visible(app.Window()); })) << "it went to the second workspace";
  EXPECT_TRUE(program.Quit());
}

TEST_F(SystemMenuSystem, AHookedApplicationGoesOnWhileTheProgramDoesNotAnswer) {
  ProgramProcess program;
  SysMenuApplication app;
  StartBoth(program, app);
  HandOutIdentifiers(program);
  HookSpy spy;
  ASSERT_TRUE(spy.Start(program.MainWindow()));
  const DWORD thread = GetWindowThreadProcessId(program.MainWindow(), nullptr);
  win::KernelHandle gui(OpenThread(THREAD_SUSPEND_RESUME, FALSE, thread));
  ASSERT_TRUE(gui);
  const size_t before = spy.Arrivals().size();
  ASSERT_NE(SuspendThread(gui), static_cast<DWORD>(-1));

  // Each of these asks the program first and gets no answer in time.
  const DWORD start = GetTickCount();
  const bool minimized = app.PostSysCommand(SC_MINIMIZE) && WaitFor([&] { return IsIconic(app.Window()) != FALSE; });
  const DWORD minimizeMs = GetTickCount() - start;
  const bool restored = app.PostSysCommand(SC_RESTORE) && WaitFor([&] { return !IsIconic(app.Window()); });
  // "Sticky Window": with the query unanswered the hook cannot tell it is a
  // Handy command, so it forwards nothing.
  const bool stickyPosted = app.PostSysCommand(kFirstHandyId + 4);
  SetForegroundWindow(app.Window());
  const bool menuOpened = app.OpenSystemMenu();
  app.EndMenu();
  const bool answering = RoundTripTo(app.Window(), 5000);
  DWORD_PTR ignored = 0;
  const bool programAnswered = SendMessageTimeoutA(program.MainWindow(), WM_NULL, 0, 0, SMTO_NORMAL, 100, &ignored);
  ResumeThread(gui);

  EXPECT_FALSE(programAnswered) << "the program's thread was not held";
  EXPECT_TRUE(minimized) << "the minimize waited for the program";
  EXPECT_TRUE(restored);
  EXPECT_TRUE(menuOpened) << "the menu waited for the program";
  EXPECT_TRUE(answering);
  EXPECT_TRUE(program.RoundTrip());
  std::printf("the minimize with the program held took %lu ms\n", static_cast<unsigned long>(minimizeMs));
  EXPECT_TRUE(stickyPosted);
  for (DWORD code : ArrivedSince(spy, before, app.Window()).forWindow) {
    EXPECT_LT(code, static_cast<DWORD>(kFirstHandyId)) << "a command was forwarded without an answer to the query";
  }
  EXPECT_EQ(app.SharedValue(0), Handle(program.MainWindow())) << "the library goes on reporting";
  EXPECT_TRUE(program.Quit());
}

TEST_F(SystemMenuSystem, AnUnloadRequestLeavesTheHookedApplicationRunningAndReporting) {
  ProgramProcess program;
  SysMenuApplication app;
  StartBoth(program, app);
  HookSpy spy;
  ASSERT_TRUE(spy.Start(program.MainWindow()));

  for (HWND target : {app.Window(), app.Window(), app.Window(), program.MainWindow()}) {
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutA(target, MenuHookMessage(), UnloadRequest, 0, SMTO_NORMAL, 5000, &result));
  }
  ASSERT_TRUE(app.IsRunning());
  EXPECT_TRUE(RoundTripTo(app.Window()));
  EXPECT_EQ(app.SharedValue(0), Handle(program.MainWindow())) << "the library is still loaded there";
  const size_t before = spy.Arrivals().size();
  ASSERT_TRUE(app.PostSysCommand(SC_KEYMENU));
  EXPECT_TRUE(ArrivedSince(spy, before, app.Window()).queried) << "its hooks still report";
  EXPECT_TRUE(program.RoundTrip());
  EXPECT_TRUE(program.Quit());
}

TEST_F(SystemMenuSystem, MessagesWithForeignHandlesOrUnusedCodesChangeNothing) {
  ProgramProcess program;
  SysMenuApplication app;
  StartBoth(program, app);
  HandOutIdentifiers(program);
  HWND gone = CreateWindowExA(0, "STATIC", "gone", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  HWND notAWindow = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x7FFF1234));

  struct Case {
    WPARAM code;
    HWND window;
  } cases[] = {
      {MenuInitialised, notAWindow}, {MenuClosed, gone},     {WindowActivated, gone},
      {WindowFlashing, notAWindow},  {kFirstHandyId + 1, gone}, {kFirstHandyId + 1, notAWindow},
      {kFirstHandyId + 1, program.MainWindow()},  // the hidden main window is no target
      {2, app.Window()},             {7, app.Window()},      {kFirstHandyId - 1, app.Window()},
      {kLastDefaultId + 1, app.Window()}, {0xFFFFFFFF, app.Window()}, {0x80000000, app.Window()},
  };
  for (const Case& c : cases) {
    PastTheRepeatGuard();
    EXPECT_EQ(SendCode(program, c.code, c.window), 0u) << c.code;
  }
  EXPECT_EQ(SendCode(program, QueryLastCommandId, nullptr), kLastDefaultId);
  WinKey('2');
  EXPECT_TRUE(WaitFor([&] { return !Visible(app.Window()); })) << "still a window of the first workspace";
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_FALSE(Visible(program.MainWindow()));
  WinKey('1');
  EXPECT_TRUE(WaitFor([&] { return Visible(app.Window()); }));
  EXPECT_FALSE(Visible(program.MainWindow()));
  EXPECT_TRUE(program.Quit());
}

class ReclaimReports : public SystemMenuSystem, public testing::WithParamInterface<WPARAM> {};

TEST_P(ReclaimReports, HideAWindowThatShowsItselfWhileItsWorkspaceIsOffScreen) {
  ProgramProcess program;
  SysMenuApplication app;
  StartBoth(program, app);
  WinKey('2');
  ASSERT_TRUE(WaitFor([&] { return !Visible(app.Window()); }));
  ASSERT_TRUE(program.RoundTrip());

  ShowWindowAsync(app.Window(), SW_SHOWNOACTIVATE);  // it pops up by itself
  ASSERT_TRUE(WaitFor([&] { return Visible(app.Window()); }));
  // Posted, as the library posts what the shell reports.
  PostMessageA(program.MainWindow(), MenuHookMessage(), GetParam(), reinterpret_cast<LPARAM>(app.Window()));
  EXPECT_TRUE(WaitFor([&] { return !Visible(app.Window()); })) << "hidden again";
  WinKey('1');
  EXPECT_TRUE(WaitFor([&] { return Visible(app.Window()); })) << "it stays a window of the first workspace";
  EXPECT_TRUE(program.Quit());
}

INSTANTIATE_TEST_SUITE_P(ActivatedOrFlashing, ReclaimReports, testing::Values(WindowActivated, WindowFlashing),
                         [](const testing::TestParamInfo<WPARAM>& info) {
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
    killed.Kill();
  }
  // The helper keeps the library and its section alive, with the dead window in it.
  // (Under Wine the killed program's hooks even stay installed.)
  ASSERT_EQ(app.SharedValue(0), Handle(dead));
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  EXPECT_TRUE(app.WaitForLibrary(program.MainWindow()));
  HookSpy spy;
  ASSERT_TRUE(spy.Start(program.MainWindow()));
  ASSERT_TRUE(app.PostSysCommand(SC_KEYMENU));
  EXPECT_TRUE(ArrivedSince(spy, 0, app.Window()).queried);
  EXPECT_TRUE(program.Quit());
}

TEST_F(SystemMenuSystem, TurningTheMenuOffAndOnAgainInOneRunAsksForARestart) {
  ProgramProcess program;
  SysMenuApplication app;
  StartBoth(program, app);
  const std::string off = appData_ + "\\off.cfg", on = appData_ + "\\on.cfg";
  WriteFile(off, "Workspaces.WsNo1=Work\r\nMiscellanious.InsertSystemMenu=0\r\n");
  WriteFile(on, "Workspaces.WsNo1=Work\r\nMiscellanious.InsertSystemMenu=1\r\n");
  auto closeBox = [&](const char* caption, const std::string& text) {
    HWND box = WaitForDialog(program, [&](HWND d) { return WindowText(d) == caption; });
    ASSERT_NE(box, nullptr) << caption;
    EXPECT_EQ(MessageBoxText(box), text);
    PressButton(box, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  };

  ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_IMPORT, off));
  closeBox("Import settings", "The settings successfully imported.");
  ASSERT_EQ(SharedHookValues().size(), 5u);
  EXPECT_EQ(SharedHookValues()[0], 0u) << "the hooks are removed";

  ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_IMPORT, on));
  closeBox("Not all settings can be applied",
           "You will need to restart Quintessador to enable system menu feature.");
  closeBox("Import settings", "The settings successfully imported.");
  EXPECT_EQ(SharedHookValues()[0], 0u) << "off until the next start";
  EXPECT_TRUE(program.Quit());
}

}  // namespace
}  // namespace qs::test
