// Hook cost: what the installed hook library adds to an application that makes no
// use of the Handy menu, in a SysMenuApp process. The floor is the same helper on
// a desktop without the hooks (the program not yet started); then the program
// installs them and the same work is timed again:
//   - messages the application sends to its own window (the call-window hook runs
//     for each),
//   - messages another process sends to it,
//   - system commands that are no Handy command (SC_KEYMENU with lParam 0, which it
//     ignores), posted and taken from its queue: the get-message hook asks the
//     program for the highest Handy identifier before each one.
// The difference per system command is the price of that question; it is also
// asked directly from this process for comparison. A third run, with only a
// system-wide hook that does nothing (QsHookSpy's), shows what the platform itself
// charges for any such hook, whoever writes it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Harness.h"
#include "MenuHookProbes.h"
#include "menuhook/MenuHook.h"

using namespace qs::test;

namespace {

const int kRounds = 7;
const long kOwnSends = 20000;
const long kForeignSends = 2000;
const long kSysCommands = 1000;
const long kQueries = 1000;
const UINT kBenchMessage = WM_USER + 100;  // answered at once by the helper

double g_ticksPerUs = 1;

LONGLONG Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Microseconds per operation, medians over the rounds.
struct Figures {
  double ownSend = 0, foreignSend = 0, sysCommand = 0, query = 0;
};

bool Measure(const SysMenuApplication& app, const ProgramProcess* program, Figures& out) {
  std::vector<double> own, foreign, sys, query;
  for (int round = 0; round <= kRounds; ++round) {  // round 0 warms up
    const long long ownUs = app.Time(0, kOwnSends);
    const long long sysUs = app.Time(1, kSysCommands);
    LONGLONG begin = Now();
    for (long i = 0; i < kForeignSends; ++i) SendMessageA(app.Window(), kBenchMessage, 0, 0);
    const double foreignUs = static_cast<double>(Now() - begin) / g_ticksPerUs;
    double queryUs = 0;
    if (program) {
      const UINT message = MenuHookMessage();
      begin = Now();
      for (long i = 0; i < kQueries; ++i) SendMessageA(program->MainWindow(), message, QueryLastCommandId, 0);
      queryUs = static_cast<double>(Now() - begin) / g_ticksPerUs;
    }
    if (ownUs < 0 || sysUs < 0) {
      std::printf("the helper did not answer\n");
      return false;
    }
    if (round == 0) continue;
    own.push_back(static_cast<double>(ownUs) / kOwnSends);
    sys.push_back(static_cast<double>(sysUs) / kSysCommands);
    foreign.push_back(foreignUs / kForeignSends);
    query.push_back(queryUs / kQueries);
  }
  out = {Median(own), Median(foreign), Median(sys), Median(query)};
  return true;
}

}  // namespace

int main() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  g_ticksPerUs = static_cast<double>(frequency.QuadPart) / 1e6;

  LocalAppDataOverride redirect(FreshTestFolder("bench_menuhook"));
  SysMenuApplication app;
  if (!app.Start("Bench hooked application")) {
    std::printf("the helper did not start\n");
    return 1;
  }
  if (!SharedHookValues().empty() && SharedHookValues()[0] != 0) {
    std::printf("the hooks are installed already: no floor without them\n");
    return 1;
  }
  Figures bare, empty, hooked;
  if (!Measure(app, nullptr, bare)) return 1;

  HMODULE spy = LoadLibraryA(HelperPath("QsHookSpy.dll").c_str());
  auto emptyOn = spy ? reinterpret_cast<BOOL (*)()>(GetProcAddress(spy, "EmptyHookOn")) : nullptr;
  auto emptyOff = spy ? reinterpret_cast<void (*)()>(GetProcAddress(spy, "EmptyHookOff")) : nullptr;
  if (!emptyOn || !emptyOff || !emptyOn()) {
    std::printf("the empty hook did not install\n");
    return 1;
  }
  RoundTripTo(app.Window());  // the hook reaches the helper
  const bool measured = Measure(app, nullptr, empty);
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
  if (!Measure(app, &program, hooked)) return 1;
  program.Quit();

  std::printf("What the installed hooks add to an application that does not use them.\n");
  std::printf("Floor: the same application with no hooks on the desktop. Medians of %d rounds,\n", kRounds);
  std::printf("microseconds per operation.\n\n");
  std::printf("%-42s %9s %9s %9s %8s %8s\n", "", "bare", "empty", "hooked", "ratio", "/empty");
  const struct {
    const char* what;
    double bare, empty, hooked;
  } rows[] = {
      {"message sent to its own window", bare.ownSend, empty.ownSend, hooked.ownSend},
      {"message sent to it by another process", bare.foreignSend, empty.foreignSend, hooked.foreignSend},
      {"system command that is no Handy command", bare.sysCommand, empty.sysCommand, hooked.sysCommand},
  };
  for (const auto& r : rows) {
    std::printf("%-42s %9.3f %9.3f %9.3f %7.2fx %7.2fx\n", r.what, r.bare, r.empty, r.hooked, r.hooked / r.bare,
                r.hooked / r.empty);
  }
  std::printf("\n\"empty\": only a system-wide call-window hook that does nothing, from another\n");
  std::printf("process; \"/empty\": the hooks against it.\n");
  std::printf("The question before each system command (code 3): %.1f us more per command;\n",
              hooked.sysCommand - empty.sysCommand);
  std::printf("the same question sent to the program from another process: %.1f us.\n", hooked.query);
  std::printf("Goal for sent messages: at most 1.05x.\n");
  return 0;
}
