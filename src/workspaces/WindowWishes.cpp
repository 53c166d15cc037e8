/*
 * Keeps the latest wish for each window and a gate for show and hide requests, both under one
 * lock. Want stamps a wish with a new generation, and IsCurrent and Settle disregard a number that
 * a newer wish has replaced. A successful BeginRequest or BeginHide must be matched by one
 * EndRequest, because Stop closes the gate and then waits for the count to reach zero.
 */
#include "workspaces/WindowWishes.h"

int ShowCommandKeepingPlace(HWND window) {
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  if (style & WS_MINIMIZE) return SW_SHOWMINNOACTIVE;
  // SW_SHOWNOACTIVATE would restore a maximized window to its normal size; SW_SHOWNA leaves its
  // state alone.
  if (style & WS_MAXIMIZE) return SW_SHOWNA;
  return SW_SHOWNOACTIVATE;
}

unsigned WindowWishes::Want(HWND window, bool visible) {
  std::lock_guard<std::mutex> guard(lock_);
  WindowWish& wish = wishes_[window];
  wish.visible = visible;
  // One counter serves all windows. If a show got 5 and a later hide 6, a late Settle with 5
  // changes nothing.
  wish.generation = nextGeneration_++;
  wish.settled = false;
  return wish.generation;
}

bool WindowWishes::Get(HWND window, WindowWish& wish) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = wishes_.find(window);
  if (it == wishes_.end()) return false;
  wish = it->second;
  return true;
}

bool WindowWishes::IsCurrent(HWND window, unsigned generation) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = wishes_.find(window);
  return it != wishes_.end() && it->second.generation == generation;
}

void WindowWishes::Settle(HWND window, unsigned generation) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = wishes_.find(window);
  if (it != wishes_.end() && it->second.generation == generation) it->second.settled = true;
}

WindowTransit WindowWishes::Transit(HWND window) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = wishes_.find(window);
  if (it == wishes_.end() || it->second.settled) return WindowTransit::None;
  return it->second.visible ? WindowTransit::Showing : WindowTransit::Hiding;
}

std::unordered_map<HWND, WindowTransit> WindowWishes::Unsettled() const {
  std::unordered_map<HWND, WindowTransit> transits;
  std::lock_guard<std::mutex> guard(lock_);
  for (const auto& entry : wishes_) {
    if (!entry.second.settled) {
      transits.emplace(entry.first, entry.second.visible ? WindowTransit::Showing : WindowTransit::Hiding);
    }
  }
  return transits;
}

// The handles are copied out first, so gone() may call back into this object without deadlocking
// on the lock.
void WindowWishes::ForgetIf(const std::function<bool(HWND)>& gone) {
  std::vector<HWND> windows;
  {
    std::lock_guard<std::mutex> guard(lock_);
    windows.reserve(wishes_.size());
    for (const auto& entry : wishes_) windows.push_back(entry.first);
  }
  std::vector<HWND> dropped;
  for (HWND window : windows) {
    if (gone(window)) dropped.push_back(window);
  }
  std::lock_guard<std::mutex> guard(lock_);
  for (HWND window : dropped) wishes_.erase(window);
}

bool WindowWishes::BeginRequest() {
  std::lock_guard<std::mutex> guard(lock_);
  if (stopped_) return false;
  // Counted under the same lock as the test: Stop either sees this request in the count, or the
  // request sees stopped_.
  ++requests_;
  return true;
}

bool WindowWishes::BeginHide(HWND window) {
  std::lock_guard<std::mutex> guard(lock_);
  // After Recorded({A}), hiding A may begin and hiding B is refused; after NotRecorded both may.
  if (stopped_ || (recording_ && !recorded_.count(window))) return false;
  ++requests_;
  return true;
}

void WindowWishes::Recorded(const std::vector<HWND>& windows) {
  std::lock_guard<std::mutex> guard(lock_);
  recording_ = true;
  recorded_.clear();
  recorded_.insert(windows.begin(), windows.end());
}

void WindowWishes::NotRecorded() {
  std::lock_guard<std::mutex> guard(lock_);
  recording_ = false;
  recorded_.clear();
}

void WindowWishes::EndRequest() {
  std::lock_guard<std::mutex> guard(lock_);
  --requests_;
}

void WindowWishes::Stop(DWORD boundMs) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopped_ = true;
  }
  const DWORD start = GetTickCount();
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (requests_ == 0) return;
    }
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. With a bound of 0 the count is looked at just once.
    const DWORD waited = GetTickCount() - start;
    if (waited >= boundMs) return;
    // A lane may be waiting for one of this thread's own windows.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_SENDMESSAGE);
    MSG msg;
    // The peek itself delivers the messages sent by other threads; PM_NOREMOVE leaves the queue as
    // it is.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

bool WindowWishes::Stopped() const {
  std::lock_guard<std::mutex> guard(lock_);
  return stopped_;
}

bool WindowWishes::RequestNoWait(HWND window, bool visible) {
  if (!(visible ? BeginRequest() : BeginHide(window))) return false;
  ShowWindowAsync(window, visible ? ShowCommandKeepingPlace(window) : SW_HIDE);
  // The count covers the asking only; the window may change its state after this.
  EndRequest();
  return true;
}
