// Writing the settings file to disk and making the folders on the way to it, on
// real files of a fresh folder.
#include "app/SettingsStorage.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include "Harness.h"
#include "settings/SettingsFile.h"

namespace qs::test {
namespace {

const char kCantOpen[] = "Can't open configuration file";
const std::string kOldText = "Workspaces.WsNo1=Kept\r\n\r\nMouse.TriggerKey=3\r\n";

std::string TestFolder() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  return FreshTestFolder(std::string("Storage-") + info->test_suite_name() + "-" + info->name());
}

Settings Sample() {
  Settings s;
  s.SetDefaults();
  s.Workspaces = {"Mail", "Code", "Games"};
  s.Mouse.TriggerKey = MouseTrigger::Shift;
  return s;
}

// The exception's text, or "" when the call returned.
std::string WriteFailure(const Settings& settings, const std::string& path) {
  try {
    WriteSettingsFile(settings, path);
  } catch (const std::runtime_error& failure) {
    return failure.what();
  }
  return "";
}

HANDLE OpenForReading(const std::string& path, DWORD share) {
  return CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// ---- WriteSettingsFile ----

TEST(WriteSettingsFile, WritesTheFormattedTextAndLeavesNothingElseInTheFolder) {
  const std::string folder = TestFolder();
  const std::string path = folder + "\\settings.cfg";
  ASSERT_EQ(WriteFailure(Sample(), path), "");
  EXPECT_EQ(ReadFile(path), FormatSettingsFile(Sample()));
  EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"settings.cfg"});
}

TEST(WriteSettingsFile, ReplacesALongerFileWithoutAStaleTail) {
  const std::string folder = TestFolder();
  const std::string path = folder + "\\settings.cfg";
  WriteFile(path, std::string(20000, 'x') + "\r\nWorkspaces.WsNo9=Stale\r\n");
  ASSERT_EQ(WriteFailure(Sample(), path), "");
  EXPECT_EQ(ReadFile(path), FormatSettingsFile(Sample()));
  EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"settings.cfg"});
}

TEST(WriteSettingsFile, ABareFileNameGoesToTheCurrentDirectory) {
  const std::string folder = TestFolder();
  char previous[MAX_PATH] = "";
  GetCurrentDirectoryA(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
  const std::string failure = WriteFailure(Sample(), "settings.cfg");
  SetCurrentDirectoryA(previous);
  ASSERT_EQ(failure, "");
  EXPECT_EQ(ReadFile(folder + "\\settings.cfg"), FormatSettingsFile(Sample()));
  EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"settings.cfg"});
}

// Every way the write can fail: the error text, the old file byte for byte, and no
// temporary file left behind next to it.
struct FailureCase {
  const char* name;
  // Prepares the folder and returns the path to write to.
  std::function<std::string(const std::string& folder)> arrange;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class WriteFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(WriteFailures, ThrowTheOpenErrorAndLeaveTheFolderAsItWas) {
  const std::string folder = TestFolder();
  WriteFile(folder + "\\settings.cfg", kOldText);
  WriteFile(folder + "\\other.cfg", kOldText);
  const std::string path = GetParam().arrange(folder);
  const std::set<std::string> before = FolderEntries(folder);

  EXPECT_EQ(WriteFailure(Sample(), path), kCantOpen);

  EXPECT_EQ(FolderEntries(folder), before);
  SetFileAttributesA((folder + "\\settings.cfg").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadFile(folder + "\\settings.cfg"), kOldText);
  EXPECT_EQ(ReadFile(folder + "\\other.cfg"), kOldText);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteFailures,
    testing::Values(
        FailureCase{"TargetIsAFolder",
                    [](const std::string& folder) {
                      CreateDirectoryA((folder + "\\folder.cfg").c_str(), nullptr);
                      WriteFile(folder + "\\folder.cfg\\inside.txt", "inside");
                      return folder + "\\folder.cfg";
                    }},
        FailureCase{"FolderDoesNotExist", [](const std::string& folder) { return folder + "\\missing\\settings.cfg"; }},
        FailureCase{"AFileStandsInPlaceOfTheFolder",
                    [](const std::string& folder) { return folder + "\\other.cfg\\settings.cfg"; }},
        FailureCase{"TargetIsReadOnly",
                    [](const std::string& folder) {
                      SetFileAttributesA((folder + "\\settings.cfg").c_str(), FILE_ATTRIBUTE_READONLY);
                      return folder + "\\settings.cfg";
                    }},
        FailureCase{"EmptyPath", [](const std::string&) { return std::string(); }},
        FailureCase{"PathEndsWithASeparator", [](const std::string& folder) { return folder + "\\"; }}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The replace itself fails after the whole text was written to the temporary file.
TEST(WriteSettingsFile, AFileHeldOpenWithoutDeleteSharingStaysWholeAndTheNextWriteSucceeds) {
  const std::string folder = TestFolder();
  const std::string path = folder + "\\settings.cfg";
  WriteFile(path, kOldText);
  win::KernelHandle holder(OpenForReading(path, FILE_SHARE_READ | FILE_SHARE_WRITE));
  ASSERT_NE(holder.Get(), INVALID_HANDLE_VALUE);

  EXPECT_EQ(WriteFailure(Sample(), path), kCantOpen);
  EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"settings.cfg"});
  EXPECT_EQ(ReadFile(path), kOldText);

  holder.Reset();
  ASSERT_EQ(WriteFailure(Sample(), path), "");
  EXPECT_EQ(ReadFile(path), FormatSettingsFile(Sample()));
}

// Others may have the file open while it is saved. Whether the system lets the
// replace through depends on its rename rules; the file is never torn either way.
class HeldOpenWrites : public testing::TestWithParam<DWORD> {};

TEST_P(HeldOpenWrites, LeaveEitherTheOldOrTheNewTextWhole) {
  const std::string folder = TestFolder();
  const std::string path = folder + "\\settings.cfg";
  WriteFile(path, kOldText);
  win::KernelHandle holder(OpenForReading(path, GetParam()));
  ASSERT_NE(holder.Get(), INVALID_HANDLE_VALUE);

  const std::string failure = WriteFailure(Sample(), path);
  holder.Reset();
  if (failure.empty()) {
    EXPECT_EQ(ReadFile(path), FormatSettingsFile(Sample()));
  } else {
    EXPECT_EQ(failure, kCantOpen);
    EXPECT_EQ(ReadFile(path), kOldText);
  }
  EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"settings.cfg"});
}

INSTANTIATE_TEST_SUITE_P(ShareModes, HeldOpenWrites,
                         testing::Values(FILE_SHARE_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE));

// ---- EnsureDirectory ----

TEST(EnsureDirectory, CreatesEveryMissingLevelWhicheverSeparatorIsUsed) {
  const std::string folder = TestFolder();
  EnsureDirectory(folder + "\\a/b\\c");
  EXPECT_TRUE(DirectoryExists(folder + "\\a"));
  EXPECT_TRUE(DirectoryExists(folder + "\\a\\b"));
  EXPECT_TRUE(DirectoryExists(folder + "\\a\\b\\c"));
}

TEST(EnsureDirectory, ATrailingOrDoubledSeparatorMakesNoExtraLevel) {
  const std::string folder = TestFolder();
  EnsureDirectory(folder + "\\x\\\\y\\");
  EXPECT_TRUE(DirectoryExists(folder + "\\x\\y"));
  EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"x"});
  EXPECT_EQ(FolderEntries(folder + "\\x"), std::set<std::string>{"y"});
  EXPECT_TRUE(FolderEntries(folder + "\\x\\y").empty());
}

TEST(EnsureDirectory, LeavesARelativePathAlone) {
  const std::string folder = TestFolder();
  char previous[MAX_PATH] = "";
  GetCurrentDirectoryA(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
  EnsureDirectory("relative\\deeper");
  EnsureDirectory("single");
  SetCurrentDirectoryA(previous);
  EXPECT_TRUE(FolderEntries(folder).empty());
}

TEST(EnsureDirectory, AFileInTheWayStaysAndNothingIsMadeBelowIt) {
  const std::string folder = TestFolder();
  WriteFile(folder + "\\Quintessador", "not a folder");
  EnsureDirectory(folder + "\\Quintessador\\below");
  EXPECT_EQ(ReadFile(folder + "\\Quintessador"), "not a folder");
  EXPECT_FALSE(DirectoryExists(folder + "\\Quintessador\\below"));
  EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"Quintessador"});
}

TEST(EnsureDirectory, ALevelThatCannotBeMadeIsSkippedAndTheLevelsBelowFailQuietly) {
  const std::string folder = TestFolder();
  // "?" cannot stand in a folder name; the call must neither throw nor stop early
  // for the levels that exist.
  EnsureDirectory(folder + "\\ok\\bad?name\\below");
  EXPECT_TRUE(DirectoryExists(folder + "\\ok"));
  EXPECT_FALSE(DirectoryExists(folder + "\\ok\\bad?name\\below"));
}

}  // namespace
}  // namespace qs::test
