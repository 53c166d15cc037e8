#include "workspaces/NewWindowWatch.h"

#include <unordered_map>

#include "wintools/HookThread.h"
#include "workspaces/WindowClassification.h"
#include "workspaces/WindowRuleBook.h"

namespace {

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

// Touched on the hook thread only, between Start and Stop.
Watch g_watch;
HWINEVENTHOOK g_hook = nullptr;

// The watch while it runs; the events and looks that come after Stop find none.
Watch* Running() { return g_hook ? &g_watch : nullptr; }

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
  Watch* watch = Running();
  if (!watch) return;
  const DWORD now = GetTickCount();
  for (auto it = watch->waiting.begin(); it != watch->waiting.end();) {
    it = Look(*watch, it->first, it->second, now) ? watch->waiting.erase(it) : std::next(it);
  }
  WantTimer(*watch);
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  Watch* watch = Running();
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

}  // namespace

bool NewWindowWatch::Start(HWND reportTo, WindowRuleBook& rules) {
  if (running_) return true;
  if (!hook_thread::Join()) return false;
  bool hooked = false;
  hook_thread::Call([&] {
    g_watch = Watch{};
    g_watch.reportTo = reportTo;
    g_watch.rules = &rules;
    // Our own windows are never a rule's: the program's popups and pages stay its own.
    g_hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_SHOW, nullptr, &OnEvent, 0, 0,
                             WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    hooked = g_hook != nullptr;
  });
  if (!hooked) hook_thread::Leave();
  running_ = hooked;
  return hooked;
}

void NewWindowWatch::Stop() {
  if (!running_) return;
  hook_thread::Call([] {
    UnhookWinEvent(g_hook);
    g_hook = nullptr;
    if (g_watch.timer) KillTimer(nullptr, g_watch.timer);
    g_watch = Watch{};
  });
  hook_thread::Leave();
  running_ = false;
}
