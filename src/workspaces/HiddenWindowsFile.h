// The small file beside the settings file that lists the windows workspaces keep
// hidden and the windows rolled up to a strip, so that a run ended by force loses
// none of them: the next start shows every listed hidden window, and gives every
// listed strip its size back, that still exists, is still hidden (still the strip)
// and is still the same window (same process, thread and class).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct HiddenWindow {
  HWND window = nullptr;
  DWORD processId = 0;
  DWORD threadId = 0;
  std::string className;

  bool operator==(const HiddenWindow& other) const {
    return window == other.window && processId == other.processId && threadId == other.threadId &&
           className == other.className;
  }
};

// A window rolled up to a strip: the size it had before and the size of the strip.
struct RolledWindow {
  HiddenWindow window;
  SIZE before;
  SIZE rolled;

  bool operator==(const RolledWindow& other) const {
    return window == other.window && before.cx == other.before.cx && before.cy == other.before.cy &&
           rolled.cx == other.rolled.cx && rolled.cy == other.rolled.cy;
  }
};

// The record of a window as it is now.
HiddenWindow DescribeWindow(HWND window);
// One line per window: handle (hexadecimal), process id, thread id, class name.
std::string FormatHiddenWindows(const std::vector<HiddenWindow>& windows);
// The hidden windows' lines, then one line per rolled window: "R", handle, process
// id, thread id, width and height before, width and height of the strip, class
// name. A reader that knows only hidden windows skips those lines (no handle).
std::string FormatStateFile(const std::vector<HiddenWindow>& hidden, const std::vector<RolledWindow>& rolled);
// The lines of each kind; a damaged line is skipped.
std::vector<HiddenWindow> ParseHiddenWindows(const std::string& text);
std::vector<RolledWindow> ParseRolledWindows(const std::string& text);
// "hidden-windows.txt" in the settings file's folder, or in the current directory
// when the settings path is empty or relative.
std::string HiddenWindowsFilePath(const std::string& settingsPath);
// Replaces the file; empty lists remove it. False when it could not be written.
bool SaveHiddenWindows(const std::string& path, const std::vector<HiddenWindow>& hidden,
                       const std::vector<RolledWindow>& rolled = {});
// True when the window still exists and is the window recorded (handles are reused).
bool IsSameWindow(const HiddenWindow& recorded);
// Shows every listed window that is still the same window, gives every listed
// strip that still is one its size back, then deletes the file. Returns the
// windows it asked to show.
std::vector<HWND> RestoreHiddenWindows(const std::string& path);
