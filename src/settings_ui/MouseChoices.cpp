/*
 * Builds the mouse lists' choices as value and text pairs, so list order is independent of the
 * stored values, and clears duplicates within a group.
 */
#include "settings_ui/MouseChoices.h"

#include "wintools/MouseTexts.h"

std::vector<MouseChoice> TriggerChoices() {
  std::vector<MouseChoice> choices;
  for (int value : {1, 2, 0, 3, 4, 5, kTriggerDisabledValue}) choices.push_back({value, TriggerText(value)});
  return choices;
}

std::vector<MouseChoice> ButtonChoices() {
  std::vector<MouseChoice> choices;
  for (int value : {1, 2, 3, kNoButtonValue}) choices.push_back({value, ButtonText(value)});
  return choices;
}

std::vector<MouseChoice> WheelChoices() {
  std::vector<MouseChoice> choices;
  for (int value : {0, 1, kNoWheelValue}) choices.push_back({value, WheelText(value)});
  return choices;
}

// With none 0, values {1, 1, 3} and chosen 1 become {0, 1, 3}: the list just changed wins.
std::vector<int> ResolveGroupChoice(std::vector<int> values, size_t chosen, int none) {
  if (chosen >= values.size() || values[chosen] == none) return values;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i != chosen && values[i] == values[chosen]) values[i] = none;
  }
  return values;
}
