// Mouse gestures as a person makes them (SendInput: keys, buttons, moves, wheel
// notches) and windows that note every mouse message they get.
#pragma once

#include <windows.h>

#include <string>

namespace qs::test {

// A mouse event at a screen point (absolute, so the point is exact); flags such as
// MOUSEEVENTF_LEFTDOWN, data the wheel delta.
INPUT MouseInput(POINT screen, DWORD flags = 0, DWORD data = 0);
void SendMouse(POINT screen, DWORD flags = 0, DWORD data = 0);
void SendKey(WORD vk, bool down);
// Press at from, moves in steps, release at to, with the button's down and up flags.
void DragWith(DWORD downFlag, DWORD upFlag, POINT from, POINT to, int steps = 8);

// Puts the X pointer on the taskbar, where no test window goes. Wine does not move
// the X pointer for input sent while Alt is held, and a window that moves away from
// under the X pointer, or onto it, reports a mouse move at the pointer's place; one
// left inside a window by an earlier test turns up in the middle of a later drag.
// Called with no key held.
bool ParkPointer();

// While it lives, a low-level mouse hook on a thread of its own passes every mouse
// event on. Without any such hook on the desktop, Wine's SendInput warps the X
// pointer to each point, the X server echoes the warp, and the Wine desktop's
// process hands the echo on as a move of its own: late when it is busy (as it is
// while a switch takes buttons off its taskbar), when it takes the pointer back to
// an earlier point and, merged into the move sent after it, swallows that one.
// With a hook, the X pointer stays where it is and no echo comes.
class PointerEchoGuard {
 public:
  PointerEchoGuard();
  ~PointerEchoGuard();
  PointerEchoGuard(const PointerEchoGuard&) = delete;
  PointerEchoGuard& operator=(const PointerEchoGuard&) = delete;
  bool Active() const { return hooked_; }

 private:
  static DWORD WINAPI Run(LPVOID self);
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
  HANDLE ready_ = nullptr;
  bool hooked_ = false;
};

// What a window got from the mouse.
struct MouseLog {
  LONG leftDowns = 0, leftUps = 0, rightDowns = 0, rightUps = 0, middleDowns = 0, wheels = 0;
  LONG moves = 0;
  POINT lastMove{-1, -1};  // screen coordinates
  LONGLONG lastMoveTime = 0;  // QueryPerformanceCounter when it arrived
};

// A captioned window of this thread that keeps a MouseLog and counts its
// keyboard-menu requests (KeyMenuRequests of the harness); otherwise an ordinary
// application's window, which a bare Alt puts into keyboard-menu mode. With a
// dialog frame it is a real dialog ("#32770") without a sizing border.
class MouseLogWindow {
 public:
  enum class Kind { Sizable, FixedDialog };
  MouseLogWindow(const std::string& title, const RECT& rect, Kind kind = Kind::Sizable, DWORD exStyle = 0);
  ~MouseLogWindow();
  MouseLogWindow(const MouseLogWindow&) = delete;
  MouseLogWindow& operator=(const MouseLogWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  operator HWND() const { return hwnd_; }
  const MouseLog& Log() const { return log_; }
  RECT Rect() const;
  // Puts it in front with the keyboard focus and waits until it is.
  bool Activate() const;
  // Refuses a bare Alt's keyboard-menu request from here on (still counting it):
  // only for a test that presses Alt without a gesture and does not look at what
  // follows. The mode would hold this thread, the test's own, in the menu's loop.
  void RefuseBareAlt() { refuseBareAlt_ = true; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static void Note(MouseLog& log, HWND hwnd, UINT msg, LPARAM lParam);
  bool Refuses(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) const;

  HWND hwnd_ = nullptr;
  MouseLog log_;
  bool refuseBareAlt_ = false;
};

bool SameRect(const RECT& a, const RECT& b);
std::string Describe(const RECT& r);

}  // namespace qs::test
