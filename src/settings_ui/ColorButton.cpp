/*
 * Runs a colour-choosing button and the popup it opens. A reflected click reaches OnClicked, which
 * shows the button pressed, tells the parent and calls Choose; that opens a ColorPopup, lets its
 * modal loop run and takes over the entry picked, going on to the system's colour dialog for the
 * custom entry. The popup holds a reference to the button, reads its texts and colour, and writes
 * the colour back live only when trackSelection is set. The popup has to be opened, tracked, read
 * and closed in that order, and the mouse capture is what keeps its loop alive.
 */
#include "settings_ui/ColorButton.h"

#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "win/Handles.h"
#include "win/Module.h"
#include "win/OnFirstUse.h"
#include "win/Window.h"

#ifndef CS_DROPSHADOW
#define CS_DROPSHADOW 0x00020000
#endif
#ifndef SPI_GETDROPSHADOW
#define SPI_GETDROPSHADOW 0x1024
#endif
#ifndef SPI_GETFLATMENU
#define SPI_GETFLATMENU 0x1022
#endif
#ifndef COLOR_MENUHILIGHT
#define COLOR_MENUHILIGHT 29
#endif

namespace {

const char kPopupClass[] = "ColorPicker";
const int kArrowWidth = 4;
const int kArrowMargin = 3;

// False also when the call fails, as on a system that does not know the setting, so callers fall
// back to the plain look.
bool SystemFlag(UINT action) {
  BOOL on = FALSE;
  return SystemParametersInfoA(action, 0, &on, 0) && on;
}

// Text output with ETO_OPAQUE and no characters fills the rectangle with the background colour, so
// no brush has to be made. The DC keeps that background colour afterwards.
void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
  SetBkColor(dc, colour);
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void Frame(HDC dc, const RECT& r, COLORREF colour) {
  win::Brush brush(CreateSolidBrush(colour));
  FrameRect(dc, &r, brush);
}

RECT Deflated(RECT r, int dx, int dy) {
  InflateRect(&r, -dx, -dy);
  return r;
}

// The palette popup under the button: painted entries, a tooltip per box, and a
// loop of its own that reads the thread's messages while it holds the capture.
class ColorPopup : public win::Window {
 public:
  explicit ColorPopup(CColorButton& button) : button_(button) {}
  // Close can run twice, here and from Choose, because it clears whatever it has released; this
  // call covers the path where Open fails.
  ~ColorPopup() override { Close(); }

  bool Open();
  // Until the capture goes; then ok() and entry() tell the outcome.
  void Track();
  void Close();

  bool ok() const { return ok_; }
  int entry() const { return highlighted_; }
  uint32_t entryColor() const { return entryColor_; }

 protected:
  win::WindowClass GetWindowClass() const override {
    UINT style = CS_CLASSDC | CS_SAVEBITS | CS_VREDRAW | CS_HREDRAW;
    // The shadow is a class style and so is fixed at registration. Close unregisters the class,
    // which lets the next popup follow a setting changed in the meantime.
    if (SystemFlag(SPI_GETDROPSHADOW)) style |= CS_DROPSHADOW;
    return win::WindowClass{kPopupClass, style, IDC_ARROW, nullptr};
  }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  bool HasDefault() const { return !button_.defaultText.empty(); }
  bool HasCustom() const { return !button_.customText.empty(); }
  RECT EntryRect(int entry) const;
  void Highlight(int entry);
  void OnKey(WPARAM key);
  void End(bool ok);
  void Paint(HDC dc);
  void PaintEntry(HDC dc, int entry);
  POINT ClientPoint(const MSG& msg) const;
  bool PointerMoved(const MSG& msg);

  CColorButton& button_;
  ColorPopupLayout layout_{};
  int highlighted_ = kNoEntry;
  int chosen_ = kNoEntry;
  // The last real colour highlighted, at first the button's own. The custom entry and kNoEntry
  // leave it alone.
  uint32_t entryColor_ = ColorAutomatic;
  bool ok_ = false;
  bool registered_ = false;
  win::Font font_;
  win::UniqueHandle<win::GdiTraits<HPALETTE>> palette_;
  HWND toolTip_ = nullptr;
  POINT pointer_{};  // screen position of the pointer at the last move taken
  COLORREF background_ = 0, highlightFrame_ = 0, highlightFill_ = 0, chosenFill_ = 0, highlightText_ = 0,
           text_ = 0;
};

bool ColorPopup::Open() {
  background_ = GetSysColor(COLOR_MENU);
  highlightFrame_ = GetSysColor(COLOR_HIGHLIGHT);
  highlightFill_ = SystemFlag(SPI_GETFLATMENU) ? GetSysColor(COLOR_MENUHILIGHT) : GetSysColor(COLOR_HIGHLIGHT);
  chosenFill_ = ChosenFill(background_, highlightFrame_);
  highlightText_ = GetSysColor(COLOR_HIGHLIGHTTEXT);
  text_ = GetSysColor(COLOR_MENUTEXT);

  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    font_.Reset(CreateFontIndirectA(&metrics.lfMenuFont));
  }

  // LOGPALETTE already holds one PALETTEENTRY, so room for 39 more is added for the 40 colours: 8
  // + 39 * 4 = 164 bytes.
  std::vector<BYTE> logical(sizeof(LOGPALETTE) + (kPaletteCount - 1) * sizeof(PALETTEENTRY));
  auto* header = reinterpret_cast<LOGPALETTE*>(logical.data());
  header->palVersion = 0x300;
  header->palNumEntries = kPaletteCount;
  auto* entries = reinterpret_cast<PALETTEENTRY*>(logical.data() + offsetof(LOGPALETTE, palPalEntry));
  for (int i = 0; i < kPaletteCount; ++i) {
    entries[i] = PALETTEENTRY{GetRValue(kPalette[i].color), GetGValue(kPalette[i].color),
                              GetBValue(kPalette[i].color), 0};
  }
  palette_.Reset(CreatePalette(header));

  // Text extents in the menu font, for the two text entries.
  SIZE defaultText{0, 0}, customText{0, 0};
  {
    win::WindowDC dc(button_.hwnd());
    win::SelectScope select(dc, font_.Get());
    if (HasDefault()) {
      GetTextExtentPoint32A(dc, button_.defaultText.c_str(), static_cast<int>(button_.defaultText.size()),
                            &defaultText);
    }
    if (HasCustom()) {
      GetTextExtentPoint32A(dc, button_.customText.c_str(), static_cast<int>(button_.customText.size()),
                            &customText);
    }
    // An entry whose text measures nothing still needs a width to exist.
    if (HasDefault() && defaultText.cx <= 0) defaultText.cx = 1;
    if (HasCustom() && customText.cx <= 0) customText.cx = 1;
  }
  layout_ = LayOutColorPopup(defaultText, customText,
                             SIZE{GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE)});

  RECT buttonRect;
  GetWindowRect(button_.hwnd(), &buttonRect);
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  MONITORINFO monitor{sizeof(monitor)};
  if (GetMonitorInfoA(MonitorFromWindow(button_.hwnd(), MONITOR_DEFAULTTONEAREST), &monitor)) work = monitor.rcWork;
  const RECT place = PlaceColorPopup(buttonRect, layout_.window, work);

  // Set before Create, so that Close unregisters the class even when it was registered but the
  // window could not be made.
  registered_ = true;  // Create registers the class
  if (!Create(GetParent(button_.hwnd()), place, "", WS_POPUP, 0)) return false;

  win::UseCommonControls();
  toolTip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd(), nullptr,
                             win::Module::Instance(), nullptr);
  // The tips are an extra: without the tooltip window the popup still works. uFlags stays 0, so
  // each tool is a rectangle of the popup with the box index as its id, and the tooltip learns of
  // the mouse only through the messages Track relays.
  if (toolTip_) {
    for (int i = 0; i < kPaletteCount; ++i) {
      TOOLINFOA tool{};
      tool.cbSize = TTTOOLINFOA_V2_SIZE;
      tool.hwnd = hwnd();
      tool.uId = static_cast<UINT_PTR>(i);
      tool.rect = PaletteBoxRect(layout_, i);
      tool.lpszText = const_cast<char*>(kPalette[i].name);
      SendMessageA(toolTip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }

  // highlighted_ is still kNoEntry, so this entry carries the mark until the pointer or a key
  // highlights one.
  chosen_ = EntryForColor(button_.currentColor, HasDefault(), HasCustom());
  entryColor_ = button_.currentColor;
  // Above its owner and the rest, as a menu is, even when the owner stays on top.
  SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  UpdateWindow(hwnd());
  // The starting position for PointerMoved: a WM_MOUSEMOVE that comes merely because the popup
  // appeared under the pointer then counts as no movement.
  GetCursorPos(&pointer_);
  // Last, since Track runs only as long as the popup has the capture. With it, mouse input over
  // the thread's other windows comes here too, so a click beside the popup can close it.
  SetCapture(hwnd());
  return true;
}

void ColorPopup::Track() {
  MSG msg;
  // Ends after End has released the capture, and equally when the window is destroyed or something
  // else takes the capture; in those last cases ok_ is still false and the popup counts as
  // cancelled.
  while (IsWindow() && GetCapture() == hwnd()) {
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
      break;
    }
    if (toolTip_) SendMessageA(toolTip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    switch (msg.message) {
      case WM_MOUSEMOVE:
        // Only a pointer that really moved: the system also reports one at rest when
        // windows come and go under it, which must not undo a choice made with the keys.
        if (PointerMoved(msg)) Highlight(EntryAt(layout_, ClientPoint(msg)));
        break;
      case WM_LBUTTONUP:
        Highlight(EntryAt(layout_, ClientPoint(msg)));
        // The highlight has just moved to the entry under the pointer, so a release outside the
        // entries gives kNoEntry and cancels.
        End(highlighted_ != kNoEntry);
        break;
      case WM_RBUTTONDOWN:
        End(false);
        break;
      case WM_KEYDOWN:
        // Taken here and not dispatched: the popup is shown without activation, so keys are
        // addressed to the window that has the focus.
        OnKey(msg.wParam);
        break;
      case WM_KEYUP:
        // Dropped, so that the focused window does not see the end of a key press whose start was
        // taken above.
        break;
      default:
        DispatchMessageA(&msg);
        break;
    }
  }
}

POINT ColorPopup::ClientPoint(const MSG& msg) const {
  // These macros keep the sign: under capture the pointer can be left of or above the popup, where
  // client coordinates are negative.
  POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  if (msg.hwnd != hwnd()) MapWindowPoints(msg.hwnd, hwnd(), &p, 1);
  return p;
}

bool ColorPopup::PointerMoved(const MSG& msg) {
  POINT p = ClientPoint(msg);
  ClientToScreen(hwnd(), &p);
  if (p.x == pointer_.x && p.y == pointer_.y) return false;
  pointer_ = p;
  return true;
}

void ColorPopup::End(bool ok) {
  ok_ = ok;
  ReleaseCapture();
}

void ColorPopup::OnKey(WPARAM key) {
  switch (key) {
    case VK_RETURN:
    case VK_SPACE:
      if (highlighted_ != kNoEntry) {
        End(true);
        return;
      }
      [[fallthrough]];
    case VK_ESCAPE:
      entryColor_ = button_.currentColor;
      End(false);
      return;
    case VK_LEFT:
      Highlight(MoveEntry(highlighted_, -1, HasDefault(), HasCustom()));
      return;
    case VK_RIGHT:
      Highlight(MoveEntry(highlighted_, 1, HasDefault(), HasCustom()));
      return;
    case VK_UP:
      Highlight(MoveEntry(highlighted_, -kPaletteColumns, HasDefault(), HasCustom()));
      return;
    case VK_DOWN:
      Highlight(MoveEntry(highlighted_, kPaletteColumns, HasDefault(), HasCustom()));
      return;
    default:
      return;
  }
}

void ColorPopup::Highlight(int entry) {
  if (entry == highlighted_) return;
  const int previous = highlighted_;
  highlighted_ = entry;
  // The chosen entry shows its mark only while nothing else is highlighted.
  for (int e : {previous, entry, chosen_}) {
    // EntryRect gives an empty rectangle for kNoEntry, so none of the three needs a test here.
    const RECT r = EntryRect(e);
    InvalidateRect(hwnd(), &r, FALSE);
  }
  if (entry == kDefaultEntry) entryColor_ = ColorAutomatic;
  if (entry >= 0) entryColor_ = kPalette[entry].color;
  // Live preview: the parent hears of each step, with colorValid false while no entry is
  // highlighted and the colour is still the last one passed. OnClicked puts the old colour back if
  // the choice is cancelled.
  if (button_.trackSelection) {
    button_.currentColor = entryColor_;
    button_.Repaint();
    button_.Notify(ColorSelChange, entry != kNoEntry);
  }
}

RECT ColorPopup::EntryRect(int entry) const {
  if (entry == kDefaultEntry) return layout_.defaultEntry;
  if (entry == kCustomEntry) return layout_.customEntry;
  if (entry >= 0 && entry < kPaletteCount) return PaletteBoxRect(layout_, entry);
  return RECT{0, 0, 0, 0};
}

void ColorPopup::Paint(HDC dc) {
  RECT client;
  GetClientRect(hwnd(), &client);
  FillSolid(dc, client, background_);
  DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
  HPALETTE previous = nullptr;
  // Only devices with a hardware palette need the logical one; elsewhere previous stays null and
  // nothing is put back.
  if ((GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) && palette_) {
    previous = SelectPalette(dc, palette_, FALSE);
    RealizePalette(dc);
  }
  if (HasDefault()) PaintEntry(dc, kDefaultEntry);
  for (int i = 0; i < kPaletteCount; ++i) PaintEntry(dc, i);
  if (HasCustom()) PaintEntry(dc, kCustomEntry);
  if (previous) SelectPalette(dc, previous, FALSE);
}

void ColorPopup::PaintEntry(HDC dc, int entry) {
  const RECT r = EntryRect(entry);
  // One entry at a time is marked: the highlighted one, or else the chosen one.
  const bool showsChosen = entry == chosen_ && highlighted_ == kNoEntry;
  if (entry == highlighted_ || showsChosen) {
    // The mark shows in the outer two pixels of a box: frame at 0, fill at 1. The box's own
    // shadow-coloured frame lies at 2 and its colour begins at 3, both drawn over the fill below.
    Frame(dc, r, highlightFrame_);
    FillSolid(dc, Deflated(r, 1, 1), entry == highlighted_ ? highlightFill_ : chosenFill_);
  } else {
    FillSolid(dc, r, background_);
  }
  if (entry >= 0) {
    const RECT core = Deflated(r, 2, 2);
    Frame(dc, core, GetSysColor(COLOR_BTNSHADOW));
    FillSolid(dc, Deflated(core, 1, 1), kPalette[entry].color);
    return;
  }
  const std::string& text = entry == kDefaultEntry ? button_.defaultText : button_.customText;
  win::SelectScope select(dc, font_.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, entry == highlighted_ ? highlightText_ : text_);
  RECT textRect = r;
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT ColorPopup::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (msg) {
    case WM_PAINT: {
      win::PaintDC dc(hwnd());
      Paint(dc);
      handled = true;
      return 0;
    }
    case WM_ERASEBKGND:
      handled = true;
      return 1;  // painted whole in WM_PAINT
    case WM_MOUSEACTIVATE:
      handled = true;
      return MA_NOACTIVATE;
    default:
      return 0;
  }
}

void ColorPopup::Close() {
  if (toolTip_) {
    DestroyWindow(toolTip_);
    toolTip_ = nullptr;
  }
  // GetCapture returns null when nothing has the capture, which would equal the null handle of a
  // popup that was never made; hence the second test.
  if (GetCapture() == hwnd() && hwnd()) ReleaseCapture();
  Destroy();
  if (registered_) {
    // Comes after Destroy, as a class cannot be unregistered while a window of it exists.
    UnregisterClassA(kPopupClass, win::Module::Instance());
    registered_ = false;
  }
  font_.Reset();
  palette_.Reset();
}

}  // namespace

CColorButton::CColorButton() : defaultColor(GetSysColor(COLOR_APPWORKSPACE)) {}

COLORREF* CColorButton::CustomColors() {
  static COLORREF colors[16] = {
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
  };
  return colors;
}

bool CColorButton::SubclassButton(HWND button) {
  if (!Attach(button)) return false;
  const LONG_PTR style = GetWindowLongPtrA(button, GWL_STYLE);
  // The button type is a number in the low style bits and not a set of flags, so the old type is
  // cleared before BS_OWNERDRAW goes in.
  SetWindowLongPtrA(button, GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
  Repaint();
  return true;
}

void CColorButton::Repaint() {
  if (hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
}

COLORREF CColorButton::ShownColor() const { return currentColor == ColorAutomatic ? defaultColor : currentColor; }

void CColorButton::Notify(UINT code, bool colorValid) {
  if (!hwnd()) return;
  ColorButtonNotification note{};
  note.header.hwndFrom = hwnd();
  note.header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd()));
  note.header.code = code;
  note.colorValid = colorValid ? TRUE : FALSE;
  // As stored: Automatic arrives as ColorAutomatic and not as the defaultColor that the swatch
  // shows.
  note.color = currentColor;
  // Sent and not posted, since note lives on the stack and must outlast the parent's handling of
  // it.
  SendMessageA(GetParent(hwnd()), WM_NOTIFY, note.header.idFrom, reinterpret_cast<LPARAM>(&note));
}

void CColorButton::OnDrawItem(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  const bool pressed = (item.itemState & ODS_SELECTED) || popupActive;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  RECT r = item.rcItem;
  DrawFrameControl(dc, &r, DFC_BUTTON,
                   DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0));
  const int edgeX = GetSystemMetrics(SM_CXEDGE), edgeY = GetSystemMetrics(SM_CYEDGE);
  RECT content = Deflated(item.rcItem, edgeX, edgeY);
  if (pressed) OffsetRect(&content, 1, 1);
  if (item.itemState & ODS_FOCUS) {
    const RECT focus = Deflated(content, 1, 1);
    DrawFocusRect(dc, &focus);
  }
  content = Deflated(content, edgeX, edgeY);

  // The arrow at the right end, an etched line left of it.
  const int arrowLeft = content.right - kArrowWidth - 2 * kArrowMargin;
  const int ax = arrowLeft + kArrowMargin, ay = content.top + (content.bottom - content.top - 2) / 2;
  const COLORREF arrowColour = disabled ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0);
  {
    win::Pen pen(CreatePen(PS_SOLID, 1, arrowColour));
    win::Brush brush(CreateSolidBrush(arrowColour));
    win::SelectScope selectPen(dc, pen.Get());
    win::SelectScope selectBrush(dc, brush.Get());
    POINT arrow[4] = {{ax, ay}, {ax + kArrowWidth - 1, ay}, {ax + 2, ay + 1}, {ax + 1, ay + 1}};
    Polygon(dc, arrow, 4);
  }
  RECT line{arrowLeft, content.top, arrowLeft + 2, content.bottom};
  DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);

  if (disabled) return;
  RECT swatch{content.left, content.top, arrowLeft - 2, content.bottom};
  if (swatch.right <= swatch.left) return;
  FillSolid(dc, swatch, ShownColor());
  Frame(dc, swatch, RGB(0, 0, 0));
}

bool CColorButton::Choose() {
  ColorPopup popup(*this);
  if (!popup.Open()) return false;
  popup.Track();
  const bool ok = popup.ok();
  const int entry = popup.entry();
  const uint32_t entryColor = popup.entryColor();
  // Closed before the colour dialog opens, as the topmost popup would lie over it.
  popup.Close();
  if (!ok || !hwnd()) return false;
  if (entry != kCustomEntry) {
    currentColor = entryColor;
    return true;
  }
  CHOOSECOLORA dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = hwnd();
  // The dialog starts from the colour the swatch shows: "Automatic" is no colour.
  dialog.rgbResult = ShownColor();
  dialog.lpCustColors = CustomColors();
  dialog.Flags = CC_FULLOPEN | CC_ANYCOLOR | CC_RGBINIT;
  if (!ChooseColorA(&dialog)) return false;
  currentColor = dialog.rgbResult;
  return true;
}

void CColorButton::OnClicked() {
  popupActive = true;
  Repaint();
  Notify(ColorDropDown, true);
  // Read after ColorDropDown, so a colour the parent sets while handling that notification is the
  // one to go back to on cancel.
  const uint32_t old = currentColor;
  const bool ok = Choose();
  popupActive = false;
  if (!hwnd()) return;  // the button went while the popup was open
  if (ok) {
    if (currentColor != old) Notify(ColorSelChange, true);
    Notify(ColorCloseUp, true);
    Notify(ColorSelEndOk, true);
  } else {
    // Without trackSelection a cancelled choice has not touched currentColor. With it, say black
    // highlighted over an old red, red is restored and reported before the closing notifications.
    if (trackSelection && currentColor != old) {
      currentColor = old;
      Notify(ColorSelChange, true);
    }
    Notify(ColorCloseUp, true);
    Notify(ColorSelEndCancel, true);
  }
  Repaint();
}

LRESULT CColorButton::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (msg) {
    case kReflected + WM_DRAWITEM:
      OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      handled = true;
      return TRUE;
    case kReflected + WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) {
        handled = true;
        OnClicked();
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      // An owner-drawn button takes a quick second click for a double click and
      // reports no click at its release; here it is a press like any other.
      handled = true;
      return CallOriginal(WM_LBUTTONDOWN, wParam, lParam);
    case WM_MOUSEMOVE:
      if (!mouseOver) {
        mouseOver = true;
        TRACKMOUSEEVENT track{sizeof(track)};
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = hwnd();
        // A request for WM_MOUSELEAVE serves only once, so it is made again each time the pointer
        // enters, which mouseOver detects.
        _TrackMouseEvent(&track);
        Repaint();
      }
      return 0;
    case WM_MOUSELEAVE:
      mouseOver = false;
      Repaint();
      return 0;
    default:
      return 0;
  }
}
