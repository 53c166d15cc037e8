#include "workspaces/ShowHideWorker.h"

#include <atomic>
#include <algorithm>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "win/Barrier.h"
#include "win/Handles.h"
#include "workspaces/HangMonitor.h"
#include "workspaces/HiddenWindowsFile.h"

namespace {

const size_t kFirstLanes = 4;
const size_t kMaxLanes = 8;
const SIZE_T kThreadStack = 256 * 1024;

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

// One thing a lane does.
struct LaneStep {
  enum Kind { Probe, Change, Restack, Activate } kind;
  HWND window;
  bool visible;
  unsigned generation;
  int answers;  // for a change: 1 its thread answers, 0 it does not, -1 as the last probe found
};

struct AskedRequest {
  HWND window;
  bool visible;
  unsigned generation;
};

// A list of steps one lane carries out in order, and what came of them.
struct LaneTask {
  std::vector<LaneStep> steps;
  std::vector<HWND> stacking;                   // for a restack: the wanted order, top first
  std::unordered_map<DWORD, bool> answering;    // for a restack: which threads answer
  std::atomic<size_t> next{0};  // the step under way
  std::atomic<bool> abandoned{false};
  win::KernelHandle done{CreateEventA(nullptr, TRUE, FALSE, nullptr)};

  std::mutex lock;  // the lane may still add to these after the worker left it behind
  std::vector<std::pair<DWORD, bool>> probed;  // thread, whether it answered
  std::vector<AskedRequest> asked;              // requests not known to be carried out

  void Probed(DWORD thread, bool answers) {
    std::lock_guard<std::mutex> guard(lock);
    probed.emplace_back(thread, answers);
  }
  void Asked(const AskedRequest& request) {
    std::lock_guard<std::mutex> guard(lock);
    asked.push_back(request);
  }
};

// A thread that makes the requests that may wait on another application. It lives
// as long as the worker needs it, or, when left behind in a request to a thread
// that stopped answering, until that request returns.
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
    bool answers = true;
    for (size_t i = 0; i < task.steps.size(); ++i) {
      if (task.abandoned) return;
      task.next = i;
      const LaneStep& step = task.steps[i];
      switch (step.kind) {
        case LaneStep::Probe: {
          DWORD_PTR result = 0;
          answers = SendMessageTimeoutA(step.window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kProbeTimeoutMs, &result) != 0;
          task.Probed(ThreadOf(step.window), answers);
          break;
        }
        case LaneStep::Change:
          Change(task, step, step.answers < 0 ? answers : step.answers != 0);
          break;
        case LaneStep::Restack:
          Restack(task);
          break;
        case LaneStep::Activate:
          Activate(step.window);
          break;
      }
    }
    task.next = task.steps.size();
  }

  void Change(LaneTask& task, const LaneStep& step, bool answers) {
    if (!wishes_->IsCurrent(step.window, step.generation)) return;  // a newer wish overtook it
    if (!wishes_->BeginRequest()) return;
    const int command = step.visible ? ShowCommandKeepingPlace(step.window) : SW_HIDE;
    if (answers) {
      ShowWindow(step.window, command);
    } else {
      ShowWindowAsync(step.window, command);
    }
    wishes_->EndRequest();
    if (answers && IsVisible(step.window) == step.visible) {
      wishes_->Settle(step.window, step.generation);
    } else {
      task.Asked({step.window, step.visible, step.generation});
    }
  }

  // Showing can put windows above others that were above them (a maximized
  // window comes up on top; so may others, here and there): put the stacking
  // order back as it was when they were hidden, if it is not.
  void Restack(const LaneTask& task) {
    std::vector<HWND> wanted;
    for (HWND window : task.stacking) {
      if (IsVisible(window)) wanted.push_back(window);
    }
    if (wanted.size() < 2 || StackingOf(wanted) == wanted) return;
    for (size_t i = 1; i < wanted.size(); ++i) {
      UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
      auto it = task.answering.find(ThreadOf(wanted[i]));
      if (it == task.answering.end() || !it->second) flags |= SWP_ASYNCWINDOWPOS;
      if (!wishes_->BeginRequest()) return;
      SetWindowPos(wanted[i], wanted[i - 1], 0, 0, 0, 0, flags);
      wishes_->EndRequest();
    }
  }

  void Activate(HWND window) {
    WindowWish wish;
    if (!IsWindow(window) || (wishes_->Get(window, wish) && !wish.visible)) return;
    if (!wishes_->BeginRequest()) return;
    SetForegroundWindow(window);
    wishes_->EndRequest();
  }

  std::shared_ptr<WindowWishes> wishes_;
  std::mutex lock_;
  std::shared_ptr<LaneTask> task_;
  bool retired_ = false;
  win::KernelHandle wake_{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
};

// A request whose result is looked at again at its deadline.
struct PendingRequest {
  HWND window;
  bool visible;
  unsigned generation;
  DWORD deadline;
};

}  // namespace

struct ShowHideWorker::Core {
  Core(std::shared_ptr<WindowWishes> w, std::string file) : wishes(std::move(w)), stateFile(std::move(file)) {}

  std::shared_ptr<WindowWishes> wishes;
  const std::string stateFile;

  mutable std::mutex lock;  // guards the three below
  std::deque<ShowHideJob> jobs;
  bool busy = false;
  bool exiting = false;
  win::KernelHandle wake{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
  win::KernelHandle exit{CreateEventA(nullptr, TRUE, FALSE, nullptr)};

  // The worker thread's own.
  std::vector<std::shared_ptr<Lane>> lanes;  // idle between jobs
  std::vector<PendingRequest> pending;
  std::unordered_map<HWND, HiddenWindow> described;
  std::unordered_map<DWORD, bool> answering;  // by thread, for the job under way
  std::unordered_map<HWND, unsigned> rank;    // where each window was in the stacking when hidden
  unsigned nextRank = 0;

  static DWORD WINAPI Main(LPVOID param) {
    std::unique_ptr<std::shared_ptr<Core>> core(static_cast<std::shared_ptr<Core>*>(param));
    win::Guarded([&] { (*core)->Loop(); });
    return 0;
  }

  bool Exiting() const { return WaitForSingleObject(exit, 0) == WAIT_OBJECT_0; }

  void Loop() {
    AddLanes(kFirstLanes);
    while (!Exiting()) {
      HANDLE handles[] = {wake, exit};
      WaitForMultipleObjects(2, handles, FALSE, MsUntilNextDeadline());
      if (Exiting()) break;
      CheckPending();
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
        Execute(job);
        CheckPending();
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
    answering.clear();
    if (job.recordBefore) WriteState(job.before);

    // Every thread concerned is asked at once whether it answers.
    std::vector<std::vector<LaneStep>> probes;
    std::unordered_set<DWORD> asked;
    auto probe = [&](HWND window) {
      if (window && asked.insert(ThreadOf(window)).second) probes.push_back({{LaneStep::Probe, window, false, 0, -1}});
    };
    for (const WindowRequest& r : job.hide) probe(r.window);
    probe(job.hideLast.window);
    for (const WindowRequest& r : job.show) probe(r.window);
    probe(job.activate);
    if (!RunInParallel(probes)) return;

    // Hidden from the bottom of the stacking order up: a window being hidden goes
    // to the top of it, so this order keeps the stacking as it was. The active
    // window comes last, so activation does not wander down the windows.
    std::vector<LaneStep> hiding;
    for (const WindowRequest& r : BottomUp(job.hide)) {
      hiding.push_back({LaneStep::Change, r.window, false, r.generation, Answers(r.window)});
    }
    if (job.hideLast.window) {
      hiding.push_back({LaneStep::Change, job.hideLast.window, false, job.hideLast.generation,
                        Answers(job.hideLast.window)});
    }
    for (const LaneStep& step : hiding) rank[step.window] = ++nextRank;
    if (!hiding.empty() && !RunInParallel({hiding})) return;

    std::vector<LaneStep> showing;
    for (const WindowRequest& r : job.show) {
      showing.push_back({LaneStep::Change, r.window, true, r.generation, Answers(r.window)});
    }
    if (!showing.empty()) showing.push_back({LaneStep::Restack, nullptr, true, 0, -1});
    if (job.activate) showing.push_back({LaneStep::Activate, job.activate, true, 0, -1});
    if (!showing.empty() && !RunInParallel({showing}, [&](LaneTask& task) { PrepareRestack(task, job.show); })) {
      return;
    }

    if (job.recordAfter) WriteState(job.after);
    wishes->ForgetIf([](HWND window) { return !IsWindow(window); });
    if (rank.size() > 4 * job.before.size() + 64) rank.clear();
  }

  // The windows in the stacking order of the desktop now, the bottom first.
  static std::vector<WindowRequest> BottomUp(const std::vector<WindowRequest>& requests) {
    std::vector<HWND> windows;
    for (const WindowRequest& r : requests) windows.push_back(r.window);
    StackingWalk walk = Depths(windows);
    std::vector<WindowRequest> ordered(requests);
    std::stable_sort(ordered.begin(), ordered.end(), [&](const WindowRequest& a, const WindowRequest& b) {
      return walk.depth[a.window] > walk.depth[b.window];
    });
    return ordered;
  }

  // The order in which the windows to show were stacked when they were hidden.
  void PrepareRestack(LaneTask& task, const std::vector<WindowRequest>& shown) {
    std::vector<std::pair<unsigned, HWND>> ranked;
    for (const WindowRequest& r : shown) {
      auto it = rank.find(r.window);
      if (it != rank.end()) ranked.emplace_back(it->second, r.window);
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& entry : ranked) task.stacking.push_back(entry.second);
    task.answering = answering;
  }

  int Answers(HWND window) const {
    auto it = answering.find(ThreadOf(window));
    return it != answering.end() && it->second ? 1 : 0;
  }

  // Runs the step lists on lanes of their own (more lists than lanes share them)
  // and waits for them, at most the bound; false when the worker is to end.
  bool RunInParallel(const std::vector<std::vector<LaneStep>>& lists,
                     const std::function<void(LaneTask&)>& prepare = nullptr) {
    if (lists.empty()) return true;
    const size_t count = lists.size() < kMaxLanes ? lists.size() : kMaxLanes;
    AddLanes(count);
    std::vector<std::shared_ptr<LaneTask>> tasks;
    for (size_t i = 0; i < lists.size(); ++i) {
      if (i < count) tasks.push_back(std::make_shared<LaneTask>());
      auto& steps = tasks[i % count]->steps;
      steps.insert(steps.end(), lists[i].begin(), lists[i].end());
    }
    if (prepare) {
      for (auto& task : tasks) prepare(*task);
    }
    const size_t laneCount = lanes.size() < count ? lanes.size() : count;
    if (laneCount < count) {
      // No thread for a lane could be made: ask without waiting.
      for (size_t i = laneCount; i < count; ++i) LeaveBehind(*tasks[i], 0, false, GetTickCount() + kShowHideBoundMs);
    }
    std::vector<std::shared_ptr<Lane>> working(lanes.end() - laneCount, lanes.end());
    lanes.erase(lanes.end() - laneCount, lanes.end());
    for (size_t i = 0; i < laneCount; ++i) working[i]->Give(tasks[i]);

    const DWORD start = GetTickCount();
    const DWORD deadline = start + kShowHideBoundMs;
    bool exiting = false;
    for (size_t i = 0; i < laneCount; ++i) {
      const DWORD waited = GetTickCount() - start;
      const DWORD left = waited < kShowHideBoundMs ? kShowHideBoundMs - waited : 0;
      HANDLE handles[] = {tasks[i]->done, exit};
      const DWORD woke = exiting ? WAIT_TIMEOUT : WaitForMultipleObjects(2, handles, FALSE, left);
      if (woke == WAIT_OBJECT_0 + 1) exiting = true;
      if (woke == WAIT_OBJECT_0) {
        TakeOver(*tasks[i], deadline);
        lanes.push_back(working[i]);
      } else {
        tasks[i]->abandoned = true;
        if (!exiting) LeaveBehind(*tasks[i], tasks[i]->next, true, deadline);
        TakeOver(*tasks[i], deadline);
        working[i]->Retire();
      }
    }
    return !exiting;
  }

  // What a lane found out and what it asked without knowing the outcome.
  void TakeOver(LaneTask& task, DWORD deadline) {
    std::lock_guard<std::mutex> guard(task.lock);
    for (const auto& probe : task.probed) answering[probe.first] = probe.second;
    for (const AskedRequest& r : task.asked) pending.push_back({r.window, r.visible, r.generation, deadline});
    task.asked.clear();
  }

  // Steps no lane carries out: those from first on are asked for without waiting,
  // except the first itself when a lane is still making it; all are watched.
  void LeaveBehind(LaneTask& task, size_t first, bool firstUnderWay, DWORD deadline) {
    for (size_t i = first; i < task.steps.size(); ++i) {
      const LaneStep& step = task.steps[i];
      if (step.kind == LaneStep::Probe) answering[ThreadOf(step.window)] = false;
      if (step.kind != LaneStep::Change || !wishes->IsCurrent(step.window, step.generation)) continue;
      if (i > first || !firstUnderWay) wishes->RequestNoWait(step.window, step.visible);
      pending.push_back({step.window, step.visible, step.generation, deadline});
    }
  }

  DWORD MsUntilNextDeadline() const {
    if (pending.empty()) return INFINITE;
    const DWORD now = GetTickCount();
    DWORD soonest = INFINITE;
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
  }

  void WriteState(const std::vector<HWND>& windows) {
    if (stateFile.empty()) return;
    std::vector<HiddenWindow> records;
    records.reserve(windows.size());
    for (HWND window : windows) {
      if (IsWindow(window)) records.push_back(Describe(window));
    }
    SaveHiddenWindows(stateFile, records);
    if (described.size() > 4 * windows.size() + 64) described.clear();
  }

  // A window's thread, process and class do not change while it lives; a handle
  // used again by another window has another thread or process, or is told apart
  // at the restart, which compares every field.
  const HiddenWindow& Describe(HWND window) {
    DWORD processId = 0;
    const DWORD threadId = GetWindowThreadProcessId(window, &processId);
    auto it = described.find(window);
    if (it == described.end() || it->second.threadId != threadId || it->second.processId != processId) {
      it = described.insert_or_assign(window, DescribeWindow(window)).first;
    }
    return it->second;
  }
};

ShowHideWorker::ShowHideWorker(std::shared_ptr<WindowWishes> wishes, std::string stateFile)
    : core_(std::make_shared<Core>(std::move(wishes), std::move(stateFile))) {
  auto* core = new std::shared_ptr<Core>(core_);
  const win::KernelHandle thread(
      CreateThread(nullptr, kThreadStack, &Core::Main, core, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  if (!thread) {
    delete core;
    threadless_ = true;
  }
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
  if (threadless_) {
    // Without a thread of its own nothing may wait: every request is only asked for.
    for (const WindowRequest& r : job.hide) core_->wishes->RequestNoWait(r.window, false);
    if (job.hideLast.window) core_->wishes->RequestNoWait(job.hideLast.window, false);
    for (const WindowRequest& r : job.show) core_->wishes->RequestNoWait(r.window, true);
    return;
  }
  {
    std::lock_guard<std::mutex> guard(core_->lock);
    if (core_->exiting) return;
    core_->jobs.push_back(std::move(job));
  }
  SetEvent(core_->wake);
}

bool ShowHideWorker::Idle() const {
  std::lock_guard<std::mutex> guard(core_->lock);
  return core_->jobs.empty() && !core_->busy;
}
