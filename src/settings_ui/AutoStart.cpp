#include "settings_ui/AutoStart.h"

#include <windows.h>

const char kRunKeyPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kRunValueName[] = "Quintessador.exe";

std::string RunEntryFor(const std::string& programPath) { return "\"" + programPath + "\""; }

namespace {

// The full path of the program file; empty when the system cannot give all of it.
std::string ProgramPath() {
  char path[MAX_PATH + 1] = "";
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
  if (length == 0 || length >= sizeof(path)) return std::string();  // a cut path would start something else
  return std::string(path, length);
}

}  // namespace

bool SetAutoStartEntry(bool enabled) {
  HKEY key = nullptr;
  if (!enabled) {
    const LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, kRunKeyPath, 0, KEY_SET_VALUE, &key);
    if (opened != ERROR_SUCCESS) return opened == ERROR_FILE_NOT_FOUND;  // no key, no entry
    const LONG result = RegDeleteValueA(key, kRunValueName);
    RegCloseKey(key);
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
  }
  const std::string path = ProgramPath();
  if (path.empty()) return false;
  const std::string entry = RunEntryFor(path);
  // The key is made when the profile has none yet, rather than leaving the box
  // checked with nothing behind it.
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kRunKeyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  const LONG result = RegSetValueExA(key, kRunValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(entry.c_str()),
                                     static_cast<DWORD>(entry.size() + 1));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

bool AutoStartEntryExists() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  const bool exists = RegQueryValueExA(key, kRunValueName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(key);
  return exists;
}
