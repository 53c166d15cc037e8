/*
 * Translates between virtual-key codes and names through one table, built on first use and
 * unchanged afterwards. Both directions search it row by row, and a key without a row is named by
 * its character.
 */
#include "settings/KeyNames.h"

namespace {

// ParseHotkeyText looks names up here, so a stored hotkey stops being read once its key's name is
// changed.
std::vector<KeyNameRow> BuildTable() {
  std::vector<KeyNameRow> rows = {
      {0x01, "LMouse"},    {0x02, "RMouse"},     {0x03, "Cancel"},   {0x04, "MButton"},
      {0x05, "XButton1"},  {0x06, "XButton2"},   {0x08, "Backspace"}, {0x09, "Tab"},
      {0x0C, "Clear"},     {0x0D, "Return"},     {0x10, "Shift"},    {0x11, "Ctrl"},
      {0x12, "Menu"},      {0x13, "Pause"},      {0x14, "CapsLock"}, {0x15, "Kana"},
      {0x17, "Junja"},     {0x18, "Final"},      {0x19, "Hanja"},    {0x1B, "Escape"},
      {0x1C, "Convert"},   {0x1D, "NonConvert"}, {0x1E, "Accept"},   {0x1F, "ModeChange"},
      {0x20, "Space"},     {0x21, "Prior"},      {0x22, "Next"},     {0x23, "End"},
      {0x24, "Home"},      {0x25, "Left"},       {0x26, "Up"},       {0x27, "Right"},
      {0x28, "Down"},      {0x29, "Select"},     {0x2A, "Print"},    {0x2B, "Execute"},
      {0x2C, "Snapshot"},  {0x2D, "Insert"},     {0x2E, "Delete"},   {0x2F, "Help"},
      {0x5B, "LWin"},      {0x5C, "RWin"},       {0x5D, "Apps"},     {0x5F, "Sleep"},
  };
  // Codes 0x60 to 0x69; n = 5 gives 0x65, "NumPad5".
  for (int n = 0; n <= 9; ++n) rows.push_back({static_cast<uint8_t>(0x60 + n), "NumPad" + std::to_string(n)});
  const std::vector<KeyNameRow> keypad = {
      {0x6A, "Multiply"}, {0x6B, "Add"},     {0x6C, "Separator"},
      {0x6D, "Substract"}, {0x6E, "Decimal"}, {0x6F, "Divide"},
  };
  rows.insert(rows.end(), keypad.begin(), keypad.end());
  // Counting starts at 1, hence the base 0x6F: F1 is 0x70 and F24 is 0x87.
  for (int n = 1; n <= 24; ++n) rows.push_back({static_cast<uint8_t>(0x6F + n), "F" + std::to_string(n)});
  rows.push_back({0x90, "NumLock"});
  rows.push_back({0x91, "Scroll"});
  return rows;
}

const KeyNameRow* FindByCode(uint8_t code) {
  for (const KeyNameRow& row : KeyNameTable())
    if (row.code == code) return &row;
  return nullptr;
}

}  // namespace

const std::vector<KeyNameRow>& KeyNameTable() {
  static const std::vector<KeyNameRow> table = BuildTable();
  return table;
}

// Code 0x41 gives A, or 'A' with the apostrophes when quoted; 0x25 gives Left either way.
std::string KeyName(uint8_t code, bool quoted) {
  if (const KeyNameRow* row = FindByCode(code)) return row->name;
  if (code == 0) return std::string();
  const std::string character(1, static_cast<char>(code));
  return quoted ? "'" + character + "'" : character;
}

// Finds table names only: "A" gives 0, because ParseHotkeyText takes a quoted character as the
// code itself without coming here.
uint8_t KeyCodeFromName(const std::string& name) {
  for (const KeyNameRow& row : KeyNameTable())
    if (row.name == name) return row.code;
  return 0;
}
