/*
 * Ties a C++ object to a system dialog window. DoModal and Create pass the object as the creation
 * parameter; DialogProc stores it in DWLP_USER at WM_INITDIALOG and from then on routes messages
 * to the virtual HandleMessage, until WM_NCDESTROY breaks the tie. hwnd_ is set only between those
 * two messages.
 */
#include "win/Dialog.h"

#include "win/Barrier.h"
#include "win/Module.h"
#include "win/OnFirstUse.h"

namespace win {

Dialog::~Dialog() {
  if (hwnd_ && ::IsWindow(hwnd_) && !modal_) {
    // Cut the tie first: DestroyWindow sends messages synchronously, and they must not reach an
    // object whose derived part is already gone. OnFinalMessage is therefore not called on this
    // path.
    SetWindowLongPtrA(hwnd_, DWLP_USER, 0);
    DestroyWindow(hwnd_);
  }
}

INT_PTR Dialog::DoModal(HWND parent) {
  // One window per object at a time; after WM_NCDESTROY it can be shown again.
  if (hwnd_) return -1;
  modal_ = true;
  UseCommonControls();  // the template may hold some
  return DialogBoxParamA(Module::Instance(), MAKEINTRESOURCEA(templateId_), parent, &Dialog::DialogProc,
                         reinterpret_cast<LPARAM>(this));
}

HWND Dialog::Create(HWND parent) {
  if (hwnd_) return nullptr;
  modal_ = false;
  UseCommonControls();
  return CreateDialogParamA(Module::Instance(), MAKEINTRESOURCEA(templateId_), parent, &Dialog::DialogProc,
                            reinterpret_cast<LPARAM>(this));
}

bool Dialog::Destroy() {
  if (!hwnd_ || !::IsWindow(hwnd_)) return false;
  return DestroyWindow(hwnd_) != FALSE;
}

void Dialog::EndDialog(INT_PTR result) {
  if (hwnd_) ::EndDialog(hwnd_, result);
}

void Dialog::CenterWindow(HWND parent) {
  RECT self;
  GetWindowRect(hwnd_, &self);
  RECT area;
  if (parent && ::IsWindow(parent) && IsWindowVisible(parent) && !IsIconic(parent)) {
    GetWindowRect(parent, &area);
  } else {
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  }
  const int w = self.right - self.left, h = self.bottom - self.top;
  // A parent from 100 to 500 and a dialog 200 wide give x = (600 - 200) / 2 = 200.
  int x = (area.left + area.right - w) / 2;
  int y = (area.top + area.bottom - h) / 2;
  // Keep the whole dialog inside the work area of its monitor.
  MONITORINFO mi{sizeof(mi)};
  if (GetMonitorInfoA(MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST), &mi)) {
    if (x + w > mi.rcWork.right) x = mi.rcWork.right - w;
    if (y + h > mi.rcWork.bottom) y = mi.rcWork.bottom - h;
    // Left and top are checked last, so a dialog larger than the work area keeps its title bar
    // corner visible.
    if (x < mi.rcWork.left) x = mi.rcWork.left;
    if (y < mi.rcWork.top) y = mi.rcWork.top;
  }
  SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR Dialog::HandleMessage(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

INT_PTR DialogProcAnswer(HWND hwnd, UINT msg, bool handled, INT_PTR result) {
  if (!handled) return FALSE;
  if (DialogReturnsDirectly(msg)) return result;
  // Other messages return TRUE for "handled" and leave their real result in this slot, where the
  // system fetches it.
  SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result);
  return TRUE;
}

bool DialogReturnsDirectly(UINT msg) {
  switch (msg) {
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
      return true;
    default:
      return false;
  }
}

INT_PTR CALLBACK Dialog::DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Dialog* self = reinterpret_cast<Dialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
  if (!self && msg == WM_INITDIALOG) {
    self = reinterpret_cast<Dialog*>(lParam);
    self->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
  }
  // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when no object is known yet.
  if (!self) return FALSE;

  bool handled = false;
  INT_PTR result = 0;
  try {
    result = self->HandleMessage(msg, wParam, lParam, handled);
  } catch (...) {
    handled = true;  // a handler that throws drops its message; the dialog goes on
    result = 0;
  }
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, DWLP_USER, 0);
    // Cleared before OnFinalMessage, and self is not used after it, so an override may delete the
    // object.
    self->hwnd_ = nullptr;
    Guarded([&] { self->OnFinalMessage(hwnd); });
    return FALSE;
  }
  return DialogProcAnswer(hwnd, msg, handled, result);
}

}  // namespace win
