// Window rules with the real program: rules in its settings file, windows of
// helper applications started before it and while it runs, the workspace hotkeys
// pressed with SendInput and everything watched from outside.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Harness.h"
#include "MenuHookProbes.h"
#include "MouseProbes.h"
#include "SheetProbes.h"
#include "resource.h"
#include "workspaces/HiddenWindowsFile.h"

namespace qs::test {
namespace {

class WindowRules : public testing::Test {
 protected:
  void SetUp() override {
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    appData_ = FreshTestFolder("WindowRules-" + name);
    redirect_ = std::make_unique<LocalAppDataOverride>(appData_);
  }

  // Two workspaces, the default hotkeys and these rule lines.
  void WriteRules(const std::vector<std::string>& rules) {
    const std::string folder = appData_ + "\\Quintessador";
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string text = "Workspaces.WsNo1=One\r\nWorkspaces.WsNo2=Two\r\n";
    for (size_t i = 0; i < rules.size(); ++i) text += "Rules.Rule" + std::to_string(i + 1) + "=" + rules[i] + "\r\n";
    WriteFile(folder + "\\settings.cfg", text);
  }
  std::set<HWND> InStateFile() const {
    std::set<HWND> listed;
    for (const HiddenWindow& entry : ParseHiddenWindows(ReadFile(appData_ + "\\Quintessador\\hidden-windows.txt")))
      listed.insert(entry.window);
    return listed;
  }
  // Starts a SampleApp with one window per title (and its options, "--...") and
  // waits until it has made them all and shown each once, visible now or not.
  static std::vector<HWND> Started(HelperProcess& app, const std::vector<std::string>& args) {
    if (!app.Start("SampleApp.exe", args)) return {};
    size_t count = 0;
    for (size_t i = 0; i < args.size(); ++i) {
      if (args[i] == "--slow-show") ++i;  // and its number
      else if (args[i].compare(0, 2, "--") != 0) ++count;
    }
    std::vector<HWND> windows;
    WaitFor([&] {
      windows = ProcessWindows(app.Pid(), "QsSampleWindow", nullptr, false);
      return windows.size() == count &&
             std::all_of(windows.begin(), windows.end(), [](HWND w) { return ShowOrder(w) > 0; });
    });
    if (windows.size() != count) return {};
    // A window is numbered as it is told to show, before it is visible: once its
    // thread answers, the showing is done.
    for (HWND window : windows) RoundTripTo(window);
    return windows;
  }

  std::string appData_;
  std::unique_ptr<LocalAppDataOverride> redirect_;
  ProgramProcess program_;
};

TEST_F(WindowRules, AProgramsNewWindowGoesHiddenToItsWorkspaceAndShowsThere) {
  WriteRules({"workspace 2: program \"sampleapp.EXE\""});
  HelperProcess before;  // already there at start: stays where it is
  const std::vector<HWND> old = Started(before, {"Was there before"});
  ASSERT_EQ(old.size(), 1u);
  ASSERT_TRUE(program_.Start());

  HelperProcess app;
  const std::vector<HWND> ruled = Started(app, {"Ruled mail"});
  ASSERT_EQ(ruled.size(), 1u);
  EXPECT_TRUE(WaitFor([&] { return !Visible(ruled[0]); })) << "the new window stayed on workspace 1";
  ASSERT_TRUE(program_.RoundTrip());
  EXPECT_TRUE(Visible(old[0]));
  EXPECT_TRUE(WaitFor([&] { return InStateFile().count(ruled[0]) == 1; })) << "hidden but not in the state file";

  EXPECT_TRUE(WinKeyUntil('2', [&] { return Visible(ruled[0]) && !Visible(old[0]); }));
  EXPECT_TRUE(WinKeyUntil('1', [&] { return !Visible(ruled[0]) && Visible(old[0]); }));
  EXPECT_TRUE(program_.Quit());
  EXPECT_TRUE(WaitFor([&] { return Visible(ruled[0]); })) << "quitting left the ruled window hidden";
}

// A program that takes its time between making its window and showing it.
TEST_F(WindowRules, AWindowShownLongAfterItWasMadeStillGoesToItsWorkspace) {
  WriteRules({"workspace 2: title \"Slow*\""});
  ASSERT_TRUE(program_.Start());
  HelperProcess app;
  const std::vector<HWND> windows = Started(app, {"--slow-show", "1500", "Slow to show"});
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_TRUE(WaitFor([&] { return !Visible(windows[0]); })) << "the late window stayed on workspace 1";
  WinKey('2');
  EXPECT_TRUE(WaitFor([&] { return Visible(windows[0]); }, 15000));
  EXPECT_TRUE(program_.Quit());
}

TEST_F(WindowRules, AWindowOfTheWorkspaceOnScreenJustStaysAndARuleForAMissingWorkspaceMovesNothing) {
  WriteRules({"workspace 1: title \"Here*\"", "workspace 7: title \"Nowhere*\""});
  ASSERT_TRUE(program_.Start());
  HelperProcess app;
  const std::vector<HWND> windows = Started(app, {"Here", "Nowhere"});
  ASSERT_EQ(windows.size(), 2u);
  ASSERT_TRUE(program_.RoundTrip());
  EXPECT_TRUE(AllHaveVisibility(windows, true));
  EXPECT_TRUE(WinKeyUntil('2', [&] { return AllHaveVisibility(windows, false); }));
  EXPECT_TRUE(WinKeyUntil('1', [&] { return AllHaveVisibility(windows, true); }));
  EXPECT_TRUE(program_.Quit());
}

TEST_F(WindowRules, AnOwnedWindowOfARuledProgramStaysWithItsOwner) {
  WriteRules({"workspace 2: title \"Ruled*\""});
  ASSERT_TRUE(program_.Start());
  HelperProcess withDialog;
  const std::vector<HWND> pair = Started(withDialog, {"--owned", "Owner on workspace 1", "Ruled dialog"});
  ASSERT_EQ(pair.size(), 2u);
  HelperProcess app;
  const std::vector<HWND> free = Started(app, {"Ruled window"});
  ASSERT_EQ(free.size(), 1u);
  // Reported after the owned one: once it is hidden, the owned one has been decided on.
  EXPECT_TRUE(WaitFor([&] { return !Visible(free[0]); }));
  ASSERT_TRUE(program_.RoundTrip());
  EXPECT_TRUE(AllHaveVisibility(pair, true)) << "the dialog went away from its owner";
  EXPECT_TRUE(program_.Quit());
}

// Sticky from the first appearance, and at start for the windows already there.
TEST_F(WindowRules, StickyWindowsStayOverSwitchesWhetherTheyCameBeforeOrAfterTheStart) {
  WriteRules({"sticky: title \"Note*\""});
  HelperProcess before;
  const std::vector<HWND> early = Started(before, {"Note early", "Plain early"});
  ASSERT_EQ(early.size(), 2u);
  ASSERT_TRUE(program_.Start());
  HelperProcess after;
  const std::vector<HWND> late = Started(after, {"Note late", "Plain late"});
  ASSERT_EQ(late.size(), 2u);
  ASSERT_TRUE(program_.RoundTrip());

  const std::vector<HWND> notes = {ProcessWindows(before.Pid(), nullptr, "Note early", false).at(0),
                                   ProcessWindows(after.Pid(), nullptr, "Note late", false).at(0)};
  const std::vector<HWND> plain = {ProcessWindows(before.Pid(), nullptr, "Plain early", false).at(0),
                                   ProcessWindows(after.Pid(), nullptr, "Plain late", false).at(0)};
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(WinKeyUntil('2', [&] { return AllHaveVisibility(plain, false); })) << "round " << round;
    ASSERT_TRUE(program_.RoundTrip());
    EXPECT_TRUE(AllHaveVisibility(notes, true)) << "round " << round;
    ASSERT_TRUE(WinKeyUntil('1', [&] { return AllHaveVisibility(plain, true); })) << "round " << round;
    EXPECT_TRUE(AllHaveVisibility(notes, true)) << "round " << round;
  }
  EXPECT_TRUE(program_.Quit());
}

// Left alone: neither hidden nor shown by a switch, not in the state file, and
// after Quit as it was; the mouse gestures pass over it to the window.
TEST_F(WindowRules, AnIgnoredWindowIsLeftVisibleAndUntouchedAndGetsItsAltDrag) {
  WriteRules({"ignore: title \"Left alone*\""});
  HelperProcess before;
  const std::vector<HWND> early = Started(before, {"Left alone early"});
  ASSERT_EQ(early.size(), 1u);
  ASSERT_TRUE(program_.Start());
  ASSERT_TRUE(ParkPointer());
  HelperProcess after;
  const std::vector<HWND> late = Started(after, {"Left alone late", "Ordinary"});
  ASSERT_EQ(late.size(), 2u);
  const HWND ordinary = ProcessWindows(after.Pid(), nullptr, "Ordinary", false).at(0);
  const std::vector<HWND> alone = {early[0], ProcessWindows(after.Pid(), nullptr, "Left alone late", false).at(0)};
  ASSERT_TRUE(program_.RoundTrip());
  const long shownEarly = ShowOrder(alone[0]), shownLate = ShowOrder(alone[1]);

  ASSERT_TRUE(WinKeyUntil('2', [&] { return !Visible(ordinary); }));
  ASSERT_TRUE(program_.RoundTrip());
  EXPECT_TRUE(AllHaveVisibility(alone, true));
  EXPECT_TRUE(WaitFor([&] { return InStateFile().count(ordinary) == 1; }));
  EXPECT_EQ(InStateFile().count(alone[0]) + InStateFile().count(alone[1]), 0u);
  ASSERT_TRUE(WinKeyUntil('1', [&] { return Visible(ordinary); }));
  ASSERT_TRUE(program_.RoundTrip());

  // Hidden by its own program while the workspace is left, it stays hidden: nobody
  // took it along.
  ShowWindow(alone[1], SW_HIDE);
  ASSERT_TRUE(WinKeyUntil('2', [&] { return !Visible(ordinary); }));
  ASSERT_TRUE(WinKeyUntil('1', [&] { return Visible(ordinary); }));
  ASSERT_TRUE(program_.RoundTrip());
  EXPECT_FALSE(Visible(alone[1]));
  ShowWindow(alone[1], SW_SHOW);
  const long shownAgain = ShowOrder(alone[1]);

  // The Alt drag reaches a window of the test's own, which a rule leaves alone too.
  const RECT place{200, 150, 600, 410};
  MouseLogWindow window("Left alone, logging", place);
  window.RefuseBareAlt();  // the test looks at the mouse, not at what Alt does
  ASSERT_TRUE(window.Activate());
  {
    SendKey(VK_MENU, true);
    DragWith(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, {350, 300}, {420, 260});
    SendKey(VK_MENU, false);
  }
  EXPECT_TRUE(WaitFor([&] { return window.Log().leftDowns == 1 && window.Log().leftUps == 1; }))
      << "downs " << window.Log().leftDowns << ", ups " << window.Log().leftUps;
  ASSERT_TRUE(program_.RoundTrip());
  EXPECT_TRUE(SameRect(window.Rect(), place)) << "the window was moved";

  EXPECT_TRUE(program_.Quit());
  EXPECT_TRUE(AllHaveVisibility(alone, true));
  EXPECT_EQ(ShowOrder(alone[0]), shownEarly) << "shown by the program";
  EXPECT_EQ(ShowOrder(alone[1]), shownAgain) << "shown by the program";
  EXPECT_GT(shownAgain, shownLate);
}

// Rules come in with an import, bad rule lines skipped and counted, and are in
// force at once; an export writes them out again.
TEST_F(WindowRules, ImportedRulesAreInForceAtOnceAndAnExportCarriesThem) {
  ASSERT_TRUE(program_.Start());  // with no rules: nothing watches new windows yet
  const std::string import = appData_ + "\\import.cfg", exported = appData_ + "\\export.cfg";
  WriteFile(import,
            "Workspaces.WsNo1=One\r\nWorkspaces.WsNo2=Two\r\n"
            "Rules.Rule1=workspace 2: title \"Imported*\"\r\n"
            "Rules.Rule2=workspace 2 program \"no colon.exe\"\r\n"
            "Rules.Rule3=ignore: class \"Kept\"\r\n");
  ASSERT_TRUE(ChooseFile(program_, ID_SETTINGS_IMPORT, import)) << "no file dialog";
  HWND box = WaitForDialog(program_, [](HWND d) { return WindowText(d) == "Import settings"; });
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(MessageBoxText(box),
            "The settings were imported, but 1 line of the file could not be read and was skipped:\n"
            "Invalid rule in configuration file: workspace 2 program \"no colon.exe\"");
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(program_.RoundTrip());

  HelperProcess app;
  const std::vector<HWND> windows = Started(app, {"Imported rule's window"});
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_TRUE(WaitFor([&] { return !Visible(windows[0]); })) << "the imported rule is not in force";

  ASSERT_TRUE(ChooseFile(program_, ID_SETTINGS_EXPORT, exported)) << "no file dialog";
  box = WaitForDialog(program_, [](HWND d) { return WindowText(d) == "Export settings"; });
  ASSERT_NE(box, nullptr);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  const std::string text = ReadFile(exported);
  EXPECT_NE(text.find("\r\n\r\nRules.Rule1=workspace 2: title \"Imported*\"\r\n"
                      "Rules.Rule2=ignore: class \"Kept\"\r\n"),
            std::string::npos)
      << text;
  EXPECT_TRUE(program_.Quit());
}

// The Handy menu's entry makes the rule for the window's program with the workspace
// on screen, and saves it: the program's next window, started while another
// workspace is on screen, goes there.
TEST_F(WindowRules, TheHandyMenuEntryPutsTheProgramsNextWindowsOnTheWorkspaceOnScreen) {
  WriteRules({"sticky: title \"unrelated\""});
  ASSERT_TRUE(program_.Start());
  SysMenuApplication app;
  ASSERT_TRUE(app.Start("First of its program"));
  ASSERT_TRUE(app.WaitForLibrary(program_.MainWindow()));
  const int above = ItemsBesideClose(app.MenuNow(), true);
  ASSERT_GT(above, 0);
  ASSERT_TRUE(WinKeyUntil('2', [&] { return !Visible(app.Window()); }));
  ASSERT_TRUE(WinKeyUntil('1', [&] { return Visible(app.Window()); }));
  ASSERT_TRUE(program_.RoundTrip());

  ASSERT_TRUE(AltSpace(app));
  // Sticky Window, Always on Top, the roll entry, then the rule's entry.
  ASSERT_TRUE(ChooseInHandyMenu(app, above, {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}));
  const std::string file = appData_ + "\\Quintessador\\settings.cfg";
  EXPECT_TRUE(WaitFor([&] {
    return ReadFile(file).find("Rules.Rule1=workspace 1: program \"SysMenuApp.exe\"\r\n"
                               "Rules.Rule2=sticky: title \"unrelated\"") != std::string::npos;
  })) << ReadFile(file);
  ASSERT_TRUE(program_.RoundTrip());
  EXPECT_TRUE(Visible(app.Window())) << "the window itself stays where it is";

  ASSERT_TRUE(WinKeyUntil('2', [&] { return !Visible(app.Window()); }));
  ASSERT_TRUE(program_.RoundTrip());
  // Hidden at once, it may never be seen visible from here: it must show on workspace 1.
  HelperProcess second;
  ASSERT_TRUE(second.Start("SysMenuApp.exe", {"Second of its program"}));
  HWND window = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<HWND> windows = ProcessWindows(second.Pid(), nullptr, "Second of its program", false);
    window = windows.empty() ? nullptr : windows[0];
    return window != nullptr;
  }));
  ASSERT_TRUE(RoundTripTo(window));
  ASSERT_TRUE(program_.RoundTrip());
  EXPECT_TRUE(WaitFor([&] { return !Visible(window); })) << "the new window stayed on workspace 2";
  EXPECT_TRUE(WinKeyUntil('1', [&] { return Visible(window) && Visible(app.Window()); }));
  EXPECT_TRUE(program_.Quit());
}

TEST_F(WindowRules, ARuleMadeFromAWindowsMenuWhileTheSheetIsOpenOutlivesTheSheetsOK) {
  WriteRules({"sticky: title \"unrelated\""});
  ASSERT_TRUE(program_.Start());
  SysMenuApplication app;
  ASSERT_TRUE(app.Start("Ruled while the sheet is open"));
  ASSERT_TRUE(app.WaitForLibrary(program_.MainWindow()));
  const int above = ItemsBesideClose(app.MenuNow(), true);
  ASSERT_GT(above, 0);
  const HWND sheet = sheet_test::OpenSheet(program_);
  ASSERT_NE(sheet, nullptr);

  ASSERT_TRUE(AltSpace(app));
  ASSERT_TRUE(ChooseInHandyMenu(app, above, {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}));  // the rule's entry
  const std::string file = appData_ + "\\Quintessador\\settings.cfg";
  const char rules[] = "Rules.Rule1=workspace 1: program \"SysMenuApp.exe\"\r\nRules.Rule2=sticky: title \"unrelated\"";
  ASSERT_TRUE(WaitFor([&] { return ReadFile(file).find(rules) != std::string::npos; })) << ReadFile(file);

  sheet_test::PressSheetButton(sheet, PSBTN_OK);
  ASSERT_TRUE(sheet_test::WaitUntilGone(sheet));
  ASSERT_TRUE(program_.RoundTrip());
  EXPECT_NE(ReadFile(file).find(rules), std::string::npos) << "the sheet's OK wrote over the new rule\n" << ReadFile(file);
  EXPECT_TRUE(program_.Quit());
}

}  // namespace
}  // namespace qs::test
