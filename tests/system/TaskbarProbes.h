// The fake shell taskbar of tests/helpers (FakeTaskbar.exe, or its 64-bit build
// FakeTaskbar64.exe) as a test drives it.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Harness.h"

namespace qs::test {

inline std::string Hex(HWND window) {
  char text[24];
  std::snprintf(text, sizeof(text), "%lX", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)));
  return text;
}

// The helper runs while the object lives; it is topmost, so the class chain finds
// it before the Wine desktop's own "Shell_TrayWnd".
class FakeTaskbar {
 public:
  explicit FakeTaskbar(const std::vector<std::string>& args, const char* exeName = "FakeTaskbar.exe") {
    if (process_.Start(exeName, args)) {
      // The helper shows its tray window once the whole chain is built.
      WaitFor(
          [&] {
            tray_ = FindWindowA("Shell_TrayWnd", nullptr);
            return IsOurs(tray_) && IsWindowVisible(tray_);
          },
          10000);
    }
  }
  bool Found() const { return tray_ && IsOurs(FindWindowExA(GetDesktopWindow(), nullptr, "Shell_TrayWnd", nullptr)); }
  // How many times its toolbar was asked for the button count; -1 when it did not say.
  long CountRequests() const {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(tray_, WM_APP + 1, 0, 0, SMTO_NORMAL, 5000, &result)) return -1;
    return static_cast<long>(result);
  }
  // Replaces the buttons (same words as the command line).
  bool SetButtons(const std::string& buttons) const {
    COPYDATASTRUCT data{0, static_cast<DWORD>(buttons.size()), const_cast<char*>(buttons.data())};
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(tray_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 5000, &result) &&
           result == 1;
  }

 private:
  bool IsOurs(HWND window) const {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return window && pid == process_.Pid();
  }
  HelperProcess process_;
  HWND tray_ = nullptr;
};

}  // namespace qs::test
