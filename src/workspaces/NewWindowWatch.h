// Finds the top-level windows of other programs that appear for the first time,
// for the window rules: from the hook thread (HookThread.h), which only pumps, it
// follows the creation of windows on the whole desktop and tells the window it
// reports to once such a window first becomes visible. Windows that no rule could place
// (their program and class fit none) are let go at once.
//
// Where the system reports showing (EVENT_OBJECT_SHOW) a window is reported the
// moment it shows; where only creation is reported, the windows created are looked
// at every few milliseconds until they show, end or have waited too long.
#pragma once

#include <windows.h>

class WindowRuleBook;

class NewWindowWatch {
 public:
  // Posted to the report window: wParam is the window, now visible for the first time.
  static const UINT kAppeared = WM_APP + 0x51;

  NewWindowWatch() = default;
  ~NewWindowWatch() { Stop(); }
  NewWindowWatch(const NewWindowWatch&) = delete;
  NewWindowWatch& operator=(const NewWindowWatch&) = delete;

  // Puts the event hook in place; false when the system refused it.
  bool Start(HWND reportTo, WindowRuleBook& rules);
  void Stop();
  bool Running() const { return running_; }

 private:
  bool running_ = false;
};
