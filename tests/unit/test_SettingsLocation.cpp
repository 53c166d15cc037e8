// Where the settings file is found, and when the application reads and writes it.
// These point the desktop's local application data folder elsewhere, which every
// program of the test desktop sees: hence the desktop lock.
#include "app/SettingsStorage.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Harness.h"
#include "app/Application.h"
#include "app/IApplicationPart.h"
#include "app/SettingsTransfer.h"
#include "settings/SettingsFile.h"

namespace qs::test {
namespace {

std::string TestFolder() {
  return FreshTestFolder(std::string("Location-") + testing::UnitTest::GetInstance()->current_test_info()->name());
}

bool IsEmptyFolder(const std::string& folder) { return DirectoryExists(folder) && FolderEntries(folder).empty(); }

class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::string& folder) {
    GetCurrentDirectoryA(MAX_PATH, previous_);
    SetCurrentDirectoryA(folder.c_str());
  }
  ~CurrentDirectory() { SetCurrentDirectoryA(previous_); }

 private:
  char previous_[MAX_PATH] = "";
};

// ---- SettingsFilePath ----

TEST(SettingsFilePath, CreatesTheProgramFolderButNoFile) {
  const std::string appData = TestFolder();
  LocalAppDataOverride redirect(appData);
  EXPECT_EQ(SettingsFilePath(nullptr), appData + "\\Quintessador\\settings.cfg");
  EXPECT_TRUE(DirectoryExists(appData + "\\Quintessador"));
  EXPECT_TRUE(IsEmptyFolder(appData + "\\Quintessador"));
}

TEST(SettingsFilePath, JoinsWithOneSeparatorWhenTheFolderEndsWithOne) {
  const std::string appData = TestFolder();
  LocalAppDataOverride redirect(appData + "\\");
  EXPECT_EQ(SettingsFilePath(nullptr), appData + "\\Quintessador\\settings.cfg");
  EXPECT_TRUE(DirectoryExists(appData + "\\Quintessador"));
}

TEST(SettingsFilePath, KeepsAFileThatStandsInPlaceOfTheFolder) {
  const std::string appData = TestFolder();
  WriteFile(appData + "\\Quintessador", "a file");
  LocalAppDataOverride redirect(appData);
  EXPECT_EQ(SettingsFilePath(nullptr), appData + "\\Quintessador\\settings.cfg");
  EXPECT_EQ(ReadFile(appData + "\\Quintessador"), "a file");
}

// A local application data folder that does not exist. Wine's folder query fails for
// it; Windows names the folder all the same (S_FALSE), and the program then makes
// it. What both agree on: the path is absolute, and nothing is made anywhere but on
// the way to the path given.
TEST(SettingsFilePath, AMissingFolderGivesThatFolderMadeOrTheFallbackInTheCurrentDirectory) {
  const std::string root = TestFolder();
  const std::string cwd = root + "\\cwd";
  CreateDirectoryA(cwd.c_str(), nullptr);
  CurrentDirectory inCwd(cwd);
  LocalAppDataOverride redirect(root + "\\missing\\Local");
  const std::string path = SettingsFilePath(nullptr);
  const std::string named = root + "\\missing\\Local\\Quintessador";
  EXPECT_FALSE(PathIsRelativeA(path.c_str())) << path;
  if (path == named + "\\settings.cfg") {
    EXPECT_TRUE(IsEmptyFolder(named));
  } else {
    // The fallback, made absolute once: a later change of the current directory
    // (a file dialog, say) moves nothing.
    EXPECT_EQ(path, cwd + "\\settings.cfg");
    EXPECT_FALSE(DirectoryExists(root + "\\missing"));
  }
  EXPECT_TRUE(IsEmptyFolder(cwd));
}

// ---- The file dialogs ----

// Types a path into the file dialog this process shows next, presses its button and
// then OK on the box that reports the outcome; runs beside the dialog's own loop.
class DialogDriver {
 public:
  explicit DialogDriver(std::string path) {
    thread_ = std::thread([this, path] {
      HWND dialog = Find([](HWND d) { return FileNameEdit(d) != nullptr; });
      if (dialog) {
        SendMessageA(FileNameEdit(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        PressButton(dialog, IDOK);
        // A message box: its text is the static control 0xFFFF.
        HWND box = Find([&](HWND d) { return d != dialog && GetDlgItem(d, 0xFFFF) != nullptr; });
        if (box) {
          reported_ = MessageBoxText(box);
          PressButton(box, IDOK);
        }
      }
      if (reported_.empty()) GiveUp();
      done_ = true;
    });
  }
  ~DialogDriver() {
    if (thread_.joinable()) thread_.join();
  }
  // Waits for the driver, keeping this thread's windows answering its requests.
  const std::string& Finish() {
    WaitFor([this] { return done_.load(); }, 30000);
    thread_.join();
    return reported_;
  }

 private:
  static std::vector<HWND> Dialogs() { return ProcessWindows(GetCurrentProcessId(), "#32770", nullptr, true); }
  static HWND Find(const std::function<bool(HWND)>& which) {
    HWND found = nullptr;
    WaitFor([&] {
      for (HWND d : Dialogs())
        if (which(d)) return (found = d) != nullptr;
      return false;
    });
    return found;
  }
  // Cancels whatever this process shows, so that the test fails instead of waiting
  // on a dialog for ever.
  void GiveUp() {
    reported_ = "(no dialog or box came)";
    WaitFor([] {
      for (HWND d : Dialogs()) PressButton(d, IDCANCEL);
      return false;
    }, 3000);
  }

  std::thread thread_;
  std::atomic<bool> done_{false};
  std::string reported_;
};

TEST(FileDialogs, LeaveTheCurrentDirectoryWhereItWas) {
  const std::string root = TestFolder();
  const std::string start = root + "\\start", elsewhere = root + "\\elsewhere";
  CreateDirectoryA(start.c_str(), nullptr);
  CreateDirectoryA(elsewhere.c_str(), nullptr);
  CurrentDirectory inStart(start);
  Application app;
  app.settings.SetDefaults();
  app.settingsPath = root + "\\settings.cfg";

  DialogDriver exporting(elsewhere + "\\exported.cfg");
  ExportSettings(nullptr, app);
  EXPECT_EQ(exporting.Finish(), "The settings export successfully completed.");
  DialogDriver importing(elsewhere + "\\exported.cfg");
  ImportSettings(nullptr, app);
  EXPECT_EQ(importing.Finish(), "The settings successfully imported.");

  char current[MAX_PATH] = "";
  GetCurrentDirectoryA(MAX_PATH, current);
  EXPECT_STREQ(current, start.c_str());
}

// ---- The application's reading and writing ----

// Records, at each call, what the settings file on disk holds and what record
// the part was given.
class FileWatchingPart : public IApplicationPart {
 public:
  FileWatchingPart(std::string path, std::vector<std::string>& journal) : path_(std::move(path)), journal_(journal) {}
  void Start(const Settings& s) override { journal_.push_back("start " + Names(s) + " file:" + OnDisk()); }
  void Stop() override { journal_.push_back("stop file:" + OnDisk()); }
  void ApplySettings(const Settings& current, const Settings& updated) override {
    journal_.push_back("apply " + Names(current) + "->" + Names(updated) + " file:" + OnDisk());
  }

 private:
  static std::string Names(const Settings& s) {
    std::string text;
    for (const std::string& name : s.Workspaces) text += (text.empty() ? "" : ",") + name;
    return text;
  }
  // The workspaces the file on disk names, or "none" when there is no file.
  std::string OnDisk() const {
    if (!FileExists(path_)) return "none";
    Settings s;
    LoadSettingsFile(path_, s);
    return Names(s);
  }
  std::string path_;
  std::vector<std::string>& journal_;
};

Settings WithWorkspaces(std::vector<std::string> names) {
  Settings s;
  s.SetDefaults();
  s.Workspaces = std::move(names);
  return s;
}

TEST(ApplicationSettingsFile, IsReadBeforeThePartsStartWrittenAtEveryChangeAndBeforeThePartsStop) {
  const std::string appData = TestFolder();
  LocalAppDataOverride redirect(appData);
  const std::string file = appData + "\\Quintessador\\settings.cfg";
  CreateDirectoryA((appData + "\\Quintessador").c_str(), nullptr);
  WriteFile(file, FormatSettingsFile(WithWorkspaces({"A", "B"})));

  std::vector<std::string> journal;
  Application app;
  app.RegisterPart("Watch", new FileWatchingPart(file, journal));
  app.StartParts(nullptr);
  EXPECT_EQ(app.settingsPath, file);
  app.ApplySettings(WithWorkspaces({"C"}));
  EXPECT_EQ(ReadFile(file), FormatSettingsFile(WithWorkspaces({"C"})));
  DeleteFileA(file.c_str());
  app.StopParts();

  EXPECT_EQ(journal, (std::vector<std::string>{"start A,B file:A,B", "apply A,B->C file:A,B", "stop file:C"}));
}

// The user's text is never written over: a file that did not load cleanly goes
// aside before the first save replaces it, and only the first.
TEST(ApplicationSettingsFile, ADamagedFileStartsThePartsWithTheFullDefaultsAndIsKeptAsideAtTheFirstSave) {
  const std::string appData = TestFolder();
  LocalAppDataOverride redirect(appData);
  const std::string file = appData + "\\Quintessador\\settings.cfg";
  const std::string damaged = "# only a comment\r\n   \r\nno pair here\r\n";
  CreateDirectoryA((appData + "\\Quintessador").c_str(), nullptr);
  WriteFile(file, damaged);

  std::vector<std::string> journal;
  Application app;
  app.settings.Workspaces = {"Left", "Over"};
  app.RegisterPart("Watch", new FileWatchingPart(file, journal));
  app.StartParts(nullptr);
  Settings defaults;
  defaults.SetDefaults();
  EXPECT_EQ(FormatSettingsFile(app.settings), FormatSettingsFile(defaults));
  // Nothing is written at start.
  EXPECT_EQ(ReadFile(file), damaged);
  EXPECT_FALSE(FileExists(file + ".bad"));
  EXPECT_TRUE(app.ApplySettings(WithWorkspaces({"C"})));
  EXPECT_EQ(ReadFile(file + ".bad"), damaged);
  EXPECT_EQ(ReadFile(file), FormatSettingsFile(WithWorkspaces({"C"})));
  app.StopParts();
  EXPECT_EQ(ReadFile(file + ".bad"), damaged);
  EXPECT_EQ(ReadFile(file), FormatSettingsFile(WithWorkspaces({"C"})));
}

// Held by another program without sharing all the while: the file can be neither
// read nor kept aside, so it is not written over either; the settings stay in force.
TEST(ApplicationSettingsFile, AFileThatCannotBeKeptAsideIsLeftAsItWas) {
  const std::string appData = TestFolder();
  LocalAppDataOverride redirect(appData);
  const std::string file = appData + "\\Quintessador\\settings.cfg";
  CreateDirectoryA((appData + "\\Quintessador").c_str(), nullptr);
  WriteFile(file, "Workspaces.WsNo1=Mine\r\n");
  win::KernelHandle holder = HoldWithoutSharing(file);
  ASSERT_TRUE(holder);

  Application app;
  app.StartParts(nullptr);
  EXPECT_EQ(app.settings.Workspaces.size(), 4u) << "the full defaults";
  EXPECT_FALSE(app.ApplySettings(WithWorkspaces({"Only"})));
  EXPECT_EQ(app.settings.Workspaces, std::vector<std::string>{"Only"});
  app.StopParts();
  holder.Reset();
  EXPECT_EQ(ReadFile(file), "Workspaces.WsNo1=Mine\r\n");
  EXPECT_EQ(FolderEntries(appData + "\\Quintessador"), std::set<std::string>{"settings.cfg"});
}

TEST(ApplicationSettingsFile, AFileInPlaceOfTheFolderKeepsEveryChangeInMemoryOnly) {
  const std::string appData = TestFolder();
  WriteFile(appData + "\\Quintessador", "a file");
  LocalAppDataOverride redirect(appData);

  Application app;
  app.StartParts(nullptr);
  EXPECT_FALSE(app.ApplySettings(WithWorkspaces({"Only"})));
  EXPECT_EQ(app.settings.Workspaces, std::vector<std::string>{"Only"});
  app.StopParts();
  EXPECT_EQ(ReadFile(appData + "\\Quintessador"), "a file");
  EXPECT_TRUE(FileExists(appData + "\\Quintessador"));
}

}  // namespace
}  // namespace qs::test
