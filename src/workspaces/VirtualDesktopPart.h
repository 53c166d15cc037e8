// The workspace manager: the named workspaces, the one on screen, the windows of
// each and the sticky windows, and the switch from one workspace to another.
//
// Everything here runs on the GUI thread and returns at once: the manager decides
// and records, and hands the showing and hiding to its worker (ShowHideWorker.h),
// which carries it out in order on a thread of its own.
#pragma once

#include <windows.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/IApplicationPart.h"
#include "workspaces/WindowClassification.h"
#include "workspaces/WorkspaceRecord.h"

class NewWindowWatch;
class ShowHideWorker;
class WindowWishes;
struct ShowHideJob;

struct Workspace {
  HWND activeWindow = nullptr;  // brought to the front when the workspace is shown
  std::string name;
};

class VirtualDesktopPart : public IApplicationPart {
 public:
  VirtualDesktopPart();
  ~VirtualDesktopPart() override;

  void Start(const Settings& settings) override;
  void Stop() override;
  void ApplySettings(const Settings& current, const Settings& updated) override;

  // Makes workspace index the one on screen; false when nothing was done.
  bool SwitchTo(unsigned index);
  // Moves a window from the workspace on screen to workspace index and hides it.
  void MoveWindowTo(unsigned index, HWND window);
  void ToggleSticky(HWND window);
  bool IsSticky(HWND window) const;
  // Hides a window again that showed itself while its workspace is off screen:
  // only a window the record places on a workspace that is not on screen.
  bool ReclaimWindow(HWND window);
  // The workspace at index, or nullptr.
  Workspace* GetWorkspace(unsigned index);
  const Workspace* GetWorkspace(unsigned index) const;
  // The windows of workspace index in the order of showing.
  WindowList WindowsOf(unsigned index) const { return record_.WindowsOf(index); }
  // The workspace a window belongs to, or WorkspaceRecord::kNoWorkspace.
  unsigned WorkspaceOf(HWND window) const { return record_.WorkspaceOf(window); }
  // Records the desktop's present windows and active window as workspace index's.
  // The windows an earlier switch is still showing count as present; those it is
  // still hiding do not.
  void CaptureWorkspace(unsigned index, ButtonOrder order = ButtonOrder::Read);

  unsigned CurrentIndex() const { return currentIndex_; }
  unsigned WorkspaceCount() const;
  std::set<HWND> StickyWindows() const { return record_.StickyWindows(); }

  // The file that lists the windows kept hidden, for a restart after a kill. By
  // default it lies beside the application's settings file; an empty path keeps
  // no file. Takes effect at the next Start.
  void SetStateFilePath(const std::string& path);
  const std::string& StateFilePath() const { return stateFile_; }
  // The window told when the state file cannot be written (UserNotice.h); by
  // default the application's main window. Takes effect at the next Start.
  void SetNoticeWindow(HWND window);
  // The windows restored from the state file by the latest Start.
  const WindowList& RestoredWindows() const { return restored_; }

  // A window of another program that has just shown itself for the first time:
  // the first rule that matches it places it on its workspace (hidden when that is
  // not on screen) or makes it sticky. A window the record knows already is left
  // as it is.
  void WindowAppeared(HWND window);

  // Whether every show and hide asked for so far has been carried out (or handed
  // to a monitor).
  bool Settled() const;
  // The window told (message, wParam the switch's number) once a switch's windows
  // to hide are gone; none by default.
  void SetSwitchNotice(HWND window, UINT message);
  // The number of the latest switch; 0 before the first.
  unsigned LatestSwitch() const { return switchSerial_; }
  // Whether the latest switch is still hiding the windows it leaves.
  bool HidingForSwitch() const;
  // What the manager wants of each window it has asked to change; shared with the
  // worker and the monitors, and outlives this object.
  const std::shared_ptr<WindowWishes>& Wishes() const { return wishes_; }

 private:
  // Hands the worker a job that first writes down every window that may be
  // hidden during it, and afterwards those kept hidden once it is done.
  void Submit(ShowHideJob& job);
  // Wants the windows shown (after the ones already asked for) or hidden.
  void Show(ShowHideJob& job, const WindowList& windows);
  void Hide(ShowHideJob& job, const WindowList& windows);
  // Where each workspace of the old list goes in the updated one (kNoWorkspace for
  // one that goes), from the page's origins when they fit, else by position.
  static std::vector<unsigned> NewPositions(size_t oldCount, const Settings& updated);
  // Takes up the rules: in the shared rule book, and the watch for new windows
  // running while there are any.
  void TakeRules(const Settings& settings);
  void StopWatch();

  class AppearedReceiver;

  std::vector<Workspace> workspaces_;
  WorkspaceRecord record_;
  WindowList stacking_;  // the desktop's Z order at the latest capture, the top first
  unsigned currentIndex_ = 0;
  std::shared_ptr<WindowWishes> wishes_;
  std::unique_ptr<ShowHideWorker> worker_;
  std::string stateFile_;
  bool stateFileChosen_ = false;
  HWND noticeWindow_ = nullptr;
  bool noticeWindowChosen_ = false;
  bool started_ = false;
  unsigned switchSerial_ = 0;
  HWND switchNotice_ = nullptr;
  UINT switchMessage_ = 0;
  WindowList restored_;
  std::unique_ptr<AppearedReceiver> receiver_;
  std::unique_ptr<NewWindowWatch> watch_;
};
