// Writing the settings file to disk and reading it back, keeping a damaged one
// aside, and making the folders on the way to it, on real files of a fresh folder.
#include "app/SettingsStorage.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "Harness.h"
#include "settings/SettingsFile.h"

namespace qs::test {
namespace {

// Tests compare these texts as whole strings: the first is what a failed write must throw, the
// second what a failed read must report. Rewording either message in the program breaks the tests
// here.
const char kCantOpen[] = "Can't open configuration file";
const char kOpenFailed[] = "Failed to open configuration file";
// Neither the defaults nor Sample() are written this way, so after a write this text and the new
// one can be told apart byte for byte. It also has to load without a warning, since several tests
// expect StartFile::Clean from it.
const std::string kOldText = "Workspaces.WsNo1=Kept\r\n\r\nMouse.TriggerKey=3\r\n";

// The folder is named after the running test, so two tests don't share files. GoogleTest has a
// current test only while one runs, so call this from a test body or SetUp, not from a static
// initializer, where the pointer would be null.
std::string TestFolder() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  return FreshTestFolder(std::string("Storage-") + info->test_suite_name() + "-" + info->name());
}

// Starts from the full defaults and then changes two fields. Tests call it again for the expected
// text instead of keeping a copy, which works because each call builds equal settings.
Settings Sample() {
  Settings s;
  s.SetDefaults();
  s.Workspaces = {"Mail", "Code", "Games"};
  s.Mouse.TriggerKey = MouseTrigger::Shift;
  return s;
}

// The exception's text, or "" when the call returned.
std::string WriteFailure(const Settings& settings, const std::string& path) {
  // Only std::runtime_error is turned into text. An exception of another type passes through and
  // GoogleTest reports it as a failure of the test.
  try {
    WriteSettingsFile(settings, path);
  } catch (const std::runtime_error& failure) {
    return failure.what();
  }
  return "";
}

// The share argument says what other openers may do while this handle is open. A failed open gives
// INVALID_HANDLE_VALUE and not null, which is why callers compare with that value.
HANDLE OpenForReading(const std::string& path, DWORD share) {
  return CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Holds a file open without sharing, as a scanner or a backup tool may, and lets
// it go after a moment on a thread of its own.
class BriefHolder {
 public:
  // The file is opened in the initializer list, before the thread exists, so the hold is already
  // in place when the constructor returns. The thread keeps a pointer to this object, which
  // therefore has to stay where it was built.
  BriefHolder(const std::string& path, DWORD holdMs) : file_(HoldWithoutSharing(path)) {
    thread_ = std::thread([this, holdMs] {
      Sleep(holdMs);
      file_.Reset();
    });
  }
  // Waits until the thread has let the file go. Without the join, destroying a thread that is
  // still joinable would end the whole process, and the thread could touch file_ after it was
  // gone.
  ~BriefHolder() { thread_.join(); }
  // Meant to be asked right after construction, to prove that the hold was taken; it turns false
  // once the time is up.
  bool Holding() const { return static_cast<bool>(file_); }

 private:
  win::KernelHandle file_;
  std::thread thread_;
};

// ---- WriteSettingsFile ----

TEST(WriteSettingsFile, WritesTheFormattedTextAndLeavesNothingElseInTheFolder) {
  const std::string folder = TestFolder();
  const std::string path = folder + "\\settings.cfg";
  ASSERT_EQ(WriteFailure(Sample(), path), "");
  EXPECT_EQ(ReadFile(path), FormatSettingsFile(Sample()));
  // The write goes through a temporary file next to the target, so a forgotten one would show up
  // here as a second name.
  EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"settings.cfg"});
}

TEST(WriteSettingsFile, ReplacesALongerFileWithoutAStaleTail) {
  const std::string folder = TestFolder();
  const std::string path = folder + "\\settings.cfg";
  // The recognisable line stands behind 20000 filler characters. Were the new text merely written
  // over the start of the old file, that line would survive at the end and the comparison would
  // fail.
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
  // The result is kept in a variable and checked after the old directory is back. The current
  // directory belongs to the whole process, and an ASSERT that fails here would return and leave
  // later tests in the wrong folder.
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

// GoogleTest finds this overload by the argument's namespace and prints the case's name in
// messages, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class WriteFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(WriteFailures, ThrowTheOpenErrorAndLeaveTheFolderAsItWas) {
  const std::string folder = TestFolder();
  WriteFile(folder + "\\settings.cfg", kOldText);
  WriteFile(folder + "\\other.cfg", kOldText);
  const std::string path = GetParam().arrange(folder);
  // Taken after arrange, so that what a case itself adds, such as folder.cfg, counts as having
  // been there before the write.
  const std::set<std::string> before = FolderEntries(folder);

  EXPECT_EQ(WriteFailure(Sample(), path), kCantOpen);

  EXPECT_EQ(FolderEntries(folder), before);
  // One case makes this file read-only. Taking the attribute off again keeps it from hindering a
  // later deletion of the test's folder; in the other cases nothing changes.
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
                      // With a file inside, the folder can't simply be removed as an empty one to
                      // make room for the settings file.
                      WriteFile(folder + "\\folder.cfg\\inside.txt", "inside");
                      return folder + "\\folder.cfg";
                    }},
        FailureCase{"FolderDoesNotExist", [](const std::string& folder) { return folder + "\\missing\\settings.cfg"; }},
        FailureCase{"AFileStandsInPlaceOfTheFolder",
                    [](const std::string& folder) { return folder + "\\other.cfg\\settings.cfg"; }},
        FailureCase{"TargetIsReadOnly",
                    [](const std::string& folder) {
                      // The file already holds the old text from the test body, so the later
                      // comparison shows that the attribute really kept the write out.
                      SetFileAttributesA((folder + "\\settings.cfg").c_str(), FILE_ATTRIBUTE_READONLY);
                      return folder + "\\settings.cfg";
                    }},
        FailureCase{"EmptyPath", [](const std::string&) { return std::string(); }},
        FailureCase{"PathEndsWithASeparator", [](const std::string& folder) { return folder + "\\"; }}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// A file of the temporary file's name that was there before may be someone's own.
TEST(WriteSettingsFile, AFileWhereTheTemporaryFileGoesIsLeftAloneAndTheWriteFails) {
  const std::string folder = TestFolder();
  const std::string path = folder + "\\export.cfg";
  WriteFile(path, kOldText);
  // The temporary file's name is the target's name plus ".new". With that name taken, the write
  // must give up: it may neither overwrite the stranger's file nor delete it while cleaning up.
  WriteFile(path + ".new", "someone's own");
  EXPECT_EQ(WriteFailure(Sample(), path), kCantOpen);
  EXPECT_EQ(ReadFile(path), kOldText);
  EXPECT_EQ(ReadFile(path + ".new"), "someone's own");
}

// The replace itself fails after the whole text was written to the temporary file
// and tried again for a while.
TEST(WriteSettingsFile, AFileHeldOpenWithoutDeleteSharingStaysWholeAndTheNextWriteSucceeds) {
  const std::string folder = TestFolder();
  const std::string path = folder + "\\settings.cfg";
  WriteFile(path, kOldText);
  // Reading and writing are shared but deleting is not, and Windows needs delete access to a file
  // that is to be replaced by a rename. So the replace can't succeed while this handle is open.
  win::KernelHandle holder(OpenForReading(path, FILE_SHARE_READ | FILE_SHARE_WRITE));
  ASSERT_NE(holder.Get(), INVALID_HANDLE_VALUE);

  EXPECT_EQ(WriteFailure(Sample(), path), kCantOpen);
  EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"settings.cfg"});
  EXPECT_EQ(ReadFile(path), kOldText);

  // After the handle is closed the same write must pass. It would fail if the first attempt had
  // left its temporary file behind, because an existing one blocks the write.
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
  // Let go before the file is looked at, so that reading it back doesn't depend on the share mode
  // under test.
  holder.Reset();
  // Both outcomes are accepted, but each is tied to its own content: no error means the new text,
  // an error means the old one. A reported failure with the new text in place would be caught too.
  if (failure.empty()) {
    EXPECT_EQ(ReadFile(path), FormatSettingsFile(Sample()));
  } else {
    EXPECT_EQ(failure, kCantOpen);
    EXPECT_EQ(ReadFile(path), kOldText);
  }
  EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"settings.cfg"});
}

// The first two modes refuse deletion, the third allows it. No name generator is given, so
// GoogleTest numbers the cases 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(ShareModes, HeldOpenWrites,
                         testing::Values(FILE_SHARE_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE));

TEST(WriteSettingsFile, AFileHeldForAMomentIsReplacedOnceItIsFree) {
  const std::string folder = TestFolder();
  const std::string path = folder + "\\settings.cfg";
  WriteFile(path, kOldText);
  // The write has to keep trying for longer than these 300 ms. If its retry time were cut below
  // that, this test would fail with the open error.
  BriefHolder holder(path, 300);
  ASSERT_TRUE(holder.Holding());
  EXPECT_EQ(WriteFailure(Sample(), path), "");
  EXPECT_EQ(ReadFile(path), FormatSettingsFile(Sample()));
  EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"settings.cfg"});
}

// A file the user made hidden, say, stays so: the replace carries the attributes over.
// Whenever anyone looks, a file stands at the path: the replace is one rename, and
// a kill at any moment leaves either the old file or the new one.
TEST(WriteSettingsFile, AtNoMomentOfAReplaceIsTheFileMissing) {
  const std::string path = TestFolder() + "\\settings.cfg";
  Settings first = Sample(), second = Sample();
  second.Workspaces = {"Other"};
  // The first file is written before the watcher starts; otherwise its early looks would find
  // nothing and count as missing.
  WriteSettingsFile(first, path);
  std::atomic<bool> done{false};
  std::atomic<int> looks{0}, missing{0};
  std::thread watcher([&] {
    while (!done) {
      // Any failure to get the attributes counts as missing, not just "file not found", so the
      // check is stricter than its name suggests.
      if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) ++missing;
      ++looks;
    }
  });
  // The two texts take turns, so each write really changes the file: round 0 replaces the first
  // with the second, round 1 puts the first back, and round 199 ends on the first.
  for (int i = 0; i < 200; ++i) WriteSettingsFile(i % 2 ? first : second, path);
  // Has to come before the join, since the watcher loops until it sees this flag.
  done = true;
  watcher.join();
  // Guards against an empty proof: if the watcher had hardly run, zero missing files would say
  // nothing. More than 200 looks means more than one per write on average.
  EXPECT_GT(looks.load(), 200);
  EXPECT_EQ(missing.load(), 0) << "of " << looks.load() << " looks";
}

TEST(WriteSettingsFile, AnExistingFileKeepsItsAttributes) {
  const std::string folder = TestFolder();
  const std::string path = folder + "\\settings.cfg";
  WriteFile(path, kOldText);
  const DWORD kept = FILE_ATTRIBUTE_HIDDEN;
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), kept));
  ASSERT_EQ(WriteFailure(Sample(), path), "");
  EXPECT_EQ(ReadFile(path), FormatSettingsFile(Sample()));
  // Only the hidden bit is compared, because the system may set others, such as the archive bit,
  // when a file is written.
  EXPECT_EQ(GetFileAttributesA(path.c_str()) & kept, kept);
}

// ---- Reading: encodings, size, damage ----

class ReadSettings : public testing::Test {
 protected:
  void SetUp() override { folder_ = TestFolder(); }
  // Writes the bytes as given into the test's folder and returns the full path, so that a call can
  // stand directly inside Load(...).
  std::string Put(const std::string& bytes, const std::string& name = "settings.cfg") const {
    WriteFile(folder_ + "\\" + name, bytes);
    return folder_ + "\\" + name;
  }
  // Passes settings without defaults, so whatever defaults a test sees afterwards were filled in
  // by the load itself. The error text and the warnings stay in the fixture for the checks that
  // follow.
  Settings Load(const std::string& path) {
    Settings s;
    // Emptied on each call, so a test that loads several files doesn't see the warnings of an
    // earlier one.
    warnings_ = SettingsWarnings();
    failure_ = LoadSettingsFile(path, s, warnings_);
    return s;
  }
  std::string folder_;
  std::string failure_;
  SettingsWarnings warnings_;
};

TEST_F(ReadSettings, AMissingFileGivesTheFullDefaultsAndTheOpenFailure) {
  const Settings s = Load(folder_ + "\\missing.cfg");
  EXPECT_EQ(failure_, kOpenFailed);
  Settings defaults;
  defaults.SetDefaults();
  EXPECT_EQ(FormatSettingsFile(s), FormatSettingsFile(defaults));
  SettingsPairs pairs;
  SettingsWarnings warnings;
  // The lower-level reader reports the same failure by throwing, while the load above returns the
  // text. ADD_FAILURE is reached just when nothing was thrown.
  try {
    ReadKeyValueFile(folder_ + "\\missing.cfg", pairs, warnings);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), kOpenFailed);
  }
}

TEST_F(ReadSettings, ReadsPastAnEndOfFileByte) {
  SettingsPairs pairs;
  SettingsWarnings warnings;
  // Byte 0x1A ends the input when the C runtime reads a file in text mode on Windows. Here it must
  // come through as part of the first value, and the line after it must still be read.
  ReadKeyValueFile(Put("A.b=x\x1Ay\r\nA.c=after\r\n"), pairs, warnings);
  EXPECT_EQ(pairs, (SettingsPairs{{"A.b", "x\x1Ay"}, {"A.c", "after"}}));
}

// What editors save: the names (with a letter beyond ASCII that the ANSI code page
// holds) and the hotkey read the same in every form.
struct Encoding {
  const char* name;
  std::string bytes;
};

void PrintTo(const Encoding& e, std::ostream* os) { *os << e.name; }

// The base text for the UTF-16 forms, and the ANSI form itself. Byte FC is the letter ü in code
// page 1252 and also its Latin-1 code point, which is what lets Utf16() widen it without a table.
const char kPlainText[] = "Workspaces.WsNo1=B\xFCro\r\nWorkspaces.WsNo2=Home\r\nHotkeys.Settings = F7 + Win\r\n";

// Puts the byte order mark in front and widens each byte to two. The letter FC becomes FC 00 in
// little-endian and 00 FC in big-endian order.
std::string Utf16(const std::string& ansi, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (unsigned char c : ansi) {
    // Latin-1 text: each byte is its own code point.
    const char high = 0, low = static_cast<char>(c);
    // The braces build a string of exactly two characters, so the zero byte is kept. Appending it
    // as a C string would stop at the zero.
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// The same three lines in each form. Where the text is UTF-8, the letter FC is written as the two
// bytes C3 BC. An entry added here becomes a test case of its own, and its name may hold only
// letters, digits and underscores.
const Encoding kEncodings[] = {
    {"AnsiCodePage", kPlainText},
    {"Utf8WithMark", "\xEF\xBB\xBFWorkspaces.WsNo1=B\xC3\xBCro\r\nWorkspaces.WsNo2=Home\r\nHotkeys.Settings = F7 + Win\r\n"},
    // What Notepad saves as UTF-8 by default.
    {"Utf8WithoutMark", "Workspaces.WsNo1=B\xC3\xBCro\r\nWorkspaces.WsNo2=Home\r\nHotkeys.Settings = F7 + Win\r\n"},
    {"Utf16LittleEndian", Utf16(kPlainText, false)},
    {"Utf16BigEndian", Utf16(kPlainText, true)},
    {"OldMacLineEnds", "Workspaces.WsNo1=B\xFCro\rWorkspaces.WsNo2=Home\rHotkeys.Settings = F7 + Win\r"},
};

// Takes the parameter through WithParamInterface because ReadSettings already is a testing::Test;
// TestWithParam would bring in that base a second time.
class Encodings : public ReadSettings, public testing::WithParamInterface<Encoding> {};

TEST_P(Encodings, ReadTheSameNamesAndHotkeysWithoutAWarning) {
  // The code page of this desktop must hold the letter for the comparison to mean anything.
  ASSERT_EQ(GetACP(), 1252u);
  const Settings s = Load(Put(GetParam().bytes));
  EXPECT_EQ(failure_, "");
  EXPECT_TRUE(warnings_.Empty()) << (warnings_.Empty() ? "" : warnings_.Kept().front());
  EXPECT_EQ(s.Workspaces, (std::vector<std::string>{"B\xFCro", "Home"}));
  ASSERT_EQ(s.Hotkeys.size(), 1u);
  EXPECT_EQ(s.Hotkeys[0].command, 17);
  EXPECT_EQ(s.Hotkeys[0].key, VK_F7);
  EXPECT_EQ(s.Hotkeys[0].modifiers, ModWin);
}

INSTANTIATE_TEST_SUITE_P(Files, Encodings, testing::ValuesIn(kEncodings),
                         [](const testing::TestParamInfo<Encoding>& info) { return info.param.name; });

// Text that the conversion cannot carry over whole still reads as far as it goes,
// but the file counts as damaged (a warning), so that it is kept aside.
TEST_F(ReadSettings, TextThatDoesNotConvertWholeGivesAWarning) {
  // The first case is valid UTF-8, but its character is not in code page 1252 and turns into "?".
  // The second has a byte that can't occur in UTF-8. The third ends with a single extra byte, half
  // of a two-byte unit.
  const struct {
    const char* name;
    std::string bytes;
    std::string firstName;
  } cases[] = {
      {"a letter the code page lacks", "\xEF\xBB\xBFWorkspaces.WsNo1=\xE6\x97\xA5\r\n", "?"},
      {"bytes that are not UTF-8", "\xEF\xBB\xBFWorkspaces.WsNo1=Home\r\nWorkspaces.WsNo2=\xFF\r\n", "Home"},
      {"half a UTF-16 character at the end", Utf16("Workspaces.WsNo1=Home\r\n", false) + "W", "Home"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Settings s = Load(Put(c.bytes));
    EXPECT_EQ(failure_, "");
    EXPECT_FALSE(warnings_.Empty());
    // Stops here on an empty list, because front() on it would be undefined.
    ASSERT_FALSE(s.Workspaces.empty());
    EXPECT_EQ(s.Workspaces.front(), c.firstName);
  }
}

TEST_F(ReadSettings, AFileAtTheCapReadsAndALongerOneIsLikeOneThatCannotBeOpened) {
  const std::string line = "Workspaces.WsNo1=" + std::string(100000, 'n') + "\r\n";
  EXPECT_EQ(Load(Put(line)).Workspaces, std::vector<std::string>{std::string(100000, 'n')});

  std::string atCap = line;
  // The line before ends with a line break, so the padding starts a line of its own with "#". This
  // needs the cap to be larger than that line; resize would otherwise cut the name short.
  atCap.resize(kMaxSettingsFileBytes, '#');  // the rest one long comment
  EXPECT_EQ(Load(Put(atCap)).Workspaces, std::vector<std::string>{std::string(100000, 'n')});
  EXPECT_EQ(failure_, "");

  // One byte past the cap is enough to turn the file away.
  atCap += "#";
  Load(Put(atCap));
  EXPECT_EQ(failure_, kOpenFailed);

  const std::string huge = folder_ + "\\huge.cfg";
  // 3LL << 30 is 3221225472 bytes, more than a signed 32-bit size can hold (2147483647), so a size
  // cut to 32 bits would be noticed. Being sparse, the file doesn't take up that space on disk.
  // The LL matters: the shift would overflow an int.
  ASSERT_TRUE(MakeSparseFile(huge, 3LL << 30));
  const Settings s = Load(huge);
  EXPECT_EQ(failure_, kOpenFailed);
  EXPECT_EQ(s.Workspaces.size(), 4u) << "the full defaults";
}

TEST_F(ReadSettings, AFileHeldForAMomentIsReadOnceItIsFree) {
  const std::string path = Put(kOldText);
  BriefHolder holder(path, 300);
  ASSERT_TRUE(holder.Holding());
  EXPECT_EQ(Load(path).Workspaces, std::vector<std::string>{"Kept"});
  EXPECT_EQ(failure_, "");
}

// ---- The load at start and the keeping aside ----

struct StartCase {
  const char* name;
  // Prepares the folder's settings.cfg.
  std::function<void(const std::string& path)> arrange;
  // The expected verdict. A missing file, an empty one and a folder all count as Nothing, as none
  // has settings worth keeping. A file with comments alone or one over the size cap is Damaged, so
  // that it gets kept aside.
  StartFile found;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class LoadAtStart : public ReadSettings, public testing::WithParamInterface<StartCase> {};

TEST_P(LoadAtStart, TellsWhatTheFileIsAndWhetherItMustBeKeptAside) {
  const std::string path = folder_ + "\\settings.cfg";
  GetParam().arrange(path);
  Settings s;
  EXPECT_EQ(LoadSettingsAtStart(path, s).file, GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadAtStart,
    testing::Values(
        StartCase{"Missing", [](const std::string&) {}, StartFile::Nothing},
        StartCase{"Clean", [](const std::string& p) { WriteFile(p, kOldText + "Workspaces.WsNo2=Two\r\n"); },
                  StartFile::Clean},
        StartCase{"CleanWithAMark",
                  [](const std::string& p) { WriteFile(p, "\xEF\xBB\xBFWorkspaces.WsNo1=Home\r\n"); },
                  StartFile::Clean},
        StartCase{"CleanUtf8WithoutAMark",
                  [](const std::string& p) { WriteFile(p, "Workspaces.WsNo1=B\xC3\xBCro\r\n"); }, StartFile::Clean},
        StartCase{"Empty", [](const std::string& p) { WriteFile(p, ""); }, StartFile::Nothing},
        StartCase{"OnlyComments", [](const std::string& p) { WriteFile(p, "# mine\r\n"); }, StartFile::Damaged},
        StartCase{"ABadHotkey",
                  [](const std::string& p) { WriteFile(p, "Workspaces.WsNo1=A\r\nHotkeys.Settings = Foo\r\n"); },
                  StartFile::Damaged},
        StartCase{"ABadLine", [](const std::string& p) { WriteFile(p, "Workspaces.WsNo1=A\r\ntypo\r\n"); },
                  StartFile::Damaged},
        StartCase{"TextTheCodePageLacks",
                  [](const std::string& p) { WriteFile(p, "\xEF\xBB\xBFWorkspaces.WsNo1=\xE6\x97\xA5\r\n"); },
                  StartFile::Damaged},
        StartCase{"TooLarge", [](const std::string& p) { ASSERT_TRUE(MakeSparseFile(p, 3LL << 30)); },
                  StartFile::Damaged},
        StartCase{"AFolder", [](const std::string& p) { CreateDirectoryA(p.c_str(), nullptr); }, StartFile::Nothing}),
    [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST_F(ReadSettings, TheLoadAtStartCountsTheLinesADamagedFileLost) {
  // The first line is good. The two lines without "=" and the unknown hotkey give one warning
  // each, which makes the 3 expected below.
  const std::string path = Put("Workspaces.WsNo1=A\r\ntypo\r\nHotkeys.Settings = Foo\r\nalso wrong\r\n");
  Settings s;
  const StartLoad load = LoadSettingsAtStart(path, s);
  EXPECT_EQ(load.file, StartFile::Damaged);
  EXPECT_EQ(load.warnings, 3u);
}

// Held a little while: the start waits for it. Held throughout: the defaults, and
// the file is known to be held.
TEST_F(ReadSettings, TheLoadAtStartWaitsSecondsForAHeldFile) {
  const std::string path = Put(kOldText);
  {
    // The inner block matters: its end joins the holder's thread, so the file is free again before
    // the second half of the test takes hold of it.
    BriefHolder holder(path, 1500);
    ASSERT_TRUE(holder.Holding());
    Settings s;
    EXPECT_EQ(LoadSettingsAtStart(path, s).file, StartFile::Clean);
    EXPECT_EQ(s.Workspaces, std::vector<std::string>{"Kept"});
  }
  // Held until after the load has returned, so the waiting must come to an end by itself and
  // report Held instead of blocking the start.
  win::KernelHandle holder = HoldWithoutSharing(path);
  ASSERT_TRUE(holder);
  Settings s;
  EXPECT_EQ(LoadSettingsAtStart(path, s).file, StartFile::Held);
  Settings defaults;
  defaults.SetDefaults();
  EXPECT_EQ(FormatSettingsFile(s), FormatSettingsFile(defaults));
  // The hold shares nothing, so it has to go before the test can read the file itself.
  holder.Reset();
  EXPECT_EQ(ReadFile(path), kOldText);
}

// What a save killed between its two steps left: the new text takes the place of a
// missing file only when it is whole.
TEST_F(ReadSettings, TheLoadAtStartTakesAWholeNewTextInPlaceOfAMissingFile) {
  Settings saved = Sample();
  // With no hotkeys in the text, a check for wholeness that asked for a line of each list would
  // wrongly reject it.
  saved.Hotkeys.clear();  // a whole file may lack a list's lines
  const std::string whole = FormatSettingsFile(saved);
  const struct {
    const char* name;
    bool fileThere;
    std::string newText;
    std::string expectedFile;  // "" for none
  } cases[] = {
      {"whole, file missing", false, whole, whole},
      {"cut short, file missing", false, whole.substr(0, whole.size() / 2), ""},
      {"a bad line, file missing", false, whole + "typo\r\n", ""},
      {"whole, file there", true, whole, kOldText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_ + "\\settings.cfg";
    // An earlier round may have left a recovered file at the path, so each round starts without
    // one and puts it there only if the case asks for it.
    DeleteFileA(path.c_str());
    if (c.fileThere) Put(kOldText);
    Put(c.newText, "settings.cfg.new");
    Settings s;
    LoadSettingsAtStart(path, s);
    // Holds in all four cases: a whole text is moved into place, and one that is cut short, faulty
    // or not needed is removed.
    EXPECT_FALSE(FileExists(path + ".new"));
    if (c.expectedFile.empty()) {
      EXPECT_FALSE(FileExists(path));
    } else {
      EXPECT_EQ(ReadFile(path), c.expectedFile);
    }
    // True for the first case alone. The same call that puts the file back must also load it;
    // recovering the file but running on defaults would fail here.
    if (c.expectedFile == whole) EXPECT_EQ(FormatSettingsFile(s), whole) << "not the recovered settings";
  }
}

TEST_F(ReadSettings, TheLoadAtStartRemovesWhatAKilledSaveLeft) {
  const std::string path = Put(kOldText);
  Put("Workspaces.WsNo1=Half", "settings.cfg.new");
  Put("mine", "settings.cfg.old");
  Settings s;
  EXPECT_EQ(LoadSettingsAtStart(path, s).file, StartFile::Clean);
  EXPECT_EQ(s.Workspaces, std::vector<std::string>{"Kept"});
  // The ".new" file is gone because settings.cfg itself was there, while the ".old" file is not
  // the save's to remove and stays.
  EXPECT_EQ(FolderEntries(folder_), (std::set<std::string>{"settings.cfg", "settings.cfg.old"}));
}

// A file another program held at start, looked at again before it is replaced.
TEST_F(ReadSettings, AHeldFileIsComparedWithWhatTheProgramRanOn) {
  Settings defaults;
  defaults.SetDefaults();
  const std::string path = folder_ + "\\settings.cfg";
  EXPECT_EQ(CompareHeldFile(path, defaults), HeldFileNow::Gone);
  // The folder was empty for the check before. From here the file goes through the remaining
  // answers in turn: equal to the settings passed in, different from them, and finally not
  // readable because it is held.
  Put(FormatSettingsFile(defaults));
  EXPECT_EQ(CompareHeldFile(path, defaults), HeldFileNow::Same);
  Put(kOldText);
  EXPECT_EQ(CompareHeldFile(path, defaults), HeldFileNow::Different);
  win::KernelHandle holder = HoldWithoutSharing(path);
  ASSERT_TRUE(holder);
  EXPECT_EQ(CompareHeldFile(path, defaults), HeldFileNow::StillHeld);
}

TEST_F(ReadSettings, KeepingAsideReplacesAnOlderCopyAndAMissingFileIsNothingInTheWay) {
  const std::string path = Put(kOldText);
  Put("older", "settings.cfg.bad");
  // The move must overwrite the older ".bad" copy, so just the latest damaged file is kept.
  EXPECT_TRUE(KeepSettingsFileAside(path));
  EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"settings.cfg.bad"});
  EXPECT_EQ(ReadFile(path + ".bad"), kOldText);
  // Nothing is left at the path now. The call still reports success, as the way is free for a new
  // file, and it must not touch the copy made a moment ago.
  EXPECT_TRUE(KeepSettingsFileAside(path));
  EXPECT_EQ(ReadFile(path + ".bad"), kOldText);
}

TEST_F(ReadSettings, AFileHeldWithoutSharingCannotBeKeptAsideAndStays) {
  const std::string path = Put(kOldText);
  win::KernelHandle holder = HoldWithoutSharing(path);
  ASSERT_TRUE(holder);
  // False tells the caller that the file still stands at its path; nothing was moved or copied, as
  // the folder check below shows.
  EXPECT_FALSE(KeepSettingsFileAside(path));
  holder.Reset();
  EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"settings.cfg"});
  EXPECT_EQ(ReadFile(path), kOldText);
}

// ---- EnsureDirectory ----

TEST(EnsureDirectory, CreatesEveryMissingLevelWhicheverSeparatorIsUsed) {
  const std::string folder = TestFolder();
  // Mixes both separators on purpose: the three levels a, b and c have to come out the same as
  // with backslashes throughout.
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
  // The current directory is the fresh folder at this point, so a folder made from either relative
  // path would appear there and be found by the last check.
  EnsureDirectory("relative\\deeper");
  EnsureDirectory("single");
  SetCurrentDirectoryA(previous);
  EXPECT_TRUE(FolderEntries(folder).empty());
}

TEST(EnsureDirectory, AFileInTheWayStaysAndNothingIsMadeBelowIt) {
  const std::string folder = TestFolder();
  WriteFile(folder + "\\Quintessador", "not a folder");
  // The level that exists is a file, so making a folder at its name fails, and so does making one
  // below it. Neither attempt may change the file.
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
  // This level didn't exist before the call either: the good part of the path is made even though
  // a later part can't be. An exception would fail the test by itself, so no check for one is
  // needed.
  EXPECT_TRUE(DirectoryExists(folder + "\\ok"));
  EXPECT_FALSE(DirectoryExists(folder + "\\ok\\bad?name\\below"));
}

}  // namespace
}  // namespace qs::test
