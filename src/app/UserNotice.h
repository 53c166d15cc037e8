// Tells the user of something that went wrong while no window of the program is
// open (a settings file that could not be read at start, hidden windows that
// cannot be recorded): the tray icon shows it as a balloon. Any thread may hand
// one over; the main window shows it on its own thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct UserNotice {
  std::string title;
  std::string text;
};

// The main window's message that says notices are waiting. It carries nothing:
// the notices stay in this process, so one posted by another program only finds
// the queue as it is.
constexpr UINT kUserNoticeMessage = WM_APP + 20;

// Queues a notice and tells the main window; the notice waits in the queue when
// there is no main window yet. Returns false when it could not be queued.
bool PostUserNotice(HWND mainWindow, const std::string& title, const std::string& text);
// Takes every waiting notice, oldest first.
std::vector<UserNotice> TakeUserNotices();
