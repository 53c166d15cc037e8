#include "notify/QuickInfoWindow.h"

#include <cmath>

#include "app/Application.h"
#include "commands/Commands.h"
#include "commands/HotkeysSupportPart.h"

namespace {

const char kFace[] = "Trebuchet MS";
const COLORREF kLinkColor = RGB(0, 0, 255);
const COLORREF kTextColor = RGB(0, 0, 0);

HFONT MakeCardFont(double points, bool bold, bool underline) {
  const win::WindowDC screen(nullptr);
  const int dpi = screen.Get() ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  return CreatePopupFont(kFace, FontHeightForPoints(points, dpi), bold, false, underline);
}

int TextWidth(HDC dc, HFONT font, const std::string& text) {
  win::SelectScope select(dc, font);
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

void DrawLine(HDC dc, HFONT font, COLORREF color, const std::string& text, RECT rect, UINT format) {
  win::SelectScope select(dc, font);
  SetTextColor(dc, color);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

}  // namespace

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

RECT QuickInfoWindow::CalcWindowRect() {
  RECT workArea{0, 0, 0, 0};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
  return RECT{workArea.right - kWidth, workArea.bottom - kHeight, workArea.right, workArea.bottom};
}

void QuickInfoWindow::BeforeShow() {
  Application& app = Application::Instance();
  auto* hotkeys = dynamic_cast<HotkeysSupportPart*>(app.FindPart("Hotkeys"));
  rows = BuildQuickInfoRows(app.settings, hotkeys ? hotkeys->Refused() : std::vector<Hotkey>());
}

void QuickInfoWindow::DrawContent(HDC dc, const RECT& rect) {
  SetBkMode(dc, TRANSPARENT);
  RECT r = rect;
  r.left += 1;
  r.top += 1;
  win::Pen white(CreatePen(PS_SOLID, 2, RGB(255, 255, 255)));
  {
    win::SelectScope pen(dc, white.Get());
    // A hollow brush keeps the background's fill inside the white frame.
    win::SelectScope brush(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
  }

  SIZE probe{0, 0};
  {
    win::SelectScope select(dc, titleFont.Get());
    GetTextExtentPoint32A(dc, "jW^", 3, &probe);
  }
  const int h = probe.cy;
  DrawLine(dc, titleFont, kTextColor, "Quintessador quick help", RECT{r.left + 3, 3, r.right - 3, h + 6},
           DT_SINGLELINE | DT_RIGHT);

  int y = h + 9;
  const int rowHeight = h + 3;
  win::Pen grey(CreatePen(PS_SOLID, 2, RGB(192, 192, 192)));
  win::SelectScope greyPen(dc, grey.Get());
  for (QuickInfoRow& row : rows) {
    if (row.IsSeparator()) {
      y += 2;
      MoveToEx(dc, r.left, y, nullptr);
      LineTo(dc, r.right, y);
      y += 2;
      continue;
    }
    const RECT rr{r.left + 3, y, r.right - 3, y + rowHeight};
    SetRectEmpty(&row.labelRect);
    SetRectEmpty(&row.valueRect);
    const bool labelLink = row.labelAction != kNoAction;
    const bool valueLink = row.valueAction != kNoAction;
    DrawLine(dc, labelLink ? linkFont : plainFont, labelLink ? kLinkColor : kTextColor, row.label, rr,
             DT_SINGLELINE);
    DrawLine(dc, valueLink ? linkFont : valueFont, valueLink ? kLinkColor : kTextColor, row.value, rr,
             DT_SINGLELINE | DT_RIGHT);
    if (labelLink) SetRect(&row.labelRect, rr.left, rr.top, rr.left + TextWidth(dc, linkFont, row.label), rr.bottom);
    if (valueLink) SetRect(&row.valueRect, rr.right - TextWidth(dc, linkFont, row.value), rr.top, rr.right, rr.bottom);
    y += rowHeight;
  }
}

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
