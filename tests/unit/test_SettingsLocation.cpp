// Where the settings file is found, and when the application reads and writes it.
// These point the desktop's local application data folder elsewhere, which every
// program of the test desktop sees: hence the desktop lock.
#include "app/SettingsStorage.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "app/Application.h"
#include "app/IApplicationPart.h"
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

TEST(SettingsFilePath, FallsBackToTheBareNameWhenTheFolderCannotBeFound) {
  // A local application data folder that does not exist: the folder query fails
  // (it is not asked to create it), and nothing is made on the way to it.
  const std::string root = TestFolder();
  const std::string cwd = root + "\\cwd";
  CreateDirectoryA(cwd.c_str(), nullptr);
  CurrentDirectory inCwd(cwd);
  LocalAppDataOverride redirect(root + "\\missing\\Local");
  EXPECT_EQ(SettingsFilePath(nullptr), "settings.cfg");
  EXPECT_FALSE(DirectoryExists(root + "\\missing"));
  EXPECT_TRUE(IsEmptyFolder(cwd));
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

TEST(ApplicationSettingsFile, ADamagedFileStartsThePartsWithTheFullDefaults) {
  const std::string appData = TestFolder();
  LocalAppDataOverride redirect(appData);
  const std::string file = appData + "\\Quintessador\\settings.cfg";
  CreateDirectoryA((appData + "\\Quintessador").c_str(), nullptr);
  WriteFile(file, "# only a comment\r\n   \r\nno pair here\r\n");

  std::vector<std::string> journal;
  Application app;
  app.settings.Workspaces = {"Left", "Over"};
  app.RegisterPart("Watch", new FileWatchingPart(file, journal));
  app.StartParts(nullptr);
  Settings defaults;
  defaults.SetDefaults();
  EXPECT_EQ(FormatSettingsFile(app.settings), FormatSettingsFile(defaults));
  // Nothing is written at start.
  EXPECT_EQ(ReadFile(file), "# only a comment\r\n   \r\nno pair here\r\n");
  app.StopParts();
  EXPECT_EQ(ReadFile(file), FormatSettingsFile(defaults));
}

TEST(ApplicationSettingsFile, AFileInPlaceOfTheFolderKeepsEveryChangeInMemoryOnly) {
  const std::string appData = TestFolder();
  WriteFile(appData + "\\Quintessador", "a file");
  LocalAppDataOverride redirect(appData);

  Application app;
  app.StartParts(nullptr);
  app.ApplySettings(WithWorkspaces({"Only"}));
  EXPECT_EQ(app.settings.Workspaces, std::vector<std::string>{"Only"});
  app.StopParts();
  EXPECT_EQ(ReadFile(appData + "\\Quintessador"), "a file");
  EXPECT_TRUE(FileExists(appData + "\\Quintessador"));
}

}  // namespace
}  // namespace qs::test
