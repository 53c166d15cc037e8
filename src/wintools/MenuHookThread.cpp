#include "wintools/MenuHookThread.h"

#include "menuhook/MenuHook.h"

namespace {

// Installing and removing hooks waits on nobody; these only catch a thread that
// could not run at all.
const DWORD kStartBudgetMs = 10000;
const DWORD kStopBudgetMs = 5000;

struct Startup {
  HWND notifyWindow;
  HANDLE ready;
  bool installed;
};

DWORD WINAPI HookThreadMain(LPVOID param) {
  Startup* startup = static_cast<Startup*>(param);
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists before the caller hears of the thread
  const bool installed = InstallMenu(startup->notifyWindow) != FALSE;
  startup->installed = installed;
  SetEvent(startup->ready);  // startup is the caller's, and gone after this
  if (!installed) return 1;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  UninstallMenu();
  return 0;
}

}  // namespace

bool MenuHookThread::Start(HWND notifyWindow) {
  if (thread_) return true;
  win::KernelHandle ready(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  if (!ready) return false;
  Startup startup{notifyWindow, ready, false};
  DWORD id = 0;
  win::KernelHandle thread(CreateThread(nullptr, 0, &HookThreadMain, &startup, 0, &id));
  if (!thread) return false;
  const HANDLE waits[] = {ready, thread};
  const DWORD which = WaitForMultipleObjects(2, waits, FALSE, kStartBudgetMs);
  if (which != WAIT_OBJECT_0 || !startup.installed) {
    WaitForSingleObject(thread, kStopBudgetMs);
    return false;
  }
  thread_ = std::move(thread);
  threadId_ = id;
  return true;
}

void MenuHookThread::Stop() {
  if (!thread_) return;
  PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
  WaitForSingleObject(thread_, kStopBudgetMs);
  thread_.Reset();
  threadId_ = 0;
}
