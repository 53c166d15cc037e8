#include "wintools/MouseHooks.h"

#include "win/Barrier.h"
#include "wintools/HookThread.h"
#include "win/WindowRequests.h"
#include "wintools/MouseGesture.h"
#include "wintools/RollStore.h"
#include "workspaces/WindowClassification.h"
#include "workspaces/WindowRuleBook.h"

namespace {

// An unassigned key code: no keyboard sends it, no layout gives it a character,
// and no hotkey a user sets up is made of it. Pressed and let go before the Alt
// of a gesture is, it makes that release no bare Alt tap, which would put the
// window in front into its menu bar (the window saw the Alt go down and, the
// gesture's buttons being swallowed, nothing after it).
const WORD kMaskKey = 0xE8;

bool Down(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

ModifierKeys AsyncKeys() { return {Down(VK_MENU), Down(VK_CONTROL), Down(VK_SHIFT)}; }

// The hook thread's own state; touched by no other thread.
struct HookState {
  MouseSettings settings;
  bool onDemand = true;
  HHOOK keyboard = nullptr;
  HHOOK mouse = nullptr;
  GestureState gesture;
  // A mouse event was swallowed while Alt was down: its release is to be masked.
  bool maskAltRelease = false;
};

// The process's one roll store: a window rolled with the mouse unrolls with the
// roll command or the Handy menu, and the other way round.
RollStore& MouseRolls() { return SharedRollStore(); }

HookState* g_hook = nullptr;
LONG g_taken = 0;  // one hook thread per process

class DesktopFacts final : public GestureFacts {
 public:
  explicit DesktopFacts(const RollStore& rolls) : rolls_(rolls) {}
  ModifierKeys Keys() override { return AsyncKeys(); }
  DWORD Now() override { return GetTickCount(); }
  HWND WindowAt(POINT point, bool requireSizable) override { return GetTopLevelWindowAtNoWait(point, requireSizable); }
  bool IsMaximized(HWND window) override { return IsZoomed(window) != FALSE; }
  bool IsSizable(HWND window) override { return IsSizableTopLevelWindowNoWait(window); }
  bool Exists(HWND window) override { return IsWindow(window) != FALSE; }
  bool WindowRect(HWND window, RECT& rect) override { return GetWindowRect(window, &rect) != FALSE; }
  RECT VirtualScreen() override {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  }
  HWND ActiveWindow() override { return GetActiveTopLevelWindowNoWait(); }
  bool IsRolled(HWND window) override { return rolls_.IsRolled(window); }
  // Asked only when a gesture would begin; without rules a single load.
  bool IsIgnored(HWND window) override { return SharedWindowRules().IsIgnored(window); }

 private:
  const RollStore& rolls_;
};

LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam);

void WantMouseHook(HookState& hook, bool want) {
  if (want && !hook.mouse) {
    hook.mouse = SetWindowsHookExA(WH_MOUSE_LL, &MouseProc, GetModuleHandleA(nullptr), 0);
  } else if (!want && hook.mouse) {
    UnhookWindowsHookEx(hook.mouse);
    hook.mouse = nullptr;
  }
}

bool MouseHookWanted(const HookState& hook, ModifierKeys keys) {
  return !hook.onDemand || hook.gesture.InProgress() || TriggerHeld(hook.settings.TriggerKey, keys);
}

// Windows of other threads are moved without waiting for them: the target may be hung.
void Perform(const GestureDecision& d, RollStore& rolls) {
  switch (d.action) {
    case GestureAction::Place: {
      const int width = d.rect.right - d.rect.left;
      const int height = d.rect.bottom - d.rect.top;
      win::SetWindowPosNoWait(d.window, nullptr, d.rect.left, d.rect.top, width > 0 ? width : 0,
                              height > 0 ? height : 0, SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    case GestureAction::Show:
      if (d.show) win::ShowWindowNoWait(d.window, d.show);
      if (d.minimize) win::ShowWindowNoWait(d.window, SW_MINIMIZE);
      break;
    case GestureAction::Roll:
      rolls.Toggle(d.window);
      break;
    case GestureAction::None:
      break;
  }
}

LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code != HC_ACTION || !g_hook) return CallNextHookEx(nullptr, code, wParam, lParam);
  const bool swallow = win::Guarded(false, [&] {
    HookState& hook = *g_hook;
    const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
    const MouseEvent event{static_cast<UINT>(wParam), info->pt, static_cast<short>(HIWORD(info->mouseData))};
    const bool wasInProgress = hook.gesture.InProgress();
    DesktopFacts facts(MouseRolls());
    const GestureDecision decision = DecideMouseEvent(event, hook.settings, hook.gesture, facts);
    Perform(decision, MouseRolls());
    if (decision.swallow && Down(VK_MENU)) hook.maskAltRelease = true;
    // A gesture that outlived the trigger keeps the hook only until it ends.
    if (wasInProgress && !hook.gesture.InProgress()) WantMouseHook(hook, MouseHookWanted(hook, AsyncKeys()));
    return decision.swallow;
  });
  return swallow ? 1 : CallNextHookEx(nullptr, code, wParam, lParam);
}

bool IsAltKey(DWORD vk) { return vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU; }

// Sent from within the keyboard hook, the mask key reaches the window before the
// release that the hook is being asked about.
void PressMaskKey() {
  INPUT keys[2] = {};
  for (INPUT& key : keys) {
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = kMaskKey;
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
}

// Every release of an Alt key while the flag stands is masked (with two Alt keys
// down, the first release may be taken for the tap); a fresh press of Alt clears
// a flag whose release went by unseen.
void WatchAlt(HookState& hook, DWORD vk, bool down, bool altAfter) {
  if (!IsAltKey(vk)) return;
  if (down) {
    if (!Down(VK_MENU)) hook.maskAltRelease = false;
  } else if (hook.maskAltRelease) {
    PressMaskKey();
    if (!altAfter) hook.maskAltRelease = false;
  }
}

// The state of Alt, Ctrl and Shift once this key event has taken effect (the
// asynchronous state still shows the one before it); false for any other key.
bool ModifiersAfter(DWORD vk, bool down, ModifierKeys& keys) {
  int group, other;
  switch (vk) {
    case VK_MENU: group = 0, other = 0; break;
    case VK_LMENU: group = 0, other = VK_RMENU; break;
    case VK_RMENU: group = 0, other = VK_LMENU; break;
    case VK_CONTROL: group = 1, other = 0; break;
    case VK_LCONTROL: group = 1, other = VK_RCONTROL; break;
    case VK_RCONTROL: group = 1, other = VK_LCONTROL; break;
    case VK_SHIFT: group = 2, other = 0; break;
    case VK_LSHIFT: group = 2, other = VK_RSHIFT; break;
    case VK_RSHIFT: group = 2, other = VK_LSHIFT; break;
    default: return false;
  }
  const bool held = down || (other != 0 && Down(other));
  keys.alt = group == 0 ? held : Down(VK_MENU);
  keys.ctrl = group == 1 ? held : Down(VK_CONTROL);
  keys.shift = group == 2 ? held : Down(VK_SHIFT);
  return true;
}

LRESULT CALLBACK KeyboardProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && g_hook) {
    const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    const bool down = !(info->flags & LLKHF_UP);
    ModifierKeys keys;
    if (ModifiersAfter(info->vkCode, down, keys)) {
      WatchAlt(*g_hook, info->vkCode, down, keys.alt);
      WantMouseHook(*g_hook, MouseHookWanted(*g_hook, keys));
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// On the hook thread: the hooks of the given settings in place; false when the
// keyboard watch (or, in Always mode, the mouse hook) could not be set.
bool Install(HookState& hook, DWORD settings, bool onDemand) {
  hook.settings = UnpackMouseSettings(settings);
  hook.onDemand = onDemand;
  g_hook = &hook;
  // The keyboard watch also masks the Alt of a gesture, so it is there in both modes.
  hook.keyboard = SetWindowsHookExA(WH_KEYBOARD_LL, &KeyboardProc, GetModuleHandleA(nullptr), 0);
  if (hook.keyboard) WantMouseHook(hook, MouseHookWanted(hook, AsyncKeys()));
  return hook.keyboard != nullptr && (hook.onDemand || hook.mouse != nullptr);
}

// On the hook thread: no hook of ours is left in place.
void Uninstall(HookState& hook) {
  WantMouseHook(hook, false);
  if (hook.keyboard) UnhookWindowsHookEx(hook.keyboard);
  hook.keyboard = nullptr;
  g_hook = nullptr;
}

// Touched on the hook thread only, between Start and Stop.
HookState g_state;

}  // namespace

bool MouseHooks::Start(const MouseSettings& settings) {
  if (running_) return true;
  if (InterlockedCompareExchange(&g_taken, 1, 0) != 0) return false;
  bool ok = false;
  if (hook_thread::Join()) {
    const DWORD packed = PackMouseSettings(settings);
    const bool onDemand = mode_ == Mode::WhileTriggerHeld;
    hook_thread::Call([&] {
      g_state = HookState{};
      ok = Install(g_state, packed, onDemand);
      if (!ok) Uninstall(g_state);
    });
    if (!ok) hook_thread::Leave();
  }
  if (!ok) InterlockedExchange(&g_taken, 0);
  running_ = ok;
  return ok;
}

void MouseHooks::Adopt(const MouseSettings& settings) {
  if (!running_) return;
  const DWORD packed = PackMouseSettings(settings);
  hook_thread::Post([packed] {
    if (!g_hook) return;
    g_hook->settings = UnpackMouseSettings(packed);
    WantMouseHook(*g_hook, MouseHookWanted(*g_hook, AsyncKeys()));
  });
}

void MouseHooks::Stop() {
  if (!running_) return;
  hook_thread::Call([] { Uninstall(g_state); });
  hook_thread::Leave();
  running_ = false;
  InterlockedExchange(&g_taken, 0);
}
