/*
 * Holds one entry per window and builds its listings by scanning them. Order numbers come from one
 * growing counter, so a window placed or merged later sorts later, and gaps do no harm. Capture
 * and Renumber both take windows off a workspace through Leave, which may erase the entry. There
 * is no lock, so callers must not change a record while another thread uses it.
 */
#include "workspaces/WorkspaceRecord.h"

#include <algorithm>
#include <tuple>

unsigned WorkspaceRecord::WorkspaceOf(HWND window) const {
  auto it = entries_.find(window);
  return it == entries_.end() ? kNoWorkspace : it->second.workspace;
}

bool WorkspaceRecord::IsSticky(HWND window) const {
  auto it = entries_.find(window);
  return it != entries_.end() && it->second.sticky;
}

WindowList WorkspaceRecord::WindowsOf(unsigned workspace) const {
  std::vector<std::pair<uint64_t, HWND>> ordered;
  for (const auto& entry : entries_) {
    if (entry.second.workspace == workspace) ordered.emplace_back(entry.second.order, entry.first);
  }
  std::sort(ordered.begin(), ordered.end());
  WindowList windows;
  windows.reserve(ordered.size());
  for (const auto& o : ordered) windows.push_back(o.second);
  return windows;
}

std::set<HWND> WorkspaceRecord::StickyWindows() const {
  std::set<HWND> sticky;
  for (const auto& entry : entries_) {
    if (entry.second.sticky) sticky.insert(entry.first);
  }
  return sticky;
}

WindowList WorkspaceRecord::Placed(unsigned except) const {
  // Tuples compare by workspace first and by order within it.
  std::vector<std::tuple<unsigned, uint64_t, HWND>> placed;
  for (const auto& entry : entries_) {
    const Entry& e = entry.second;
    if (e.workspace != kNoWorkspace && e.workspace != except && !e.sticky) {
      placed.emplace_back(e.workspace, e.order, entry.first);
    }
  }
  std::sort(placed.begin(), placed.end());
  WindowList windows;
  windows.reserve(placed.size());
  for (const auto& p : placed) windows.push_back(std::get<2>(p));
  return windows;
}

// Erasing invalidates the iterator, so callers step past it first. A sticky window keeps its
// entry, which holds the flag.
void WorkspaceRecord::Leave(std::unordered_map<HWND, Entry>::iterator it) {
  if (it->second.sticky) {
    it->second.workspace = kNoWorkspace;
  } else {
    entries_.erase(it);
  }
}

// With A and B on workspace 0, capturing {B, C} drops A and gives B and C new numbers. A handle
// listed twice ends at its later position.
void WorkspaceRecord::Capture(unsigned workspace, const WindowList& windows) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto here = it++;
    if (here->second.workspace == workspace) Leave(here);
  }
  for (HWND window : windows) Place(window, workspace);
}

void WorkspaceRecord::Place(HWND window, unsigned workspace) {
  // Creates the entry if there is none; an existing one keeps its sticky flag.
  Entry& e = entries_[window];
  e.workspace = workspace;
  e.order = nextOrder_++;
}

void WorkspaceRecord::SetSticky(HWND window, bool sticky) {
  if (sticky) {
    entries_[window].sticky = true;
    return;
  }
  auto it = entries_.find(window);
  // The whole entry goes, workspace included, even if the window was not sticky.
  if (it != entries_.end()) entries_.erase(it);
}

void WorkspaceRecord::Renumber(const std::vector<unsigned>& newIndex, unsigned mergeInto) {
  // A position beyond the end of newIndex counts as a workspace that goes.
  auto goes = [&](unsigned from) { return from >= newIndex.size() || newIndex[from] == kNoWorkspace; };
  struct Merged {
    bool own;
    unsigned from;
    uint64_t order;
    HWND window;
  };
  std::vector<Merged> merged;
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto here = it++;
    Entry& e = here->second;
    if (e.workspace == kNoWorkspace) continue;
    const unsigned from = e.workspace;
    const unsigned to = goes(from) ? mergeInto : newIndex[from];
    if (to == kNoWorkspace) {
      Leave(here);
      continue;
    }
    e.workspace = to;
    // The target's own windows are collected too, since they need numbers after those of the
    // newcomers.
    if (to == mergeInto) merged.push_back({!goes(from), from, e.order, here->first});
  }
  std::sort(merged.begin(), merged.end(), [](const Merged& a, const Merged& b) {
    // With newIndex {0, none, none} and mergeInto 0, the windows of 2 come first, then those of 1,
    // then those of 0.
    if (a.own != b.own) return !a.own;
    if (a.from != b.from) return a.from > b.from;
    return a.order < b.order;
  });
  for (const Merged& m : merged) entries_[m.window].order = nextOrder_++;
}

// gone() runs in the middle of the walk and must not change this record.
void WorkspaceRecord::DropIf(const std::function<bool(HWND)>& gone) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    it = gone(it->first) ? entries_.erase(it) : std::next(it);
  }
}

void WorkspaceRecord::Clear() { entries_.clear(); }
