// The workspace chooser's geometry and its input rules as plain calculations: the
// window's size and place, the boxes of the tiles and the rows of the window list,
// and what each key and pointer event does to the selection.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

constexpr int kChooserHeight = 290;
constexpr int kChooserMinWidth = 350;
constexpr int kChooserMaxTileWidth = 100;
constexpr int kChooserMargin = 12;
constexpr int kChooserRowHeight = 20;
constexpr int kChooserIconSize = 16;

struct ChooserTile {
  RECT numberBox;
  RECT nameBox;
  RECT whole;  // both boxes and the gap between: what reacts to the pointer
};

struct ChooserLayout {
  int width = 0;
  int height = 0;
  std::vector<ChooserTile> tiles;  // one per workspace, left to right
};

// The window and its tiles for workspace names of these widths (pixels, in the
// tile font): each tile as wide as its name and some air, at most 100 pixels; the
// window at least 350 pixels wide and always 290 high.
ChooserLayout LayoutChooser(const std::vector<int>& nameWidths);

// The header: the icon of the window to move, and beside it the sentence naming it.
RECT ChooserIconRect();
RECT ChooserTitleRect(int width);
// The band behind the tiles: the plain gradient, so that nothing of the windows
// behind the chooser shows among them.
RECT ChooserTileBand(int width);
// The fixed texts of a window of this size.
RECT ChooserHintRect(int width);
RECT ChooserEmptyTextRect(int width, int height);
// The y of the lines under the title and under the hint, and of the marks above and
// below the selected tile.
constexpr int kChooserTitleLineY = 35;
constexpr int kChooserHintLineY = 130;
constexpr int kChooserMarkAboveY = 45;
constexpr int kChooserMarkBelowY = 103;

struct ChooserList {
  std::vector<RECT> rows;  // title rectangles of the windows drawn, top down; the
                           // icon of each goes at (12, row.top)
  bool overflow = false;   // some windows did not fit: overflowRow says so
  RECT overflowRow{0, 0, 0, 0};
};

// The rows of a list of this many windows in a window of this size.
ChooserList LayoutChooserList(int width, int height, size_t windowCount);

// The window's top-left corner: centred in the work area (halves rounded toward
// zero).
POINT PlaceChooser(int width, int height, const RECT& workArea);

// The first highlighted workspace: the first one that is not on screen.
unsigned FirstChooserSelection(unsigned current, unsigned count);

struct ChooserState {
  unsigned selected;  // the highlighted workspace
  unsigned current;   // the workspace on screen, never a target
  unsigned count;     // workspaces
};

enum class ChooserVerb { Nothing, Select, Move, Close };

struct ChooserAction {
  ChooserVerb verb = ChooserVerb::Nothing;
  unsigned index = 0;  // the workspace to select or move to
};

// A key press (virtual-key code): the arrows step over the workspace on screen
// without wrapping around, Enter and Space move to the highlighted one, 1-9 move to
// that workspace at once, Escape closes.
ChooserAction ChooserKey(const ChooserState& state, unsigned virtualKey);
// The pointer over tile hit (-1: over no number box) highlights that workspace...
ChooserAction ChooserHover(const ChooserState& state, int hit);
// ...and a release of the left button over it moves there.
ChooserAction ChooserClick(const ChooserState& state, int hit);
// The first tile that contains the point, or -1.
int HitChooserTile(const std::vector<RECT>& tiles, POINT point);

// The text as it fits maxWidth: whole when it does, else its longest start that
// fits followed by "...". width measures a text in pixels.
std::string FitText(const std::string& text, int maxWidth, const std::function<int(const std::string&)>& width);
