/*
 * Looks setting values up in tables of display words and joins the words into whole gestures; each
 * index is range-checked before its table is read.
 */
#include "wintools/MouseTexts.h"

std::string TriggerText(int value) {
  static const char* const kTexts[] = {"Ctrl+Alt", "Alt", "Ctrl", "Shift", "Alt+Shift", "Ctrl+Shift"};
  if (value < 0 || value > 5) return "Disabled";
  return kTexts[value];
}

std::string ButtonText(int value) {
  static const char* const kTexts[] = {"None", "Left", "Right", "Middle"};
  if (value < 0 || value > 3) return std::string();
  return kTexts[value];
}

std::string WheelText(int value) {
  static const char* const kTexts[] = {"Wheel Up", "Wheel Down", "None"};
  if (value < 0 || value > 2) return std::string();
  return kTexts[value];
}

std::string ButtonGestureText(MouseTrigger trigger, MouseButton button, const std::string& verb) {
  const int value = static_cast<int>(button);
  // None is 0 here and gives no gesture, although ButtonText has a word for it; trigger 1, button
  // 1 and "drag" give "Alt+Left drag".
  if (value < 1 || value > 3) return std::string();
  return TriggerText(trigger) + "+" + ButtonText(value) + " " + verb;
}

std::string WheelGestureText(MouseTrigger trigger, WheelDirection direction) {
  const int value = static_cast<int>(direction);
  // For the wheel None is 2, so 0 must pass.
  if (value < 0 || value > 1) return std::string();
  return TriggerText(trigger) + "+" + WheelText(value);
}
