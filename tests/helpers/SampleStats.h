// The shared-memory block in which SampleApp --stats counts the shows and hides of
// its windows, for whoever times them from outside.
#pragma once

#include <windows.h>

struct SampleStats {
  volatile LONG changes;          // shows and hides seen so far
  volatile LONG reserved;
  volatile LONGLONG lastChange;   // QueryPerformanceCounter of the latest one, read atomically
  volatile LONGLONG firstChange;  // of the first one since it was last set to 0
};
