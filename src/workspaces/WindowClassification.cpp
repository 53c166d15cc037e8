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

BOOL CALLBACK AppendManagedWindow(HWND window, LPARAM param) {
  WindowList& windows = *reinterpret_cast<WindowList*>(param);
  if (IsManagedWindow(window) && std::find(windows.begin(), windows.end(), window) == windows.end()) {
    windows.push_back(window);
  }
  return TRUE;
}

}  // namespace

bool IsManagedWindow(HWND window) {
  if (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) return false;
  if (!IsWindowVisible(window)) return false;
  const int length = GetWindowTextLengthA(window);
  if (length == 0) return false;
  std::vector<char> title(length + 1, '\0');
  const int read = GetWindowTextA(window, title.data(), length + 1);
  if (read >= static_cast<int>(kShellTitleLength) &&
      _mbsnbicmp(reinterpret_cast<const unsigned char*>(title.data()),
                 reinterpret_cast<const unsigned char*>(kShellTitle), kShellTitleLength) == 0) {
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

void ListDesktopWindows(WindowList& windows) {
  windows.clear();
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
  EnumWindows(&AppendManagedWindow, reinterpret_cast<LPARAM>(&windows));
}
