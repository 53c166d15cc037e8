#include "workspaces/VirtualDesktopPart.h"

#include <algorithm>

#include "app/Application.h"
#include "settings/Settings.h"
#include "workspaces/CrashGuard.h"
#include "workspaces/HiddenWindowsFile.h"
#include "workspaces/ShowHideWorker.h"
#include "win/WindowRequests.h"

VirtualDesktopPart::VirtualDesktopPart() : indexCell_(std::make_shared<WorkspaceIndexCell>()) {}

VirtualDesktopPart::~VirtualDesktopPart() {
  if (started_) DisarmCrashGuard();
}

void VirtualDesktopPart::SetStateFilePath(const std::string& path) {
  stateFile_ = path;
  stateFileChosen_ = true;
}

void VirtualDesktopPart::Start(const Settings& settings) {
  if (!stateFileChosen_) stateFile_ = HiddenWindowsFilePath(Application::Instance().settingsPath);
  // Windows a killed run left hidden come back first, so the capture below can
  // take them into the first workspace.
  restored_ = RestoreHiddenWindows(stateFile_);

  workspaces_.clear();
  stickyWindows_.clear();
  // Monitors of an earlier run keep their own cell.
  indexCell_ = std::make_shared<WorkspaceIndexCell>();
  for (const std::string& name : settings.Workspaces) {
    Workspace workspace;
    workspace.name = name;
    workspaces_.push_back(workspace);
  }
  SetCurrentIndex(0);
  if (!workspaces_.empty()) CaptureWorkspace(workspaces_[0]);
  ArmCrashGuard(stateFile_);
  started_ = true;
}

void VirtualDesktopPart::Stop() {
  // No monitor may hide a window after the showing below.
  indexCell_->StopMonitors();
  for (Workspace& workspace : workspaces_) ShowWorkspace(*this, workspace, true, false);
  SetCurrentIndex(0);
  DisarmCrashGuard();
  SaveHiddenWindows(stateFile_, {});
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
  if (CurrentIndex() >= newCount) SwitchTo(last);
  WindowList merged;
  for (size_t i = oldCount; i-- > last;) {
    merged.insert(merged.end(), workspaces_[i].windows.begin(), workspaces_[i].windows.end());
  }
  const size_t fromRemoved = merged.size() - workspaces_[last].windows.size();
  for (size_t i = 0; i < newCount; ++i) workspaces_[i].name = updated.Workspaces[i];
  workspaces_[last].windows = merged;
  workspaces_.erase(workspaces_.begin() + newCount, workspaces_.end());
  if (CurrentIndex() == last) {
    // They join the workspace on screen; left hidden they would drop out of every
    // list at its next capture.
    for (size_t i = 0; i < fromRemoved; ++i) win::ShowWindowNoWait(merged[i], SW_SHOW);
  }
  RecordHiddenWindows(&workspaces_[CurrentIndex()]);
}

bool VirtualDesktopPart::SwitchTo(unsigned index) {
  if (workspaces_.empty() || index >= workspaces_.size() || index == CurrentIndex()) return false;
  ShowWorkspace(*this, workspaces_[CurrentIndex()], false, true);
  // After the hide and before the show: the monitors decide by this order.
  SetCurrentIndex(index);
  ShowWorkspace(*this, workspaces_[index], true, true);
  RecordHiddenWindows(&workspaces_[index]);
  return true;
}

void VirtualDesktopPart::MoveWindowTo(unsigned index, HWND window) {
  const unsigned current = CurrentIndex();
  if (index >= workspaces_.size() || index == current) return;
  if (IsSticky(window)) return;
  EraseFirst(workspaces_[current].windows, window);
  win::ShowWindowNoWait(window, SW_HIDE);
  workspaces_[index].windows.push_back(window);
  workspaces_[index].activeWindow = window;
  RecordHiddenWindows(&workspaces_[current]);
}

void VirtualDesktopPart::ToggleSticky(HWND window) {
  if (stickyWindows_.insert(window).second) {
    RecordHiddenWindows(workspaces_.empty() ? nullptr : &workspaces_[CurrentIndex()]);
    return;
  }
  stickyWindows_.erase(window);
  for (Workspace& workspace : workspaces_) EraseFirst(workspace.windows, window);
}

bool VirtualDesktopPart::IsSticky(HWND window) const { return stickyWindows_.count(window) != 0; }

bool VirtualDesktopPart::ReclaimWindow(HWND window) {
  if (IsSticky(window)) return false;
  for (unsigned i = 0; i < workspaces_.size(); ++i) {
    if (i == CurrentIndex()) continue;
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
    if (i != CurrentIndex()) EraseFirst(workspaces_[i].windows, window);
  }
  if (!workspaces_.empty()) RecordHiddenWindows(&workspaces_[CurrentIndex()]);
}

Workspace* VirtualDesktopPart::GetWorkspace(unsigned index) {
  return index < workspaces_.size() ? &workspaces_[index] : nullptr;
}

void VirtualDesktopPart::CaptureWorkspace(Workspace& workspace) {
  workspace.activeWindow = GetActiveTopLevelWindow();
  ListDesktopWindows(workspace.windows);
}

unsigned VirtualDesktopPart::CurrentIndex() const { return indexCell_->Get(); }

unsigned VirtualDesktopPart::WorkspaceCount() const { return static_cast<unsigned>(workspaces_.size()); }

const std::set<HWND>& VirtualDesktopPart::StickyWindows() const { return stickyWindows_; }

void VirtualDesktopPart::RecordHiddenWindows(const Workspace* visible) {
  if (!started_) return;
  WindowList hidden;
  for (const Workspace& workspace : workspaces_) {
    if (&workspace == visible) continue;
    for (HWND window : workspace.windows) {
      if (IsSticky(window) || !IsWindow(window) || Contains(hidden, window)) continue;
      hidden.push_back(window);
    }
  }
  RecordWindowsForCrash(hidden);
  std::vector<HiddenWindow> records;
  records.reserve(hidden.size());
  for (HWND window : hidden) records.push_back(DescribeWindow(window));
  SaveHiddenWindows(stateFile_, records);
}

void VirtualDesktopPart::SetCurrentIndex(unsigned index) { indexCell_->Set(index); }

void VirtualDesktopPart::EraseFirst(WindowList& windows, HWND window) {
  auto it = std::find(windows.begin(), windows.end(), window);
  if (it != windows.end()) windows.erase(it);
}

bool VirtualDesktopPart::Contains(const WindowList& windows, HWND window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}
