#include "workspaces/WindowClassification.h"

#include <mbstring.h>

#include <algorithm>
#include <vector>

#include "workspaces/TaskbarOrder.h"

namespace {

const char kShellTitle[] = "Program Manager";
const size_t kShellTitleLength = sizeof(kShellTitle) - 1;

// Walks up owners and parents to the first managed window without WS_CHILD.
HWND WalkUpToManaged(HWND window) {
  while (window) {
    if (IsManagedWindow(window) && !(GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) return window;
    window = GetParent(window);
  }
  return nullptr;
}

struct Listing {
  WindowList* windows;
  WindowList* stacking;
};

BOOL CALLBACK AppendManagedWindow(HWND window, LPARAM param) {
  Listing& listing = *reinterpret_cast<Listing*>(param);
  if (!IsManagedWindow(window)) return TRUE;
  if (listing.stacking) listing.stacking->push_back(window);
  WindowList& windows = *listing.windows;
  if (std::find(windows.begin(), windows.end(), window) == windows.end()) windows.push_back(window);
  return TRUE;
}

}  // namespace

bool IsManagedWindow(HWND window) {
  // Visibility first: it rules out most windows of a desktop (those of the other
  // workspaces among them) with one call, and the order of the checks changes no
  // answer.
  if (!IsWindowVisible(window)) return false;
  if (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) return false;
  // The beginning of the title is all the test looks at: one call reads it and
  // tells an empty title at the same time.
  char title[64] = "";
  const int read = GetWindowTextA(window, title, sizeof(title));
  if (read <= 0) return false;
  if (read >= static_cast<int>(kShellTitleLength) &&
      _mbsnbicmp(reinterpret_cast<const unsigned char*>(title), reinterpret_cast<const unsigned char*>(kShellTitle),
                 kShellTitleLength) == 0) {
    return false;
  }
  return true;
}

HWND GetActiveTopLevelWindow() {
  HWND foreground = GetForegroundWindow();
  return foreground ? WalkUpToManaged(foreground) : nullptr;
}

HWND GetTopLevelWindowAt(POINT point, bool requireSizable) {
  HWND window = WalkUpToManaged(WindowFromPoint(point));
  if (!window) return nullptr;
  if (requireSizable && !(GetWindowLongA(window, GWL_STYLE) & WS_THICKFRAME)) return nullptr;
  return window;
}

bool IsSizableTopLevelWindow(HWND window) {
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  return IsManagedWindow(window) && !(style & WS_CHILD) && (style & WS_THICKFRAME);
}

void ListDesktopWindows(WindowList& windows, WindowList* stacking) {
  windows.clear();
  if (stacking) stacking->clear();
  // Taken as the buttons give them, once each, as long as they name top-level
  // windows: the values come out of another process's memory. A failed read
  // leaves the list empty.
  WindowList buttons;
  ReadTaskbarWindows(buttons);
  for (HWND window : buttons) {
    if (IsWindow(window) && GetAncestor(window, GA_PARENT) == GetDesktopWindow() &&
        std::find(windows.begin(), windows.end(), window) == windows.end()) {
      windows.push_back(window);
    }
  }
  Listing listing{&windows, stacking};
  EnumWindows(&AppendManagedWindow, reinterpret_cast<LPARAM>(&listing));
}
