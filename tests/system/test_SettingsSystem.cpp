// The settings file of the real program: where it appears, what the program writes
// back, which file is in force, and export and import through the system's own
// save and open dialogs.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Harness.h"
#include "resource.h"
#include "settings/SettingsFile.h"

namespace qs::test {
namespace {

const UINT kIconInformation = MB_ICONINFORMATION;  // 0x40
const UINT kIconExclamation = MB_ICONEXCLAMATION;  // 0x30

Settings Defaults() {
  Settings s;
  s.SetDefaults();
  return s;
}

// The full defaults as a file brings them back (the hotkeys in command order): a
// file is read over them, and what it lacks keeps them.
Settings ReadOverDefaults() {
  Settings s;
  SettingsWarnings ignored;
  LoadSettingsText(FormatSettingsFile(Defaults()), s, ignored);
  return s;
}

// A hand-written file, as a person might leave it: comments, blanks around the
// separators, line feeds without carriage returns, a pair nobody reads.
const std::string kHandWritten =
    "# my settings\n"
    "Workspaces . WsNo1 =   Home\n"
    "Workspaces.WsNo2=Office\n"
    "Hotkeys.Next workspace =   F5   +   Win\n"
    "Unknown.Pair=1\n"
    "WsWindow.FontSize=-16\n";

Settings HandWritten() {
  Settings s = ReadOverDefaults();
  s.Workspaces = {"Home", "Office"};
  s.Hotkeys = {Hotkey{11, VK_F5, ModWin}};
  s.WsWindow.FontSize = -16;
  return s;
}

const std::string kOtherFile =
    "Workspaces.WsNo1=Imported\r\n"
    "Hotkeys.Previous workspace = F8 + Ctrl\r\n"
    "Miscellanious.InsertSystemMenu=1\r\n"
    "Mouse.TriggerKey=4\r\n";

Settings OtherFile() {
  Settings s = ReadOverDefaults();
  s.Workspaces = {"Imported"};
  s.Hotkeys = {Hotkey{10, VK_F8, ModCtrl}};
  s.InsertSystemMenu = true;
  s.Mouse.TriggerKey = MouseTrigger::ShiftAlt;
  return s;
}

// ---- Dialogs of the program, seen from outside ----

// The items of a combo box of another process, asked for in UTF-16: Wine hands a
// Unicode combo box's items to an ANSI asker unconverted.
std::vector<std::string> ComboItems(HWND combo) {
  std::vector<std::string> items;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t wide[256] = L"";
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(wide));
    char text[256] = "";
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof(text), nullptr, nullptr);
    items.push_back(text);
  }
  return items;
}

// A control's text through WM_GETTEXT: for a window of another process
// GetWindowText reads only the caption the system keeps, not an edit's text.
std::string ControlText(HWND control) {
  char text[MAX_PATH] = "";
  DWORD_PTR result = 0;
  SendMessageTimeoutA(control, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 10000,
                      &result);
  return text;
}

// The question the save dialog asks before it replaces a file: answered Yes.
void ConfirmReplace(const ProgramProcess& program) {
  HWND question = WaitForDialog(program, [](HWND d) { return GetDlgItem(d, IDYES) != nullptr; });
  ASSERT_NE(question, nullptr) << "no question before replacing the file";
  PressButton(question, IDYES);
}

// ---- Which icon a message box shows: its pixels on screen against the system's
// icons drawn on the same background ----

HWND IconControl(HWND box) {
  for (HWND child : Descendants(box)) {
    if (ClassName(child) == "Static" && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) return child;
  }
  return nullptr;
}

// The icon control's pixels and, drawn the same size on the colour of its top-left
// corner, those of one system icon.
struct IconPixels {
  std::vector<COLORREF> shown, drawn;
};

IconPixels Compare(HWND control, LPCSTR systemIcon) {
  RECT r;
  GetWindowRect(control, &r);
  const int width = GetSystemMetrics(SM_CXICON), height = GetSystemMetrics(SM_CYICON);
  const ScreenShot shot(RECT{r.left, r.top, r.left + width, r.top + height});
  Canvas drawn(width, height);
  const win::Brush background(CreateSolidBrush(shot.At(r.left, r.top)));
  RECT all{0, 0, width, height};
  FillRect(drawn.dc(), &all, background);
  DrawIconEx(drawn.dc(), 0, 0, LoadIconA(nullptr, systemIcon), width, height, 0, nullptr, DI_NORMAL);
  return IconPixels{shot.Pixels(), drawn.Pixels()};
}

LPCSTR SystemIconOf(UINT style) { return style == kIconInformation ? IDI_ASTERISK : IDI_EXCLAMATION; }

// Waits for the box with this caption, checks its text and its icon, and presses OK.
void ExpectMessage(const ProgramProcess& program, const char* caption, const std::string& text, UINT icon) {
  HWND box = WaitForDialog(program, [&](HWND d) { return WindowText(d) == caption; });
  ASSERT_NE(box, nullptr) << "no \"" << caption << "\" box";
  EXPECT_EQ(MessageBoxText(box), text);
  HWND control = IconControl(box);
  EXPECT_NE(control, nullptr) << "the box shows no icon";
  if (control) {
    const UINT other = icon == kIconInformation ? kIconExclamation : kIconInformation;
    // The box may still be painting: wait until it shows the expected icon.
    const bool shown = WaitFor([&] {
      const IconPixels p = Compare(control, SystemIconOf(icon));
      return p.shown == p.drawn;
    });
    EXPECT_TRUE(shown) << "the box does not show the icon " << std::hex << icon;
    const IconPixels p = Compare(control, SystemIconOf(other));
    EXPECT_NE(p.shown, p.drawn) << "the box shows the icon " << std::hex << other;
  }
  PressButton(box, IDOK);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
}

// ---- The program with a local application data folder of its own ----

class SettingsSystem : public testing::Test {
 protected:
  void SetUp() override {
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    appData_ = FreshTestFolder("SettingsSystem-" + name);
    redirect_ = std::make_unique<LocalAppDataOverride>(appData_);
  }

  std::string ProgramFolder() const { return appData_ + "\\Quintessador"; }
  std::string SettingsFile() const { return ProgramFolder() + "\\settings.cfg"; }
  std::string Elsewhere(const std::string& name) const { return appData_ + "\\" + name; }

  void PutSettingsFile(const std::string& text) const {
    CreateDirectoryA(ProgramFolder().c_str(), nullptr);
    WriteFile(SettingsFile(), text);
  }

  static void QuitNormally(ProgramProcess& program) {
    PostMessageA(program.MainWindow(), WM_COMMAND, ID_APP_QUIT, 0);
    DWORD code = 99;
    ASSERT_TRUE(program.WaitForExit(20000, &code)) << "the program did not end";
    EXPECT_EQ(code, 1u);
  }

  std::string appData_;
  std::unique_ptr<LocalAppDataOverride> redirect_;
};

TEST_F(SettingsSystem, TheFirstStartMakesTheFolderButNoFileAndQuittingWritesTheDefaults) {
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  EXPECT_TRUE(DirectoryExists(ProgramFolder()));
  EXPECT_FALSE(FileExists(SettingsFile()));
  QuitNormally(program);
  EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsFile(Defaults()));
}

TEST_F(SettingsSystem, AFilePutInPlaceBeforeTheStartIsInForceAndComesBackNormalized) {
  PutSettingsFile(kHandWritten);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  // Nothing is written at start.
  EXPECT_EQ(ReadFile(SettingsFile()), kHandWritten);
  QuitNormally(program);
  EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsFile(HandWritten()));
}

TEST_F(SettingsSystem, AFileDeletedWhileTheProgramRunsIsWrittenAgainAtExit) {
  PutSettingsFile(kHandWritten);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(DeleteFileA(SettingsFile().c_str()));
  QuitNormally(program);
  EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsFile(HandWritten()));
}

TEST_F(SettingsSystem, TheHotkeysOfTheFileAreTheOnesRegistered) {
  // No default binds "Close Quintessador": only a file that was read can end the
  // program through these keys.
  PutSettingsFile(kHandWritten + "Hotkeys.Close Quintessador = F9 + Alt + Ctrl\n");
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  PressKeyWithModifiers(VK_F9, true, true, false, false);
  DWORD code = 99;
  ASSERT_TRUE(program.WaitForExit(20000, &code)) << "the file's hotkey did not end the program";
  EXPECT_EQ(code, 1u);
}

TEST_F(SettingsSystem, WithAFileInPlaceOfTheFolderTheProgramRunsOnItsSettingsInMemory) {
  WriteFile(ProgramFolder(), "in the way");
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  EXPECT_TRUE(program.RoundTrip());
  // The record in memory is the full defaults, as an export shows.
  ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_EXPORT, Elsewhere("export.cfg"))) << "no file dialog";
  ExpectMessage(program, "Export settings", "The settings export successfully completed.", kIconInformation);
  EXPECT_EQ(ReadFile(Elsewhere("export.cfg")), FormatSettingsFile(Defaults()));
  QuitNormally(program);
  EXPECT_EQ(ReadFile(ProgramFolder()), "in the way");
  EXPECT_TRUE(FileExists(ProgramFolder()));
}

// A local application data folder that does not exist: Wine's folder query fails
// and the program falls back to "settings.cfg" where it was started; Windows names
// the folder and the program makes it. Either way the file is the one the program
// chose at start, whatever folder a file dialog showed meanwhile.
TEST_F(SettingsSystem, WithoutALocalApplicationDataFolderTheFileStaysWhereTheStartPutIt) {
  redirect_.reset();  // restores the desktop's own folder first
  const std::string named = appData_ + "\\missing\\Local";
  redirect_ = std::make_unique<LocalAppDataOverride>(named);
  const std::string cwd = Elsewhere("cwd");
  CreateDirectoryA(cwd.c_str(), nullptr);
  CreateDirectoryA(Elsewhere("browsed").c_str(), nullptr);
  WriteFile(cwd + "\\settings.cfg", kHandWritten);
  char previous[MAX_PATH] = "";
  GetCurrentDirectoryA(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryA(cwd.c_str()));
  ProgramProcess program;
  const bool started = program.Start();
  SetCurrentDirectoryA(previous);
  ASSERT_TRUE(started);
  ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_EXPORT, Elsewhere("browsed") + "\\export.cfg")) << "no file dialog";
  ExpectMessage(program, "Export settings", "The settings export successfully completed.", kIconInformation);
  QuitNormally(program);
  EXPECT_FALSE(FileExists(Elsewhere("browsed") + "\\settings.cfg"));
  if (DirectoryExists(appData_ + "\\missing")) {
    EXPECT_EQ(ReadFile(named + "\\Quintessador\\settings.cfg"), FormatSettingsFile(Defaults()));
    EXPECT_EQ(ReadFile(cwd + "\\settings.cfg"), kHandWritten);
  } else {
    EXPECT_EQ(ReadFile(cwd + "\\settings.cfg"), FormatSettingsFile(HandWritten()));
  }
}

// ---- A damaged settings file never keeps the program from starting ----

struct DamagedFile {
  const char* name;
  std::string text;
  std::function<Settings()> expected;  // what the program holds and writes back
  bool keptAside = true;               // an empty file holds nothing to keep
};

void PrintTo(const DamagedFile& d, std::ostream* os) { *os << d.name; }

class DamagedAtStart : public SettingsSystem, public testing::WithParamInterface<DamagedFile> {};

// The user's text goes aside to settings.cfg.bad before the file is first replaced.
TEST_P(DamagedAtStart, StartsWithSensibleSettingsWritesThemBackWholeAndKeepsTheTextAside) {
  PutSettingsFile(GetParam().text);
  WriteFile(SettingsFile() + ".bad", "an older copy");
  ProgramProcess program;
  ASSERT_TRUE(program.Start()) << "the program did not start";
  EXPECT_TRUE(program.RoundTrip());
  EXPECT_EQ(ReadFile(SettingsFile()), GetParam().text) << "written at start";
  QuitNormally(program);
  EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsFile(GetParam().expected()));
  EXPECT_EQ(ReadFile(SettingsFile() + ".bad"), GetParam().keptAside ? GetParam().text : "an older copy");
}

std::string Truncated() {
  const std::string whole = FormatSettingsFile(Defaults());
  return whole.substr(0, whole.find("Hotkeys.Next workspace") + 14);  // cut inside a hotkey line
}

std::string WithNulAndControlBytes() { return std::string("\0\x1a\xff\xfe\r\r\n\0\0=.\n", 12); }

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedAtStart,
    testing::Values(
        DamagedFile{"Empty", "", Defaults, false},
        DamagedFile{"OnlyCommentsAndBlankLines", "# one\r\n\r\n#two\r\n  \t \r\n", Defaults},
        DamagedFile{"BinaryJunk", WithNulAndControlBytes(), Defaults},
        DamagedFile{"EveryLineBroken", ".WsNo1=A\r\nWorkspaces.WsNo1=\r\nno separator\r\n   # not a comment\r\n",
                    Defaults},
        DamagedFile{"CutOffInsideAHotkeyLine", Truncated(),
                    [] {
                      Settings s = ReadOverDefaults();
                      s.Hotkeys = {Hotkey{10, VK_LEFT, ModAlt | ModCtrl}, Hotkey{13, 'A', ModWin}};
                      return s;
                    }},
        DamagedFile{"BadValuesGapsAndTooManyWorkspaces",
                    "Workspaces.WsNo1=One\nWorkspaces.WsNo2=Two\nWorkspaces.WsNo4=Four\nWorkspaces.WsNo11=Eleven\n"
                    "Hotkeys.Next workspace = Foo\nHotkeys.Settings = left + Alt\n"
                    "WsWindow.Placement=9\nWsWindow.DisplayingTimeMs=x\nMouse.TriggerKey=-1\n"
                    "WsWindow.FontSize=99999999999999999999\n",
                    [] {
                      Settings s = ReadOverDefaults();
                      s.Workspaces = {"One", "Two"};
                      s.Hotkeys.clear();
                      s.WsWindow.Placement = static_cast<ScreenPlacement>(9);
                      s.WsWindow.DisplayingTimeMs = 0;
                      s.WsWindow.FontSize = 2147483647;
                      s.Mouse.TriggerKey = static_cast<MouseTrigger>(-1);
                      return s;
                    }},
        DamagedFile{"OneBadHotkeyLine", kHandWritten + "Hotkeys.Settings = Foo + Win\n", HandWritten},
        DamagedFile{"AVeryLongLineBeforeAGoodOne", std::string(1 << 20, 'x') + "\nWorkspaces.WsNo1=After\n",
                    [] {
                      Settings s = ReadOverDefaults();
                      s.Workspaces = {"After"};
                      return s;
                    }}),
    [](const testing::TestParamInfo<DamagedFile>& info) { return info.param.name; });

// Notepad's "Unicode", UTF-8 with a byte-order mark and without, and the ANSI code
// page: the names, the letter beyond ASCII included, and the hotkeys are those of
// the file.
struct EncodedFile {
  const char* name;
  std::string bytes;
};

void PrintTo(const EncodedFile& e, std::ostream* os) { *os << e.name; }

class EncodedAtStart : public SettingsSystem, public testing::WithParamInterface<EncodedFile> {};

const char kEncodedText[] =
    "Workspaces.WsNo1=B\xFCro\r\nWorkspaces.WsNo2=Home\r\nHotkeys.Close Quintessador = F9 + Alt + Ctrl\r\n";

std::string Utf16LittleEndian(const std::string& latin1) {
  std::string bytes = "\xFF\xFE";
  for (char c : latin1) bytes += std::string{c, '\0'};
  return bytes;
}

TEST_P(EncodedAtStart, KeepsItsNamesAndHotkeys) {
  PutSettingsFile(GetParam().bytes);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  PressKeyWithModifiers(VK_F9, true, true, false, false);
  DWORD code = 99;
  ASSERT_TRUE(program.WaitForExit(20000, &code)) << "the file's hotkey did not end the program";
  EXPECT_EQ(code, 1u);
  Settings expected = ReadOverDefaults();
  expected.Workspaces = {"B\xFCro", "Home"};
  expected.Hotkeys = {Hotkey{12, VK_F9, ModAlt | ModCtrl}};
  EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsFile(expected));
  EXPECT_FALSE(FileExists(SettingsFile() + ".bad")) << "a clean file was kept aside";
}

INSTANTIATE_TEST_SUITE_P(
    Files, EncodedAtStart,
    testing::Values(EncodedFile{"Utf8WithMark", "\xEF\xBB\xBFWorkspaces.WsNo1=B\xC3\xBCro\r\nWorkspaces.WsNo2=Home\r\n"
                                                "Hotkeys.Close Quintessador = F9 + Alt + Ctrl\r\n"},
                    // What Notepad saves as UTF-8 by default.
                    EncodedFile{"Utf8WithoutMark", "Workspaces.WsNo1=B\xC3\xBCro\r\nWorkspaces.WsNo2=Home\r\n"
                                                   "Hotkeys.Close Quintessador = F9 + Alt + Ctrl\r\n"},
                    EncodedFile{"AnsiCodePage", kEncodedText},
                    EncodedFile{"Utf16", Utf16LittleEndian(kEncodedText)}),
    [](const testing::TestParamInfo<EncodedFile>& info) { return info.param.name; });

// Another program holds the file without sharing while the program starts. A
// hold of a moment the start waits out; a longer one leaves the program on the
// defaults, and then the file is never written over in that run: the quit leaves
// it as it is, released or not, and nothing is kept aside.
TEST_F(SettingsSystem, AFileHeldDuringTheStartIsWaitedForOrLeftAsItIs) {
  {
    SCOPED_TRACE("held for a moment");
    PutSettingsFile(kHandWritten);
    win::KernelHandle holder = HoldWithoutSharing(SettingsFile());
    ASSERT_TRUE(holder);
    // The other program lets go after a moment of its own.
    std::thread release([&] {
      Sleep(800);
      holder.Reset();
    });
    ProgramProcess program;
    const bool started = program.Start();
    release.join();
    ASSERT_TRUE(started);
    QuitNormally(program);
    EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsFile(HandWritten())) << "the file was not read";
  }
  for (const bool heldThroughQuit : {false, true}) {
    SCOPED_TRACE(heldThroughQuit ? "held through the quit" : "released before the quit");
    PutSettingsFile(kHandWritten);
    win::KernelHandle holder = HoldWithoutSharing(SettingsFile());
    ASSERT_TRUE(holder);
    ProgramProcess program;
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.RoundTrip());
    if (!heldThroughQuit) {
      // The start said so.
      std::vector<std::string> balloons;
      ASSERT_TRUE(WaitFor([&] { return !(balloons = ShownBalloons()).empty(); })) << "no balloon";
      EXPECT_NE(balloons.front().find("Another program held " + SettingsFile()), std::string::npos)
          << balloons.front();
      holder.Reset();
    }
    QuitNormally(program);
    holder.Reset();
    EXPECT_EQ(ReadFile(SettingsFile()), kHandWritten);
    EXPECT_FALSE(FileExists(SettingsFile() + ".bad"));
  }
}

// Held at start and free by the first change: the user is asked before the file,
// which holds settings the program never took in, is replaced; No leaves it as it
// is for the whole run, Yes keeps it aside first.
TEST_F(SettingsSystem, AFileHeldAtStartIsReplacedAtTheFirstChangeOnlyOnTheUsersWord) {
  WriteFile(Elsewhere("import.cfg"), kOtherFile);
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "Yes" : "No");
    DeleteFileA((SettingsFile() + ".bad").c_str());
    PutSettingsFile(kHandWritten);
    win::KernelHandle holder = HoldWithoutSharing(SettingsFile());
    ASSERT_TRUE(holder);
    ProgramProcess program;
    ASSERT_TRUE(program.Start());
    holder.Reset();
    ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_IMPORT, Elsewhere("import.cfg"))) << "no file dialog";
    HWND question = WaitForDialog(program, [](HWND d) { return GetDlgItem(d, IDYES) != nullptr; });
    ASSERT_NE(question, nullptr) << "no question before replacing the file";
    EXPECT_NE(MessageBoxText(question).find(SettingsFile()), std::string::npos);
    PressButton(question, replace ? IDYES : IDNO);
    if (replace) ExpectMessage(program, "Import settings", "The settings successfully imported.", kIconInformation);
    ASSERT_TRUE(program.RoundTrip());
    QuitNormally(program);
    if (replace) {
      EXPECT_EQ(ReadFile(SettingsFile() + ".bad"), kHandWritten);
      EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsFile(OtherFile()));
    } else {
      EXPECT_EQ(ReadFile(SettingsFile()), kHandWritten);
      EXPECT_FALSE(FileExists(SettingsFile() + ".bad"));
    }
  }
}

// A file that did not read cleanly goes aside before it is first replaced; when
// another program holds it at that moment, the save waits for a later one, and
// the copy kept aside is the user's text, not the program's.
TEST_F(SettingsSystem, ADamagedFileHeldDuringTheFirstSaveIsKeptAsideAtTheNext) {
  const std::string damaged = kHandWritten + "a line nobody can read\n";
  PutSettingsFile(damaged);
  WriteFile(Elsewhere("import.cfg"), kOtherFile);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  win::KernelHandle holder = HoldWithoutSharing(SettingsFile());
  ASSERT_TRUE(holder);
  ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_IMPORT, Elsewhere("import.cfg"))) << "no file dialog";
  ExpectMessage(program, "Import settings",
                "The settings were imported and are in force, but they could not be saved to\n" + SettingsFile() +
                    "\nQuintessador tries again when the settings change and when it quits.",
                kIconExclamation);
  holder.Reset();
  EXPECT_FALSE(FileExists(SettingsFile() + ".bad"));
  QuitNormally(program);
  EXPECT_EQ(ReadFile(SettingsFile() + ".bad"), damaged);
  EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsFile(OtherFile()));
}

// What the start could not do is told once, in one balloon from the tray icon: the
// file it could not read whole, with where its text goes, and the hotkeys another
// program holds. A balloon holds 255 characters: the folder's name is no longer
// than a user's usually is.
TEST_F(SettingsSystem, TheStartTellsInOneBalloonWhichFileAndWhichHotkeysDidNotWork) {
  redirect_.reset();
  appData_ = FreshTestFolder("Balloon");
  redirect_ = std::make_unique<LocalAppDataOverride>(appData_);
  HelperProcess holder;
  ASSERT_TRUE(holder.Start("HotkeyHolder.exe", {std::to_string(MOD_WIN), std::to_string('3')}));
  ASSERT_EQ(holder.WaitForWindows(1).size(), 1u);
  PutSettingsFile(FormatSettingsFile(Defaults()) + "a line nobody can read\r\n");
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  std::vector<std::string> balloons;
  ASSERT_TRUE(WaitFor([&] { return !(balloons = ShownBalloons()).empty(); })) << "no balloon";
  ASSERT_EQ(balloons.size(), 1u);
  const std::string& text = balloons.front();
  EXPECT_NE(text.find(SettingsFile()), std::string::npos) << text;
  EXPECT_NE(text.find("settings.cfg.bad"), std::string::npos) << text;
  EXPECT_NE(text.find("1 line skipped"), std::string::npos) << text;
  EXPECT_NE(text.find("Win+3"), std::string::npos) << text;
  EXPECT_EQ(text.find("Win+4"), std::string::npos) << text;
  QuitNormally(program);
}

// A file of some sections only: the rest keeps the full defaults, the default
// hotkeys among them, and the file is taken as it is (nothing to keep aside).
TEST_F(SettingsSystem, APartialFileAtTheStartKeepsTheDefaultsForWhatItLacks) {
  HelperProcess sample;
  ASSERT_TRUE(sample.Start("SampleApp.exe", {"Partial sample"}));
  const std::vector<HWND> windows = sample.WaitForWindows(1);
  ASSERT_EQ(windows.size(), 1u);
  PutSettingsFile("Mouse.TriggerKey=3\r\n");
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  PressKeyWithModifiers('2', false, false, false, true);
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(windows[0]); })) << "the default Win+2 does not switch";
  QuitNormally(program);
  Settings expected = ReadOverDefaults();
  expected.Mouse.TriggerKey = MouseTrigger::Shift;
  EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsFile(expected));
  EXPECT_FALSE(FileExists(SettingsFile() + ".bad"));
}

// A scanner holds the file just as the program saves: the save waits a moment for
// it and lands.
TEST_F(SettingsSystem, ASaveWhileAnotherProgramHoldsTheFileForAMomentLands) {
  PutSettingsFile(kHandWritten);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  win::KernelHandle holder = HoldWithoutSharing(SettingsFile());
  ASSERT_TRUE(holder);
  PostMessageA(program.MainWindow(), WM_COMMAND, ID_APP_QUIT, 0);
  // The new text is written beside the file; only its replace waits.
  EXPECT_TRUE(WaitFor([&] { return FileExists(SettingsFile() + ".new"); }));
  Sleep(200);
  holder.Reset();
  DWORD code = 99;
  ASSERT_TRUE(program.WaitForExit(20000, &code));
  EXPECT_EQ(code, 1u);
  EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsFile(HandWritten()));
  EXPECT_EQ(FolderEntries(ProgramFolder()), std::set<std::string>{"settings.cfg"});
}

// A save killed midway leaves its new text beside the file (the settings and the
// list of hidden windows alike); the next start removes it and reads the old file.
TEST_F(SettingsSystem, WhatAKilledSaveLeftIsRemovedAtTheNextStart) {
  PutSettingsFile(kHandWritten);
  WriteFile(SettingsFile() + ".new", "Workspaces.WsNo1=Ha");
  WriteFile(ProgramFolder() + "\\hidden-windows.txt.new", "1A2B 12");
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_EQ(FolderEntries(ProgramFolder()), std::set<std::string>{"settings.cfg"});
  QuitNormally(program);
  EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsFile(HandWritten()));
}

// A save killed between its rename's two ends (the old file gone, the new text
// whole beside it): the next start takes the new text as the file.
TEST_F(SettingsSystem, AWholeNewTextWithoutTheFileIsTakenAtTheNextStart) {
  const std::string whole = FormatSettingsFile(HandWritten());
  CreateDirectoryA(ProgramFolder().c_str(), nullptr);
  WriteFile(SettingsFile() + ".new", whole);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(program.RoundTrip());
  EXPECT_EQ(FolderEntries(ProgramFolder()), std::set<std::string>{"settings.cfg"});
  EXPECT_EQ(ReadFile(SettingsFile()), whole);
  ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_EXPORT, Elsewhere("export.cfg"))) << "no file dialog";
  ExpectMessage(program, "Export settings", "The settings export successfully completed.", kIconInformation);
  EXPECT_EQ(ReadFile(Elsewhere("export.cfg")), whole) << "not the settings in force";
  QuitNormally(program);
}

TEST_F(SettingsSystem, AThreeGibibyteFileAtTheStartIsKeptAsideAndTheProgramRuns) {
  CreateDirectoryA(ProgramFolder().c_str(), nullptr);
  ASSERT_TRUE(MakeSparseFile(SettingsFile(), 3LL << 30));
  ProgramProcess program;
  ASSERT_TRUE(program.Start()) << "the program did not start";
  ASSERT_TRUE(program.RoundTrip());
  QuitNormally(program);
  EXPECT_EQ(FileSize(SettingsFile() + ".bad"), 3LL << 30);
  EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsFile(Defaults()));
}

// ---- Export ----

TEST_F(SettingsSystem, ExportWritesTheRecordInForceAndLeavesTheSettingsFileAlone) {
  PutSettingsFile(kHandWritten);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_EXPORT, Elsewhere("export.cfg"))) << "no file dialog";
  ExpectMessage(program, "Export settings", "The settings export successfully completed.", kIconInformation);
  EXPECT_EQ(ReadFile(Elsewhere("export.cfg")), FormatSettingsFile(HandWritten()));
  EXPECT_EQ(ReadFile(SettingsFile()), kHandWritten);
  QuitNormally(program);
}

TEST_F(SettingsSystem, ExportOverAnExistingFileAsksFirstAndThenReplacesItWhole) {
  WriteFile(Elsewhere("existing.cfg"), std::string(5000, '#') + "\r\n");
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_EXPORT, Elsewhere("existing.cfg"))) << "no file dialog";
  ConfirmReplace(program);
  ExpectMessage(program, "Export settings", "The settings export successfully completed.", kIconInformation);
  EXPECT_EQ(ReadFile(Elsewhere("existing.cfg")), FormatSettingsFile(Defaults()));
  QuitNormally(program);
}

TEST_F(SettingsSystem, ExportToAFileThatCannotBeWrittenShowsTheFailureAndKeepsTheFile) {
  const std::string target = Elsewhere("readonly.cfg");
  WriteFile(target, kOtherFile);
  SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_EXPORT, target)) << "no file dialog";
  ConfirmReplace(program);
  ExpectMessage(program, "Export settings", "Export failed.\nCan't open configuration file", kIconExclamation);
  SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadFile(target), kOtherFile);
  QuitNormally(program);
}

// ---- Import ----

TEST_F(SettingsSystem, ImportOfAGoodFileReplacesTheSettingsAndRewritesTheSettingsFileAtOnce) {
  PutSettingsFile(kHandWritten);
  WriteFile(Elsewhere("import.cfg"), kOtherFile);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_IMPORT, Elsewhere("import.cfg"))) << "no file dialog";
  ExpectMessage(program, "Import settings", "The settings successfully imported.", kIconInformation);
  EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsFile(OtherFile()));
  EXPECT_EQ(ReadFile(Elsewhere("import.cfg")), kOtherFile);
  QuitNormally(program);
  EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsFile(OtherFile()));
}

TEST_F(SettingsSystem, ImportedHotkeysReplaceTheOldOnes) {
  WriteFile(Elsewhere("import.cfg"), kOtherFile + "Hotkeys.Close Quintessador = F9 + Alt + Ctrl\r\n");
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_IMPORT, Elsewhere("import.cfg"))) << "no file dialog";
  ExpectMessage(program, "Import settings", "The settings successfully imported.", kIconInformation);
  ASSERT_TRUE(program.RoundTrip());
  PressKeyWithModifiers(VK_F9, true, true, false, false);
  DWORD code = 99;
  ASSERT_TRUE(program.WaitForExit(20000, &code)) << "the imported hotkey did not end the program";
  EXPECT_EQ(code, 1u);
}

// An import whose file has lines that do not read: the rest is in force, and the
// box says how many lines were skipped and shows the first ones.
TEST_F(SettingsSystem, AnImportWithBadLinesSaysHowManyWereSkipped) {
  WriteFile(Elsewhere("import.cfg"), kOtherFile + "a typo\r\nHotkeys.Settings = Foo\r\n");
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_IMPORT, Elsewhere("import.cfg"))) << "no file dialog";
  ExpectMessage(program, "Import settings",
                "The settings were imported, but 2 lines of the file could not be read and were skipped:\n"
                "Invalid syntax in configuration file, line 5\n"
                "Invalid hotkey syntax: Foo",
                kIconExclamation);
  EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsFile(OtherFile()));
  QuitNormally(program);
}

struct UnreadableImport {
  const char* name;
  // Makes the file to import and returns its path.
  std::function<std::string(const std::string& folder)> arrange;
  const char* failure;
};

void PrintTo(const UnreadableImport& u, std::ostream* os) { *os << u.name; }

class ImportFailures : public SettingsSystem, public testing::WithParamInterface<UnreadableImport> {};

TEST_P(ImportFailures, ShowTheFailureAndChangeNeitherTheSettingsNorTheFile) {
  PutSettingsFile(kHandWritten);
  const std::string path = GetParam().arrange(appData_);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_IMPORT, path)) << "no file dialog";
  ExpectMessage(program, "Import settings", std::string("Import failed.\n") + GetParam().failure, kIconExclamation);
  EXPECT_EQ(ReadFile(SettingsFile()), kHandWritten);
  // The settings in memory are still those of the file, not the defaults.
  QuitNormally(program);
  EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsFile(HandWritten()));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportFailures,
    testing::Values(UnreadableImport{"Missing", [](const std::string& f) { return f + "\\missing.cfg"; },
                                     "Failed to open configuration file"},
                    UnreadableImport{"Empty",
                                     [](const std::string& f) {
                                       WriteFile(f + "\\empty.cfg", "");
                                       return f + "\\empty.cfg";
                                     },
                                     "configuration file have bad format"},
                    UnreadableImport{"NoReadableLine",
                                     [](const std::string& f) {
                                       WriteFile(f + "\\junk.cfg", "# comment\r\nnot a pair\r\n");
                                       return f + "\\junk.cfg";
                                     },
                                     "configuration file have bad format"},
                    // Chosen under "All Files": far beyond any settings file.
                    UnreadableImport{"ThreeGibibytes",
                                     [](const std::string& f) {
                                       EXPECT_TRUE(MakeSparseFile(f + "\\huge.dat", 3LL << 30));
                                       return f + "\\huge.dat";
                                     },
                                     "Failed to open configuration file"}),
    [](const testing::TestParamInfo<UnreadableImport>& info) { return info.param.name; });

// The imported settings are in force even when the settings file cannot take them;
// the box says so instead of "successfully imported".
TEST_F(SettingsSystem, AnImportThatCannotBeSavedSaysTheSettingsAreInForceButNotSaved) {
  PutSettingsFile(kHandWritten);
  SetFileAttributesA(SettingsFile().c_str(), FILE_ATTRIBUTE_READONLY);
  WriteFile(Elsewhere("import.cfg"), kOtherFile);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_IMPORT, Elsewhere("import.cfg"))) << "no file dialog";
  ExpectMessage(program, "Import settings",
                "The settings were imported and are in force, but they could not be saved to\n" + SettingsFile() +
                    "\nQuintessador tries again when the settings change and when it quits.",
                kIconExclamation);
  ASSERT_TRUE(ChooseFile(program, ID_SETTINGS_EXPORT, Elsewhere("export.cfg"))) << "no file dialog";
  ExpectMessage(program, "Export settings", "The settings export successfully completed.", kIconInformation);
  EXPECT_EQ(ReadFile(Elsewhere("export.cfg")), FormatSettingsFile(OtherFile()));
  QuitNormally(program);
  SetFileAttributesA(SettingsFile().c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadFile(SettingsFile()), kHandWritten);
}

TEST_F(SettingsSystem, BothDialogsOfferSettingsFilesFirstAndAddTheirExtension) {
  WriteFile(Elsewhere("typed.cfg"), kOtherFile);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  struct Case {
    UINT command;
    const char* typed;
    const char* caption;
    const char* done;
  } cases[] = {
      {ID_SETTINGS_EXPORT, "exported", "Export settings", "The settings export successfully completed."},
      {ID_SETTINGS_IMPORT, "typed", "Import settings", "The settings successfully imported."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    PostMessageA(program.MainWindow(), WM_COMMAND, c.command, 0);
    HWND dialog = WaitForFileDialog(program);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), program.MainWindow());
    EXPECT_EQ(ControlText(FileNameEdit(dialog)), "settings.cfg");
    EXPECT_EQ(ComboItems(GetDlgItem(dialog, 1136)),
              (std::vector<std::string>{"Settings Files (*.cfg)", "All Files (*.*)"}));
    HWND readOnly = GetDlgItem(dialog, 1040);
    EXPECT_TRUE(!readOnly || !IsWindowVisible(readOnly)) << "the read-only box is shown";
    const std::string typed = Elsewhere(c.typed);
    SendMessageA(FileNameEdit(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
    PressButton(dialog, IDOK);
    ExpectMessage(program, c.caption, c.done, kIconInformation);
  }
  EXPECT_EQ(ReadFile(Elsewhere("exported.cfg")), FormatSettingsFile(Defaults()));
  EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsFile(OtherFile()));
  QuitNormally(program);
}

TEST_F(SettingsSystem, CancellingEitherDialogDoesNothing) {
  PutSettingsFile(kHandWritten);
  WriteFile(Elsewhere("import.cfg"), kOtherFile);
  ProgramProcess program;
  ASSERT_TRUE(program.Start());
  for (UINT command : {ID_SETTINGS_EXPORT, ID_SETTINGS_IMPORT}) {
    SCOPED_TRACE(command);
    const std::string path = Elsewhere(command == ID_SETTINGS_EXPORT ? "not-exported.cfg" : "import.cfg");
    PostMessageA(program.MainWindow(), WM_COMMAND, command, 0);
    HWND dialog = WaitForFileDialog(program);
    ASSERT_NE(dialog, nullptr);
    SendMessageA(FileNameEdit(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PressButton(dialog, IDCANCEL);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
    ASSERT_TRUE(program.RoundTrip());
    EXPECT_EQ(VisibleDialog(program, [](HWND) { return true; }), nullptr) << "a box appeared";
  }
  EXPECT_FALSE(FileExists(Elsewhere("not-exported.cfg")));
  EXPECT_EQ(ReadFile(SettingsFile()), kHandWritten);
  QuitNormally(program);
  EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsFile(HandWritten()));
}

}  // namespace
}  // namespace qs::test
