#include "wintools/RollStore.h"

#include <algorithm>

#include "win/WindowRequests.h"

namespace {

// Keeps the place, comes to the top without activation, and skips the window's own
// minimum size (no WM_WINDOWPOSCHANGING), so it can shrink to SM_CYMIN.
const UINT kRollFlags = SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;
// Giving the sizes back at the end leaves the stacking as it is.
const UINT kUnrollAllFlags = kRollFlags | SWP_NOZORDER;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

RECT Sized(const RECT& at, int width, int height) { return RECT{at.left, at.top, at.left + width, at.top + height}; }

// The rectangle the window reports once a resize has reached it: for another
// thread's window the request was only posted, so the rectangle is predicted.
RECT Resize(HWND window, const RECT& current, int width, int height) {
  win::SetWindowPosNoWait(window, HWND_TOP, 0, 0, width, height, kRollFlags);
  if (win::IsOwnThreadWindow(window)) {
    RECT now;
    if (GetWindowRect(window, &now)) return now;
  }
  return Sized(current, width, height);
}

// What the crash handlers read: a copy of the records in static storage, written
// only under the store's lock into the table not in use, then made the one in use.
const int kCrashRecords = 256;
RollRecord g_crashTables[2][kCrashRecords];
volatile LONG g_crashCounts[2] = {0, 0};
volatile LONG g_crashTable = 0;

void MirrorForCrash(const std::vector<RollRecord>& records) {
  const LONG table = 1 - g_crashTable;
  const LONG count = records.size() < kCrashRecords ? static_cast<LONG>(records.size()) : kCrashRecords;
  for (LONG i = 0; i < count; ++i) g_crashTables[table][i] = records[i];
  InterlockedExchange(&g_crashCounts[table], count);
  InterlockedExchange(&g_crashTable, table);
}

// Still the strip of a roll that left it at `rolled`: the same size, wherever it
// stands now.
bool IsStillAStrip(const RECT& now, const RECT& rolled) {
  return Width(now) == Width(rolled) && Height(now) == Height(rolled);
}

}  // namespace

void RollStore::Mirror() const {
  if (forCrash_) MirrorForCrash(records_);
}

bool RollStore::IsRolled(HWND window) const {
  if (!IsWindow(window)) return false;
  RECT current;
  if (!GetWindowRect(window, &current)) return false;
  std::lock_guard<std::mutex> guard(lock_);
  auto it = std::find_if(records_.begin(), records_.end(), [&](const RollRecord& r) { return r.window == window; });
  return it != records_.end() && EqualRect(&current, &it->rolled);
}

void RollStore::Toggle(HWND window) {
  if (!IsWindow(window)) return;
  RECT current;
  if (!GetWindowRect(window, &current)) return;
  const int strip = GetSystemMetrics(SM_CYMIN);
  bool unroll = false;
  RECT before{};
  {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = std::find_if(records_.begin(), records_.end(), [&](const RollRecord& r) { return r.window == window; });
    const RECT predicted = Sized(current, Width(current), strip);
    if (it != records_.end() && EqualRect(&current, &it->rolled)) {
      unroll = true;
      before = it->before;
      records_.erase(it);
    } else if (it != records_.end()) {
      // Moved or resized since: rolled again; the size before the first roll stays.
      it->rolled = predicted;
    } else {
      records_.push_back(RollRecord{current, predicted, window});
    }
    Mirror();
  }
  if (unroll) {
    Resize(window, current, Width(before), Height(before));
  } else {
    const RECT rolled = Resize(window, current, Width(current), strip);
    std::lock_guard<std::mutex> guard(lock_);
    auto it = std::find_if(records_.begin(), records_.end(), [&](const RollRecord& r) { return r.window == window; });
    if (it != records_.end()) it->rolled = rolled;
    Mirror();
  }
  Changed();
}

void RollStore::UnrollAll() {
  std::vector<RollRecord> records;
  {
    std::lock_guard<std::mutex> guard(lock_);
    records.swap(records_);
    Mirror();
  }
  for (const RollRecord& r : records) {
    RECT now;
    if (!IsWindow(r.window) || !GetWindowRect(r.window, &now) || !IsStillAStrip(now, r.rolled)) continue;
    win::SetWindowPosNoWait(r.window, nullptr, 0, 0, Width(r.before), Height(r.before), kUnrollAllFlags);
  }
  if (!records.empty()) Changed();
}

std::vector<RollRecord> RollStore::Records() const {
  std::lock_guard<std::mutex> guard(lock_);
  return records_;
}

void RollStore::SetListener(std::function<void()> changed) {
  std::lock_guard<std::mutex> guard(lock_);
  listener_ = std::move(changed);
}

void RollStore::Changed() {
  std::function<void()> listener;
  {
    std::lock_guard<std::mutex> guard(lock_);
    listener = listener_;
  }
  if (listener) listener();
}

RollStore& SharedRollStore() {
  static RollStore* store = new RollStore(true);  // never freed: the hook thread may outlive main
  return *store;
}

int UnrollWindowsForCrash() {
  const LONG table = g_crashTable;
  const LONG count = g_crashCounts[table];
  int asked = 0;
  for (LONG i = 0; i < count; ++i) {
    const RollRecord& r = g_crashTables[table][i];
    RECT now;
    if (!IsWindow(r.window) || !GetWindowRect(r.window, &now) || !IsStillAStrip(now, r.rolled)) continue;
    win::SetWindowPosNoWait(r.window, nullptr, 0, 0, Width(r.before), Height(r.before), kUnrollAllFlags);
    ++asked;
  }
  return asked;
}
