/*
 * Paints the expected picture of a label into an off-screen canvas, captures the real one from the
 * screen, and counts the pixels where two such pictures disagree.
 */
#include "LabelProbes.h"

#include "win/Handles.h"

namespace label_test {

std::vector<COLORREF> DrawnStretches(SIZE area, int width, COLORREF background, const std::vector<Stretch>& stretches,
                                     HFONT normal, HFONT bold) {
  qs::test::Canvas canvas(area.cx, area.cy);
  const win::Brush brush(CreateSolidBrush(background));
  RECT all{0, 0, area.cx, area.cy};
  FillRect(canvas.dc(), &all, brush);
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextColor(canvas.dc(), RGB(0, 0, 0));
  int x = 0;
  for (const Stretch& s : stretches) {
    const win::SelectScope font(canvas.dc(), s.bold ? bold : normal);
    RECT r{x, 0, width, area.cy};
    DrawTextA(canvas.dc(), s.text.c_str(), -1, &r, DT_SINGLELINE | DT_LEFT | DT_TOP);
    // DrawTextA takes an ampersand as a mnemonic prefix and does not draw it, so the advance is
    // measured without it: "A&dd" moves x by the width of "Add".
    std::string shown;
    for (char c : s.text) {
      if (c != '&') shown += c;
    }
    SIZE extent{};
    GetTextExtentPoint32A(canvas.dc(), shown.c_str(), static_cast<int>(shown.size()), &extent);
    x += extent.cx;
  }
  return canvas.Pixels();
}

int DifferingPixels(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b, int tolerance) {
  // Pictures of unequal size never count as equal: 100 pixels against 80 give 100.
  if (a.size() != b.size()) return static_cast<int>(std::max(a.size(), b.size()));
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += !qs::test::NearColour(a[i], b[i], tolerance);
  return n;
}

std::vector<COLORREF> ShotOf(const RECT& screenArea) {
  // GDI may batch this thread's drawing calls; flushing first gets them into the capture.
  GdiFlush();
  return qs::test::ScreenShot(screenArea).Pixels();
}

}  // namespace label_test
