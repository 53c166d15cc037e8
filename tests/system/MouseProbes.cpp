/*
 * Sends mouse and key input through SendInput and records what arrives at test windows. Gestures
 * are built from single absolute events, each carrying its screen point. MouseLogWindow routes the
 * messages of a plain window or a real dialog into one shared log, finding its object through a
 * pointer stored in the window. PointerEchoGuard keeps a mouse hook alive on a separate thread for
 * as long as the object exists.
 */
#include "MouseProbes.h"

#include <cstdio>
#include <vector>

#include "../helpers/HelperWindows.h"
#include "Harness.h"

namespace qs::test {

INPUT MouseInput(POINT screen, DWORD flags, DWORD data) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Rounded up, so that either mapping back to pixels lands on the same one. Every
  // event carries the point: under Wine one without it may count at the place of
  // an earlier move.
  input.mi.dx = (screen.x * 65536 + width - 1) / width;
  // With height 1080, y = 100 gives 6069, which maps back to 100.01 and so to 100; rounding down
  // would give 6068, 99.998 and pixel 99. The product fits a LONG only for coordinates below
  // 32768.
  input.mi.dy = (screen.y * 65536 + height - 1) / height;
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
  input.mi.mouseData = data;
  return input;
}

void SendMouse(POINT screen, DWORD flags, DWORD data) {
  INPUT input = MouseInput(screen, flags, data);
  SendInput(1, &input, sizeof(input));
}

void SendKey(WORD vk, bool down) {
  // Only a press waits for the focus to settle; a release goes out at once.
  if (down) LetFocusSettle();
  INPUT input = KeyInput(vk, !down);
  SendInput(1, &input, sizeof(input));
}

void DragWith(DWORD downFlag, DWORD upFlag, POINT from, POINT to, int steps) {
  SendMouse(from);
  SendMouse(from, downFlag);
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing makes the last move land exactly on the target: from 10 to 30 in
    // 8 steps gives 12, 15, 17 and so on up to 30. With steps at zero the loop is skipped and the
    // release itself carries the pointer there.
    SendMouse({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
  }
  SendMouse(to, upFlag);
}

namespace {
LRESULT CALLBACK PassOn(int code, WPARAM wParam, LPARAM lParam) { return CallNextHookEx(nullptr, code, wParam, lParam); }
}  // namespace

DWORD WINAPI PointerEchoGuard::Run(LPVOID param) {
  auto* self = static_cast<PointerEchoGuard*>(param);
  MSG msg;
  // Peeking makes the system create this thread's message queue before ready_ is set, so the
  // destructor's WM_QUIT has a queue to go to.
  PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  HHOOK hook = SetWindowsHookExA(WH_MOUSE_LL, &PassOn, GetModuleHandleA(nullptr), 0);
  // Written before the event is set, so the constructor's wait ends with the result in place.
  self->hooked_ = hook != nullptr;
  SetEvent(self->ready_);
  // The system calls a low-level hook through the message loop of the thread that set it, so this
  // thread must keep pumping. WM_QUIT ends the loop; without a hook the thread ends at once.
  while (hook && GetMessageA(&msg, nullptr, 0, 0) > 0) {
  }
  if (hook) UnhookWindowsHookEx(hook);
  return 0;
}

PointerEchoGuard::PointerEchoGuard() {
  ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  thread_ = CreateThread(nullptr, 0, &Run, this, 0, &threadId_);
  if (thread_) WaitForSingleObject(ready_, 10000);
}

PointerEchoGuard::~PointerEchoGuard() {
  if (thread_) {
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    // Run uses this object and its event, so the thread is waited for before ready_ is closed.
    WaitForSingleObject(thread_, 10000);
    CloseHandle(thread_);
  }
  if (ready_) CloseHandle(ready_);
}

bool ParkPointer() {
  const RECT work = WorkArea();
  // Halfway between the work area's bottom and the screen's, which takes the taskbar to be along
  // the bottom edge: 1040 and 1080 give 1060.
  return MoveCursorTo((work.left + work.right) / 2, (work.bottom + GetSystemMetrics(SM_CYSCREEN)) / 2);
}

namespace {
const char kLogClass[] = "QsMouseLogWindow";

// A dialog template without controls: a caption and a fixed frame.
struct FixedDialogTemplate {
  DLGTEMPLATE dialog;
  // These must directly follow the DLGTEMPLATE; a zero in each means no menu, the standard dialog
  // class and an empty title.
  WORD menu = 0, windowClass = 0, title = 0;
};
}  // namespace

void MouseLogWindow::Note(MouseLog& log, HWND hwnd, UINT msg, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN: ++log.leftDowns; break;
    case WM_LBUTTONUP: ++log.leftUps; break;
    case WM_RBUTTONDOWN: ++log.rightDowns; break;
    case WM_RBUTTONUP: ++log.rightUps; break;
    case WM_MBUTTONDOWN: ++log.middleDowns; break;
    case WM_MOUSEWHEEL: ++log.wheels; break;
    case WM_MOUSEMOVE: {
      LARGE_INTEGER now;
      QueryPerformanceCounter(&now);
      // Client coordinates are signed: left of the window, 0xFFFB must read as -5, not 65531.
      POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ClientToScreen(hwnd, &p);
      ++log.moves;
      log.lastMove = p;
      log.lastMoveTime = now.QuadPart;
      break;
    }
    default:
      break;
  }
}

// Counts the keyboard-menu requests; true when this one is to be refused.
bool MouseLogWindow::Refuses(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) const {
  qs_helpers::NoteCommonMessage(hwnd, msg, wParam);
  return refuseBareAlt_ && qs_helpers::IsBareAltMenuRequest(msg, wParam, lParam);
}

LRESULT CALLBACK MouseLogWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Null until the constructor stores the pointer after creation, so messages sent during creation
  // go straight to the default handling.
  if (auto* self = reinterpret_cast<MouseLogWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA))) {
    if (self->Refuses(hwnd, msg, wParam, lParam)) return 0;
    Note(self->log_, hwnd, msg, lParam);
  }
  // The buttons too, as most applications' windows do: under Wine the default
  // handling of a button press is what makes Alt and a click no bare Alt tap.
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

INT_PTR CALLBACK MouseLogWindow::DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
    return TRUE;
  }
  if (auto* self = reinterpret_cast<MouseLogWindow*>(GetWindowLongPtrA(hwnd, DWLP_USER))) {
    // For a dialog procedure TRUE means handled, and FALSE below leaves the message to the dialog
    // manager's default handling.
    if (self->Refuses(hwnd, msg, wParam, lParam)) return TRUE;
    Note(self->log_, hwnd, msg, lParam);
  }
  return FALSE;
}

MouseLogWindow::MouseLogWindow(const std::string& title, const RECT& r, Kind kind, DWORD exStyle) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (kind == Kind::FixedDialog) {
    FixedDialogTemplate t{};
    t.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.dialog.dwExtendedStyle = exStyle;
    hwnd_ = CreateDialogIndirectParamA(instance, &t.dialog, nullptr, &DialogProc, reinterpret_cast<LPARAM>(this));
    if (!hwnd_) return;
    SetWindowTextA(hwnd_, title.c_str());
  } else {
    WNDCLASSA wc{};
    // The class is registered for the first window only; later ones find it.
    if (!GetClassInfoA(instance, kLogClass, &wc)) {
      wc.lpfnWndProc = &WindowProc;
      wc.hInstance = instance;
      wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
      wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
      wc.lpszClassName = kLogClass;
      RegisterClassA(&wc);
    }
    hwnd_ = CreateWindowExA(exStyle, kLogClass, title.c_str(), WS_OVERLAPPEDWINDOW, r.left, r.top, 10, 10, nullptr,
                            nullptr, instance, nullptr);
    if (!hwnd_) return;
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  // Gives both kinds their size in pixels, since a dialog template measures in dialog units.
  // Neither this nor SW_SHOWNA activates the window; that is left to Activate.
  SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd_, SW_SHOWNA);
}

MouseLogWindow::~MouseLogWindow() {
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

RECT MouseLogWindow::Rect() const {
  RECT r{0, 0, 0, 0};
  GetWindowRect(hwnd_, &r);
  return r;
}

bool MouseLogWindow::Activate() const {
  // Under Wine activation does not raise a window: other windows may still cover it.
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetForegroundWindow(hwnd_);
  // GetFocus reports the calling thread's focus, so this works only on the thread that created the
  // window.
  return WaitFor([&] { return GetForegroundWindow() == hwnd_ && GetFocus() == hwnd_; }, 3000);
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

std::string Describe(const RECT& r) {
  char text[80];
  std::snprintf(text, sizeof(text), "(%ld, %ld)-(%ld, %ld)", r.left, r.top, r.right, r.bottom);
  return text;
}

}  // namespace qs::test
