// Hook cost: what the installed hook library adds to an ordinary application that
// makes no use of the Handy menu, in a SysMenuApp process. The floor is the same
// work with no hook at all on the desktop. Each round times it both ways, one after
// the other, so that the load of the machine falls on both alike:
//   bare    no hooks on the desktop,
//   hooked  Quintessador started with its hooks installed (it quits again after).
// The work:
//   - messages the application sends to its own window,
//   - mouse moves posted to its window and taken from its queue,
//   - messages another process sends to it,
//   - system commands that are no Handy command, carried out by the default window
//     procedure: a minimize and a restore.
//
//   bench_menuhook [HELPER.exe]   (default SysMenuApp.exe; SysMenuApp64.exe for a
//                                  64-bit application)
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "Harness.h"
#include "MenuHookProbes.h"

using namespace qs::test;
using bench::Median;
using bench::Now;

namespace {

const int kRounds = 7;
const long kOwnSends = 10000;
const long kPostedMoves = 5000;
const long kForeignSends = 1000;
const long kSysCommands = 50;  // each a minimize and a restore
const UINT kBenchMessage = WM_USER + 100;  // answered at once by the helper

// Microseconds per operation of one round.
struct Figures {
  double ownSend = 0, postedMove = 0, foreignSend = 0, sysCommand = 0;
};

struct Samples {
  std::vector<double> own, posted, foreign, sys;
  void Add(const Figures& f) {
    own.push_back(f.ownSend);
    posted.push_back(f.postedMove);
    foreign.push_back(f.foreignSend);
    sys.push_back(f.sysCommand);
  }
  Figures Medians() const { return {Median(own), Median(posted), Median(foreign), Median(sys)}; }
};

bool Measure(const SysMenuApplication& app, Figures& out) {
  // The same start for both: the helper in front, done with what it was sent.
  SetForegroundWindow(app.Window());
  RoundTripTo(app.Window());
  const long long ownUs = app.Time(0, kOwnSends);
  const long long postedUs = app.Time(1, kPostedMoves);
  const long long sysUs = app.Time(2, kSysCommands);
  const LONGLONG begin = Now();
  for (long i = 0; i < kForeignSends; ++i) SendMessageA(app.Window(), kBenchMessage, 0, 0);
  const double foreignUs = bench::Us(Now() - begin);
  if (ownUs < 0 || postedUs < 0 || sysUs < 0) {
    std::printf("the helper did not answer\n");
    return false;
  }
  out = {static_cast<double>(ownUs) / kOwnSends, static_cast<double>(postedUs) / kPostedMoves,
         foreignUs / kForeignSends, static_cast<double>(sysUs) / (2 * kSysCommands)};
  return true;
}

bool NoHooks() {
  const std::vector<DWORD> shared = SharedHookValues();
  return shared.empty() || shared[0] == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string helper = argc > 1 ? argv[1] : "SysMenuApp.exe";
  LocalAppDataOverride redirect(FreshTestFolder("bench_menuhook"));
  SysMenuApplication app;
  if (!app.Start("Bench hooked application", helper)) {
    std::printf("%s did not start\n", helper.c_str());
    return 1;
  }

  Samples bare, hooked;
  for (int round = 0; round <= kRounds; ++round) {  // round 0 warms up
    if (!NoHooks()) {
      std::printf("the hooks are installed already: no floor without them\n");
      return 1;
    }
    Figures b, h;
    if (!Measure(app, b)) return 1;

    ProgramProcess program;
    if (!program.Start()) {
      std::printf("Quintessador did not start\n");
      return 1;
    }
    // The library is in the helper once a menu event has run there; an ordinary
    // application gets it with its first window event after the installation.
    if (!app.WaitForLibrary(program.MainWindow())) {
      std::printf("the hooks did not reach the helper\n");
      return 1;
    }
    // The program's own start (its first look at every window) is over before the
    // clock runs: it is no part of what the hooks cost.
    program.RoundTrip();
    RoundTripTo(app.Window());
    Sleep(500);
    if (!Measure(app, h)) return 1;
    if (!program.Quit()) {
      std::printf("Quintessador did not quit\n");
      return 1;
    }
    if (round == 0) continue;
    bare.Add(b);
    hooked.Add(h);
  }

  const Figures b = bare.Medians(), h = hooked.Medians();
  std::printf("What the installed hooks add to an application (%s) that does not use them.\n", helper.c_str());
  std::printf("Medians of %d rounds, microseconds per operation; each round times bare (no hook\n", kRounds);
  std::printf("at all) and hooked one after the other.\n\n");
  std::printf("%-48s %10s %10s %8s\n", "", "bare", "hooked", "ratio");
  const struct {
    const char* what;
    double bare, hooked;
  } rows[] = {
      {"message sent to its own window", b.ownSend, h.ownSend},
      {"mouse move posted and taken from its queue", b.postedMove, h.postedMove},
      {"message sent to it by another process", b.foreignSend, h.foreignSend},
      {"system command, no Handy one (minimize, restore)", b.sysCommand, h.sysCommand},
  };
  for (const auto& r : rows) {
    std::printf("%-48s %10.3f %10.3f %7.2fx\n", r.what, r.bare, r.hooked, r.hooked / r.bare);
  }
  std::printf("\n\"ratio\": hooked against bare, the floor. Goal: at most 1.10x for all four.\n");
  std::printf("Ordinary messages run no code of the library. A system command carried out by\n");
  std::printf("the default window procedure makes a few CBT hook calls (the command, the\n");
  std::printf("minimize or restore, the focus), which the platform charges for any such hook.\n");
  return 0;
}
