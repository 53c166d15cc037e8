// The mouse page's choices and the rule that keeps two lists of a group apart.
#include "settings_ui/MouseChoices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const std::vector<MouseChoice>& choices) {
  std::vector<std::string> texts;
  for (const MouseChoice& c : choices) texts.push_back(c.text);
  return texts;
}
std::vector<int> Values(const std::vector<MouseChoice>& choices) {
  std::vector<int> values;
  for (const MouseChoice& c : choices) values.push_back(c.value);
  return values;
}

TEST(MouseChoices, TheListsInTheirOrderWithTheirValues) {
  EXPECT_EQ(Values(TriggerChoices()), (std::vector<int>{1, 2, 0, 3, 4, 5, 6}));
  EXPECT_EQ(Texts(TriggerChoices()), (std::vector<std::string>{"Alt", "Ctrl", "Ctrl+Alt", "Shift", "Alt+Shift",
                                                               "Ctrl+Shift", "Disabled"}));
  EXPECT_EQ(Values(ButtonChoices()), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(Texts(ButtonChoices()), (std::vector<std::string>{"Left", "Right", "Middle", "None"}));
  EXPECT_EQ(Values(WheelChoices()), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Texts(WheelChoices()), (std::vector<std::string>{"Wheel Up", "Wheel Down", "None"}));
}

TEST(MouseChoices, AChoiceOtherThanNoneTurnsTheSameChoiceElsewhereInTheGroupToNone) {
  const struct {
    std::vector<int> values;  // after the user's choice
    size_t chosen;
    int none;
    std::vector<int> resolved;
  } cases[] = {
      // Buttons (none = 0): move, resize, hide/show.
      {{1, 1, 3}, 1, 0, {0, 1, 3}},  // Left for resizing while moving has it
      {{3, 2, 3}, 0, 0, {3, 2, 0}},  // Middle for moving takes it from hide/show
      {{1, 2, 3}, 2, 0, {1, 2, 3}},  // nothing shared: nothing changes
      {{0, 0, 3}, 1, 0, {0, 0, 3}},  // None may stand in several lists
      {{2, 2, 2}, 0, 0, {2, 0, 0}},  // one list keeps it, from any number of others
      {{-1, 1, 1}, 2, 0, {-1, 0, 1}},  // a list without a selection stays so
      // Wheel (none = 2): maximize, minimize.
      {{0, 0}, 1, 2, {2, 0}},
      {{1, 1}, 0, 2, {1, 2}},
      {{2, 2}, 0, 2, {2, 2}},
      {{0, 1}, 0, 2, {0, 1}},
      // A list not of the group changes nothing.
      {{1, 1}, 5, 0, {1, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveGroupChoice(c.values, c.chosen, c.none), c.resolved) << "chosen " << c.chosen;
  }
}

}  // namespace
