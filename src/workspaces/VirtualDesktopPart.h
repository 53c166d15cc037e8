// The workspace manager: the named workspaces, the one on screen, the windows of
// each and the sticky windows, and the switch from one workspace to another.
#pragma once

#include <windows.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/IApplicationPart.h"
#include "workspaces/WindowClassification.h"

class WorkspaceIndexCell;

struct Workspace {
  HWND activeWindow = nullptr;  // brought to the front when the workspace is shown
  WindowList windows;           // in the order of showing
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
  // Hides a window again that showed itself while its workspace is off screen.
  bool ReclaimWindow(HWND window);
  // Drops a window from the lists of every workspace that is not on screen.
  void ForgetWindow(HWND window);
  // The workspace at index, or nullptr.
  Workspace* GetWorkspace(unsigned index);
  // Records the desktop's present windows and active window into a workspace.
  void CaptureWorkspace(Workspace& workspace);

  unsigned CurrentIndex() const;
  unsigned WorkspaceCount() const;
  const std::set<HWND>& StickyWindows() const;

  // The file that lists the windows kept hidden, for a restart after a kill. By
  // default it lies beside the application's settings file; an empty path keeps
  // no file. Takes effect at the next Start.
  void SetStateFilePath(const std::string& path);
  const std::string& StateFilePath() const { return stateFile_; }
  // The windows restored from the state file by the latest Start.
  const WindowList& RestoredWindows() const { return restored_; }

  // The current index as the hung-window monitors read it; outlives this object.
  const std::shared_ptr<WorkspaceIndexCell>& IndexCell() const { return indexCell_; }
  // Writes down every window listed by a workspace other than visible (all of them
  // when visible is null) and not sticky: the state file and the crash guard.
  void RecordHiddenWindows(const Workspace* visible);

 private:
  void SetCurrentIndex(unsigned index);
  static void EraseFirst(WindowList& windows, HWND window);
  static bool Contains(const WindowList& windows, HWND window);

  std::vector<Workspace> workspaces_;
  std::set<HWND> stickyWindows_;
  std::shared_ptr<WorkspaceIndexCell> indexCell_;
  std::string stateFile_;
  bool stateFileChosen_ = false;
  bool started_ = false;
  WindowList restored_;
};
