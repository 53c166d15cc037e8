/*
 * Turns window lists into new lists, touching the windows only through the callbacks passed in.
 * CaptureOnLeaving settles what the workspace being left holds; once recorded, that result comes
 * back as the leaving list of PlanSwitch, which sets it against the target's windows. Neither
 * function keeps state between calls.
 */
#include "workspaces/SwitchPlan.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

bool Contains(const WindowList& windows, HWND window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

}  // namespace

CapturedWorkspace CaptureOnLeaving(const WindowList& listed, HWND active, const WindowList& previous,
                                   HWND previousActive, const std::function<WindowTransit(HWND)>& transit) {
  bool showingToCome = false;
  for (HWND window : previous) {
    if (transit(window) == WindowTransit::Showing) showingToCome = true;
  }
  CapturedWorkspace captured{{}, active};
  if (active && transit(active) == WindowTransit::Hiding) captured.activeWindow = nullptr;
  if (!showingToCome) {
    for (HWND window : listed) {
      if (transit(window) != WindowTransit::Hiding) captured.windows.push_back(window);
    }
    return captured;
  }
  // The old order leads and newcomers follow: with previous {A, B, C}, B still to be shown, and
  // listed {D, C}, A drops out as unlisted and the result is {B, C, D}.
  for (HWND window : previous) {
    const WindowTransit t = transit(window);
    if ((t == WindowTransit::Showing || (t == WindowTransit::None && Contains(listed, window))) &&
        !Contains(captured.windows, window)) {
      captured.windows.push_back(window);
    }
  }
  for (HWND window : listed) {
    if (transit(window) != WindowTransit::Hiding && !Contains(captured.windows, window)) {
      captured.windows.push_back(window);
    }
  }
  captured.activeWindow = previousActive;
  return captured;
}

SwitchPlan PlanSwitch(const WindowList& leaving, HWND leavingActive, const WindowList& target, HWND targetActive,
                      const WindowList& stacking, const std::function<bool(HWND)>& isSticky) {
  SwitchPlan plan{{}, nullptr, {}, targetActive};
  std::unordered_set<HWND> shown;
  for (HWND window : target) {
    if (shown.insert(window).second) plan.show.push_back(window);
  }
  std::unordered_set<HWND> hidden;
  for (HWND window : leaving) {
    // The insert stands last, so only windows that will be hidden enter the set, and a repeated
    // one is skipped.
    if (isSticky(window) || shown.count(window) || !hidden.insert(window).second) continue;
    if (window == leavingActive) {
      plan.hideLast = window;
    } else {
      plan.hide.push_back(window);
    }
  }
  std::unordered_map<HWND, size_t> depth;
  // Depths count from 1 at the top; unlisted windows get size + 1. With stacking {A, B, C}, hiding
  // {A, X, C} sorts to X (4), C (3), A (1).
  for (size_t i = 0; i < stacking.size(); ++i) depth.emplace(stacking[i], i + 1);
  auto depthOf = [&](HWND window) {
    auto it = depth.find(window);
    return it == depth.end() ? stacking.size() + 1 : it->second;
  };
  std::stable_sort(plan.hide.begin(), plan.hide.end(), [&](HWND a, HWND b) { return depthOf(a) > depthOf(b); });
  return plan;
}
