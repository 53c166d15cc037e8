// The workspace chooser's geometry and its selection rules, as plain calculations.
#include "workspaces/MoveToLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the functions of MoveToLayout.h by calling them with fixed numbers and comparing
// rectangles, points and actions; no window is created. Most tests walk a table whose rows begin
// with a description that SCOPED_TRACE adds to a failure. The geometry tests come first and share
// one height, 290, which the layout test expects and the list and placing tests pass on. The
// selection tests then turn a state of selected, current and count, plus a key or a hit tile, into
// an action. All indexes are zero-based.
struct LayoutCase {
  const char* what;
  std::vector<int> nameWidths;
  int width;
  // One left edge and one width for each entry of nameWidths; the test checks only the length of
  // this list before it indexes both.
  std::vector<int> tileLefts;
  std::vector<int> tileWidths;
};

// A tile is the name's width, cut to 92, plus 8, and the next starts 12 further on: names of 30
// and 40 give 12 + 38 + 12 = 62, then 62 + 48 + 12 = 122. The window is counted differently, as 12
// plus each name cut to 100 plus 20, and is at least 350. So a name of 93 adds 113 to the window
// while its tile is already at its limit of 100.
const LayoutCase kLayoutCases[] = {
    {"short names leave the window at its least width", {30, 40, 50}, 350, {12, 62, 122}, {38, 48, 58}},
    {"no names at all", {}, 350, {}, {}},
    {"an empty name still has a tile", {0, 20}, 350, {12, 32}, {8, 28}},
    {"a name of 92 pixels just fills a tile", {92, 92, 92, 92}, 12 + 4 * 112, {12, 124, 236, 348}, {100, 100, 100, 100}},
    {"wider names are cut to a tile of 100, the window counts them up to 100", {93, 100, 101, 400}, 12 + 113 + 120 + 120 + 120,
     {12, 124, 236, 348}, {100, 100, 100, 100}},
    {"ten long names", std::vector<int>(10, 250), 12 + 10 * 120, {12, 124, 236, 348, 460, 572, 684, 796, 908, 1020},
     std::vector<int>(10, 100)},
    {"the width passes 350 as soon as the names need it", {100, 100, 100}, 372, {12, 124, 236}, {100, 100, 100}},
};

TEST(ChooserLayout, TilesFollowTheNamesUpToAHundredPixelsAndTheWindowIsAtLeast350By290) {
  for (const LayoutCase& c : kLayoutCases) {
    SCOPED_TRACE(c.what);
    const ChooserLayout layout = LayoutChooser(c.nameWidths);
    EXPECT_EQ(layout.width, c.width);
    EXPECT_EQ(layout.height, 290);
    // Fatal, because the loop below indexes the expected lists by the tile's number.
    ASSERT_EQ(layout.tiles.size(), c.tileLefts.size());
    for (size_t i = 0; i < layout.tiles.size(); ++i) {
      const ChooserTile& tile = layout.tiles[i];
      EXPECT_EQ(tile.numberBox.left, c.tileLefts[i]) << i;
      EXPECT_EQ(tile.numberBox.right - tile.numberBox.left, c.tileWidths[i]) << i;
      EXPECT_EQ(tile.numberBox.top, 50);
      EXPECT_EQ(tile.numberBox.bottom, 67);
      EXPECT_EQ(tile.nameBox.left, tile.numberBox.left);
      EXPECT_EQ(tile.nameBox.right, tile.numberBox.right);
      EXPECT_EQ(tile.nameBox.top, 71);
      EXPECT_EQ(tile.nameBox.bottom, 98);
      // RECT has no comparison of its own, so its four sides are compared as a vector, which also
      // prints them all when they differ. The whole tile takes in the gap from 67 to 71 between
      // number and name.
      EXPECT_EQ((std::vector<LONG>{tile.whole.left, tile.whole.top, tile.whole.right, tile.whole.bottom}),
                (std::vector<LONG>{tile.numberBox.left, 50, tile.numberBox.right, 98}));
    }
  }
}

TEST(ChooserLayout, TheFixedTextsSpanTheWindowInsideItsMargins) {
  // The right edges follow from the width: 500 - 12 = 488. The hint and the empty text start at
  // the same height, and only the empty text runs on to the window's bottom, hence its second
  // argument.
  const RECT title = ChooserTitleRect(500), hint = ChooserHintRect(500), empty = ChooserEmptyTextRect(500, 290);
  // The band reaches 10 pixels beyond the tiles on all four sides: 12 - 10 = 2 at the left, 50 -
  // 10 = 40 above and 98 + 10 = 108 below.
  const RECT icon = ChooserIconRect(), band = ChooserTileBand(500);
  EXPECT_EQ((std::vector<LONG>{icon.left, icon.top, icon.right, icon.bottom}), (std::vector<LONG>{12, 14, 28, 30}));
  EXPECT_EQ((std::vector<LONG>{title.left, title.top, title.right, title.bottom}), (std::vector<LONG>{34, 12, 488, 35}));
  // From above the marks over the selected tile to below the ones under it.
  EXPECT_EQ((std::vector<LONG>{band.left, band.top, band.right, band.bottom}), (std::vector<LONG>{2, 40, 498, 108}));
  EXPECT_EQ((std::vector<LONG>{hint.left, hint.top, hint.right, hint.bottom}), (std::vector<LONG>{12, 110, 488, 130}));
  EXPECT_EQ((std::vector<LONG>{empty.left, empty.top, empty.right, empty.bottom}), (std::vector<LONG>{12, 110, 488, 290}));
}

struct ListCase {
  const char* what;
  int width;
  size_t windows;
  size_t rows;
  // True from the seventh window on. The line comes in addition to the six rows and takes none of
  // them away.
  bool overflow;
};

const ListCase kListCases[] = {
    {"an empty list", 350, 0, 0, false},
    {"one window", 350, 1, 1, false},
    {"six windows fill the list", 350, 6, 6, false},
    {"the seventh row carries the overflow line", 350, 7, 6, true},
    {"eight windows: six and the overflow line", 350, 8, 6, true},
    {"a wider window lists no more", 900, 20, 6, true},
};

TEST(ChooserLayout, TheListHasSixRowsOfTwentyPixelsAndThenTheOverflowLine) {
  for (const ListCase& c : kListCases) {
    SCOPED_TRACE(c.what);
    const ChooserList list = LayoutChooserList(c.width, 290, c.windows);
    ASSERT_EQ(list.rows.size(), c.rows);
    for (size_t i = 0; i < list.rows.size(); ++i) {
      const RECT& row = list.rows[i];
      EXPECT_EQ(row.left, 32);
      EXPECT_EQ(row.right, c.width - 32);
      // The sixth row runs from 142 + 5 * 20 = 242 to 262, which is where the overflow line
      // starts; that line ends at 282, inside the height of 290.
      EXPECT_EQ(row.top, 142 + 20 * static_cast<LONG>(i));
      EXPECT_EQ(row.bottom, row.top + 20);
    }
    EXPECT_EQ(list.overflow, c.overflow);
    // Without overflow no expectation is placed on overflowRow, so its contents don't matter then.
    if (c.overflow) {
      EXPECT_EQ(list.overflowRow.top, 262);
      EXPECT_EQ(list.overflowRow.bottom, 282);
      EXPECT_EQ(list.overflowRow.left, 32);
      EXPECT_EQ(list.overflowRow.right, c.width - 32);
    }
  }
}

struct PlaceCase {
  const char* what;
  RECT workArea;
  int width;
  POINT expected;
};

// Each coordinate is the work area's edge plus half of what the window leaves over. With the
// taskbar at the left, x is 100 + (1180 - 350) / 2 = 515. A window that is too wide gives a
// negative half: (1024 - 1213) / 2 is -94 in integer division, where rounding down would give -95.
const PlaceCase kPlaceCases[] = {
    {"centred on a 1280x1024 screen above a 30-pixel taskbar", {0, 0, 1280, 994}, 350, {465, 352}},
    {"odd halves round down", {0, 0, 1279, 993}, 350, {464, 351}},
    {"a taskbar at the left: centred in what is left", {100, 0, 1280, 1024}, 350, {515, 367}},
    {"a taskbar at the top", {0, 40, 1280, 1024}, 350, {465, 387}},
    {"wider than the work area: both ends stick out alike", {0, 0, 1024, 738}, 1212, {-94, 224}},
    {"an odd overhang rounds toward zero", {0, 0, 1024, 738}, 1213, {-94, 224}},
};

TEST(ChooserLayout, TheWindowIsCentredInTheWorkArea) {
  for (const PlaceCase& c : kPlaceCases) {
    SCOPED_TRACE(c.what);
    const POINT at = PlaceChooser(c.width, 290, c.workArea);
    EXPECT_EQ(at.x, c.expected.x);
    EXPECT_EQ(at.y, c.expected.y);
  }
}

// The arguments are the workspace on screen and the count. The answer is 0 unless workspace 0 is
// itself on screen, and then it is 1. The smallest count tried is 2, so there is another workspace
// to highlight in each call.
TEST(ChooserSelection, TheFirstHighlightIsTheFirstWorkspaceNotOnScreen) {
  EXPECT_EQ(FirstChooserSelection(0, 3), 1u);
  EXPECT_EQ(FirstChooserSelection(1, 3), 0u);
  EXPECT_EQ(FirstChooserSelection(2, 3), 0u);
  EXPECT_EQ(FirstChooserSelection(0, 2), 1u);
  EXPECT_EQ(FirstChooserSelection(9, 10), 0u);
}

// The index 0 is only a filler here and in kClose: ExpectAction doesn't compare it for these
// verbs.
const ChooserAction kNothing{ChooserVerb::Nothing, 0};
ChooserAction Select(unsigned i) { return {ChooserVerb::Select, i}; }
ChooserAction Move(unsigned i) { return {ChooserVerb::Move, i}; }
const ChooserAction kClose{ChooserVerb::Close, 0};

struct KeyCase {
  const char* what;
  ChooserState state;  // selected, current, count
  // A virtual-key code. Those of the top-row digits and of the letters equal their characters, so
  // '3' and 'A' can stand in the table, while the keypad's digits have codes of their own.
  unsigned key;
  ChooserAction expected;
};

// Arrows look for the nearest workspace in their direction that isn't on screen, and do nothing if
// there is none: from 2 with 1 on screen Left gives 0, but from 1 with 0 on screen it gives
// nothing. A digit d means index d - 1, so '5' is index 4, which a count of 4 doesn't have.
const KeyCase kKeyCases[] = {
    {"Right steps over the workspace on screen", {0, 1, 3}, VK_RIGHT, Select(2)},
    {"Left steps over the workspace on screen", {2, 1, 3}, VK_LEFT, Select(0)},
    {"Left at the first workspace: no wrap-around", {0, 1, 3}, VK_LEFT, kNothing},
    {"Right at the last workspace: no wrap-around", {2, 1, 3}, VK_RIGHT, kNothing},
    {"Left with only the workspace on screen below", {1, 0, 4}, VK_LEFT, kNothing},
    {"Right with only the workspace on screen above", {2, 3, 4}, VK_RIGHT, kNothing},
    {"Right one step", {1, 0, 4}, VK_RIGHT, Select(2)},
    {"Left one step", {3, 0, 4}, VK_LEFT, Select(2)},
    {"Enter moves to the highlighted workspace", {2, 0, 4}, VK_RETURN, Move(2)},
    {"Space moves to the highlighted workspace", {3, 0, 4}, VK_SPACE, Move(3)},
    {"a digit moves at once, whatever is highlighted", {1, 0, 4}, '3', Move(2)},
    {"digit 1 is the first workspace", {1, 2, 4}, '1', Move(0)},
    {"9 with ten workspaces", {0, 1, 10}, '9', Move(8)},
    {"the digit of the workspace on screen does nothing", {0, 1, 4}, '2', kNothing},
    {"a digit above the count does nothing", {1, 0, 4}, '5', kNothing},
    {"0 does nothing, even with ten workspaces", {1, 0, 10}, '0', kNothing},
    {"the keypad's digits do nothing", {1, 0, 4}, VK_NUMPAD3, kNothing},
    {"a letter does nothing", {1, 0, 4}, 'A', kNothing},
    {"Escape closes", {1, 0, 4}, VK_ESCAPE, kClose},
};

// Compares the index only for the verbs that use one. The verbs are cast to int so that a failure
// prints them as numbers.
void ExpectAction(const ChooserAction& actual, const ChooserAction& expected) {
  EXPECT_EQ(static_cast<int>(actual.verb), static_cast<int>(expected.verb));
  if (expected.verb == ChooserVerb::Select || expected.verb == ChooserVerb::Move) {
    EXPECT_EQ(actual.index, expected.index);
  }
}

TEST(ChooserSelection, Keys) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.what);
    ExpectAction(ChooserKey(c.state, c.key), c.expected);
  }
}

struct PointerCase {
  const char* what;
  ChooserState state;
  // The index of the tile under the pointer, or -1 for none. It may be equal to the count, as in
  // the last row, and must then do nothing.
  int hit;
  ChooserAction hover;
  ChooserAction click;
};

// Hover and click part ways on the highlighted tile: hovering has nothing left to change there,
// but a click still moves.
const PointerCase kPointerCases[] = {
    {"over no number box", {1, 0, 4}, -1, kNothing, kNothing},
    {"over another workspace's number", {1, 0, 4}, 3, Select(3), Move(3)},
    {"over the highlighted number", {1, 0, 4}, 1, kNothing, Move(1)},
    {"over the number of the workspace on screen", {1, 0, 4}, 0, kNothing, kNothing},
    {"over a tile that is no longer there", {1, 0, 4}, 4, kNothing, kNothing},
};

TEST(ChooserSelection, ThePointer) {
  for (const PointerCase& c : kPointerCases) {
    SCOPED_TRACE(c.what);
    ExpectAction(ChooserHover(c.state, c.hit), c.hover);
    ExpectAction(ChooserClick(c.state, c.hit), c.click);
  }
}

TEST(ChooserSelection, TheWholeTileIsHitNumberAndName) {
  // The whole tiles that names of 30 and 40 pixels get. Left and top edges belong to a tile, right
  // and bottom edges don't: x = 49 hits the first tile and x = 50 misses, y = 97 hits and y = 98
  // misses.
  const std::vector<RECT> boxes = {{12, 50, 50, 98}, {62, 50, 110, 98}};
  struct {
    POINT point;
    int hit;
  } cases[] = {
      {{12, 50}, 0},  {{49, 66}, 0},  {{30, 69}, 0},  {{30, 97}, 0},   {{50, 60}, -1}, {{55, 80}, -1},
      {{62, 60}, 1},  {{109, 50}, 1}, {{80, 90}, 1},  {{80, 98}, -1},  {{80, 49}, -1}, {{-5, 55}, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HitChooserTile(boxes, c.point), c.hit) << c.point.x << "," << c.point.y;
  }
  EXPECT_EQ(HitChooserTile({}, POINT{20, 55}), -1);
}

TEST(ChooserHeader, ATitleThatDoesNotFitEndsInDotsWithinTheRoom) {
  // Four pixels a character: a measure of widths that grow with the length.
  const auto width = [](const std::string& text) { return static_cast<int>(text.size()) * 4; };
  // "Mailbox" measures 28, so even a room of 27 is too small; three letters and three dots take
  // 24. The dots are the least a non-empty text is cut to: they are returned for a room of 0 as
  // well, though they measure 12. An empty text gets no dots.
  const struct {
    const char* text;
    int room;
    const char* fitted;
  } cases[] = {
      {"Mail", 16, "Mail"},
      {"Mail", 100, "Mail"},
      {"Mailbox", 24, "Mai..."},
      {"Mailbox", 27, "Mai..."},
      {"Mailbox", 12, "..."},
      {"Mailbox", 0, "..."},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitText(c.text, c.room, width), c.fitted) << c.text << " in " << c.room;
  }
}

}  // namespace
