/*
 * Lays out and paints the quick help card and turns clicks on its link texts into commands.
 * CalcWindowRect rebuilds the rows from the application's settings and sizes the card for them.
 * DrawContent paints those rows and writes each link's hit area back into them, and RowAtCursor
 * reads these areas for both the cursor shape and the click. A rebuilt row therefore answers no
 * click until it has been drawn. Sizing and painting use the same text height and row measures;
 * changing one side alone would push rows out of the card.
 */
#include "notify/QuickInfoWindow.h"

#include <algorithm>
#include <cmath>

#include "app/Application.h"
#include "commands/Commands.h"
#include "commands/HotkeysSupportPart.h"
#include "notify/PopupPlacement.h"

namespace {

const char kFace[] = "Trebuchet MS";
const COLORREF kLinkColor = RGB(0, 0, 255);
const COLORREF kTextColor = RGB(0, 0, 0);

HFONT MakeCardFont(double points, bool bold, bool underline) {
  const win::WindowDC screen(nullptr);
  // Without a screen DC the size is worked out for 96 pixels per inch.
  const int dpi = screen.Get() ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  return CreatePopupFont(kFace, FontHeightForPoints(points, dpi), bold, false, underline);
}

int TextWidth(HDC dc, HFONT font, const std::string& text) {
  win::SelectScope select(dc, font);
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// Names are drawn as they are written: "&" is no mnemonic prefix here.
void DrawLine(HDC dc, HFONT font, COLORREF color, const std::string& text, RECT rect, UINT format) {
  win::SelectScope select(dc, font);
  SetTextColor(dc, color);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_NOPREFIX);
}

// Room left between a label and its value.
const int kLabelValueGap = 12;

}  // namespace

// The minus sign asks GDI for a character height instead of a cell height. At 96 dpi, 9.5 points
// give 12.67, rounded to -13, and 10.5 points give -14.
int FontHeightForPoints(double points, int dpi) {
  return -static_cast<int>(std::lround(points * dpi / 72.0));
}

QuickInfoWindow::QuickInfoWindow()
    : plainFont(MakeCardFont(9.5, false, false)),
      linkFont(MakeCardFont(9.5, false, true)),
      valueFont(MakeCardFont(9.5, true, false)),
      titleFont(MakeCardFont(10.5, true, true)) {
  // The card's own place never becomes the position other popups remember.
  rememberDragPosition = false;
  firstColor = GetSysColor(COLOR_INFOBK);
  fontColor = kTextColor;
  gradient = false;
}

QuickInfoWindow::~QuickInfoWindow() = default;

win::WindowClass QuickInfoWindow::GetWindowClass() const {
  win::WindowClass cls = PopupAlarmWindow::GetWindowClass();
  cls.name = "QsQuickInfoWindow";
  return cls;
}

// Measured in the title font, the largest of the four, so the smaller row fonts fit the same line
// height.
int QuickInfoWindow::TextHeight(HDC dc) const {
  win::SelectScope select(dc, titleFont.Get());
  SIZE probe{0, 0};
  GetTextExtentPoint32A(dc, "jW^", 3, &probe);
  return probe.cy;
}

RECT QuickInfoWindow::CalcWindowRect() {
  Application& app = Application::Instance();
  auto* hotkeys = dynamic_cast<HotkeysSupportPart*>(app.FindPart("Hotkeys"));
  // Without the hotkeys part the refused list is empty and no hotkey is marked as in use.
  rows = BuildQuickInfoRows(app.settings, hotkeys ? hotkeys->Refused() : std::vector<Hotkey>());
  int height = 0;
  {
    const win::WindowDC dc(hwnd());
    // For a text height of 16, three separators and 14 rows this is 25 + 12 + 266 + 8 = 311
    // pixels.
    height = QuickInfoCardHeight(rows, TextHeight(dc));
  }
  RECT workArea{0, 0, 0, 0};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
  // Never higher than the work area holds: the last rows give way, not the title.
  height = std::min<int>(height, workArea.bottom - workArea.top - 2 * kPopupMargin);
  return PlacePopup(kWidth, height, workArea, kPlaceBottomRight, nullptr);
}

void QuickInfoWindow::DrawContent(HDC dc, const RECT& rect) {
  SetBkMode(dc, TRANSPARENT);
  RECT r = rect;
  // The two-pixel pen is centred on its line and Rectangle leaves out the right and bottom edge,
  // so only left and top need moving in to keep the whole frame visible.
  r.left += 1;
  r.top += 1;
  win::Pen white(CreatePen(PS_SOLID, 2, RGB(255, 255, 255)));
  {
    win::SelectScope pen(dc, white.Get());
    // A hollow brush keeps the background's fill inside the white frame.
    win::SelectScope brush(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
  }

  const int h = TextHeight(dc);
  DrawLine(dc, titleFont, kTextColor, "Quintessador quick help", RECT{r.left + 3, 3, r.right - 3, h + 6},
           DT_SINGLELINE | DT_RIGHT);

  int y = QuickInfoRowsTop(h);
  const int rowHeight = QuickInfoRowHeight(h);
  win::Pen grey(CreatePen(PS_SOLID, 2, RGB(192, 192, 192)));
  // Declared after the pen, so this scope ends before the pen is destroyed. The separators in the
  // loop rely on it staying selected.
  win::SelectScope greyPen(dc, grey.Get());
  for (QuickInfoRow& row : rows) {
    if (row.IsSeparator()) {
      // Half the separator's height goes above the line and half below, which adds up to what
      // QuickInfoCardHeight counted for it.
      y += kQuickInfoSeparatorHeight / 2;
      MoveToEx(dc, r.left, y, nullptr);
      LineTo(dc, r.right, y);
      y += kQuickInfoSeparatorHeight / 2;
      continue;
    }
    const RECT rr{r.left + 3, y, r.right - 3, y + rowHeight};
    // Emptied on every paint; only link texts get an area again below, and RowAtCursor skips empty
    // ones.
    SetRectEmpty(&row.labelRect);
    SetRectEmpty(&row.valueRect);
    const bool labelLink = row.labelAction != kNoAction;
    const bool valueLink = row.valueAction != kNoAction;
    HFONT labelFont = labelLink ? linkFont.Get() : plainFont.Get();
    HFONT valueTextFont = valueLink ? linkFont.Get() : valueFont.Get();
    // The value is measured first because the label gets what is left. On a rect from 0 to 400 the
    // row runs from 4 to 397; a value 120 wide ends the label's room at 397 - 120 - 12 = 265.
    const int valueWidth = std::min<int>(TextWidth(dc, valueTextFont, row.value), rr.right - rr.left);
    // A long name gives way to its hotkey, ending in an ellipsis.
    const RECT labelRoom{rr.left, rr.top, std::max<LONG>(rr.left, rr.right - valueWidth - kLabelValueGap), rr.bottom};
    DrawLine(dc, labelFont, labelLink ? kLinkColor : kTextColor, row.label, labelRoom, DT_SINGLELINE | DT_END_ELLIPSIS);
    DrawLine(dc, valueTextFont, valueLink ? kLinkColor : kTextColor, row.value, rr, DT_SINGLELINE | DT_RIGHT);
    if (labelLink) {
      // Capped at the room, so the hit area of a shortened label does not reach into the gap or
      // the value.
      const int labelWidth = std::min<int>(TextWidth(dc, linkFont, row.label), labelRoom.right - labelRoom.left);
      SetRect(&row.labelRect, rr.left, rr.top, rr.left + labelWidth, rr.bottom);
    }
    if (valueLink) SetRect(&row.valueRect, rr.right - valueWidth, rr.top, rr.right, rr.bottom);
    y += rowHeight;
  }
}

// Asks for the cursor's present position, not the one a message carries. The returned pointer
// leads into rows and is good only until they are rebuilt.
const QuickInfoRow* QuickInfoWindow::RowAtCursor(int* action) const {
  *action = kNoAction;
  if (!hwnd()) return nullptr;
  POINT pt;
  GetCursorPos(&pt);
  ScreenToClient(hwnd(), &pt);
  for (const QuickInfoRow& row : rows) {
    if (!IsRectEmpty(&row.labelRect) && PtInRect(&row.labelRect, pt)) {
      *action = row.labelAction;
      return &row;
    }
    if (!IsRectEmpty(&row.valueRect) && PtInRect(&row.valueRect, pt)) {
      *action = row.valueAction;
      return &row;
    }
  }
  return nullptr;
}

int QuickInfoWindow::HitTest() const {
  int action;
  RowAtCursor(&action);
  return action;
}

void QuickInfoWindow::RunAction(const QuickInfoRow& row, int action) {
  Application& app = Application::Instance();
  if (action == kActionMousePage) {
    SettingsCommand command(CommandTargetsOf(app), 2, NoCommandId);
    app.ExecuteCommand(&command);
  } else if (action == kActionKeyboardPage) {
    SettingsCommand command(CommandTargetsOf(app), 1, row.KeyboardPageCommand());
    app.ExecuteCommand(&command);
  } else {
    // Only link texts have hit areas, so what remains here is a command identifier, not kNoAction.
    app.ExecuteCommandById(action);
  }
}

LRESULT QuickInfoWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  if (msg == WM_SETCURSOR) {
    handled = true;
    if (HitTest() != kNoAction) {
      SetCursor(LoadCursorA(nullptr, IDC_HAND));
      return 1;
    }
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return 0;
  }
  if (msg == WM_LBUTTONDOWN) {
    int action;
    const QuickInfoRow* row = RowAtCursor(&action);
    if (row) {
      handled = true;
      // The rows may be rebuilt while the command runs; act on a copy.
      const QuickInfoRow hit = *row;
      RunAction(hit, action);
      return 0;
    }
  }
  return PopupAlarmWindow::HandleMessage(msg, wParam, lParam, handled);
}
