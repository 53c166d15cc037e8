// An ordinary application with a system menu, for the hook library's tests and
// benchmark. It does not link the library: the system loads it here through the
// program's hooks.
//
//   SysMenuApp.exe [TITLE]
//
// One captioned, sizable window (TITLE, default "System menu application"). Its
// window keeps counters in properties that a test reads from outside:
//   "QsSysCommands"   WM_SYSCOMMANDs its window procedure received (so the hooks,
//                     which see a command before it, are done with it)
//   "QsMenusOpened"   popup menus it showed (WM_INITMENUPOPUP)
// and answers these messages (send them):
//   WM_APP + 1        ends the menu it is showing (EndMenu)
//   WM_APP + 2        wParam 0-4: that value of the hook library's shared section as
//                     this process sees it, or 0xFFFFFFFF when the library is not
//                     loaded here; wParam 5: InstallMenu of its window through the
//                     library loaded here (1 installed, 0 refused, 0xFFFFFFFF none)
//   WM_APP + 3        times lParam rounds of work of kind wParam in this process and
//                     answers the microseconds: kind 0 sends a message to its own
//                     window, kind 1 posts WM_SYSCOMMAND SC_KEYMENU with lParam 0
//                     (which it ignores) to its own window and takes it from its
//                     queue again
#include <windows.h>

#include <string>

#include "HelperWindows.h"
#include "MenuHookSection.h"

namespace {

const char kClass[] = "QsSysMenuAppWindow";
const char kSysCommands[] = "QsSysCommands";
const char kMenusOpened[] = "QsMenusOpened";
const UINT kEndMenu = WM_APP + 1;
const UINT kSharedValue = WM_APP + 2;
const UINT kTime = WM_APP + 3;
const UINT kBenchMessage = WM_USER + 100;
const LRESULT kNone = static_cast<LRESULT>(0xFFFFFFFF);

bool g_timing = false;  // no counting while timing: the floor stays bare

void Count(HWND window, const char* property) {
  if (g_timing) return;
  const INT_PTR now = reinterpret_cast<INT_PTR>(GetPropA(window, property)) + 1;
  SetPropA(window, property, reinterpret_cast<HANDLE>(now));
}

HMODULE HookLibrary() { return GetModuleHandleA("QuintessadorMenu.dll"); }

LRESULT SharedValue(HWND window, WPARAM which) {
  HMODULE library = HookLibrary();
  if (!library) return kNone;
  if (which == 5) {
    using Install = BOOL(WINAPI*)(HWND);
    Install install = reinterpret_cast<Install>(GetProcAddress(library, "InstallMenu"));
    return install ? install(window) : kNone;
  }
  const volatile DWORD* values = qs_helpers::MenuHookSharedValues(library);
  if (!values || which >= static_cast<WPARAM>(qs_helpers::kMenuHookSharedValues)) return kNone;
  return static_cast<LRESULT>(values[which]);
}

LRESULT Time(HWND window, WPARAM kind, LPARAM rounds) {
  LARGE_INTEGER frequency, begin, end;
  QueryPerformanceFrequency(&frequency);
  g_timing = true;
  QueryPerformanceCounter(&begin);
  for (LPARAM i = 0; i < rounds; ++i) {
    if (kind == 0) {
      SendMessageA(window, kBenchMessage, 0, 0);
    } else {
      PostMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
      MSG msg;
      if (PeekMessageA(&msg, window, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE)) DispatchMessageA(&msg);
    }
  }
  QueryPerformanceCounter(&end);
  g_timing = false;
  return static_cast<LRESULT>((end.QuadPart - begin.QuadPart) * 1000000 / frequency.QuadPart);
}

LRESULT CALLBACK AppProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SYSCOMMAND:
      Count(hwnd, kSysCommands);
      if (qs_helpers::IsBareAltMenuRequest(msg, wParam, lParam)) return 0;
      break;
    case WM_INITMENUPOPUP:
      Count(hwnd, kMenusOpened);
      break;
    case kEndMenu:
      EndMenu();
      return 0;
    case kSharedValue:
      return SharedValue(hwnd, wParam);
    case kTime:
      return Time(hwnd, wParam, lParam);
    case kBenchMessage:
      return 0;
    case WM_DESTROY:
      RemovePropA(hwnd, kSysCommands);
      RemovePropA(hwnd, kMenusOpened);
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  const std::string title = __argc > 1 ? __argv[1] : "System menu application";
  qs_helpers::RegisterAppWindowClass(instance, kClass, AppProc);
  HWND hwnd = CreateWindowExA(0, kClass, title.c_str(), WS_OVERLAPPEDWINDOW, 200, 160, 400, 260, nullptr, nullptr,
                              instance, nullptr);
  if (!hwnd) return 1;
  ShowWindow(hwnd, SW_SHOW);
  return qs_helpers::RunMessageLoop();
}
