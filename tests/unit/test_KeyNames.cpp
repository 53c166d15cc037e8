/*
 * Pins the table that links virtual-key codes to key names, and the lookups in both directions.
 * KeyName falls back to the character itself for a code without a row, while KeyCodeFromName knows
 * table names only, so the two are inverse just for codes that have a row. The spellings are
 * matched exactly and also occur in stored hotkey text, so changing one would stop existing texts
 * from being read.
 */
#include "settings/KeyNames.h"

#include <gtest/gtest.h>

#include <set>

TEST(KeyNameTable, HasEightySixRowsWithUniqueAscendingCodesAndUniqueNames) {
  const auto& table = KeyNameTable();
  ASSERT_EQ(table.size(), 86u);
  std::set<std::string> names;
  for (size_t i = 0; i < table.size(); ++i) {
    if (i > 0) {
      // Strictly ascending order already rules out duplicate codes, so only the names need the
      // set.
      EXPECT_LT(table[i - 1].code, table[i].code) << table[i].name;
    }
    EXPECT_TRUE(names.insert(table[i].name).second) << "duplicate " << table[i].name;
  }
}

// NumPad7 is 0x60 + 7 = 0x67 and F12 is 0x6F + 12 = 0x7B. Function keys count from 1 because 0x6F
// itself is Divide.
TEST(KeyNameTable, NumPadAndFunctionKeysFollowTheirRule) {
  for (int n = 0; n <= 9; ++n) EXPECT_EQ(KeyName(static_cast<uint8_t>(0x60 + n), false), "NumPad" + std::to_string(n));
  for (int n = 1; n <= 24; ++n) EXPECT_EQ(KeyName(static_cast<uint8_t>(0x6F + n), false), "F" + std::to_string(n));
}

TEST(KeyNameTable, NamedKeysIncludingOddSpellings) {
  const struct {
    uint8_t code;
    const char* name;
  } cases[] = {
      {0x01, "LMouse"},    {0x06, "XButton2"}, {0x08, "Backspace"}, {0x0D, "Return"},   {0x11, "Ctrl"},
      {0x12, "Menu"},      {0x15, "Kana"},     {0x17, "Junja"},     {0x19, "Hanja"},    {0x1B, "Escape"},
      {0x1D, "NonConvert"}, {0x1F, "ModeChange"}, {0x20, "Space"},  {0x21, "Prior"},    {0x22, "Next"},
      {0x25, "Left"},      {0x28, "Down"},     {0x2C, "Snapshot"},  {0x2F, "Help"},     {0x5B, "LWin"},
      {0x5D, "Apps"},      {0x5F, "Sleep"},    {0x6A, "Multiply"},  {0x6C, "Separator"}, {0x6D, "Substract"},
      {0x6F, "Divide"},    {0x90, "NumLock"},  {0x91, "Scroll"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyName(c.code, false), c.name);
    EXPECT_EQ(KeyName(c.code, true), c.name) << "table names are never quoted";
    EXPECT_EQ(KeyCodeFromName(c.name), c.code);
  }
}

TEST(KeyNameTable, GapsLettersAndDigitsHaveNoRow) {
  std::vector<int> unnamed = {0x00, 0x07, 0x0A, 0x0B, 0x0E, 0x0F, 0x16, 0x1A, 0x5E, 0x88, 0x8F, 0x92, 0xBA, 0xFF};
  for (int c = '0'; c <= '9'; ++c) unnamed.push_back(c);
  for (int c = 'A'; c <= 'Z'; ++c) unnamed.push_back(c);
  for (const KeyNameRow& row : KeyNameTable())
    for (int code : unnamed) EXPECT_NE(row.code, code) << row.name;
}

// Code 0 gives empty text even when quoting is requested, so no bare pair of apostrophes appears.
TEST(KeyName, UnnamedCodesAreTheirCharacterQuotedOnRequest) {
  EXPECT_EQ(KeyName('A', false), "A");
  EXPECT_EQ(KeyName('A', true), "'A'");
  EXPECT_EQ(KeyName('7', true), "'7'");
  EXPECT_EQ(KeyName(0xBA, false), std::string(1, '\xBA'));
  EXPECT_EQ(KeyName(0xBA, true), "'\xBA'");
  EXPECT_EQ(KeyName(0, false), "");
  EXPECT_EQ(KeyName(0, true), "");
}

TEST(KeyCodeFromName, EveryRowRoundTrips) {
  for (const KeyNameRow& row : KeyNameTable()) EXPECT_EQ(KeyCodeFromName(row.name), row.code) << row.name;
}

// Zero can serve as the failure value because no row has code 0. Single characters such as "A"
// fail too, as they are not table names.
TEST(KeyCodeFromName, UnknownOrMiscasedNamesGiveZero) {
  for (const char* name : {"", "Hangul", "Hangeul", "Kanji", "Subtract", "left", "LEFT", "f1", "F25", "NumPad10",
                           "A", "1", "Left ", " Left", "Num Pad1"})
    EXPECT_EQ(KeyCodeFromName(name), 0) << '"' << name << '"';
}
