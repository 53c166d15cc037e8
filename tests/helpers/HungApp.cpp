// An application whose GUI thread stops answering on request.
//
//   HungApp.exe [--hang-after MS] [TITLE]
//
// It shows one captioned window (TITLE, default "Hung application"). Its GUI
// thread stops processing messages
//   - when the window receives WM_APP (posted): for wParam milliseconds, or with
//     wParam 0 until released;
//   - with --hang-after MS: MS milliseconds after the start, until released.
// Right before it stops it sets the event "QsHungAppHung-<pid>"; setting the event
// "QsHungAppRelease-<pid>" wakes it. No stop lasts longer than two minutes, so a
// forgotten helper cannot hang the session.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "HelperWindows.h"

namespace {

const char kClass[] = "QsHungAppWindow";
const DWORD kLongestHangMs = 120000;
const UINT_PTR kHangTimer = 1;

HANDLE g_hung = nullptr;
HANDLE g_release = nullptr;

std::string EventName(const char* kind) {
  char name[64];
  std::snprintf(name, sizeof(name), "QsHungApp%s-%lu", kind, GetCurrentProcessId());
  return name;
}

void StopAnswering(DWORD ms) {
  ResetEvent(g_release);
  SetEvent(g_hung);
  WaitForSingleObject(g_release, ms == 0 || ms > kLongestHangMs ? kLongestHangMs : ms);
  ResetEvent(g_hung);
}

LRESULT CALLBACK HungProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  qs_helpers::NoteCommonMessage(hwnd, msg, wParam);
  switch (msg) {
    case WM_APP:
      StopAnswering(static_cast<DWORD>(wParam));
      return 0;
    case WM_TIMER:
      if (wParam == kHangTimer) {
        KillTimer(hwnd, kHangTimer);
        StopAnswering(0);
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  std::string title = "Hung application";
  int hangAfterMs = -1;
  for (int i = 1; i < __argc; ++i) {
    const std::string arg = __argv[i];
    if (arg == "--hang-after" && i + 1 < __argc) {
      hangAfterMs = std::atoi(__argv[++i]);
    } else {
      title = arg;
    }
  }
  g_hung = CreateEventA(nullptr, TRUE, FALSE, EventName("Hung").c_str());
  g_release = CreateEventA(nullptr, TRUE, FALSE, EventName("Release").c_str());

  qs_helpers::RegisterAppWindowClass(instance, kClass, HungProc);
  HWND hwnd = CreateWindowExA(0, kClass, title.c_str(), WS_OVERLAPPEDWINDOW, 500, 300, 360, 220, nullptr, nullptr,
                              instance, nullptr);
  if (!hwnd) return 1;
  ShowWindow(hwnd, SW_SHOW);
  if (hangAfterMs >= 0) SetTimer(hwnd, kHangTimer, static_cast<UINT>(hangAfterMs), nullptr);
  return qs_helpers::RunMessageLoop();
}
