// The colour popup's calculations: keyboard movement, the entry a colour stands
// for, the layout and the popup's place on the screen.
#include "settings_ui/ColorPalette.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A delta of 1 or -1 is a step right or left, 8 or -8 a step down or up, since a row has eight
// boxes. Entries are box indexes from 0 to 39 or one of the named constants.
struct MoveCase {
  const char* what;
  int from, delta;
  bool hasDefault, hasCustom;
  int expected;
};

// The entries form a ring: default, boxes 0 to 39, custom, with an absent text entry left out. A
// vertical step that leaves the boxes lands on the next entry of the ring, whatever the column: 35
// + 8 = 43 is past 39 and gives custom, while 3 - 8 gives default, or custom when there is no
// default. Stepping up from custom gives 39, not a box eight back. From no entry, forward enters
// at the start of the ring and backward at its end.
const MoveCase kMoves[] = {
    {"none forward", kNoEntry, 1, true, true, kDefaultEntry},
    {"none backward", kNoEntry, -1, true, true, kCustomEntry},
    {"none down", kNoEntry, 8, true, true, kDefaultEntry},
    {"default forward", kDefaultEntry, 1, true, true, 0},
    {"default down", kDefaultEntry, 8, true, true, 0},
    {"default backward", kDefaultEntry, -1, true, true, kCustomEntry},
    {"custom right wraps", kCustomEntry, 1, true, true, kDefaultEntry},
    {"custom backward", kCustomEntry, -1, true, true, 39},
    {"custom up", kCustomEntry, -8, true, true, 39},
    {"box right", 5, 1, true, true, 6},
    {"box left", 5, -1, true, true, 4},
    {"box down", 5, 8, true, true, 13},
    {"right at a row's end goes on", 7, 1, true, true, 8},
    {"down from box 35", 35, 8, true, true, kCustomEntry},
    {"down from box 31", 31, 8, true, true, 39},
    {"up from box 3", 3, -8, true, true, kDefaultEntry},
    {"left from box 0", 0, -1, true, true, kDefaultEntry},
    {"right from box 39", 39, 1, true, true, kCustomEntry},
    {"no default: up from box 3", 3, -8, false, true, kCustomEntry},
    {"no default: custom forward", kCustomEntry, 1, false, true, 0},
    {"no default: none forward", kNoEntry, 1, false, true, 0},
    {"no custom: down from box 35", 35, 8, true, false, kDefaultEntry},
    {"no custom: default backward", kDefaultEntry, -1, true, false, 39},
    {"no custom: none backward", kNoEntry, -1, true, false, 39},
    {"neither: right from 39", 39, 1, false, false, 0},
    {"neither: left from 0", 0, -1, false, false, 39},
    {"neither: none forward", kNoEntry, 1, false, false, 0},
    {"neither: none backward", kNoEntry, -1, false, false, 39},
};

TEST(ColorPalette, KeyboardMovementWrapsThroughTheTextEntriesAndSkipsMissingOnes) {
  for (const MoveCase& c : kMoves) {
    EXPECT_EQ(MoveEntry(c.from, c.delta, c.hasDefault, c.hasCustom), c.expected) << c.what;
  }
}

TEST(ColorPalette, AColourStandsForTheDefaultTheFirstEqualBoxOrTheCustomEntry) {
  // An automatic colour falls back to the custom entry when there is no default one, and to no
  // entry when both are absent. A colour outside the palette never picks the default.
  const struct {
    uint32_t color;
    bool hasDefault, hasCustom;
    int expected;
  } cases[] = {
      {ColorAutomatic, true, true, kDefaultEntry},
      {ColorAutomatic, false, true, kCustomEntry},
      {ColorAutomatic, false, false, kNoEntry},
      {RGB(0, 0, 0), true, true, 0},
      {RGB(255, 215, 0), true, true, 25},  // Gold
      {RGB(255, 255, 255), true, true, 39},
      {RGB(1, 2, 3), true, true, kCustomEntry},
      {RGB(1, 2, 3), true, false, kNoEntry},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EntryForColor(c.color, c.hasDefault, c.hasCustom), c.expected) << std::hex << c.color;
  }
}

TEST(ColorPalette, TheNamesAreTheTooltipsOfTheirBoxes) {
  EXPECT_STREQ(kPalette[0].name, "Black");
  // The trailing space is part of the name, and the comparison is exact.
  EXPECT_STREQ(kPalette[35].name, "Pale green ");
  EXPECT_STREQ(kPalette[39].name, "White");
  EXPECT_EQ(kPalette[9].color, RGB(255, 104, 32));  // Orange
}

TEST(ColorPalette, TheChosenFillMixesMenuAndHighlightPerChannel) {
  // Each channel moves about a fifth of the way from the menu colour to the highlight: 255 towards
  // 0 gives 206, and below, red goes from 212 towards 10 and stops at 173.
  EXPECT_EQ(ChosenFill(RGB(255, 255, 255), RGB(0, 0, 0)), RGB(206, 206, 206));
  EXPECT_EQ(ChosenFill(RGB(212, 208, 200), RGB(10, 36, 106)), RGB(173, 174, 181));
}

TEST(ColorPalette, TheTextEntriesFrameThePaletteCentredUnderTheDefaultEntry) {
  // Texts narrower than the palette: the entries take its width.
  ColorPopupLayout l = LayOutColorPopup(SIZE{50, 13}, SIZE{70, 13}, SIZE{2, 2});
  EXPECT_EQ(l.defaultEntry.left, 2);
  EXPECT_EQ(l.defaultEntry.top, 2);
  // The palette is 8 boxes of 18 pixels wide, 144, and 5 rows high, 90. A text entry is 10 pixels
  // higher than its text, 13 + 10 = 23, so the window is 2 + 23 + 90 + 23 + 2 = 140 high.
  EXPECT_EQ(l.defaultEntry.right, 2 + 144);
  EXPECT_EQ(l.defaultEntry.bottom, 2 + 23);
  EXPECT_EQ(l.palette.left, 2);
  EXPECT_EQ(l.palette.top, 25);
  EXPECT_EQ(l.palette.bottom, 25 + 90);
  EXPECT_EQ(l.customEntry.top, 115);
  EXPECT_EQ(l.customEntry.bottom, 138);
  EXPECT_EQ(l.window.cx, 148);
  EXPECT_EQ(l.window.cy, 140);

  // A wide text: the palette is centred under it.
  l = LayOutColorPopup(SIZE{190, 15}, SIZE{0, 0}, SIZE{2, 2});
  EXPECT_EQ(l.defaultEntry.right - l.defaultEntry.left, 200);
  // The entry is 190 + 10 = 200 wide, which leaves (200 - 144) / 2 = 28 on each side of the
  // palette.
  EXPECT_EQ(l.palette.left, 2 + 28);
  EXPECT_EQ(l.customEntry.right - l.customEntry.left, 0) << "no custom entry";
  EXPECT_EQ(l.window.cy, 2 + 25 + 90 + 2);

  // The palette block lies at (30, 27)-(174, 117).
  const struct {
    // Right and bottom edges are exclusive: (47, 44) is the last pixel of box 0, (48, 27) the
    // first of box 1, and (173, 116) the last of box 39. The strip beside the palette, at (10,
    // 30), belongs to no entry.
    POINT at;
    int expected;
  } hits[] = {
      {{100, 10}, kDefaultEntry}, {{30, 27}, 0},       {{30 + 17, 27 + 17}, 0}, {{30 + 18, 27}, 1},
      {{173, 116}, 39},           {{10, 30}, kNoEntry}, {{100, 118}, kNoEntry},  {{0, 0}, kNoEntry},
  };
  for (const auto& h : hits) {
    EXPECT_EQ(EntryAt(l, h.at), h.expected) << h.at.x << "," << h.at.y;
  }
  // Box 9 is in the second row and second column, so it is offset by one box both ways.
  const RECT box = PaletteBoxRect(l, 9);
  EXPECT_EQ(box.left, 30 + 18);
  EXPECT_EQ(box.top, 27 + 18);
}

TEST(ColorPalette, ThePopupHangsUnderTheButtonAndStaysInsideTheWorkArea) {
  const RECT work{0, 0, 1280, 1000};
  const SIZE size{150, 140};
  // The popup is moved, never resized. At the right edge 1200 + 150 passes 1280, so left becomes
  // 1280 - 150 = 1130. At the bottom 920 + 140 passes 1000, so it goes above the button, at 900 -
  // 140 = 760. A bottom of exactly 860 + 140 = 1000 still fits.
  const struct {
    const char* what;
    RECT button;
    POINT expected;
  } cases[] = {
      {"under the button", {100, 100, 200, 120}, {100, 120}},
      {"pushed left at the right edge", {1200, 100, 1270, 120}, {1130, 120}},
      {"pushed right at the left edge", {-40, 100, 20, 120}, {0, 120}},
      {"above the button at the bottom", {100, 900, 200, 920}, {100, 760}},
      {"touching the bottom edge fits", {100, 840, 200, 860}, {100, 860}},
  };
  for (const auto& c : cases) {
    const RECT r = PlaceColorPopup(c.button, size, work);
    EXPECT_EQ(r.left, c.expected.x) << c.what;
    EXPECT_EQ(r.top, c.expected.y) << c.what;
    EXPECT_EQ(r.right - r.left, 150) << c.what;
    EXPECT_EQ(r.bottom - r.top, 140) << c.what;
  }
}

}  // namespace
