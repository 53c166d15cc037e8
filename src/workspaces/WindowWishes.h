// What the workspace manager wants of each window it has asked to show or hide:
// shared by the manager (which alone sets wishes), the show/hide worker and its
// lanes (which carry them out) and the hung-window monitors (which keep after the
// windows that did not follow). It outlives the manager, so a monitor or a lane
// still busy at the program's end never reads freed state.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The command that shows a hidden window where it was in the stacking order and
// as it was (minimized, maximized or neither), without activating it. Only a
// maximized window has no such command: it comes up on top.
int ShowCommandKeepingPlace(HWND window);

struct WindowWish {
  bool visible = false;
  unsigned generation = 0;  // changes with every new wish for the window
  bool settled = false;     // carried out: the window was seen in that state
};

// Where a window is on its way to, as far as the manager knows.
enum class WindowTransit { None, Showing, Hiding };

class WindowWishes {
 public:
  // The manager wants this visibility from now on; returns the generation that a
  // request for it carries. A request of an older generation is no longer made.
  unsigned Want(HWND window, bool visible);
  // The wish for a window; false when the manager has none.
  bool Get(HWND window, WindowWish& wish) const;
  // Whether the window is still wanted in the state of that generation.
  bool IsCurrent(HWND window, unsigned generation) const;
  // The window has reached the state of that generation (if it is still the wish).
  void Settle(HWND window, unsigned generation);
  WindowTransit Transit(HWND window) const;
  // Every window on its way somewhere, at this moment.
  std::unordered_map<HWND, WindowTransit> Unsettled() const;
  // Drops the wishes of windows for which gone() says so; gone() is called with
  // the lock released.
  void ForgetIf(const std::function<bool(HWND)>& gone);

  // Every request goes through these, so that none is made once Stop has begun: a
  // request either came before the manager's last showing of every window, or it
  // is never made. Begin is false once stopped; BeginHide is false, too, for a
  // window the state file does not list while it is kept (see Recorded).
  bool BeginRequest();
  bool BeginHide(HWND window);
  void EndRequest();
  // The state file lists exactly these windows now: from here on a window may be
  // hidden only while the file lists it, so a kill at any moment finds every hidden
  // window in it.
  void Recorded(const std::vector<HWND>& windows);
  // No state file is kept (none asked for, or it cannot be written): any window may
  // be hidden.
  void NotRecorded();
  // After this no request is made any more. Waits up to boundMs for requests under
  // way, while this thread keeps answering messages sent to its own windows.
  void Stop(DWORD boundMs);
  bool Stopped() const;
  // An asynchronous request that nobody waits for; false, and nothing asked, once
  // stopped, or for a hide that the state file does not allow yet.
  bool RequestNoWait(HWND window, bool visible);

 private:
  mutable std::mutex lock_;  // never held across a call into the system
  std::unordered_map<HWND, WindowWish> wishes_;
  unsigned nextGeneration_ = 1;
  bool stopped_ = false;
  int requests_ = 0;
  bool recording_ = false;
  std::unordered_set<HWND> recorded_;
};
