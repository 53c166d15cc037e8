// The notification-area icon with its menu: a right click opens the menu at the
// cursor, a double click runs the default item, a single click is told apart from
// a double click by a timer of 1.5 double-click times.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

class TrayIcon {
 public:
  virtual ~TrayIcon();

  // Adds the icon; remembers whether it succeeded (there is no retry).
  bool AddTrayIcon(HWND owner, UINT id, HICON icon, const char* tip, UINT callbackMessage);
  void RemoveTrayIcon();
  // Adds the icon again after the shell restarted (it lost every icon); one that
  // is still there is only brought up to date.
  bool RestoreTrayIcon();
  // Shows another picture and tip; what RestoreTrayIcon adds from now on. The icon
  // must live until it is changed again or removed.
  bool ChangeTrayIcon(HICON icon, const std::string& tip);
  // Shows a balloon with a warning from the icon; false when the icon is not there.
  bool ShowBalloon(const std::string& title, const std::string& text);

  // The tray callback: lParam is the mouse message.
  void OnTrayNotify(LPARAM mouseMessage);
  // WM_TIMER of the owner window; false when the timer is not the icon's own.
  bool OnTrayTimer(UINT_PTR timerId);

  // Size of the notification record handed to the shell (the version with balloon texts).
  static constexpr DWORD kRecordSize = 488;
  // The owner window's timer that tells a single click from a double click.
  static constexpr UINT_PTR kClickTimer = 0;

 protected:
  // The menu resource shown for the icon; sets the default item.
  virtual UINT TrayMenuId() = 0;
  virtual void PrepareTrayMenu(HMENU popup) {}
  virtual void OnTraySingleClick() {}

  UINT defaultMenuItem_ = 0;

 private:
  void ShowMenu();
  void RunDefaultItem();

  NOTIFYICONDATAA record_{};
  bool added_ = false;  // AddTrayIcon filled the record
  bool installed_ = false;
  bool doubleClickSeen_ = false;
  bool menuOpen_ = false;
};

// Keeps a point on a monitor: one that lies on none has its horizontal coordinate
// moved into the work area [left, right) of the nearest monitor.
LONG ClampToWorkArea(LONG x, LONG left, LONG right);
