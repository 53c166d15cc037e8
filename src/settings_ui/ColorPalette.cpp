/*
 * Holds the palette's colours and the geometry and selection rules of the colour popup, as plain
 * functions that need no window. LayOutColorPopup computes the rectangles; PaletteBoxRect and
 * EntryAt then read that layout, one from box to rectangle and the other from point back to entry,
 * so painting and hit testing agree. EntryForColor finds the entry to mark for a colour, and
 * MoveEntry the one an arrow key leads to.
 */
#include "settings_ui/ColorPalette.h"

#include <algorithm>

// The index is both the entry number and the place on screen, filled row by row, so moving a line
// moves its box.
const NamedColor kPalette[kPaletteCount] = {
    {"Black", RGB(0, 0, 0)},
    {"Brown", RGB(165, 42, 0)},
    {"Dark Olive Green", RGB(0, 64, 64)},
    {"Dark Green", RGB(0, 85, 0)},
    {"Dark Teal", RGB(0, 0, 94)},
    {"Dark blue", RGB(0, 0, 139)},
    {"Indigo", RGB(75, 0, 130)},
    {"Dark grey", RGB(40, 40, 40)},
    {"Dark red", RGB(139, 0, 0)},
    {"Orange", RGB(255, 104, 32)},
    {"Dark yellow", RGB(139, 139, 0)},
    {"Green", RGB(0, 147, 0)},
    {"Teal", RGB(56, 142, 142)},
    {"Blue", RGB(0, 0, 255)},
    {"Blue-grey", RGB(123, 123, 192)},
    {"Grey - 40", RGB(102, 102, 102)},
    {"Red", RGB(255, 0, 0)},
    {"Light orange", RGB(255, 173, 91)},
    {"Lime", RGB(50, 205, 50)},
    {"Sea green", RGB(60, 179, 113)},
    {"Aqua", RGB(127, 255, 212)},
    {"Light blue", RGB(125, 158, 192)},
    {"Violet", RGB(128, 0, 128)},
    {"Grey - 50", RGB(127, 127, 127)},
    {"Pink", RGB(255, 192, 203)},
    {"Gold", RGB(255, 215, 0)},
    {"Yellow", RGB(255, 255, 0)},
    {"Bright green", RGB(0, 255, 0)},
    {"Turquoise", RGB(64, 224, 208)},
    {"Skyblue", RGB(192, 255, 255)},
    {"Plum", RGB(72, 0, 72)},
    {"Light grey", RGB(192, 192, 192)},
    {"Rose", RGB(255, 228, 225)},
    {"Tan", RGB(210, 180, 140)},
    {"Light yellow", RGB(255, 255, 224)},
    {"Pale green ", RGB(152, 251, 152)},
    {"Pale turquoise", RGB(175, 238, 238)},
    {"Pale blue", RGB(104, 131, 139)},
    {"Lavender", RGB(230, 230, 250)},
    {"White", RGB(255, 255, 255)},
};

int MoveEntry(int from, int delta, bool hasDefault, bool hasCustom) {
  const bool forward = delta > 0;
  int next;
  if (from == kDefaultEntry) {
    next = forward ? 0 : kCustomEntry;
  } else if (from == kCustomEntry) {
    next = forward ? kDefaultEntry : kPaletteCount - 1;
  } else if (from < 0 || from >= kPaletteCount) {
    next = forward ? kDefaultEntry : kCustomEntry;
  } else {
    const int target = from + delta;
    next = target < 0 ? kDefaultEntry : target >= kPaletteCount ? kCustomEntry : target;
  }
  // At most two text entries lie in the way before a box comes.
  for (int i = 0; i < 2; ++i) {
    // A missing text entry is stepped over in the direction of travel. With neither present, going
    // back from box 0 gives kDefaultEntry, then kCustomEntry, then box 39; going forward from box
    // 39, the two passes end at box 0.
    if (next == kDefaultEntry && !hasDefault) {
      next = forward ? 0 : kCustomEntry;
    } else if (next == kCustomEntry && !hasCustom) {
      next = forward ? kDefaultEntry : kPaletteCount - 1;
    }
  }
  return next;
}

int EntryForColor(uint32_t color, bool hasDefault, bool hasCustom) {
  if (color == ColorAutomatic && hasDefault) return kDefaultEntry;
  for (int i = 0; i < kPaletteCount; ++i) {
    if (kPalette[i].color == color) return i;
  }
  return hasCustom ? kCustomEntry : kNoEntry;
}

COLORREF ChosenFill(COLORREF menu, COLORREF highlight) {
  // The weights add up to 255 of 256, so no channel exceeds 254 and the cast cannot overflow. Menu
  // 240 with highlight 120 gives (49680 + 5760) / 256 = 216.
  auto mix = [](int m, int h) { return static_cast<BYTE>((207 * m + 48 * h) / 256); };
  return RGB(mix(GetRValue(menu), GetRValue(highlight)), mix(GetGValue(menu), GetGValue(highlight)),
             mix(GetBValue(menu), GetBValue(highlight)));
}

ColorPopupLayout LayOutColorPopup(SIZE defaultText, SIZE customText, SIZE edge) {
  const int paletteWidth = kPaletteColumns * kBoxSize, paletteHeight = kPaletteRows * kBoxSize;
  const bool hasDefault = defaultText.cx > 0, hasCustom = customText.cx > 0;
  const int entryWidth = std::max<int>(std::max(defaultText.cx, customText.cx) + 2 * kTextPadding, paletteWidth);
  const int entryHeight = std::max(defaultText.cy, customText.cy) + 2 * kTextPadding;

  // Zeroed, so an absent entry keeps an empty rectangle, which EntryAt cannot hit.
  ColorPopupLayout layout{};
  int y = edge.cy;
  if (hasDefault) {
    layout.defaultEntry = RECT{edge.cx, y, edge.cx + entryWidth, y + entryHeight};
    y += entryHeight;
  }
  // Centres the palette when a text is wider: entries 30 pixels wider than the palette put it 15
  // in.
  const int paletteLeft = edge.cx + (entryWidth - paletteWidth) / 2;
  layout.palette = RECT{paletteLeft, y, paletteLeft + paletteWidth, y + paletteHeight};
  y += paletteHeight;
  if (hasCustom) {
    layout.customEntry = RECT{edge.cx, y, edge.cx + entryWidth, y + entryHeight};
    y += entryHeight;
  }
  layout.window = SIZE{entryWidth + 2 * edge.cx, y + edge.cy};
  return layout;
}

RECT PaletteBoxRect(const ColorPopupLayout& layout, int index) {
  const int left = layout.palette.left + (index % kPaletteColumns) * kBoxSize;
  const int top = layout.palette.top + (index / kPaletteColumns) * kBoxSize;
  return RECT{left, top, left + kBoxSize, top + kBoxSize};
}

int EntryAt(const ColorPopupLayout& layout, POINT point) {
  if (PtInRect(&layout.defaultEntry, point)) return kDefaultEntry;
  if (PtInRect(&layout.customEntry, point)) return kCustomEntry;
  if (!PtInRect(&layout.palette, point)) return kNoEntry;
  // Dividing first drops the offset inside the box. PtInRect leaves out the right and bottom
  // borders, so the column stays below kPaletteColumns.
  const int index = (point.y - layout.palette.top) / kBoxSize * kPaletteColumns +
                    (point.x - layout.palette.left) / kBoxSize;
  return index < kPaletteCount ? index : kNoEntry;
}

RECT PlaceColorPopup(const RECT& button, SIZE popup, const RECT& workArea) {
  int left = button.left, top = button.bottom;
  if (left + popup.cx > workArea.right) left = workArea.right - popup.cx;
  // Tested after the right border, so the left one wins for a popup wider than the work area.
  if (left < workArea.left) left = workArea.left;
  // With a button from 700 to 723, a popup 200 high and a work area ending at 768, 923 is too low
  // and top becomes 500.
  if (top + popup.cy > workArea.bottom) top = button.top - popup.cy;
  return RECT{left, top, left + popup.cx, top + popup.cy};
}
