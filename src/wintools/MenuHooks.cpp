/*
 * Puts the menu hooks in place as a user of the shared hook thread: Start joins before handing it
 * the installation, and Stop removes the hooks before leaving.
 */
#include "wintools/MenuHooks.h"

#include "menuhook/MenuHook.h"
#include "wintools/HookThread.h"

bool MenuHooks::Start(HWND notifyWindow) {
  if (running_) return true;
  if (!hook_thread::Join()) return false;
  bool installed = false;
  hook_thread::Call([&] { installed = InstallMenu(notifyWindow) != FALSE; });
  if (!installed) hook_thread::Leave();
  running_ = installed;
  return installed;
}

void MenuHooks::Stop() {
  if (!running_) return;
  hook_thread::Call([] { UninstallMenu(); });
  hook_thread::Leave();
  running_ = false;
}
