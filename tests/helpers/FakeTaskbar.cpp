// A stand-in for the shell's taskbar: a top-level "Shell_TrayWnd" with the chain
// "ReBarWindow32" > "MSTaskSwWClass" > a real toolbar control whose buttons carry,
// in their data, the address of a record in this process whose first 32-bit value
// is a window handle.
//
//   FakeTaskbar.exe [--depth N] [--count N] [--slow MS] BUTTON...
//     BUTTON  hexadecimal window handle (record starts with it), 0 (record starts
//             with 0) or "bad" (data points to memory that cannot be read)
//     --depth 1-3: the chain stops after that many levels ("Shell_TrayWnd" only,
//             + the rebar, + "MSTaskSwWClass"); 4, the default, has the toolbar
//     --count N: a taskbar that lies: the toolbar says it has N buttons (decimal,
//             up to 2147483647), and answers every index past its real buttons
//             with a button that stands for no window
//     --slow MS: the toolbar takes MS milliseconds over every button it is asked for
//
// The tray window is topmost, as the shell's is, so that it comes before the Wine
// desktop's own "Shell_TrayWnd" (a plain popup without the toolbar chain) in a
// search of the desktop's children.
//
// WM_COPYDATA to the tray window with a text of space-separated buttons replaces
// the buttons; it answers 1. WM_APP posted to it makes its thread (the toolbar's)
// stop answering for wParam milliseconds, as a hung shell does. WM_APP + 1 sent to
// it answers how many times the toolbar was asked for its button count. Closing
// the tray window ends the program.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "HelperWindows.h"

namespace {

const char kTaskSwitchClass[] = "MSTaskSwWClass";
const char kTrayClass[] = "Shell_TrayWnd";

HWND g_toolbar = nullptr;
WNDPROC g_toolbarProc = nullptr;
long long g_countLie = -1;  // none
DWORD g_slowMs = 0;
LONG g_countRequests = 0;
DWORD g_noWindow[4] = {0, 0, 0, 0};  // the record of a button that stands for no window
// One record per button, kept at a stable address for the life of the buttons.
std::vector<DWORD*> g_records;
// In the first 64 KB, which no process ever maps. Wine's ReadProcessMemory reads
// reserved, freed and no-access pages of the target without complaint; this
// address fails there as it does on Windows.
void* const g_unreadable = reinterpret_cast<void*>(0x100);

std::vector<std::string> SplitWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// What the toolbar control itself holds, whatever the toolbar tells others.
LRESULT RealButtonCount() {
  return g_toolbarProc ? CallWindowProcA(g_toolbarProc, g_toolbar, TB_BUTTONCOUNT, 0, 0)
                       : SendMessageA(g_toolbar, TB_BUTTONCOUNT, 0, 0);
}

void SetButtons(const std::vector<std::string>& buttons) {
  if (!g_toolbar) return;
  while (RealButtonCount() > 0) SendMessageA(g_toolbar, TB_DELETEBUTTON, 0, 0);
  for (DWORD* record : g_records) delete[] record;
  g_records.clear();
  int command = 100;
  for (const std::string& button : buttons) {
    TBBUTTON tb{};
    tb.iBitmap = I_IMAGENONE;
    tb.idCommand = command++;
    tb.fsState = TBSTATE_ENABLED;
    tb.fsStyle = BTNS_BUTTON;
    tb.iString = -1;
    if (button == "bad") {
      tb.dwData = reinterpret_cast<DWORD_PTR>(g_unreadable);
    } else {
      // Room after the handle, as the shell's own record has more fields.
      DWORD* record = new DWORD[4]{static_cast<DWORD>(std::strtoul(button.c_str(), nullptr, 16)), 0, 0, 0};
      g_records.push_back(record);
      tb.dwData = reinterpret_cast<DWORD_PTR>(record);
    }
    SendMessageA(g_toolbar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&tb));
  }
}

LRESULT CALLBACK ToolbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case TB_BUTTONCOUNT:
      ++g_countRequests;
      if (g_countLie >= 0) return static_cast<LRESULT>(g_countLie);
      break;
    case TB_GETBUTTON: {
      if (g_slowMs) Sleep(g_slowMs);
      const LRESULT real = RealButtonCount();
      if (g_countLie >= 0 && static_cast<LRESULT>(wParam) >= real && lParam) {
        TBBUTTON made{};
        made.iBitmap = I_IMAGENONE;
        made.fsState = TBSTATE_ENABLED;
        made.dwData = reinterpret_cast<DWORD_PTR>(g_noWindow);
        made.iString = -1;
        *reinterpret_cast<TBBUTTON*>(lParam) = made;
        return TRUE;
      }
      break;
    }
    default:
      break;
  }
  return CallWindowProcA(g_toolbarProc, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK TrayProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COPYDATA: {
      const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      SetButtons(SplitWords(std::string(static_cast<const char*>(data->lpData), data->cbData)));
      return 1;
    }
    case WM_APP:
      Sleep(static_cast<DWORD>(wParam < 60000 ? wParam : 60000));
      return 0;
    case WM_APP + 1:
      return g_countRequests;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES | ICC_COOL_CLASSES};
  InitCommonControlsEx(&icc);

  int depth = 4;
  std::vector<std::string> buttons;
  for (int i = 1; i < __argc; ++i) {
    const std::string arg = __argv[i];
    if (arg == "--depth" && i + 1 < __argc) {
      depth = std::atoi(__argv[++i]);
    } else if (arg == "--count" && i + 1 < __argc) {
      g_countLie = std::atoll(__argv[++i]);
    } else if (arg == "--slow" && i + 1 < __argc) {
      g_slowMs = static_cast<DWORD>(std::atoi(__argv[++i]));
    } else {
      buttons.push_back(arg);
    }
  }

  WNDCLASSA wc{};
  wc.lpfnWndProc = TrayProc;
  wc.hInstance = instance;
  wc.lpszClassName = kTrayClass;
  RegisterClassA(&wc);
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = kTaskSwitchClass;
  RegisterClassA(&wc);

  // Off the visible desktop and without a caption: it must not count as an
  // application window itself.
  HWND tray = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kTrayClass, "", WS_POPUP,
                              -2000, -2000, 600, 30, nullptr, nullptr, instance, nullptr);
  if (!tray) return 1;
  HWND rebar = nullptr;
  HWND taskSwitch = nullptr;
  if (depth >= 2) {
    rebar = CreateWindowExA(0, REBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 30, tray, nullptr,
                            instance, nullptr);
  }
  if (depth >= 3 && rebar) {
    taskSwitch = CreateWindowExA(0, kTaskSwitchClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 30, rebar, nullptr,
                                 instance, nullptr);
  }
  if (depth >= 4 && taskSwitch) {
    g_toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | TBSTYLE_LIST, 0, 0, 600, 30,
                                taskSwitch, nullptr, instance, nullptr);
    SendMessageA(g_toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SetButtons(buttons);
    g_toolbarProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(g_toolbar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ToolbarProc)));
  }
  // Shown last: a visible tray window means the whole chain is there.
  ShowWindow(tray, SW_SHOWNOACTIVATE);
  return qs_helpers::RunMessageLoop();
}
