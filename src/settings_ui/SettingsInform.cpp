/*
 * Runs the property page for the information window: on or off, fading, display time, place on the
 * screen and a live preview. The controls are loaded from record_ once, and from then on ReadBack
 * carries their state the other way and refreshes the preview and the time text. The place has no
 * control of its own: a click on the picture writes it straight into record_, and OnPaint draws it
 * from there. Changes made by the user also go through ReportChange, which tells the property
 * sheet that the page has something to apply.
 */
#include "settings_ui/SettingsInform.h"

#include <commctrl.h>
#include <windowsx.h>

#include <string>

#include "resource.h"
#include "settings_ui/AppearanceSettings.h"
#include "win/Module.h"

namespace {

const int kMinTimeMs = 1000, kMaxTimeMs = 10000;
// Pixels of this colour in the picture are left out when it is drawn.
const COLORREF kTransparent = RGB(255, 0, 255);
const COLORREF kChosenFill = RGB(0, 255, 0), kOtherFill = RGB(255, 255, 255), kBorder = RGB(127, 127, 127);

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

}  // namespace

// Rounds to the nearest tenth and leaves out a zero tenth: 1449 gives "1.4 seconds", 1450 gives
// "1.5 seconds" and 2000 gives "2 seconds". The singular depends on the rounded value, so 960
// reads "1 second" too.
std::string DisplayTimeText(int ms) {
  const int tenths = (ms + 50) / 100;
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text + (tenths == 10 ? " second" : " seconds");
}

SettingsInform::SettingsInform(Settings& working)
    : win::PropertyPage(IDD_SETTINGS_INFORM, "Information Window"), record_(working.WsWindow) {
  preview_.text = "Workspace";
}

// A control that doesn't exist gives an empty rectangle. Mapping two points converts both corners
// from screen to page coordinates.
RECT SettingsInform::ControlRect(int id) const {
  RECT r{0, 0, 0, 0};
  if (HWND control = Item(id)) {
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&r), 2);
  }
  return r;
}

void SettingsInform::OnInitDialog() {
  previewRect_ = ControlRect(IDC_INFORM_EXAMPLE);
  pictureRect_ = ControlRect(IDC_INFORM_PICTURE);
  picture_.Reset(LoadBitmapA(win::Module::Instance(), MAKEINTRESOURCEA(IDB_SCREEN)));
  // Needs pictureRect_, so it follows the measuring above.
  placementRects_ = PlacementRects(POINT{pictureRect_.left, pictureRect_.top});

  AddToolTip(IDC_INFORM_TIME, "");
  if (ToolTip()) SendMessageA(ToolTip(), TTM_ACTIVATE, TRUE, 0);

  CheckDlgButton(hwnd(), IDC_INFORM_ENABLED, record_.InformWindowEnabled ? BST_CHECKED : BST_UNCHECKED);
  EnableByCheckBox();
  HWND slider = Item(IDC_INFORM_TIME);
  SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELPARAM(kMinTimeMs, kMaxTimeMs));
  // The trackbar limits the position to its range, so the range is set first. A stored time of 500
  // shows as 1000, and ReadBack then puts 1000 into the record.
  SendMessageA(slider, TBM_SETPOS, TRUE, record_.DisplayingTimeMs);
  CheckDlgButton(hwnd(), IDC_INFORM_FADING, record_.IsAnimationEnabled ? BST_CHECKED : BST_UNCHECKED);
  // Must come last: it copies the controls into record_, and any control not yet set would
  // overwrite its stored value.
  ReadBack();
}

void SettingsInform::EnableByCheckBox() {
  const bool enable = Checked(hwnd(), IDC_INFORM_ENABLED);
  for (HWND child = GetWindow(hwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // The check box itself stays enabled, or the user could not switch the window on again.
    if (GetDlgCtrlID(child) != IDC_INFORM_ENABLED) EnableWindow(child, enable);
  }
}

void SettingsInform::ReadBack() {
  record_.InformWindowEnabled = Checked(hwnd(), IDC_INFORM_ENABLED);
  record_.IsAnimationEnabled = Checked(hwnd(), IDC_INFORM_FADING);
  record_.DisplayingTimeMs = static_cast<int32_t>(SendMessageA(Item(IDC_INFORM_TIME), TBM_GETPOS, 0, 0));

  // Colours and font have no controls on this page, so the preview takes them from the record.
  preview_.firstColor = record_.FirstColor;
  preview_.secondColor = record_.SecondColor;
  preview_.fontColor = record_.FontColor;
  preview_.gradient = true;
  preview_.SetFont(record_.FontFamily, record_.FontSize, record_.IsFontBold, record_.IsFontItalic,
                   record_.IsFontUnderline);

  const std::string time = DisplayTimeText(record_.DisplayingTimeMs);
  SetDlgItemTextA(hwnd(), IDC_INFORM_TIME_VALUE, time.c_str());
  SetToolTipText(IDC_INFORM_TIME, time.c_str());
  InvalidateRect(hwnd(), &previewRect_, FALSE);
}

void SettingsInform::ReportChange() {
  // PSM_CHANGED makes the sheet enable its Apply button.
  if (Sheet()) SendMessageA(Sheet(), PSM_CHANGED, reinterpret_cast<WPARAM>(hwnd()), 0);
}

void SettingsInform::OnPaint() {
  win::PaintDC dc(hwnd());
  preview_.PaintBackground(dc, previewRect_);

  // If the bitmap didn't load, the places are still drawn and can still be clicked.
  if (picture_) {
    BITMAP info{};
    GetObjectA(picture_, sizeof(info), &info);
    win::MemoryDC memory(CreateCompatibleDC(dc));
    // Declared after the DC, so the selection ends before the DC is destroyed.
    win::SelectScope select(memory, picture_.Get());
    // Stretches the whole bitmap to the size of its control.
    TransparentBlt(dc, pictureRect_.left, pictureRect_.top, pictureRect_.right - pictureRect_.left,
                   pictureRect_.bottom - pictureRect_.top, memory, 0, 0, info.bmWidth, info.bmHeight, kTransparent);
  }

  // PS_INSIDEFRAME keeps the thicker line within the rectangle, so the current place is no larger
  // than the others. The pens and brushes outlive the selections made inside the loop.
  win::Pen thin(CreatePen(PS_INSIDEFRAME, 1, kBorder)), thick(CreatePen(PS_INSIDEFRAME, 2, kBorder));
  win::Brush chosen(CreateSolidBrush(kChosenFill)), other(CreateSolidBrush(kOtherFill));
  for (int i = 0; i < kPlacementCount; ++i) {
    const bool current = i == static_cast<int>(record_.Placement);
    win::SelectScope pen(dc, current ? thick.Get() : thin.Get());
    win::SelectScope brush(dc, current ? chosen.Get() : other.Get());
    const RECT& r = placementRects_[i];
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
  }
}

void SettingsInform::OnLeftButtonDown(POINT point) {
  const int place = PlacementAt(placementRects_, point);
  if (place < 0) return;
  // The rectangles are indexed by ScreenPlacement, so the index converts directly.
  record_.Placement = static_cast<ScreenPlacement>(place);
  InvalidateRect(hwnd(), &pictureRect_, FALSE);
  ReportChange();
}

LONG SettingsInform::OnApply() {
  // Takes the controls' state once more, so the record matches what the page shows when it is
  // applied.
  ReadBack();
  return PSNRET_NOERROR;
}

INT_PTR SettingsInform::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (msg) {
    case WM_INITDIALOG:
      OnInitDialog();
      handled = true;
      return TRUE;
    case WM_PAINT:
      OnPaint();
      handled = true;
      return 0;
    case WM_LBUTTONDOWN:
      OnLeftButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      handled = true;
      return 0;
    case kAppearanceChanged:
      ReadBack();
      ReportChange();
      handled = true;
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      switch (LOWORD(wParam)) {
        case IDC_INFORM_ENABLED:
          EnableByCheckBox();
          ReportChange();
          ReadBack();
          handled = true;
          return 0;
        case IDC_INFORM_FADING:
          ReadBack();
          ReportChange();
          handled = true;
          return 0;
        case IDC_INFORM_APPEARANCE: {
          RECT preview = previewRect_;
          // The dialog gets the preview's rectangle in screen coordinates, not in the page's own.
          MapWindowPoints(hwnd(), nullptr, reinterpret_cast<POINT*>(&preview), 2);
          AppearanceSettings dialog(record_, hwnd(), preview);
          dialog.DoModal(hwnd());
          handled = true;
          return 0;
        }
        default:
          return 0;
      }
    case WM_HSCROLL:
      // Every move of the slider, by the mouse or the keys: its time shows at once.
      if (reinterpret_cast<HWND>(lParam) == Item(IDC_INFORM_TIME)) {
        ReadBack();
        ReportChange();
        handled = true;
      }
      return 0;
    default:
      return 0;
  }
}
