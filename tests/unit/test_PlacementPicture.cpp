// The five places on the page's picture of a screen and the click that picks one.
#include "settings_ui/PlacementPicture.h"

#include <gtest/gtest.h>

namespace {

TEST(PlacementPicture, FivePlacesOnTheScreenOfThePicture) {
  const PlacementRectangles r = PlacementRects(POINT{100, 50});
  // L 112, T 66, R 264, B 177.
  const RECT expected[] = {
      {112, 162, 172, 177},  // BottomLeft
      {204, 162, 264, 177},  // BottomRight
      {112, 66, 172, 81},    // TopLeft
      {204, 66, 264, 81},    // TopRight
      {158, 114, 218, 129},  // Center: 112 + 92 / 2, 66 + 96 / 2
  };
  for (int i = 0; i < kPlacementCount; ++i) {
    EXPECT_EQ(r[i].left, expected[i].left) << i;
    EXPECT_EQ(r[i].top, expected[i].top) << i;
    EXPECT_EQ(r[i].right, expected[i].right) << i;
    EXPECT_EQ(r[i].bottom, expected[i].bottom) << i;
  }
}

TEST(PlacementPicture, AClickPicksThePlaceUnderItAndNothingElsewhere) {
  const PlacementRectangles r = PlacementRects(POINT{0, 0});
  const struct {
    POINT at;
    int expected;
  } cases[] = {
      {{12, 16}, 2},    // the top-left corner of the top-left place
      {{71, 30}, 2},    // its last pixel
      {{72, 16}, -1},   // just right of it
      {{12, 31}, -1},   // just below it
      {{163, 16}, 3},   // the top-right place's last column
      {{164, 16}, -1},  // the screen's right edge
      {{12, 126}, 0},   // bottom-left
      {{12, 127}, -1},  // below the screen
      {{140, 120}, 1},  // bottom-right
      {{88, 71}, 4},    // the centre
      {{60, 60}, -1},   // the desktop between the places
      {{0, 0}, -1},     // the picture's frame
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlacementAt(r, c.at), c.expected) << c.at.x << "," << c.at.y;
  }
}

}  // namespace
