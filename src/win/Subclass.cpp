#include "win/Subclass.h"

namespace win {

namespace {
const char kProp[] = "QsSubclass";
}

Subclass::~Subclass() { Detach(); }

bool Subclass::Attach(HWND control) {
  if (hwnd_ || !control || !IsWindow(control)) return false;
  hwnd_ = control;
  SetPropA(control, kProp, this);
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass::SubclassProc)));
  return original_ != nullptr;
}

void Subclass::Detach() {
  if (!hwnd_) return;
  if (IsWindow(hwnd_)) {
    SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    RemovePropA(hwnd_, kProp);
  }
  hwnd_ = nullptr;
  original_ = nullptr;
}

LRESULT Subclass::HandleMessage(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

LRESULT Subclass::CallOriginal(UINT msg, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcA(original_, hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK Subclass::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Subclass* self = static_cast<Subclass*>(GetPropA(hwnd, kProp));
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  bool handled = false;
  LRESULT result = 0;
  try {
    result = self->HandleMessage(msg, wParam, lParam, handled);
  } catch (...) {
    handled = true;  // a handler that throws drops its message; the control goes on
    result = 0;
  }
  if (!handled) result = self->CallOriginal(msg, wParam, lParam);
  if (msg == WM_NCDESTROY) self->Detach();
  return result;
}

}  // namespace win
