/*
 * Checks the two text forms of a hotkey, one for display and one for storage, and the parser that
 * reads the stored form back. Tables of examples pin the exact spelling in both directions, and a
 * sweep over key codes and modifier sets then shows that writer and parser agree. The parser fills
 * a Hotkey passed in by the caller, so the tests preset its fields to see which ones a call
 * touches. The last test covers the note added to bindings the system refused.
 */
#include "settings/HotkeyText.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
  uint8_t code;
  uint8_t modifiers;
  const char* display;
  const char* file;
};

// The two forms order their parts differently. Display text puts the modifiers first, as Ctrl,
// Alt, Shift, Win, and the key last; file text starts with the key and continues with Alt, Ctrl,
// Shift, Win. So 0x41 with ModWin gives "Win+A" on screen and "'A' + Win" in the file, where the
// apostrophes mark a character rather than a key name.
const TextCase kTextCases[] = {
    {0x25, ModAlt | ModCtrl, "Ctrl+Alt+Left", "Left + Alt + Ctrl"},
    {0x27, ModAlt | ModCtrl, "Ctrl+Alt+Right", "Right + Alt + Ctrl"},
    {0x31, ModWin, "Win+1", "'1' + Win"},
    {0x41, ModWin, "Win+A", "'A' + Win"},
    {0x70, 0, "F1", "F1"},
    {0x41, ModAlt | ModCtrl | ModShift | ModWin, "Ctrl+Alt+Shift+Win+A", "'A' + Alt + Ctrl + Shift + Win"},
    {0x0D, ModShift | ModWin, "Shift+Win+Return", "Return + Shift + Win"},
    {0x6D, ModAlt | ModShift, "Alt+Shift+Substract", "Substract + Alt + Shift"},
};

class HotkeyTextForms : public testing::TestWithParam<TextCase> {};

TEST_P(HotkeyTextForms, DisplayAndFileText) {
  const TextCase& c = GetParam();
  EXPECT_EQ(HotkeyDisplayText(c.code, c.modifiers), c.display);
  EXPECT_EQ(HotkeyFileText(c.code, c.modifiers), c.file);
}

INSTANTIATE_TEST_SUITE_P(Examples, HotkeyTextForms, testing::ValuesIn(kTextCases));

struct ParseCase {
  const char* text;
  uint8_t key;
  uint8_t modifiers;
};

// A repeated modifier sets its bit once, so "'Q' + Win + Alt + Win" gives ModWin | ModAlt. White
// space around the plus signs is optional.
const ParseCase kAccepted[] = {
    {"Left + Alt + Ctrl", 0x25, ModAlt | ModCtrl},
    {"'Q'", 0x51, 0},
    {"'Q' + Win + Alt + Win", 0x51, ModWin | ModAlt},
    {"F12 + Shift", 0x7B, ModShift},
    {"NumPad7", 0x67, 0},
    {"'a'", 0x61, 0},  // its own code, which is NumPad1's
    {"'0'+Ctrl+Shift", 0x30, ModCtrl | ModShift},
    {"  \t Left+Alt", 0x25, ModAlt},
    {"\r\nRight\v+\fCtrl", 0x27, ModCtrl},
    {"' A '", 0x41, 0},  // white space may stand before each character of the quoted token
    {"Down + Shift + Shift", 0x28, ModShift},
    {"Substract + Win + Ctrl + Alt + Shift", 0x6D, ModAlt | ModCtrl | ModShift | ModWin},
    // Keys without a name are stored as their byte in apostrophes, whatever it is.
    {"'\xDB' + Alt + Ctrl", 0xDB, ModAlt | ModCtrl},  // "[" on a US keyboard
    {"'\xBA' + Win", 0xBA, ModWin},
    {"'\xE2'", 0xE2, 0},  // the "<>" key
    {"'+'", 0x2B, 0},
    {"' '", 0x20, 0},
    {"'\v' + Shift", 0x0B, ModShift},
    {" '\xAD' + Win", 0xAD, ModWin},  // volume mute
};

class ParseHotkeyTextAccepts : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseHotkeyTextAccepts, KeyAndModifiers) {
  const ParseCase& c = GetParam();
  Hotkey hotkey;
  // The text carries no command, so the preset 11 must survive a successful parse.
  hotkey.command = 11;
  ASSERT_TRUE(ParseHotkeyText(c.text, hotkey));
  EXPECT_EQ(hotkey.key, c.key);
  EXPECT_EQ(hotkey.modifiers, c.modifiers);
  EXPECT_EQ(hotkey.command, 11);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseHotkeyTextAccepts, testing::ValuesIn(kAccepted));

class ParseHotkeyTextRejects : public testing::TestWithParam<const char*> {};

TEST_P(ParseHotkeyTextRejects, AndLeavesTheHotkeyAlone) {
  Hotkey hotkey;
  hotkey.command = 13;
  // Presets differ from anything the rejected texts could yield. "Left + Alternative" starts with
  // a valid key, and storing 0x25 before the modifier fails would show up here.
  hotkey.key = 0x99;
  hotkey.modifiers = ModCtrl;
  EXPECT_FALSE(ParseHotkeyText(GetParam(), hotkey));
  EXPECT_EQ(hotkey.command, 13);
  EXPECT_EQ(hotkey.key, 0x99);
  EXPECT_EQ(hotkey.modifiers, ModCtrl);
}

// Names are case-sensitive, and white space is skipped before a token but not at the end of the
// text: "Left + Alt " fails although "  \t Left+Alt" is accepted.
INSTANTIATE_TEST_SUITE_P(Texts, ParseHotkeyTextRejects,
                         testing::Values("", "   ", "+ Win", "Foo + Win", "left + Alt", "Left + alt", "Left + Alt ",
                                         "Left ", "Left + Alt\n", "'AB'", "Left + Alt +", "A", "1 + Win",
                                         "Left + Alternative", "Left + A lt", "Left + AltCtrl", "Num Pad7",
                                         "Left Right", "'A'B", "'A' Win", "''", "'", "'A", "'  '",
                                         "Left + Meta", "Left - Alt"));

// Parsed bits are combined with those already present, so a caller that wants exactly the stored
// set must pass a Hotkey whose modifiers are zero.
TEST(ParseHotkeyText, AddsParsedBitsToTheGivenModifiers) {
  Hotkey hotkey;
  hotkey.modifiers = ModShift;
  ASSERT_TRUE(ParseHotkeyText("Left + Alt", hotkey));
  EXPECT_EQ(hotkey.modifiers, ModShift | ModAlt);
}

// Every stored text the writer makes reads back: named keys, letters and digits,
// and the quoted bytes of punctuation, browser, volume and media keys.
TEST(HotkeyFileText, RoundTripsThroughTheParserForEveryKeyAndModifierSet) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  // Modifier values 0 to 15 cover every combination of the four flags.
  for (int code = 1; code <= 255; ++code) {
    for (uint8_t modifiers = 0; modifiers <= 15; ++modifiers) {
      const std::string text = HotkeyFileText(static_cast<uint8_t>(code), modifiers);
      Hotkey hotkey;
      ASSERT_TRUE(ParseHotkeyText(text, hotkey)) << text;
      EXPECT_EQ(hotkey.key, code) << text;
      EXPECT_EQ(hotkey.modifiers, modifiers) << text;
    }
  }
}

// A binding the system refused is marked only when command, key and modifiers all match.
TEST(BindingDisplayText, MarksExactlyTheRefusedBinding) {
  // Initializers give command, key and modifiers in that order; 0x78 is F9.
  const std::vector<Hotkey> refused = {{11, 0x78, ModCtrl | ModAlt}};
  const struct {
    Hotkey binding;
    const char* text;
  } cases[] = {
      {{11, 0x78, ModCtrl | ModAlt}, "Ctrl+Alt+F9 (in use by another program)"},
      {{10, 0x78, ModCtrl | ModAlt}, "Ctrl+Alt+F9"},  // another command
      {{11, 0x78, ModCtrl}, "Ctrl+F9"},
      {{11, 0x79, ModCtrl | ModAlt}, "Ctrl+Alt+F10"},
      {{11, 0, 0}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BindingDisplayText(c.binding, refused), c.text) << c.text;
  EXPECT_EQ(BindingDisplayText({11, 0x78, ModCtrl | ModAlt}, {}), "Ctrl+Alt+F9");
}

}  // namespace
