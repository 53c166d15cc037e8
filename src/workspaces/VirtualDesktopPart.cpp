#include "workspaces/VirtualDesktopPart.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "app/Application.h"
#include "app/UserNotice.h"
#include "settings/Settings.h"
#include "win/Window.h"
#include "win/WindowRequests.h"
#include "wintools/RollStore.h"
#include "workspaces/CrashGuard.h"
#include "workspaces/HiddenWindowsFile.h"
#include "workspaces/NewWindowWatch.h"
#include "workspaces/ShowHideWorker.h"
#include "workspaces/SwitchPlan.h"
#include "workspaces/WindowRuleBook.h"
#include "workspaces/WindowWishes.h"

namespace {
// How long Stop gives requests under way before it shows every window itself.
const DWORD kStopBoundMs = 500;
}  // namespace

// Takes the watch's reports on the GUI thread.
class VirtualDesktopPart::AppearedReceiver : public win::Window {
 public:
  explicit AppearedReceiver(VirtualDesktopPart& part) : part_(part) {
    Create(HWND_MESSAGE, RECT{0, 0, 0, 0}, "", 0, 0);
  }
  ~AppearedReceiver() override { Destroy(); }

 protected:
  win::WindowClass GetWindowClass() const override { return {"QsNewWindows"}; }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override {
    if (msg != NewWindowWatch::kAppeared) return win::Window::HandleMessage(msg, wParam, lParam, handled);
    handled = true;
    part_.WindowAppeared(reinterpret_cast<HWND>(wParam));
    return 0;
  }

 private:
  VirtualDesktopPart& part_;
};

VirtualDesktopPart::VirtualDesktopPart() : wishes_(std::make_shared<WindowWishes>()) {}

VirtualDesktopPart::~VirtualDesktopPart() {
  StopWatch();
  if (started_) DisarmCrashGuard();
}

void VirtualDesktopPart::TakeRules(const Settings& settings) {
  SharedWindowRules().SetRules(settings.Rules);
  if (settings.Rules.empty()) {
    StopWatch();
    return;
  }
  if (!receiver_) receiver_ = std::make_unique<AppearedReceiver>(*this);
  if (!watch_) watch_ = std::make_unique<NewWindowWatch>();
  if (!watch_->Running() && !watch_->Start(receiver_->hwnd(), SharedWindowRules())) {
    PostUserNotice(noticeWindow_, "Window rules",
                   "New windows cannot be followed: the rules hold only for the windows open at the start.");
  }
}

void VirtualDesktopPart::StopWatch() {
  // The thread first: it posts to the receiver.
  watch_.reset();
  receiver_.reset();
}

void VirtualDesktopPart::WindowAppeared(HWND window) {
  if (!started_ || !IsWindow(window) || workspaces_.empty()) return;
  if (record_.WorkspaceOf(window) != WorkspaceRecord::kNoWorkspace || record_.IsSticky(window)) return;
  const std::optional<WindowRule> rule = SharedWindowRules().RuleFor(window);
  if (!rule) return;
  switch (rule->Action) {
    case RuleAction::Workspace: {
      // A rule for a workspace the list does not have leaves the window where it shows.
      if (rule->Workspace < 0 || static_cast<size_t>(rule->Workspace) >= workspaces_.size()) return;
      // An owned window (a dialog, say) stays with its owner, wherever the user has
      // put that: hidden elsewhere, a modal one would leave its owner disabled here.
      if (GetWindow(window, GW_OWNER)) return;
      const unsigned home = static_cast<unsigned>(rule->Workspace);
      record_.Place(window, home);
      if (home == currentIndex_) return;
      // The window the user finds in front there.
      workspaces_[home].activeWindow = window;
      ShowHideJob job;
      Hide(job, {window});
      Submit(job);
      return;
    }
    case RuleAction::Sticky:
      record_.SetSticky(window, true);
      return;
    case RuleAction::Ignore:
      return;
  }
}

void VirtualDesktopPart::SetStateFilePath(const std::string& path) {
  stateFile_ = path;
  stateFileChosen_ = true;
}

void VirtualDesktopPart::SetNoticeWindow(HWND window) {
  noticeWindow_ = window;
  noticeWindowChosen_ = true;
}

void VirtualDesktopPart::Start(const Settings& settings) {
  if (!stateFileChosen_) stateFile_ = HiddenWindowsFilePath(Application::Instance().settingsPath);
  if (!noticeWindowChosen_) noticeWindow_ = Application::Instance().mainWindow;
  // Monitors and lanes of an earlier run keep the wishes they had.
  wishes_ = std::make_shared<WindowWishes>();
  worker_ = std::make_unique<ShowHideWorker>(wishes_, stateFile_, noticeWindow_);
  switchSerial_ = 0;  // the new worker has hidden for none
  // Rolled windows are in the state file too.
  SharedRollStore().SetListener(worker_->RollsChanged());
  // Windows a killed run left hidden come back first.
  restored_ = RestoreHiddenWindows(stateFile_);

  workspaces_.clear();
  record_.Clear();
  for (const std::string& name : settings.Workspaces) {
    Workspace workspace;
    workspace.name = name;
    workspaces_.push_back(workspace);
  }
  currentIndex_ = 0;
  started_ = true;
  ArmCrashGuard();
  TakeRules(settings);
  if (workspaces_.empty()) return;
  // Without the taskbar's order: the workspace is captured again, taskbar and all,
  // when it is left, and a shell that hangs or lies never keeps the program from
  // coming up.
  CaptureWorkspace(0, ButtonOrder::Ignore);
  // Of the rules only "sticky" (and "ignore", which the capture heeds) apply to the
  // windows already there: nothing moves away under the user's eyes.
  if (!SharedWindowRules().Empty()) {
    for (HWND window : record_.WindowsOf(0)) {
      const std::optional<WindowRule> rule = SharedWindowRules().RuleFor(window);
      if (rule && rule->Action == RuleAction::Sticky) record_.SetSticky(window, true);
    }
  }
  // The restored windows of other applications may not have shown themselves yet:
  // they are the first workspace's all the same, and shown once more in order.
  for (HWND window : restored_) {
    if (IsWindow(window) && record_.WorkspaceOf(window) != 0) record_.Place(window, 0);
  }
  // Nothing to show: the worker is not woken (it starts with the first switch).
  if (restored_.empty()) return;
  ShowHideJob job;
  Show(job, restored_);
  Submit(job);
}

void VirtualDesktopPart::Stop() {
  StopWatch();
  // No request is made after this one, so the showing below is the last word.
  if (started_) SharedRollStore().SetListener(nullptr);
  wishes_->Stop(kStopBoundMs);
  worker_.reset();
  for (unsigned i = 0; i < workspaces_.size(); ++i) {
    for (HWND window : record_.WindowsOf(i)) win::ShowWindowNoWait(window, SW_SHOW);
    HWND active = workspaces_[i].activeWindow;
    if (active && IsWindow(active)) SetForegroundWindow(active);
  }
  // A sticky window on no workspace may still wait for the show that made it sticky.
  for (HWND window : record_.StickyWindows()) {
    if (record_.WorkspaceOf(window) == WorkspaceRecord::kNoWorkspace) win::ShowWindowNoWait(window, SW_SHOW);
  }
  currentIndex_ = 0;
  if (started_) {
    DisarmCrashGuard();
    SaveHiddenWindows(stateFile_, {});
  }
  started_ = false;
}

std::vector<unsigned> VirtualDesktopPart::NewPositions(size_t oldCount, const Settings& updated) {
  const size_t newCount = updated.Workspaces.size();
  const std::vector<int32_t>& origins = updated.WorkspaceOrigins;
  std::vector<unsigned> positions(oldCount, WorkspaceRecord::kNoWorkspace);
  bool fits = origins.size() == newCount;
  for (size_t i = 0; fits && i < newCount; ++i) {
    const int32_t from = origins[i];
    if (from < 0) continue;  // a new workspace
    fits = static_cast<size_t>(from) < oldCount && positions[from] == WorkspaceRecord::kNoWorkspace;
    if (fits) positions[from] = static_cast<unsigned>(i);
  }
  if (fits) return positions;
  // Matched by position: renaming or deleting a name in the middle leaves the
  // windows where they are by position.
  positions.assign(oldCount, WorkspaceRecord::kNoWorkspace);
  for (size_t i = 0; i < oldCount && i < newCount; ++i) positions[i] = static_cast<unsigned>(i);
  return positions;
}

void VirtualDesktopPart::ApplySettings(const Settings&, const Settings& updated) {
  if (started_) TakeRules(updated);
  // The workspaces this object has are the old list; they are as many as current's
  // names unless the part was never started.
  const size_t newCount = updated.Workspaces.size();
  if (newCount == 0) return;  // a record always names at least one workspace
  const unsigned last = static_cast<unsigned>(newCount - 1);
  const unsigned kNone = WorkspaceRecord::kNoWorkspace;
  std::vector<unsigned> to = NewPositions(workspaces_.size(), updated);

  // The windows of the workspaces that go join the last one. When the one on screen
  // goes, the switch goes first to the workspace that becomes the last one.
  if (!workspaces_.empty() && to[currentIndex_] == kNone) {
    auto becomesLast = std::find(to.begin(), to.end(), last);
    if (becomesLast != to.end()) SwitchTo(static_cast<unsigned>(becomesLast - to.begin()));
  }
  const unsigned onScreen = workspaces_.empty() ? 0 : (to[currentIndex_] == kNone ? last : to[currentIndex_]);
  WindowList joining;  // hidden windows that join the workspace on screen
  if (onScreen == last) {
    for (unsigned i = 0; i < to.size(); ++i) {
      if (to[i] != kNone || i == currentIndex_) continue;
      for (HWND window : record_.WindowsOf(i)) {
        if (!record_.IsSticky(window)) joining.push_back(window);
      }
    }
  }

  std::vector<Workspace> renumbered(newCount);
  for (unsigned i = 0; i < to.size(); ++i) {
    if (to[i] != kNone) renumbered[to[i]].activeWindow = workspaces_[i].activeWindow;
  }
  for (size_t i = 0; i < newCount; ++i) renumbered[i].name = updated.Workspaces[i];
  record_.Renumber(to, last);
  workspaces_.swap(renumbered);
  currentIndex_ = onScreen;

  // Left hidden they would drop out of every workspace at its next capture.
  ShowHideJob job;
  Show(job, joining);
  Submit(job);
}

bool VirtualDesktopPart::SwitchTo(unsigned index) {
  if (workspaces_.empty() || index >= workspaces_.size() || index == currentIndex_) return false;
  // The windows known to be on screen go in the state file while the desktop is
  // listed: the switch's own writing before its hides then has only the windows
  // that are new since, if any.
  ShowHideJob first;
  first.recordOnly = true;
  Submit(first);
  CaptureWorkspace(currentIndex_);
  const Workspace& leaving = workspaces_[currentIndex_];
  const Workspace& target = workspaces_[index];
  const SwitchPlan plan =
      PlanSwitch(record_.WindowsOf(currentIndex_), leaving.activeWindow, record_.WindowsOf(index), target.activeWindow,
                 stacking_, [this](HWND window) { return IsSticky(window); });
  currentIndex_ = index;
  ShowHideJob job;
  Hide(job, plan.hide);
  if (plan.hideLast) job.hideLast = {plan.hideLast, wishes_->Want(plan.hideLast, false)};
  Show(job, plan.show);
  job.activate = plan.activate;
  if (++switchSerial_ == 0) ++switchSerial_;  // 0 is no switch
  job.switchSerial = switchSerial_;
  job.hiddenNotice = switchNotice_;
  job.hiddenMessage = switchMessage_;
  Submit(job);
  return true;
}

void VirtualDesktopPart::MoveWindowTo(unsigned index, HWND window) {
  if (index >= workspaces_.size() || index == currentIndex_) return;
  if (IsSticky(window) || SharedWindowRules().IsIgnored(window)) return;
  record_.Place(window, index);
  workspaces_[index].activeWindow = window;
  ShowHideJob job;
  Hide(job, {window});
  Submit(job);
}

void VirtualDesktopPart::ToggleSticky(HWND window) {
  if (!IsSticky(window)) {
    // A window a rule leaves alone is shown and hidden by nobody.
    if (SharedWindowRules().IsIgnored(window)) return;
    record_.SetSticky(window, true);
    // Visible everywhere from now on, also to a monitor that was hiding it.
    ShowHideJob job;
    Show(job, {window});
    Submit(job);
    return;
  }
  // On no workspace until the next capture of the one on screen takes it.
  record_.SetSticky(window, false);
  ShowHideJob job;
  Submit(job);
}

bool VirtualDesktopPart::IsSticky(HWND window) const { return record_.IsSticky(window); }

bool VirtualDesktopPart::ReclaimWindow(HWND window) {
  if (IsSticky(window) || SharedWindowRules().IsIgnored(window)) return false;
  const unsigned home = record_.WorkspaceOf(window);
  if (home >= workspaces_.size() || home == currentIndex_) return false;
  // Hidden again where it belongs, and the window to activate when the user goes there.
  workspaces_[home].activeWindow = window;
  ShowHideJob job;
  Hide(job, {window});
  Submit(job);
  return true;
}

Workspace* VirtualDesktopPart::GetWorkspace(unsigned index) {
  return index < workspaces_.size() ? &workspaces_[index] : nullptr;
}

const Workspace* VirtualDesktopPart::GetWorkspace(unsigned index) const {
  return index < workspaces_.size() ? &workspaces_[index] : nullptr;
}

void VirtualDesktopPart::CaptureWorkspace(unsigned index, ButtonOrder order) {
  if (index >= workspaces_.size()) return;
  Workspace& workspace = workspaces_[index];
  // Taken before the listing: a window the worker hides meanwhile is then either
  // still on its way out, or no longer listed.
  const std::unordered_map<HWND, WindowTransit> transits = wishes_->Unsettled();
  WindowList listed;
  ListDesktopWindows(listed, &stacking_, order);
  HWND active = GetActiveTopLevelWindow();
  // Windows a rule leaves alone belong to no workspace.
  WindowRuleBook& rules = SharedWindowRules();
  if (!rules.Empty()) {
    listed.erase(std::remove_if(listed.begin(), listed.end(), [&](HWND window) { return rules.IsIgnored(window); }),
                 listed.end());
    if (active && rules.IsIgnored(active)) active = nullptr;
  }
  const CapturedWorkspace captured = CaptureOnLeaving(
      listed, active, record_.WindowsOf(index), workspace.activeWindow, [&](HWND window) {
        auto it = transits.find(window);
        return it == transits.end() || !IsWindow(window) ? WindowTransit::None : it->second;
      });
  // Windows that are gone leave the record; a new window may get the handle.
  record_.DropIf([](HWND window) { return !IsWindow(window); });
  record_.Capture(index, captured.windows);
  workspace.activeWindow = captured.activeWindow;
}

unsigned VirtualDesktopPart::WorkspaceCount() const { return static_cast<unsigned>(workspaces_.size()); }

bool VirtualDesktopPart::Settled() const { return !worker_ || worker_->Idle(); }

void VirtualDesktopPart::SetSwitchNotice(HWND window, UINT message) {
  switchNotice_ = window;
  switchMessage_ = message;
}

bool VirtualDesktopPart::HidingForSwitch() const {
  return started_ && worker_ && switchSerial_ != 0 && worker_->HiddenSwitch() != switchSerial_;
}

void VirtualDesktopPart::Submit(ShowHideJob& job) {
  if (!started_ || !worker_) return;
  job.before = record_.Placed();
  // Written before anything disappears; a job that hides nothing needs no list first.
  job.recordBefore = !job.hide.empty() || job.hideLast.window;
  job.recordAfter = !job.recordOnly;
  if (job.recordAfter) job.after = record_.Placed(currentIndex_);
  RecordWindowsForCrash(job.before);
  worker_->Submit(std::move(job));
}

void VirtualDesktopPart::Show(ShowHideJob& job, const WindowList& windows) {
  for (HWND window : windows) job.show.push_back({window, wishes_->Want(window, true)});
}

void VirtualDesktopPart::Hide(ShowHideJob& job, const WindowList& windows) {
  for (HWND window : windows) job.hide.push_back({window, wishes_->Want(window, false)});
}
