/*
 * Ties a window to its object through GWLP_USERDATA. Create passes the object as the creation
 * parameter and WindowProc stores it at WM_NCCREATE. From then on messages go to HandleMessage,
 * and those left unhandled to DefWindowProcA, until WM_NCDESTROY cuts the tie and OnFinalMessage
 * runs.
 */
#include "win/Window.h"

#include "win/Barrier.h"
#include "win/Module.h"

namespace win {

Window::~Window() {
  // A window that outlives its object must not route into freed memory.
  if (hwnd_ && ::IsWindow(hwnd_)) {
    // Cleared first, so the messages DestroyWindow sends go straight to DefWindowProcA: the
    // derived part is already gone here, and neither HandleMessage nor OnFinalMessage is called.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

HWND Window::Create(HWND parent, const RECT& rect, const char* title, DWORD style, DWORD exStyle,
                    HMENU menuOrId) {
  if (hwnd_) return nullptr;
  const WindowClass cls = GetWindowClass();
  HINSTANCE instance = Module::Instance();
  WNDCLASSEXA existing{sizeof(existing)};
  // A class already registered under this name is used as it is; other values from GetWindowClass
  // for the same name change nothing.
  if (!GetClassInfoExA(instance, cls.name, &existing)) {
    WNDCLASSEXA wc{sizeof(wc)};
    wc.style = cls.style;
    wc.lpfnWndProc = &Window::WindowProc;
    wc.hInstance = instance;
    wc.hCursor = cls.cursor ? LoadCursorA(nullptr, cls.cursor) : nullptr;
    wc.hbrBackground = cls.background;
    wc.lpszClassName = cls.name;
    if (!RegisterClassExA(&wc)) return nullptr;
  }
  return CreateWindowExA(exStyle, cls.name, title, style, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, parent, menuOrId, instance, this);
}

bool Window::Destroy() {
  if (!hwnd_ || !::IsWindow(hwnd_)) return false;
  destroying_ = true;
  const bool destroyed = DestroyWindow(hwnd_) != FALSE;
  destroying_ = false;
  return destroyed;
}

LRESULT Window::HandleMessage(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

LRESULT CALLBACK Window::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* self = reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self && msg == WM_NCCREATE) {
    self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    // Set before CreateWindowExA returns, so handlers of the creation messages can already use
    // hwnd().
    self->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  if ((msg == WM_DESTROY || msg == WM_NCDESTROY) && self->endOnlyThroughDestroy_ && !self->destroying_) return 0;

  bool handled = false;
  LRESULT result = 0;
  try {
    result = self->HandleMessage(msg, wParam, lParam, handled);
  } catch (...) {
    handled = true;  // a handler that throws drops its message; the window goes on
    result = 0;
  }
  if (!handled) result = DefWindowProcA(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    // Cleared before OnFinalMessage, so Create accepts the object again from there on.
    self->hwnd_ = nullptr;
    Guarded([&] { self->OnFinalMessage(hwnd); });
  }
  return result;
}

}  // namespace win
