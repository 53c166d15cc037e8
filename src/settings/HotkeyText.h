// The two text forms of a hotkey and the parser of the stored one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/Settings.h"

// "Ctrl+Alt+Shift+Win+" prefixes of the set bits, then the unquoted key name.
std::string HotkeyDisplayText(uint8_t code, uint8_t modifiers);

// The display text of a binding, followed by " (in use by another program)" when
// refused holds that very binding (same command, key and modifiers): the system
// would not register it. Empty without a key.
std::string BindingDisplayText(const Hotkey& binding, const std::vector<Hotkey>& refused);

// The quoted key name, then " + Alt", " + Ctrl", " + Shift", " + Win" for the
// set bits: the form the settings file stores.
std::string HotkeyFileText(uint8_t code, uint8_t modifiers);

// Reads a stored hotkey text. On success sets hotkey.key, or-s the modifiers met
// into hotkey.modifiers and returns true. Returns false, leaving hotkey as it
// was, when the text does not read completely or names no key.
bool ParseHotkeyText(const std::string& text, Hotkey& hotkey);
