// The common look of the program's own dialogs: a window-coloured background and a
// bold title font.
#pragma once

#include <windows.h>

#include "win/Handles.h"

// Paints the dialog, its static texts and buttons on the window colour.
template <class T>
class DlgColorMixin {
 public:
  virtual ~DlgColorMixin() = default;
  virtual HBRUSH BackgroundBrush() { return GetSysColorBrush(COLOR_WINDOW); }
  virtual COLORREF TextColor() { return GetSysColor(COLOR_WINDOWTEXT); }

 protected:
  // Answers the three colour messages; true when msg was one of them.
  bool HandleColorMessage(UINT msg, WPARAM wParam, INT_PTR& result) {
    if (msg != WM_CTLCOLORDLG && msg != WM_CTLCOLORSTATIC && msg != WM_CTLCOLORBTN) return false;
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, TextColor());
    SetBkMode(dc, TRANSPARENT);
    result = reinterpret_cast<INT_PTR>(BackgroundBrush());
    return true;
  }
};

// Bold 8-point Tahoma for a dialog's title, made with the dialog object.
class TitleFontSupport {
 public:
  TitleFontSupport();
  HFONT TitleFont() const { return titleFont_.Get(); }

 private:
  win::Font titleFont_;
};
