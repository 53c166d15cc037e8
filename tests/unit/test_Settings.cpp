/*
 * Checks the settings record in memory and the table of command names. Two helpers hold the
 * reference defaults: one covers the lists and general switches, which SetDefaults has to fill in,
 * the other the popup and mouse groups, which have their values from construction on. Fresh,
 * overwritten and copied records are measured against them. The remaining tests fix which trigger
 * values count as enabled and which name belongs to each command identifier, including identifiers
 * outside the table.
 */
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include "settings/CommandNames.h"

namespace {

struct ExpectedHotkey {
  int command;
  uint8_t key;
  uint8_t modifiers;
};

// Stands in the order SetDefaults produces, which is not command order. The first entry is command
// 13, "Move active window to", on 'A' (0x41) with Win (8); the second is command 10 on Left (0x25)
// with Alt and Ctrl (3).
const ExpectedHotkey kDefaultHotkeys[] = {
    {13, 0x41, 8}, {10, 0x25, 3}, {11, 0x27, 3}, {14, 0x28, 8}, {15, 0x26, 8},
    {0, 0x31, 8},  {1, 0x32, 8},  {2, 0x33, 8},  {3, 0x34, 8},
};

void ExpectFullDefaults(const Settings& s) {
  EXPECT_EQ(s.Workspaces, (std::vector<std::string>{"Work", "E-Mail", "Internet", "Entertainment"}));
  // Fatal on purpose: the loop below indexes nine entries and would run past the end of a shorter
  // list.
  ASSERT_EQ(s.Hotkeys.size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.Hotkeys[i].command, kDefaultHotkeys[i].command);
    EXPECT_EQ(s.Hotkeys[i].key, kDefaultHotkeys[i].key);
    EXPECT_EQ(s.Hotkeys[i].modifiers, kDefaultHotkeys[i].modifiers);
  }
  EXPECT_TRUE(s.InsertSystemMenu);
  EXPECT_TRUE(s.AutoStartWithOS);
  EXPECT_FALSE(s.WrapAround) << "next and previous stop at the ends, as they did before the choice";
}

void ExpectGroupDefaults(const Settings& s) {
  const InformWindowSettings& w = s.WsWindow;
  EXPECT_TRUE(w.InformWindowEnabled);
  EXPECT_EQ(w.FirstColor, 0xFFFFFFu);
  EXPECT_EQ(w.SecondColor, 0xCC6633u);
  EXPECT_EQ(w.FontColor, 0u);
  EXPECT_EQ(w.FontFamily, "Lucida Sans");
  EXPECT_EQ(w.FontSize, 23);
  EXPECT_FALSE(w.IsFontBold);
  EXPECT_FALSE(w.IsFontItalic);
  EXPECT_FALSE(w.IsFontUnderline);
  EXPECT_TRUE(w.IsAnimationEnabled);
  EXPECT_EQ(w.DisplayingTimeMs, 1500);
  EXPECT_EQ(w.Placement, ScreenPlacement::BottomRight);
  const MouseSettings& m = s.Mouse;
  EXPECT_EQ(m.TriggerKey, MouseTrigger::Alt);
  EXPECT_EQ(m.MoveButton, MouseButton::Left);
  EXPECT_EQ(m.ResizeButton, MouseButton::Right);
  EXPECT_EQ(m.RollupButton, MouseButton::Middle);
  EXPECT_EQ(m.Maximize, WheelDirection::WheelUp);
  EXPECT_EQ(m.Minimize, WheelDirection::WheelDown);
}

TEST(Settings, DefaultConstructionHasNoListsAndTheSwitchesOff) {
  Settings s;
  EXPECT_TRUE(s.Workspaces.empty());
  EXPECT_TRUE(s.Hotkeys.empty());
  EXPECT_FALSE(s.InsertSystemMenu);
  EXPECT_FALSE(s.AutoStartWithOS);
  EXPECT_FALSE(s.WrapAround);
  ExpectGroupDefaults(s);
}

TEST(Settings, SetDefaultsOnAFreshRecord) {
  Settings s;
  s.SetDefaults();
  ExpectFullDefaults(s);
  ExpectGroupDefaults(s);
}

TEST(Settings, SetDefaultsReplacesAFilledRecordInsteadOfMerging) {
  Settings s;
  s.Workspaces = {"a", "b", "c", "d", "e", "f", "g"};
  // Three hotkeys against nine defaults, and seven workspaces against four, so entries that were
  // merged or left over would show in the sizes as well as in the contents.
  s.Hotkeys = {{16, 'R', ModCtrl}, {17, 'S', ModShift | ModWin}, {4, '5', ModWin}};
  s.WsWindow.FontFamily = "Courier";
  s.WsWindow.DisplayingTimeMs = 9000;
  s.WsWindow.Placement = static_cast<ScreenPlacement>(7);
  s.Mouse.TriggerKey = MouseTrigger::Disabled;
  s.Mouse.Maximize = WheelDirection::None;
  s.InsertSystemMenu = false;
  s.AutoStartWithOS = false;
  s.WrapAround = true;
  s.SetDefaults();
  ExpectFullDefaults(s);
  ExpectGroupDefaults(s);
}

TEST(Settings, CopiesAreIndependent) {
  Settings original;
  original.SetDefaults();
  Settings copy = original;
  copy.Workspaces[0] = "Changed";
  copy.Hotkeys.pop_back();
  copy.WsWindow.FontFamily = "Other";
  EXPECT_EQ(original.Workspaces[0], "Work");
  EXPECT_EQ(original.Hotkeys.size(), 9u);
  EXPECT_EQ(original.WsWindow.FontFamily, "Lucida Sans");
  Settings assigned;
  // Assignment is checked apart from copy construction, because either could share data without
  // the other doing so.
  assigned = copy;
  assigned.Workspaces[1] = "Again";
  EXPECT_EQ(copy.Workspaces[1], "E-Mail");
}

TEST(Settings, OnlyTriggersZeroToFiveArmTheMouseEnhancement) {
  for (int value : {0, 1, 2, 3, 4, 5}) EXPECT_TRUE(IsTriggerEnabled(static_cast<MouseTrigger>(value))) << value;
  // The enum can hold numbers without a name of their own, so the upper and the lower bound are
  // both probed.
  for (int value : {6, 7, -1, 100}) EXPECT_FALSE(IsTriggerEnabled(static_cast<MouseTrigger>(value))) << value;
}

// The names are the keys of the settings file: the first eighteen as they always
// were, the move commands after them.
TEST(CommandNames, EveryIdentifierHasItsDisplayName) {
  std::vector<std::string> expected = {
      "Switch to workspace 1", "Switch to workspace 2", "Switch to workspace 3", "Switch to workspace 4",
      "Switch to workspace 5", "Switch to workspace 6", "Switch to workspace 7", "Switch to workspace 8",
      "Switch to workspace 9", "Switch to workspace 10", "Previous workspace", "Next workspace",
      "Close Quintessador", "Move active window to", "Minimize active window", "Maximize active window",
      "Roll up/down window", "Settings"};
  // Each round adds ten numbered moves and two relative ones. After the first eighteen names the
  // plain moves take identifiers 18 to 29 and the following ones 30 to 41, which makes 42 in all.
  for (const char* follow : {"", " and follow it"}) {
    for (int n = 1; n <= 10; ++n) expected.push_back("Move active window to workspace " + std::to_string(n) + follow);
    expected.push_back(std::string("Move active window to the previous workspace") + follow);
    expected.push_back(std::string("Move active window to the next workspace") + follow);
  }
  // Has to be fatal, because the loop uses the identifiers as indexes into expected.
  ASSERT_EQ(expected.size(), static_cast<size_t>(CommandCount));
  for (int id = 0; id < CommandCount; ++id) EXPECT_EQ(CommandName(id), expected[id]) << id;
  EXPECT_EQ(CommandName(CommandCount), "");
  EXPECT_EQ(CommandName(NoCommandId), "");
  EXPECT_EQ(CommandName(-2), "");
}

}  // namespace
