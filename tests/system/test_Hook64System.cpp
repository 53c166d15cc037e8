// The Handy menu in 64-bit programs, in a 64-bit Wine prefix where 32-bit and
// 64-bit programs run side by side: the 32-bit program starts its 64-bit host, and a
// 64-bit and a 32-bit application each get the same Handy menu in their own
// process; the host runs once, and ends with the program, killed or not, and with
// the feature.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "MenuHookProbes.h"
#include "MouseProbes.h"
#include "menuhook/MenuHook.h"
#include "resource.h"
#include "wintools/HandyMenu.h"
#include "wintools/MenuHost64.h"

namespace qs::test {
namespace {

bool HostRunning() { return MutexExists(QS_MENU_HOST64_MUTEX); }

// The exit code of a process that has ended within the budget; false otherwise.
bool ExitCodeOf(DWORD pid, DWORD budgetMs, DWORD* code) {
  win::KernelHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid));
  if (!process || WaitForSingleObject(process, budgetMs) != WAIT_OBJECT_0) return false;
  return GetExitCodeProcess(process, code) != FALSE;
}

class Hook64System : public testing::Test {
 protected:
  void SetUp() override {
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    appData_ = FreshTestFolder("Hook64-" + name);
    redirect_ = std::make_unique<LocalAppDataOverride>(appData_);
    WriteDefaultsWithRollHotkey(appData_);
    ParkPointer();
  }
  std::string appData_;
  std::unique_ptr<LocalAppDataOverride> redirect_;
};

TEST_F(Hook64System, A64BitApplicationGetsTheHandyMenuFromTheHostWhichEndsWhenTheProgramIsKilled) {
  ASSERT_TRUE(MenuHost64::Needed()) << "not a 64-bit prefix";
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(WaitFor(HostRunning)) << "the 64-bit host did not start";
  SysMenuApplication wide, narrow;
  ASSERT_TRUE(wide.Start("64-bit application", "SysMenuApp64.exe"));
  ASSERT_TRUE(narrow.Start("32-bit application", "SysMenuApp.exe"));

  // Wine 8 ends a hook chain at the first hook whose library cannot be loaded into
  // the process (one of the other bitness) instead of running it on the installing
  // thread as Windows does: there, the 32-bit application's chain starts with the
  // 64-bit host's hooks, installed last, and never reaches the program's. What
  // Windows and Wine agree on is checked for the 64-bit application; the 32-bit one
  // is only reported here (the 32-bit prefix of the other tests covers it).
  ASSERT_TRUE(wide.WaitForLibrary(program.MainWindow()));
  const std::string plain = wide.MenuNow();
  ASSERT_TRUE(AltSpace(wide));
  EXPECT_EQ(wide.ShownMenu(), WithHandy(plain, HandyText(false, false, "Roll Window Up\\tCtrl+R")));
  ASSERT_TRUE(ChooseInHandyMenu(wide, ItemsBesideClose(plain, true), {VK_RIGHT, VK_DOWN}));  // Move to ▸ E-Mail
  EXPECT_TRUE(WaitFor([&] { return !Visible(wide.Window()); })) << "moved away from the workspace on screen";
  EXPECT_TRUE(WaitFor([&] { return wide.MenuNow() == plain; }));
  EXPECT_TRUE(Visible(narrow.Window()));
  const bool narrowReached = narrow.WaitForLibrary(program.MainWindow(), 2000);
  std::printf("the 32-bit application %s the 32-bit library here\n", narrowReached ? "has" : "does not have");

  program.Kill();
  EXPECT_TRUE(WaitFor([] { return !HostRunning(); }, 1000)) << "the host outlived the program";
  ShowWindowAsync(wide.Window(), SW_SHOW);
  ShowWindowAsync(narrow.Window(), SW_SHOW);
}

TEST_F(Hook64System, TheHostRunsOnceAndEndsWhenTold) {
  TestWindow notify("Notify");
  const handy::MenuData data = HandyMenuDataFor({"Work", "Play"}, {}, true);
  std::string error;
  MenuHost64 first, second;
  ASSERT_TRUE(first.Start(notify, data, error)) << error;
  ASSERT_TRUE(WaitFor(HostRunning));
  ASSERT_TRUE(second.Start(notify, data, error)) << error;
  DWORD code = 0;
  EXPECT_TRUE(ExitCodeOf(second.ProcessId(), 10000, &code));
  EXPECT_EQ(code, static_cast<DWORD>(MenuHostRunningAlready));
  EXPECT_TRUE(HostRunning()) << "the first one goes on";

  const DWORD pid = first.ProcessId();
  first.Stop();
  EXPECT_TRUE(ExitCodeOf(pid, 10000, &code));
  EXPECT_EQ(code, static_cast<DWORD>(MenuHostEnded));
  EXPECT_FALSE(HostRunning());
}

TEST_F(Hook64System, TurningTheMenuOffEndsTheHost) {
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(WaitFor(HostRunning));
  const std::string off = appData_ + "\\off.cfg";
  WriteFile(off, "Workspaces.WsNo1=Work\r\nMiscellanious.InsertSystemMenu=0\r\n");
  ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_IMPORT, off));
  HWND box = WaitForDialog(program, [&](HWND d) { return WindowText(d) == "Import settings"; });
  ASSERT_NE(box, nullptr);
  PressButton(box, IDOK);
  EXPECT_TRUE(WaitFor([] { return !HostRunning(); })) << "the host outlived the feature";
  EXPECT_TRUE(program.Quit());
}

}  // namespace
}  // namespace qs::test
