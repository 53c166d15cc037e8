/*
 * Shows one line of text in a layered popup and takes it away again, driven by window messages and
 * three timers. Show measures the text, places and reveals the window and starts the display
 * timer; when that fires, OnTimer either hides the window or starts the fade timer, which lowers
 * the opacity until HideNow. ShowOnSignal only stores its text, and ShowPending passes it to Show
 * when the kShowPending message or the pending timer arrives. Show, HideNow and a hovering cursor
 * all go through KillTimers, which cancels countdown, fade and stored text together.
 */
#include "notify/PopupAlarmWindow.h"

#include <windowsx.h>

#include <cstring>
#include <stdexcept>

#include "notify/PopupPlacement.h"
#include "settings/Settings.h"

bool PopupAlarmWindow::hasRememberedPosition = false;
RECT PopupAlarmWindow::rememberedRect = {0, 0, 0, 0};

HFONT CreatePopupFont(const std::string& faceName, int height, bool bold, bool italic, bool underline) {
  LOGFONTA lf;
  std::memset(&lf, 0, sizeof(lf));
  lf.lfHeight = height;
  if (bold) lf.lfWeight = FW_BOLD;
  lf.lfItalic = italic ? TRUE : FALSE;
  lf.lfUnderline = underline ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  // A longer face name is cut to 31 characters plus the terminating null, the most the structure
  // holds.
  lstrcpynA(lf.lfFaceName, faceName.c_str(), LF_FACESIZE);
  return CreateFontIndirectA(&lf);
}

namespace {

// GradientFill takes 16-bit channels with the intensity in the high byte: 51 (0x33) becomes
// 0x3300.
COLOR16 Channel16(BYTE value) { return static_cast<COLOR16>(value << 8); }

}  // namespace

PopupAlarmWindow::PopupAlarmWindow() : font(CreatePopupFont("Lucida Sans", 180, false, false, false)) {}

PopupAlarmWindow::~PopupAlarmWindow() = default;

win::WindowClass PopupAlarmWindow::GetWindowClass() const {
  return win::WindowClass{"QsPopupAlarmWindow", kClassStyle, IDC_ARROW,
                          reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))};
}

HWND PopupAlarmWindow::CreateHidden() {
  const RECT empty{0, 0, 0, 0};
  return Create(nullptr, empty, nullptr, kStyle, kExStyle);
}

// A popup already on screen is neither measured nor repainted here; the next Show sizes the window
// with the new font.
void PopupAlarmWindow::SetFont(const std::string& faceName, int height, bool bold, bool italic, bool underline) {
  font.Reset(CreatePopupFont(faceName, height, bold, italic, underline));
}

void PopupAlarmWindow::Show(const std::string& newText) {
  if (!IsWindow()) throw std::runtime_error("you should create a window first");
  // A countdown or fade of an earlier showing must not reach this one, also when
  // the window was hidden without stopping them.
  KillTimers();
  // Hidden first, so the old showing is never seen at the new size or place. The text is set
  // before CalcWindowRect, which measures it.
  if (IsWindowVisible(hwnd())) ShowWindow(hwnd(), SW_HIDE);
  text = newText;
  const RECT rect = CalcWindowRect();
  MoveWindow(hwnd(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  SetShownOpacity();
  BeforeShow();
  dragging = false;
  // On top of the other topmost windows (the quick help card, say), and shown
  // without activation: the window the user works in keeps the keyboard.
  SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
  SetTimer(hwnd(), kDisplayTimer, static_cast<UINT>(showTimeMs), nullptr);
}

// An earlier popup stays on screen meanwhile. A second call before the signal replaces text and
// serial and restarts the wait, since SetTimer with the same id resets that timer.
void PopupAlarmWindow::ShowOnSignal(const std::string& newText, unsigned serial, UINT boundMs) {
  if (!IsWindow()) throw std::runtime_error("you should create a window first");
  pending = true;
  pendingSerial = serial;
  pendingText = newText;
  SetTimer(hwnd(), kPendingTimer, boundMs, nullptr);
}

void PopupAlarmWindow::ShowPending() {
  if (!pending) return;
  const std::string shown = pendingText;  // Show clears it
  Show(shown);
}

void PopupAlarmWindow::HideNow() {
  if (!IsWindow()) return;
  KillTimers();
  ShowWindow(hwnd(), SW_HIDE);
}

RECT PopupAlarmWindow::CalcWindowRect() {
  SIZE extent{0, 0};
  {
    // The popup's font must be selected while measuring, or the extent would be that of the device
    // context's current font.
    win::WindowDC dc(hwnd());
    win::SelectScope select(dc, font.Get());
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  }
  // This is the work area of the primary monitor, without the taskbar. The window adds 50 to the
  // text width and 25 to its height, so a text of 200 by 40 gives 250 by 65.
  RECT workArea{0, 0, 0, 0};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
  return PlacePopup(extent.cx + 50, extent.cy + 25, workArea, placement,
                    hasRememberedPosition ? &rememberedRect : nullptr);
}

namespace {
COLORREF Drawn(COLORREF color, COLORREF automatic) { return color == ColorAutomatic ? automatic : color; }
}  // namespace

void PopupAlarmWindow::PaintBackground(HDC dc, const RECT& rect) {
  const COLORREF firstColor = Drawn(this->firstColor, kFirstColor);
  const COLORREF secondColor = Drawn(this->secondColor, kSecondColor);
  if (gradient) {
    // Two opposite corners describe the rectangle. In vertical mode the colour changes from the
    // first vertex's at the top to the second's at the bottom.
    TRIVERTEX vertices[2] = {};
    vertices[0].x = rect.left;
    vertices[0].y = rect.top;
    vertices[0].Red = Channel16(GetRValue(firstColor));
    vertices[0].Green = Channel16(GetGValue(firstColor));
    vertices[0].Blue = Channel16(GetBValue(firstColor));
    vertices[1].x = rect.right;
    vertices[1].y = rect.bottom;
    vertices[1].Red = Channel16(GetRValue(secondColor));
    vertices[1].Green = Channel16(GetGValue(secondColor));
    vertices[1].Blue = Channel16(GetBValue(secondColor));
    GRADIENT_RECT mesh{0, 1};
    GradientFill(dc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
  } else {
    // The current pen draws the frame: the default pen gives one black pixel.
    win::Brush brush(CreateSolidBrush(firstColor));
    win::SelectScope select(dc, brush.Get());
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  }
  DrawContent(dc, rect);
}

void PopupAlarmWindow::DrawContent(HDC dc, const RECT& rect) {
  win::SelectScope select(dc, font.Get());
  // Without this, DrawTextA would fill the box behind the letters with the background colour and
  // cover the gradient.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, Drawn(fontColor, kFontColor));
  RECT r = rect;
  // A name is drawn as it is written: "&" is no mnemonic prefix here.
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void PopupAlarmWindow::KillTimers() {
  KillTimer(hwnd(), kFadeTimer);
  KillTimer(hwnd(), kDisplayTimer);
  KillTimer(hwnd(), kPendingTimer);
  // KillTimer leaves a WM_TIMER already posted in the queue, and a kShowPending message may be
  // there too; with this flag cleared, either finds nothing to show.
  pending = false;
}

void PopupAlarmWindow::SetOpacity(BYTE level) { SetLayeredWindowAttributes(hwnd(), 0, level, LWA_ALPHA); }

void PopupAlarmWindow::SetShownOpacity() {
  if (fading) {
    // The fade starts from this level, so it is reset at each showing and whenever the cursor
    // leaves.
    alpha = kShownAlpha;
    SetOpacity(kShownAlpha);
  } else {
    SetOpacity(kOpaqueAlpha);
  }
}

void PopupAlarmWindow::OnTimer(UINT_PTR id) {
  if (id == kPendingTimer) {
    ShowPending();
  } else if (id == kDisplayTimer) {
    // Windows timers repeat until killed, and the countdown must fire once only. The fade timer is
    // left repeating, one step a tick, until NextFadeStep reports the end.
    KillTimer(hwnd(), kDisplayTimer);
    if (fading) {
      SetTimer(hwnd(), kFadeTimer, kFadeIntervalMs, nullptr);
    } else {
      HideNow();
    }
  } else if (id == kFadeTimer) {
    const FadeStep step = NextFadeStep(alpha);
    alpha = step.alpha;
    SetOpacity(alpha);
    if (step.finished) {
      KillTimer(hwnd(), kFadeTimer);
      HideNow();
    }
  }
}

// With the press at client x 10 and the cursor now at 14, the window moves 4 to the right, which
// puts the cursor back at client x 10. The next move is therefore measured from the same
// dragStart.
void PopupAlarmWindow::OnMouseMove(POINT cursor) {
  if (dragging) {
    RECT rect;
    GetWindowRect(hwnd(), &rect);
    // Both points are client coordinates; the window follows the cursor, so they stay valid.
    OffsetRect(&rect, cursor.x - dragStart.x, cursor.y - dragStart.y);
    MoveWindow(hwnd(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    if (rememberDragPosition) {
      hasRememberedPosition = true;
      GetWindowRect(hwnd(), &rememberedRect);
    }
    return;
  }
  // Held under the cursor: opaque, no countdown, until the cursor leaves.
  KillTimers();
  SetOpacity(kOpaqueAlpha);
  // A leave request is used up by the WM_MOUSELEAVE it produces, so it is made again on moves over
  // the window; without it the countdown would never restart.
  TRACKMOUSEEVENT track{sizeof(track)};
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = hwnd();
  track.dwHoverTime = 0;
  TrackMouseEvent(&track);
}

void PopupAlarmWindow::OnMouseLeave() {
  // During a drag the cursor can outrun the window, and that must not start the countdown.
  if (dragging) return;
  SetShownOpacity();
  SetTimer(hwnd(), kDisplayTimer, static_cast<UINT>(showTimeMs), nullptr);
}

LRESULT PopupAlarmWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (msg) {
    case WM_PAINT: {
      win::PaintDC dc(hwnd());
      RECT client;
      GetClientRect(hwnd(), &client);
      PaintBackground(dc, client);
      handled = true;
      return 0;
    }
    case WM_TIMER:
      OnTimer(wParam);
      handled = true;
      return 0;
    case kShowPending:
      // The difference is taken unsigned and read as signed, so the order holds when the serial
      // wraps. Waiting for 5, signal 4 gives -1 and is ignored, while 7 gives 2 and shows; waiting
      // for 0xFFFFFFFF, signal 0 gives 1 and shows.
      if (pending && static_cast<int>(static_cast<unsigned>(wParam) - pendingSerial) >= 0) ShowPending();
      handled = true;
      return 0;
    case WM_NCHITTEST:
      // All client area: the system never moves the window by itself.
      handled = true;
      return HTCLIENT;
    case WM_LBUTTONDOWN:
      // The GET_X and GET_Y macros keep the sign: under capture, positions left of or above the
      // window are negative.
      dragStart = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      dragging = true;
      // Capture keeps the moves and the button release coming when the cursor is outside the
      // window.
      SetCapture(hwnd());
      handled = true;
      return 0;
    case WM_LBUTTONUP:
      dragging = false;
      ReleaseCapture();
      handled = true;
      return 0;
    case WM_CAPTURECHANGED:
      // Another window taking the capture ends the drag, as no button release may arrive here
      // afterwards.
      if (reinterpret_cast<HWND>(lParam) != hwnd()) dragging = false;
      handled = true;
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      handled = true;
      return 0;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      handled = true;
      return 0;
    default:
      return 0;
  }
}
