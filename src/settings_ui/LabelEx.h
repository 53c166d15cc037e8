// A one-line label drawn over an existing static control: runs between "<b>" and
// "</b>" in a bold font, the rest in a normal one, an ampersand underlining the
// next character as in any dialog label.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win/Subclass.h"

// One stretch of a label's text in one font.
struct LabelRun {
  std::string text;
  bool bold = false;
  bool operator==(const LabelRun& other) const { return text == other.text && bold == other.bold; }
};

// The runs of a label's text in drawing order, empty ones left out. Only the exact
// lower-case "<b>" opens a bold run and only "</b>" inside one closes it; every
// other tag is text. A "<b>" never closed makes the rest bold.
std::vector<LabelRun> SplitLabelRuns(const std::string& text);
// The text as it appears: every "&" taken out.
std::string WithoutAmpersands(const std::string& text);

class LabelEx : public win::Subclass {
 public:
  LabelEx() = default;
  ~LabelEx() override;

  // Fonts the label's user owns and keeps alive while the label paints with them;
  // without them the label makes its own 8-point Tahoma at the first paint.
  void SetFonts(HFONT normal, HFONT bold);

  std::string faceName = "Tahoma";
  int pointSize = 80;  // tenths of a point

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  void OnPaint();
  void CreateOwnFonts();
  void DeleteOwnFonts();

  bool ownsFonts_ = false;
  HFONT normalFont_ = nullptr;
  HFONT boldFont_ = nullptr;
};
