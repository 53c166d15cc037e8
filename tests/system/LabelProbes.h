// What a one-line label of plain and bold stretches should look like, drawn by the
// test itself stretch by stretch, to hold a screenshot of a label against.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "Harness.h"

namespace label_test {

struct Stretch {
  std::string text;  // as the label's text has it, ampersands included
  bool bold;
};

// A picture of area's size on the background colour with the stretches drawn one
// after the other from the top left, cut at width.
std::vector<COLORREF> DrawnStretches(SIZE area, int width, COLORREF background, const std::vector<Stretch>& stretches,
                                     HFONT normal, HFONT bold);
// How many pixels of the two pictures differ by more than tolerance in a channel.
int DifferingPixels(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b, int tolerance = 24);
// A screen area's pixels, once everything queued for the screen is drawn.
std::vector<COLORREF> ShotOf(const RECT& screenArea);

}  // namespace label_test
