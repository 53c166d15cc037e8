/*
 * Keeps notices in one locked queue: posting appends one and then signals the window, and taking
 * empties the queue in one step.
 */
#include "app/UserNotice.h"

#include <mutex>
#include <utility>

#include "win/Barrier.h"

namespace {

// Bounded: a failure repeated without end must not grow the queue.
const size_t kMaxWaiting = 16;

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::vector<UserNotice>& Waiting() {
  static std::vector<UserNotice> waiting;
  return waiting;
}

}  // namespace

bool PostUserNotice(HWND mainWindow, const std::string& title, const std::string& text) {
  const bool queued = win::Guarded(false, [&] {
    std::lock_guard<std::mutex> guard(Lock());
    // With 16 waiting, the seventeenth is refused and the older ones stay.
    if (Waiting().size() >= kMaxWaiting) return false;
    Waiting().push_back({title, text});
    return true;
  });
  // The lock is already released here; if this post fails, the notice still waits in the queue.
  if (queued && mainWindow) PostMessageA(mainWindow, kUserNoticeMessage, 0, 0);
  return queued;
}

std::vector<UserNotice> TakeUserNotices() {
  std::vector<UserNotice> taken;
  std::lock_guard<std::mutex> guard(Lock());
  // Swapping under the lock hands each notice out once.
  taken.swap(Waiting());
  return taken;
}
