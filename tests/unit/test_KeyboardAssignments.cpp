// The keyboard page's table of assignments as plain values.
#include <gtest/gtest.h>

#include <vector>

#include "settings/CommandNames.h"
#include "settings_ui/KeyboardAssignments.h"

namespace {

// Turns lists of hotkeys into a table with one entry for each command and back, and checks the
// rules the keyboard page lives by. AssignmentsFromHotkeys builds the table, indexed by command
// id, and HotkeysFromAssignments drops the empty entries again. FirstAssignmentProblem reads such
// a table and AssignmentProblemText words what it found. The rest covers single values: what the
// boxes make of a key, how wide the two columns get, and which keys type a character. Same
// compares all three fields of a hotkey.
bool Same(const Hotkey& a, const Hotkey& b) {
  return a.command == b.command && a.key == b.key && a.modifiers == b.modifiers;
}

TEST(KeyboardAssignments, OneEntryPerCommandFromTheFirstHotkeyOfEach) {
  const std::vector<Hotkey> hotkeys = {
      {13, 'A', ModWin}, {11, 'N', ModWin}, {11, 0x27, ModCtrl | ModAlt},  // a second one for 11
      {-1, 'X', ModWin}, {CommandCount, 'Y', ModWin}, {99, 'Z', ModWin},   // no such commands
      {FollowWindowToNextCommandId, 'F', ModWin},                             // the last one
  };
  // The table is always CommandCount long, so ids of -1, CommandCount and 99 have no place in it
  // and must be dropped rather than written outside it.
  const std::vector<Hotkey> entries = AssignmentsFromHotkeys(hotkeys);
  ASSERT_EQ(entries.size(), static_cast<size_t>(CommandCount));
  for (int id = 0; id < CommandCount; ++id) EXPECT_EQ(entries[id].command, id);
  EXPECT_TRUE(Same(entries[13], {13, 'A', ModWin}));
  EXPECT_TRUE(Same(entries[11], {11, 'N', ModWin}));
  // Command 4 has no hotkey in the list, yet it keeps an entry with its own id and key 0; key 0 is
  // what marks an entry as empty.
  EXPECT_TRUE(Same(entries[4], {4, 0, 0}));
  EXPECT_TRUE(Same(entries[FollowWindowToNextCommandId], {FollowWindowToNextCommandId, 'F', ModWin}));
}

TEST(KeyboardAssignments, WrittenBackInCommandOrderWithoutTheEmptyOnes) {
  Settings defaults;
  defaults.SetDefaults();  // listed 13, 10, 11, 14, 15, 0, 1, 2, 3
  // Going through the table sorts the list by command id, because the entries are written back in
  // index order.
  const std::vector<Hotkey> written = HotkeysFromAssignments(AssignmentsFromHotkeys(defaults.Hotkeys));
  std::vector<int> order;
  for (const Hotkey& h : written) order.push_back(h.command);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 10, 11, 13, 14, 15}));
  EXPECT_TRUE(Same(written[5], {11, 0x27, ModCtrl | ModAlt}));
}

TEST(KeyboardAssignments, TheBoxesCountOnlyWithAKey) {
  EXPECT_TRUE(Same(Assignment(11, 'K', ModWin), {11, 'K', ModWin}));
  EXPECT_TRUE(Same(Assignment(11, 'K', 0), {11, 'K', 0}));  // a key alone is accepted
  EXPECT_TRUE(Same(Assignment(11, 0, ModWin | ModCtrl), {11, 0, 0}));
}

// At width 450 the columns start at 300 and 130, which add up to 430. A hotkey text of 260 leaves
// the command column 430 - 260 = 170. A text of 400 would leave only 30, so the command column
// stops at its own widest name, 100, or at a third of the width, 150, whichever is less; the
// hotkey column then gets 330 or 280.
TEST(KeyboardColumns, TwoThirdsAndAThirdLessTwentyUnlessAMarkNeedsMore) {
  const struct {
    int width, widestCommand, widestHotkey, command, hotkey;
  } cases[] = {
      {450, 130, 100, 300, 130},                             // the usual widths
      {450, 130, 130, 300, 130}, {450, 130, 260, 170, 260},  // a marked text takes room from the command column
      {450, 100, 400, 100, 330},                             // as much as the command names spare
      {450, 280, 260, 170, 260},                             // or down to a third, if the mark needs it
      {450, 320, 260, 170, 260}, {450, 320, 400, 150, 280},
  };
  for (const auto& c : cases) {
    const KeyboardColumns columns = KeyboardColumnWidths(c.width, c.widestCommand, c.widestHotkey);
    EXPECT_EQ(columns.command, c.command) << c.widestCommand << "/" << c.widestHotkey;
    EXPECT_EQ(columns.hotkey, c.hotkey) << c.widestCommand << "/" << c.widestHotkey;
  }
}

// Keys every program needs for typing, and keys a hotkey may have alone.
TEST(KeyboardAssignments, KeysThatTypeACharacter) {
  const struct {
    uint8_t key;
    bool types;
  } cases[] = {
      {'A', true},  {'Z', true},  {'0', true},  {'9', true},  {0x20, true} /* space */,
      {0xBA, true} /* ; */,       {0xC0, true} /* ` */,       {0xDB, true} /* [ */,   {0xDF, true},
      {0xE2, true} /* < > | */,   {0x60, true} /* keypad 0 */, {0x6F, true} /* keypad / */,
      {0x09, true} /* Tab */,     {0x0D, true} /* Enter */,   {0x08, true} /* Backspace */,
      {0x70, false} /* F1 */,     {0x87, false} /* F24 */,    {0x25, false} /* Left */,
      {0x2E, false} /* Delete */, {0x24, false} /* Home */,   {0x1B, false} /* Escape */,
      {0x13, false} /* Pause */,  {0xAD, false} /* volume mute */,
  };
  // The key is a uint8_t, which a stream would print as a character, so it is cast to int to show
  // as a hex code.
  for (const auto& c : cases) EXPECT_EQ(TypesCharacter(c.key), c.types) << std::hex << int(c.key);
}

TEST(KeyboardAssignments, TheFirstAssignmentThatWouldHarmIsNamed) {
  // Starts from a table without hotkeys and writes the changes straight into their places, so the
  // ids given here must lie below CommandCount.
  auto with = [](std::vector<Hotkey> changes) {
    std::vector<Hotkey> entries = AssignmentsFromHotkeys({});
    for (const Hotkey& h : changes) entries[h.command] = h;
    return entries;
  };
  const struct {
    const char* what;
    std::vector<Hotkey> entries;
    AssignmentProblem::Kind kind;
    // When two commands share a combination, command is the later one and other the one that
    // already has it: 17 and 4 in the last case. Without a second command, other is -1.
    int command, other;
  } cases[] = {
      {"nothing assigned", with({}), AssignmentProblem::None, -1, -1},
      {"the defaults", AssignmentsFromHotkeys([] { Settings s; s.SetDefaults(); return s.Hotkeys; }()),
       AssignmentProblem::None, -1, -1},
      {"a bare F key", with({{16, 0x74, 0}}), AssignmentProblem::None, -1, -1},
      {"Ctrl, Alt or Win with a letter", with({{1, 'A', ModCtrl}, {2, 'A', ModAlt}, {3, 'A', ModWin}}),
       AssignmentProblem::None, -1, -1},
      {"the same key with other modifiers", with({{1, 'A', ModCtrl}, {2, 'A', ModCtrl | ModShift}}),
       AssignmentProblem::None, -1, -1},
      {"a bare letter", with({{16, 'R', 0}}), AssignmentProblem::TypesText, 16, -1},
      {"Shift and a letter", with({{16, 'R', ModShift}}), AssignmentProblem::TypesText, 16, -1},
      {"a bare space", with({{5, 0x20, 0}}), AssignmentProblem::TypesText, 5, -1},
      {"two commands on one combination", with({{4, 0x74, ModWin}, {17, 0x74, ModWin}}), AssignmentProblem::Taken,
       17, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AssignmentProblem problem = FirstAssignmentProblem(c.entries);
    EXPECT_EQ(problem.kind, c.kind);
    EXPECT_EQ(problem.command, c.command);
    EXPECT_EQ(problem.other, c.other);
    // The text must be empty exactly when there is no problem, so an empty text can stand for a
    // good table.
    EXPECT_EQ(AssignmentProblemText(problem, c.entries).empty(), c.kind == AssignmentProblem::None);
  }
}

}  // namespace
