#include "workspaces/HiddenWindowsFile.h"

#include <shlwapi.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "win/Files.h"
#include "win/WindowRequests.h"

namespace {

const char kFileName[] = "hidden-windows.txt";

std::string ClassNameOf(HWND window) {
  char name[256] = "";
  GetClassNameA(window, name, sizeof(name));
  return name;
}

}  // namespace

HiddenWindow DescribeWindow(HWND window) {
  HiddenWindow record;
  record.window = window;
  record.threadId = GetWindowThreadProcessId(window, &record.processId);
  record.className = ClassNameOf(window);
  return record;
}

std::string FormatHiddenWindows(const std::vector<HiddenWindow>& windows) {
  std::string text;
  char line[64];
  for (const HiddenWindow& w : windows) {
    std::snprintf(line, sizeof(line), "%lX %lu %lu ", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(w.window)),
                  static_cast<unsigned long>(w.processId), static_cast<unsigned long>(w.threadId));
    text += line;
    text += w.className;
    text += "\r\n";
  }
  return text;
}

std::vector<HiddenWindow> ParseHiddenWindows(const std::string& text) {
  std::vector<HiddenWindow> windows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const char* p = line.c_str();
    char* end = nullptr;
    HiddenWindow w;
    const unsigned long handle = std::strtoul(p, &end, 16);
    if (end == p || *end != ' ' || handle == 0) continue;
    p = end + 1;
    w.processId = std::strtoul(p, &end, 10);
    if (end == p || *end != ' ') continue;
    p = end + 1;
    w.threadId = std::strtoul(p, &end, 10);
    if (end == p || *end != ' ' || end[1] == '\0') continue;
    w.window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(handle));
    w.className = end + 1;  // the rest of the line: class names may hold spaces
    windows.push_back(w);
  }
  return windows;
}

std::string HiddenWindowsFilePath(const std::string& settingsPath) {
  std::string folder;
  if (!settingsPath.empty() && !PathIsRelativeA(settingsPath.c_str())) {
    folder = settingsPath.substr(0, settingsPath.find_last_of("\\/") + 1);
  } else {
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof(current), current);
    folder = current;
  }
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + kFileName;
}

bool SaveHiddenWindows(const std::string& path, const std::vector<HiddenWindow>& windows) {
  if (path.empty()) return false;
  if (windows.empty()) {
    DeleteFileA(path.c_str());
    return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
  }
  // Written aside and moved over, so a kill mid-write never leaves half a list.
  return win::WriteFileAtomically(path, FormatHiddenWindows(windows), win::Durability::Cached);
}

bool IsStillHidden(const HiddenWindow& recorded) {
  if (!IsWindow(recorded.window) || IsWindowVisible(recorded.window)) return false;
  // Handles are reused: only the very window recorded may be shown.
  return DescribeWindow(recorded.window) == recorded;
}

std::vector<HWND> RestoreHiddenWindows(const std::string& path) {
  std::vector<HWND> shown;
  if (path.empty()) return shown;
  win::RemoveStrayTemporaryFile(path);  // what a save killed midway left
  // Far more lines than there are windows; a longer file is not this program's.
  const size_t kMaxBytes = 4 * 1024 * 1024;
  std::string text;
  if (win::ReadWholeFile(path, kMaxBytes, text) != win::ReadResult::Read) return shown;
  for (const HiddenWindow& recorded : ParseHiddenWindows(text)) {
    if (!IsStillHidden(recorded)) continue;
    win::ShowWindowNoWait(recorded.window, SW_SHOW);
    shown.push_back(recorded.window);
  }
  DeleteFileA(path.c_str());
  return shown;
}
