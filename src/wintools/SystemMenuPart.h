// The feature part "SysMenu": installs the hook library and answers its message.
// Whenever a window on the desktop opens a menu, the library puts a "Handy Menu"
// into that window's system menu above "Close" (move to a workspace, sticky, always
// on top, roll), inside the window's own process, from what this part publishes and
// one question per menu opening; it takes the menu out again when the menu closes
// and reports the command chosen. Activation and flashing reports go to the
// workspace manager, which hides a window that comes forward while its workspace is
// off screen. On 64-bit Windows a small 64-bit host does the same for 64-bit
// programs.
#pragma once

#include <windows.h>

#include "app/IApplicationPart.h"
#include "wintools/HandyMenu.h"
#include "wintools/MenuHooks.h"
#include "wintools/MenuHost64.h"

class RollStore;
class VirtualDesktopPart;

class SystemMenuPart : public IApplicationPart {
 public:
  // What the part works with: the main window the library reports to (and owner of
  // its message box), the workspace manager, and the roll store behind the roll
  // entry (nullptr: the menu has no roll entry). The manager and the store outlive
  // the part.
  SystemMenuPart(HWND mainWindow, VirtualDesktopPart* desktops, RollStore* rolls);

  void Start(const Settings& settings) override;
  void Stop() override;
  void ApplySettings(const Settings& current, const Settings& updated) override;

  // One arrival of the hook library's message; the result goes back to the sender.
  // Any process can send it: a handle that is no window, a code nobody uses, or a
  // command for a window whose Handy menu is not (or no longer) open, changes
  // nothing.
  LRESULT OnHookMessage(WPARAM code, LPARAM window);
  // Runs a chosen Handy command on the window.
  void RunHandyCommand(int id, HWND window);

  bool Active() const { return active_; }
  bool InstalledOnce() const { return installedOnce_; }
  const HandyMenuIds& Ids() const { return ids_; }

 private:
  void Install(const Settings& settings);
  handy::MenuData MenuDataFor(const Settings& settings) const;
  void Publish(const Settings& settings);
  LRESULT OnMenuOpening(HWND window);
  // Adds the rule that puts the window's program on the workspace on screen.
  void AlwaysPutOnThisWorkspace(HWND window);

  HWND mainWindow_;
  VirtualDesktopPart* desktops_;
  RollStore* rolls_;
  bool installedOnce_ = false;  // the hooks were installed once in this run
  bool active_ = false;         // the hooks are installed and the part answers
  HandyMenuIds ids_;            // of the published menu
  HandyMenuSession session_;    // the menu answered last
  DWORD lastCommandTick_ = 0;   // of the last Handy command run
  bool messageArrived_ = false;
  MenuHooks hooks_;
  MenuHost64 host64_;
};
