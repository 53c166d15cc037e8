// The settings sheet of the real program, opened and worked as a person does: a
// double click on the tray icon, the pages' buttons, the name dialog, the hotkey
// field and its boxes, OK and Cancel; what follows is read from the settings file,
// the registry, the running workspaces and the hotkeys.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "MouseProbes.h"
#include "NotifyProbes.h"
#include "SheetProbes.h"
#include "resource.h"
#include "settings/CommandNames.h"
#include "settings/SettingsFile.h"
#include "app/SettingsStorage.h"
#include "settings_ui/AutoStart.h"

namespace qs::test {
namespace {

using namespace sheet_test;

const char kPopupClass[] = "QsPopupAlarmWindow";
const char kCardClass[] = "QsQuickInfoWindow";

std::string RunValue() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
  char data[600] = "";
  DWORD size = sizeof(data), type = 0;
  const LONG result = RegQueryValueExA(key, kRunValueName, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return "<none>";
  return type == REG_SZ ? std::string(data) : "<not a string>";
}

class SettingsSheetSystem : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshTestFolder("SheetSystem-" +
                              std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    appData_ = std::make_unique<LocalAppDataOverride>(folder_);
    notify_test::MoveMouseTo(POINT{5, 5});
    SetAutoStartEntry(false);
  }
  void TearDown() override {
    program.Quit();
    SetAutoStartEntry(false);  // the desktop's profile is shared by the whole run
  }

  std::string SettingsPath() const { return folder_ + "\\Quintessador\\settings.cfg"; }
  void WriteSettings(const Settings& s) {
    CreateDirectoryA((folder_ + "\\Quintessador").c_str(), nullptr);
    WriteSettingsFile(s, SettingsPath());
  }
  Settings SavedSettings() const {
    Settings s;
    EXPECT_EQ(LoadSettingsFile(SettingsPath(), s), "");
    return s;
  }
  // Starts the program with a window of the first workspace to watch.
  void StartWithSample() {
    ASSERT_TRUE(sample_.Start("SampleApp.exe", {"Sheet sample"}));
    const std::vector<HWND> windows = sample_.WaitForWindows(1);
    ASSERT_EQ(windows.size(), 1u);
    sampleWindow_ = windows.front();
    ASSERT_TRUE(program.Start());
  }
  bool SampleVisible() const { return IsWindowVisible(sampleWindow_) != FALSE; }

  // The workspaces page's name dialog after a click on Add or Edit...
  HWND NameDialogAfter(HWND page, int button) {
    Click(page, button);
    return WaitForProgramDialog(program, kNameCaption);
  }
  void EnterName(HWND dialog, const std::string& name) {
    TypeText(GetDlgItem(dialog, IDC_WORKSPACE_NAME_EDIT), name);
    Click(dialog, IDOK);
  }
  // The text and caption of the next message box; it is closed with OK.
  std::pair<std::string, std::string> AnswerMessageBox() {
    HWND box = WaitForMessageBox(program);
    if (!box) return {"<no box>", ""};
    std::pair<std::string, std::string> seen{WindowText(box), MessageBoxText(box)};
    PressButton(box, IDOK);
    WaitUntilGone(box);
    return seen;
  }

  std::string folder_;
  std::unique_ptr<LocalAppDataOverride> appData_;
  ProgramProcess program;
  HelperProcess sample_;
  HWND sampleWindow_ = nullptr;
};

TEST_F(SettingsSheetSystem, ADoubleClickOnTheTrayIconOpensOneSheetOnTheWorkspacesPageAndCancelKeepsTheFile) {
  Settings s;
  s.SetDefaults();
  WriteSettings(s);
  const std::string before = ReadFile(SettingsPath());
  ASSERT_TRUE(program.Start());
  HWND sheet = OpenSheet(program);
  ASSERT_TRUE(sheet);
  HWND page = CurrentPage(sheet);
  EXPECT_EQ(ClassName(GetDlgItem(page, IDC_WORKSPACES_LIST)), "ListBox") << "the workspaces page first";
  // A second request while it is open opens nothing.
  DoubleClickTrayIcon(program);
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_EQ(ProcessWindows(program.Pid(), "#32770", kSheetCaption, true).size(), 1u);

  Click(page, IDC_WORKSPACES_REMOVE);  // an edit that Cancel throws away
  PressSheetButton(sheet, PSBTN_CANCEL);
  ASSERT_TRUE(WaitUntilGone(sheet));
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_EQ(ReadFile(SettingsPath()), before);
}

// The sheet's own messages, posted by another program or sent from it, with stray
// pointers where they take one: dropped, and the sheet goes on as it was.
TEST_F(SettingsSheetSystem, PropertySheetMessagesFromOutsideAreDropped) {
  ASSERT_TRUE(program.Start());
  HWND sheet = OpenSheet(program, IDD_SETTINGS_KEYBOARD);
  ASSERT_TRUE(sheet);
  HWND page = CurrentPage(sheet);
  ASSERT_TRUE(GetDlgItem(page, IDC_KEYBOARD_LIST));
  const LPARAM stray = 0x1234;
  const struct {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
  } messages[] = {
      {PSM_ADDPAGE, 0, stray},         {PSM_REMOVEPAGE, 0, stray},      {PSM_SETCURSEL, 0, stray},
      {PSM_SETTITLEA, 0, stray},       {PSM_SETFINISHTEXTA, 0, stray},  {PSM_INSERTPAGE, 0, stray},
      {PSM_SETHEADERTITLEA, 0, stray}, {PSM_PRESSBUTTON, PSBTN_CANCEL, 0}, {PSM_SETCURSELID, 0, IDD_SETTINGS_MISC},
  };
  for (const auto& m : messages) {
    PostMessageA(sheet, m.msg, m.wParam, m.lParam);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(sheet, m.msg, m.wParam, m.lParam, SMTO_NORMAL, 5000, &result);
  }
  ASSERT_TRUE(program.RoundTrip());
  ASSERT_TRUE(program.IsRunning());
  ASSERT_TRUE(IsWindowVisible(sheet)) << "a message from outside closed the sheet";
  EXPECT_EQ(CurrentPage(sheet), page) << "a message from outside turned the page";
  DWORD_PTR tabs = 0;
  SendMessageTimeoutA(TabControl(sheet), TCM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 5000, &tabs);
  EXPECT_EQ(tabs, 6u);  // every page still there
  // The sheet's own buttons still work.
  PressSheetButton(sheet, PSBTN_OK);
  ASSERT_TRUE(WaitUntilGone(sheet));
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_TRUE(FileExists(SettingsPath())) << "OK did not apply";
}

TEST_F(SettingsSheetSystem, NamesAddedRenamedMovedAndRemovedOnThePageReachTheFileAndTheWorkspaces) {
  StartWithSample();
  // A window on E-Mail and one on Entertainment besides the sample on Work.
  HelperProcess mail, fun;
  ASSERT_TRUE(WinKeyUntil('2', [&] { return !SampleVisible(); }));
  ASSERT_TRUE(mail.Start("SampleApp.exe", {"Mail sample"}));
  const std::vector<HWND> mailWindows = mail.WaitForWindows(1);
  ASSERT_EQ(mailWindows.size(), 1u);
  ASSERT_TRUE(WinKeyUntil('4', [&] { return !AllHaveVisibility(mailWindows, true); }));
  ASSERT_TRUE(fun.Start("SampleApp.exe", {"Fun sample"}));
  const std::vector<HWND> funWindows = fun.WaitForWindows(1);
  ASSERT_EQ(funWindows.size(), 1u);
  ASSERT_TRUE(WinKeyUntil('1', [&] { return SampleVisible() && AllHaveVisibility(funWindows, false); }));

  HWND sheet = OpenSheet(program);
  ASSERT_TRUE(sheet);
  HWND page = CurrentPage(sheet);
  HWND list = GetDlgItem(page, IDC_WORKSPACES_LIST);

  HWND dialog = NameDialogAfter(page, IDC_WORKSPACES_ADD);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(ControlText(GetDlgItem(dialog, IDC_WORKSPACE_NAME_EDIT)), "New Workspace");
  // The proposal is selected: what the user types replaces it.
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == dialog; }));
  PressKeyWithModifiers('G', false, false, true, false);
  for (char key : std::string("AMES")) PressKey(key);
  EXPECT_TRUE(WaitFor([&] { return ControlText(GetDlgItem(dialog, IDC_WORKSPACE_NAME_EDIT)) == "Games"; }))
      << ControlText(GetDlgItem(dialog, IDC_WORKSPACE_NAME_EDIT));
  EnterName(dialog, "Games");
  ASSERT_TRUE(WaitUntilGone(dialog));

  ClickListBoxRow(list, 1, true);  // a double click on E-Mail edits it
  dialog = WaitForProgramDialog(program, kNameCaption);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(ControlText(GetDlgItem(dialog, IDC_WORKSPACE_NAME_EDIT)), "E-Mail");
  EnterName(dialog, "Mail");
  ASSERT_TRUE(WaitUntilGone(dialog));

  ClickListBoxRow(list, 2);  // Internet to the top
  Click(page, IDC_WORKSPACES_UP);
  Click(page, IDC_WORKSPACES_UP);
  ClickListBoxRow(list, 3);  // Entertainment goes
  Click(page, IDC_WORKSPACES_REMOVE);
  ASSERT_TRUE(WaitFor([&] { return ListBoxRows(list).size() == 4; }));
  EXPECT_EQ(ListBoxRows(list), (std::vector<std::string>{"Internet", "Work", "Mail", "Games"}));

  PressSheetButton(sheet, PSBTN_OK);
  ASSERT_TRUE(WaitUntilGone(sheet));
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_EQ(SavedSettings().Workspaces, (std::vector<std::string>{"Internet", "Work", "Mail", "Games"}));

  // The windows went with their workspaces: Work, on screen, is the second now; the
  // renamed E-Mail the third; Entertainment's window joined the last one.
  EXPECT_TRUE(SampleVisible());
  ASSERT_TRUE(WinKeyUntil('3', [&] { return !SampleVisible() && AllHaveVisibility(mailWindows, true); }));
  HWND popup = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (popup = program.FindVisibleWindow(kPopupClass)) != nullptr; }));
  const RECT r = notify_test::WindowRect(popup);
  EXPECT_EQ(r.right - r.left, TextExtent("Lucida Sans", 23, "Mail").cx + 50);
  EXPECT_TRUE(
      WinKeyUntil('4', [&] { return AllHaveVisibility(funWindows, true) && AllHaveVisibility(mailWindows, false); }));
  EXPECT_TRUE(WinKeyUntil('2', [&] { return SampleVisible() && AllHaveVisibility(funWindows, false); }));
}

TEST_F(SettingsSheetSystem, ADuplicateNameAndAnEmptyListAreRefusedWithTheirMessages) {
  ASSERT_TRUE(program.Start());
  HWND sheet = OpenSheet(program);
  ASSERT_TRUE(sheet);
  HWND page = CurrentPage(sheet);
  HWND dialog = NameDialogAfter(page, IDC_WORKSPACES_ADD);
  ASSERT_TRUE(dialog);
  EnterName(dialog, "Work");
  EXPECT_EQ(AnswerMessageBox(),
            std::make_pair(std::string("Name already exists"),
                           std::string("This name already exists.\nEvery workspace needs a name of its own.")));
  EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog stays for another name";
  PressButton(dialog, IDCANCEL);
  ASSERT_TRUE(WaitUntilGone(dialog));

  HWND list = GetDlgItem(page, IDC_WORKSPACES_LIST);
  for (int i = 0; i < 4; ++i) Click(page, IDC_WORKSPACES_REMOVE);
  ASSERT_TRUE(WaitFor([&] { return ListBoxRows(list).empty(); }));
  const std::pair<std::string, std::string> empty{"There are no workspaces",
                                                  "You should specify at least one workspace"};
  TurnToPage(sheet, IDD_SETTINGS_KEYBOARD, false);  // another tab
  EXPECT_EQ(AnswerMessageBox(), empty);
  EXPECT_EQ(CurrentPage(sheet), page);
  PressSheetButton(sheet, PSBTN_OK);
  EXPECT_EQ(AnswerMessageBox(), empty);
  EXPECT_TRUE(IsWindowVisible(sheet)) << "OK is refused too";
  PressSheetButton(sheet, PSBTN_CANCEL);
  ASSERT_TRUE(WaitUntilGone(sheet));
}

TEST_F(SettingsSheetSystem, WinKAssignedThroughTheFieldAndTheWinBoxSwitchesAndClearTakesAHotkeyAway) {
  StartWithSample();
  HWND sheet = OpenSheet(program, IDD_SETTINGS_KEYBOARD);
  ASSERT_TRUE(sheet);
  HWND page = CurrentPage(sheet);
  HWND list = GetDlgItem(page, IDC_KEYBOARD_LIST);
  ASSERT_EQ(ClassName(list), "SysListView32");
  ASSERT_TRUE(SelectListViewRow(program, list, 11));
  ASSERT_EQ(ListViewText(program, list, 11, 0), "Next workspace");
  EXPECT_TRUE(Checked(page, IDC_KEYBOARD_CTRL));  // Ctrl+Alt+Right

  // Into the field with the mouse, then the keys: the field records what is
  // pressed, its Ctrl and Alt tick their boxes.
  SetForegroundWindow(sheet);
  ASSERT_TRUE(notify_test::ClickAt(notify_test::Centre(notify_test::WindowRect(GetDlgItem(page, IDC_KEYBOARD_HOTKEY)))));
  ASSERT_TRUE(program.RoundTrip());
  PressKeyWithModifiers('R', true, true, false, false);
  ASSERT_TRUE(WaitFor([&] { return ListViewText(program, list, 11, 1) == "Ctrl+Alt+R"; }))
      << ListViewText(program, list, 11, 1);
  EXPECT_TRUE(Checked(page, IDC_KEYBOARD_CTRL) && Checked(page, IDC_KEYBOARD_ALT) && !Checked(page, IDC_KEYBOARD_WIN));
  PressKey('K');
  ASSERT_TRUE(WaitFor([&] { return ListViewText(program, list, 11, 1) == "K"; }))
      << ListViewText(program, list, 11, 1);
  EXPECT_FALSE(Checked(page, IDC_KEYBOARD_CTRL) || Checked(page, IDC_KEYBOARD_ALT));
  Click(page, IDC_KEYBOARD_WIN);
  EXPECT_TRUE(WaitFor([&] { return ListViewText(program, list, 11, 1) == "Win+K"; }));

  ASSERT_TRUE(SelectListViewRow(program, list, 13));  // Move active window to, Win+A
  Click(page, IDC_KEYBOARD_CLEAR);
  EXPECT_TRUE(WaitFor([&] { return ListViewText(program, list, 13, 1).empty(); }));
  PressSheetButton(sheet, PSBTN_OK);
  ASSERT_TRUE(WaitUntilGone(sheet));
  ASSERT_TRUE(program.RoundTrip());

  const Settings saved = SavedSettings();
  bool winK = false;
  for (const Hotkey& h : saved.Hotkeys) {
    EXPECT_NE(h.command, 13) << "cleared";
    if (h.command == 11) winK = h.key == 'K' && h.modifiers == ModWin;
  }
  EXPECT_TRUE(winK);
  WinKey('K');
  EXPECT_TRUE(WaitFor([&] { return !SampleVisible(); })) << "Win+K switched to the next workspace";
}

// Typed into the field as a person does: a bare letter, and a combination another
// command has, are refused at OK with a message that names them; the sheet stays
// open on the row until they are put right.
TEST_F(SettingsSheetSystem, ABareLetterAndATakenCombinationAreRefusedAtOk) {
  ASSERT_TRUE(program.Start());
  const std::string before = ReadFile(SettingsPath());
  HWND sheet = OpenSheet(program, IDD_SETTINGS_KEYBOARD);
  ASSERT_TRUE(sheet);
  HWND page = CurrentPage(sheet);
  HWND list = GetDlgItem(page, IDC_KEYBOARD_LIST);
  HWND field = GetDlgItem(page, IDC_KEYBOARD_HOTKEY);
  auto typeInto = [&](int row, WORD key, bool shift) {
    ASSERT_TRUE(SelectListViewRow(program, list, row));
    SetForegroundWindow(sheet);
    ASSERT_TRUE(notify_test::ClickAt(notify_test::Centre(notify_test::WindowRect(field))));
    ASSERT_TRUE(program.RoundTrip());
    PressKeyWithModifiers(key, false, false, shift, false);
    ASSERT_TRUE(WaitFor([&] { return !ListViewText(program, list, row, 1).empty(); }));
  };
  auto refusalAtOk = [&] {
    PressSheetButton(sheet, PSBTN_OK);
    HWND box = WaitForDialog(program, [](HWND d) { return WindowText(d) == "Keyboard"; });
    if (!box) return std::string("<no box>");
    const std::string text = MessageBoxText(box);
    PressButton(box, IDOK);
    WaitUntilGone(box);
    return text;
  };
  typeInto(WindowRollCommandId, 'R', false);
  EXPECT_EQ(refusalAtOk(),
            "R types a character: as a hotkey it would no longer reach any program. Add Ctrl, Alt or Win to the "
            "hotkey of \"Roll up/down window\".");
  EXPECT_TRUE(IsWindowVisible(sheet));
  typeInto(WindowRollCommandId, VK_F6, true);
  typeInto(SettingsCommandId, VK_F6, true);
  EXPECT_EQ(refusalAtOk(), "Shift+F6 is the hotkey of \"Roll up/down window\" already. Choose another one for "
                           "\"Settings\".");
  EXPECT_EQ(ListViewSelection(list), SettingsCommandId);
  ASSERT_TRUE(IsWindowVisible(sheet));
  EXPECT_EQ(ReadFile(SettingsPath()), before) << "applied all the same";
  Click(page, IDC_KEYBOARD_CLEAR);
  PressSheetButton(sheet, PSBTN_OK);
  ASSERT_TRUE(WaitUntilGone(sheet));
  ASSERT_TRUE(program.RoundTrip());
  bool shiftF6 = false;
  for (const Hotkey& h : SavedSettings().Hotkeys) {
    EXPECT_NE(h.command, SettingsCommandId);
    if (h.command == WindowRollCommandId) shiftF6 = h.key == VK_F6 && h.modifiers == ModShift;
  }
  EXPECT_TRUE(shiftF6);
}

TEST_F(SettingsSheetSystem, TheAutostartBoxWritesAndRemovesTheQuotedRunValue) {
  ASSERT_TRUE(program.Start());
  HWND sheet = OpenSheet(program, IDD_SETTINGS_MISC);
  ASSERT_TRUE(sheet);
  // The defaults' flag is on, but the start-up list has no entry: the box says so.
  EXPECT_FALSE(Checked(CurrentPage(sheet), IDC_MISC_AUTOSTART));
  Click(CurrentPage(sheet), IDC_MISC_AUTOSTART);
  ASSERT_TRUE(WaitFor([&] { return Checked(CurrentPage(sheet), IDC_MISC_AUTOSTART); }));
  PressSheetButton(sheet, PSBTN_OK);
  ASSERT_TRUE(WaitUntilGone(sheet));
  ASSERT_TRUE(program.RoundTrip());
  const std::string value = RunValue();
  EXPECT_EQ(CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, value.c_str(), -1,
                           ("\"" + ProgramPath() + "\"").c_str(), -1),
            CSTR_EQUAL)
      << value;
  EXPECT_TRUE(SavedSettings().AutoStartWithOS);

  sheet = OpenSheet(program, IDD_SETTINGS_MISC);
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(Checked(CurrentPage(sheet), IDC_MISC_AUTOSTART));
  Click(CurrentPage(sheet), IDC_MISC_AUTOSTART);
  ASSERT_TRUE(WaitFor([&] { return !Checked(CurrentPage(sheet), IDC_MISC_AUTOSTART); }));
  PressSheetButton(sheet, PSBTN_OK);
  ASSERT_TRUE(WaitUntilGone(sheet));
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_EQ(RunValue(), "<none>");
  EXPECT_FALSE(SavedSettings().AutoStartWithOS);
}

// Dark text pixels of the card's right half: the hotkeys.
int CardHotkeyInk(const ProgramProcess& program) {
  HWND card = nullptr;
  const UINT trayMessage = RegisterWindowMessageA("WM_TRAYICON");
  PostMessageA(program.MainWindow(), trayMessage, 0, WM_LBUTTONDOWN);
  PostMessageA(program.MainWindow(), trayMessage, 0, WM_LBUTTONUP);
  if (!WaitFor([&] { return (card = program.FindVisibleWindow(kCardClass)) != nullptr && notify_test::Opacity(card) > 0; },
               GetDoubleClickTime() * 2 + 5000)) {
    return -1;
  }
  program.RoundTrip();
  WaitFor([] { return false; }, 200);  // painted
  const RECT r = notify_test::WindowRect(card);
  const int ink = ScreenShot(RECT{r.left + 150, r.top + 30, r.right - 4, r.bottom - 4}).Count(RGB(0, 0, 0), 90);
  // Hidden again, so the next showing paints afresh.
  HWND sheet = OpenSheet(program);
  if (sheet) PressSheetButton(sheet, PSBTN_CANCEL);
  WaitUntilGone(sheet);
  return ink;
}

TEST_F(SettingsSheetSystem, AHotkeyHeldByAnotherProgramIsMarkedUntilItIsFreeAndAppliedAgain) {
  HelperProcess holder;
  ASSERT_TRUE(holder.Start("HotkeyHolder.exe", {std::to_string(MOD_CONTROL | MOD_ALT), std::to_string(VK_F9)}));
  ASSERT_EQ(holder.WaitForWindows(1).size(), 1u);
  Settings s;
  s.SetDefaults();
  for (Hotkey& h : s.Hotkeys) {
    if (h.command == 11) h = Hotkey{11, VK_F9, ModCtrl | ModAlt};
  }
  WriteSettings(s);
  StartWithSample();

  HWND sheet = OpenSheet(program, IDD_SETTINGS_KEYBOARD);
  ASSERT_TRUE(sheet);
  HWND list = GetDlgItem(CurrentPage(sheet), IDC_KEYBOARD_LIST);
  EXPECT_EQ(ListViewText(program, list, 11, 1), "Ctrl+Alt+F9 (in use by another program)");
  EXPECT_EQ(ListViewText(program, list, 10, 1), "Ctrl+Alt+Left");
  PressSheetButton(sheet, PSBTN_CANCEL);
  ASSERT_TRUE(WaitUntilGone(sheet));
  const int markedInk = CardHotkeyInk(program);

  holder.Kill();
  ASSERT_TRUE(holder.WaitForExit(10000));
  // Still marked until the bindings are registered again: OK without a change does it.
  sheet = OpenSheet(program, IDD_SETTINGS_KEYBOARD);
  ASSERT_TRUE(sheet);
  list = GetDlgItem(CurrentPage(sheet), IDC_KEYBOARD_LIST);
  EXPECT_EQ(ListViewText(program, list, 11, 1), "Ctrl+Alt+F9 (in use by another program)");
  PressSheetButton(sheet, PSBTN_OK);
  ASSERT_TRUE(WaitUntilGone(sheet));

  sheet = OpenSheet(program, IDD_SETTINGS_KEYBOARD);
  ASSERT_TRUE(sheet);
  list = GetDlgItem(CurrentPage(sheet), IDC_KEYBOARD_LIST);
  EXPECT_EQ(ListViewText(program, list, 11, 1), "Ctrl+Alt+F9");
  PressSheetButton(sheet, PSBTN_CANCEL);
  ASSERT_TRUE(WaitUntilGone(sheet));
  const int plainInk = CardHotkeyInk(program);
  // The mark is some thirty more characters of the card's bold hotkey text.
  EXPECT_GT(markedInk, plainInk + 150) << markedInk << " against " << plainInk;

  PressKeyWithModifiers(VK_F9, true, true, false, false);
  EXPECT_TRUE(WaitFor([&] { return !SampleVisible(); })) << "Ctrl+Alt+F9 switched to the next workspace";
}

// The orange pixels of the program's icon in the notification area.
int TrayIconInk() {
  HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
  RECT area{};
  GetWindowRect(tray, &area);
  return ScreenShot(area).Count(RGB(255, 170, 40), 12);
}

TEST_F(SettingsSheetSystem, TheTrayIconComesBackOnceWhenTheTaskbarIsMadeAgain) {
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(WaitFor(TrayShowsProgramIcon));
  const int once = TrayIconInk();
  const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");

  // A restarted shell has lost every icon: take ours away as it would be.
  NOTIFYICONDATAA icon{};
  icon.cbSize = sizeof(icon);
  icon.hWnd = program.MainWindow();
  icon.uID = IDI_TRAY;
  ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &icon));
  ASSERT_TRUE(WaitFor([] { return !TrayShowsProgramIcon(); }));
  DWORD_PTR ignored = 0;
  ASSERT_TRUE(SendMessageTimeoutA(program.MainWindow(), taskbarCreated, 0, 0, SMTO_NORMAL, 5000, &ignored));
  ASSERT_TRUE(WaitFor(TrayShowsProgramIcon)) << "the icon is back";
  WaitFor([] { return false; }, 300);  // the tray repaints
  EXPECT_EQ(TrayIconInk(), once);

  // The message while the icon is still there adds no second one.
  ASSERT_TRUE(SendMessageTimeoutA(program.MainWindow(), taskbarCreated, 0, 0, SMTO_NORMAL, 5000, &ignored));
  ASSERT_TRUE(program.RoundTrip());
  WaitFor([] { return false; }, 300);
  EXPECT_EQ(TrayIconInk(), once);
  // And it still answers: a right click opens the menu.
  PostMessageA(program.MainWindow(), RegisterWindowMessageA("WM_TRAYICON"), 0, WM_RBUTTONUP);
  HWND menu = nullptr;
  EXPECT_TRUE(WaitFor([&] { return (menu = program.FindVisibleWindow("#32768")) != nullptr; }));
  PressKey(VK_ESCAPE);
  WaitFor([&] { return program.FindVisibleWindow("#32768") == nullptr; });
}

TEST_F(SettingsSheetSystem, QuittingWhileTheSheetIsOpenEndsCleanly) {
  StartWithSample();
  ASSERT_TRUE(WinKeyUntil('2', [&] { return !SampleVisible(); }));
  HWND sheet = OpenSheet(program, IDD_SETTINGS_MISC);
  ASSERT_TRUE(sheet);
  Click(CurrentPage(sheet), IDC_MISC_AUTOSTART);  // an edit that is not applied
  PostMessageA(program.MainWindow(), WM_COMMAND, ID_APP_QUIT, 0);
  DWORD code = 0;
  ASSERT_TRUE(program.WaitForExit(20000, &code));
  EXPECT_EQ(code, 1u);
  EXPECT_TRUE(WaitFor([&] { return SampleVisible(); })) << "the hidden window came back";
  EXPECT_TRUE(SavedSettings().AutoStartWithOS);
  EXPECT_EQ(RunValue(), "<none>");
}

TEST_F(SettingsSheetSystem, TheEndOfTheSessionWhileTheSheetAndTheNameDialogAreOpenEndsCleanly) {
  StartWithSample();
  ASSERT_TRUE(WinKeyUntil('2', [&] { return !SampleVisible(); }));
  HWND sheet = OpenSheet(program);
  ASSERT_TRUE(sheet);
  HWND dialog = NameDialogAfter(CurrentPage(sheet), IDC_WORKSPACES_ADD);
  ASSERT_TRUE(dialog);
  DWORD_PTR result = 0;
  ASSERT_TRUE(SendMessageTimeoutA(program.MainWindow(), WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 5000, &result));
  EXPECT_TRUE(FileExists(SettingsPath())) << "saved before the answer";
  EXPECT_TRUE(WaitFor([&] { return SampleVisible(); })) << "the hidden window came back";
  DWORD code = 0;
  ASSERT_TRUE(program.WaitForExit(20000, &code));
  EXPECT_EQ(code, 1u);
  EXPECT_EQ(SavedSettings().Workspaces.size(), 4u);
}

// --- the mouse page ---------------------------------------------------------------

// The six lists in the order of the record's fields, and the rows of the choices.
const int kMouseLists[] = {IDC_MOUSE_TRIGGER, IDC_MOUSE_MOVE,     IDC_MOUSE_RESIZE,
                           IDC_MOUSE_ROLLUP,  IDC_MOUSE_MAXIMIZE, IDC_MOUSE_MINIMIZE};
const int kLeftRow = 0, kMiddleRow = 2, kNoneButtonRow = 3, kWheelDownRow = 1, kDisabledRow = 6;

std::vector<int> ShownMouseValues(HWND page) {
  std::vector<int> values;
  for (int id : kMouseLists) values.push_back(ComboValue(GetDlgItem(page, id)));
  return values;
}
std::vector<int> RecordValues(const MouseSettings& m) {
  return {static_cast<int>(m.TriggerKey), static_cast<int>(m.MoveButton), static_cast<int>(m.ResizeButton),
          static_cast<int>(m.RollupButton), static_cast<int>(m.Maximize), static_cast<int>(m.Minimize)};
}
int UsableMouseLists(HWND page) {
  int usable = 0;
  for (int id : kMouseLists) usable += Enabled(page, id);
  return usable;
}

TEST_F(SettingsSheetSystem, ChoicesOnTheMousePageKeepTheirGroupsApartAndOkWritesTheSixValues) {
  ASSERT_TRUE(program.Start());
  HWND sheet = OpenSheet(program, IDD_SETTINGS_MOUSE);
  ASSERT_TRUE(sheet);
  HWND page = CurrentPage(sheet);
  ASSERT_EQ(ShownMouseValues(page), (std::vector<int>{1, 1, 2, 3, 0, 1}));

  // Left for resizing while moving uses Left: moving turns to None.
  ASSERT_TRUE(ChooseComboRow(program, GetDlgItem(page, IDC_MOUSE_RESIZE), kLeftRow));
  EXPECT_EQ(ShownMouseValues(page), (std::vector<int>{1, 0, 1, 3, 0, 1}));
  // None for hide/show changes no other list.
  ASSERT_TRUE(ChooseComboRow(program, GetDlgItem(page, IDC_MOUSE_ROLLUP), kNoneButtonRow));
  EXPECT_EQ(ShownMouseValues(page), (std::vector<int>{1, 0, 1, 0, 0, 1}));
  ASSERT_TRUE(ChooseComboRow(program, GetDlgItem(page, IDC_MOUSE_MOVE), kMiddleRow));
  ASSERT_TRUE(ChooseComboRow(program, GetDlgItem(page, IDC_MOUSE_MAXIMIZE), kWheelDownRow));
  EXPECT_EQ(ShownMouseValues(page), (std::vector<int>{1, 3, 1, 0, 1, 2}));

  PressSheetButton(sheet, PSBTN_OK);
  ASSERT_TRUE(WaitUntilGone(sheet));
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_EQ(RecordValues(SavedSettings().Mouse), (std::vector<int>{1, 3, 1, 0, 1, 2}));
}

TEST_F(SettingsSheetSystem, TheTriggerDisabledGreysTheMousePageCancelKeepsTheFileAndOkTurnsTheEnhancementOff) {
  Settings s;
  s.SetDefaults();
  WriteSettings(s);
  const std::string before = ReadFile(SettingsPath());
  ASSERT_TRUE(program.Start());
  HWND sheet = OpenSheet(program, IDD_SETTINGS_MOUSE);
  ASSERT_TRUE(sheet);
  HWND page = CurrentPage(sheet);
  EXPECT_EQ(UsableMouseLists(page), 6);
  ASSERT_TRUE(ChooseComboRow(program, GetDlgItem(page, IDC_MOUSE_TRIGGER), kDisabledRow));
  EXPECT_EQ(UsableMouseLists(page), 1) << "only the trigger's list";
  // Make Default brings Alt back and the lists with it.
  Click(page, IDC_MOUSE_DEFAULT);
  EXPECT_TRUE(WaitFor([&] { return UsableMouseLists(page) == 6; }));
  EXPECT_EQ(ShownMouseValues(page), (std::vector<int>{1, 1, 2, 3, 0, 1}));
  ASSERT_TRUE(ChooseComboRow(program, GetDlgItem(page, IDC_MOUSE_TRIGGER), kDisabledRow));
  PressSheetButton(sheet, PSBTN_CANCEL);
  ASSERT_TRUE(WaitUntilGone(sheet));
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_EQ(ReadFile(SettingsPath()), before);

  sheet = OpenSheet(program, IDD_SETTINGS_MOUSE);
  ASSERT_TRUE(sheet);
  page = CurrentPage(sheet);
  EXPECT_EQ(ComboValue(GetDlgItem(page, IDC_MOUSE_TRIGGER)), 1) << "the cancelled choice is gone";
  ASSERT_TRUE(ChooseComboRow(program, GetDlgItem(page, IDC_MOUSE_TRIGGER), kDisabledRow));
  PressSheetButton(sheet, PSBTN_OK);
  ASSERT_TRUE(WaitUntilGone(sheet));
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_EQ(RecordValues(SavedSettings().Mouse), (std::vector<int>{6, 1, 2, 3, 0, 1}));

  // The running program holds it: its next sheet opens the page greyed.
  sheet = OpenSheet(program, IDD_SETTINGS_MOUSE);
  ASSERT_TRUE(sheet);
  page = CurrentPage(sheet);
  EXPECT_EQ(ComboValue(GetDlgItem(page, IDC_MOUSE_TRIGGER)), 6);
  EXPECT_EQ(UsableMouseLists(page), 1);
  PressSheetButton(sheet, PSBTN_CANCEL);
  ASSERT_TRUE(WaitUntilGone(sheet));
}

// With the trigger set to "Disabled" through the page, the mouse hook is gone: Alt and
// a left drag reach the window as they are.
TEST_F(SettingsSheetSystem, WithTheTriggerDisabledAtOkAltAndTheLeftButtonNoLongerMoveAWindow) {
  ASSERT_TRUE(program.Start());
  const RECT place{200, 150, 600, 410};
  MouseLogWindow window("Dragged", place);
  ASSERT_TRUE(window.Activate());
  auto altDrag = [](POINT from, POINT to) {
    SendKey(VK_MENU, true);
    DragWith(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, from, to);
    SendKey(VK_MENU, false);
  };
  altDrag({350, 300}, {420, 260});
  RECT moved = place;
  OffsetRect(&moved, 70, -40);
  ASSERT_TRUE(WaitFor([&] { return SameRect(window.Rect(), moved); })) << "Alt+drag moves it while the hook is in";
  ASSERT_EQ(window.Log().leftDowns, 0);

  HWND sheet = OpenSheet(program, IDD_SETTINGS_MOUSE);
  ASSERT_TRUE(sheet);
  ASSERT_TRUE(ChooseComboRow(program, GetDlgItem(CurrentPage(sheet), IDC_MOUSE_TRIGGER), kDisabledRow));
  PressSheetButton(sheet, PSBTN_OK);
  ASSERT_TRUE(WaitUntilGone(sheet));
  ASSERT_TRUE(program.RoundTrip());

  ASSERT_TRUE(window.Activate());
  altDrag({420, 260}, {480, 300});
  EXPECT_TRUE(WaitFor([&] { return window.Log().leftDowns == 1 && window.Log().leftUps == 1; }))
      << "the press reaches the window";
  EXPECT_TRUE(SameRect(window.Rect(), moved)) << Describe(window.Rect());
}

TEST_F(SettingsSheetSystem, TheSentencesMnemonicsTakeTheKeyboardToTheirLists) {
  ASSERT_TRUE(program.Start());
  HWND sheet = OpenSheet(program, IDD_SETTINGS_MOUSE);
  ASSERT_TRUE(sheet);
  HWND page = CurrentPage(sheet);
  const struct {
    char key;
    int list;
  } mnemonics[] = {{'T', IDC_MOUSE_TRIGGER},  {'M', IDC_MOUSE_MOVE},     {'R', IDC_MOUSE_RESIZE},
                   {'X', IDC_MOUSE_MAXIMIZE}, {'Z', IDC_MOUSE_MINIMIZE}, {'E', IDC_MOUSE_ROLLUP}};
  SetForegroundWindow(sheet);
  for (const auto& m : mnemonics) {
    auto focusReached = [&] {
      GUITHREADINFO info{};
      info.cbSize = sizeof(info);
      return GetGUIThreadInfo(GetWindowThreadProcessId(sheet, nullptr), &info) &&
             info.hwndFocus == GetDlgItem(page, m.list);
    };
    // Wine now and then lets go of a held Alt when it reads the keyboard state
    // back from the X server: a combination that went missing is pressed once more.
    // A mnemonic on the wrong control still fails.
    bool reached = false;
    for (int attempt = 0; attempt < 2 && !reached; ++attempt) {
      PressKeyWithModifiers(m.key, false, true, false, false);
      reached = WaitFor(focusReached, 3000);
    }
    EXPECT_TRUE(reached) << "Alt+" << m.key;
  }
  EXPECT_EQ(ShownMouseValues(page), (std::vector<int>{1, 1, 2, 3, 0, 1})) << "the keys chose nothing";
  PressSheetButton(sheet, PSBTN_CANCEL);
  ASSERT_TRUE(WaitUntilGone(sheet));
}

}  // namespace
}  // namespace qs::test
