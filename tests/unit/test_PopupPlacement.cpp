// Where the popup goes, and the opacity levels of its fade, as plain calculations.
#include <gtest/gtest.h>

#include <vector>

#include "notify/PopupPlacement.h"

namespace {

// One placement check: a popup of the given size, placed on the work area with no remembered
// position, must have its top left corner at expectedTopLeft. The message in what goes into the
// test trace, so a failing row names itself.
struct PlacementCase {
  const char* what;
  RECT workArea;
  int width, height;
  int placement;
  POINT expectedTopLeft;
};

// Most rows use this area. With a 150 by 41 popup, bottom-right gives 1024 - 150 - 12 = 862 and
// 738 - 41 - 12 = 685, and the centre gives 874 / 2 = 437 and 697 / 2 = 348, rounded down.
const RECT kWork = {0, 0, 1024, 738};

// The corners keep 12 pixels from the work area's edges: from the screen's edges
// and from the taskbar.
const PlacementCase kPlacementCases[] = {
    {"bottom-right", kWork, 150, 41, 1, {862, 685}},
    {"bottom-left", kWork, 150, 41, 0, {12, 685}},
    {"top-left", kWork, 150, 41, 2, {12, 12}},
    {"top-right", kWork, 150, 41, 3, {862, 12}},
    {"centre", kWork, 150, 41, 4, {437, 348}},
    {"centre of an odd work area rounds down", {0, 0, 1023, 737}, 150, 41, 4, {436, 348}},
    {"placement 5 names no place: top-left", kWork, 150, 41, 5, {12, 12}},
    {"placement -1 names no place: top-left", kWork, 150, 41, -1, {12, 12}},
    {"narrower work area, bottom-right keeps its left edge at the margin", {0, 0, 120, 738}, 150, 41, 1, {12, 685}},
    {"narrower work area, top-right likewise", {0, 0, 120, 738}, 150, 41, 3, {12, 12}},
    {"work area just too narrow for the margins", {0, 0, 173, 738}, 150, 41, 1, {12, 685}},
    {"work area just wide enough for them", {0, 0, 174, 738}, 150, 41, 1, {12, 685}},
    {"lower work area, bottom-left keeps its top edge at the margin", {0, 0, 1024, 30}, 150, 41, 0, {12, 12}},
    {"lower work area, bottom-right likewise", {0, 0, 1024, 30}, 150, 41, 1, {862, 12}},
    {"narrow and low: centre at the margins", {0, 0, 100, 30}, 150, 41, 4, {12, 12}},
    // A work area that does not start at the origin: a taskbar at the left or the top.
    {"a taskbar at the left and the top: top-left clear of it", {100, 50, 1024, 738}, 150, 41, 2, {112, 62}},
    {"bottom-left clear of it", {100, 50, 1024, 738}, 150, 41, 0, {112, 685}},
    {"a taskbar at the right and the bottom: bottom-right clear of it", {0, 0, 1000, 700}, 150, 41, 1, {838, 647}},
    {"centre of the work area, not of the screen", {100, 50, 1024, 738}, 150, 41, 4, {487, 373}},
};

// Where the popup does not fit, the top left margin wins: at width 173 the sum 173 - 150 - 12
// gives 11, which is raised to 12, while 174 gives 12 by itself.
TEST(PopupPlacement, PlacementsOnTheWorkArea) {
  for (const PlacementCase& c : kPlacementCases) {
    SCOPED_TRACE(c.what);
    const RECT r = PlacePopup(c.width, c.height, c.workArea, c.placement, nullptr);
    EXPECT_EQ(c.expectedTopLeft.x, r.left);
    EXPECT_EQ(c.expectedTopLeft.y, r.top);
    // The size is checked for the areas smaller than the popup too: it may stick out of them but
    // is not shrunk.
    EXPECT_EQ(c.width, r.right - r.left);
    EXPECT_EQ(c.height, r.bottom - r.top);
  }
}

struct RememberedCase {
  const char* what;
  // Only the left and top of this rectangle count. The first row remembers a 10 by 5 box and still
  // expects the full 150 by 41.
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
    // Two different placements must give the same rectangle, which shows that the placement is
    // ignored once a position is remembered.
    for (int placement : {1, 4}) {
      SCOPED_TRACE(c.what);
      // The right and bottom edges push the popup back, as in 1024 - 150 = 874, but the left and
      // top edges do not: a width of 1100 ends at 1024 - 1100 = -76.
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
  // The bound turns a fade that never finishes into a failed comparison instead of a hanging test.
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
  // The fade ends once the new level is 10 or less: 21 goes to 11 and continues, 20 goes to 10 and
  // finishes.
  EXPECT_FALSE(NextFadeStep(21).finished);
  EXPECT_TRUE(NextFadeStep(20).finished);
  const FadeStep fromFive = NextFadeStep(5);
  EXPECT_TRUE(fromFive.finished);
  // Subtracting 10 from 5 in a BYTE would give 251, nearly opaque, so the level has to stop at 0.
  EXPECT_EQ(0, fromFive.alpha);
}

}  // namespace
