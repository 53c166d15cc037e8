/*
 * Checks the settings file in both directions: the text the writer produces, the line grammar, and
 * what a load makes of whole files. Parsing turns text into pairs and warnings, interpretation
 * turns pairs into a settings record, and LoadSettingsText joins the two and returns an error
 * text, empty on success. The fixture keeps that text and the warnings of its latest load, so
 * tests look at them right after the load they mean. Many tests write a record and read it back;
 * since loading sorts hotkeys by command, expected lists are often sorted first.
 */
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "RuleValues.h"
#include "settings/CommandNames.h"

namespace {

// These texts are compared letter by letter with what the loader returns, so the two sides can
// only change together.
const char kBadFormat[] = "configuration file have bad format";
const char kNoWorkspaces[] = "There are no worskpaces defined in configuration file";

std::string SyntaxWarning(int line) { return "Invalid syntax in configuration file, line " + std::to_string(line); }

// Each line gets its own line end, the last one included, and an empty string becomes a blank
// line.
std::string CrLf(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

// The expected bytes fix details that reading would forgive: blanks around the equals sign for the
// hotkeys and the first popup line but not elsewhere, and a blank line between groups. Hotkeys
// follow the order of the default table, not that of the commands.
const std::string kDefaultFile = CrLf({
    "Workspaces.WsNo1=Work",
    "Workspaces.WsNo2=E-Mail",
    "Workspaces.WsNo3=Internet",
    "Workspaces.WsNo4=Entertainment",
    "",
    "Hotkeys.Move active window to = 'A' + Win",
    "Hotkeys.Previous workspace = Left + Alt + Ctrl",
    "Hotkeys.Next workspace = Right + Alt + Ctrl",
    "Hotkeys.Minimize active window = Down + Win",
    "Hotkeys.Maximize active window = Up + Win",
    "Hotkeys.Switch to workspace 1 = '1' + Win",
    "Hotkeys.Switch to workspace 2 = '2' + Win",
    "Hotkeys.Switch to workspace 3 = '3' + Win",
    "Hotkeys.Switch to workspace 4 = '4' + Win",
    "",
    "WsWindow.InformWindowEnabled = 1",
    "WsWindow.FirstColor=16777215",
    "WsWindow.SecondColor=13395507",
    "WsWindow.FontFamily=Lucida Sans",
    "WsWindow.FontSize=23",
    "WsWindow.FontColor=0",
    "WsWindow.IsFontBold=0",
    "WsWindow.IsFontItalic=0",
    "WsWindow.IsFontUnderline=0",
    "WsWindow.IsAnimationEnabled=1",
    "WsWindow.DisplayingTimeMs=1500",
    "WsWindow.Placement=1",
    "",
    "Miscellanious.InsertSystemMenu=1",
    "Miscellanious.AutoStartWithOS=1",
    "Miscellanious.WrapAround=0",
    "",
    "Mouse.TriggerKey=1",
    "Mouse.MoveButton=1",
    "Mouse.ResizeButton=2",
    "Mouse.RollupButton=3",
    "Mouse.Maximize=0",
    "Mouse.Minimize=1",
});

Settings Defaults() {
  Settings s;
  s.SetDefaults();
  return s;
}

// A record unlike the defaults in every field, to see what a load leaves alone.
Settings Unusual() {
  Settings s;
  s.Workspaces = {"one", "two", "three", "four", "five", "six", "seven"};
  s.Hotkeys = {{16, 0x70, ModShift}};
  InformWindowSettings& w = s.WsWindow;
  w.InformWindowEnabled = false;
  w.FirstColor = 0x010203;
  w.SecondColor = 0x040506;
  w.FontColor = 0x070809;
  w.FontFamily = "Courier New";
  w.FontSize = -31;
  w.IsFontBold = true;
  w.IsFontItalic = true;
  w.IsFontUnderline = true;
  w.IsAnimationEnabled = false;
  w.DisplayingTimeMs = 7777;
  w.Placement = ScreenPlacement::Center;
  MouseSettings& m = s.Mouse;
  m.TriggerKey = MouseTrigger::ShiftCtrl;
  m.MoveButton = MouseButton::Middle;
  m.ResizeButton = MouseButton::None;
  m.RollupButton = MouseButton::Left;
  m.Maximize = WheelDirection::None;
  m.Minimize = WheelDirection::WheelUp;
  s.InsertSystemMenu = false;
  s.AutoStartWithOS = true;
  s.WrapAround = true;
  s.Rules = {Rule(RuleAction::Sticky, 0, "unusual.exe")};
  return s;
}

void ExpectSameHotkeys(const std::vector<Hotkey>& actual, const std::vector<Hotkey>& expected) {
  // Ends the helper before the loop can index past the shorter list. Entries are compared by
  // position, so the order counts as well.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].command, expected[i].command) << "entry " << i;
    EXPECT_EQ(actual[i].key, expected[i].key) << "entry " << i;
    EXPECT_EQ(actual[i].modifiers, expected[i].modifiers) << "entry " << i;
  }
}

// Everything but the two lists.
void ExpectSameScalars(const Settings& a, const Settings& b) {
  const InformWindowSettings &w = a.WsWindow, &x = b.WsWindow;
  EXPECT_EQ(w.InformWindowEnabled, x.InformWindowEnabled);
  EXPECT_EQ(w.FirstColor, x.FirstColor);
  EXPECT_EQ(w.SecondColor, x.SecondColor);
  EXPECT_EQ(w.FontColor, x.FontColor);
  EXPECT_EQ(w.FontFamily, x.FontFamily);
  EXPECT_EQ(w.FontSize, x.FontSize);
  EXPECT_EQ(w.IsFontBold, x.IsFontBold);
  EXPECT_EQ(w.IsFontItalic, x.IsFontItalic);
  EXPECT_EQ(w.IsFontUnderline, x.IsFontUnderline);
  EXPECT_EQ(w.IsAnimationEnabled, x.IsAnimationEnabled);
  EXPECT_EQ(w.DisplayingTimeMs, x.DisplayingTimeMs);
  EXPECT_EQ(w.Placement, x.Placement);
  const MouseSettings &m = a.Mouse, &n = b.Mouse;
  EXPECT_EQ(m.TriggerKey, n.TriggerKey);
  EXPECT_EQ(m.MoveButton, n.MoveButton);
  EXPECT_EQ(m.ResizeButton, n.ResizeButton);
  EXPECT_EQ(m.RollupButton, n.RollupButton);
  EXPECT_EQ(m.Maximize, n.Maximize);
  EXPECT_EQ(m.Minimize, n.Minimize);
  EXPECT_EQ(a.InsertSystemMenu, b.InsertSystemMenu);
  EXPECT_EQ(a.AutoStartWithOS, b.AutoStartWithOS);
  EXPECT_EQ(a.WrapAround, b.WrapAround);
}

// Order matters in all three lists. A caller whose record has been through a file must sort the
// expected hotkeys by command first.
void ExpectSame(const Settings& actual, const Settings& expected) {
  EXPECT_EQ(actual.Workspaces, expected.Workspaces);
  ExpectSameHotkeys(actual.Hotkeys, expected.Hotkeys);
  ExpectSameScalars(actual, expected);
  EXPECT_EQ(actual.Rules, expected.Rules);
}

// ---------------------------------------------------------------- writing

TEST(FormatSettingsFile, DefaultRecordGivesTheReferenceFileByteForByte) {
  EXPECT_EQ(FormatSettingsFile(Defaults()), kDefaultFile);
}

TEST(FormatSettingsFile, EmptyListsStillGetTheirEmptyLines) {
  Settings s = Defaults();
  s.Workspaces.clear();
  s.Hotkeys.clear();
  const std::string text = FormatSettingsFile(s);
  // Searching backwards from position 0 can match only at the very start, so 0 means the text
  // begins with this. The two line ends are the blank lines that close the empty workspace list
  // and the empty hotkey list.
  EXPECT_EQ(text.rfind("\r\n\r\nWsWindow.InformWindowEnabled = 1\r\n", 0), 0u) << text;
}

TEST(FormatSettingsFile, NumbersColoursAndFlags) {
  Settings s = Defaults();
  s.WsWindow.FirstColor = 0xFFFFFFFF;
  s.WsWindow.FontSize = -16;
  s.WsWindow.IsFontItalic = true;
  // Numbers without a name of their own are written as they are, 9 here and -1 for the trigger.
  // Colours are written unsigned, so 0xFFFFFFFF becomes 4294967295.
  s.WsWindow.Placement = static_cast<ScreenPlacement>(9);
  s.Mouse.TriggerKey = static_cast<MouseTrigger>(-1);
  s.AutoStartWithOS = false;
  const std::string text = FormatSettingsFile(s);
  // The line ends on both sides make each search match a whole line, not just a part of a longer
  // one.
  for (const char* line : {"\r\nWsWindow.FirstColor=4294967295\r\n", "\r\nWsWindow.FontSize=-16\r\n",
                           "\r\nWsWindow.IsFontItalic=1\r\n", "\r\nWsWindow.Placement=9\r\n",
                           "\r\nMouse.TriggerKey=-1\r\n", "\r\nMiscellanious.AutoStartWithOS=0\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

// ---------------------------------------------------------------- line grammar

struct LineCase {
  // Given without a line end, so each case also covers a last line that lacks one.
  const char* line;
  const char* name;   // nullptr: the line is skipped without a warning
  const char* value;  // nullptr with a name: the line gets the syntax warning
};

// White space around section, key and value is dropped, while inner blanks and upper and lower
// case stay. A "#" makes a comment only in the first column: with blanks before it the line gets a
// warning. In the same way an empty line is silent, but one of blanks alone is not.
const LineCase kLineCases[] = {
    {"Workspaces.WsNo1=A", "Workspaces.WsNo1", "A"},
    {"Workspaces . WsNo1 = A", "Workspaces.WsNo1", "A"},
    {"workspaces.WsNo1=A", "workspaces.WsNo1", "A"},
    {"WsWindow.FontFamily=  Lucida Sans", "WsWindow.FontFamily", "Lucida Sans"},
    {"Workspaces.WsNo1=A=B", "Workspaces.WsNo1", "A=B"},
    {"Hotkeys.Switch to workspace 1 = '1' + Win", "Hotkeys.Switch to workspace 1", "'1' + Win"},
    {"a.b.c=d.e", "a.b.c", "d.e"},  // the key runs to the next "=" and may hold "."
    {"x=y.k=v", "x=y.k", "v"},      // the section runs to the first "."
    {"\t Sec  tion\t.\vKey  Name\f=\tv  a l", "Sec  tion.Key  Name", "v  a l"},
    {"#.=", nullptr, nullptr},
    {"# Workspaces.WsNo1=A", nullptr, nullptr},
    {"", nullptr, nullptr},
    {"   ", "", nullptr},
    {"\t", "", nullptr},
    {"  # a comment", "", nullptr},
    {"WsNo1=A", "", nullptr},
    {"Workspaces=A.B", "", nullptr},
    {".WsNo1=A", "", nullptr},
    {" \t .WsNo1=A", "", nullptr},
    {"Workspaces.=A", "", nullptr},
    {"Workspaces. \t=A", "", nullptr},
    {"Workspaces.WsNo1", "", nullptr},
    {"Workspaces.WsNo1=", "", nullptr},
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter.
// Going through a string gives quotes and escapes, so tabs and empty lines can be read in the
// output.
void PrintTo(const LineCase& c, std::ostream* os) { *os << testing::PrintToString(std::string(c.line)); }

class KeyValueLine : public testing::TestWithParam<LineCase> {};

TEST_P(KeyValueLine, ReadsAsPairSkipOrWarning) {
  const LineCase& c = GetParam();
  SettingsPairs pairs;
  SettingsWarnings warnings;
  ParseKeyValueText(c.line, pairs, warnings);
  // The null name has to be tested first, because the entries that are skipped silently have a
  // null value too.
  if (!c.name) {
    EXPECT_TRUE(pairs.empty());
    EXPECT_TRUE(warnings.Empty());
  } else if (!c.value) {
    EXPECT_TRUE(pairs.empty());
    EXPECT_EQ(warnings.Kept(), std::vector<std::string>{SyntaxWarning(1)});
  } else {
    EXPECT_EQ(pairs, (SettingsPairs{{c.name, c.value}}));
    EXPECT_TRUE(warnings.Empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, KeyValueLine, testing::ValuesIn(kLineCases));

TEST(ParseKeyValueText, LineNumbersCountEveryPhysicalLine) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    const std::string e = end;
    const std::string text = "# one" + e + "#two" + e + e + "A.b=1" + e + "bad fifth" + e + "  " + e + "C.d=2";
    SettingsPairs pairs;
    SettingsWarnings warnings;
    ParseKeyValueText(text, pairs, warnings);
    EXPECT_EQ(warnings.Kept(), (std::vector<std::string>{SyntaxWarning(5), SyntaxWarning(6)}));
    EXPECT_EQ(pairs, (SettingsPairs{{"A.b", "1"}, {"C.d", "2"}})) << "last line without a line end counts";
  }
}

TEST(ParseKeyValueText, FirstOccurrenceWins) {
  SettingsPairs pairs;
  SettingsWarnings warnings;
  // The second line repeats the first key with blanks around the dot, so names are compared after
  // trimming. A repeated key is dropped without a warning.
  ParseKeyValueText("A.b=first\nA . b = second\nA.b=third\n", pairs, warnings);
  EXPECT_EQ(pairs, (SettingsPairs{{"A.b", "first"}}));
  EXPECT_TRUE(warnings.Empty());
}

// Old Mac files end their lines with a carriage return alone; a carriage return
// and line feed still end one line, not two.
TEST(ParseKeyValueText, ALoneCarriageReturnEndsALineToo) {
  SettingsPairs pairs;
  SettingsWarnings warnings;
  ParseKeyValueText("A.b=x\ry\r\nA.c=\r\n\rA.d=z\n\n\rA.e=w", pairs, warnings);
  EXPECT_EQ(pairs, (SettingsPairs{{"A.b", "x"}, {"A.d", "z"}, {"A.e", "w"}}));
  EXPECT_EQ(warnings.Kept(), (std::vector<std::string>{SyntaxWarning(2), SyntaxWarning(3)}));
}

// Megabytes of bad lines cost a hundred texts and a count, not one text each.
TEST(ParseKeyValueText, KeepsTheFirstHundredWarningsAndCountsTheRest) {
  std::string text;
  for (int i = 0; i < 2600000; ++i) text += "x\n";
  SettingsPairs pairs;
  SettingsWarnings warnings;
  ParseKeyValueText(text, pairs, warnings);
  EXPECT_TRUE(pairs.empty());
  EXPECT_EQ(warnings.Count(), 2600000u);
  // The size is checked before front and back are used, since both are undefined on an empty list.
  ASSERT_EQ(warnings.Kept().size(), SettingsWarnings::kKept);
  EXPECT_EQ(warnings.Kept().front(), SyntaxWarning(1));
  EXPECT_EQ(warnings.Kept().back(), SyntaxWarning(100));
}

// White space after the value is not part of it, so names written with a
// trailing blank still read; a value of nothing but white space is still empty.
TEST(ParseKeyValueText, WhiteSpaceAtTheEndOfALineIsIgnored) {
  SettingsPairs pairs;
  SettingsWarnings warnings;
  ParseKeyValueText("Workspaces.WsNo1=Work  \r\nWorkspaces.WsNo2=Mail \t\v\f\r\nWorkspaces.WsNo3=  \t\r\n",
                    pairs, warnings);
  EXPECT_EQ(pairs, (SettingsPairs{{"Workspaces.WsNo1", "Work"}, {"Workspaces.WsNo2", "Mail"}}));
  EXPECT_EQ(warnings.Kept(), std::vector<std::string>{SyntaxWarning(3)});
}

// ---------------------------------------------------------------- loading

class SettingsText : public testing::Test {
 protected:
  // Loads the text into a copy of start; the returned text and warnings land in
  // the members.
  Settings Load(const std::string& text, const Settings& start = Unusual()) {
    Settings s = start;
    // Reset for each load, so the members describe the latest one only and warnings do not add up
    // over several loads in a test.
    warnings_ = SettingsWarnings();
    result_ = LoadSettingsText(text, s, warnings_);
    return s;
  }

  // Starts from an empty record, so whatever is read back comes from the text or from the loader's
  // defaults and not from the record that was written.
  Settings RoundTrip(const Settings& s) { return Load(FormatSettingsFile(s), Settings()); }

  std::string result_;
  SettingsWarnings warnings_;
};

TEST_F(SettingsText, FileWithoutAnyPairGivesTheFullDefaultsAndItsText) {
  for (const std::string bytes : {"", "\r\n\r\n", "# only\r\n#comments\r\n", "bad\r\n  # bad\r\n.x=y\r\nA.b=\r\n"}) {
    // The load starts from the unusual record, so each default found below was put there by the
    // loader, and the old rule has to be gone as well.
    const Settings s = Load(bytes);
    EXPECT_EQ(result_, kBadFormat) << bytes;
    ExpectSame(s, Defaults());
  }
}

// A file read over the full defaults: what it lacks keeps the default. A list is
// the file's when the file has a line of its section, or when the program wrote the
// file whole, which lacks a list's lines only when the list was empty.
TEST_F(SettingsText, WhatAFileLacksKeepsTheDefaultAndAListIsTheFilesAsAWhole) {
  Settings withoutHotkeys = Defaults(), withoutWinA = Defaults(), withoutWorkspaces = Defaults();
  withoutHotkeys.Hotkeys.clear();
  withoutWinA.Hotkeys.erase(withoutWinA.Hotkeys.begin());  // Win+A, "Move active window to"
  withoutWorkspaces.Workspaces.clear();
  // The unknown hotkey shows the rule at its edge: the line gives no usable hotkey, yet its
  // section is present, so the list becomes the file's own and ends up empty. An empty workspace
  // list is different and is replaced by a single "Default" with a warning.
  const struct {
    const char* name;
    std::string text;
    std::function<void(Settings&)> change;  // from the defaults, read back
    std::vector<std::string> warnings;
  } cases[] = {
      {"one mouse pair", "Mouse.TriggerKey=3\r\n", [](Settings& s) { s.Mouse.TriggerKey = MouseTrigger::Shift; }, {}},
      {"only workspaces", "Workspaces.WsNo1=Home\r\n", [](Settings& s) { s.Workspaces = {"Home"}; }, {}},
      {"only a hotkey", "Hotkeys.Settings = F2\r\n", [](Settings& s) { s.Hotkeys = {{17, 0x71, 0}}; }, {}},
      {"a hotkey line nobody knows", "Hotkeys.Nothing = F2\r\n", [](Settings& s) { s.Hotkeys.clear(); }, {}},
      {"the system menu turned off", "Miscellanious.InsertSystemMenu=0\r\n",
       [](Settings& s) { s.InsertSystemMenu = false; }, {}},
      {"wrapping around", "Miscellanious.WrapAround=1\r\n", [](Settings& s) { s.WrapAround = true; }, {}},
      {"written whole without hotkeys", FormatSettingsFile(withoutHotkeys), [](Settings& s) { s.Hotkeys.clear(); },
       {}},
      {"written whole without Win+A", FormatSettingsFile(withoutWinA),
       [](Settings& s) { s.Hotkeys.erase(s.Hotkeys.begin() + 6); }, {}},
      {"written whole without workspaces", FormatSettingsFile(withoutWorkspaces),
       [](Settings& s) { s.Workspaces = {"Default"}; }, {kNoWorkspaces}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Settings s = Load(c.text);
    EXPECT_EQ(result_, "");
    EXPECT_EQ(warnings_.Kept(), c.warnings);
    // After the round trip the commands stand as 0, 1, 2, 3, 10, 11, 13, 14, 15. That is why the
    // case without Win+A erases entry 6, command 13, although it is the first entry in the default
    // table.
    Settings expected = RoundTrip(Defaults());  // the hotkeys in command order
    c.change(expected);
    // Comparing the written texts covers every field that reaches the file in one check, and a
    // failure shows the differing lines.
    EXPECT_EQ(FormatSettingsFile(s), FormatSettingsFile(expected));
  }
}

TEST_F(SettingsText, WorkspacesStopAtTheFirstGapAndAfterTheTenth) {
  // With WsNo3 absent, reading ends after "b" and WsNo4 is not reached.
  EXPECT_EQ(Load("Workspaces.WsNo1=a\nWorkspaces.WsNo2=b\nWorkspaces.WsNo4=d\n").Workspaces,
            (std::vector<std::string>{"a", "b"}));
  // A missing WsNo1 is a gap at the very start, so the list counts as empty although WsNo2 is
  // there, and "Default" takes its place.
  EXPECT_EQ(Load("Workspaces.WsNo2=b\n").Workspaces, std::vector<std::string>{"Default"});
  EXPECT_EQ(warnings_.Kept(), std::vector<std::string>{kNoWorkspaces});

  std::string eleven;
  std::vector<std::string> ten;
  // The lines run from 11 down to 1, so the expected order shows that the numbers decide and not
  // the position in the file.
  for (int n = 11; n >= 1; --n) eleven += "Workspaces.WsNo" + std::to_string(n) + "=w" + std::to_string(n) + "\n";
  for (int n = 1; n <= 10; ++n) ten.push_back("w" + std::to_string(n));
  EXPECT_EQ(Load(eleven).Workspaces, ten);
}

TEST_F(SettingsText, DuplicatePairsKeepTheFirst) {
  const Settings s = Load("Workspaces.WsNo1=first\nWorkspaces.WsNo1=second\nMouse.TriggerKey=2\nMouse.TriggerKey=5\n");
  EXPECT_EQ(s.Workspaces, std::vector<std::string>{"first"});
  // The first pair says 2, which is Ctrl; the later 5 is ignored.
  EXPECT_EQ(s.Mouse.TriggerKey, MouseTrigger::Ctrl);
}

TEST_F(SettingsText, BadHotkeysAreDroppedWithAWarning) {
  const Settings s = Load(
      "Workspaces.WsNo1=a\n"
      "Hotkeys.Settings = Foo\n"
      "Hotkeys.Next workspace = F5 + Win\n"
      "Hotkeys.Previous workspace = Left + alt\n"
      "Hotkeys.Unknown command = F6\n"
      "hotkeys.Settings = F7\n");
  // Only the F5 line survives. The unknown command and the lower-case section are passed over
  // without a warning, whereas an unreadable key or modifier gives one; "alt" fails because
  // modifier names depend on case.
  ExpectSameHotkeys(s.Hotkeys, {{11, 0x74, ModWin}});
  // The warnings come in command order, not file order: "Previous workspace" is command 10 and
  // "Settings" is 17, although the line with Foo stands first.
  EXPECT_EQ(warnings_.Kept(),
            (std::vector<std::string>{"Invalid hotkey syntax: Left + alt\n", "Invalid hotkey syntax: Foo\n"}));
}

TEST_F(SettingsText, NumbersAndFlags) {
  // A number is read up to the first character that does not fit: "+2500ms" gives 2500 and "1 2"
  // gives 1, while "x" and "- 3" give 0. A flag is on for any number but zero, so 2, -1 and 007
  // all turn it on.
  const Settings s = Load(
      "Workspaces.WsNo1=a\n"
      "WsWindow.IsFontBold=2\n"
      "WsWindow.IsFontItalic=x\n"
      "WsWindow.IsFontUnderline=-1\n"
      "WsWindow.FontSize=-16\n"
      "WsWindow.DisplayingTimeMs=+2500ms\n"
      "WsWindow.Placement=9\n"
      "WsWindow.FirstColor=13395507\n"
      "WsWindow.SecondColor=4294967295\n"
      "WsWindow.FontColor=1 2\n"
      "Mouse.TriggerKey=x\n"
      "Mouse.MoveButton=-1\n"
      "Mouse.ResizeButton=- 3\n"
      "Miscellanious.InsertSystemMenu=0\n"
      "Miscellanious.AutoStartWithOS=007\n");
  EXPECT_TRUE(s.WsWindow.IsFontBold);
  EXPECT_FALSE(s.WsWindow.IsFontItalic);
  EXPECT_TRUE(s.WsWindow.IsFontUnderline);
  EXPECT_EQ(s.WsWindow.FontSize, -16);
  EXPECT_EQ(s.WsWindow.DisplayingTimeMs, 2500);
  EXPECT_EQ(static_cast<int>(s.WsWindow.Placement), 9);
  EXPECT_EQ(s.WsWindow.FirstColor, 0xCC6633u);
  EXPECT_EQ(s.WsWindow.SecondColor, 0xFFFFFFFFu);
  EXPECT_EQ(s.WsWindow.FontColor, 1u);
  // Text that is no number still counts as a value: the trigger becomes 0 and does not fall back
  // to its default of 1.
  EXPECT_EQ(static_cast<int>(s.Mouse.TriggerKey), 0);
  EXPECT_EQ(static_cast<int>(s.Mouse.MoveButton), -1);
  EXPECT_EQ(static_cast<int>(s.Mouse.ResizeButton), 0);
  EXPECT_FALSE(s.InsertSystemMenu);
  EXPECT_TRUE(s.AutoStartWithOS);
}

TEST_F(SettingsText, InformWindowFlagIsReadOnItsOwn) {
  Settings start = Unusual();
  // Both the starting record and the defaults now have the flag on, so the 0 can only come from
  // the file.
  start.WsWindow.InformWindowEnabled = true;
  const Settings s = Load("WsWindow.InformWindowEnabled = 0\nWsWindow.IsAnimationEnabled=1\n", start);
  EXPECT_FALSE(s.WsWindow.InformWindowEnabled);
  EXPECT_TRUE(s.WsWindow.IsAnimationEnabled);
}

TEST_F(SettingsText, TheReferenceFileReadsBackWithHotkeysInCommandOrder) {
  const Settings s = Load(kDefaultFile);
  EXPECT_EQ(result_, "");
  EXPECT_TRUE(warnings_.Empty());
  Settings expected = Defaults();
  // Loading returns the hotkeys by command number, so the expected list is brought into that
  // order. The stable sort would keep several hotkeys of one command in their written order.
  std::stable_sort(expected.Hotkeys.begin(), expected.Hotkeys.end(),
                   [](const Hotkey& a, const Hotkey& b) { return a.command < b.command; });
  ExpectSame(s, expected);
  std::vector<int> order;
  for (const Hotkey& h : s.Hotkeys) order.push_back(h.command);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 10, 11, 13, 14, 15}));
}

TEST_F(SettingsText, WrittenRecordsReadBack) {
  Settings full = Unusual();
  // The names hold what the line grammar treats specially, "=", "." and "#", along with a double
  // blank and a byte above 0x7F. Ten is the most a file can carry.
  full.Workspaces = {"A=B", "x.y", "#hash", "in  ner", "\xC4rger", "6", "7", "8", "9", "ten"};
  full.Hotkeys.clear();
  // One hotkey for every command, in falling order so that the sorting has work to do. The
  // remainder by 16 runs through all the modifier sets, and the largest key code, 0x70 + 40 = 152,
  // still fits a byte.
  for (int id = CommandCount - 1; id >= 0; --id)
    full.Hotkeys.push_back({id, static_cast<uint8_t>(id % 2 ? 'A' + id : 0x70 + id), static_cast<uint8_t>(id % 16)});
  // Larger than a signed 32-bit number can be, so it survives only if colours are written and read
  // as unsigned.
  full.WsWindow.FirstColor = 0xFF000000;
  full.WsWindow.FontFamily = "Times = New.Roman";
  full.WsWindow.Placement = static_cast<ScreenPlacement>(9);
  full.Mouse.TriggerKey = static_cast<MouseTrigger>(-1);

  full.Rules = {Rule(RuleAction::Workspace, 9, "ten.exe", "Ten", "*10*"), Rule(RuleAction::Ignore, 0, "", "Cls")};

  Settings single = Defaults();
  single.Workspaces = {"Only"};
  single.Hotkeys = {{17, 0x7B, ModCtrl | ModShift}, {12, '0', 0}};

  // The list mixes the defaults, nearly opposite values, a record filled to its limits and a very
  // short one, and each has to come back without a warning.
  for (const Settings& written : {Defaults(), Unusual(), full, single}) {
    const Settings read = RoundTrip(written);
    EXPECT_EQ(result_, "");
    EXPECT_EQ(warnings_.Kept(), std::vector<std::string>{});
    Settings expected = written;
    std::stable_sort(expected.Hotkeys.begin(), expected.Hotkeys.end(),
                     [](const Hotkey& a, const Hotkey& b) { return a.command < b.command; });
    ExpectSame(read, expected);
  }
}

// Every hotkey the writer puts in a file reads back from it, for every key code and
// every modifier set, the quoted bytes of keys without a name included. The one byte
// no line can hold is the line feed, 0x0A, a code no keyboard sends.
TEST_F(SettingsText, EveryHotkeyWrittenReadsBackFromTheFile) {
  for (int code = 1; code <= 255; ++code) {
    if (code == '\n') continue;
    Settings s = Defaults();
    s.Hotkeys.clear();
    // The modifier set doubles as the command number, so each of the sixteen hotkeys belongs to a
    // command of its own and they come back in the order written, without sorting.
    for (uint8_t modifiers = 0; modifiers <= 15; ++modifiers)
      s.Hotkeys.push_back({modifiers, static_cast<uint8_t>(code), modifiers});
    const Settings read = RoundTrip(s);
    EXPECT_TRUE(warnings_.Empty()) << "code " << code << ": " << (warnings_.Empty() ? "" : warnings_.Kept().front());
    ExpectSameHotkeys(read.Hotkeys, s.Hotkeys);
  }
}

TEST_F(SettingsText, AHundredThousandCharacterNameReadsBack) {
  Settings s = Defaults();
  // The second name shows that the long line ended where it should and that reading went on after
  // it.
  s.Workspaces = {std::string(100000, 'n'), "after"};
  EXPECT_EQ(RoundTrip(s).Workspaces, s.Workspaces);
  EXPECT_TRUE(warnings_.Empty());
}

// Found by the fuzz target: once read and written, a file reads and writes to the
// same bytes again, except a text without a single pair. That gives the full
// defaults, whose hotkeys stand in the order of their table and come back from the
// file in command order; the file settles one round later.
TEST_F(SettingsText, ReadingAndWritingAgainGivesTheSameBytes) {
  // The second text holds a quoted byte above 0x7F; the third has a bad line and a lone carriage
  // return as a line end. The first writing may differ from such a text, so only the written form
  // is compared with its own second writing.
  for (const std::string& text : {kDefaultFile, std::string("Workspaces.WsNo1=A\r\nHotkeys.Settings = '\xDB'\r\n"),
                                 std::string("Mouse.TriggerKey=3\rjunk\r\nHotkeys.Settings = F2\r\n")}) {
    const std::string written = FormatSettingsFile(Load(text, Settings()));
    EXPECT_EQ(FormatSettingsFile(Load(written, Settings())), written) << text;
  }
  const std::string defaults = FormatSettingsFile(Load("", Settings()));
  EXPECT_EQ(defaults, kDefaultFile);
  const std::string second = FormatSettingsFile(Load(defaults, Settings()));
  // Guards the exception itself: if these two were equal, the extra round below would be testing
  // nothing.
  EXPECT_NE(second, defaults) << "the hotkeys come back in command order";
  EXPECT_EQ(FormatSettingsFile(Load(second, Settings())), second);
}

TEST_F(SettingsText, AnEmptyWorkspaceListReadsBackAsDefault) {
  Settings s = Defaults();
  s.Workspaces.clear();
  // The writer puts out no workspace line for an empty list, and the reader then supplies one
  // name, so the list does not come back empty.
  EXPECT_EQ(RoundTrip(s).Workspaces, std::vector<std::string>{"Default"});
}

// A name entered with a trailing blank loses the blank but no longer cuts the
// list short.
TEST_F(SettingsText, NamesWithTrailingBlanksReadBackTrimmedAndKeepTheirFollowers) {
  Settings s = Defaults();
  s.Workspaces = {"Work ", "Mail\t", "Games"};
  s.WsWindow.FontFamily = "Arial  ";
  const Settings read = RoundTrip(s);
  EXPECT_EQ(read.Workspaces, (std::vector<std::string>{"Work", "Mail", "Games"}));
  EXPECT_EQ(read.WsWindow.FontFamily, "Arial");
  EXPECT_TRUE(warnings_.Empty());
}

TEST_F(SettingsText, LoadingReplacesTheListsInsteadOfMerging) {
  // The starting record has seven workspaces and a different hotkey, so an entry carried over
  // would show up in either list.
  const Settings s = Load("Workspaces.WsNo1=a\nWorkspaces.WsNo2=b\nHotkeys.Settings = F2\n");
  EXPECT_EQ(s.Workspaces, (std::vector<std::string>{"a", "b"}));
  ExpectSameHotkeys(s.Hotkeys, {{17, 0x71, 0}});
}

// ---------------------------------------------------------------- window rules

TEST(FormatSettingsFile, RulesFollowTheMouseLinesInTheirOrder) {
  Settings s = Defaults();
  // Workspaces are counted from 0 in a rule and from 1 in the file, so 1 is written as "workspace
  // 2". Empty conditions are left out of the line, and a quote inside a text is doubled.
  s.Rules = {Rule(RuleAction::Workspace, 1, "mail.exe"), Rule(RuleAction::Ignore, 0, "", "", "Say \"hi\"*"),
             Rule(RuleAction::Sticky, 0, "Player.EXE", "PlayerMain", "* - Player")};
  EXPECT_EQ(FormatSettingsFile(s), kDefaultFile + CrLf({
                                                      "",
                                                      "Rules.Rule1=workspace 2: program \"mail.exe\"",
                                                      "Rules.Rule2=ignore: title \"Say \"\"hi\"\"*\"",
                                                      "Rules.Rule3=sticky: program \"Player.EXE\" class "
                                                      "\"PlayerMain\" title \"* - Player\"",
                                                  }));
}

TEST_F(SettingsText, RulesReadBackInOrderWithEveryCharacterALineCanHold) {
  Settings s = Defaults();
  std::string everyByte;
  // Collects 223 characters, 0x20 to 0xFF without 0x7F. The counter is an int because a one-byte
  // counter would wrap around at 0xFF and the loop would not end.
  for (int c = 0x20; c <= 0xFF; ++c) {
    if (c != 0x7F) everyByte += static_cast<char>(c);
  }
  // The quotes protect what the line grammar would otherwise act on or trim: the equals sign, the
  // "#", and blanks at the start and end of a text.
  s.Rules = {Rule(RuleAction::Workspace, 9, "a.exe", "", "=.\"\"#"), Rule(RuleAction::Sticky, 0, "", everyByte),
             Rule(RuleAction::Ignore, 0, "  blanks  ", "", "  "), Rule(RuleAction::Workspace, 0, "", "", "?")};
  EXPECT_EQ(RoundTrip(s).Rules, s.Rules);
  // The streamed text is evaluated only when the check fails, and then there is at least one
  // warning to take.
  EXPECT_TRUE(warnings_.Empty()) << warnings_.Kept().front();
}

// Line ends cannot stand in a line: a rule written with one reads back with "?",
// which as a title still matches the same windows.
TEST_F(SettingsText, ControlCharactersInRulesAreWrittenAsQuestionMarks) {
  Settings s = Defaults();
  s.Rules = {Rule(RuleAction::Sticky, 0, "", "", "one\r\ntwo\tthree")};
  const Settings read = RoundTrip(s);
  ASSERT_EQ(read.Rules.size(), 1u);
  // Each control character becomes one question mark, so the carriage return and line feed give
  // two and the text keeps its length.
  EXPECT_EQ(read.Rules[0].Title, "one??two?three");
  EXPECT_TRUE(warnings_.Empty());
}

// Hand-edited files: a bad line is skipped with a warning and the others stay, in
// the order of their numbers, gaps and all.
TEST_F(SettingsText, BadRuleLinesAreSkippedWithAWarningAndTheOthersKeepTheirOrder) {
  // Only rules 1, 2, 10 and 15 are good. Workspace numbers run from 1 to 10, a rule needs at least
  // one condition that is not empty, and no condition may appear twice. Rules 15 and 1 show that
  // upper and lower case do not matter in the keywords and that blanks between the parts are
  // optional.
  const std::string text = CrLf({
      "Rules.Rule10=ignore: class \"Ten\"",
      "Rules.Rule2=sticky: title \"two\"",
      "Rules.Rule3=workspace 0: program \"zero.exe\"",
      "Rules.Rule4=workspace 11: program \"eleven.exe\"",
      "Rules.Rule5=workspace: program \"none.exe\"",
      "Rules.Rule6=sticky program \"nocolon.exe\"",
      "Rules.Rule7=sticky: program \"unclosed.exe",
      "Rules.Rule8=sticky:",
      "Rules.Rule9=sticky: program \"\"",
      "Rules.Rule11=sticky: program \"a.exe\" program \"b.exe\"",
      "Rules.Rule12=sticky: window \"x\"",
      "Rules.Rule13=hide: program \"x.exe\"",
      "Rules.Rule14=sticky: program \"x.exe\" junk",
      "Rules.Rule15=Workspace 10 : TITLE \"*\" Program \"p.exe\"",
      "Rules.Rule1=workspace 3:program\"first.exe\"",
      "Rules.Rule0=sticky: program \"zero-key.exe\"",
      "Rules.Rule01=sticky: program \"leading-zero.exe\"",
      "Rules.RuleX=sticky: program \"x.exe\"",
      "Rules.Rule=sticky: program \"x.exe\"",
  });
  const Settings s = Load(text);
  EXPECT_EQ(result_, "");
  // Sorted by number as a number, so rule 10 follows rule 2 although it comes first in the file.
  // "workspace 3" is stored as 2 and "workspace 10" as 9.
  EXPECT_EQ(s.Rules, (std::vector<WindowRule>{
                         Rule(RuleAction::Workspace, 2, "first.exe"),
                         Rule(RuleAction::Sticky, 0, "", "", "two"),
                         Rule(RuleAction::Ignore, 0, "", "Ten"),
                         Rule(RuleAction::Workspace, 9, "p.exe", "", "*"),
                     }));
  // Names that are not "Rule" with a number from 1 up and without a leading zero are reported
  // first, in alphabetical order, even though the rules behind them are well formed. The bad rules
  // follow by number.
  std::vector<std::string> expected = {
      "Invalid rule name in configuration file: Rule",
      "Invalid rule name in configuration file: Rule0",
      "Invalid rule name in configuration file: Rule01",
      "Invalid rule name in configuration file: RuleX",
  };
  for (int n : {3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14}) {
    const std::string prefix = "Rules.Rule" + std::to_string(n) + "=";
    // Cuts the quoted text out of the input, from behind the equals sign to the carriage return,
    // so the lines need not be repeated here. The equals sign in the prefix keeps a short number
    // from matching a longer one.
    const size_t at = text.find(prefix) + prefix.size();
    expected.push_back("Invalid rule in configuration file: " + text.substr(at, text.find('\r', at) - at));
  }
  EXPECT_EQ(warnings_.Kept(), expected);
}

// Files of today have no rules; a section with only bad lines leaves none either.
TEST_F(SettingsText, AFileWithoutRuleLinesHasNoRules) {
  EXPECT_EQ(Load(kDefaultFile).Rules, std::vector<WindowRule>{});
  // The starting record carries a rule, so the empty list shows that loading clears the rules even
  // when the file has no section for them.
  EXPECT_EQ(Load("Mouse.TriggerKey=3\r\n").Rules, std::vector<WindowRule>{});
  EXPECT_EQ(Load("Rules.Rule1=bad\r\n").Rules, std::vector<WindowRule>{});
  // Counts the warning of the last load only, as each load starts with a fresh set.
  EXPECT_EQ(warnings_.Count(), 1u);
}

TEST(InterpretSettingsPairs, NoPairsIsABadFormat) {
  Settings s;
  SettingsWarnings warnings;
  try {
    // This layer throws where LoadSettingsText returns the same text as its result, so a direct
    // caller has to be ready to catch.
    InterpretSettingsPairs({}, s, warnings);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), kBadFormat);
  }
}

}  // namespace
