// Display texts of the mouse enhancement's trigger keys and buttons, shared by the
// quick help card and the mouse settings page.
#pragma once

#include <string>

#include "settings/Settings.h"

// "Alt + Ctrl", "Alt", "Ctrl", "Shift", "Shift + Alt", "Shift + Ctrl" for 0-5;
// "Disabled" for every other value.
std::string TriggerText(int value);
// "None", "Left", "Right", "Middle" for 0-3; empty for every other value.
std::string ButtonText(int value);

inline std::string TriggerText(MouseTrigger trigger) { return TriggerText(static_cast<int>(trigger)); }
inline std::string ButtonText(MouseButton button) { return ButtonText(static_cast<int>(button)); }
