#include "workspaces/WindowClassification.h"

#include <mbstring.h>

#include <algorithm>
#include <vector>

#include "win/WindowRequests.h"
#include "workspaces/TaskbarOrder.h"

namespace {

const char kShellTitle[] = "Program Manager";
const size_t kShellTitleLength = sizeof(kShellTitle) - 1;

// The beginning of the title is all the test looks at: one call reads it and tells
// an empty title at the same time.
struct TitleBySending {
  int operator()(HWND window, char* title, int size) const { return GetWindowTextA(window, title, size); }
};

// GetWindowTextA sends WM_GETTEXT to windows of this process: from a thread that
// must not wait, the text the window system keeps is read instead.
struct TitleWithoutWaiting {
  int operator()(HWND window, char* title, int size) const { return win::WindowTextNoWait(window, title, size); }
};

// For a top-level window (its parent, the desktop, is always shown) the style
// alone says whether it is visible: one call, where IsWindowVisible asks after
// the parents too.
bool IsShownTopLevel(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

template <class ReadTitle>
bool IsManaged(HWND window, ReadTitle readTitle, bool topLevel = false) {
  // Visibility first: it rules out most windows of a desktop (those of the other
  // workspaces among them) with one call, and the order of the checks changes no
  // answer.
  if (!(topLevel ? IsShownTopLevel(window) : IsWindowVisible(window) != FALSE)) return false;
  if (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) return false;
  char title[64] = "";
  const int read = readTitle(window, title, sizeof(title));
  if (read <= 0) return false;
  if (read >= static_cast<int>(kShellTitleLength) &&
      _mbsnbicmp(reinterpret_cast<const unsigned char*>(title), reinterpret_cast<const unsigned char*>(kShellTitle),
                 kShellTitleLength) == 0) {
    return false;
  }
  return true;
}

// Walks up owners and parents to the first managed window without WS_CHILD.
template <class ReadTitle>
HWND WalkUpToManaged(HWND window, ReadTitle readTitle) {
  while (window) {
    if (IsManaged(window, readTitle) && !(GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) return window;
    window = GetParent(window);
  }
  return nullptr;
}

template <class ReadTitle>
HWND WindowAt(POINT point, bool requireSizable, ReadTitle readTitle) {
  HWND window = WalkUpToManaged(WindowFromPoint(point), readTitle);
  if (!window) return nullptr;
  if (requireSizable && !(GetWindowLongA(window, GWL_STYLE) & WS_THICKFRAME)) return nullptr;
  return window;
}

template <class ReadTitle>
bool IsSizable(HWND window, ReadTitle readTitle) {
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  return IsManaged(window, readTitle) && !(style & WS_CHILD) && (style & WS_THICKFRAME);
}

struct Listing {
  WindowList* windows;
  WindowList* stacking;
};

BOOL CALLBACK AppendManagedWindow(HWND window, LPARAM param) {
  Listing& listing = *reinterpret_cast<Listing*>(param);
  if (!IsManaged(window, TitleBySending(), true)) return TRUE;  // EnumWindows lists top-level windows
  if (listing.stacking) listing.stacking->push_back(window);
  WindowList& windows = *listing.windows;
  if (std::find(windows.begin(), windows.end(), window) == windows.end()) windows.push_back(window);
  return TRUE;
}

}  // namespace

bool IsManagedWindow(HWND window) { return IsManaged(window, TitleBySending()); }

HWND GetActiveTopLevelWindow() {
  HWND foreground = GetForegroundWindow();
  return foreground ? WalkUpToManaged(foreground, TitleBySending()) : nullptr;
}

HWND GetTopLevelWindowAt(POINT point, bool requireSizable) { return WindowAt(point, requireSizable, TitleBySending()); }

bool IsSizableTopLevelWindow(HWND window) { return IsSizable(window, TitleBySending()); }

HWND GetActiveTopLevelWindowNoWait() {
  HWND foreground = GetForegroundWindow();
  return foreground ? WalkUpToManaged(foreground, TitleWithoutWaiting()) : nullptr;
}

HWND GetTopLevelWindowAtNoWait(POINT point, bool requireSizable) {
  return WindowAt(point, requireSizable, TitleWithoutWaiting());
}

bool IsSizableTopLevelWindowNoWait(HWND window) { return IsSizable(window, TitleWithoutWaiting()); }

bool IsManagedWindowNoWait(HWND window) { return IsManaged(window, TitleWithoutWaiting()); }

void ListDesktopWindows(WindowList& windows, WindowList* stacking, ButtonOrder order) {
  windows.clear();
  if (stacking) stacking->clear();
  // Taken as the buttons give them, once each, as long as they name top-level
  // windows: the values come out of another process's memory. A failed read
  // leaves the list empty.
  WindowList buttons;
  if (order == ButtonOrder::Read) ReadTaskbarWindows(buttons);
  for (HWND window : buttons) {
    if (IsWindow(window) && GetAncestor(window, GA_PARENT) == GetDesktopWindow() &&
        std::find(windows.begin(), windows.end(), window) == windows.end()) {
      windows.push_back(window);
    }
  }
  Listing listing{&windows, stacking};
  EnumWindows(&AppendManagedWindow, reinterpret_cast<LPARAM>(&listing));
}
