#include "workspaces/HiddenWindowsFile.h"

#include <shlwapi.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "win/Files.h"
#include "win/WindowRequests.h"

namespace {

const char kFileName[] = "hidden-windows.txt";
const char kRolledMark[] = "R ";

std::string ClassNameOf(HWND window) {
  char name[256] = "";
  GetClassNameA(window, name, sizeof(name));
  return name;
}

// Handle (hexadecimal), process id and thread id, each followed by a space.
void AppendIdentity(std::string& text, const HiddenWindow& w) {
  char fields[64];
  std::snprintf(fields, sizeof(fields), "%lX %lu %lu ", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(w.window)),
                static_cast<unsigned long>(w.processId), static_cast<unsigned long>(w.threadId));
  text += fields;
}

// The fields of one line from the left: numbers, each followed by one space, then
// the rest of the line (class names may hold spaces). Once a field is damaged,
// nothing more is read.
class LineReader {
 public:
  explicit LineReader(const char* p) : p_(p) {}
  unsigned long Number(int base) {
    if (!ok_) return 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(p_, &end, base);
    ok_ = end != p_ && *end == ' ';
    if (ok_) p_ = end + 1;
    return ok_ ? value : 0;
  }
  // A size: positive, and within what a rectangle holds.
  LONG Size() {
    const unsigned long value = Number(10);
    ok_ = ok_ && value > 0 && value <= 0x7FFFFFFF;
    return static_cast<LONG>(value);
  }
  bool Identity(HiddenWindow& w) {
    const unsigned long handle = Number(16);
    w.window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(handle));
    w.processId = Number(10);
    w.threadId = Number(10);
    ok_ = ok_ && handle != 0;
    return ok_;
  }
  // The rest of the line, which a whole line never has empty.
  bool Rest(std::string& rest) {
    if (!ok_ || *p_ == '\0') return false;
    rest = p_;
    return true;
  }

 private:
  const char* p_;
  bool ok_ = true;
};

template <class OnLine>
void ForEachLine(const std::string& text, OnLine onLine) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    onLine(line);
  }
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
  for (const HiddenWindow& w : windows) {
    AppendIdentity(text, w);
    text += w.className;
    text += "\r\n";
  }
  return text;
}

std::string FormatStateFile(const std::vector<HiddenWindow>& hidden, const std::vector<RolledWindow>& rolled) {
  std::string text = FormatHiddenWindows(hidden);
  for (const RolledWindow& r : rolled) {
    text += kRolledMark;
    AppendIdentity(text, r.window);
    char sizes[64];
    std::snprintf(sizes, sizeof(sizes), "%ld %ld %ld %ld ", static_cast<long>(r.before.cx),
                  static_cast<long>(r.before.cy), static_cast<long>(r.rolled.cx), static_cast<long>(r.rolled.cy));
    text += sizes;
    text += r.window.className;
    text += "\r\n";
  }
  return text;
}

std::vector<HiddenWindow> ParseHiddenWindows(const std::string& text) {
  std::vector<HiddenWindow> windows;
  ForEachLine(text, [&](const std::string& line) {
    LineReader in(line.c_str());
    HiddenWindow w;
    if (in.Identity(w) && in.Rest(w.className)) windows.push_back(w);
  });
  return windows;
}

std::vector<RolledWindow> ParseRolledWindows(const std::string& text) {
  std::vector<RolledWindow> windows;
  ForEachLine(text, [&](const std::string& line) {
    if (line.compare(0, sizeof(kRolledMark) - 1, kRolledMark) != 0) return;
    LineReader in(line.c_str() + sizeof(kRolledMark) - 1);
    RolledWindow r{};
    if (!in.Identity(r.window)) return;
    r.before.cx = in.Size();
    r.before.cy = in.Size();
    r.rolled.cx = in.Size();
    r.rolled.cy = in.Size();
    if (in.Rest(r.window.className)) windows.push_back(r);
  });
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
