#include "settings_ui/AppearanceSettings.h"

#include <commdlg.h>

#include <cstring>

#include "notify/PopupAlarmWindow.h"
#include "resource.h"

AppearanceSettings::AppearanceSettings(InformWindowSettings& record, HWND page)
    : win::Dialog(IDD_INFORM_APPEARANCE), record_(record), page_(page) {}

void AppearanceSettings::OnInitDialog() {
  // "Automatic" shows the colour the notification draws for it.
  const struct {
    CColorButton* button;
    int id;
    uint32_t color;
    COLORREF automatic;
  } buttons[] = {{&first_, IDC_APPEARANCE_FIRST_COLOR, record_.FirstColor, PopupAlarmWindow::kFirstColor},
                 {&second_, IDC_APPEARANCE_SECOND_COLOR, record_.SecondColor, PopupAlarmWindow::kSecondColor},
                 {&font_, IDC_APPEARANCE_FONT_COLOR, record_.FontColor, PopupAlarmWindow::kFontColor}};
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
  if (page_) SendMessageA(page_, kAppearanceChanged, 0, 0);
}

void AppearanceSettings::OnSelectFont() {
  LOGFONTA lf{};
  lstrcpynA(lf.lfFaceName, record_.FontFamily.c_str(), LF_FACESIZE);
  lf.lfHeight = record_.FontSize;
  lf.lfWeight = record_.IsFontBold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = record_.IsFontItalic ? TRUE : FALSE;
  lf.lfUnderline = record_.IsFontUnderline ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  CHOOSEFONTA choose{};
  choose.lStructSize = sizeof(choose);
  choose.hwndOwner = hwnd();
  choose.lpLogFont = &lf;
  choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
  if (!ChooseFontA(&choose)) return;
  record_.FontFamily = lf.lfFaceName;
  record_.FontSize = lf.lfHeight;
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
        case IDOK:
        case IDCANCEL:
          EndDialog(LOWORD(wParam));
          handled = true;
          return 0;
        default:
          return 0;
      }
    default:
      return 0;
  }
}
