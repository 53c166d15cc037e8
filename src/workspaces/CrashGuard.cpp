/*
 * Keeps a fixed list of window handles and, on an unhandled exception or std::terminate, shows
 * those windows and has rolled ones unrolled before passing on to the handler set earlier. Arming
 * empties the list, so RecordWindowsForCrash has to come after ArmCrashGuard.
 */
#include "workspaces/CrashGuard.h"

#include <exception>

#include "win/WindowRequests.h"
#include "wintools/RollStore.h"

namespace {

const int kMaxRecorded = 4096;

// Static storage: a crash may come while the heap or the manager is broken.
HWND g_recorded[kMaxRecorded];
volatile LONG g_recordedCount = 0;
volatile LONG g_armed = 0;
bool g_installed = false;
LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* info) {
  ShowWindowsRecordedForCrash();
  UnrollWindowsForCrash();
  return g_previousFilter ? g_previousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
}

void OnTerminate() {
  ShowWindowsRecordedForCrash();
  UnrollWindowsForCrash();
  if (g_previousTerminate) g_previousTerminate();
  // Reached when no earlier handler exists or it returned; a terminate handler must not return.
  std::abort();
}

}  // namespace

void InstallCrashHandlers() {
  // A second pass would store these handlers as their own predecessors.
  if (g_installed) return;
  g_installed = true;
  g_previousFilter = SetUnhandledExceptionFilter(&OnUnhandledException);
  g_previousTerminate = std::set_terminate(&OnTerminate);
}

void ArmCrashGuard() {
  g_recordedCount = 0;
  InterlockedExchange(&g_armed, 1);
}

void RecordWindowsForCrash(const std::vector<HWND>& hidden) {
  // Handles past the limit are left out: 5000 windows give a count of 4096.
  const LONG count = hidden.size() < kMaxRecorded ? static_cast<LONG>(hidden.size()) : kMaxRecorded;
  // Shrink first, fill, then publish the new length: a reader sees real handles only.
  InterlockedExchange(&g_recordedCount, count < g_recordedCount ? count : g_recordedCount);
  for (LONG i = 0; i < count; ++i) g_recorded[i] = hidden[i];
  InterlockedExchange(&g_recordedCount, count);
}

void DisarmCrashGuard() {
  InterlockedExchange(&g_armed, 0);
  InterlockedExchange(&g_recordedCount, 0);
}

int ShowWindowsRecordedForCrash() {
  // Swaps 1 for 0, so a second handler running in the same crash gets 0 and shows nothing.
  if (!InterlockedCompareExchange(&g_armed, 0, 1)) return 0;
  const LONG count = g_recordedCount;
  for (LONG i = 0; i < count; ++i) win::ShowWindowNoWait(g_recorded[i], SW_SHOW);
  return count;
}
