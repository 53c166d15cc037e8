// Rolled windows: a rolled window keeps its position and width and shrinks to the
// system's minimum height, so only its caption shows; unrolling gives back the
// size it had before the first roll.
//
// The process has one store (SharedRollStore), used by the roll command and the
// Handy menu on the GUI thread and by the mouse on its hook thread. Its lock is
// never held across a call into the system: a toggle decides under the lock and
// resizes outside it.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>
#include <vector>

struct RollRecord {
  RECT before;  // the window's rectangle just before it was first rolled
  RECT rolled;  // its rectangle right after the last roll
  HWND window;
};

class RollStore {
 public:
  // forCrash: the crash handlers unroll this store's windows (the shared store).
  explicit RollStore(bool forCrash = false) : forCrash_(forCrash) {}

  // The window exists, has a record, and still has the rectangle of its last roll.
  bool IsRolled(HWND window) const;
  // Rolls the window, or unrolls it when it is rolled; nothing for a dead handle.
  void Toggle(HWND window);
  // Gives every window that is still a strip (of the size of its last roll,
  // wherever it was moved since) the size it had before, and forgets every record:
  // for the end of the program.
  void UnrollAll();
  std::vector<RollRecord> Records() const;
  // Called after every change of the records, on the thread that made it, with the
  // lock released; nullptr for none.
  void SetListener(std::function<void()> changed);

 private:
  void Changed();
  // Under the lock: the records as the crash handlers read them.
  void Mirror() const;

  const bool forCrash_;
  mutable std::mutex lock_;
  // Kept in order of the first roll; removed only when the window is unrolled.
  std::vector<RollRecord> records_;
  std::function<void()> listener_;
};

// The store of the process.
RollStore& SharedRollStore();

// For the crash handlers: gives every window of the shared store that is still a
// strip its size back, without waiting on it, without a lock and without
// allocating. Returns how many it asked to resize.
int UnrollWindowsForCrash();
