// The feature part "SysMenu": installs the hook library and answers its message.
// Whenever a window on the desktop opens a menu, a "Handy Menu" goes into that
// window's system menu above "Close" (move to a workspace, sticky, always on top,
// roll), and comes out again when the menu closes. Activation and flashing reports
// go to the workspace manager, which hides a window that comes forward while its
// workspace is off screen.
#pragma once

#include <windows.h>

#include "app/IApplicationPart.h"
#include "wintools/HandyMenu.h"

class RollUpDownPart;

class SystemMenuPart : public IApplicationPart {
 public:
  void Start(const Settings& settings) override;
  void Stop() override;
  void ApplySettings(const Settings& current, const Settings& updated) override;

  // One arrival of the hook library's message; the result goes back to the sender.
  // Any process can send it: a handle that is no window, or a code nobody uses,
  // changes nothing.
  LRESULT OnHookMessage(WPARAM code, LPARAM window);

  // Puts the Handy menu into the window's system menu before "Close" and records
  // the identifiers it handed out.
  void BuildHandyMenu(HWND window);
  // Takes every "Handy Menu" out of the window's system menu again, with the
  // separator the build put below it.
  void RemoveHandyMenu(HWND window);
  // Runs a chosen Handy command on the window.
  void RunHandyCommand(int id, HWND window);

  bool Active() const { return active_; }
  bool InstalledOnce() const { return installedOnce_; }
  const HandyMenuIds& Ids() const { return ids_; }

 private:
  void Install();
  static RollUpDownPart* RollPart();

  bool installedOnce_ = false;  // InstallMenu succeeded once in this run
  bool active_ = false;         // the hooks are installed and the part answers
  HandyMenuIds ids_;            // of the last build
};
