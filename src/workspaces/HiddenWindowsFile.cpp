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

std::string FormatStateFile(const std::vector<HiddenWindow>& hidden, const std::vector<RolledWindow>& rolled) {
  std::string text = FormatHiddenWindows(hidden);
  char line[128];
  for (const RolledWindow& r : rolled) {
    const HiddenWindow& w = r.window;
    std::snprintf(line, sizeof(line), "R %lX %lu %lu %ld %ld %ld %ld ",
                  static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(w.window)),
                  static_cast<unsigned long>(w.processId), static_cast<unsigned long>(w.threadId),
                  static_cast<long>(r.before.cx), static_cast<long>(r.before.cy), static_cast<long>(r.rolled.cx),
                  static_cast<long>(r.rolled.cy));
    text += line;
    text += w.className;
    text += "\r\n";
  }
  return text;
}

std::vector<RolledWindow> ParseRolledWindows(const std::string& text) {
  std::vector<RolledWindow> windows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, 2, "R ") != 0) continue;
    const char* p = line.c_str() + 2;
    char* end = nullptr;
    RolledWindow r{};
    const unsigned long handle = std::strtoul(p, &end, 16);
    if (end == p || *end != ' ' || handle == 0) continue;
    r.window.window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(handle));
    unsigned long ids[2];
    long sizes[4];
    bool whole = true;
    for (unsigned long& id : ids) {
      p = end + 1;
      id = std::strtoul(p, &end, 10);
      whole = whole && end != p && *end == ' ';
      if (!whole) break;
    }
    for (long& size : sizes) {
      if (!whole) break;
      p = end + 1;
      size = std::strtol(p, &end, 10);
      whole = end != p && *end == ' ' && size > 0;
    }
    if (!whole || end[1] == '\0') continue;
    r.window.processId = ids[0];
    r.window.threadId = ids[1];
    r.before = {sizes[0], sizes[1]};
    r.rolled = {sizes[2], sizes[3]};
    r.window.className = end + 1;
    windows.push_back(r);
  }
  return windows;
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

bool SaveHiddenWindows(const std::string& path, const std::vector<HiddenWindow>& hidden,
                       const std::vector<RolledWindow>& rolled) {
  if (path.empty()) return false;
  if (hidden.empty() && rolled.empty()) {
    if (DeleteFileA(path.c_str())) return true;
    const DWORD error = GetLastError();
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
    SetLastError(error);
    return false;
  }
  // Written aside and moved over, so a kill mid-write never leaves half a list.
  return win::WriteFileAtomically(path, FormatStateFile(hidden, rolled), win::Durability::Cached);
}

bool IsSameWindow(const HiddenWindow& recorded) {
  return IsWindow(recorded.window) && DescribeWindow(recorded.window) == recorded;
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
    if (!IsSameWindow(recorded)) continue;
    if (IsWindowVisible(recorded.window)) {
      // The ended run may have asked it to hide without waiting, and the request
      // not yet have come about (its thread busy): this show comes after it.
      if (!win::IsOwnThreadWindow(recorded.window)) ShowWindowAsync(recorded.window, SW_SHOWNA);
      continue;
    }
    win::ShowWindowNoWait(recorded.window, SW_SHOW);
    shown.push_back(recorded.window);
  }
  for (const RolledWindow& rolled : ParseRolledWindows(text)) {
    HWND window = rolled.window.window;
    RECT now;
    if (!IsSameWindow(rolled.window) || !GetWindowRect(window, &now)) continue;
    // Still the strip, or not yet: a roll asked for without waiting may come after.
    const SIZE size{now.right - now.left, now.bottom - now.top};
    const bool strip = size.cx == rolled.rolled.cx && size.cy == rolled.rolled.cy;
    const bool before = size.cx == rolled.before.cx && size.cy == rolled.before.cy;
    if (!strip && !(before && !win::IsOwnThreadWindow(window))) continue;
    win::SetWindowPosNoWait(window, nullptr, 0, 0, rolled.before.cx, rolled.before.cy,
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
  }
  DeleteFileA(path.c_str());
  return shown;
}
