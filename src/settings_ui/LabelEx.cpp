/*
 * Draws a static control's text in two fonts by cutting it into runs and painting them one after
 * another on a single line. Each paint reads the window text afresh, so a changed text needs no
 * extra call here. The fonts are either borrowed through SetFonts or created at the first paint,
 * and ownsFonts_ decides whether they are deleted.
 */
#include "settings_ui/LabelEx.h"

#include <cstring>

#include "win/Handles.h"

namespace {

const char kOpen[] = "<b>";
const char kClose[] = "</b>";

}  // namespace

std::vector<LabelRun> SplitLabelRuns(const std::string& text) {
  std::vector<LabelRun> runs;
  bool bold = false;
  size_t pos = 0;
  for (;;) {
    // Only the tag that would change the current state is searched for, so a second opening tag
    // inside a bold run stays as text.
    const std::string tag = bold ? kClose : kOpen;
    const size_t found = text.find(tag, pos);
    const std::string run = text.substr(pos, found == std::string::npos ? std::string::npos : found - pos);
    if (!run.empty()) runs.push_back({run, bold});
    if (found == std::string::npos) break;
    bold = !bold;
    pos = found + tag.size();
  }
  return runs;
}

std::string WithoutAmpersands(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c != '&') shown += c;
  }
  return shown;
}

LabelEx::~LabelEx() { DeleteOwnFonts(); }

// DeleteOwnFonts clears ownsFonts_, which marks the new pair as borrowed.
void LabelEx::SetFonts(HFONT normal, HFONT bold) {
  DeleteOwnFonts();
  normalFont_ = normal;
  boldFont_ = bold;
}

void LabelEx::DeleteOwnFonts() {
  if (ownsFonts_) {
    DeleteObject(normalFont_);
    DeleteObject(boldFont_);
  }
  ownsFonts_ = false;
  normalFont_ = boldFont_ = nullptr;
}

// The size is in tenths of a point, hence 720 to the inch: 80 at 96 dpi gives 10.67, rounded to
// 11. The minus sign asks for character height instead of cell height.
void LabelEx::CreateOwnFonts() {
  DeleteOwnFonts();
  LOGFONTA lf{};
  {
    const win::WindowDC screen(nullptr);
    lf.lfHeight = -MulDiv(pointSize, GetDeviceCaps(screen, LOGPIXELSY), 720);
  }
  lf.lfCharSet = DEFAULT_CHARSET;
  // The copy stops one short of the array, and the zeroed structure supplies the terminator.
  std::strncpy(lf.lfFaceName, faceName.c_str(), LF_FACESIZE - 1);
  normalFont_ = CreateFontIndirectA(&lf);
  lf.lfWeight = FW_BOLD;
  boldFont_ = CreateFontIndirectA(&lf);
  ownsFonts_ = true;
}

void LabelEx::OnPaint() {
  if (!normalFont_ || !boldFont_) CreateOwnFonts();
  const win::PaintDC dc(hwnd());
  RECT r;
  GetClientRect(hwnd(), &r);
  const int length = GetWindowTextLengthA(hwnd());
  std::string text(length + 1, '\0');
  text.resize(GetWindowTextA(hwnd(), &text[0], length + 1));

  SetBkMode(dc, TRANSPARENT);
  const HGDIOBJ previous = SelectObject(dc, normalFont_);
  for (const LabelRun& run : SplitLabelRuns(text)) {
    SelectObject(dc, run.bold ? boldFont_ : normalFont_);
    DrawTextA(dc, run.text.c_str(), static_cast<int>(run.text.size()), &r, DT_SINGLELINE | DT_LEFT | DT_TOP);
    // DrawTextA turns an ampersand into an underline, so it must not add to the width that places
    // the next run.
    const std::string shown = WithoutAmpersands(run.text);
    SIZE extent{};
    GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
    r.left += extent.cx;
  }
  // Takes the label's font out of the DC, as a font must not be deleted while selected.
  SelectObject(dc, previous);
}

LRESULT LabelEx::HandleMessage(UINT msg, WPARAM, LPARAM, bool& handled) {
  if (msg == WM_PAINT) {
    OnPaint();
    handled = true;
    return 0;
  }
  // Borrowed fonts belong to the dialog going away with the control.
  if (msg == WM_NCDESTROY && !ownsFonts_) SetFonts(nullptr, nullptr);
  handled = false;
  return 0;
}
