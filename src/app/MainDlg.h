// The hidden main window: owns the tray icon and its menu, creates and starts the
// feature parts, and receives everything that reaches the program from outside.
// A plain window, not a dialog: when it is the active window after a menu or a box
// closed, Enter and Escape mean nothing to it, so no key ends the program.
#pragma once

#include <string>

#include "app/TrayIcon.h"
#include "win/Handles.h"
#include "win/Window.h"

class CAboutDlg;
class HotkeysSupportPart;
class QuickInfoPart;
class SystemMenuPart;

class CMainDlg : public win::Window, public TrayIcon {
 public:
  static constexpr const char* kWindowClass = "QuintessadorMainWindow";
  static constexpr const char* kWindowTitle = "Quintessador";
  // What the program returns when a close request ended it (Quit returns 1).
  static constexpr int kClosedExitCode = 2;

  CMainDlg();
  ~CMainDlg() override;

  // Creates the hidden window, registers and starts the parts; nullptr on failure.
  HWND Create();
  // Shows the workspace on screen in the tray icon, its number on the picture and
  // its name in the tip, if that is not what the icon shows already.
  void ShowWorkspaceInTray();
  // The same once the call under way is done: the shell is another process and
  // its answer must not come before a switch is complete or the settings are saved.
  // Several requests before then are one update.
  void ShowWorkspaceInTrayLater();

 protected:
  win::WindowClass GetWindowClass() const override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;
  UINT TrayMenuId() override;
  // Puts the workspaces at the top of the menu, the one on screen checked.
  void PrepareTrayMenu(HMENU popup) override;
  void OnTraySingleClick() override;

 private:
  void OnCreated();
  void OnCommand(UINT id);
  void OnDestroy();
  // Stops the parts and lets go of this window's pointers to them, which the
  // application frees once the call under way has returned.
  void StopParts();
  // Ends the program with this exit code: the parts stop at once (every window is
  // shown, the settings are saved) and every loop, modal ones included, is told to end.
  void EndRun(int exitCode);
  void ShowAbout();
  // Export or import; one file dialog at a time.
  void TransferSettings(UINT command);
  // Shows the notices waiting for the user as one balloon from the tray icon.
  void OnUserNotices();
  // Queues what the start could not do: hotkeys the system refused.
  void NoteStartProblems();

  UINT trayMessage_ = 0;
  static constexpr UINT kTrayUpdateMessage = WM_APP + 21;
  bool trayUpdatePosted_ = false;
  UINT hookMessage_ = 0;
  UINT taskbarCreatedMessage_ = 0;
  HotkeysSupportPart* hotkeys_ = nullptr;  // owned by the application, gone after StopParts
  SystemMenuPart* systemMenu_ = nullptr;   // likewise; answers the hook library's message
  QuickInfoPart* quickInfo_ = nullptr;     // likewise; shown by a single tray click
  CAboutDlg* about_ = nullptr;             // while the About box is open
  bool transferring_ = false;              // while an export or import is under way
  win::Icon largeIcon_;
  win::Icon smallIcon_;
  win::Icon workspaceIcon_;   // the one the tray shows now, if made
  unsigned shownIndex_ = ~0u;  // the workspace the tray icon shows
  std::string shownTip_;
};
