// The display texts of the mouse trigger keys, buttons and gestures.
#include <gtest/gtest.h>

#include "wintools/MouseTexts.h"

// Walks the trigger values 0 to 5 in order and pins every value outside them to "Disabled": 6, the
// one past it and -1 all read the same. The words do not follow the enumerator, so ShiftAlt (4)
// must read "Alt+Shift".
TEST(MouseTexts, TriggerTextsAreSpeltAsInHotkeys) {
  const struct {
    int value;
    const char* text;
  } cases[] = {{0, "Ctrl+Alt"},   {1, "Alt"},      {2, "Ctrl"},     {3, "Shift"},    {4, "Alt+Shift"},
               {5, "Ctrl+Shift"}, {6, "Disabled"}, {7, "Disabled"}, {-1, "Disabled"}};
  for (const auto& c : cases) EXPECT_EQ(c.text, TriggerText(c.value)) << c.value;
  EXPECT_EQ("Alt+Shift", TriggerText(MouseTrigger::ShiftAlt));
}

// One table feeds both functions because the same number means different things to them: 0 is no
// button but "Wheel Up", and no direction is 2. Out of range gives an empty text here, unlike the
// "Disabled" of the triggers.
TEST(MouseTexts, ButtonAndWheelTexts) {
  const struct {
    int value;
    const char* button;
    const char* wheel;
  } cases[] = {{0, "None", "Wheel Up"}, {1, "Left", "Wheel Down"}, {2, "Right", "None"},
               {3, "Middle", ""},       {4, "", ""},               {-1, "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.button, ButtonText(c.value)) << c.value;
    EXPECT_EQ(c.wheel, WheelText(c.value)) << c.value;
  }
  EXPECT_EQ("Middle", ButtonText(MouseButton::Middle));
}

// A gesture joins trigger, button and action, as in "Alt" + "+Left" + " drag". An unset part
// empties the whole text, although ButtonText alone says "None".
TEST(MouseTexts, GesturesNameTheKeysTheButtonAndWhatToDo) {
  EXPECT_EQ("Alt+Left drag", ButtonGestureText(MouseTrigger::Alt, MouseButton::Left, "drag"));
  EXPECT_EQ("Ctrl+Shift+Middle click", ButtonGestureText(MouseTrigger::ShiftCtrl, MouseButton::Middle, "click"));
  EXPECT_EQ("Ctrl+Alt+Wheel Down", WheelGestureText(MouseTrigger::AltCtrl, WheelDirection::WheelDown));
  // Not set, or a value that names no button or direction.
  EXPECT_EQ("", ButtonGestureText(MouseTrigger::Alt, MouseButton::None, "drag"));
  EXPECT_EQ("", ButtonGestureText(MouseTrigger::Alt, static_cast<MouseButton>(4), "drag"));
  EXPECT_EQ("", WheelGestureText(MouseTrigger::Alt, WheelDirection::None));
  EXPECT_EQ("", WheelGestureText(MouseTrigger::Alt, static_cast<WheelDirection>(-1)));
}
