// The workspace manager: the named workspaces, the one on screen, the windows of
// each and the sticky windows, and the switch from one workspace to another.
#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "app/IApplicationPart.h"
#include "workspaces/WindowClassification.h"

struct Workspace {
  HWND activeWindow = nullptr;  // brought to the front when the workspace is shown
  WindowList windows;           // in the order of showing
  std::string name;
};

class VirtualDesktopPart : public IApplicationPart {
 public:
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
};
