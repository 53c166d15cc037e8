// The small file beside the settings file that lists the windows workspaces keep
// hidden, so that a run ended by force loses none of them: the next start shows
// every listed window that still exists, is still hidden and is still the same
// window (same process, thread and class).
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

// The record of a window as it is now.
HiddenWindow DescribeWindow(HWND window);
// One line per window: handle (hexadecimal), process id, thread id, class name.
std::string FormatHiddenWindows(const std::vector<HiddenWindow>& windows);
// The lines of FormatHiddenWindows; a damaged line is skipped.
std::vector<HiddenWindow> ParseHiddenWindows(const std::string& text);
// "hidden-windows.txt" in the settings file's folder, or in the current directory
// when the settings path is empty or relative.
std::string HiddenWindowsFilePath(const std::string& settingsPath);
// Replaces the file; an empty list removes it. False when it could not be written.
bool SaveHiddenWindows(const std::string& path, const std::vector<HiddenWindow>& windows);
// True when the window still exists, is hidden and is the window recorded.
bool IsStillHidden(const HiddenWindow& recorded);
// Shows every listed window that is still hidden, then deletes the file. Returns
// the windows it asked to show.
std::vector<HWND> RestoreHiddenWindows(const std::string& path);
