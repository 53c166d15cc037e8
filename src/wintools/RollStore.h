// Rolled windows: a rolled window keeps its position and width and shrinks to the
// system's minimum height, so only its caption shows; unrolling gives back the
// size it had before the first roll.
#pragma once

#include <windows.h>

#include <vector>

struct RollRecord {
  RECT before;  // the window's rectangle just before it was first rolled
  RECT rolled;  // its rectangle right after the last roll
  HWND window;
};

class RollStore {
 public:
  // The window exists, has a record, and still has the rectangle of its last roll.
  bool IsRolled(HWND window) const;
  // Rolls the window, or unrolls it when it is rolled; nothing for a dead handle.
  void Toggle(HWND window);

  const std::vector<RollRecord>& Records() const { return records_; }

 private:
  // Kept in order of the first roll; removed only when the window is unrolled.
  std::vector<RollRecord> records_;
};
