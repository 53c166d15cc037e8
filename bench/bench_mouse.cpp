// Mouse cost: what the mouse tools add to each mouse event of the desktop. Every
// round times the same SendInput events several ways, one after the other, so the
// load of the machine falls on all of them alike:
//   bare       no hooks on the desktop (the floor),
//   program    Quintessador running as shipped, no trigger held: its keyboard watch
//              keeps the mouse hook away until the trigger goes down,
//   always     the other way to build it: the same hooks with the mouse hook in
//              place all the time (run in this process, no trigger held),
//   held       Quintessador, Alt held, mouse moves that start no gesture,
//   drag       Quintessador, Alt held, a drag that moves a window (against the same
//              press, moves and release with no hook),
//   switch     Quintessador, Alt held, moves while workspace switches of a dozen
//              windows run one after another.
// A figure is the time from the first event to the cursor standing on the last
// one, per event; the ratios are against the bare floor of the same round.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "Harness.h"
#include "MouseProbes.h"
#include "resource.h"
#include "settings/Settings.h"
#include "wintools/MouseHooks.h"

using namespace qs::test;
using bench::Median;
using bench::Now;
using bench::Us;

namespace {

const int kRounds = 5;
const int kMoves = 1500;
const POINT kOrigin{700, 600};  // over the desktop, away from every window

bool CursorAt(POINT p) {
  POINT now{};
  GetCursorPos(&now);
  return now.x == p.x && now.y == p.y;
}

// Waits for the cursor without sleeping, so the wait adds next to nothing.
bool SpinUntilCursorAt(POINT p) {
  const DWORD start = GetTickCount();
  while (!CursorAt(p)) {
    if (GetTickCount() - start > 10000) return false;
    SwitchToThread();
  }
  return true;
}

POINT PathPoint(POINT origin, int i) { return {origin.x + i % 40, origin.y + (i / 40) % 2 * 3}; }

// Microseconds per event of kMoves moves around origin; every step calls back
// between two events (for the switches).
template <class Between>
double Moves(POINT origin, Between between) {
  SendMouse(PathPoint(origin, kMoves - 1));
  SpinUntilCursorAt(PathPoint(origin, kMoves - 1));
  const LONGLONG start = Now();
  for (int i = 0; i < kMoves; ++i) {
    SendMouse(PathPoint(origin, i));
    between(i);
  }
  SpinUntilCursorAt(PathPoint(origin, kMoves - 1));
  return Us(Now() - start) / kMoves;
}

double Moves(POINT origin) {
  return Moves(origin, [](int) {});
}

// Alt + a press inside the window, kMoves moves out and back, the release: the
// window ends where it began. Microseconds per event.
double Drag(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  const POINT grab{r.left + 60, r.top + 60};
  SendMouse(grab);
  SpinUntilCursorAt(grab);
  SendKey(VK_MENU, true);
  const LONGLONG start = Now();
  SendMouse(grab, MOUSEEVENTF_LEFTDOWN);
  for (int i = 1; i <= kMoves; ++i) {
    const int step = i <= kMoves / 2 ? i : kMoves - i;
    SendMouse({grab.x + step % 200, grab.y + step / 200});
  }
  SendMouse(grab, MOUSEEVENTF_LEFTUP);
  SpinUntilCursorAt(grab);
  const double us = Us(Now() - start) / (kMoves + 2);
  SendKey(VK_MENU, false);
  return us;
}

struct Row {
  const char* what;
  std::vector<double> us, ratio;
  void Add(double value, double floor) {
    us.push_back(value);
    ratio.push_back(value / floor);
  }
};

}  // namespace

int main() {
  LocalAppDataOverride redirect(FreshTestFolder("bench_mouse"));
  HelperProcess target, crowd;
  if (!target.Start("SampleApp.exe", {"Bench target"}) || target.WaitForWindows(1).empty()) {
    std::printf("the sample application did not start\n");
    return 1;
  }
  HWND window = target.WaitForWindows(1).front();
  if (!crowd.Start("SampleApp.exe", {"--count", "12", "--prefix", "Crowd"}) || crowd.WaitForWindows(12).empty()) {
    std::printf("the crowd of windows did not start\n");
    return 1;
  }
  SetWindowPos(window, HWND_TOP, 100, 100, 420, 280, SWP_NOACTIVATE);
  SetForegroundWindow(window);

  Row bare{"bare: no hooks (floor)"}, program{"program, no trigger held"}, always{"mouse hook always in place"},
      held{"program, Alt held"}, bareDrag{"bare drag: press, moves, release"}, drag{"program, Alt + drag"},
      switching{"program, Alt held, during switches"};
  for (int round = 0; round <= kRounds; ++round) {  // round 0 warms up
    const double floor = Moves(kOrigin);
    const double floorDrag = Drag(window);

    MouseHooks hooks(MouseHooks::Mode::Always);
    MouseSettings settings;
    if (!hooks.Start(settings)) {
      std::printf("the hooks did not start in this process\n");
      return 1;
    }
    const double alwaysUs = Moves(kOrigin);
    hooks.Stop();

    ProgramProcess quintessador;
    if (!quintessador.Start()) {
      std::printf("Quintessador did not start\n");
      return 1;
    }
    SetForegroundWindow(window);
    const double programUs = Moves(kOrigin);
    SendKey(VK_MENU, true);
    const double heldUs = Moves(kOrigin);
    SendKey(VK_MENU, false);
    const double dragUs = Drag(window);
    SendKey(VK_MENU, true);
    HWND main = quintessador.MainWindow();
    bool away = false;
    const double switchUs = Moves(kOrigin, [&](int i) {
      if (i % 150 != 0) return;
      PostMessageA(main, WM_COMMAND, away ? ID_DESKTOP_PREV : ID_DESKTOP_NEXT, 0);
      away = !away;
    });
    SendKey(VK_MENU, false);
    if (away) PostMessageA(main, WM_COMMAND, ID_DESKTOP_PREV, 0);
    quintessador.RoundTrip();
    if (!quintessador.Quit()) {
      std::printf("Quintessador did not quit\n");
      return 1;
    }
    WaitFor([&] { return IsWindowVisible(window) != FALSE; }, 5000);
    if (round == 0) continue;
    bare.Add(floor, floor);
    program.Add(programUs, floor);
    always.Add(alwaysUs, floor);
    held.Add(heldUs, floor);
    bareDrag.Add(floorDrag, floorDrag);
    drag.Add(dragUs, floorDrag);
    switching.Add(switchUs, floor);
  }

  std::printf("What the mouse tools add to each mouse event (SendInput until the cursor stands\n");
  std::printf("on the last point). Medians of %d rounds of %d events each.\n\n", kRounds, kMoves);
  std::printf("%-40s %12s %8s\n", "", "us/event", "ratio");
  for (const Row* r : {&bare, &program, &always, &held, &bareDrag, &drag, &switching}) {
    std::printf("%-40s %12.2f %7.2fx\n", r->what, Median(r->us), Median(r->ratio));
  }
  std::printf("\nRatios against the bare floor of the same round (the drags against the bare\n");
  std::printf("drag). Goal with no trigger held: at most 1.05x.\n");
  return 0;
}
