// Where the popup goes, and the opacity levels of its fade, as plain calculations.
#include <gtest/gtest.h>

#include <vector>

#include "notify/PopupPlacement.h"

namespace {

struct PlacementCase {
  const char* what;
  RECT workArea;
  int width, height;
  int placement;
  POINT expectedTopLeft;
};

const RECT kWork = {0, 0, 1024, 738};

const PlacementCase kPlacementCases[] = {
    {"bottom-right, the worked example", kWork, 150, 41, 1, {874, 697}},
    {"bottom-left", kWork, 150, 41, 0, {0, 697}},
    {"top-left", kWork, 150, 41, 2, {0, 0}},
    {"top-right", kWork, 150, 41, 3, {874, 0}},
    {"centre", kWork, 150, 41, 4, {437, 348}},
    {"centre of an odd work area rounds down", {0, 0, 1023, 737}, 150, 41, 4, {436, 348}},
    {"centre rounds toward zero when negative", {-600, 0, 99, 738}, 150, 41, 4, {-25, 348}},
    {"placement 5 names no place: screen origin", kWork, 150, 41, 5, {0, 0}},
    {"placement -1 names no place: screen origin", kWork, 150, 41, -1, {0, 0}},
    {"narrower work area, bottom-right stays at the left edge", {0, 0, 120, 738}, 150, 41, 1, {0, 697}},
    {"narrower work area, top-right stays at the left edge", {0, 0, 120, 738}, 150, 41, 3, {0, 0}},
    {"work area exactly as wide as the window counts as narrow", {0, 0, 150, 738}, 150, 41, 1, {0, 697}},
    {"lower work area, bottom-left stays at the top edge", {0, 0, 1024, 30}, 150, 41, 0, {0, 0}},
    {"lower work area, bottom-right stays at the top edge", {0, 0, 1024, 30}, 150, 41, 1, {874, 0}},
    {"narrow and low: centre at the origin", {0, 0, 100, 30}, 150, 41, 4, {0, 0}},
    // A work area that does not start at the origin (a taskbar at the left or the top).
    {"left and top are measured from the screen origin: top-left", {100, 50, 1024, 738}, 150, 41, 2, {0, 0}},
    {"left and top are measured from the screen origin: bottom-left", {100, 50, 1024, 738}, 150, 41, 0, {0, 697}},
    {"right and bottom align with the work area's edges", {100, 50, 1000, 700}, 150, 41, 1, {850, 659}},
    {"centre ignores the work area's left and top", {100, 50, 1024, 738}, 150, 41, 4, {437, 348}},
};

TEST(PopupPlacement, PlacementsOnTheWorkArea) {
  for (const PlacementCase& c : kPlacementCases) {
    SCOPED_TRACE(c.what);
    const RECT r = PlacePopup(c.width, c.height, c.workArea, c.placement, nullptr);
    EXPECT_EQ(c.expectedTopLeft.x, r.left);
    EXPECT_EQ(c.expectedTopLeft.y, r.top);
    EXPECT_EQ(c.width, r.right - r.left);
    EXPECT_EQ(c.height, r.bottom - r.top);
  }
}

struct RememberedCase {
  const char* what;
  RECT remembered;
  int width, height;
  RECT expected;
};

const RememberedCase kRememberedCases[] = {
    {"inside the work area: the dragged corner, new size", {300, 200, 310, 205}, 150, 41, {300, 200, 450, 241}},
    {"past the right edge: pushed left only", {950, 200, 1100, 241}, 150, 41, {874, 200, 1024, 241}},
    {"past the bottom edge: pushed up only", {300, 720, 450, 761}, 150, 41, {300, 697, 450, 738}},
    {"past both: pushed left and up", {1000, 730, 1150, 771}, 150, 41, {874, 697, 1024, 738}},
    {"left of and above the screen: left as it is", {-20, -10, 130, 31}, 150, 41, {-20, -10, 130, 31}},
    {"wider than the work area: the right edge wins", {10, 10, 20, 20}, 1100, 41, {-76, 10, 1024, 51}},
};

TEST(PopupPlacement, RememberedPositionWinsOverPlacement) {
  for (const RememberedCase& c : kRememberedCases) {
    for (int placement : {1, 4}) {
      SCOPED_TRACE(c.what);
      const RECT r = PlacePopup(c.width, c.height, kWork, placement, &c.remembered);
      EXPECT_EQ(c.expected.left, r.left);
      EXPECT_EQ(c.expected.top, r.top);
      EXPECT_EQ(c.expected.right, r.right);
      EXPECT_EQ(c.expected.bottom, r.bottom);
    }
  }
}

TEST(PopupFade, EighteenStepsFrom190DownTo10) {
  std::vector<int> levels;
  BYTE alpha = kShownAlpha;
  for (int guard = 0; guard < 100; ++guard) {
    const FadeStep step = NextFadeStep(alpha);
    alpha = step.alpha;
    levels.push_back(alpha);
    if (step.finished) break;
  }
  std::vector<int> expected;
  for (int level = 180; level >= 10; level -= 10) expected.push_back(level);
  EXPECT_EQ(18u, expected.size());
  EXPECT_EQ(expected, levels);
}

TEST(PopupFade, LowLevelsFinishWithoutWrappingToOpaque) {
  EXPECT_FALSE(NextFadeStep(21).finished);
  EXPECT_TRUE(NextFadeStep(20).finished);
  const FadeStep fromFive = NextFadeStep(5);
  EXPECT_TRUE(fromFive.finished);
  EXPECT_EQ(0, fromFive.alpha);
}

}  // namespace
