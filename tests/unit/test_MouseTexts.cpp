// The display texts of the mouse trigger keys and buttons.
#include <gtest/gtest.h>

#include "wintools/MouseTexts.h"

TEST(MouseTexts, TriggerTexts) {
  const struct {
    int value;
    const char* text;
  } cases[] = {{0, "Alt + Ctrl"}, {1, "Alt"},      {2, "Ctrl"},     {3, "Shift"},  {4, "Shift + Alt"},
               {5, "Shift + Ctrl"}, {6, "Disabled"}, {7, "Disabled"}, {-1, "Disabled"}};
  for (const auto& c : cases) EXPECT_EQ(c.text, TriggerText(c.value)) << c.value;
  EXPECT_EQ("Shift + Alt", TriggerText(MouseTrigger::ShiftAlt));
}

TEST(MouseTexts, ButtonTexts) {
  const struct {
    int value;
    const char* text;
  } cases[] = {{0, "None"}, {1, "Left"}, {2, "Right"}, {3, "Middle"}, {4, ""}, {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(c.text, ButtonText(c.value)) << c.value;
  EXPECT_EQ("Middle", ButtonText(MouseButton::Middle));
}
