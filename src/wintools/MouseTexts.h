// Display texts of the mouse enhancement's trigger keys, buttons and wheel, shared
// by the quick help card and the mouse settings page. Key names are spelt as in
// hotkeys: "Ctrl+Alt", never "Alt + Ctrl".
#pragma once

#include <string>

#include "settings/Settings.h"

// "Ctrl+Alt", "Alt", "Ctrl", "Shift", "Alt+Shift", "Ctrl+Shift" for 0-5;
// "Disabled" for every other value.
std::string TriggerText(int value);
// "None", "Left", "Right", "Middle" for 0-3; empty for every other value.
std::string ButtonText(int value);
// "Wheel Up", "Wheel Down", "None" for 0-2; empty for every other value.
std::string WheelText(int value);

inline std::string TriggerText(MouseTrigger trigger) { return TriggerText(static_cast<int>(trigger)); }
inline std::string ButtonText(MouseButton button) { return ButtonText(static_cast<int>(button)); }

// A gesture as a person does it: "Alt+Left drag", "Alt+Middle click",
// "Alt+Wheel Up". Empty when the button or the direction is not set (None or a
// value that names none).
std::string ButtonGestureText(MouseTrigger trigger, MouseButton button, const std::string& verb);
std::string WheelGestureText(MouseTrigger trigger, WheelDirection direction);
