// The keyboard page's table of assignments as plain values.
#include <gtest/gtest.h>

#include <vector>

#include "settings/CommandNames.h"
#include "settings_ui/KeyboardAssignments.h"

namespace {

bool Same(const Hotkey& a, const Hotkey& b) {
  return a.command == b.command && a.key == b.key && a.modifiers == b.modifiers;
}

TEST(KeyboardAssignments, OneEntryPerCommandFromTheFirstHotkeyOfEach) {
  const std::vector<Hotkey> hotkeys = {
      {13, 'A', ModWin}, {11, 'N', ModWin}, {11, 0x27, ModCtrl | ModAlt},  // a second one for 11
      {-1, 'X', ModWin}, {18, 'Y', ModWin}, {21, 'Z', ModWin},             // no such commands
  };
  const std::vector<Hotkey> entries = AssignmentsFromHotkeys(hotkeys);
  ASSERT_EQ(entries.size(), static_cast<size_t>(CommandCount));
  for (int id = 0; id < CommandCount; ++id) EXPECT_EQ(entries[id].command, id);
  EXPECT_TRUE(Same(entries[13], {13, 'A', ModWin}));
  EXPECT_TRUE(Same(entries[11], {11, 'N', ModWin}));
  EXPECT_TRUE(Same(entries[4], {4, 0, 0}));
}

TEST(KeyboardAssignments, WrittenBackInCommandOrderWithoutTheEmptyOnes) {
  Settings defaults;
  defaults.SetDefaults();  // listed 13, 10, 11, 14, 15, 0, 1, 2, 3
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

TEST(KeyboardColumns, TwoThirdsAndAThirdLessTwentyUnlessAMarkNeedsMore) {
  const struct {
    int width, widestCommand, widestHotkey, command, hotkey;
  } cases[] = {
      {450, 130, 100, 300, 130},                             // the usual widths
      {450, 130, 130, 300, 130}, {450, 130, 260, 170, 260},  // a marked text takes room from the command column
      {450, 280, 260, 280, 150},                             // but no more than the command names spare
      {450, 320, 260, 300, 130},
  };
  for (const auto& c : cases) {
    const KeyboardColumns columns = KeyboardColumnWidths(c.width, c.widestCommand, c.widestHotkey);
    EXPECT_EQ(columns.command, c.command) << c.widestCommand << "/" << c.widestHotkey;
    EXPECT_EQ(columns.hotkey, c.hotkey) << c.widestCommand << "/" << c.widestHotkey;
  }
}

}  // namespace
