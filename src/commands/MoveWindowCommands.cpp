/*
 * Works out neighbouring workspaces and moves the active window between workspaces. A relative
 * move is first resolved to an index and then takes the same path, with the same checks, as a move
 * to a fixed workspace.
 */
#include "commands/MoveWindowCommands.h"

#include <windows.h>

#include "workspaces/VirtualDesktopPart.h"
#include "workspaces/WindowClassification.h"

bool NeighbourWorkspace(unsigned current, unsigned count, int step, bool wrapAround, unsigned* target) {
  // Also rejects a count of 0, so count - 1 below cannot underflow.
  if (current >= count) return false;
  unsigned next;
  if (step > 0) {
    if (current + 1 < count) {
      next = current + 1;
    } else if (wrapAround) {
      next = 0;
    } else {
      return false;
    }
  } else {
    if (current > 0) {
      next = current - 1;
    } else if (wrapAround) {
      next = count - 1;
    } else {
      return false;
    }
  }
  // Wrapping with a single workspace gives 0 from 0. With four, +1 from 3 gives 0, which passes.
  if (next == current) return false;
  *target = next;
  return true;
}

bool MoveActiveWindowTo(VirtualDesktopPart* desktops, unsigned index, bool follow) {
  if (!desktops || index >= desktops->WorkspaceCount() || index == desktops->CurrentIndex()) return false;
  const HWND window = GetActiveTopLevelWindow();
  if (!window || !IsWindow(window) || desktops->IsSticky(window)) return false;
  // The manager makes it the window activated when its new workspace is shown.
  desktops->MoveWindowTo(index, window);
  // The result of the switch does not change the answer, because the window has already moved.
  if (follow) desktops->SwitchTo(index);
  return true;
}

bool MoveActiveWindowBy(VirtualDesktopPart* desktops, int step, bool wrapAround, bool follow) {
  unsigned target = 0;
  if (!desktops || !NeighbourWorkspace(desktops->CurrentIndex(), desktops->WorkspaceCount(), step, wrapAround, &target))
    return false;
  return MoveActiveWindowTo(desktops, target, follow);
}
