// The Handy menu's identifiers, what each asks for, the roll entry's text and the
// guard against a command that arrives twice.
#include "wintools/HandyMenu.h"

#include <gtest/gtest.h>

#include "settings/CommandNames.h"

namespace {

TEST(HandyMenu, IdentifiersDependOnTheWorkspacesAndTheRollPartAlone) {
  // Numbers run upward from 61390: one for each workspace, then sticky, an unused one, topmost,
  // roll if present, and the rule. With 4 workspaces and roll, the moves take 61390 to 61393 and
  // the rule gets 61398; without roll the rule slides down to 61397 and rollId is 0. With no
  // workspaces lastMoveToId is 61389, one below the first, which makes the range of moves empty.
  const struct {
    unsigned workspaces;
    bool roll;
    int lastMoveTo, sticky, topmost, rollId, rule;
  } cases[] = {
      {4, true, 61393, 61394, 61396, 61397, 61398},
      {4, false, 61393, 61394, 61396, 0, 61397},
      {1, true, 61390, 61391, 61393, 61394, 61395},
      {10, true, 61399, 61400, 61402, 61403, 61404},  // the most there can be: still below SC_SIZE
      {0, false, 61389, 61390, 61392, 0, 61393},
  };
  for (const auto& c : cases) {
    const HandyMenuIds ids = HandyMenuIdsFor(c.workspaces, c.roll);
    EXPECT_EQ(ids.lastMoveToId, c.lastMoveTo) << c.workspaces << c.roll;
    EXPECT_EQ(ids.stickyId, c.sticky) << c.workspaces << c.roll;
    EXPECT_EQ(ids.topmostId, c.topmost) << c.workspaces << c.roll;
    EXPECT_EQ(ids.rollId, c.rollId) << c.workspaces << c.roll;
    EXPECT_EQ(ids.ruleId, c.rule) << c.workspaces << c.roll;
    EXPECT_EQ(ids.LastId(), c.rule) << c.workspaces << c.roll;
    // The count includes the unused number between sticky and topmost: 4 workspaces with roll give
    // 9, from 61390 to 61398.
    EXPECT_EQ(ids.idCount, static_cast<int>(c.workspaces) + (c.roll ? 5 : 4));
  }
  EXPECT_EQ(HandyMenuIds().LastId(), 61389) << "before any build nothing is in use";
}

TEST(HandyMenu, EachIdentifierOfABuildAsksForItsEntry) {
  const HandyMenuIds ids = HandyMenuIdsFor(4, true);
  const struct {
    int id;
    HandyAction action;
    unsigned workspace;
  } cases[] = {
      {61390, HandyAction::MoveTo, 0},  {61393, HandyAction::MoveTo, 3}, {61394, HandyAction::Sticky, 0},
      {61395, HandyAction::None, 0},    {61396, HandyAction::Topmost, 0}, {61397, HandyAction::Roll, 0},
      {61398, HandyAction::AlwaysHere, 0}, {61399, HandyAction::None, 0}, {61389, HandyAction::None, 0},
      {0, HandyAction::None, 0},
  };
  for (const auto& c : cases) {
    const HandyChoice choice = HandyChoiceFor(ids, c.id);
    EXPECT_EQ(choice.action, c.action) << c.id;
    EXPECT_EQ(choice.workspace, c.workspace) << c.id;
    // Lying in the range does not make a number an entry: 61395 is contained, yet its action is
    // None.
    EXPECT_EQ(ids.Contains(c.id), c.id >= 61390 && c.id <= 61398) << c.id;
  }
  // Without the roll part its number is no entry, and 0 is never one.
  const HandyMenuIds bare = HandyMenuIdsFor(4, false);
  // With the roll part the same 61397 means Roll, so a number must be read with the identifiers of
  // the build it came from.
  EXPECT_EQ(HandyChoiceFor(bare, 61397).action, HandyAction::AlwaysHere);
  EXPECT_EQ(HandyChoiceFor(HandyMenuIds(), 0).action, HandyAction::None);
}

TEST(HandyMenu, ThePublishedDataNamesTheFirstRollHotkeyAndCutsWhatDoesNotFit) {
  const Hotkey ctrlR{WindowRollCommandId, 'R', ModCtrl};
  const Hotkey winShiftF2{WindowRollCommandId, 0x71, ModWin | ModShift};
  const Hotkey other{NextDesktopCommandId, 'N', ModCtrl};
  // The first roll hotkey in the list wins, so the last row shows Shift+Win+F2 and not Ctrl+R,
  // while a hotkey of another command is passed over. The tab makes Windows draw the hotkey in the
  // menu's right-hand column.
  const struct {
    std::vector<Hotkey> hotkeys;
    bool rolled;
    const char* label;
  } cases[] = {
      {{}, false, "Roll Window Up"},
      {{}, true, "Unroll Window Down"},
      {{other}, false, "Roll Window Up"},
      {{other, ctrlR}, false, "Roll Window Up\tCtrl+R"},
      {{winShiftF2, ctrlR}, true, "Unroll Window Down\tShift+Win+F2"},
  };
  for (const auto& c : cases) {
    const handy::MenuData data = HandyMenuDataFor({"Work"}, c.hotkeys, true);
    ASSERT_TRUE(handy::IsSound(data));
    char label[handy::kRollLabelBytes];
    handy::RollLabel(label, c.rolled, data.rollHotkey);
    EXPECT_STREQ(label, c.label);
  }

  std::vector<std::string> twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back("W" + std::to_string(i));
  // Longer than a name field, so it is cut to kNameBytes - 1 characters, which leaves room for the
  // terminator.
  twelve[0] = std::string(200, 'x');
  const handy::MenuData data = HandyMenuDataFor(twelve, {}, false);
  EXPECT_TRUE(handy::IsSound(data));
  EXPECT_EQ(data.workspaceCount, handy::kMaxWorkspaces) << "the first ten";
  EXPECT_EQ(data.withRoll, 0u);
  EXPECT_EQ(std::string(data.names[0]), std::string(handy::kNameBytes - 1, 'x'));
  EXPECT_STREQ(data.names[9], "W9");
  EXPECT_EQ(HandyMenuIdsFor(12, true).LastId(), 61404) << "never up to the system's own commands";
}

TEST(HandyMenu, CuttingTextNeverSplitsADoubleByteCharacter) {
  // Passed in so that the result does not depend on the code page of the machine running the test.
  auto lead = [](char c) { return c == '\x81'; };  // a lead byte, as in a double-byte code page
  const struct {
    const char* text;
    const char* kept;  // in a field of four bytes: three characters' room
  } cases[] = {
      {"abc", "abc"},         {"abcd", "abc"},       {"a\x81x", "a\x81x"},
      {"ab\x81x", "ab"},      {"\x81xb", "\x81xb"},  {"a\x81", "a"},  // a lead byte with nothing after it
      {"", ""},
  };
  for (const auto& c : cases) {
    char field[4];
    // For "ab\x81x" three bytes would end on the lead byte without its second half, so only "ab"
    // is kept. The plus sign turns the lambda into a plain function pointer.
    handy::CopyText(field, sizeof(field), c.text, +lead);
    EXPECT_STREQ(field, c.kept) << c.text;
  }
}

TEST(HandyMenu, ABlockIsReadOnlyWhenItIsWholeAndSound) {
  handy::MenuBlock block{};
  handy::MenuData out{};
  EXPECT_FALSE(handy::Read(&block, &out)) << "never published";
  const handy::MenuData data = HandyMenuDataFor({"Work", "Play"}, {}, true);
  handy::Publish(&block, data);
  ASSERT_TRUE(handy::Read(&block, &out));
  EXPECT_STREQ(out.names[1], "Play");
  // An odd sequence marks a write in progress, so the reader refuses the block although its data
  // is still whole.
  block.sequence |= 1;  // a writer at work, or one that died there
  EXPECT_FALSE(handy::Read(&block, &out));
  handy::Publish(&block, data);
  EXPECT_TRUE(handy::Read(&block, &out)) << "the next publication mends it";
  // One more than the ten allowed. The sequence is left as published, so it is the check of the
  // data that refuses the block.
  block.data.workspaceCount = 11;
  EXPECT_FALSE(handy::Read(&block, &out));
}

TEST(HandyMenu, ACommandWithinAHundredMillisecondsOfTheLastIsARepeat) {
  const struct {
    uint32_t now, last;
    bool fresh;
  } cases[] = {
      {1000, 900, false}, {1001, 900, true}, {900, 900, false},
      {20, 0xFFFFFFF0u, false},  // the tick wrapped around 36 ms ago
      {200, 0xFFFFFFF0u, true},
  };
  // The difference is taken in unsigned arithmetic, which survives the wrap: 200 - 0xFFFFFFF0 is
  // 216, more than 100 and so fresh. Exactly 100, as in 1000 - 900, still counts as a repeat, and
  // 101 does not.
  for (const auto& c : cases) EXPECT_EQ(IsFreshHandyCommand(c.now, c.last), c.fresh) << c.now << " " << c.last;
}

}  // namespace
