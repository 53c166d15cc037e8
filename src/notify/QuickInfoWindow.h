// The quick help card: a popup in the bottom-right corner of the work area that
// lists the mouse gestures, every workspace and the commands with their hotkeys,
// as high as its rows need. Command names are links that run the command; a
// missing hotkey ("None") and a disabled mouse enhancement are links into the
// settings.
#pragma once

#include <vector>

#include "notify/PopupAlarmWindow.h"
#include "notify/QuickInfoRows.h"

// A logical-font height for a size in points on a screen with dpi pixels per inch.
int FontHeightForPoints(double points, int dpi);

class QuickInfoWindow : public PopupAlarmWindow {
 public:
  static constexpr int kWidth = 400;

  QuickInfoWindow();
  ~QuickInfoWindow() override;

  // Rebuilds the rows from the settings in force now; the card is kWidth wide and
  // as high as they need, in the work area's bottom-right corner.
  RECT CalcWindowRect() override;
  void DrawContent(HDC dc, const RECT& rect) override;

  // The action of the link text under the cursor; kNoAction when there is none.
  int HitTest() const;

  win::Font plainFont;
  win::Font linkFont;
  win::Font valueFont;
  win::Font titleFont;
  std::vector<QuickInfoRow> rows;

 protected:
  win::WindowClass GetWindowClass() const override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  // The height of a line of the title, which sets the rows' height too.
  int TextHeight(HDC dc) const;
  // The row whose link text is under the cursor and the action of that text.
  const QuickInfoRow* RowAtCursor(int* action) const;
  void RunAction(const QuickInfoRow& row, int action);
};
