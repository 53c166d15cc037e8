#include "win/MessageLoop.h"

#include <algorithm>

namespace win {

namespace {
template <class T>
void Erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

void MessageLoop::AddMessageFilter(MessageFilter* filter) { filters_.push_back(filter); }
void MessageLoop::RemoveMessageFilter(MessageFilter* filter) { Erase(filters_, filter); }
void MessageLoop::AddIdleHandler(IdleHandler* handler) { idleHandlers_.push_back(handler); }
void MessageLoop::RemoveIdleHandler(IdleHandler* handler) { Erase(idleHandlers_, handler); }

bool MessageLoop::PreTranslateMessage(MSG& msg) {
  // By index: a filter may remove itself (its window is destroyed) while it runs.
  for (size_t i = filters_.size(); i > 0; --i) {
    if (i > filters_.size()) continue;
    if (filters_[i - 1]->PreTranslateMessage(msg)) return true;
  }
  return false;
}

bool MessageLoop::OnIdle(int /*idleCount*/) {
  // Asked again at once while it returns true: with nobody to ask, that would
  // poll the queue for as long as it stays empty.
  bool more = !idleHandlers_.empty();
  for (size_t i = 0; i < idleHandlers_.size(); ++i) {
    if (!idleHandlers_[i]->OnIdle()) more = false;
  }
  return more;
}

bool MessageLoop::IsIdleMessage(const MSG& msg) {
  switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_PAINT:
    case 0x0118:  // the system timer that blinks the caret
      return false;
    default:
      return true;
  }
}

int MessageLoop::Run() {
  bool doIdle = true;
  int idleCount = 0;
  MSG msg{};
  for (;;) {
    while (doIdle && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) doIdle = false;
    }
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == -1) continue;
    if (!got) break;
    if (!PreTranslateMessage(msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (IsIdleMessage(msg)) {
      doIdle = true;
      idleCount = 0;
    }
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace win
