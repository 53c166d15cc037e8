// The hidden main window: owns the tray icon and its menu, creates and starts the
// feature parts, and receives everything that reaches the program from outside.
#pragma once

#include "app/TrayIcon.h"
#include "win/Dialog.h"
#include "win/Handles.h"
#include "win/MessageLoop.h"

class HotkeysSupportPart;
class QuickInfoPart;
class SystemMenuPart;

class CMainDlg : public win::Dialog, public win::MessageFilter, public win::IdleHandler, public TrayIcon {
 public:
  CMainDlg();
  ~CMainDlg() override;

  bool PreTranslateMessage(MSG& msg) override;
  bool OnIdle() override { return false; }

 protected:
  INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;
  UINT TrayMenuId() override;
  void OnTraySingleClick() override;

 private:
  void OnInitDialog();
  void OnCommand(UINT id);
  void OnDestroy();
  // Stops the parts and lets go of this window's pointers to them, which the
  // application frees once the call under way has returned.
  void StopParts();
  // Ends the program with this exit code: the parts stop and the loop is told to end.
  void EndRun(int exitCode);
  void ShowAbout();
  // Shows the notices waiting for the user as one balloon from the tray icon.
  void OnUserNotices();

  UINT trayMessage_ = 0;
  UINT hookMessage_ = 0;
  UINT taskbarCreatedMessage_ = 0;
  HotkeysSupportPart* hotkeys_ = nullptr;  // owned by the application, gone after StopParts
  SystemMenuPart* systemMenu_ = nullptr;   // likewise; answers the hook library's message
  QuickInfoPart* quickInfo_ = nullptr;     // likewise; shown by a single tray click
  win::Icon largeIcon_;
  win::Icon smallIcon_;
};
