// A listener for the tests: hooks on the thread of one window of another process
// (the program's main window) that write down every arrival of the hook library's
// registered message at that window, in order, into a section shared by every
// process that loads this library. The test loads it, starts it on the window, and
// reads what the window received; the program itself is not changed.
//
//   SpyOn(window)       hooks the window's thread; the record starts empty
//   SpyOff()            removes the hooks
//   SpyCount()          arrivals so far
//   SpyArrivalAt(i, a)  the i-th arrival; false past the end
#include "QsHookSpy.h"
#include "menuhook/MenuHook.h"

namespace {

const LONG kCapacity = 1024;

struct SpyState {
  HWND watched;
  LONG count;
  SpyArrival arrivals[kCapacity];
};
__attribute__((section(".qsspy"), shared)) SpyState spy = {nullptr, 0, {}};

HINSTANCE g_instance = nullptr;
UINT g_message = 0;
HHOOK g_sent = nullptr;
HHOOK g_posted = nullptr;

void Note(WPARAM code, LPARAM window, DWORD posted) {
  const LONG index = InterlockedIncrement(&spy.count) - 1;
  if (index < kCapacity) spy.arrivals[index] = SpyArrival{static_cast<DWORD>(code), static_cast<DWORD>(window), posted};
}

LRESULT CALLBACK SentProc(int code, WPARAM wParam, LPARAM lParam) {
  const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code >= 0 && call->hwnd == spy.watched && call->message == g_message) Note(call->wParam, call->lParam, 0);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK PostedProc(int code, WPARAM removal, LPARAM lParam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  if (code >= 0 && removal == PM_REMOVE && msg->hwnd == spy.watched && msg->message == g_message) {
    Note(msg->wParam, msg->lParam, 1);
  }
  return CallNextHookEx(nullptr, code, removal, lParam);
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_instance = instance;
    g_message = RegisterWindowMessageA(QS_MENU_MESSAGE_NAME);
  }
  return TRUE;
}

__declspec(dllexport) BOOL SpyOn(HWND window) {
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  if (!thread || g_sent) return FALSE;
  spy.watched = window;
  InterlockedExchange(&spy.count, 0);
  g_sent = SetWindowsHookExA(WH_CALLWNDPROC, SentProc, g_instance, thread);
  g_posted = SetWindowsHookExA(WH_GETMESSAGE, PostedProc, g_instance, thread);
  return g_sent && g_posted;
}

__declspec(dllexport) void SpyOff() {
  if (g_sent) UnhookWindowsHookEx(g_sent);
  if (g_posted) UnhookWindowsHookEx(g_posted);
  g_sent = g_posted = nullptr;
  spy.watched = nullptr;
}

__declspec(dllexport) LONG SpyCount() { return spy.count; }

__declspec(dllexport) BOOL SpyArrivalAt(LONG index, SpyArrival* arrival) {
  if (index < 0 || index >= spy.count || index >= kCapacity) return FALSE;
  *arrival = spy.arrivals[index];
  return TRUE;
}

}  // extern "C"
