// Looking at the hook library from outside: its shared values as this process sees
// them through the program's copy, a listener on the program's main window, and the
// SysMenuApp helper, an application the library reaches through the hooks.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "../helpers/QsHookSpy.h"
#include "Harness.h"

namespace qs::test {

// The hook library's registered message.
UINT MenuHookMessage();

// The program's own copy of the hook library (beside Quintessador.exe), loaded into
// this process: the one file whose shared section the program and every process it
// hooks map. nullptr when it did not load from there.
HMODULE ProgramHookLibrary();
// Its shared values (notify window, its process, the two hooks) as this process
// sees them; empty without the library.
std::vector<DWORD> SharedHookValues();

// Writes down, in order, every arrival of the hook library's message at one window
// of another process, through hooks on that window's thread.
class HookSpy {
 public:
  ~HookSpy();
  bool Start(HWND window);
  std::vector<SpyArrival> Arrivals() const;
  // Polls until some arrival satisfies which.
  bool WaitForArrival(const std::function<bool(const SpyArrival&)>& which, DWORD budgetMs = 10000) const;

 private:
  HMODULE library_ = nullptr;
};

// The SysMenuApp helper: one captioned window in a process of its own, 32-bit
// (SysMenuApp.exe) or 64-bit (SysMenuApp64.exe).
class SysMenuApplication {
 public:
  bool Start(const std::string& title = "System menu application", const std::string& exe = "SysMenuApp.exe");
  HWND Window() const { return window_; }
  DWORD Pid() const { return process_.Pid(); }
  bool IsRunning() const { return process_.IsRunning(); }

  // WM_SYSCOMMANDs its window procedure has received, and menus it has shown.
  long SysCommands() const;
  long MenusShown() const;
  // The item of its menu highlighted last: a command's identifier.
  UINT MenuSelected() const;
  // Posts a system command, as a menu choice does, and waits until its window
  // procedure has received it (the hooks are done with it by then).
  bool PostSysCommand(WPARAM command, LPARAM lParam = 0);
  // Waits until it has shown more menus than before.
  bool WaitForMenuShown(long before, DWORD budgetMs = 10000) const;
  bool EndMenu() const;
  // Its system menu as text (see SysMenuApp.cpp), read in its own process: as it
  // was shown last, or as it is now; "?" when it did not answer.
  std::string ShownMenu() const;
  std::string MenuNow() const;

  // A shared value of the hook library as the helper sees it; kNotLoaded when the
  // library is not loaded there.
  static constexpr DWORD kNotLoaded = 0xFFFFFFFF;
  DWORD SharedValue(int index) const;
  // InstallMenu of its window through the library loaded there: 1, 0, or kNotLoaded.
  DWORD InstallThroughIt() const;
  // Spoils the library's shared section there in one of its ways (1-4), or puts it
  // back (0); 1 done, kNotLoaded without the library.
  DWORD Spoil(int kind) const;
  // Waits until the library is loaded there and reports to notifyWindow.
  bool WaitForLibrary(HWND notifyWindow, DWORD budgetMs = 10000) const;
  // Microseconds for rounds of work of a kind (see SysMenuApp.cpp), or -1.
  long long Time(int kind, long rounds) const;

 private:
  DWORD Ask(UINT msg, WPARAM wParam, LPARAM lParam, DWORD budgetMs = 10000) const;
  std::string Menu(WPARAM which) const;
  HelperProcess process_;
  HWND window_ = nullptr;
};

// Writes the program's settings file into a local application data folder: the
// defaults, with Ctrl+R for the roll command.
void WriteDefaultsWithRollHotkey(const std::string& appData);

// The Handy menu of the default four workspaces with its roll entry, as
// SysMenuApp writes a system menu down, with the separator below it.
std::string HandyText(bool sticky, bool topmost, const std::string& roll);
// A menu written down as text, with the Handy menu put above "Close".
std::string WithHandy(const std::string& menu, const std::string& handy);
// The items on the first level of such a menu above "Close", or below it,
// separators not counted: as many presses of Down from the first item, or of Up
// from the last, reach "Close". -1 without "Close".
int ItemsBesideClose(const std::string& menu, bool above);

// Brings the helper's window to the front and opens its system menu as Alt+Space
// does; true once the menu shows. Pressed once more when no menu came.
bool AltSpace(const SysMenuApplication& app);
// Chooses from the open system menu with the keyboard: Home, down past the items
// above "Close" to the Handy menu (which stands just above the separator over
// "Close"), right to open it, then the keys and Enter, pressed only on the Handy
// item the keys were to reach. True once Enter has ended the menu. A menu without
// the Handy menu, one on another item, or one that closed before Enter is opened
// once more; each miss says so on the test's output.
bool ChooseInHandyMenu(const SysMenuApplication& app, int itemsAboveClose, const std::vector<WORD>& keys);
// Closes the open menu with Escape; true once the helper has handled it.
bool CloseMenu(const SysMenuApplication& app);

}  // namespace qs::test
