/*
 * Computes the five places from the picture's corner and finds the one under a point.
 */
#include "settings_ui/PlacementPicture.h"

namespace {
const int kPlaceWidth = 60, kPlaceHeight = 15;
}  // namespace

// For origin (0, 0) the screen spans 12 to 164 across and 16 to 127 down, and the centre place
// starts at (58, 64).
PlacementRectangles PlacementRects(POINT origin) {
  const int l = origin.x + 12, t = origin.y + 16;
  const int r = l + 152, b = t + 111;
  const int centreLeft = l + (r - l - kPlaceWidth) / 2, centreTop = t + (b - t - kPlaceHeight) / 2;
  return PlacementRectangles{{
      {l, b - kPlaceHeight, l + kPlaceWidth, b},                                  // BottomLeft
      {r - kPlaceWidth, b - kPlaceHeight, r, b},                                  // BottomRight
      {l, t, l + kPlaceWidth, t + kPlaceHeight},                                  // TopLeft
      {r - kPlaceWidth, t, r, t + kPlaceHeight},                                  // TopRight
      {centreLeft, centreTop, centreLeft + kPlaceWidth, centreTop + kPlaceHeight},  // Center
  }};
}

// PtInRect leaves out the right and bottom edges.
int PlacementAt(const PlacementRectangles& rects, POINT point) {
  for (int i = 0; i < kPlacementCount; ++i) {
    if (PtInRect(&rects[i], point)) return i;
  }
  return -1;
}
