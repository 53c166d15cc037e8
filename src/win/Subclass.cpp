/*
 * Routes a window's messages through an object by replacing the window procedure and storing the
 * object in a window property. SubclassProc looks the object up, offers it the message through
 * HandleGuarded, and calls the original procedure if it was not handled. Reflect lets a parent
 * pass WM_COMMAND and WM_DRAWITEM back to the control's object. One object serves one window at a
 * time, until Detach.
 */
#include "win/Subclass.h"

namespace win {

namespace {
const char kProp[] = "QsSubclass";
}

Subclass::~Subclass() { Detach(); }

bool Subclass::Attach(HWND control) {
  if (hwnd_ || !control || !IsWindow(control)) return false;
  hwnd_ = control;
  // Set before the procedure is swapped: without the property, SubclassProc would send messages to
  // DefWindowProcA and bypass the control's own procedure.
  SetPropA(control, kProp, this);
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass::SubclassProc)));
  return original_ != nullptr;
}

void Subclass::Detach() {
  if (!hwnd_) return;
  if (IsWindow(hwnd_)) {
    // The reverse order of Attach, for the same reason.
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

bool Subclass::Reflect(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  HWND control = nullptr;
  if (msg == WM_COMMAND) {
    control = reinterpret_cast<HWND>(lParam);
  } else if (msg == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // For a menu item, hwndItem holds a menu handle, not a window.
    if (item->CtlType != ODT_MENU) control = item->hwndItem;
  }
  // Only controls of this thread: the object behind another thread's is not ours to call.
  if (!control || GetWindowThreadProcessId(control, nullptr) != GetCurrentThreadId()) return false;
  Subclass* self = static_cast<Subclass*>(GetPropA(control, kProp));
  if (!self || self->hwnd_ != control) return false;
  bool handled = false;
  // The offset lets HandleMessage tell a reflected message from one sent to the control itself.
  result = self->HandleGuarded(kReflected + msg, wParam, lParam, handled);
  return handled;
}

LRESULT Subclass::HandleGuarded(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  try {
    return HandleMessage(msg, wParam, lParam, handled);
  } catch (...) {
    handled = true;  // a handler that throws drops its message; the control goes on
    return 0;
  }
}

LRESULT CALLBACK Subclass::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Subclass* self = static_cast<Subclass*>(GetPropA(hwnd, kProp));
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  bool handled = false;
  LRESULT result = self->HandleGuarded(msg, wParam, lParam, handled);
  if (!handled) result = self->CallOriginal(msg, wParam, lParam);
  // Comes after CallOriginal, since Detach clears original_ and hwnd_, which that call needs.
  if (msg == WM_NCDESTROY) self->Detach();
  return result;
}

}  // namespace win
