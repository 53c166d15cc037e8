// An ordinary application with several captioned, sizable top-level windows.
//
//   SampleApp.exe [--count N [--prefix P]] [--stats NAME] [--slow-show MS] TITLE...
//     TITLE        one window per title, cascaded
//     --count N    N more windows titled "P 1" .. "P N" (P is "Sample" by default)
//     --stats NAME counts every show and hide of its windows in the shared memory
//                  block NAME (SampleStats.h), as each is done, for timing from outside
//     --slow-show MS takes MS milliseconds over every showing of a window: an
//                  application that is slow but alive
//     --owned      every window after the first is owned by the first, as an
//                  application's dialogs are
//
// While it runs it opens and closes windows, and stops answering for a while, when
// a test posts it SampleCommands.h's message.
//
// Each window keeps, in its property "QsShowOrder", the process-wide sequence
// number of its latest showing, so a test can tell in which order its windows
// were shown. It is an ordinary application in all else: a bare Alt tap puts the
// focused window into keyboard-menu mode. Each window counts those requests in
// its property "QsKeyMenuRequests", and the Alt releases it has handled whole in
// "QsAltReleasesHandled". The program ends when its last window is closed.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HelperWindows.h"
#include "SampleCommands.h"
#include "SampleStats.h"

namespace {

const char kClass[] = "QsSampleWindow";

int g_windows = 0;
SampleStats* g_stats = nullptr;
DWORD g_slowShowMs = 0;
HINSTANCE g_instance = nullptr;
std::string g_prefix = "Sample";
std::vector<HWND> g_opened;  // by the test's command, the newest last
int g_openedCount = 0;

HWND MakeWindow(const std::string& title, int index, HWND owner = nullptr) {
  const int offset = (index % 20) * 24;
  HWND hwnd = CreateWindowExA(0, kClass, title.c_str(), WS_OVERLAPPEDWINDOW, 60 + offset, 40 + offset, 420, 280,
                              owner, nullptr, g_instance, nullptr);
  if (!hwnd) return nullptr;
  ++g_windows;
  ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

void RunCommand(WPARAM command, LPARAM lParam) {
  switch (command) {
    case qs_helpers::kSampleOpen: {
      ++g_openedCount;
      if (HWND hwnd = MakeWindow(g_prefix + " opened " + std::to_string(g_openedCount), g_openedCount)) {
        g_opened.push_back(hwnd);
      }
      break;
    }
    case qs_helpers::kSampleClose:
      while (!g_opened.empty()) {
        HWND hwnd = g_opened.back();
        g_opened.pop_back();
        if (IsWindow(hwnd)) {
          DestroyWindow(hwnd);
          break;
        }
      }
      break;
    case qs_helpers::kSampleHang:
      Sleep(static_cast<DWORD>(lParam));
      break;
    default:
      break;
  }
}

void CountChange() {
  if (!g_stats) return;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  // Several processes share the block: keep the latest time, written whole.
  LONGLONG seen = InterlockedCompareExchange64(&g_stats->lastChange, 0, 0);
  while (now.QuadPart > seen) {
    const LONGLONG before = InterlockedCompareExchange64(&g_stats->lastChange, now.QuadPart, seen);
    if (before == seen) break;
    seen = before;
  }
  InterlockedCompareExchange64(&g_stats->firstChange, now.QuadPart, 0);
  InterlockedIncrement(&g_stats->changes);
}

LRESULT CALLBACK SampleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  qs_helpers::NoteCommonMessage(hwnd, msg, wParam);
  switch (msg) {
    case qs_helpers::kSampleCommandMessage:
      RunCommand(wParam, lParam);
      return 0;
    case WM_SHOWWINDOW:
      if (wParam && g_slowShowMs) Sleep(g_slowShowMs);
      if (wParam) qs_helpers::NoteShowing(hwnd);
      break;
    case WM_WINDOWPOSCHANGED:
      // Shown or hidden, by ShowWindow or by SetWindowPos alike: the change is done.
      if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) CountChange();
      break;
    case WM_DESTROY:
      if (--g_windows == 0) PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  const LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
  qs_helpers::NoteHandledMessage(hwnd, msg, wParam);
  return result;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  std::vector<std::string> titles;
  int count = 0;
  const char* statsName = nullptr;
  bool owned = false;
  for (int i = 1; i < __argc; ++i) {
    const std::string arg = __argv[i];
    if (arg == "--count" && i + 1 < __argc) {
      count = std::atoi(__argv[++i]);
    } else if (arg == "--prefix" && i + 1 < __argc) {
      g_prefix = __argv[++i];
    } else if (arg == "--stats" && i + 1 < __argc) {
      statsName = __argv[++i];
    } else if (arg == "--slow-show" && i + 1 < __argc) {
      g_slowShowMs = static_cast<DWORD>(std::atoi(__argv[++i]));
    } else if (arg == "--owned") {
      owned = true;
    } else {
      titles.push_back(arg);
    }
  }
  for (int i = 1; i <= count; ++i) titles.push_back(g_prefix + " " + std::to_string(i));
  if (titles.empty()) titles.push_back("Sample");

  if (statsName) {
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(SampleStats),
                                        statsName);
    if (mapping) g_stats = static_cast<SampleStats*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  }

  g_instance = instance;
  qs_helpers::RegisterAppWindowClass(instance, kClass, SampleProc);

  int index = 0;
  HWND first = nullptr;
  for (const std::string& title : titles) {
    HWND made = MakeWindow(title, index++, owned ? first : nullptr);
    if (!first) first = made;
  }
  if (g_windows == 0) return 1;
  return qs_helpers::RunMessageLoop();
}
