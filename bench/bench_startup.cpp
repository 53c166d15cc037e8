// Start-up time (process start to the tray icon on screen) and the cost of being
// idle (private memory, working set, threads, CPU time over a quiet spell) of
// Quintessador, beside the same figures of a minimal program with one hidden window
// and a tray icon. Both run from stripped copies, as the zip ships the program.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Harness.h"
#include "app/MainDlg.h"

using namespace qs::test;

namespace {

struct Figures {
  double startMs;
  double privateKb;
  double workingSetKb;
  double idleCpuMs;
  double threads;
};

double Now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return 1000.0 * c.QuadPart / f.QuadPart;
}

// Summed over the process's threads: Wine gives another process's times as 0,
// but each thread's as the system counts them.
double CpuMs(DWORD processId) {
  double total = 0;
  for (DWORD id : ThreadsOf(processId)) {
    const win::KernelHandle thread(OpenThread(THREAD_QUERY_INFORMATION, FALSE, id));
    const double ms = thread ? ThreadCpuMs(thread) : -1;
    if (ms > 0) total += ms;
  }
  return total;
}

// Committed private memory, summed over the process's address space (the figure the
// system's counters report as private bytes, which Wine leaves at 0).
double PrivateKb(HANDLE process) {
  SIZE_T total = 0;
  MEMORY_BASIC_INFORMATION mbi;
  for (char* address = nullptr;
       VirtualQueryEx(process, address, &mbi, sizeof(mbi)) == sizeof(mbi);
       address = static_cast<char*>(mbi.BaseAddress) + mbi.RegionSize) {
    if (mbi.State == MEM_COMMIT && mbi.Type == MEM_PRIVATE) total += mbi.RegionSize;
    if (static_cast<char*>(mbi.BaseAddress) + mbi.RegionSize < address) break;
  }
  return total / 1024.0;
}

bool RunOnce(const std::string& exe, const char* windowClass, Figures& out) {
  std::string commandLine = "\"" + exe + "\"";
  STARTUPINFOA si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  const double start = Now();
  if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  bool shown = false;
  while (Now() - start < 30000) {
    if (TrayShowsProgramIcon()) {
      shown = true;
      break;
    }
    Sleep(1);
  }
  out.startMs = Now() - start;
  Sleep(2000);  // settle, then measure a quiet spell
  const double cpuBefore = CpuMs(pi.dwProcessId);
  Sleep(5000);
  out.idleCpuMs = CpuMs(pi.dwProcessId) - cpuBefore;
  PROCESS_MEMORY_COUNTERS_EX pmc{};
  pmc.cb = sizeof(pmc);
  GetProcessMemoryInfo(pi.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof(pmc));
  out.privateKb = pmc.PrivateUsage ? pmc.PrivateUsage / 1024.0 : PrivateKb(pi.hProcess);
  out.workingSetKb = pmc.WorkingSetSize / 1024.0;
  out.threads = static_cast<double>(ThreadCount(pi.dwProcessId));
  // End it the way a person would: Quintessador through its Quit command.
  std::vector<HWND> windows = ProcessWindows(pi.dwProcessId, windowClass);
  for (HWND w : windows) PostMessageA(w, windowClass[0] == '#' ? WM_COMMAND : WM_CLOSE, 32774, 0);
  if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  WaitFor([] { return !TrayShowsProgramIcon(); }, 10000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return shown;
}

Figures Median(std::vector<Figures> runs) {
  auto median = [&](double Figures::*field) {
    std::vector<double> v;
    for (const Figures& f : runs) v.push_back(f.*field);
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  return {median(&Figures::startMs), median(&Figures::privateKb), median(&Figures::workingSetKb),
          median(&Figures::idleCpuMs), median(&Figures::threads)};
}

}  // namespace

int main() {
  LocalAppDataOverride appData(FreshTestFolder("bench-startup"));
  const int runs = 5;
  struct Subject {
    const char* name;
    std::string exe;
    const char* windowClass;
    std::vector<Figures> runs;
  } subjects[] = {{"Quintessador", WindowsPath(QS_SHIPPED_DIR "/Quintessador.exe"), CMainDlg::kWindowClass, {}},
                  {"minimal", WindowsPath(QS_SHIPPED_DIR "/QsMinimalTray.exe"), "QsMinimalTray", {}}};
  for (int i = 0; i < runs; ++i) {
    for (Subject& s : subjects) {
      Figures f{};
      if (!RunOnce(s.exe, s.windowClass, f)) {
        std::printf("%s: the tray icon did not appear\n", s.name);
        return 1;
      }
      s.runs.push_back(f);
    }
  }
  const Figures q = Median(subjects[0].runs), m = Median(subjects[1].runs);
  std::printf("median of %d runs        Quintessador    minimal   ratio\n", runs);
  std::printf("start to tray icon (ms)  %12.1f %10.1f %7.2f\n", q.startMs, m.startMs, q.startMs / m.startMs);
  std::printf("private memory (KiB)     %12.0f %10.0f %7.2f\n", q.privateKb, m.privateKb, q.privateKb / m.privateKb);
  std::printf("working set (KiB)        %12.0f %10.0f %7.2f\n", q.workingSetKb, m.workingSetKb,
              q.workingSetKb / m.workingSetKb);
  std::printf("threads at rest          %12.0f %10.0f\n", q.threads, m.threads);
  std::printf("CPU over 5 s idle (ms)   %12.1f %10.1f\n", q.idleCpuMs, m.idleCpuMs);
  const double extraKb = q.privateKb - m.privateKb;
  auto verdict = [](bool met) { return met ? "met" : "NOT met"; };
  std::printf("\ngoals: start %.2fx the minimal's (at most 1.5x): %s; private memory %+.0f KiB over it\n"
              "(at most 2048): %s; working set %.2fx (at most 1.5x): %s; %.0f threads at rest (at most 2): %s\n",
              q.startMs / m.startMs, verdict(q.startMs <= 1.5 * m.startMs), extraKb, verdict(extraKb <= 2048),
              q.workingSetKb / m.workingSetKb, verdict(q.workingSetKb <= 1.5 * m.workingSetKb), q.threads,
              verdict(q.threads <= 2));
  return 0;
}
