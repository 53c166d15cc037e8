// The workspace chooser's opening: the time from the hotkey (Win+A, SendInput) to
// the chooser painted on the screen, its snapshot of the screen and the blend
// included, with eight windows listed for the highlighted workspace. Beside it the
// floor: a bare popup of the same size and place that a thread of this process
// opens on a hotkey of its own and paints in one colour. Both are seen the same
// way: the selected tile's blue appears in a row of screen pixels.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BenchClock.h"
#include "Harness.h"

using namespace qs::test;
using bench::Median;
using bench::Ms;
using bench::Now;

namespace {

const int kRounds = 25;
const char kChooserClass[] = "QsMoveToDialog";
const COLORREF kBlue = RGB(51, 102, 255);
const int kFloorHotkey = 1;
const UINT kFloorClose = WM_APP + 1;

bool Blue(COLORREF c) { return GetBValue(c) >= 220 && GetRValue(c) <= 170 && GetGValue(c) <= 215; }

// Whether the row y of the screen between left and right shows the blue.
bool RowShowsBlue(int left, int right, int y) {
  const ScreenShot shot(RECT{left, y, right, y + 1});
  const std::vector<COLORREF> row = shot.Pixels();
  return std::count_if(row.begin(), row.end(), Blue) >= 20;
}

// Spins until the row shows the blue (or no longer does); the time it was seen, or
// 0 when it did not change within the budget.
LONGLONG WhenRowShows(int left, int right, int y, bool blue, double budgetMs = 10000) {
  const LONGLONG start = Now();
  while (Ms(Now() - start) < budgetMs) {
    if (RowShowsBlue(left, right, y) == blue) return Now();
    Sleep(1);
  }
  return 0;
}

// Waits until the row no longer shows the blue, and goes on not showing it: a
// closed window's place is repainted by the windows under it a moment later.
void WaitUntilClear(const RECT& at) {
  for (int calm = 0, tries = 0; calm < 5 && tries < 500; ++tries) {
    calm = RowShowsBlue(at.left, at.right, at.top + 52) ? 0 : calm + 1;
    Sleep(10);
  }
}

// The floor: a thread with a hidden window that answers its hotkey with a bare
// topmost popup of the given rectangle, painted in the blue.
class BarePopupThread {
 public:
  explicit BarePopupThread(const RECT& rect) : rect_(rect) {
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this] { Run(); });
    WaitForSingleObject(ready_, 10000);
  }
  ~BarePopupThread() {
    PostMessageA(control_, WM_CLOSE, 0, 0);
    thread_.join();
    CloseHandle(ready_);
  }
  bool Registered() const { return registered_; }
  void ClosePopup() { PostMessageA(control_, kFloorClose, 0, 0); }
  // Whether the popup takes the foreground once it is painted.
  void SetActivation(bool activate) { activate_ = activate; }

 private:
  static LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      HBRUSH brush = CreateSolidBrush(kBlue);
      FillRect(dc, &ps.rcPaint, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &ps);
      return 0;
    }
    if (msg == WM_ERASEBKGND) return 1;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  static LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<BarePopupThread*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    switch (msg) {
      case WM_HOTKEY:
        if (self && !self->popup_) {
          const RECT& r = self->rect_;
          self->popup_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "QsBenchBarePopup", nullptr,
                                         WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                         hwnd, nullptr, GetModuleHandleA(nullptr), nullptr);
          if (self->activate_) {
            UpdateWindow(self->popup_);
            SetForegroundWindow(self->popup_);
          }
        }
        return 0;
      case kFloorClose:
        if (self && self->popup_) {
          DestroyWindow(self->popup_);
          self->popup_ = nullptr;
        }
        return 0;
      case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
      case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
      default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
  }

  void Run() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA popup{};
    popup.lpfnWndProc = PopupProc;
    popup.hInstance = instance;
    popup.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    popup.lpszClassName = "QsBenchBarePopup";
    RegisterClassA(&popup);
    WNDCLASSA control{};
    control.lpfnWndProc = ControlProc;
    control.hInstance = instance;
    control.lpszClassName = "QsBenchBarePopupControl";
    RegisterClassA(&control);
    control_ = CreateWindowExA(0, control.lpszClassName, nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance,
                               nullptr);
    SetWindowLongPtrA(control_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    registered_ = RegisterHotKey(control_, kFloorHotkey, MOD_CONTROL | MOD_ALT | MOD_SHIFT, VK_F12) != FALSE;
    SetEvent(ready_);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    UnregisterHotKey(nullptr, kFloorHotkey);
  }

  RECT rect_;
  HANDLE ready_ = nullptr;
  std::thread thread_;
  HWND control_ = nullptr;
  HWND popup_ = nullptr;
  bool registered_ = false;
  volatile bool activate_ = false;
};

bool Activate(HWND window) {
  SetForegroundWindow(window);
  return WaitFor([&] { return GetForegroundWindow() == window; }, 3000);
}

}  // namespace

int main() {
  LocalAppDataOverride redirect(FreshTestFolder("bench_chooser"));
  MoveCursorTo(4, 4);  // off the chooser's tiles, which follow the pointer
  HelperProcess here, listed;
  if (!here.Start("SampleApp.exe", {"--count", "3", "--prefix", "Bench chooser"})) return 1;
  const std::vector<HWND> onFirst = here.WaitForWindows(3);
  ProgramProcess program;
  if (onFirst.size() != 3 || !program.Start()) {
    std::printf("Quintessador or its sample windows did not start\n");
    return 1;
  }
  // Eight windows that belong to the second workspace, which the chooser lists.
  WinKeyUntil('2', [&] { return AllHaveVisibility(onFirst, false); });
  if (!listed.Start("SampleApp.exe", {"--count", "8", "--prefix", "Listed"}) || listed.WaitForWindows(8).size() != 8) {
    std::printf("the listed windows did not start\n");
    return 1;
  }
  program.RoundTrip();
  WinKeyUntil('1', [&] { return AllHaveVisibility(onFirst, true); });
  program.RoundTrip();
  HWND target = onFirst.front();

  RECT at{0, 0, 0, 0};
  // Opens the chooser and returns the time to its picture, or a negative value.
  const char* failure = "";
  auto chooserRound = [&]() -> double {
    failure = "the target window did not come to the front";
    if (!Activate(target)) return -1;
    program.RoundTrip();
    LetFocusSettle();
    const LONGLONG pressed = Now();
    SendKeyCombination('A', false, false, false, true);
    if (IsRectEmpty(&at)) {
      HWND window = nullptr;
      WaitFor([&] {
        window = program.FindVisibleWindow(kChooserClass);
        return window && GetWindowRect(window, &at) && !IsRectEmpty(&at);
      });
      failure = "Win+A opened no chooser";
      if (IsRectEmpty(&at)) return -1;
    }
    const LONGLONG seen = WhenRowShows(at.left, at.right, at.top + 52, true);
    failure = seen ? "" : "the chooser was not painted";
    PressKey(VK_ESCAPE);
    WaitUntilClear(at);
    program.RoundTrip();
    return seen ? Ms(seen - pressed) : -1;
  };
  // Warms up and finds the place; the activation that ended the switch back may
  // still come and close the first chooser.
  bool warm = false;
  for (int attempt = 0; attempt < 3 && !warm; ++attempt) warm = chooserRound() >= 0;
  if (!warm) {
    std::printf("%s\n", failure);
    return 1;
  }

  BarePopupThread bare(at);
  if (!bare.Registered()) {
    std::printf("the floor's hotkey could not be registered\n");
    return 1;
  }
  auto floorRound = [&](bool activate) -> double {
    bare.SetActivation(activate);
    LetFocusSettle();
    const LONGLONG pressed = Now();
    SendKeyCombination(VK_F12, true, true, true, false);
    const LONGLONG seen = WhenRowShows(at.left, at.right, at.top + 52, true);
    bare.ClosePopup();
    WaitUntilClear(at);
    return seen ? Ms(seen - pressed) : -1;
  };
  floorRound(false);

  // Interleaved, so that whatever else the machine does weighs on all alike.
  std::vector<double> chooser, floor, activated;
  for (int round = 0; round < kRounds; ++round) {
    const double c = chooserRound(), f = floorRound(false), a = floorRound(true);
    if (c < 0 || f < 0 || a < 0) {
      std::printf("a window was not painted (chooser %.1f %s, bare popup %.1f, activated %.1f)\n", c, failure, f, a);
      return 1;
    }
    chooser.push_back(c);
    floor.push_back(f);
    activated.push_back(a);
  }

  const double c = Median(chooser), f = Median(floor), a = Median(activated);
  auto line = [](const char* what, const std::vector<double>& v, double median, double floorMedian) {
    std::printf("%-26s %8.1f %8.1f %8.1f %7.2f\n", what, median, *std::min_element(v.begin(), v.end()),
                *std::max_element(v.begin(), v.end()), median / floorMedian);
  };
  std::printf("Hotkey to the window painted on a %dx%d screen: the chooser (%ldx%ld, snapshot and\n",
              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), at.right - at.left, at.bottom - at.top);
  std::printf("blend included, eight windows listed) beside the floor, a bare popup of the same size\n");
  std::printf("and place opened by a hotkey of its own and painted in one colour; also that popup\n");
  std::printf("when it takes the foreground as the chooser does. Medians of %d interleaved rounds, ms.\n\n",
              kRounds);
  std::printf("%-26s %8s %8s %8s %7s\n", "", "median", "fastest", "slowest", "ratio");
  line("chooser", chooser, c, f);
  line("bare popup (floor)", floor, f, f);
  line("bare popup, activated", activated, a, f);
  std::printf("\nchooser / floor %.2f, chooser / activated popup %.2f (goal: at most 1.5, and under 50 ms)\n", c / f,
              c / a);
  program.Quit();
  return 0;
}
