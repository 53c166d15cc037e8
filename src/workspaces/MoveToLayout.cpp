/*
 * Works out where the chooser's parts go and what a key or pointer event asks for, in functions
 * that keep no state and touch no window. HitChooserTile turns a point into the index, or -1, that
 * ChooserHover and ChooserClick take. The input rules only return a ChooserAction; carrying it out
 * is left to the caller.
 */
#include "workspaces/MoveToLayout.h"

#include <algorithm>

namespace {

constexpr int kNumberTop = 50, kNumberBottom = 67;
constexpr int kNameTop = 71, kNameBottom = 98;
constexpr int kTileGap = 12;
constexpr int kNameAir = 8;  // beside a name in its tile
constexpr int kListTop = 142;
constexpr int kListIndent = 32;  // the titles start right of the icons

}  // namespace

ChooserLayout LayoutChooser(const std::vector<int>& nameWidths) {
  ChooserLayout layout;
  int width = kChooserMargin;
  int x = kChooserMargin;
  for (int cx : nameWidths) {
    cx = std::max(cx, 0);
    // Adds at least what x advances by below, so the last tile keeps a 12 pixel margin on its
    // right. Names of 40 and 150 pixels give tiles at 12 to 60 and 72 to 172, and a width of 192,
    // raised to 350.
    width += std::min(cx, kChooserMaxTileWidth) + 20;
    const int tileWidth = std::min(cx + kNameAir, kChooserMaxTileWidth);
    layout.tiles.push_back({RECT{x, kNumberTop, x + tileWidth, kNumberBottom},
                            RECT{x, kNameTop, x + tileWidth, kNameBottom},
                            RECT{x, kNumberTop, x + tileWidth, kNameBottom}});
    x += tileWidth + kTileGap;
  }
  layout.width = std::max(width, kChooserMinWidth);
  layout.height = kChooserHeight;
  return layout;
}

RECT ChooserIconRect() { return RECT{kChooserMargin, 14, kChooserMargin + kChooserIconSize, 14 + kChooserIconSize}; }

RECT ChooserTitleRect(int width) {
  return RECT{kChooserMargin + kChooserIconSize + 6, 12, width - kChooserMargin, kChooserTitleLineY};
}

// Spans y 40 to 108, between the title line at 35 and the hint text at 110.
RECT ChooserTileBand(int width) { return RECT{2, kChooserMarkAboveY - 5, width - 2, kChooserMarkBelowY + 5}; }

RECT ChooserHintRect(int width) { return RECT{kChooserMargin, 110, width - kChooserMargin, kChooserHintLineY}; }

RECT ChooserEmptyTextRect(int width, int height) { return RECT{kChooserMargin, 110, width - kChooserMargin, height}; }

ChooserList LayoutChooserList(int width, int height, size_t windowCount) {
  ChooserList list;
  int y = kListTop;
  for (size_t i = 0; i < windowCount; ++i, y += kChooserRowHeight) {
    const RECT row{kListIndent, y, width - kListIndent, y + kChooserRowHeight};
    // At height 290 a row must end by 278: six fit, the last ending at 262, and a seventh window
    // makes 262 to 282 the overflow row.
    if (row.bottom > height - kChooserMargin) {
      list.overflow = true;
      list.overflowRow = row;
      break;
    }
    list.rows.push_back(row);
  }
  return list;
}

POINT PlaceChooser(int width, int height, const RECT& workArea) {
  return POINT{workArea.left + (workArea.right - workArea.left - width) / 2,
               workArea.top + (workArea.bottom - workArea.top - height) / 2};
}

unsigned FirstChooserSelection(unsigned current, unsigned count) {
  unsigned selected = 0;
  for (unsigned steps = 0; selected == current && steps < count; ++steps) ++selected;
  return selected;
}

namespace {

ChooserAction Select(unsigned index) { return {ChooserVerb::Select, index}; }
ChooserAction MoveTo(unsigned index) { return {ChooserVerb::Move, index}; }

}  // namespace

ChooserAction ChooserKey(const ChooserState& state, unsigned virtualKey) {
  switch (virtualKey) {
    case VK_LEFT:
      // Testing before decrementing starts the scan left of the selection and ends it after 0
      // without unsigned wraparound. With 3 selected and 2 on screen, it picks 1.
      for (unsigned i = std::min(state.selected, state.count); i-- > 0;) {
        if (i != state.current) return Select(i);
      }
      return {};
    case VK_RIGHT:
      for (unsigned i = state.selected + 1; i < state.count; ++i) {
        if (i != state.current) return Select(i);
      }
      return {};
    case VK_RETURN:
    case VK_SPACE:
      return MoveTo(state.selected);
    case VK_ESCAPE:
      return {ChooserVerb::Close, 0};
    default:
      break;
  }
  // Digit keys have their ASCII codes as virtual keys, so '3' gives index 2; the numeric keypad's
  // digit codes lie outside this range.
  if (virtualKey >= '1' && virtualKey <= '9') {
    const unsigned index = virtualKey - '1';
    if (index < state.count && index != state.current) return MoveTo(index);
  }
  return {};
}

ChooserAction ChooserHover(const ChooserState& state, int hit) {
  if (hit < 0) return {};
  const unsigned index = static_cast<unsigned>(hit);
  // The tile already highlighted yields nothing, so pointer moves within it cause no further
  // Select.
  if (index >= state.count || index == state.current || index == state.selected) return {};
  return Select(index);
}

ChooserAction ChooserClick(const ChooserState& state, int hit) {
  if (hit < 0) return {};
  const unsigned index = static_cast<unsigned>(hit);
  if (index >= state.count || index == state.current) return {};
  return MoveTo(index);
}

int HitChooserTile(const std::vector<RECT>& tiles, POINT point) {
  for (size_t i = 0; i < tiles.size(); ++i) {
    const RECT& r = tiles[i];
    // Right and bottom edges are exclusive, as is usual for a RECT.
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return static_cast<int>(i);
  }
  return -1;
}

std::string FitText(const std::string& text, int maxWidth, const std::function<int(const std::string&)>& width) {
  if (width(text) <= maxWidth) return text;
  const std::string dots = "...";
  // The longest start that fits with the dots: widths grow with the length.
  size_t fits = 0, tooLong = text.size();
  // A start of length fits is taken to fit, one of tooLong not. At 10 pixels a character,
  // "abcdefgh" in 60 tries 4, 2, then 3 and gives "abc...". Length 0 is never measured, so the
  // bare dots may exceed maxWidth.
  while (tooLong - fits > 1) {
    const size_t middle = (fits + tooLong) / 2;
    if (width(text.substr(0, middle) + dots) <= maxWidth) {
      fits = middle;
    } else {
      tooLong = middle;
    }
  }
  return text.substr(0, fits) + dots;
}
