#include "workspaces/ShowHideWorker.h"

#include <atomic>
#include <algorithm>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "app/UserNotice.h"
#include "win/Barrier.h"
#include "win/Handles.h"
#include "wintools/RollStore.h"
#include "workspaces/HangMonitor.h"
#include "workspaces/HiddenWindowsFile.h"

namespace {

const size_t kFirstLanes = 1;
// How often the worker looks whether a lane is still getting on.
const DWORD kLaneCheckMs = 50;
const SIZE_T kThreadStack = 256 * 1024;
// How often a round trip that has not come back looks whether its windows change,
// and how long none may change before the thread counts as not answering.
const DWORD kProgressLookMs = 20;
const DWORD kStillMs = 300;
// A state file that could not be written is tried again after this, then after
// twice as long each time, up to the longest pause.
const DWORD kFirstRetryMs = 1000;
const DWORD kLongestRetryMs = 30000;

DWORD ThreadOf(HWND window) { return GetWindowThreadProcessId(window, nullptr); }

bool IsVisible(HWND window) { return IsWindowVisible(window) != FALSE; }

// The position of each of these windows in the desktop's stacking order now, 1
// for the top; 0 for a window not found.
struct StackingWalk {
  std::unordered_map<HWND, size_t> depth;
  size_t next = 1;
};

BOOL CALLBACK NoteDepth(HWND window, LPARAM param) {
  StackingWalk& walk = *reinterpret_cast<StackingWalk*>(param);
  auto it = walk.depth.find(window);
  if (it != walk.depth.end()) it->second = walk.next++;
  return TRUE;
}

StackingWalk Depths(const std::vector<HWND>& windows) {
  StackingWalk walk;
  for (HWND window : windows) walk.depth.emplace(window, 0);
  EnumWindows(&NoteDepth, reinterpret_cast<LPARAM>(&walk));
  return walk;
}

// The windows in the order they are stacked now, the top first.
std::vector<HWND> StackingOf(const std::vector<HWND>& windows) {
  StackingWalk walk = Depths(windows);
  std::vector<HWND> ordered(windows);
  std::stable_sort(ordered.begin(), ordered.end(), [&](HWND a, HWND b) { return walk.depth[a] < walk.depth[b]; });
  return ordered;
}

// Puts the windows (visible ones, the top first) in that order where they are not.
// async: no request waits for that window's thread.
void PutInOrder(const std::vector<HWND>& wanted, const std::function<bool(HWND)>& async, WindowWishes& wishes) {
  if (wanted.size() < 2 || StackingOf(wanted) == wanted) return;
  for (size_t i = 1; i < wanted.size(); ++i) {
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    if (async(wanted[i])) flags |= SWP_ASYNCWINDOWPOS;
    if (!wishes.BeginRequest()) return;
    SetWindowPos(wanted[i], wanted[i - 1], 0, 0, 0, 0, flags);
    wishes.EndRequest();
  }
}

std::vector<HWND> VisibleOf(const std::vector<HWND>& windows) {
  std::vector<HWND> visible;
  for (HWND window : windows) {
    if (IsVisible(window)) visible.push_back(window);
  }
  return visible;
}

// Brings the remembered window to the front, unless it is gone or wanted hidden by
// now. The window system does not wait for the window's thread to do it.
void Activate(WindowWishes& wishes, HWND window) {
  WindowWish wish;
  if (!IsWindow(window) || (wishes.Get(window, wish) && !wish.visible)) return;
  if (!wishes.BeginRequest()) return;
  SetForegroundWindow(window);
  wishes.EndRequest();
}

// One thing a lane does.
struct LaneStep {
  enum Kind { Change, Restack, Activate } kind;
  HWND window;
  bool visible;
  unsigned generation;
  DWORD thread;  // of the window
  bool alone = false;  // a change made only once those before it are done
};

// A window through which its thread is asked for a round trip.
struct Probe {
  HWND window;
  DWORD thread;
};

struct AskedRequest {
  HWND window;
  bool visible;
  unsigned generation;
  DWORD at;  // when it was asked
};

// A list of steps one lane carries out in order, and what came of them.
struct LaneTask {
  std::unordered_set<DWORD> silent;  // threads that did not answer the last time
  std::vector<LaneStep> steps;
  std::vector<HWND> stacking;  // for a restack: the wanted order, top first
  std::atomic<size_t> next{0};  // the step under way
  std::atomic<size_t> progress{0};  // grows while the windows of a step under way change
  std::atomic<bool> abandoned{false};
  win::KernelHandle done{CreateEventA(nullptr, TRUE, FALSE, nullptr)};

  std::mutex lock;  // the lane may still add to these after the worker left it behind
  std::unordered_map<DWORD, bool> answering;  // by thread: known before, or found out by the lane
  std::vector<AskedRequest> asked;            // requests not known to be carried out

  void Known(DWORD thread, bool answers) {
    std::lock_guard<std::mutex> guard(lock);
    answering[thread] = answers;
  }
  void KnownUnlessAnswering(DWORD thread) {
    std::lock_guard<std::mutex> guard(lock);
    answering.emplace(thread, false);
  }

  // Whether the window's thread answers: asked once per job, with a short bound.
  bool Answers(HWND window, DWORD thread) {
    {
      std::lock_guard<std::mutex> guard(lock);
      auto it = answering.find(thread);
      if (it != answering.end()) return it->second;
    }
    DWORD_PTR result = 0;
    const bool answers = SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kProbeTimeoutMs, &result) != 0;
    std::lock_guard<std::mutex> guard(lock);
    answering[thread] = answers;
    return answers;
  }
  void Asked(const AskedRequest& request) {
    std::lock_guard<std::mutex> guard(lock);
    asked.push_back(request);
  }
};

// A thread that makes the requests that may wait on another application. It lives
// as long as the worker needs it, or, when left behind in a request to a thread
// that stopped answering, until that request returns; the worker then goes on with
// another.
class Lane : public std::enable_shared_from_this<Lane> {
 public:
  explicit Lane(std::shared_ptr<WindowWishes> wishes) : wishes_(std::move(wishes)) {}

  bool Begin() {
    auto* self = new std::shared_ptr<Lane>(shared_from_this());
    const win::KernelHandle thread(
        CreateThread(nullptr, kThreadStack, &Lane::Main, self, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!thread) delete self;
    return static_cast<bool>(thread);
  }
  void Give(std::shared_ptr<LaneTask> task) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      task_ = std::move(task);
    }
    SetEvent(wake_);
  }
  // Ends the thread once its present task, if any, is over.
  void Retire() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      retired_ = true;
    }
    SetEvent(wake_);
  }

 private:
  static DWORD WINAPI Main(LPVOID param) {
    std::unique_ptr<std::shared_ptr<Lane>> self(static_cast<std::shared_ptr<Lane>*>(param));
    win::Guarded([&] { (*self)->Loop(); });
    return 0;
  }

  void Loop() {
    for (;;) {
      WaitForSingleObject(wake_, INFINITE);
      std::shared_ptr<LaneTask> task;
      bool retired;
      {
        std::lock_guard<std::mutex> guard(lock_);
        task = std::move(task_);
        retired = retired_;
      }
      if (task) {
        win::Guarded([&] { Run(*task); });
        SetEvent(task->done);
      }
      if (retired) return;
    }
  }

  void Run(LaneTask& task) {
    for (size_t i = 0; i < task.steps.size();) {
      if (task.abandoned) return;
      task.next = i;
      const LaneStep& step = task.steps[i];
      switch (step.kind) {
        case LaneStep::Change: {
          size_t end = i + 1;
          while (end < task.steps.size() && task.steps[end].kind == LaneStep::Change && !task.steps[end].alone) ++end;
          ChangeAll(task, i, end);
          i = end;
          continue;
        }
        case LaneStep::Restack:
          Restack(task);
          break;
        case LaneStep::Activate:
          Activate(*wishes_, step.window);
          break;
      }
      ++i;
    }
    task.next = task.steps.size();
  }

  // Steps first to end, at once: every window is asked without waiting, in order
  // (a thread carries out the requests it is sent in the order they came), then
  // every thread concerned is asked, all at the same time, for a round trip,
  // which comes back once it has carried them out. The threads work side by side,
  // and nothing waits for a round trip per window. A thread that does not come
  // back within its bound (or did not the last time) leaves its windows to the
  // worker's watch; a window of a thread that came back but is not yet as wanted
  // gets the synchronous request.
  void ChangeAll(LaneTask& task, size_t first, size_t end) {
    std::vector<size_t> asked;
    std::vector<Probe> threads;
    std::unordered_set<DWORD> seen;
    const HWND foreground = GetForegroundWindow();
    for (size_t i = first; i < end; ++i) {
      const LaneStep& step = task.steps[i];
      if (!wishes_->IsCurrent(step.window, step.generation)) continue;  // a newer wish overtook it
      if (!(step.visible ? wishes_->BeginRequest() : wishes_->BeginHide(step.window))) continue;
      Ask(step, foreground);
      wishes_->EndRequest();
      asked.push_back(i);
      if (seen.insert(step.thread).second) threads.push_back({step.window, step.thread});
    }
    if (asked.empty()) return;
    const std::vector<bool> back = RoundTrips(task, threads, asked);
    std::unordered_set<DWORD> answered;
    for (size_t t = 0; t < threads.size(); ++t) {
      if (back[t]) {
        task.Known(threads[t].thread, true);
        answered.insert(threads[t].thread);
      } else {
        task.KnownUnlessAnswering(threads[t].thread);
      }
    }
    for (size_t i : asked) {
      const LaneStep& step = task.steps[i];
      if (!answered.count(step.thread)) {
        task.Asked({step.window, step.visible, step.generation, GetTickCount()});
        continue;
      }
      if (IsVisible(step.window) != step.visible && wishes_->IsCurrent(step.window, step.generation)) {
        task.next = i;
        if (!(step.visible ? wishes_->BeginRequest() : wishes_->BeginHide(step.window))) continue;
        ShowWindow(step.window, step.visible ? ShowCommandKeepingPlace(step.window) : SW_HIDE);
        wishes_->EndRequest();
      }
      wishes_->Settle(step.window, step.generation);
    }
  }

  // A window that is not the active one is hidden as the quickest bare loop does
  // it, with SetWindowPos and no change of activation; the active one with
  // ShowWindow, which hands activation on as the application's own hide would;
  // every window to show with ShowWindow, whose WM_SHOWWINDOW applications see.
  static void Ask(const LaneStep& step, HWND foreground) {
    if (!step.visible && !step.alone && step.window != foreground) {
      SetWindowPos(step.window, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    } else {
      ShowWindowAsync(step.window, step.visible ? ShowCommandKeepingPlace(step.window) : SW_HIDE);
    }
  }

  // Asks each thread (through one of its windows) for a round trip, all at once,
  // and waits for the answers: for each thread a short bound, counted afresh
  // whenever one of its windows has come about (a thread working through many
  // requests is not taken for one that does not answer). Threads that did not
  // answer the last time, or that the system takes for hung, are not waited for;
  // they count as answering if they answer meanwhile.
  std::vector<bool> RoundTrips(LaneTask& task, const std::vector<Probe>& threads, const std::vector<size_t>& asked) {
    t_lane = this;
    ++round_;
    answered_.assign(threads.size(), false);
    std::unordered_map<DWORD, size_t> index;
    std::vector<bool> waited(threads.size(), false);
    const DWORD start = GetTickCount();
    for (size_t i = 0; i < threads.size() && i <= 0xFFFF; ++i) {
      HWND window = threads[i].window;
      index[threads[i].thread] = i;
      const ULONG_PTR data = (static_cast<ULONG_PTR>(round_ & 0xFFFF) << 16) | i;
      if (IsHungAppWindow(window) || !SendMessageCallbackA(window, WM_NULL, 0, 0, &Lane::OnAnswer, data)) continue;
      waited[i] = !task.silent.count(threads[i].thread);  // else asked, not waited for
    }
    std::vector<size_t> done(threads.size(), 0);
    std::vector<DWORD> since(threads.size(), start);
    for (;;) {
      const DWORD now = GetTickCount();
      std::vector<size_t> doneNow(threads.size(), 0);
      for (size_t i : asked) {
        const LaneStep& step = task.steps[i];
        auto it = index.find(step.thread);
        if (it != index.end() && IsVisible(step.window) == step.visible) ++doneNow[it->second];
      }
      DWORD longest = 0;
      for (size_t i = 0; i < threads.size(); ++i) {
        if (!waited[i] || answered_[i]) continue;
        if (doneNow[i] > done[i]) {
          done[i] = doneNow[i];
          since[i] = now;
          ++task.progress;
        }
        const DWORD spent = now - since[i];
        if (spent < kStillMs) longest = std::max(longest, kStillMs - spent);
      }
      if (longest == 0) break;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min(longest, kProgressLookMs), QS_ALLINPUT);
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      }  // the answers arrive in here
    }
    // A thread that got on with its windows answers, if slowly.
    std::vector<bool> answering = answered_;
    for (size_t i = 0; i < threads.size(); ++i) {
      if (done[i] > 0) task.Known(threads[i].thread, true);
    }
    return answering;
  }

  static void CALLBACK OnAnswer(HWND, UINT, ULONG_PTR data, LRESULT) {
    Lane* lane = t_lane;
    // An answer that comes after its round was given up carries an older round.
    if (!lane || (data >> 16) != (lane->round_ & 0xFFFF)) return;
    const size_t i = data & 0xFFFF;
    if (i < lane->answered_.size()) lane->answered_[i] = true;
  }

  // Showing can put windows above others that were above them (a maximized
  // window comes up on top; so may others, here and there): put the stacking
  // order back as it was when they were hidden, if it is not.
  // Windows shown without waiting may come up later, on top: the worker looks
  // again once they have (see the owed restack).
  void Restack(LaneTask& task) {
    PutInOrder(VisibleOf(task.stacking), [&](HWND w) { return !task.Answers(w, ThreadOf(w)); }, *wishes_);
  }

  static thread_local Lane* t_lane;  // the lane of this thread, for OnAnswer

  std::shared_ptr<WindowWishes> wishes_;
  std::mutex lock_;
  std::shared_ptr<LaneTask> task_;
  bool retired_ = false;
  unsigned round_ = 0;            // of round trips; the lane thread's own
  std::vector<bool> answered_;
  win::KernelHandle wake_{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
};

thread_local Lane* Lane::t_lane = nullptr;

// A request whose result is looked at again at its deadline.
struct PendingRequest {
  HWND window;
  bool visible;
  unsigned generation;
  DWORD deadline;
};

}  // namespace

struct ShowHideWorker::Core : std::enable_shared_from_this<ShowHideWorker::Core> {
  Core(std::shared_ptr<WindowWishes> w, std::string file, HWND notices)
      : wishes(std::move(w)), stateFile(std::move(file)), noticeWindow(notices) {}

  std::shared_ptr<WindowWishes> wishes;
  const std::string stateFile;
  const HWND noticeWindow;

  mutable std::mutex lock;  // guards the seven below
  std::deque<ShowHideJob> jobs;
  bool busy = false;
  bool exiting = false;
  bool started = false;
  bool threadless = false;  // no thread could be made
  bool rollsChanged = false;
  size_t pendingCount = 0;  // pending.size(), for Idle
  std::atomic<unsigned> hiddenSwitch{0};
  win::KernelHandle wake{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
  win::KernelHandle exit{CreateEventA(nullptr, TRUE, FALSE, nullptr)};

  // The worker thread's own.
  std::vector<std::shared_ptr<Lane>> lanes;  // idle between jobs
  std::vector<PendingRequest> pending;
  std::unordered_map<HWND, HiddenWindow> described;
  std::unordered_map<DWORD, bool> answering;  // by thread, for the job under way
  std::unordered_set<DWORD> silent;           // threads that did not answer their last probe
  std::unordered_map<HWND, unsigned> rank;    // where each window was in the stacking when hidden
  unsigned nextRank = 0;
  // The state file: the hidden windows it is to list, and how its writing goes.
  std::vector<HWND> listed;
  bool writtenOnce = false;
  bool failing = false;
  DWORD retryAt = 0;
  DWORD retryPause = kFirstRetryMs;
  bool warned = false;
  // The last job's stacking, looked after until the bound has passed after its
  // last request still watched was due: shows asked for without waiting come up
  // on top when they come about, and the window system may still move windows it
  // has just shown (Wine does, some 30 ms later).
  struct {
    std::vector<HWND> stacking;  // top first; empty: nothing owed
    HWND active = nullptr;       // the window the job activated
    DWORD until = 0;
  } owed;

  static DWORD WINAPI Main(LPVOID param) {
    std::unique_ptr<std::shared_ptr<Core>> core(static_cast<std::shared_ptr<Core>*>(param));
    win::Guarded([&] { (*core)->Loop(); });
    return 0;
  }

  bool Exiting() const { return WaitForSingleObject(exit, 0) == WAIT_OBJECT_0; }

  // The thread starts with the first work handed over; false when none could be
  // made. Called with the lock held.
  bool StartLocked() {
    if (started) return !threadless;
    started = true;
    auto* self = new std::shared_ptr<Core>(shared_from_this());
    const win::KernelHandle thread(
        CreateThread(nullptr, kThreadStack, &Core::Main, self, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!thread) {
      delete self;
      threadless = true;
      wishes->NotRecorded();  // nothing writes the file
    }
    return !threadless;
  }

  void Loop() {
    AddLanes(kFirstLanes);
    while (!Exiting()) {
      HANDLE handles[] = {wake, exit};
      WaitForMultipleObjects(2, handles, FALSE, MsUntilNextDeadline());
      if (Exiting()) break;
      CheckPending();
      win::Guarded([&] { RestackOwed(); });
      win::Guarded([&] { RecordWhenDue(); });
      for (;;) {
        ShowHideJob job;
        {
          std::lock_guard<std::mutex> guard(lock);
          if (jobs.empty() || exiting) {
            busy = false;
            break;
          }
          job = std::move(jobs.front());
          jobs.pop_front();
          busy = true;
        }
        // A job that fails (memory, say) is given up; the next ones still run.
        win::Guarded([&] { Execute(job); });
        win::Guarded([&] { CheckPending(); });
        win::Guarded([&] { RestackOwed(); });
        win::Guarded([&] { RecordWhenDue(); });
      }
    }
    for (auto& lane : lanes) lane->Retire();
    lanes.clear();
  }

  void AddLanes(size_t wanted) {
    while (lanes.size() < wanted) {
      auto lane = std::make_shared<Lane>(wishes);
      if (!lane->Begin()) return;
      lanes.push_back(lane);
    }
  }

  void Execute(const ShowHideJob& job) {
    if (job.recordOnly) {
      owed.stacking.clear();  // a switch follows, and decides it
      Record(job.before);
      return;
    }
    answering.clear();
    owed.stacking.clear();  // a newer switch decides the stacking now

    std::unordered_map<HWND, DWORD> threadOf;
    auto thread = [&](HWND window) {
      auto it = threadOf.find(window);
      if (it != threadOf.end()) return it->second;
      const DWORD t = ThreadOf(window);
      threadOf.emplace(window, t);
      return t;
    };

    // In the order planned (the bottom of the stacking order first), the active
    // window last, once the others are gone, so activation does not wander down
    // the windows.
    std::vector<LaneStep> hiding;
    for (const WindowRequest& r : job.hide) {
      hiding.push_back({LaneStep::Change, r.window, false, r.generation, thread(r.window)});
    }
    if (job.hideLast.window) {
      hiding.push_back({LaneStep::Change, job.hideLast.window, false, job.hideLast.generation,
                        thread(job.hideLast.window), true});
    }
    // A thread carries out its requests in order: when the others are all the
    // active window's thread's, its request can go with theirs.
    if (!hiding.empty() && hiding.back().alone) {
      const DWORD last = hiding.back().thread;
      if (std::all_of(hiding.begin(), hiding.end(), [&](const LaneStep& step) { return step.thread == last; })) {
        hiding.back().alone = false;
      }
    }
    for (const LaneStep& step : hiding) rank[step.window] = ++nextRank;

    // Shown in order (the taskbar gets its buttons in the order of showing), then
    // the remembered window is activated. Windows shown while none is active may
    // take activation themselves and come up on top, and so may the activated
    // one: the stacking is looked at last.
    std::vector<LaneStep> showing;
    for (const WindowRequest& r : job.show) {
      showing.push_back({LaneStep::Change, r.window, true, r.generation, thread(r.window)});
    }
    if (job.activate) showing.push_back({LaneStep::Activate, job.activate, true, 0, thread(job.activate)});
    if (!job.show.empty()) showing.push_back({LaneStep::Restack, nullptr, true, 0, 0});

    // Nothing is hidden before the state file is written.
    auto record = [&] {
      if (job.recordBefore) Record(job.before);
    };
    if (!hiding.empty()) {
      if (!RunOnLane(hiding, nullptr, record)) return;
    } else {
      record();
    }
    Hidden(job);
    if (!showing.empty()) {
      if (!RunOnLane(showing, &job.show, nullptr)) return;
      owed.stacking = StackingWhenHidden(job.show);
      owed.active = job.activate;
      owed.until = LastDeadline() + kShowHideBoundMs;
      if (owed.stacking.size() < 2) owed.stacking.clear();
    }

    if (job.recordAfter) Record(job.after);
    ForgetGoneWindows();
  }

  // The windows the job hides are gone, or handed to a monitor.
  void Hidden(const ShowHideJob& job) {
    if (!job.switchSerial) return;
    hiddenSwitch = job.switchSerial;
    if (job.hiddenNotice) PostMessageA(job.hiddenNotice, job.hiddenMessage, job.switchSerial, 0);
  }

  // When the last request still watched is due, or now when none is.
  DWORD LastDeadline() const {
    DWORD last = GetTickCount();
    for (const PendingRequest& p : pending) {
      if (static_cast<LONG>(p.deadline - last) > 0) last = p.deadline;
    }
    return last;
  }

  // The order in which the windows to show were stacked when they were hidden.
  std::vector<HWND> StackingWhenHidden(const std::vector<WindowRequest>& shown) const {
    std::vector<std::pair<unsigned, HWND>> ranked;
    for (const WindowRequest& r : shown) {
      auto it = rank.find(r.window);
      if (it != rank.end()) ranked.emplace_back(it->second, r.window);
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<HWND> stacking;
    for (const auto& entry : ranked) stacking.push_back(entry.second);
    return stacking;
  }

  // Runs first, then the steps on a lane, and waits for it, at most the bound;
  // false when the worker is to end. What the lane found out about threads
  // carries over to the next lane of the job.
  bool RunOnLane(const std::vector<LaneStep>& steps, const std::vector<WindowRequest>* shown,
                 const std::function<void()>& first) {
    auto task = std::make_shared<LaneTask>();
    task->silent = silent;
    task->steps = steps;
    task->answering = answering;
    if (shown) task->stacking = StackingWhenHidden(*shown);
    if (lanes.empty()) AddLanes(1);
    if (lanes.empty()) {
      // No thread for a lane could be made: ask without waiting.
      LeaveBehind(*task, 0, false, GetTickCount() + kShowHideBoundMs);
      return true;
    }
    std::shared_ptr<Lane> lane = lanes.back();
    lanes.pop_back();
    if (first) win::Guarded(first);
    lane->Give(task);
    // The bound is for each request: the lane is left behind only when one step
    // has taken longer.
    HANDLE handles[] = {task->done, exit};
    size_t seen = task->next + task->progress;
    DWORD since = GetTickCount();
    DWORD woke;
    for (;;) {
      woke = WaitForMultipleObjects(2, handles, FALSE, kLaneCheckMs);
      if (woke != WAIT_TIMEOUT) break;
      const size_t now = task->next + task->progress;
      if (now != seen) {
        seen = now;
        since = GetTickCount();
      } else if (GetTickCount() - since >= kShowHideBoundMs) {
        break;
      }
    }
    if (woke == WAIT_OBJECT_0) {
      TakeOver(*task);
      lanes.push_back(lane);
      return true;
    }
    task->abandoned = true;
    const bool exiting = woke == WAIT_OBJECT_0 + 1;
    TakeOver(*task);
    if (!exiting) LeaveBehind(*task, task->next, true, since + kShowHideBoundMs);
    lane->Retire();
    return !exiting;
  }

  // What a lane found out and what it asked without knowing the outcome.
  void TakeOver(LaneTask& task) {
    std::lock_guard<std::mutex> guard(task.lock);
    for (const auto& known : task.answering) {
      answering[known.first] = known.second;
      if (known.second) {
        silent.erase(known.first);
      } else {
        silent.insert(known.first);
      }
    }
    for (const AskedRequest& r : task.asked) {
      pending.push_back({r.window, r.visible, r.generation, r.at + kShowHideBoundMs});
    }
    task.asked.clear();
  }

  // Steps no lane carries out: those from first on are asked for without waiting,
  // except the first itself when a lane is still making it; all are watched.
  void LeaveBehind(LaneTask& task, size_t first, bool firstUnderWay, DWORD deadline) {
    // The thread the lane is stuck on answers no more.
    if (firstUnderWay && first < task.steps.size() && task.steps[first].window) {
      answering[task.steps[first].thread ? task.steps[first].thread : ThreadOf(task.steps[first].window)] = false;
    }
    for (size_t i = first; i < task.steps.size(); ++i) {
      const LaneStep& step = task.steps[i];
      // The window to activate still is, or another one takes activation and the
      // stacking owed to the job is given up as the user's doing.
      if (step.kind == LaneStep::Activate && (i > first || !firstUnderWay)) Activate(*wishes, step.window);
      if (step.kind != LaneStep::Change || !wishes->IsCurrent(step.window, step.generation)) continue;
      if (i > first || !firstUnderWay) wishes->RequestNoWait(step.window, step.visible);
      pending.push_back({step.window, step.visible, step.generation, deadline});
    }
  }

  DWORD MsUntilNextDeadline() const {
    if (pending.empty() && owed.stacking.empty() && !failing) return INFINITE;
    const DWORD now = GetTickCount();
    DWORD soonest = owed.stacking.empty() ? INFINITE : kLaneCheckMs;
    if (failing) {
      const LONG left = static_cast<LONG>(retryAt - now);
      soonest = std::min(soonest, left > 0 ? static_cast<DWORD>(left) : 0);
    }
    for (const PendingRequest& p : pending) {
      const LONG left = static_cast<LONG>(p.deadline - now);
      const DWORD ms = left > 0 ? static_cast<DWORD>(left) : 0;
      if (ms < soonest) soonest = ms;
    }
    return soonest;
  }

  // Requests whose outcome was not known: settled when they came about, handed to
  // a monitor when their deadline passed, dropped when a newer wish took over.
  void CheckPending() {
    const DWORD now = GetTickCount();
    std::vector<PendingRequest> still;
    for (const PendingRequest& p : pending) {
      if (!wishes->IsCurrent(p.window, p.generation) || !IsWindow(p.window)) continue;
      if (IsVisible(p.window) == p.visible) {
        wishes->Settle(p.window, p.generation);
      } else if (static_cast<LONG>(now - p.deadline) >= 0) {
        if (!wishes->Stopped()) StartHangMonitor(p.window, wishes);
      } else {
        still.push_back(p);
      }
    }
    pending.swap(still);
    std::lock_guard<std::mutex> guard(lock);
    pendingCount = pending.size();
  }

  // Until the bound has passed, once every window of the owed stacking that is to
  // be visible is, the order is put back wherever it is off. The requests go to
  // several threads without waiting and may come about in any order: the next look
  // mends what they left. A person who brings another of the windows to the front
  // ends it.
  void RestackOwed() {
    if (owed.stacking.empty()) return;
    const bool late = static_cast<LONG>(GetTickCount() - owed.until) >= 0;
    HWND foreground = GetForegroundWindow();
    if (foreground && foreground != owed.active &&
        std::find(owed.stacking.begin(), owed.stacking.end(), foreground) != owed.stacking.end()) {
      owed.stacking.clear();
      return;
    }
    bool allShown = true;
    for (HWND window : owed.stacking) {
      WindowWish wish;
      if (IsWindow(window) && wishes->Get(window, wish) && wish.visible && !IsVisible(window)) allShown = false;
    }
    if (allShown || late) {
      PutInOrder(VisibleOf(owed.stacking), [](HWND) { return true; }, *wishes);
    }
    if (late) owed.stacking.clear();
  }

  // The state file is to list these windows from now on, and those it lists that
  // a request of ours may still leave hidden: wanted hidden, or wanted visible but
  // not yet seen so (a newer job overtook the show, or the window is hung).
  void Record(const std::vector<HWND>& windows) {
    std::vector<HWND> next = windows;
    std::unordered_set<HWND> seen(next.begin(), next.end());
    for (HWND window : listed) {
      WindowWish wish;
      if (seen.count(window) || !IsWindow(window) || !wishes->Get(window, wish)) continue;
      if (wish.visible && wish.settled) continue;
      next.push_back(window);
      seen.insert(window);
    }
    const bool same = writtenOnce && std::unordered_set<HWND>(listed.begin(), listed.end()) == seen;
    listed.swap(next);
    bool rolls;
    {
      std::lock_guard<std::mutex> guard(lock);
      rolls = rollsChanged;
      rollsChanged = false;
    }
    // While the file cannot be written, it is tried again on its own schedule.
    if ((same && !rolls) || failing) return;
    Write();
  }

  // A write asked for by the roll store, or a retry whose time has come.
  void RecordWhenDue() {
    bool rolls;
    {
      std::lock_guard<std::mutex> guard(lock);
      rolls = rollsChanged;
      rollsChanged = false;
    }
    if (failing ? static_cast<LONG>(GetTickCount() - retryAt) >= 0 : rolls) Write();
  }

  // Counted as a request: none starts once the manager has stopped, so a stop's
  // own last word on the file is never written over.
  void Write() {
    if (stateFile.empty() || !wishes->BeginRequest()) return;
    struct Ending {
      WindowWishes& wishes;
      ~Ending() { wishes.EndRequest(); }
    } ending{*wishes};
    std::vector<HiddenWindow> hidden;
    hidden.reserve(listed.size());
    for (HWND window : listed) {
      if (const HiddenWindow* record = Described(window)) hidden.push_back(*record);
    }
    std::vector<RolledWindow> rolled;
    for (const RollRecord& r : SharedRollStore().Records()) {
      const HiddenWindow* record = Described(r.window);
      if (!record) continue;
      rolled.push_back({*record, {r.before.right - r.before.left, r.before.bottom - r.before.top},
                        {r.rolled.right - r.rolled.left, r.rolled.bottom - r.rolled.top}});
    }
    if (SaveHiddenWindows(stateFile, hidden, rolled)) {
      writtenOnce = true;
      failing = false;
      retryPause = kFirstRetryMs;
      wishes->Recorded(listed);
      return;
    }
    const DWORD error = GetLastError();
    // Hiding goes on without the file rather than not at all; a crash or a kill
    // would now strand the hidden windows, so the user hears of it.
    wishes->NotRecorded();
    failing = true;
    retryAt = GetTickCount() + retryPause;
    retryPause = std::min(retryPause * 2, kLongestRetryMs);
    if (!warned) {
      warned = true;
      PostUserNotice(noticeWindow, "Hidden windows cannot be recorded", CannotRecordText(error));
    }
  }

  std::string CannotRecordText(DWORD error) const {
    char reason[256] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, reason,
                   sizeof(reason), nullptr);
    std::string text = reason;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (text.empty()) text = "error " + std::to_string(error);
    return "Hidden windows cannot be recorded in " + stateFile + ": " + text +
           ". Should Quintessador end unexpectedly, the windows of other workspaces would stay hidden.";
  }

  // The record of a window, made once while it lives; nullptr for one that is gone.
  const HiddenWindow* Described(HWND window) {
    auto it = described.find(window);
    if (it == described.end()) {
      if (!IsWindow(window)) return nullptr;
      it = described.emplace(window, DescribeWindow(window)).first;
    }
    return &it->second;
  }

  // A window's thread, process and class do not change while it lives. Entries of
  // windows that are gone go, so a handle used again by a new window is described
  // afresh (and the restart tells apart any it missed: it compares every field).
  void ForgetGoneWindows() {
    wishes->ForgetIf([](HWND window) { return !IsWindow(window); });
    for (auto it = described.begin(); it != described.end();) {
      it = IsWindow(it->first) ? std::next(it) : described.erase(it);
    }
    for (auto it = rank.begin(); it != rank.end();) {
      it = IsWindow(it->first) ? std::next(it) : rank.erase(it);
    }
  }
};

ShowHideWorker::ShowHideWorker(std::shared_ptr<WindowWishes> wishes, std::string stateFile, HWND noticeWindow)
    : core_(std::make_shared<Core>(std::move(wishes), std::move(stateFile), noticeWindow)) {
  // With a file to keep, nothing is hidden before it lists the window.
  if (!core_->stateFile.empty()) core_->wishes->Recorded({});
}

ShowHideWorker::~ShowHideWorker() {
  {
    std::lock_guard<std::mutex> guard(core_->lock);
    core_->exiting = true;
    core_->jobs.clear();
  }
  SetEvent(core_->exit);
}

void ShowHideWorker::Submit(ShowHideJob job) {
  bool threadless;
  {
    std::lock_guard<std::mutex> guard(core_->lock);
    if (core_->exiting) return;
    threadless = !core_->StartLocked();
    if (!threadless) core_->jobs.push_back(std::move(job));
  }
  if (threadless) {
    // Without a thread of its own nothing may wait: every request is only asked for.
    for (const WindowRequest& r : job.hide) core_->wishes->RequestNoWait(r.window, false);
    if (job.hideLast.window) core_->wishes->RequestNoWait(job.hideLast.window, false);
    for (const WindowRequest& r : job.show) core_->wishes->RequestNoWait(r.window, true);
    core_->Hidden(job);
    return;
  }
  SetEvent(core_->wake);
}

bool ShowHideWorker::Idle() const {
  std::lock_guard<std::mutex> guard(core_->lock);
  return core_->jobs.empty() && !core_->busy && core_->pendingCount == 0;
}

unsigned ShowHideWorker::HiddenSwitch() const { return core_->hiddenSwitch; }

std::function<void()> ShowHideWorker::RollsChanged() const {
  std::shared_ptr<Core> core = core_;
  return [core] {
    {
      std::lock_guard<std::mutex> guard(core->lock);
      if (core->exiting || !core->StartLocked()) return;
      core->rollsChanged = true;
    }
    SetEvent(core->wake);
  };
}
