#include "workspaces/NewWindowWatch.h"

#include <unordered_map>

#include "workspaces/WindowClassification.h"
#include "workspaces/WindowRuleBook.h"

namespace {

const DWORD kStartBudgetMs = 10000;
const DWORD kStopBudgetMs = 5000;
// How often windows that have not shown yet are looked at, and for how long: most
// programs show a window right after making it, some take their time.
const UINT kLookEveryMs = 10;         // while one was made within the last second
const UINT kLookLaterEveryMs = 100;   // afterwards
const DWORD kQuickLookMs = 1000;
const DWORD kWaitForShowMs = 30000;

struct Watch {
  HWND reportTo = nullptr;
  WindowRuleBook* rules = nullptr;
  std::unordered_map<HWND, DWORD> waiting;  // window -> tick of its creation
  UINT_PTR timer = 0;
  UINT timerEveryMs = 0;
};

// The watch of the thread; only the thread touches it.
thread_local Watch* t_watch = nullptr;

bool IsTopLevel(HWND window) { return GetAncestor(window, GA_PARENT) == GetDesktopWindow(); }

void CALLBACK LookAgain(HWND, UINT, UINT_PTR, DWORD);

void WantTimer(Watch& watch) {
  if (watch.waiting.empty()) {
    if (watch.timer) KillTimer(nullptr, watch.timer);
    watch.timer = 0;
    return;
  }
  const DWORD now = GetTickCount();
  bool young = false;
  for (const auto& entry : watch.waiting) young = young || now - entry.second < kQuickLookMs;
  const UINT every = young ? kLookEveryMs : kLookLaterEveryMs;
  if (watch.timer && watch.timerEveryMs == every) return;
  if (watch.timer) KillTimer(nullptr, watch.timer);
  watch.timer = SetTimer(nullptr, 0, every, &LookAgain);
  watch.timerEveryMs = every;
}

// True when the window is done with: reported, gone or waited for too long.
bool Look(Watch& watch, HWND window, DWORD created, DWORD now) {
  if (!IsWindow(window)) return true;
  if (IsWindowVisible(window)) {
    if (IsManagedWindowNoWait(window)) {
      PostMessageA(watch.reportTo, NewWindowWatch::kAppeared, reinterpret_cast<WPARAM>(window), 0);
    }
    return true;
  }
  return now - created > kWaitForShowMs;
}

void CALLBACK LookAgain(HWND, UINT, UINT_PTR, DWORD) {
  Watch* watch = t_watch;
  if (!watch) return;
  const DWORD now = GetTickCount();
  for (auto it = watch->waiting.begin(); it != watch->waiting.end();) {
    it = Look(*watch, it->first, it->second, now) ? watch->waiting.erase(it) : std::next(it);
  }
  WantTimer(*watch);
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  Watch* watch = t_watch;
  if (!watch || !window || object != OBJID_WINDOW || child != CHILDID_SELF) return;
  switch (event) {
    case EVENT_OBJECT_CREATE:
      if (!IsTopLevel(window) || watch->rules->Empty() || !watch->rules->MayPlace(window)) return;
      if (!Look(*watch, window, GetTickCount(), GetTickCount())) watch->waiting.emplace(window, GetTickCount());
      break;
    case EVENT_OBJECT_SHOW: {
      // Reported for every window that shows, child windows included: most are none of ours.
      auto it = watch->waiting.find(window);
      if (it == watch->waiting.end()) return;
      if (Look(*watch, window, it->second, GetTickCount())) watch->waiting.erase(it);
      break;
    }
    case EVENT_OBJECT_DESTROY:
      if (watch->waiting.erase(window) == 0) return;
      break;
    default:
      return;
  }
  WantTimer(*watch);
}

struct Startup {
  HWND reportTo;
  WindowRuleBook* rules;
  HANDLE ready;
  bool hooked;
};

DWORD WINAPI WatchThreadMain(LPVOID param) {
  Startup* startup = static_cast<Startup*>(param);
  Watch watch;
  watch.reportTo = startup->reportTo;
  watch.rules = startup->rules;
  t_watch = &watch;
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  // Our own windows are never a rule's: the program's popups and pages stay its own.
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_SHOW, nullptr, &OnEvent, 0, 0,
                                       WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  startup->hooked = hook != nullptr;
  SetEvent(startup->ready);  // startup is the caller's, and gone after this
  if (!hook) return 1;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  UnhookWinEvent(hook);
  if (watch.timer) KillTimer(nullptr, watch.timer);
  t_watch = nullptr;
  return 0;
}

}  // namespace

bool NewWindowWatch::Start(HWND reportTo, WindowRuleBook& rules) {
  if (thread_) return true;
  win::KernelHandle ready(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  if (!ready) return false;
  Startup startup{reportTo, &rules, ready, false};
  DWORD id = 0;
  win::KernelHandle thread(CreateThread(nullptr, 0, &WatchThreadMain, &startup, 0, &id));
  if (!thread) return false;
  const HANDLE waits[] = {ready, thread};
  const DWORD which = WaitForMultipleObjects(2, waits, FALSE, kStartBudgetMs);
  if (which != WAIT_OBJECT_0 || !startup.hooked) {
    WaitForSingleObject(thread, kStopBudgetMs);
    return false;
  }
  thread_ = std::move(thread);
  threadId_ = id;
  return true;
}

void NewWindowWatch::Stop() {
  if (!thread_) return;
  PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
  WaitForSingleObject(thread_, kStopBudgetMs);
  thread_.Reset();
  threadId_ = 0;
}
