// The hook library's hooks, installed from a thread of their own that does nothing
// but pump messages: hooks that the system runs back on the installing thread (for
// processes of another bitness) are answered at once, whatever the GUI thread does.
#pragma once

#include <windows.h>

#include "win/Handles.h"

class MenuHookThread {
 public:
  MenuHookThread() = default;
  ~MenuHookThread() { Stop(); }
  MenuHookThread(const MenuHookThread&) = delete;
  MenuHookThread& operator=(const MenuHookThread&) = delete;

  // Starts the thread, which installs the hooks reporting to notifyWindow; false,
  // with no thread left, when the library refused them.
  bool Start(HWND notifyWindow);
  // Removes the hooks and ends the thread.
  void Stop();
  bool Running() const { return static_cast<bool>(thread_); }

 private:
  win::KernelHandle thread_;
  DWORD threadId_ = 0;
};
