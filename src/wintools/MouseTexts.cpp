#include "wintools/MouseTexts.h"

std::string TriggerText(int value) {
  static const char* const kTexts[] = {"Alt + Ctrl", "Alt", "Ctrl", "Shift", "Shift + Alt", "Shift + Ctrl"};
  if (value < 0 || value > 5) return "Disabled";
  return kTexts[value];
}

std::string ButtonText(int value) {
  static const char* const kTexts[] = {"None", "Left", "Right", "Middle"};
  if (value < 0 || value > 3) return std::string();
  return kTexts[value];
}
