// Starting, refusing and ending the real program, its tray icon, tray menu and About box.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "resource.h"

namespace qs::test {
namespace {

const char kInstanceMutex[] = "QS_MUTEX_174F9648-279F-426c-ADBC-1088740AE3BF";
const char kSiblingMutex[] = "LW_MUTEX_174F9648-279F-426c-ADBC-1088740AE3BF";

class Startup : public testing::Test {
 protected:
  void SetUp() override {
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    appData_ = std::make_unique<LocalAppDataOverride>(FreshTestFolder("Startup-" + name));
  }

  // Waits for a message box of a process, checks its caption and text, presses OK.
  static void ExpectRefusal(ProgramProcess& process, const char* caption, const char* text) {
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (box = process.FindVisibleWindow("#32770", caption)) != nullptr; }))
        << "no \"" << caption << "\" box";
    EXPECT_EQ(MessageBoxText(box), text);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    DWORD code = 99;
    ASSERT_TRUE(process.WaitForExit(10000, &code));
    EXPECT_EQ(code, 0u);
  }

  std::unique_ptr<LocalAppDataOverride> appData_;
};

TEST_F(Startup, ASecondStartIsRefusedWhileTheFirstKeepsRunning) {
  ProgramProcess first;
  ASSERT_TRUE(first.Start());
  EXPECT_TRUE(WaitFor(TrayShowsProgramIcon)) << "no tray icon";
  EXPECT_TRUE(MutexExists(kInstanceMutex));

  ProgramProcess second;
  ASSERT_TRUE(second.Start(false));
  ExpectRefusal(second, "Another instance found",
                "Only one instance of Quintessador can be run at the same time.\nQuit.");

  EXPECT_TRUE(first.IsRunning());
  EXPECT_TRUE(first.RoundTrip());
  EXPECT_TRUE(TrayShowsProgramIcon());
  EXPECT_TRUE(MutexExists(kInstanceMutex));
}

TEST_F(Startup, ARunningSiblingRefusesTheStart) {
  win::KernelHandle sibling(CreateMutexA(nullptr, TRUE, kSiblingMutex));
  ASSERT_TRUE(sibling);
  ProgramProcess program;
  ASSERT_TRUE(program.Start(false));
  ExpectRefusal(program, "Lanternwick instance found",
                "Quintessador found that Lanternwick is also run.\n"
                "\t\t\t\t\t   Because Quintessador includes all features of Lanternwick, you are no longer need "
                "Lanternwick.\n"
                "\t\t\t\t\t   Please quit from Lanternwick and run Quintessador again.\n"
                "Quit.");
  sibling.Reset();
  // The probe left nothing behind: without the sibling the program starts.
  EXPECT_FALSE(MutexExists(kSiblingMutex));
  ProgramProcess again;
  EXPECT_TRUE(again.Start());
}

TEST_F(Startup, EachWayOfEndingGivesItsExitCodeAndReleasesTheInstance) {
  struct Case {
    const char* what;
    UINT msg;
    WPARAM wParam;
    DWORD code;
  } cases[] = {
      {"tray menu Quit", WM_COMMAND, ID_APP_QUIT, 1},
      {"close request", WM_CLOSE, 0, 2},
      {"end of the session", WM_ENDSESSION, TRUE, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramProcess program;
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(WaitFor(TrayShowsProgramIcon));
    PostMessageA(program.MainWindow(), c.msg, c.wParam, 0);
    DWORD code = 99;
    ASSERT_TRUE(program.WaitForExit(20000, &code));
    EXPECT_EQ(code, c.code);
    EXPECT_FALSE(MutexExists(kInstanceMutex));
    EXPECT_TRUE(WaitFor([] { return !TrayShowsProgramIcon(); })) << "the tray icon stayed";
  }
}

// After a menu or a box of the program closes, its hidden main window is the
// active one; the keys a person presses next (to a window that seems to be in
// front) end nothing, and neither do the commands a dialog's keys would give.
TEST_F(Startup, NoKeyEndsTheProgramAfterAMenuOrABoxOfItCloses) {
  HelperProcess sample;
  ASSERT_TRUE(sample.Start("SampleApp.exe", {"Sample"}));
  ASSERT_EQ(sample.WaitForWindows(1).size(), 1u);
  const std::string exported = FreshTestFolder("Startup-keys-export") + "\\exported.cfg";
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  const UINT trayMessage = RegisterWindowMessageA("WM_TRAYICON");
  // Open, and taking the keys: a key pressed before the menu's loop runs goes to
  // whatever had the focus, and may reach the next box instead.
  auto inMenu = [&] {
    GUITHREADINFO info{sizeof(info)};
    return GetGUIThreadInfo(GetWindowThreadProcessId(program.MainWindow(), nullptr), &info) &&
           (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE)) != 0;
  };
  auto openMenu = [&] {
    // The keys pressed before are taken first: the program's queue gives a posted
    // request before the input waiting in it, and the menu would get those keys.
    LetFocusSettle();
    WaitForInputIdle(program.Process(), 5000);
    PostMessageA(program.MainWindow(), trayMessage, 0, WM_RBUTTONUP);
    return WaitFor([&] { return program.FindVisibleWindow("#32768") != nullptr && inMenu(); });
  };
  auto menuGone = [&] { return WaitFor([&] { return program.FindVisibleWindow("#32768") == nullptr && !inMenu(); }); };
  auto waitBox = [&](const char* caption) {
    HWND box = nullptr;
    WaitFor([&] { return (box = program.FindVisibleWindow("#32770", caption)) != nullptr; });
    return box;
  };
  struct Route {
    const char* what;
    std::function<bool()> openAndClose;
  } routes[] = {
      {"the tray menu closed with Escape",
       [&] {
         if (!openMenu()) return false;
         PressKey(VK_ESCAPE);
         return menuGone();
       }},
      {"the About box, chosen in the menu and closed with Enter",
       [&] {
         if (!openMenu()) return false;
         PressKey('A');
         HWND about = waitBox("About");
         if (!about) return false;
         PressKey(VK_RETURN);
         return WaitFor([&] { return !IsWindow(about); });
       }},
      {"the export's box closed with Enter",
       [&] {
         if (!openMenu()) return false;
         PressKey(VK_ESCAPE);
         if (!menuGone()) return false;  // else the Escape may close the file dialog
         if (!ChooseFile(program, ID_SETTINGS_EXPORT, exported)) return false;
         HWND box = waitBox("Export settings");
         if (!box) return false;
         PressKey(VK_RETURN);
         return WaitFor([&] { return !IsWindow(box); });
       }},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.what);
    ASSERT_TRUE(route.openAndClose());
    ASSERT_TRUE(program.RoundTrip());
    // The menu made the main window the foreground one, and it stays so.
    EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == program.MainWindow(); }, 3000));
    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);
    PressKeyWithModifiers(VK_F4, false, true, false, false);
    PressKey(VK_MENU);  // a bare Alt: no menu takes the next keys
    PressKey(VK_RETURN);
    ASSERT_TRUE(program.RoundTrip());
    ASSERT_TRUE(program.IsRunning()) << "a key ended the program";
  }
  for (WPARAM command : {IDOK, IDCANCEL}) PostMessageA(program.MainWindow(), WM_COMMAND, command, 0);
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_TRUE(program.IsRunning()) << "a dialog's command ended the program";
  DWORD code = 99;
  PostMessageA(program.MainWindow(), WM_COMMAND, ID_APP_QUIT, 0);
  ASSERT_TRUE(program.WaitForExit(20000, &code));
  EXPECT_EQ(code, 1u);
}

// The end of a window comes from its own thread; sent by another program, or
// posted, it changes nothing: hotkeys, workspaces and Quit go on working.
TEST_F(Startup, DestructionMessagesFromOutsideChangeNothing) {
  HelperProcess sample;
  ASSERT_TRUE(sample.Start("SampleApp.exe", {"Sample"}));
  const std::vector<HWND> windows = sample.WaitForWindows(1);
  ASSERT_EQ(windows.size(), 1u);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  for (UINT msg : {WM_DESTROY, WM_NCDESTROY, WM_INITDIALOG}) {
    SCOPED_TRACE(msg);
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutA(program.MainWindow(), msg, 0, 0, SMTO_NORMAL, 5000, &result));
    PostMessageA(program.MainWindow(), msg, 0, 0);
  }
  ASSERT_TRUE(program.RoundTrip());
  ASSERT_TRUE(IsWindow(program.MainWindow()));
  PressKeyWithModifiers('2', false, false, false, true);
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(windows[0]); })) << "the hotkeys stopped";
  DWORD code = 99;
  PostMessageA(program.MainWindow(), WM_COMMAND, ID_APP_QUIT, 0);
  ASSERT_TRUE(program.WaitForExit(20000, &code)) << "Quit does nothing";
  EXPECT_EQ(code, 1u);
  EXPECT_TRUE(IsWindowVisible(windows[0])) << "the quit left a window hidden";
  ProgramProcess again;
  EXPECT_TRUE(again.Start()) << "the instance was not released";
}

// Requests that come while a window of the program is open bring that one to the
// front instead of opening another on top; Quit ends the program whatever is open,
// and shows the windows of the other workspaces.
TEST_F(Startup, ModalWindowsDoNotPileUpAndQuitEndsWhateverIsOpen) {
  HelperProcess away, here;
  ASSERT_TRUE(away.Start("SampleApp.exe", {"On the first workspace"}));
  const std::vector<HWND> awayWindows = away.WaitForWindows(1);
  ASSERT_EQ(awayWindows.size(), 1u);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  PressKeyWithModifiers('2', false, false, false, true);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(awayWindows[0]); }));
  ASSERT_TRUE(here.Start("SampleApp.exe", {"On the second workspace"}));
  const std::vector<HWND> hereWindows = here.WaitForWindows(1);
  ASSERT_EQ(hereWindows.size(), 1u);

  const UINT trayMessage = RegisterWindowMessageA("WM_TRAYICON");
  auto count = [&](const char* className, const char* title) {
    return ProcessWindows(program.Pid(), className, title, true).size();
  };
  auto fileDialogs = [&] {
    size_t n = 0;
    for (HWND dialog : ProcessWindows(program.Pid(), "#32770", nullptr, true)) n += FileNameEdit(dialog) != nullptr;
    return n;
  };
  struct Kind {
    const char* what;
    UINT command;
    std::function<size_t()> open;
  } kinds[] = {
      {"About box", ID_APP_ABOUT, [&] { return count("#32770", "About"); }},
      {"settings sheet", ID_SETTINGS_SETUP, [&] { return count("#32770", "Quintessador Settings"); }},
      {"file dialog", ID_SETTINGS_EXPORT, fileDialogs},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    for (int i = 0; i < 40; ++i) PostMessageA(program.MainWindow(), WM_COMMAND, kind.command, 0);
    ASSERT_TRUE(WaitFor([&] { return kind.open() >= 1; }));
    ASSERT_TRUE(program.RoundTrip());
    EXPECT_EQ(kind.open(), 1u);
    // Another window in front; the next request brings the open one back.
    ASSERT_TRUE(WaitFor([&] {
      SetForegroundWindow(hereWindows[0]);
      return GetForegroundWindow() == hereWindows[0];
    }));
    PostMessageA(program.MainWindow(), WM_COMMAND, kind.command, 0);
    EXPECT_TRUE(WaitFor([&] {
      DWORD pid = 0;
      GetWindowThreadProcessId(GetForegroundWindow(), &pid);
      return pid == program.Pid();
    })) << "the open one did not come to the front";
    EXPECT_EQ(kind.open(), 1u);
  }
  for (int i = 0; i < 40; ++i) PostMessageA(program.MainWindow(), trayMessage, 0, WM_RBUTTONUP);
  ASSERT_TRUE(WaitFor([&] { return count("#32768", nullptr) >= 1; }));
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_EQ(count("#32768", nullptr), 1u) << "menus piled up";

  PostMessageA(program.MainWindow(), WM_COMMAND, ID_APP_QUIT, 0);
  DWORD code = 99;
  ASSERT_TRUE(program.WaitForExit(20000, &code)) << "Quit did not end the program";
  EXPECT_EQ(code, 1u);
  EXPECT_TRUE(IsWindowVisible(awayWindows[0])) << "the quit left a window hidden";
}

TEST_F(Startup, TheTrayCallbackOpensTheMenuAtTheCursorOnRightButtonUp) {
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  const UINT trayMessage = RegisterWindowMessageA("WM_TRAYICON");
  auto menuWindow = [&] { return program.FindVisibleWindow("#32768"); };

  // Other mouse notifications open nothing.
  for (UINT mouse : {WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_MBUTTONUP}) PostMessageA(program.MainWindow(), trayMessage, 0, mouse);
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_EQ(menuWindow(), nullptr);

  ASSERT_TRUE(MoveCursorTo(600, 400));
  PostMessageA(program.MainWindow(), trayMessage, 0, WM_RBUTTONUP);
  HWND menu = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (menu = menuWindow()) != nullptr; })) << "no menu";
  RECT r;
  GetWindowRect(menu, &r);
  EXPECT_EQ(r.left, 600);
  EXPECT_EQ(r.top, 400);

  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitFor([&] { return menuWindow() == nullptr; })) << "the menu did not close";
  EXPECT_TRUE(program.RoundTrip());
}

TEST_F(Startup, TheAboutBoxOpensFromTheMenuAndClosesWithEscape) {
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  PostMessageA(program.MainWindow(), WM_COMMAND, ID_APP_ABOUT, 0);
  HWND about = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (about = program.FindVisibleWindow("#32770", "About")) != nullptr; }));
  char version[64] = "";
  bool sawVersion = false;
  for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    GetWindowTextA(child, version, sizeof(version));
    if (std::string(version) == "Version 1.3") sawVersion = true;
  }
  EXPECT_TRUE(sawVersion);
  SetForegroundWindow(about);
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == about; }));
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(about); })) << "Escape did not close the About box";
  EXPECT_TRUE(program.RoundTrip());
  EXPECT_TRUE(program.IsRunning());
}

}  // namespace
}  // namespace qs::test
