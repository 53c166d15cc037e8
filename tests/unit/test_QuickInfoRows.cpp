// The quick help card's lines, built from a settings record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "notify/QuickInfoRows.h"
#include "notify/QuickInfoWindow.h"
#include "wintools/MouseTexts.h"
#include "settings/CommandNames.h"

namespace {

// One line as a person reads it: the texts and what clicking each one does.
struct Line {
  // The texts are compared exactly, so a change of wording in the card has to be repeated in the
  // expected lines of these tests.
  std::string label;
  std::string value;
  // The actions of label and value are links of their own, whereas rowCommand names a command for
  // a row that is no link. A field without a use holds kNoAction.
  int labelAction;
  int valueAction;
  int rowCommand;
  // All five fields take part, so a row with the right text but the wrong click action fails too.
  bool operator==(const Line& o) const {
    return label == o.label && value == o.value && labelAction == o.labelAction && valueAction == o.valueAction &&
           rowCommand == o.rowCommand;
  }
};

// GoogleTest prints a mismatch with this operator and finds it because it stands in the same
// namespace as Line; without it a failure would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << "{\"" << l.label << "\", \"" << l.value << "\", " << l.labelAction << ", " << l.valueAction << ", "
            << l.rowCommand << "}";
}

// Reduces the built rows to what the tests compare. The hit rectangles are left out of Line but
// must be empty at this stage, which is checked for each row on the way.
std::vector<Line> Lines(const Settings& settings) {
  std::vector<Line> lines;
  for (const QuickInfoRow& row : BuildQuickInfoRows(settings)) {
    EXPECT_TRUE(IsRectEmpty(&row.labelRect) && IsRectEmpty(&row.valueRect)) << "hit areas come from drawing";
    lines.push_back({row.label, row.value, row.labelAction, row.valueAction, row.rowCommand});
  }
  return lines;
}

// A separator is an ordinary row with both texts empty and no action, so it takes a place in the
// list like the others.
const Line kSeparator{"", "", kNoAction, kNoAction, kNoAction};
// Keeps the expected tables below short enough to read as rows.
const int N = kNoAction;

Settings Defaults() {
  Settings s;
  s.SetDefaults();
  return s;
}

// The rows after the mouse section, for the default workspaces and hotkeys.
std::vector<Line> DefaultTail() {
  // The links to the workspaces count from 0, so the row for Win+1 has action 0. The list starts
  // with its own separator; a mouse section put before it must not end with one.
  return {
      kSeparator,
      {"Switch to Work", "Win+1", 0, N, N},
      {"Switch to E-Mail", "Win+2", 1, N, N},
      {"Switch to Internet", "Win+3", 2, N, N},
      {"Switch to Entertainment", "Win+4", 3, N, N},
      kSeparator,
      {"Previous workspace", "Ctrl+Alt+Left", 10, N, N},
      {"Next workspace", "Ctrl+Alt+Right", 11, N, N},
      // Those that act on the active window are no links: the card has none to act on.
      {"Move active window to", "Win+A", N, N, 13},
      {"Minimize active window", "Win+Down", N, N, 14},
      {"Maximize active window", "Win+Up", N, N, 15},
  };
}

// The first list is taken by value, so adding to it leaves the caller's list unchanged.
std::vector<Line> Join(std::vector<Line> head, const std::vector<Line>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(QuickInfoRows, DefaultSettingsListEveryGestureWorkspaceAndHotkey) {
  const std::vector<Line> expected = Join(
      {
          kSeparator,
          {"Move window", "Alt+Left drag", N, N, N},
          {"Resize window", "Alt+Right drag", N, N, N},
          {"Roll up/down window", "Alt+Middle click", N, N, N},
          {"Maximize window", "Alt+Wheel Up", N, N, N},
          {"Minimize window", "Alt+Wheel Down", N, N, N},
      },
      DefaultTail());
  EXPECT_EQ(expected, Lines(Defaults()));
}

TEST(QuickInfoRows, DisabledTriggerIsOneLinkToTheMousePage) {
  // 6 is the disabled value; anything outside 0-5 leaves the enhancement off as well.
  for (int trigger : {6, 7, -1, 1000}) {
    SCOPED_TRACE(trigger);
    Settings s = Defaults();
    // The cast puts numbers into the setting that the enumeration may not name, such as -1 or
    // 1000. They must give the same single row as 6, not a gesture with a meaningless trigger.
    s.Mouse.TriggerKey = static_cast<MouseTrigger>(trigger);
    const std::vector<Line> expected =
        Join({kSeparator, {"Mouse enhancement", "Disabled", kActionMousePage, N, N}}, DefaultTail());
    EXPECT_EQ(expected, Lines(s));
  }
}

// The two kinds of setting count differently. For buttons 0 is none, 1 left, 2 right and 3 middle;
// for the wheel 0 is up, 1 down and 2 none. In the first case move 0 and maximize 2 are therefore
// both unset, and only resize 2 gives a row.
TEST(QuickInfoRows, OnlyTheGesturesThatAreSetWithTheirTrigger) {
  const struct {
    MouseTrigger trigger;
    int move, resize, roll, maximize, minimize;
    std::vector<Line> mouseLines;
  } cases[] = {
      {MouseTrigger::Alt, 0, 2, 0, 2, 2, {{"Resize window", "Alt+Right drag", N, N, N}}},
      {MouseTrigger::ShiftCtrl, 3, 0, 1, 2, 0,
       {{"Move window", "Ctrl+Shift+Middle drag", N, N, N},
        {"Roll up/down window", "Ctrl+Shift+Left click", N, N, N},
        {"Minimize window", "Ctrl+Shift+Wheel Up", N, N, N}}},
      {MouseTrigger::AltCtrl, 0, 0, 0, 2, 2, {}},
      // A value that names no button or direction is listed like None.
      {MouseTrigger::Ctrl, 4, 1, -1, 5, 1,
       {{"Resize window", "Ctrl+Left drag", N, N, N}, {"Minimize window", "Ctrl+Wheel Down", N, N, N}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(TriggerText(c.trigger) + " move " + std::to_string(c.move) + " resize " + std::to_string(c.resize));
    Settings s = Defaults();
    // The values are assigned by position: trigger, move, resize, roll, maximize, minimize. A new
    // or moved field in the mouse settings would shift them.
    s.Mouse = {c.trigger,
               static_cast<MouseButton>(c.move),
               static_cast<MouseButton>(c.resize),
               static_cast<MouseButton>(c.roll),
               static_cast<WheelDirection>(c.maximize),
               static_cast<WheelDirection>(c.minimize)};
    std::vector<Line> expected{kSeparator};
    // With no gesture set, as in the AltCtrl case, nothing stands between the two separators, and
    // the card is expected to hold both in a row.
    expected = Join(Join(expected, c.mouseLines), DefaultTail());
    EXPECT_EQ(expected, Lines(s));
  }
}

TEST(QuickInfoRows, EveryWorkspaceByItsNameAndEveryCommandThatHasAHotkey) {
  Settings s = Defaults();
  s.Mouse.TriggerKey = MouseTrigger::Disabled;
  s.Workspaces = {"Work", "E-Mail", "Internet", "Entertainment", "R&D"};
  // This replaces the default hotkeys, so the four first workspaces have none. The order is
  // deliberately not that of the expected rows, which shows that the card does not follow the
  // order of this list.
  s.Hotkeys = {{SwitchToDesktopCommandId + 4, '5', ModWin},
               {SettingsCommandId, 'S', ModWin | ModShift},
               {QuitCommandId, 'Q', ModCtrl | ModAlt | ModShift},
               {WindowRollCommandId, 'R', ModWin},
               {FollowWindowToNextCommandId, 0x27 /* Right */, ModWin | ModShift},
               {MoveWindowToDesktopCommandId + 1, '2', ModWin | ModShift},
               {SwitchToDesktopCommandId + 6, '7', ModWin}};  // no seventh workspace: not listed
  // Minimize and Maximize are in the default card but not here: they are listed only with a
  // hotkey. A workspace without one stays, with None as a link to the keyboard page, and its label
  // still switches to it.
  const std::vector<Line> expected = {
      kSeparator,
      {"Mouse enhancement", "Disabled", kActionMousePage, N, N},
      kSeparator,
      {"Switch to Work", "None", 0, kActionKeyboardPage, N},
      {"Switch to E-Mail", "None", 1, kActionKeyboardPage, N},
      {"Switch to Internet", "None", 2, kActionKeyboardPage, N},
      {"Switch to Entertainment", "None", 3, kActionKeyboardPage, N},
      {"Switch to R&D", "Win+5", 4, N, N},
      kSeparator,
      // The most used ones with or without a hotkey: a missing one is a link.
      {"Previous workspace", "None", 10, kActionKeyboardPage, N},
      {"Next workspace", "None", 11, kActionKeyboardPage, N},
      {"Move active window to", "None", N, kActionKeyboardPage, 13},
      // The others in the order of the command table, only with a hotkey.
      {"Close Quintessador", "Ctrl+Alt+Shift+Q", 12, N, N},
      {"Roll up/down window", "Win+R", N, N, 16},
      {"Settings", "Shift+Win+S", 17, N, N},
      {"Move active window to workspace 2", "Shift+Win+2", N, N, 19},
      {"Move active window to the next workspace and follow it", "Shift+Win+Right", N, N, 41},
  };
  EXPECT_EQ(expected, Lines(s));
}

// More workspaces than default hotkeys: the ones without a hotkey must be listed as well, and in
// the order of the settings, so that Space 10 comes last and not after Space 1.
TEST(QuickInfoRows, TenWorkspacesAreTenRows) {
  Settings s = Defaults();
  s.Workspaces.clear();
  for (int i = 1; i <= 10; ++i) s.Workspaces.push_back("Space " + std::to_string(i));
  const std::vector<QuickInfoRow> rows = BuildQuickInfoRows(s);
  std::vector<std::string> labels;
  for (const QuickInfoRow& row : rows) {
    // Searching backwards from position 0 can match only at the start of the label, so this is a
    // test for the prefix.
    if (row.label.rfind("Switch to ", 0) == 0) labels.push_back(row.label);
  }
  ASSERT_EQ(labels.size(), 10u);
  EXPECT_EQ(labels.back(), "Switch to Space 10");
}

TEST(QuickInfoRows, TheKeyboardPageOpensOnTheRowsOwnCommand) {
  Settings s = Defaults();
  // Without hotkeys each of the rows looked up below shows None as its value, the case in which a
  // click leads to the keyboard page.
  s.Hotkeys.clear();
  const std::vector<QuickInfoRow> rows = BuildQuickInfoRows(s);
  auto row = [&](const std::string& label) {
    for (const QuickInfoRow& r : rows) {
      if (r.label == label) return r;
    }
    // The failure is recorded without leaving the test, since a fatal assertion cannot be used in
    // a function that returns a value; the empty row lets the remaining checks run.
    ADD_FAILURE() << label;
    return QuickInfoRow();
  };
  EXPECT_EQ(NextDesktopCommandId, row("Next workspace").KeyboardPageCommand());
  // This row's label is no link, so the command cannot come from labelAction as in the other two;
  // it has to be found through the row's own command.
  EXPECT_EQ(MoveToCommandId, row("Move active window to").KeyboardPageCommand());
  EXPECT_EQ(SwitchToDesktopCommandId + 2, row("Switch to Internet").KeyboardPageCommand());
}

TEST(QuickInfoRows, TheFirstHotkeyOfACommandIsShownAndARefusedOneIsMarked) {
  Settings s = Defaults();
  // The default Ctrl+Alt+Right comes earlier in the list, so the card must go on showing it and
  // not this added one.
  s.Hotkeys.push_back({NextDesktopCommandId, 'N', ModWin | ModShift});
  // The second argument lists the hotkeys that were refused. It names the default one of the
  // second workspace, so E-Mail gets the remark while Work stays without it.
  const std::vector<QuickInfoRow> rows = BuildQuickInfoRows(s, {{SwitchToDesktopCommandId + 1, '2', ModWin}});
  std::vector<Line> lines;
  for (const QuickInfoRow& row : rows) lines.push_back({row.label, row.value, row.labelAction, row.valueAction, row.rowCommand});
  EXPECT_NE(std::find(lines.begin(), lines.end(), Line{"Next workspace", "Ctrl+Alt+Right", 11, N, N}), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), Line{"Switch to E-Mail", "Win+2 (in use by another program)", 1, N, N}),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), Line{"Switch to Work", "Win+1", 0, N, N}), lines.end());
}

TEST(QuickInfoRows, TheCardIsAsHighAsItsRows) {
  const std::vector<QuickInfoRow> rows = BuildQuickInfoRows(Defaults());
  // 14 rows of text and 3 separators, under a title line of 18 pixels.
  EXPECT_EQ(QuickInfoRowsTop(18), 27);
  EXPECT_EQ(QuickInfoRowHeight(18), 21);
  // The 14 rows are 5 gestures, 4 workspaces and 5 commands. The sum is 27 + 294 + 12 + 8 = 341
  // pixels, with 4 for each separator and 8 below the last row.
  EXPECT_EQ(QuickInfoCardHeight(rows, 18), 27 + 14 * 21 + 3 * 4 + 8);
  // Without rows the top part and the space at the bottom remain, 35 pixels.
  EXPECT_EQ(QuickInfoCardHeight({}, 18), 27 + 8);
}

// The height is points times dpi divided by 72, rounded: 9.5 at 96 dpi is 12.67 and becomes 13,
// and the exact half 9.5 at 72 dpi goes up to 10. The minus sign tells Windows that the height is
// that of the characters and not of the whole line cell.
TEST(QuickInfoFonts, PointSizesBecomeScreenHeights) {
  const struct {
    double points;
    int dpi;
    int height;
  } cases[] = {{9.5, 96, -13}, {10.5, 96, -14}, {9.5, 120, -16}, {10.5, 144, -21}, {9.5, 72, -10}};
  for (const auto& c : cases) EXPECT_EQ(c.height, FontHeightForPoints(c.points, c.dpi)) << c.points << "pt " << c.dpi;
}

}  // namespace
