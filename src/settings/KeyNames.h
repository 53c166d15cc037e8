// Names of virtual keys as people see them and as the settings file stores them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct KeyNameRow {
  uint8_t code;
  std::string name;
};

// The fixed table of named keys, by ascending code. Letters and digits are not
// in it: they are named by their own character.
const std::vector<KeyNameRow>& KeyNameTable();

// The table name of a key; otherwise its character, between apostrophes when
// quoted. Code 0 gives empty text.
std::string KeyName(uint8_t code, bool quoted);

// The code of the row with exactly this name (case-sensitive), 0 when none.
uint8_t KeyCodeFromName(const std::string& name);
