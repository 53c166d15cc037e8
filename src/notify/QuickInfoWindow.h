// The quick help card: a popup in the bottom-right corner of the work area that
// lists the mouse gestures and the hotkeys of the most used commands. Command
// names are links that run the command; a missing hotkey ("None") and a disabled
// mouse enhancement are links into the settings.
#pragma once

#include <vector>

#include "notify/PopupAlarmWindow.h"
#include "notify/QuickInfoRows.h"

// A logical-font height for a size in points on a screen with dpi pixels per inch.
int FontHeightForPoints(double points, int dpi);

class QuickInfoWindow : public PopupAlarmWindow {
 public:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 280;

  QuickInfoWindow();
  ~QuickInfoWindow() override;

  // Always the kWidth x kHeight corner at the work area's bottom right.
  RECT CalcWindowRect() override;
  void DrawContent(HDC dc, const RECT& rect) override;
  // Rebuilds the rows from the settings in force now.
  void BeforeShow() override;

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
  // The row whose link text is under the cursor and the action of that text.
  const QuickInfoRow* RowAtCursor(int* action) const;
  void RunAction(const QuickInfoRow& row, int action);
};
