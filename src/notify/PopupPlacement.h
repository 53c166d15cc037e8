// The popup's geometry and fade sequence as plain calculations, so they can be
// checked without a window.
#pragma once

#include <windows.h>

// The air a placed popup keeps from the edges of the work area: from the screen's
// edges and from the taskbar, on whichever side it is.
constexpr int kPopupMargin = 12;

// The placements: 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right, 4 centre.
constexpr int kPlaceBottomRight = 1;

// Where a popup of size (width, height) goes on the work area. With a remembered
// rectangle its top-left corner is kept and only pushed back where the window
// would pass the work area's right or bottom edge. Otherwise the placement decides
// (any other value is placed like top-left): in a corner, kPopupMargin inside the
// work area's edges, or in its centre. A window too big for the room left inside
// the margins keeps its left or top edge at the margin.
RECT PlacePopup(int width, int height, const RECT& workArea, int placement, const RECT* remembered);

// The opacity levels of a fade.
constexpr BYTE kShownAlpha = 190;   // a fading popup while it is shown
constexpr BYTE kOpaqueAlpha = 255;  // held under the cursor, or not fading
constexpr BYTE kFadeDecrement = 10;
constexpr BYTE kLastFadeAlpha = 10;

struct FadeStep {
  BYTE alpha;     // the opacity to apply now
  bool finished;  // hide the window after applying it
};
// One tick of the fade timer from the current level.
FadeStep NextFadeStep(BYTE alpha);
