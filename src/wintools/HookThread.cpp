#include "wintools/HookThread.h"

#include <deque>
#include <memory>
#include <mutex>
#include <utility>

#include "win/Barrier.h"
#include "win/Handles.h"

namespace {

// Hook procedures and short jobs: a fraction of this is ever touched.
const SIZE_T kStackReserve = 256 * 1024;
const DWORD kEndBudgetMs = 5000;

struct Job {
  std::function<void()> fn;
  HANDLE done;  // set once it has run; null for a posted job
};

// One thread's own: a thread that did not end in time keeps its own and cannot
// take the jobs of the next one.
struct Core {
  std::mutex lock;  // guards jobs and ending
  std::deque<Job> jobs;
  bool ending = false;
  win::KernelHandle wake{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
  DWORD threadId = 0;
};

struct Registry {
  std::mutex life;  // held over the whole of Join and Leave
  std::mutex lock;  // guards core
  int users = 0;
  std::shared_ptr<Core> core;
  win::KernelHandle thread;
};

Registry& Threads() {
  static Registry registry;
  return registry;
}

std::shared_ptr<Core> Current() {
  Registry& r = Threads();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.core;
}

// Runs the jobs waiting; true once the thread is to end and none is left.
bool RunJobs(Core& core) {
  for (;;) {
    Job job;
    {
      std::lock_guard<std::mutex> guard(core.lock);
      if (core.jobs.empty()) return core.ending;
      job = std::move(core.jobs.front());
      core.jobs.pop_front();
    }
    win::Guarded(job.fn);
    if (job.done) SetEvent(job.done);
  }
}

DWORD WINAPI Main(LPVOID param) {
  std::unique_ptr<std::shared_ptr<Core>> held(static_cast<std::shared_ptr<Core>*>(param));
  Core& core = **held;
  const HANDLE wake = core.wake;
  MSG msg;
  PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the queue exists from the start
  for (;;) {
    if (RunJobs(core)) break;
    // The hooks are answered in here, and in the wait.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    MsgWaitForMultipleObjects(1, &wake, FALSE, INFINITE, QS_ALLINPUT);
  }
  return 0;
}

bool Hand(const std::shared_ptr<Core>& core, Job job) {
  {
    std::lock_guard<std::mutex> guard(core->lock);
    if (core->ending) return false;
    core->jobs.push_back(std::move(job));
  }
  SetEvent(core->wake);
  return true;
}

}  // namespace

namespace hook_thread {

bool Join() {
  Registry& r = Threads();
  std::lock_guard<std::mutex> life(r.life);
  if (r.users > 0) {
    ++r.users;
    return true;
  }
  auto core = std::make_shared<Core>();
  if (!core->wake) return false;
  auto* param = new std::shared_ptr<Core>(core);
  DWORD id = 0;
  win::KernelHandle thread(CreateThread(nullptr, kStackReserve, &Main, param, STACK_SIZE_PARAM_IS_A_RESERVATION, &id));
  if (!thread) {
    delete param;
    return false;
  }
  core->threadId = id;
  {
    std::lock_guard<std::mutex> guard(r.lock);
    r.core = core;
  }
  r.thread = std::move(thread);
  r.users = 1;
  return true;
}

void Leave() {
  Registry& r = Threads();
  std::lock_guard<std::mutex> life(r.life);
  if (r.users == 0 || --r.users > 0) return;
  std::shared_ptr<Core> core;
  {
    std::lock_guard<std::mutex> guard(r.lock);
    core.swap(r.core);
  }
  {
    std::lock_guard<std::mutex> guard(core->lock);
    core->ending = true;
  }
  SetEvent(core->wake);
  WaitForSingleObject(r.thread, kEndBudgetMs);
  r.thread.Reset();
}

bool Call(const std::function<void()>& fn) {
  std::shared_ptr<Core> core = Current();
  if (!core) return false;
  if (GetCurrentThreadId() == core->threadId) {
    win::Guarded(fn);
    return true;
  }
  win::KernelHandle done(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  if (!done || !Hand(core, {fn, done})) return false;
  // The jobs wait on nobody, and the thread runs them between two messages.
  WaitForSingleObject(done, INFINITE);
  return true;
}

void Post(std::function<void()> fn) {
  if (std::shared_ptr<Core> core = Current()) Hand(core, {std::move(fn), nullptr});
}

}  // namespace hook_thread
