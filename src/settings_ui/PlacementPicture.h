// The five places of the information window on the page's picture of a screen, and
// which of them a click picks: plain geometry in page client coordinates.
#pragma once

#include <windows.h>

#include <array>

constexpr int kPlacementCount = 5;  // ScreenPlacement 0-4
using PlacementRectangles = std::array<RECT, kPlacementCount>;

// The rectangles, indexed by ScreenPlacement, for a picture whose top-left corner
// is at origin: a 152 × 111 screen 12 pixels in and 16 down, each place 60 × 15.
PlacementRectangles PlacementRects(POINT origin);
// The first place (in index order) that holds the point, or -1.
int PlacementAt(const PlacementRectangles& rects, POINT point);
