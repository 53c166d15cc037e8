/*
 * Makes a subclassed static control behave as a link. Attach hooks the control and derives an
 * underlined font from the one it already uses; from then on its messages pass through
 * HandleMessage. TextRect measures the text in that font for painting, the cursor and the click
 * test, so all three agree on the live area. An Open that succeeds sets visited_, which stays set
 * and changes the text colour.
 */
#include "win/HyperLink.h"

#include <shellapi.h>

#include <vector>

#include "win/OnFirstUse.h"

namespace win {

bool HyperLink::Attach(HWND control, const std::string& target) {
  if (!Subclass::Attach(control)) return false;
  target_ = target;
  // Clicks and keyboard focus need SS_NOTIFY and a tab stop.
  SetWindowLongPtrA(control, GWL_STYLE, GetWindowLongPtrA(control, GWL_STYLE) | SS_NOTIFY | WS_TABSTOP);
  LOGFONTA lf{};
  HFONT base = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
  // A null answer to WM_GETFONT means the control was given no font, so the stock GUI font serves
  // as the model.
  GetObjectA(base ? static_cast<HGDIOBJ>(base) : GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  lf.lfUnderline = TRUE;
  font_.Reset(CreateFontIndirectA(&lf));
  InvalidateRect(control, nullptr, TRUE);
  return true;
}

bool HyperLink::Open() const {
  if (target_.empty()) return false;
  UseCom();  // the shell may hand the target to an extension
  // ShellExecuteA reports success as a value above 32; lower ones are error codes.
  return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", target_.c_str(), nullptr, nullptr,
                                                 SW_SHOWNORMAL)) > 32;
}

RECT HyperLink::TextRect(HDC dc) const {
  RECT client;
  GetClientRect(hwnd(), &client);
  const int length = GetWindowTextLengthA(hwnd());
  // One extra character for the terminating null, which also keeps the buffer non-empty when the
  // control has no text.
  std::vector<char> text(length + 1);
  GetWindowTextA(hwnd(), text.data(), length + 1);
  SelectScope font(dc, font_.Get());
  SIZE size{};
  GetTextExtentPoint32A(dc, text.data(), length, &size);
  const LONG_PTR style = GetWindowLongPtrA(hwnd(), GWL_STYLE);
  RECT r = client;
  if ((style & SS_TYPEMASK) == SS_CENTER) {
    // With a client 200 wide and text 80 wide, left is 60 and right becomes 140.
    r.left = client.left + (client.right - client.left - size.cx) / 2;
  } else if ((style & SS_TYPEMASK) == SS_RIGHT) {
    r.left = client.right - size.cx;
  }
  r.right = r.left + size.cx;
  r.bottom = r.top + size.cy;
  return r;
}

void HyperLink::Paint(HDC dc) {
  RECT client;
  GetClientRect(hwnd(), &client);
  HWND parent = GetParent(hwnd());
  // The parent picks the background, as it does for an ordinary static control. It may also set
  // colours on dc, so the link's own are set afterwards.
  HBRUSH background = reinterpret_cast<HBRUSH>(
      SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd())));
  FillRect(dc, &client, background ? background : GetSysColorBrush(COLOR_BTNFACE));
  const int length = GetWindowTextLengthA(hwnd());
  std::vector<char> text(length + 1);
  GetWindowTextA(hwnd(), text.data(), length + 1);
  RECT r = TextRect(dc);
  SelectScope font(dc, font_.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, visited_ ? RGB(128, 0, 128) : RGB(0, 0, 255));
  // DT_NOPREFIX draws an ampersand as it stands, matching the width TextRect measured.
  DrawTextA(dc, text.data(), length, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  if (GetFocus() == hwnd()) DrawFocusRect(dc, &r);
}

LRESULT HyperLink::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (msg) {
    case WM_PAINT: {
      handled = true;
      PaintDC dc(hwnd());
      Paint(dc);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The repaint adds or removes the focus rectangle; the original procedure still gets the
      // message.
      InvalidateRect(hwnd(), nullptr, TRUE);
      break;
    case WM_GETDLGCODE:
      handled = true;
      return DLGC_WANTCHARS;
    case WM_SETCURSOR: {
      POINT pt;
      // WM_SETCURSOR carries no coordinates, so the pointer is asked for and converted to client
      // ones.
      GetCursorPos(&pt);
      ScreenToClient(hwnd(), &pt);
      WindowDC dc(hwnd());
      RECT r = TextRect(dc);
      handled = true;
      SetCursor(LoadCursorA(nullptr, PtInRect(&r, pt) ? IDC_HAND : IDC_ARROW));
      return TRUE;
    }
    case WM_LBUTTONUP: {
      // The casts keep the sign: 0xFFFF is -1, not 65535.
      POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      WindowDC dc(hwnd());
      RECT r = TextRect(dc);
      if (PtInRect(&r, pt)) {
        handled = true;
        // Open stands first so that it runs on every click, and a later failure does not clear
        // visited_.
        visited_ = Open() || visited_;
        InvalidateRect(hwnd(), nullptr, TRUE);
        return 0;
      }
      break;
    }
    case WM_CHAR:
      if (wParam == VK_RETURN || wParam == VK_SPACE) {
        handled = true;
        visited_ = Open() || visited_;
        InvalidateRect(hwnd(), nullptr, TRUE);
        return 0;
      }
      break;
    default:
      break;
  }
  handled = false;
  return 0;
}

}  // namespace win
