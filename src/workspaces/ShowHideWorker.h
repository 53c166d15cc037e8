// The visible half of the workspace manager's work: a thread of its own that hides
// and shows windows, so the GUI thread never waits on another application. The
// thread starts with the first work handed to it. Jobs run one after another in
// the order they were handed over. Within a job:
//
//   1. the state file is written (the windows about to disappear are in it; no
//      window is hidden, by the job, a lane or a monitor, before the file lists it);
//   2. every window is asked without waiting, and then the threads of the windows
//      are asked, all at the same time, for a round trip, which comes back once a
//      thread has carried out the requests sent to it before: the applications
//      work side by side, and nothing waits on one window after another. Windows
//      of a thread that does not come back within a short bound (a little longer
//      for each request) are watched instead; a window of a thread that came back
//      but is not yet as wanted gets the synchronous request;
//   3. the windows to hide are hidden from the bottom of the stacking order up,
//      the previously active window once the others are gone, so activation does
//      not wander from window to window down the stack;
//   4. the windows to show are shown in their order (which gives the taskbar its
//      order), each without activation; the stacking order they had when hidden
//      is put back if the showing changed it, and the remembered window is
//      activated;
//   5. the state file is written again: the windows kept hidden now, and those a
//      request of ours may still leave hidden.
//
// The file also lists the rolled windows, written again whenever the roll store
// changes. A write that fails is retried, sooner and then less often; meanwhile
// windows are hidden all the same, and the user is told once.
//
// A request that a newer wish has overtaken is not made. A window that has not
// changed 1050 ms after it was asked is handed to a monitor (HangMonitor.h). A lane
// that is stuck in a request to a thread that stopped answering is left behind;
// the job goes on without it.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "workspaces/WindowWishes.h"

struct WindowRequest {
  HWND window;
  unsigned generation;  // of the wish the request carries out
};

struct ShowHideJob {
  // Only writes the state file (with before): a switch has its file written while
  // it works out what to hide, and finds it written when it gets there.
  bool recordOnly = false;
  bool recordBefore = false;
  std::vector<HWND> before;  // the state file's windows before any change
  std::vector<WindowRequest> hide;
  WindowRequest hideLast{nullptr, 0};
  std::vector<WindowRequest> show;  // in this order
  HWND activate = nullptr;
  bool recordAfter = false;
  std::vector<HWND> after;  // the state file's windows once the job is done
  // A switch's number (0 for other jobs), and the window told, with wParam the
  // number, once the windows to hide are gone or handed to a monitor: what it then
  // draws no longer slows their hiding.
  unsigned switchSerial = 0;
  HWND hiddenNotice = nullptr;
  UINT hiddenMessage = 0;
};

class ShowHideWorker {
 public:
  // stateFile: the file that lists the windows kept hidden; empty for none.
  // noticeWindow: the window told of notices for the user (UserNotice.h).
  ShowHideWorker(std::shared_ptr<WindowWishes> wishes, std::string stateFile, HWND noticeWindow = nullptr);
  // Ends the thread without waiting on any window; a lane still stuck ends by itself.
  ~ShowHideWorker();
  ShowHideWorker(const ShowHideWorker&) = delete;
  ShowHideWorker& operator=(const ShowHideWorker&) = delete;

  void Submit(ShowHideJob job);
  // No job waiting or under way, and no request waiting for its outcome.
  bool Idle() const;
  // The number of the latest switch whose windows to hide are gone (or handed to
  // a monitor); any thread.
  unsigned HiddenSwitch() const;
  // Asks for the state file to be written again soon, with the rolled windows as
  // they are then. Any thread; returns at once; callable after the worker is gone.
  std::function<void()> RollsChanged() const;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

// How long a window may take over a request before a monitor takes it over: the
// seven 150 ms passes of the guard.
constexpr DWORD kShowHideBoundMs = 7 * 150;
// How long a thread may take to answer before it counts as not answering.
constexpr DWORD kProbeTimeoutMs = 100;
