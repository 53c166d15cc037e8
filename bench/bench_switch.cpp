// Switch latency: the time from the hotkey (SendInput) to the last window's
// change for a switch away from a workspace of N windows and back, with the
// windows in SampleApp processes, beside the floor — the same N hide and show
// requests issued by a bare loop of ShowWindowAsync — and how both grow with N.
//
// The windows count their own shows and hides in shared memory with the time of
// the latest one, so the figures are taken where the change happens.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../tests/helpers/SampleStats.h"
#include "Harness.h"

using namespace qs::test;

namespace {

const int kRounds = 7;
const int kWindowsPerProcess = 50;

double g_ticksPerMs = 1;

LONGLONG Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}

double Ms(LONGLONG ticks) { return static_cast<double>(ticks) / g_ticksPerMs; }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

class Desk {
 public:
  explicit Desk(int n) : n_(n) {
    name_ = "QsBenchSwitch-" + std::to_string(n) + "-" + std::to_string(GetCurrentProcessId());
    mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(SampleStats),
                                  name_.c_str());
    stats_ = static_cast<SampleStats*>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, 0));
  }
  ~Desk() {
    processes_.clear();
    if (stats_) UnmapViewOfFile(stats_);
    if (mapping_) CloseHandle(mapping_);
  }

  bool Open() {
    for (int left = n_, part = 1; left > 0; left -= kWindowsPerProcess, ++part) {
      const int count = std::min(left, kWindowsPerProcess);
      processes_.push_back(std::make_unique<HelperProcess>());
      const std::string prefix = "Bench " + std::to_string(n_) + "-" + std::to_string(part);
      if (!processes_.back()->Start("SampleApp.exe", {"--stats", name_, "--count", std::to_string(count), "--prefix", prefix})) {
        return false;
      }
      std::vector<HWND> shown = processes_.back()->WaitForWindows(count, nullptr, 30000);
      if (shown.size() != static_cast<size_t>(count)) return false;
      windows_.insert(windows_.end(), shown.begin(), shown.end());
    }
    return true;
  }

  // Runs what starts the change and returns the time from just before it to the
  // last of the n changes, or a negative value when they did not all come.
  template <class Start>
  double TimeChanges(Start start) {
    InterlockedExchange(&stats_->changes, 0);
    const LONGLONG begin = Now();
    start();
    const bool all = WaitFor([&] { return stats_->changes >= n_; }, 30000);
    const LONGLONG last = InterlockedCompareExchange64(&stats_->lastChange, 0, 0);
    return all ? Ms(last - begin) : -1;
  }

  void Requests(int command) {
    for (HWND w : windows_) ShowWindowAsync(w, command);
  }

  const std::vector<HWND>& Windows() const { return windows_; }

 private:
  int n_;
  std::string name_;
  HANDLE mapping_ = nullptr;
  SampleStats* stats_ = nullptr;
  std::vector<std::unique_ptr<HelperProcess>> processes_;
  std::vector<HWND> windows_;
};

struct Figures {
  int n;
  double away, back, returned, floorHide, floorShow;
  double Switch() const { return away + back; }
  double Floor() const { return floorHide + floorShow; }
};

bool Measure(ProgramProcess& program, int n, Figures& out) {
  Desk desk(n);
  if (!desk.Open()) {
    std::printf("could not open %d sample windows\n", n);
    return false;
  }
  std::vector<double> away, back, returned, floorHide, floorShow;
  for (int round = 0; round <= kRounds; ++round) {  // round 0 warms up
    LONGLONG pressed = 0;
    const double a = desk.TimeChanges([&] {
      pressed = Now();
      PressKeyWithModifiers('2', false, false, false, true);
    });
    // The program answers again once the switch, bounded wait included, returned.
    program.RoundTrip(30000);
    const double r = Ms(Now() - pressed);
    const double b = desk.TimeChanges([] { PressKeyWithModifiers('1', false, false, false, true); });
    program.RoundTrip(30000);
    const double fh = desk.TimeChanges([&] { desk.Requests(SW_HIDE); });
    const double fs = desk.TimeChanges([&] { desk.Requests(SW_SHOW); });
    if (a < 0 || b < 0 || fh < 0 || fs < 0) {
      std::printf("N=%d: not every window changed (away %.1f, back %.1f, floor %.1f/%.1f)\n", n, a, b, fh, fs);
      return false;
    }
    if (round == 0) continue;
    away.push_back(a);
    back.push_back(b);
    returned.push_back(r);
    floorHide.push_back(fh);
    floorShow.push_back(fs);
  }
  out = {n, Median(away), Median(back), Median(returned), Median(floorHide), Median(floorShow)};
  return true;
}

}  // namespace

int main() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  g_ticksPerMs = static_cast<double>(frequency.QuadPart) / 1000.0;

  LocalAppDataOverride redirect(FreshTestFolder("bench_switch"));
  ProgramProcess program;
  if (!program.Start()) {
    std::printf("Quintessador did not start\n");
    return 1;
  }

  std::printf("Switch away (Win+2) and back (Win+1), hotkey to the last window's change;\n");
  std::printf("floor: the same hide and show requests from a bare ShowWindowAsync loop.\n");
  std::printf("Medians of %d rounds, milliseconds.\n\n", kRounds);
  std::printf("%5s %9s %9s %9s %9s %9s %9s %7s %10s\n", "N", "away", "back", "switch", "floor h", "floor s",
              "floor", "ratio", "returns");
  std::vector<Figures> all;
  for (int n : {10, 50, 200}) {
    Figures f{};
    if (!Measure(program, n, f)) return 1;
    all.push_back(f);
    std::printf("%5d %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %7.2f %10.1f\n", f.n, f.away, f.back, f.Switch(),
                f.floorHide, f.floorShow, f.Floor(), f.Switch() / f.Floor(), f.returned);
  }
  std::printf("\nGrowth (time ratio for the window-count ratio; 1.0 per window would be linear):\n");
  for (size_t i = 1; i < all.size(); ++i) {
    const double countRatio = static_cast<double>(all[i].n) / all[i - 1].n;
    std::printf("  N %d -> %d (x%.0f): switch x%.2f, floor x%.2f; per window %.3f -> %.3f ms (floor %.3f -> %.3f)\n",
                all[i - 1].n, all[i].n, countRatio, all[i].Switch() / all[i - 1].Switch(),
                all[i].Floor() / all[i - 1].Floor(), all[i - 1].Switch() / all[i - 1].n, all[i].Switch() / all[i].n,
                all[i - 1].Floor() / all[i - 1].n, all[i].Floor() / all[i].n);
  }
  std::printf("\n\"returns\": hotkey until the program answers again after the switch away, its\n");
  std::printf("bounded wait for the hidden windows included.\n");
  program.Quit();
  return 0;
}
