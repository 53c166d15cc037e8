// Hook cost: what the installed hook library adds to an application that makes no
// use of the Handy menu, in a SysMenuApp process. Each round times the same work
// three ways, one after the other, so that the load of the machine falls on all
// three alike:
//   bare    no hooks on the desktop (the floor),
//   empty   only the same three kinds of system-wide hook, doing nothing
//           (QsHookSpy's), from another process: what the platform itself charges
//           for such hooks, whoever writes them,
//   hooked  Quintessador started and its hooks installed (it quits again after).
// The work:
//   - messages the application sends to its own window (the call-window hook runs
//     for each),
//   - messages another process sends to it,
//   - system commands that are no Handy command (SC_KEYMENU with lParam 0, which it
//     ignores), posted and taken from its queue: the get-message hook asks the
//     program for the highest Handy identifier before each one.
// The difference per system command is the price of that question; it is also
// asked directly from this process for comparison.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchClock.h"
#include "Harness.h"
#include "MenuHookProbes.h"
#include "menuhook/MenuHook.h"

using namespace qs::test;
using bench::Median;
using bench::Now;

namespace {

const int kRounds = 5;
const long kOwnSends = 10000;
const long kForeignSends = 1000;
const long kSysCommands = 500;
const long kQueries = 500;
const UINT kBenchMessage = WM_USER + 100;  // answered at once by the helper

// Microseconds per operation of one round, or of the medians over the rounds.
struct Figures {
  double ownSend = 0, foreignSend = 0, sysCommand = 0, query = 0;
};

struct Samples {
  std::vector<double> own, foreign, sys, query;
  void Add(const Figures& f) {
    own.push_back(f.ownSend);
    foreign.push_back(f.foreignSend);
    sys.push_back(f.sysCommand);
    query.push_back(f.query);
  }
  Figures Medians() const { return {Median(own), Median(foreign), Median(sys), Median(query)}; }
};

bool Measure(const SysMenuApplication& app, const ProgramProcess* program, Figures& out) {
  const long long ownUs = app.Time(0, kOwnSends);
  const long long sysUs = app.Time(1, kSysCommands);
  LONGLONG begin = Now();
  for (long i = 0; i < kForeignSends; ++i) SendMessageA(app.Window(), kBenchMessage, 0, 0);
  const double foreignUs = bench::Us(Now() - begin);
  double queryUs = 0;
  if (program) {
    const UINT message = MenuHookMessage();
    begin = Now();
    for (long i = 0; i < kQueries; ++i) SendMessageA(program->MainWindow(), message, QueryLastCommandId, 0);
    queryUs = bench::Us(Now() - begin);
  }
  if (ownUs < 0 || sysUs < 0) {
    std::printf("the helper did not answer\n");
    return false;
  }
  out = {static_cast<double>(ownUs) / kOwnSends, foreignUs / kForeignSends,
         static_cast<double>(sysUs) / kSysCommands, queryUs / kQueries};
  return true;
}

bool NoHooks() {
  const std::vector<DWORD> shared = SharedHookValues();
  return shared.empty() || shared[0] == 0;
}

}  // namespace

int main() {
  LocalAppDataOverride redirect(FreshTestFolder("bench_menuhook"));
  SysMenuApplication app;
  if (!app.Start("Bench hooked application")) {
    std::printf("the helper did not start\n");
    return 1;
  }
  HMODULE spy = LoadLibraryA(HelperPath("QsHookSpy.dll").c_str());
  auto emptyOn = spy ? reinterpret_cast<BOOL (*)()>(GetProcAddress(spy, "EmptyHooksOn")) : nullptr;
  auto emptyOff = spy ? reinterpret_cast<void (*)()>(GetProcAddress(spy, "EmptyHooksOff")) : nullptr;
  if (!emptyOn || !emptyOff) {
    std::printf("QsHookSpy.dll did not load\n");
    return 1;
  }

  Samples bare, empty, hooked;
  for (int round = 0; round <= kRounds; ++round) {  // round 0 warms up
    if (!NoHooks()) {
      std::printf("the hooks are installed already: no floor without them\n");
      return 1;
    }
    Figures b, e, h;
    if (!Measure(app, nullptr, b)) return 1;

    if (!emptyOn()) {
      std::printf("the empty hooks did not install\n");
      return 1;
    }
    RoundTripTo(app.Window());  // the hooks reach the helper
    const bool measured = Measure(app, nullptr, e);
    emptyOff();
    if (!measured) return 1;

    ProgramProcess program;
    if (!program.Start()) {
      std::printf("Quintessador did not start\n");
      return 1;
    }
    if (!app.WaitForLibrary(program.MainWindow())) {
      std::printf("the hooks did not reach the helper\n");
      return 1;
    }
    if (!Measure(app, &program, h)) return 1;
    if (!program.Quit()) {
      std::printf("Quintessador did not quit\n");
      return 1;
    }
    if (round == 0) continue;
    bare.Add(b);
    empty.Add(e);
    hooked.Add(h);
  }

  const Figures b = bare.Medians(), e = empty.Medians(), h = hooked.Medians();
  std::printf("What the installed hooks add to an application that does not use them.\n");
  std::printf("Medians of %d rounds, microseconds per operation; each round times bare, empty\n", kRounds);
  std::printf("and hooked one after the other.\n\n");
  std::printf("%-42s %9s %9s %9s %8s %8s\n", "", "bare", "empty", "hooked", "ratio", "/empty");
  const struct {
    const char* what;
    double bare, empty, hooked;
  } rows[] = {
      {"message sent to its own window", b.ownSend, e.ownSend, h.ownSend},
      {"message sent to it by another process", b.foreignSend, e.foreignSend, h.foreignSend},
      {"system command that is no Handy command", b.sysCommand, e.sysCommand, h.sysCommand},
  };
  for (const auto& r : rows) {
    std::printf("%-42s %9.3f %9.3f %9.3f %7.2fx %7.2fx\n", r.what, r.bare, r.empty, r.hooked, r.hooked / r.bare,
                r.hooked / r.empty);
  }
  std::printf("\n\"ratio\": hooked against bare, the floor; \"/empty\": hooked against hooks that do\n");
  std::printf("nothing. Goal for sent messages: at most 1.05x.\n");
  std::printf("The question before each system command (code 3): %.1f us more per command than\n",
              h.sysCommand - e.sysCommand);
  std::printf("with the empty hooks; the same question sent to the program from another process: %.1f us.\n",
              h.query);
  return 0;
}
