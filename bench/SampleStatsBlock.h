// The shared memory in which sample windows (SampleApp --stats NAME) count their
// changes, as a benchmark reads it.
#pragma once

#include <windows.h>

#include <string>

#include "../tests/helpers/SampleStats.h"
#include "win/Handles.h"

namespace bench {

class SampleStatsBlock {
 public:
  explicit SampleStatsBlock(const std::string& name) : name_(name) {
    mapping_.Reset(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(SampleStats),
                                      name.c_str()));
    stats_ = static_cast<SampleStats*>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, 0));
  }
  ~SampleStatsBlock() {
    if (stats_) UnmapViewOfFile(stats_);
  }
  SampleStatsBlock(const SampleStatsBlock&) = delete;
  SampleStatsBlock& operator=(const SampleStatsBlock&) = delete;

  const std::string& Name() const { return name_; }
  void Reset() {
    InterlockedExchange64(&stats_->firstChange, 0);
    InterlockedExchange64(&stats_->lastChange, 0);
    InterlockedExchange(&stats_->changes, 0);
  }
  LONG Changes() const { return stats_->changes; }
  // The performance counter at the first and the last change since Reset.
  LONGLONG First() const { return InterlockedCompareExchange64(&stats_->firstChange, 0, 0); }
  LONGLONG Last() const { return InterlockedCompareExchange64(&stats_->lastChange, 0, 0); }

 private:
  std::string name_;
  win::KernelHandle mapping_;
  SampleStats* stats_ = nullptr;
};

}  // namespace bench
