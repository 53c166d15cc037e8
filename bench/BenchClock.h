// The performance counter in the units the benchmarks print, and their median.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

namespace bench {

inline LONGLONG Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}

inline double TicksPerMs() {
  static const double ticks = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1000.0;
  }();
  return ticks;
}

inline double Ms(LONGLONG ticks) { return static_cast<double>(ticks) / TicksPerMs(); }
inline double Us(LONGLONG ticks) { return 1000.0 * Ms(ticks); }

// The middle value; -1 for no values.
inline double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace bench
