/*
 * Runs queued steps one at a time from a message-only window: each posted WM_APP makes
 * HandleMessage take the step at next_ and post again while steps remain. A waiting step polls its
 * condition on a timer instead. Since the wake-ups are ordinary window messages, whichever loop
 * the thread is in dispatches them, including that of a dialog opened by an earlier step.
 */
#include "ModalScript.h"

#include <gtest/gtest.h>

namespace qs::test {

namespace {
const UINT_PTR kWaitTimer = 1;
}  // namespace

ModalScript::ModalScript() { Create(HWND_MESSAGE, RECT{}, "", 0, 0); }

ModalScript::~ModalScript() { Destroy(); }

ModalScript& ModalScript::Then(std::function<void()> action) {
  Step step;
  step.action = std::move(action);
  steps_.push_back(std::move(step));
  return *this;
}

ModalScript& ModalScript::WaitUntil(std::function<bool()> condition, const std::string& what, DWORD budgetMs) {
  Step step;
  step.condition = std::move(condition);
  step.what = what;
  step.budgetMs = budgetMs;
  steps_.push_back(std::move(step));
  return *this;
}

void ModalScript::Run() {
  next_ = 0;
  waitingSince_ = 0;
  Post();
}

void ModalScript::Post() { PostMessageA(hwnd(), WM_APP, 0, 0); }

LRESULT ModalScript::HandleMessage(UINT msg, WPARAM, LPARAM, bool& handled) {
  // A timer repeats until killed, so each tick ends it and a condition that still fails sets it
  // anew.
  if (msg == WM_TIMER) KillTimer(hwnd(), kWaitTimer);
  if (msg != WM_APP && msg != WM_TIMER) return 0;
  handled = true;
  if (next_ >= steps_.size()) return 0;
  Step& step = steps_[next_];
  if (step.condition) {
    // Zero means no wait is under way; the clock starts at the first check of this step, not at
    // Run.
    if (!waitingSince_) waitingSince_ = GetTickCount();
    if (!step.condition()) {
      // Unsigned subtraction survives the tick count's wrap: from 0xFFFFFFF0 to 0x10 gives 32 ms.
      if (GetTickCount() - waitingSince_ > step.budgetMs) {
        ADD_FAILURE() << "the script gave up waiting for " << step.what;
        next_ = steps_.size() - 1;  // the last step cleans up
        waitingSince_ = 0;
        Post();
        return 0;
      }
      // A timer, not a posted message: a modal dialog shows itself only once the
      // queue has run empty.
      SetTimer(hwnd(), kWaitTimer, 10, nullptr);
      return 0;
    }
    waitingSince_ = 0;
    ++next_;
    Post();
    return 0;
  }
  // Advanced before the action, which may sit in a modal loop while later steps run in nested
  // calls of this method; a nested call would otherwise repeat this step.
  ++next_;
  if (next_ < steps_.size()) Post();
  step.action();
  return 0;
}

namespace {
struct DialogSearch {
  const char* caption;
  bool visibleOnly;
  std::vector<HWND> found;
};
BOOL CALLBACK CollectDialog(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<DialogSearch*>(param);
  char cls[16] = "", text[256] = "";
  GetClassNameA(window, cls, sizeof(cls));
  GetWindowTextA(window, text, sizeof(text));
  if (std::string(cls) == "#32770" && (!search->visibleOnly || IsWindowVisible(window)) &&
      (!search->caption || std::string(text) == search->caption)) {
    search->found.push_back(window);
  }
  return TRUE;
}
}  // namespace

std::vector<HWND> ThreadDialogs(const char* caption, bool visibleOnly) {
  DialogSearch search{caption, visibleOnly, {}};
  EnumThreadWindows(GetCurrentThreadId(), &CollectDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND ThreadDialog(const char* caption) {
  const std::vector<HWND> dialogs = ThreadDialogs(caption);
  return dialogs.empty() ? nullptr : dialogs.front();
}

}  // namespace qs::test
