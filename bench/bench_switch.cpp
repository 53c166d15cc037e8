// Switch latency: the time from the hotkey (SendInput) to the last window's change
// for a switch away from a workspace of N windows (Win+2) and back (Win+1), with
// the windows in one or in four SampleApp processes, beside the floor measured in
// the same run: the same hides and shows made by a bare loop in this process —
// synchronous SetWindowPos (the fastest way), and ShowWindowAsync for comparison.
// With the windows in four processes the floor does them one after another; the
// program may do them side by side.
// Also how long the program's GUI thread is busy after the hotkey (a WM_NULL sent
// right after it), whether the window that was active comes back active, and the
// same with one hung application among ten windows, and a switch between two
// populated workspaces (does any window of the second show before the last of the
// first is hidden?).
//
// The windows count their own shows and hides in shared memory with the times of
// the first and the latest, so the figures are taken where the change happens.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "SampleStatsBlock.h"
#include "Harness.h"

using namespace qs::test;
using bench::Median;
using bench::Ms;
using bench::Now;
using bench::SampleStatsBlock;

namespace {

const int kRounds = 7;
// Ten windows change within a few milliseconds, where the machine's own unrest
// weighs most: more rounds for them (they are quick).
int RoundsFor(int n) { return n <= 10 ? 21 : kRounds; }

// N sample windows in some processes, all counting into one block.
class Desk {
 public:
  Desk(const std::string& tag, int n, int processes)
      : n_(n), stats_("QsBenchSwitch-" + tag + "-" + std::to_string(GetCurrentProcessId())) {
    processes_count_ = processes;
  }

  bool Open() {
    const int perProcess = (n_ + processes_count_ - 1) / processes_count_;
    for (int left = n_, part = 1; left > 0; left -= perProcess, ++part) {
      const int count = std::min(left, perProcess);
      processes_.push_back(std::make_unique<HelperProcess>());
      const std::string prefix = "Bench " + stats_.Name().substr(14) + "-" + std::to_string(part);
      if (!processes_.back()->Start("SampleApp.exe",
                                    {"--stats", stats_.Name(), "--count", std::to_string(count), "--prefix", prefix})) {
        return false;
      }
      std::vector<HWND> shown = processes_.back()->WaitForWindows(count, nullptr, 60000);
      if (shown.size() != static_cast<size_t>(count)) return false;
      windows_.insert(windows_.end(), shown.begin(), shown.end());
    }
    return true;
  }

  // Runs what starts the change and returns the time from just before it to the
  // last of the n changes, or a negative value when they did not all come.
  template <class Start>
  double TimeChanges(Start start, LONGLONG* begun = nullptr) {
    stats_.Reset();
    const LONGLONG begin = Now();
    if (begun) *begun = begin;
    start();
    const bool all = WaitFor([&] { return stats_.Changes() >= n_; }, 30000);
    return all ? Ms(stats_.Last() - begin) : -1;
  }

  // The floor: this process asks each window itself. Hiding leaves the foreground
  // window for last, as the quickest bare loop does (hiding it first would hand
  // activation down the stack). Hidden with SetWindowPos, the foreground window
  // keeps the keyboard while hidden; handOn hides it with ShowWindow instead,
  // which hands activation on, as the program does.
  void Hide(bool synchronous, bool handOn = false) {
    HWND foreground = GetForegroundWindow();
    for (HWND w : windows_) {
      if (w != foreground) Request(w, SW_HIDE, synchronous);
    }
    if (std::find(windows_.begin(), windows_.end(), foreground) != windows_.end()) {
      if (handOn) {
        ShowWindow(foreground, SW_HIDE);
      } else {
        Request(foreground, SW_HIDE, synchronous);
      }
    }
  }
  void Show(bool synchronous) {
    for (HWND w : windows_) Request(w, SW_SHOWNA, synchronous);
  }

  const std::vector<HWND>& Windows() const { return windows_; }
  SampleStatsBlock& Counter() { return stats_; }
  int Count() const { return n_; }

 private:
  static void Request(HWND w, int command, bool synchronous) {
    if (synchronous) {
      const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
      SetWindowPos(w, nullptr, 0, 0, 0, 0, flags | (command == SW_HIDE ? SWP_HIDEWINDOW : SWP_SHOWWINDOW));
    } else {
      ShowWindowAsync(w, command);
    }
  }

  int n_;
  int processes_count_;
  SampleStatsBlock stats_;
  std::vector<std::unique_ptr<HelperProcess>> processes_;
  std::vector<HWND> windows_;
};

// The time from just before the hotkey until the GUI thread answers a WM_NULL
// sent right after it. The focus has settled before the clock started.
double PressAndAnswer(const ProgramProcess& program, char digit, LONGLONG begin) {
  SendKeyCombination(digit, false, false, false, true);
  program.RoundTrip(30000);
  return Ms(Now() - begin);
}

struct Figures {
  int n = 0, processes = 0;
  double floorHide = 0, floorShow = 0, asyncHide = 0, asyncShow = 0, handOnHide = 0;
  double hide = 0, show = 0, busyAway = 0, busyBack = 0;
  int activeBack = 0, rounds = 0;
};

// Waits until the program has finished whatever the last switch started, so that
// one measurement does not run into the next.
void Settle(const ProgramProcess& program) {
  program.RoundTrip(30000);
  Sleep(100);
  program.RoundTrip(30000);
}

bool Measure(ProgramProcess& program, Desk& desk, Figures& out) {
  std::vector<double> hide, show, busyAway, busyBack, floorHide, floorShow, asyncHide, asyncShow, handOnHide;
  const int rounds = RoundsFor(desk.Count());
  for (int round = 0; round <= rounds; ++round) {  // round 0 warms up
    HWND active = desk.Windows()[round % desk.Windows().size()];
    SetForegroundWindow(active);
    WaitFor([&] { return GetForegroundWindow() == active; }, 2000);
    Settle(program);

    double busyA = 0, busyB = 0;
    LONGLONG begin = 0;
    LetFocusSettle();
    const double a = desk.TimeChanges([&] { busyA = PressAndAnswer(program, '2', Now()); }, &begin);
    Settle(program);
    LetFocusSettle();
    const double b = desk.TimeChanges([&] { busyB = PressAndAnswer(program, '1', Now()); });
    const bool activeAgain = WaitFor([&] { return GetForegroundWindow() == active; }, 2000);
    Settle(program);

    const double fh = desk.TimeChanges([&] { desk.Hide(true); });
    const double fs = desk.TimeChanges([&] { desk.Show(true); });
    const double ah = desk.TimeChanges([&] { desk.Hide(false); });
    const double as = desk.TimeChanges([&] { desk.Show(false); });
    // The floor once more, handing the keyboard on as the program does.
    SetForegroundWindow(active);
    WaitFor([&] { return GetForegroundWindow() == active; }, 2000);
    const double kh = desk.TimeChanges([&] { desk.Hide(true, true); });
    const double ks = desk.TimeChanges([&] { desk.Show(true); });
    if (a < 0 || b < 0 || fh < 0 || fs < 0 || ah < 0 || as < 0 || kh < 0 || ks < 0) {
      std::printf("N=%d: not every window changed (away %.1f, back %.1f, floor %.1f/%.1f, async %.1f/%.1f, "
                  "handing on %.1f/%.1f)\n",
                  desk.Count(), a, b, fh, fs, ah, as, kh, ks);
      return false;
    }
    if (round == 0) continue;
    ++out.rounds;
    if (activeAgain) ++out.activeBack;
    hide.push_back(a);
    show.push_back(b);
    busyAway.push_back(busyA);
    busyBack.push_back(busyB);
    floorHide.push_back(fh);
    floorShow.push_back(fs);
    asyncHide.push_back(ah);
    asyncShow.push_back(as);
    handOnHide.push_back(kh);
  }
  out.hide = Median(hide);
  out.show = Median(show);
  out.busyAway = Median(busyAway);
  out.busyBack = Median(busyBack);
  out.floorHide = Median(floorHide);
  out.floorShow = Median(floorShow);
  out.asyncHide = Median(asyncHide);
  out.asyncShow = Median(asyncShow);
  out.handOnHide = Median(handOnHide);
  return true;
}

void PrintHeader() {
  std::printf("%5s %4s | %8s %8s | %8s %8s | %8s %8s %6s %6s | %8s %8s | %6s\n", "N", "proc", "floor h", "floor s",
              "async h", "async s", "hide", "show", "h/fl", "s/fl", "busy h", "busy s", "active");
}

void Print(const Figures& f) {
  std::printf("%5d %4d | %8.1f %8.1f | %8.1f %8.1f | %8.1f %8.1f %6.2f %6.2f | %8.1f %8.1f | %3d/%d\n", f.n,
              f.processes, f.floorHide, f.floorShow, f.asyncHide, f.asyncShow, f.hide, f.show, f.hide / f.floorHide,
              f.show / f.floorShow, f.busyAway, f.busyBack, f.activeBack, f.rounds);
}

// Ten windows and one application that has stopped answering, all on the first
// workspace: the ten change, the hung one cannot.
bool MeasureWithHungApplication(ProgramProcess& program) {
  Desk desk("hung", 10, 1);
  if (!desk.Open()) return false;
  HungApplication hung;
  if (!hung.Start("Bench hung application")) return false;
  Settle(program);
  // The program captures the workspace afresh at every switch away.
  if (!hung.Hang()) return false;
  std::vector<double> hide, show, busyAway, busyBack;
  for (int round = 0; round <= kRounds; ++round) {
    double busyA = 0, busyB = 0;
    LetFocusSettle();
    const double a = desk.TimeChanges([&] { busyA = PressAndAnswer(program, '2', Now()); });
    Settle(program);
    LetFocusSettle();
    const double b = desk.TimeChanges([&] { busyB = PressAndAnswer(program, '1', Now()); });
    Settle(program);
    if (a < 0 || b < 0) {
      std::printf("hung: not every window changed (away %.1f, back %.1f)\n", a, b);
      hung.Release();
      return false;
    }
    if (round == 0) continue;
    hide.push_back(a);
    show.push_back(b);
    busyAway.push_back(busyA);
    busyBack.push_back(busyB);
  }
  hung.Release();
  hung.RoundTrip(10000);
  std::printf("\n10 windows + 1 hung application: hide %.1f, show %.1f, busy after Win+2 %.1f, after Win+1 %.1f ms\n",
              Median(hide), Median(show), Median(busyAway), Median(busyBack));
  return true;
}

// Two populated workspaces: how long the screen stays blank between the last
// window of the first hiding and the first of the second showing, and whether any
// window of the second showed while one of the first was still on screen.
bool MeasureTwoWorkspaces(ProgramProcess& program, int n) {
  Desk first("one", n, 1);
  if (!first.Open()) return false;
  Settle(program);
  // The second workspace gets its own windows: opened while it is on screen.
  PressKeyWithModifiers('2', false, false, false, true);
  if (!WaitFor([&] { return AllHaveVisibility(first.Windows(), false); }, 30000)) return false;
  Settle(program);
  Desk second("two", n, 1);
  if (!second.Open()) return false;
  PressKeyWithModifiers('1', false, false, false, true);
  if (!WaitFor([&] { return AllHaveVisibility(first.Windows(), true) && AllHaveVisibility(second.Windows(), false); },
               30000)) {
    return false;
  }
  Settle(program);
  std::vector<double> whole, blank;
  int overlaps = 0;
  for (int round = 0; round <= kRounds; ++round) {
    const char digit = round % 2 == 0 ? '2' : '1';
    Desk& leaving = round % 2 == 0 ? first : second;
    Desk& coming = round % 2 == 0 ? second : first;
    leaving.Counter().Reset();
    coming.Counter().Reset();
    LetFocusSettle();
    const LONGLONG begin = Now();
    SendKeyCombination(digit, false, false, false, true);
    const bool all = WaitFor([&] { return leaving.Counter().Changes() >= n && coming.Counter().Changes() >= n; },
                             30000);
    Settle(program);
    if (!all) {
      std::printf("two workspaces: not every window changed\n");
      return false;
    }
    if (round == 0) continue;
    whole.push_back(Ms(coming.Counter().Last() - begin));
    blank.push_back(Ms(coming.Counter().First() - leaving.Counter().Last()));
    if (coming.Counter().First() < leaving.Counter().Last()) ++overlaps;
  }
  std::printf("Two workspaces of %d windows each: hotkey to the last window shown %.1f ms; from the last hidden to\n"
              "the first shown %.1f ms; switches in which a window came before the last one left: %d of %d\n",
              n, Median(whole), Median(blank), overlaps, kRounds);
  return true;
}

}  // namespace

// With arguments N and P, only N windows in P processes are measured.
int main(int argc, char** argv) {
  const bool onlyOne = argc >= 3;
  std::printf("Switch away (Win+2) and back (Win+1): hotkey to the last window's change.\n");
  std::printf("floor: the same hides and shows from a bare loop in another process, synchronous\n");
  std::printf("SetWindowPos, one window after another; async: the same with ShowWindowAsync.\n");
  std::printf("h/fl, s/fl: the program's hide and show over the floor's. busy: hotkey until the program\n");
  std::printf("answers a WM_NULL sent right after it. active: the window active before the switch\n");
  std::printf("away is active again after the switch back. Medians of %d rounds (%d for 10 windows),\n"
              "milliseconds.\n\n", kRounds, RoundsFor(10));
  PrintHeader();
  std::vector<Figures> all;
  for (int processes : {1, 4}) {
    for (int n : {10, 50, 200}) {
      if (onlyOne && (n != std::atoi(argv[1]) || processes != std::atoi(argv[2]))) continue;
      // A fresh program for every desk: it captures the windows present at its start.
      LocalAppDataOverride redirect(FreshTestFolder("bench_switch-" + std::to_string(n) + "-" +
                                                    std::to_string(processes)));
      Desk desk(std::to_string(n) + "x" + std::to_string(processes), n, processes);
      if (!desk.Open()) {
        std::printf("could not open %d sample windows\n", n);
        return 1;
      }
      ProgramProcess program;
      if (!program.Start()) {
        std::printf("Quintessador did not start\n");
        return 1;
      }
      Figures f;
      f.n = n;
      f.processes = processes;
      if (!Measure(program, desk, f)) return 1;
      Print(f);
      all.push_back(f);
      program.Quit();
    }
  }
  // Each hide and show at most 1.2x its floor; windows of four processes side by
  // side, at 200 windows at most 0.6x the floor's one after another.
  std::printf("\ngoals (hide and show over the floor):\n");
  for (const Figures& f : all) {
    const double most = f.processes > 1 && f.n == 200 ? 0.6 : 1.2;
    const bool met = f.hide <= most * f.floorHide && f.show <= most * f.floorShow;
    std::printf("  N=%d in %d process%s: %.2f / %.2f, at most %.1f: %s\n", f.n, f.processes,
                f.processes > 1 ? "es" : "", f.hide / f.floorHide, f.show / f.floorShow, most, met ? "met" : "NOT met");
    std::printf("    hide against the floor that hands the keyboard on (%.1f ms): %.2f\n", f.handOnHide,
                f.hide / f.handOnHide);
  }
  if (onlyOne) return 0;
  {
    LocalAppDataOverride redirect(FreshTestFolder("bench_switch-hung"));
    ProgramProcess program;
    if (!program.Start()) return 1;
    if (!MeasureWithHungApplication(program)) return 1;
    program.Quit();
  }
  {
    LocalAppDataOverride redirect(FreshTestFolder("bench_switch-two"));
    ProgramProcess program;
    if (!program.Start()) return 1;
    for (int n : {10, 50}) {
      if (!MeasureTwoWorkspaces(program, n)) return 1;
    }
    program.Quit();
  }
  return 0;
}
