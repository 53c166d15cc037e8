// What a test may ask of the SampleApp helper while it runs: a message posted to
// any of its windows.
#pragma once

#include <windows.h>

namespace qs_helpers {

constexpr UINT kSampleCommandMessage = WM_APP + 11;

enum SampleCommand : WPARAM {
  kSampleOpen = 1,   // one more window, shown at once
  kSampleClose = 2,  // the newest window opened so closes again
  kSampleHang = 3,   // the application stops answering for lParam milliseconds
};

}  // namespace qs_helpers
