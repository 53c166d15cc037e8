// Where each window belongs: one entry per window, holding its workspace (or none)
// and whether it is sticky. Captures, moves, reclaims and settings changes are
// updates of that one entry, so a window is on one workspace at most whatever they
// do. Plain bookkeeping: nothing here asks the window system.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <set>
#include <unordered_map>
#include <vector>

#include "workspaces/WindowClassification.h"

class WorkspaceRecord {
 public:
  static constexpr unsigned kNoWorkspace = ~0u;

  // The window's workspace, or kNoWorkspace.
  unsigned WorkspaceOf(HWND window) const;
  bool IsSticky(HWND window) const;
  // The windows of a workspace in the order of showing.
  WindowList WindowsOf(unsigned workspace) const;
  std::set<HWND> StickyWindows() const;
  // The windows that belong to a workspace and are not sticky, workspace by
  // workspace; leaving out those of `except` (kNoWorkspace: none left out).
  WindowList Placed(unsigned except = kNoWorkspace) const;

  // The workspace holds exactly these windows from now on, in this order: each
  // leaves the workspace it had, and the former windows not among them leave this
  // one (a sticky window stays sticky, on no workspace).
  void Capture(unsigned workspace, const WindowList& windows);
  // Puts the window on a workspace, last in its order of showing.
  void Place(HWND window, unsigned workspace);
  // A sticky window keeps its workspace; one that is sticky no more is on none.
  void SetSticky(HWND window, bool sticky);
  // Follows a new list of workspaces: newIndex[i] is the new position of workspace
  // i, or kNoWorkspace when it goes. The windows of the workspaces that go join
  // mergeInto ahead of its own, those of the highest former position first.
  void Renumber(const std::vector<unsigned>& newIndex, unsigned mergeInto);
  // Drops the entries of the windows that gone() names.
  void DropIf(const std::function<bool(HWND)>& gone);
  void Clear();

 private:
  struct Entry {
    unsigned workspace = kNoWorkspace;
    bool sticky = false;
    uint64_t order = 0;  // within its workspace, the order of showing
  };
  void Leave(std::unordered_map<HWND, Entry>::iterator it);

  std::unordered_map<HWND, Entry> entries_;
  uint64_t nextOrder_ = 1;
};
