#include "workspaces/VirtualDesktopPart.h"

#include <algorithm>
#include <unordered_set>

#include "app/Application.h"
#include "settings/Settings.h"
#include "win/WindowRequests.h"
#include "workspaces/CrashGuard.h"
#include "workspaces/HiddenWindowsFile.h"
#include "workspaces/ShowHideWorker.h"
#include "workspaces/SwitchPlan.h"
#include "workspaces/WindowWishes.h"

namespace {
// How long Stop gives requests under way before it shows every window itself.
const DWORD kStopBoundMs = 500;
}  // namespace

VirtualDesktopPart::VirtualDesktopPart() : wishes_(std::make_shared<WindowWishes>()) {}

VirtualDesktopPart::~VirtualDesktopPart() {
  if (started_) DisarmCrashGuard();
}

void VirtualDesktopPart::SetStateFilePath(const std::string& path) {
  stateFile_ = path;
  stateFileChosen_ = true;
}

void VirtualDesktopPart::Start(const Settings& settings) {
  if (!stateFileChosen_) stateFile_ = HiddenWindowsFilePath(Application::Instance().settingsPath);
  // Monitors and lanes of an earlier run keep the wishes they had.
  wishes_ = std::make_shared<WindowWishes>();
  worker_ = std::make_unique<ShowHideWorker>(wishes_, stateFile_);
  // Windows a killed run left hidden come back first.
  restored_ = RestoreHiddenWindows(stateFile_);

  workspaces_.clear();
  stickyWindows_.clear();
  for (const std::string& name : settings.Workspaces) {
    Workspace workspace;
    workspace.name = name;
    workspaces_.push_back(workspace);
  }
  currentIndex_ = 0;
  started_ = true;
  ArmCrashGuard();
  if (workspaces_.empty()) return;
  Workspace& first = workspaces_[0];
  // Without the taskbar's order: the workspace is captured again, taskbar and all,
  // when it is left, and a shell that hangs or lies never keeps the program from
  // coming up.
  CaptureWorkspace(first, ButtonOrder::Ignore);
  // The restored windows of other applications may not have shown themselves yet:
  // they are the first workspace's all the same, and shown once more in order.
  WindowList restored;
  for (HWND window : restored_) {
    if (IsWindow(window) && !Contains(first.windows, window)) restored.push_back(window);
  }
  first.windows.insert(first.windows.end(), restored.begin(), restored.end());
  ShowHideJob job;
  Show(job, restored_);
  Submit(job);
}

void VirtualDesktopPart::Stop() {
  // No request is made after this one, so the showing below is the last word.
  wishes_->Stop(kStopBoundMs);
  worker_.reset();
  for (Workspace& workspace : workspaces_) {
    for (HWND window : workspace.windows) win::ShowWindowNoWait(window, SW_SHOW);
    if (workspace.activeWindow && IsWindow(workspace.activeWindow)) SetForegroundWindow(workspace.activeWindow);
  }
  currentIndex_ = 0;
  if (started_) {
    DisarmCrashGuard();
    SaveHiddenWindows(stateFile_, {});
  }
  started_ = false;
}

void VirtualDesktopPart::ApplySettings(const Settings& current, const Settings& updated) {
  // Matched by position. The workspaces this object has are the old count; they
  // are as many as current's names unless the part was never started.
  const size_t oldCount = workspaces_.size();
  const size_t newCount = updated.Workspaces.size();
  if (newCount == 0) return;  // a record always names at least one workspace
  if (newCount >= oldCount) {
    for (size_t i = 0; i < oldCount; ++i) workspaces_[i].name = updated.Workspaces[i];
    for (size_t i = oldCount; i < newCount; ++i) {
      Workspace workspace;
      workspace.name = updated.Workspaces[i];
      workspaces_.push_back(workspace);
    }
    return;
  }

  const unsigned last = static_cast<unsigned>(newCount - 1);
  if (currentIndex_ >= newCount) SwitchTo(last);
  WindowList merged;
  for (size_t i = oldCount; i-- > last;) {
    merged.insert(merged.end(), workspaces_[i].windows.begin(), workspaces_[i].windows.end());
  }
  const size_t fromRemoved = merged.size() - workspaces_[last].windows.size();
  for (size_t i = 0; i < newCount; ++i) workspaces_[i].name = updated.Workspaces[i];
  workspaces_[last].windows = merged;
  workspaces_.erase(workspaces_.begin() + newCount, workspaces_.end());
  ShowHideJob job;
  if (currentIndex_ == last) {
    // They join the workspace on screen; left hidden they would drop out of every
    // list at its next capture.
    Show(job, WindowList(merged.begin(), merged.begin() + fromRemoved));
  }
  Submit(job);
}

bool VirtualDesktopPart::SwitchTo(unsigned index) {
  if (workspaces_.empty() || index >= workspaces_.size() || index == currentIndex_) return false;
  Workspace& leaving = workspaces_[currentIndex_];
  CaptureWorkspace(leaving);
  const Workspace& target = workspaces_[index];
  const SwitchPlan plan = PlanSwitch(leaving.windows, leaving.activeWindow, target.windows, target.activeWindow,
                                     stacking_, [this](HWND window) { return IsSticky(window); });
  currentIndex_ = index;
  ShowHideJob job;
  Hide(job, plan.hide);
  if (plan.hideLast) job.hideLast = {plan.hideLast, wishes_->Want(plan.hideLast, false)};
  Show(job, plan.show);
  job.activate = plan.activate;
  Submit(job);
  return true;
}

void VirtualDesktopPart::MoveWindowTo(unsigned index, HWND window) {
  const unsigned current = currentIndex_;
  if (index >= workspaces_.size() || index == current) return;
  if (IsSticky(window)) return;
  EraseFirst(workspaces_[current].windows, window);
  workspaces_[index].windows.push_back(window);
  workspaces_[index].activeWindow = window;
  // Written down before it disappears.
  ShowHideJob job;
  Hide(job, {window});
  Submit(job);
}

void VirtualDesktopPart::ToggleSticky(HWND window) {
  if (stickyWindows_.insert(window).second) {
    // Visible everywhere from now on, also to a monitor that was hiding it.
    ShowHideJob job;
    Show(job, {window});
    Submit(job);
    return;
  }
  stickyWindows_.erase(window);
  for (Workspace& workspace : workspaces_) EraseFirst(workspace.windows, window);
}

bool VirtualDesktopPart::IsSticky(HWND window) const { return stickyWindows_.count(window) != 0; }

bool VirtualDesktopPart::ReclaimWindow(HWND window) {
  if (IsSticky(window)) return false;
  for (unsigned i = 0; i < workspaces_.size(); ++i) {
    if (i == currentIndex_) continue;
    if (Contains(workspaces_[i].windows, window)) {
      MoveWindowTo(i, window);
      return true;
    }
  }
  return false;
}

void VirtualDesktopPart::ForgetWindow(HWND window) {
  if (IsSticky(window)) return;
  for (unsigned i = 0; i < workspaces_.size(); ++i) {
    if (i != currentIndex_) EraseFirst(workspaces_[i].windows, window);
  }
  ShowHideJob job;
  Submit(job);
}

Workspace* VirtualDesktopPart::GetWorkspace(unsigned index) {
  return index < workspaces_.size() ? &workspaces_[index] : nullptr;
}

void VirtualDesktopPart::CaptureWorkspace(Workspace& workspace, ButtonOrder order) {
  // Taken before the listing: a window the worker hides meanwhile is then either
  // still on its way out, or no longer listed.
  const std::unordered_map<HWND, WindowTransit> transits = wishes_->Unsettled();
  WindowList listed;
  ListDesktopWindows(listed, &stacking_, order);
  const CapturedWorkspace captured =
      CaptureOnLeaving(listed, GetActiveTopLevelWindow(), workspace.windows, workspace.activeWindow, [&](HWND window) {
        auto it = transits.find(window);
        return it == transits.end() || !IsWindow(window) ? WindowTransit::None : it->second;
      });
  workspace.windows = captured.windows;
  workspace.activeWindow = captured.activeWindow;
}

unsigned VirtualDesktopPart::WorkspaceCount() const { return static_cast<unsigned>(workspaces_.size()); }

const std::set<HWND>& VirtualDesktopPart::StickyWindows() const { return stickyWindows_; }

bool VirtualDesktopPart::Settled() const { return !worker_ || worker_->Idle(); }

void VirtualDesktopPart::Submit(ShowHideJob& job) {
  if (!started_ || !worker_) return;
  job.before = ListedWindows(nullptr);
  // Written before anything disappears; a job that hides nothing needs no list first.
  job.recordBefore = !job.hide.empty() || job.hideLast.window;
  job.recordAfter = true;
  job.after = workspaces_.empty() ? job.before : ListedWindows(&workspaces_[currentIndex_]);
  RecordWindowsForCrash(job.before);
  worker_->Submit(std::move(job));
}

void VirtualDesktopPart::Show(ShowHideJob& job, const WindowList& windows) {
  for (HWND window : windows) job.show.push_back({window, wishes_->Want(window, true)});
}

void VirtualDesktopPart::Hide(ShowHideJob& job, const WindowList& windows) {
  for (HWND window : windows) job.hide.push_back({window, wishes_->Want(window, false)});
}

std::vector<HWND> VirtualDesktopPart::ListedWindows(const Workspace* except) const {
  std::vector<HWND> windows;
  std::unordered_set<HWND> seen;
  for (const Workspace& workspace : workspaces_) {
    if (&workspace == except) continue;
    for (HWND window : workspace.windows) {
      if (!IsSticky(window) && seen.insert(window).second) windows.push_back(window);
    }
  }
  return windows;
}

void VirtualDesktopPart::EraseFirst(WindowList& windows, HWND window) {
  auto it = std::find(windows.begin(), windows.end(), window);
  if (it != windows.end()) windows.erase(it);
}

bool VirtualDesktopPart::Contains(const WindowList& windows, HWND window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}
