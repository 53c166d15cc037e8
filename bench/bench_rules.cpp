// How long a new window that a rule sends to another workspace is seen: from the
// showing of a SampleApp window (its WM_SHOWWINDOW, counted in shared memory) to
// its hiding, for a rule "workspace 2" while workspace 1 is on screen. Beside it
// the floor measured in the same run, without the program: a bare watcher in this
// process that follows window creation as the program does (out-of-context event
// hook on a thread of its own), looks at each new window as fast as it can until
// it shows and hides it at once.
#include <windows.h>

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
using bench::SampleStatsBlock;

namespace {

const int kRounds = 9;

// One SampleApp window per round; the time from its showing to its hiding, or -1.
std::vector<double> SeenTimes(SampleStatsBlock& stats, const char* tag) {
  std::vector<double> seen;
  for (int round = 0; round < kRounds; ++round) {
    stats.Reset();
    HelperProcess app;
    const std::string title = std::string("Ruled ") + tag + " " + std::to_string(round);
    if (!app.Start("SampleApp.exe", {"--stats", stats.Name(), title})) return {};
    const bool hidden = WaitFor([&] { return stats.Changes() >= 2; }, 10000);
    seen.push_back(hidden ? Ms(stats.Last() - stats.First()) : -1);
    app.Kill();
  }
  return seen;
}

// The floor's watcher.
void CALLBACK OnCreate(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
  if (object != OBJID_WINDOW || child != CHILDID_SELF) return;
  char cls[64] = "";
  if (!GetClassNameA(window, cls, sizeof(cls)) || std::string(cls) != "QsSampleWindow") return;
  const LONGLONG start = bench::Now();
  while (IsWindow(window) && !IsWindowVisible(window) && Ms(bench::Now() - start) < 5000) Sleep(0);
  ShowWindowAsync(window, SW_HIDE);
}

DWORD WINAPI Watcher(LPVOID) {
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, &OnCreate, 0, 0,
                                       WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  UnhookWinEvent(hook);
  return 0;
}

void Print(const char* what, const std::vector<double>& seen) {
  double worst = 0;
  for (double ms : seen) worst = ms > worst ? ms : worst;
  std::printf("%-44s median %7.2f ms, worst %7.2f ms (%zu rounds)\n", what, Median(seen), worst, seen.size());
}

}  // namespace

int main() {
  const std::string appData = FreshTestFolder("BenchRules");
  LocalAppDataOverride redirect(appData);
  SampleStatsBlock stats("QsBenchRules-" + std::to_string(GetCurrentProcessId()));

  DWORD watcherId = 0;
  HANDLE watcher = CreateThread(nullptr, 0, &Watcher, nullptr, 0, &watcherId);
  Sleep(200);  // the hook is in place
  const std::vector<double> floor = SeenTimes(stats, "floor");
  PostThreadMessageA(watcherId, WM_QUIT, 0, 0);
  WaitForSingleObject(watcher, 5000);
  CloseHandle(watcher);

  CreateDirectoryA((appData + "\\Quintessador").c_str(), nullptr);
  WriteFile(appData + "\\Quintessador\\settings.cfg",
            "Workspaces.WsNo1=One\r\nWorkspaces.WsNo2=Two\r\nRules.Rule1=workspace 2: program \"SampleApp.exe\"\r\n");
  ProgramProcess program;
  if (!program.Start()) {
    std::printf("the program did not start\n");
    return 1;
  }
  const std::vector<double> product = SeenTimes(stats, "program");
  program.Quit();

  Print("floor: bare watcher, tight look, hide", floor);
  Print("program: rule \"workspace 2\", workspace 1 on", product);
  const double base = Median(floor);
  if (base > 0) std::printf("ratio program / floor (medians): %.1f\n", Median(product) / base);
  return 0;
}
