#include "NotifyProbes.h"

#include "Harness.h"
#include "MouseProbes.h"

namespace notify_test {

namespace {

bool CursorAt(POINT screen) {
  POINT now{};
  GetCursorPos(&now);
  return now.x == screen.x && now.y == screen.y;
}

}  // namespace

bool MoveMouseTo(POINT screen) {
  qs::test::SendMouse(screen);
  // The position is taken over a moment later under Wine.
  return qs::test::WaitFor([&] { return CursorAt(screen); }, 1000);
}

void LeftButton(bool down) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  SendInput(1, &input, sizeof(input));
}

bool ClickAt(POINT screen) {
  const bool there = MoveMouseTo(screen);
  // The press and the release carry the point: under Wine a button event without
  // one may reach the window at the place of an earlier pointer move.
  INPUT inputs[2] = {qs::test::MouseInput(screen, MOUSEEVENTF_LEFTDOWN), qs::test::MouseInput(screen, MOUSEEVENTF_LEFTUP)};
  SendInput(2, inputs, sizeof(INPUT));
  return there;
}

void DragByMessages(HWND window, POINT grab, int dx, int dy, bool release) {
  SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(grab.x, grab.y));
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
  RECT start;
  GetWindowRect(window, &start);
  const POINT from{start.left + grab.x, start.top + grab.y};
  const int steps = 5;
  for (int i = 1; i <= steps; ++i) {
    // The cursor's place in client coordinates of the window as it is now.
    RECT now;
    GetWindowRect(window, &now);
    const int x = from.x + dx * i / steps - now.left;
    const int y = from.y + dy * i / steps - now.top;
    SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
  }
  if (release) {
    RECT now;
    GetWindowRect(window, &now);
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(from.x + dx - now.left, from.y + dy - now.top));
  }
}

int Opacity(HWND window) {
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  if (!GetLayeredWindowAttributes(window, &key, &alpha, &flags) || !(flags & LWA_ALPHA)) return -1;
  return alpha;
}

bool ThreadCursorIs(LPCSTR systemCursor) { return GetCursor() == LoadCursorA(nullptr, systemCursor); }

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

RECT WindowRect(HWND window) {
  RECT r{0, 0, 0, 0};
  GetWindowRect(window, &r);
  return r;
}

}  // namespace notify_test
