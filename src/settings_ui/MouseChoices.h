// The choices of the mouse page's lists: their values in list order with their
// texts, and the rule that keeps two lists of one group from holding the same
// choice. Plain values, no windows.
#pragma once

#include <string>
#include <vector>

struct MouseChoice {
  int value;
  std::string text;
};

// The trigger keys: "Alt", "Ctrl", "Alt + Ctrl", "Shift", "Shift + Alt",
// "Shift + Ctrl", "Disabled".
std::vector<MouseChoice> TriggerChoices();
// The buttons: "Left", "Right", "Middle", "None".
std::vector<MouseChoice> ButtonChoices();
// The wheel: "Wheel Up", "Wheel Down", "None".
std::vector<MouseChoice> WheelChoices();

const int kTriggerDisabledValue = 6;
const int kNoButtonValue = 0;
const int kNoWheelValue = 2;

// The group's values after the user chose values[chosen]: every other list that
// shows the same choice shows none instead, unless the choice is none itself.
std::vector<int> ResolveGroupChoice(std::vector<int> values, size_t chosen, int none);
