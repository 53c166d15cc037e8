// An ordinary application with a system menu, for the hook library's tests and
// benchmark. It does not link the library: the system loads it here through the
// program's hooks. Built for 32-bit and for 64-bit Windows (SysMenuApp64.exe).
//
//   SysMenuApp.exe [TITLE]
//
// One captioned, sizable window (TITLE, default "System menu application"). Its
// window keeps counters in properties that a test reads from outside:
//   "QsSysCommands"   WM_SYSCOMMANDs its window procedure received
//   "QsMenusShown"    menus it showed (the first WM_ENTERIDLE of each menu loop);
//                     at that moment it writes its system menu down
//   "QsMenuSelected"  the item of its menu highlighted last (WM_MENUSELECT): the
//                     command's identifier, or the position of a submenu
// and answers these messages (send them):
//   WM_APP + 1        ends the menu it is showing (EndMenu)
//   WM_APP + 2        wParam 0-3: that value of the hook library's shared section as
//                     this process sees it, or 0xFFFFFFFF when the library is not
//                     loaded here; wParam 5: InstallMenu of its window through the
//                     library loaded here (1 installed, 0 refused, 0xFFFFFFFF none)
//   WM_APP + 3        times lParam rounds of work of kind wParam in this process and
//                     answers the microseconds: kind 0 sends a message to its own
//                     window; kind 1 posts a mouse move to its own window and takes
//                     it from its queue again; kind 2 posts SC_MINIMIZE and then
//                     SC_RESTORE to it and hands both to the default procedure
//   WM_APP + 4        sends WM_COPYDATA to window lParam with its system menu as
//                     text (one line per item, two spaces per submenu level: the
//                     text, "[id]", "checked", or "----" for a separator); wParam 0:
//                     as it was shown last, 1: as it is now
//   WM_APP + 5        wParam 1-4 spoils the hook library's shared section as this
//                     process sees it (the menu block left half written; wrong
//                     counts and unterminated names; a notify window of this
//                     process; noise over everything), keeping a copy; wParam 0
//                     puts the copy back. 0xFFFFFFFF when the library is not here.
//   WM_APP + 6        makes a window and destroys it again: a window event, with
//                     which the system brings hook libraries into a process
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "HelperWindows.h"
#include "MenuHookSection.h"
#include "MenuText.h"

namespace {

const char kClass[] = "QsSysMenuAppWindow";
const char kSysCommands[] = "QsSysCommands";
const char kMenusShown[] = "QsMenusShown";
const char kMenuSelected[] = "QsMenuSelected";
const UINT kEndMenu = WM_APP + 1;
const UINT kSharedValue = WM_APP + 2;
const UINT kTime = WM_APP + 3;
const UINT kMenuText = WM_APP + 4;
const UINT kSpoil = WM_APP + 5;
const UINT kWindowEvent = WM_APP + 6;
const UINT kBenchMessage = WM_USER + 100;
const LRESULT kNone = static_cast<LRESULT>(0xFFFFFFFF);

bool g_timing = false;      // no counting while timing: the floor stays bare
bool g_shownInLoop = false;  // this menu loop has been written down
std::string g_shownMenu;
MenuHookShared g_saved;
bool g_haveSaved = false;

void Count(HWND window, const char* property) {
  if (g_timing) return;
  const INT_PTR now = reinterpret_cast<INT_PTR>(GetPropA(window, property)) + 1;
  SetPropA(window, property, reinterpret_cast<HANDLE>(now));
}

HMODULE HookLibrary() { return GetModuleHandleA(qs_helpers::kMenuHookLibrary); }

LRESULT SendText(HWND from, HWND to, const std::string& text) {
  COPYDATASTRUCT data{};
  data.cbData = static_cast<DWORD>(text.size());
  data.lpData = const_cast<char*>(text.data());
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutA(to, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&data),
                             SMTO_NORMAL, 5000, &ignored)
             ? 1
             : 0;
}

LRESULT SharedValue(HWND window, WPARAM which) {
  HMODULE library = HookLibrary();
  if (!library) return kNone;
  if (which == 5) {
    using Install = BOOL(WINAPI*)(HWND);
    Install install = reinterpret_cast<Install>(GetProcAddress(library, "InstallMenu"));
    return install ? install(window) : kNone;
  }
  const MenuHookShared* shared = qs_helpers::MenuHookSharedState(library);
  if (!shared || which >= static_cast<WPARAM>(qs_helpers::kMenuHookSharedValues)) return kNone;
  return static_cast<LRESULT>(qs_helpers::MenuHookSharedValue(*shared, static_cast<int>(which)));
}

LRESULT Spoil(HWND window, WPARAM kind) {
  MenuHookShared* shared = qs_helpers::MenuHookSharedState(HookLibrary());
  if (!shared) return kNone;
  if (kind == 0) {
    if (g_haveSaved) std::memcpy(shared, &g_saved, sizeof(g_saved));
    return 1;
  }
  std::memcpy(&g_saved, shared, sizeof(g_saved));
  g_haveSaved = true;
  switch (kind) {
    case 1:
      shared->menu.sequence |= 1;  // a writer that never finished
      break;
    case 2:
      shared->menu.data.workspaceCount = 0x7FFFFFFF;
      shared->menu.data.withRoll = 0xFFFFFFFF;
      std::memset(shared->menu.data.names, 'A', sizeof(shared->menu.data.names));
      std::memset(shared->menu.data.rollHotkey, 'B', sizeof(shared->menu.data.rollHotkey));
      break;
    case 3:
      // Reports would go to this application, which answers as it pleases.
      shared->notifyWindow = static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(window));
      break;
    case 4: {
      unsigned char* bytes = reinterpret_cast<unsigned char*>(shared);
      uint32_t seed = 12345;
      for (size_t i = 0; i < sizeof(MenuHookShared); ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<unsigned char>(seed >> 16);
      }
      break;
    }
    default:
      return 0;
  }
  return 1;
}

void TakeAndHandle(HWND window, UINT first, UINT last) {
  MSG msg;
  if (PeekMessageA(&msg, window, first, last, PM_REMOVE)) DispatchMessageA(&msg);
}

LRESULT Time(HWND window, WPARAM kind, LPARAM rounds) {
  LARGE_INTEGER frequency, begin, end;
  QueryPerformanceFrequency(&frequency);
  g_timing = true;
  QueryPerformanceCounter(&begin);
  for (LPARAM i = 0; i < rounds; ++i) {
    if (kind == 0) {
      SendMessageA(window, kBenchMessage, 0, 0);
    } else if (kind == 1) {
      PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(10 + (i & 7), 10));
      TakeAndHandle(window, WM_MOUSEMOVE, WM_MOUSEMOVE);
    } else {
      PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      TakeAndHandle(window, WM_SYSCOMMAND, WM_SYSCOMMAND);
      PostMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
      TakeAndHandle(window, WM_SYSCOMMAND, WM_SYSCOMMAND);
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
      break;
    case WM_ENTERMENULOOP:
      g_shownInLoop = false;
      break;
    case WM_MENUSELECT:
      if (!g_timing) SetPropA(hwnd, kMenuSelected, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(LOWORD(wParam))));
      break;
    case WM_ENTERIDLE:
      if (wParam == MSGF_MENU && !g_shownInLoop) {
        g_shownInLoop = true;
        g_shownMenu = qs_helpers::SystemMenuText(hwnd);
        Count(hwnd, kMenusShown);
      }
      break;
    case kEndMenu:
      EndMenu();
      return 0;
    case kSharedValue:
      return SharedValue(hwnd, wParam);
    case kTime:
      return Time(hwnd, wParam, lParam);
    case kMenuText:
      return SendText(hwnd, reinterpret_cast<HWND>(lParam), wParam == 0 ? g_shownMenu : qs_helpers::SystemMenuText(hwnd));
    case kSpoil:
      return Spoil(hwnd, wParam);
    case kWindowEvent:
      DestroyWindow(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
      return 1;
    case kBenchMessage:
      return 0;
    case WM_DESTROY:
      RemovePropA(hwnd, kSysCommands);
      RemovePropA(hwnd, kMenusShown);
      RemovePropA(hwnd, kMenuSelected);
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
