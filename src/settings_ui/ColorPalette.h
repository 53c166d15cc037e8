// The colour button's popup as plain calculations: the 40 named colours, the
// entries and their keyboard movement, the entry that matches a colour, the layout
// of the popup and its place on the screen.
#pragma once

#include <windows.h>

#include <cstdint>

#include "settings/Settings.h"  // ColorAutomatic

struct NamedColor {
  const char* name;
  COLORREF color;
};

constexpr int kPaletteCount = 40;
constexpr int kPaletteColumns = 8;
constexpr int kPaletteRows = (kPaletteCount + kPaletteColumns - 1) / kPaletteColumns;
// In box order: left to right, then top to bottom.
extern const NamedColor kPalette[kPaletteCount];

// Entries of the popup: 0-39 the palette boxes and these three.
enum ColorEntry : int { kNoEntry = -1, kCustomEntry = -2, kDefaultEntry = -3 };

// The entry reached from `from` by a move of `delta` (±1 sideways, ±8 a row).
// Beyond the first box lies the default entry, beyond the last the custom entry,
// and the two text entries wrap into each other; a missing one is skipped.
int MoveEntry(int from, int delta, bool hasDefault, bool hasCustom);

// The entry that stands for the colour: the default entry for ColorAutomatic, the
// first box of exactly that colour, or the custom entry; kNoEntry when none fits.
int EntryForColor(uint32_t color, bool hasDefault, bool hasCustom);

// The fill of the chosen entry: per channel (207 × menu + 48 × highlight) / 256.
COLORREF ChosenFill(COLORREF menu, COLORREF highlight);

constexpr int kBoxSize = 18;     // a 14-pixel colour core with a 2-pixel border each side
constexpr int kTextPadding = 5;  // a 3-pixel highlight border and a 2-pixel margin each side

struct ColorPopupLayout {
  SIZE window;
  RECT defaultEntry;  // empty without a default text
  RECT palette;       // the block of boxes
  RECT customEntry;   // empty without a custom text
};

// The layout in popup client coordinates for texts of these extents (cx 0: no such
// entry) inside a border of the system's edge size.
ColorPopupLayout LayOutColorPopup(SIZE defaultText, SIZE customText, SIZE edge);
// The box of a palette index in popup client coordinates.
RECT PaletteBoxRect(const ColorPopupLayout& layout, int index);
// The entry under a point of the popup's client area; kNoEntry off every entry.
int EntryAt(const ColorPopupLayout& layout, POINT point);

// The popup's screen rectangle: its top-left corner at the button's bottom-left,
// pushed left at the work area's right edge and right at its left edge, and moved
// above the button where it would pass the bottom edge.
RECT PlaceColorPopup(const RECT& button, SIZE popup, const RECT& workArea);
