// The hook library's hooks, installed from the hook thread (HookThread.h), which
// does nothing but pump messages: hooks that the system runs back on the installing
// thread (for processes of another bitness) are answered at once, whatever the GUI
// thread does.
#pragma once

#include <windows.h>

class MenuHooks {
 public:
  MenuHooks() = default;
  ~MenuHooks() { Stop(); }
  MenuHooks(const MenuHooks&) = delete;
  MenuHooks& operator=(const MenuHooks&) = delete;

  // Installs the hooks reporting to notifyWindow; false when the library refused them.
  bool Start(HWND notifyWindow);
  // Removes the hooks.
  void Stop();
  bool Running() const { return running_; }

 private:
  bool running_ = false;
};
