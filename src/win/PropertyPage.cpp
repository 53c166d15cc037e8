#include "win/PropertyPage.h"

#include "win/Barrier.h"
#include "win/Dialog.h"
#include "win/Module.h"
#include "win/OnFirstUse.h"

namespace win {

PropertyPage::PropertyPage(UINT templateId, std::string title) : templateId_(templateId), title_(std::move(title)) {}

PropertyPage::~PropertyPage() {
  // A page window that outlives its object must not route into freed memory; the
  // sheet destroys it.
  if (hwnd_ && ::IsWindow(hwnd_)) SetWindowLongPtrA(hwnd_, DWLP_USER, 0);
}

HPROPSHEETPAGE PropertyPage::CreatePage() {
  PROPSHEETPAGEA page{};
  page.dwSize = sizeof(page);
  page.dwFlags = PSP_USETITLE;
  page.hInstance = Module::Instance();
  page.pszTemplate = MAKEINTRESOURCEA(templateId_);
  page.pszTitle = title_.c_str();
  page.pfnDlgProc = &PropertyPage::PageProc;
  page.lParam = reinterpret_cast<LPARAM>(this);
  return CreatePropertySheetPageA(&page);
}

INT_PTR PropertyPage::HandleMessage(UINT msg, WPARAM wParam, LPARAM, bool& handled) {
  switch (msg) {
    case WM_INITDIALOG:
      OnInitDialog();
      handled = true;
      return TRUE;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      handled = true;
      return 0;
    default:
      handled = false;
      return 0;
  }
}

bool PropertyPage::AddToolTip(int controlId, const char* text) {
  HWND control = Item(controlId);
  if (!control) return false;
  if (!toolTip_) {
    UseCommonControls();
    toolTip_ =
        CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, Module::Instance(), nullptr);
    if (!toolTip_) return false;
    // Several lines for the longer hints.
    SendMessageA(toolTip_, TTM_SETMAXTIPWIDTH, 0, 300);
  }
  TOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = hwnd_;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<char*>(text);  // the tooltip keeps a copy
  return SendMessageA(toolTip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE;
}

bool PropertyPage::SetToolTipText(int controlId, const char* text) {
  HWND control = Item(controlId);
  if (!control || !toolTip_) return false;
  TOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.hwnd = hwnd_;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<char*>(text);
  SendMessageA(toolTip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
  return true;
}

INT_PTR PropertyPage::OnNotify(const NMHDR& header, bool& handled) {
  // Only the sheet's own notifications; the controls' come from their windows.
  if (header.hwndFrom != Sheet()) return 0;
  switch (header.code) {
    case PSN_SETACTIVE:
      handled = true;
      OnSetActive();
      return 0;  // this page is shown
    case PSN_KILLACTIVE:
      handled = true;
      return OnKillActive() ? FALSE : TRUE;
    case PSN_APPLY:
      handled = true;
      return OnApply();
    default:
      return 0;
  }
}

INT_PTR CALLBACK PropertyPage::PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PropertyPage* self = reinterpret_cast<PropertyPage*>(GetWindowLongPtrA(hwnd, DWLP_USER));
  if (!self && msg == WM_INITDIALOG) {
    // lParam is the sheet's copy of the page record, which carries the object.
    self = reinterpret_cast<PropertyPage*>(reinterpret_cast<const PROPSHEETPAGEA*>(lParam)->lParam);
    self->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
  }
  if (!self) return FALSE;

  bool handled = false;
  INT_PTR result = 0;
  try {
    if (msg == WM_NOTIFY) result = self->OnNotify(*reinterpret_cast<const NMHDR*>(lParam), handled);
    if (!handled) result = self->HandleMessage(msg, wParam, lParam, handled);
  } catch (...) {
    // A handler that throws drops its message; a page notification then keeps the
    // user where they are rather than letting a half-written page through.
    handled = true;
    result = 0;
    if (msg == WM_NOTIFY) {
      const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
      if (code == PSN_KILLACTIVE) result = TRUE;
      if (code == PSN_APPLY) result = PSNRET_INVALID_NOCHANGEPAGE;
    }
  }
  if (msg == WM_DESTROY && self->toolTip_) {
    DestroyWindow(self->toolTip_);
    self->toolTip_ = nullptr;
  }
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, DWLP_USER, 0);
    self->hwnd_ = nullptr;
    return FALSE;
  }
  return DialogProcAnswer(hwnd, msg, handled, result);
}

}  // namespace win
