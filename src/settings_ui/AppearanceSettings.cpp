/*
 * Runs the dialog that edits a notification's colours and font while its owner page follows along.
 * Each change goes into record_ at once and ReportChange tells the page, so OK has nothing left to
 * store and Cancel has to put original_ back. OnInitDialog places the dialog clear of a given
 * rectangle and loads the colour buttons, which StoreColors later reads. HandleMessage offers
 * messages to the colour handling and the subclassed controls before it deals with them itself.
 */
#include "settings_ui/AppearanceSettings.h"

#include <commdlg.h>

#include <algorithm>
#include <cstring>

#include "notify/PopupAlarmWindow.h"
#include "resource.h"

namespace {

const int kGap = 8;  // between the dialog and what it keeps clear of

// Common edges count as inside, so a box may touch the border of the area.
bool Inside(const RECT& r, const RECT& area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

// Within [low, high]; low when the range is empty.
LONG Clamped(LONG value, LONG low, LONG high) { return std::max(low, std::min(value, high)); }

}  // namespace

// The candidates are tried in order, and the first that lies wholly in the work area wins. With a
// 300 by 200 box, an avoided rectangle from (100, 100) to (400, 300) and a work area of 1920 by
// 1080, the place below fits and gives (100, 308).
POINT PlaceClearOf(SIZE box, const RECT& avoid, const RECT& workArea) {
  const LONG alongX = Clamped(avoid.left, workArea.left, workArea.right - box.cx);
  const LONG alongY = Clamped(avoid.top, workArea.top, workArea.bottom - box.cy);
  const POINT candidates[] = {
      {alongX, avoid.bottom + kGap},          // below
      {alongX, avoid.top - kGap - box.cy},    // above
      {avoid.right + kGap, alongY},           // right
      {avoid.left - kGap - box.cx, alongY},   // left
  };
  for (const POINT& p : candidates) {
    const RECT r{p.x, p.y, p.x + box.cx, p.y + box.cy};
    if (Inside(r, workArea)) return p;
  }
  // No side has room, so the place below is pushed back into the work area, and the box may then
  // cover part of what it should avoid.
  return POINT{alongX, Clamped(avoid.bottom + kGap, workArea.top, workArea.bottom - box.cy)};
}

// original_ takes the record's state before any edit, for Revert. The page may be null;
// ReportChange then sends nothing.
AppearanceSettings::AppearanceSettings(InformWindowSettings& record, HWND page, const RECT& keepVisible)
    : win::Dialog(IDD_INFORM_APPEARANCE), record_(record), original_(record), page_(page), keepVisible_(keepVisible) {}

void AppearanceSettings::OnInitDialog() {
  RECT own;
  GetWindowRect(hwnd(), &own);
  // The primary screen's full size, used if the monitor's work area cannot be had.
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // The structure's size must be set before the call, or GetMonitorInfoA fails.
  MONITORINFO monitor{sizeof(monitor)};
  if (GetMonitorInfoA(MonitorFromRect(&keepVisible_, MONITOR_DEFAULTTONEAREST), &monitor)) work = monitor.rcWork;
  const POINT at = PlaceClearOf(SIZE{own.right - own.left, own.bottom - own.top}, keepVisible_, work);
  SetWindowPos(hwnd(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

  // "Automatic" shows the colour the notification draws for it.
  const struct {
    CColorButton* button;
    int id;
    uint32_t color;
    COLORREF automatic;
  } buttons[] = {{&first_, IDC_APPEARANCE_FIRST_COLOR, record_.FirstColor, PopupAlarmWindow::kFirstColor},
                 {&second_, IDC_APPEARANCE_SECOND_COLOR, record_.SecondColor, PopupAlarmWindow::kSecondColor},
                 {&font_, IDC_APPEARANCE_FONT_COLOR, record_.FontColor, PopupAlarmWindow::kFontColor}};
  // All three buttons need their colour now, because StoreColors reads back all of them whichever
  // one was changed.
  for (const auto& b : buttons) {
    b.button->currentColor = b.color;
    b.button->defaultColor = b.automatic;
    b.button->SubclassButton(Item(b.id));
  }
}

void AppearanceSettings::StoreColors() {
  record_.FirstColor = first_.currentColor;
  record_.SecondColor = second_.currentColor;
  record_.FontColor = font_.currentColor;
}

void AppearanceSettings::ReportChange() {
  // SendMessageA returns after the page has handled the message, so the page is up to date before
  // the dialog goes on. The message carries no values.
  if (page_) SendMessageA(page_, kAppearanceChanged, 0, 0);
}

void AppearanceSettings::Revert() {
  // Must come before the report, so that the page is told once the old values are back.
  record_ = original_;
  ReportChange();
}

namespace {

// The font the record draws with, as the font dialog takes it: the face the
// system really uses for it (the nearest one when the record's is missing) and
// its character height, which the dialog turns into the size in points.
LOGFONTA FontInForce(const InformWindowSettings& record) {
  LOGFONTA lf{};
  // Cuts a long name to what fits in LF_FACESIZE with its terminating zero.
  lstrcpynA(lf.lfFaceName, record.FontFamily.c_str(), LF_FACESIZE);
  lf.lfHeight = record.FontSize;
  lf.lfWeight = record.IsFontBold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = record.IsFontItalic ? TRUE : FALSE;
  lf.lfUnderline = record.IsFontUnderline ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  const win::Font font(CreatePopupFont(record.FontFamily, record.FontSize, record.IsFontBold, record.IsFontItalic,
                                       record.IsFontUnderline));
  const win::WindowDC screen(nullptr);
  // lf already holds the record's own values, so the font dialog still gets a usable start.
  if (!font || !screen.Get()) return lf;
  // Declared after the font and the device context and so destroyed before them, as a font should
  // not be deleted while selected.
  const win::SelectScope select(screen, font.Get());
  char face[LF_FACESIZE] = "";
  TEXTMETRICA metrics{};
  if (GetTextFaceA(screen, LF_FACESIZE, face) > 0) lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
  // A negative height means character height, without the internal leading: a cell of 16 with a
  // leading of 3 gives -13.
  if (GetTextMetricsA(screen, &metrics)) lf.lfHeight = -(metrics.tmHeight - metrics.tmInternalLeading);
  return lf;
}

}  // namespace

void AppearanceSettings::OnSelectFont() {
  LOGFONTA lf = FontInForce(record_);
  CHOOSEFONTA choose{};
  choose.lStructSize = sizeof(choose);
  choose.hwndOwner = hwnd();
  choose.lpLogFont = &lf;
  // CF_INITTOLOGFONTSTRUCT makes the dialog start from lf; without it the values from FontInForce
  // would be ignored.
  choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
  // Also false when the user cancels; the record has not been touched by then.
  if (!ChooseFontA(&choose)) return;
  record_.FontFamily = lf.lfFaceName;
  // Stored as the logical height that the dialog returns, not in points, which is the form
  // FontInForce passes on.
  record_.FontSize = lf.lfHeight;
  // Weights from 700 up count as bold; a lighter one such as semibold is kept as normal.
  record_.IsFontBold = lf.lfWeight >= FW_BOLD;
  record_.IsFontItalic = lf.lfItalic != FALSE;
  // The dialog has no effects section: underlining is not offered, so it stays as it was.
  StoreColors();
  ReportChange();
}

INT_PTR AppearanceSettings::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  INT_PTR result = 0;
  if (HandleColorMessage(msg, wParam, result)) {
    handled = true;
    return result;
  }
  // Controls send these two messages to their parent, so they are reflected to the subclassed
  // control first. What it does not take, such as a click on OK, goes on to the switch.
  if (msg == WM_DRAWITEM || msg == WM_COMMAND) {
    LRESULT reflected = 0;
    if (win::Subclass::Reflect(msg, wParam, lParam, reflected)) {
      handled = true;
      return reflected;
    }
  }
  switch (msg) {
    case WM_INITDIALOG:
      OnInitDialog();
      handled = true;
      return TRUE;
    case WM_NOTIFY: {
      const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
      // Notification codes can be the same for different controls, so the sender is checked as
      // well as the code.
      const bool ours = header.hwndFrom == first_.hwnd() || header.hwndFrom == second_.hwnd() ||
                        header.hwndFrom == font_.hwnd();
      if (ours && header.code == ColorSelChange) {
        StoreColors();
        ReportChange();
        handled = true;
      }
      return 0;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_APPEARANCE_FONT:
          if (HIWORD(wParam) == BN_CLICKED) OnSelectFont();
          handled = true;
          return 0;
        case IDCANCEL:  // also Escape and the close box
          // Reverts while the dialog still exists, so the page has its old look back before the
          // dialog ends.
          Revert();
          EndDialog(IDCANCEL);
          handled = true;
          return 0;
        case IDOK:
          EndDialog(IDOK);
          handled = true;
          return 0;
        default:
          return 0;
      }
    default:
      return 0;
  }
}
