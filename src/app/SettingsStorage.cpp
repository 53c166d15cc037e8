#include "app/SettingsStorage.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <stdexcept>

#include "settings/SettingsFile.h"
#include "win/Handles.h"

namespace {

const char kCantOpen[] = "Can't open configuration file";
const char kFileName[] = "settings.cfg";
const char kFolderName[] = "Quintessador";

[[noreturn]] void Fail() { throw std::runtime_error(kCantOpen); }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The folder part of path with its separator, or "." for a bare file name.
std::string FolderOf(const std::string& path) {
  const char* begin = path.c_str();
  const char* name = PathFindFileNameA(begin);
  const std::string folder(begin, name);
  return folder.empty() ? std::string(".") : folder;
}

// A file that is deleted again unless it was moved into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& folder) {
    char name[MAX_PATH] = "";
    if (GetTempFileNameA(folder.c_str(), "~qs", 0, name) != 0) path_ = name;
  }
  ~TemporaryFile() {
    if (!path_.empty()) DeleteFileA(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool Created() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  void Kept() { path_.clear(); }

 private:
  std::string path_;
};

bool WriteWhole(const std::string& path, const std::string& text) {
  win::KernelHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    if (!WriteFile(file, text.data() + done, static_cast<DWORD>(text.size() - done), &written, nullptr) ||
        written == 0) {
      return false;
    }
    done += written;
  }
  if (!FlushFileBuffers(file)) return false;
  return CloseHandle(file.Release()) != FALSE;
}

}  // namespace

void WriteSettingsFile(const Settings& settings, const std::string& path) {
  if (path.empty() || IsSeparator(path.back())) Fail();
  // Renaming would pass over a read-only file on some systems; opening it for
  // writing never does, and that is the promise the attribute makes.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
    Fail();

  TemporaryFile temporary(FolderOf(path));
  if (!temporary.Created()) Fail();
  if (!WriteWhole(temporary.Path(), FormatSettingsFile(settings))) Fail();
  if (!MoveFileExA(temporary.Path().c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    Fail();
  temporary.Kept();
}

std::string SettingsFilePath(HWND window) {
  char folder[MAX_PATH] = "";
  // S_FALSE names a folder that does not exist yet; its levels are made below.
  if (FAILED(SHGetFolderPathA(window, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)) || !*folder)
    return kFileName;
  if (!PathAppendA(folder, kFolderName)) return kFileName;
  EnsureDirectory(folder);
  if (!PathAppendA(folder, kFileName)) return kFileName;
  return folder;
}

void EnsureDirectory(const std::string& path) {
  const char* begin = path.c_str();
  const char* position = PathSkipRootA(begin);
  if (!position) return;
  while (*position) {
    // CharNextA: a trail byte of a double-byte character may look like a separator.
    const char* separator = position;
    while (*separator && !IsSeparator(*separator)) separator = CharNextA(separator);
    const std::string prefix(begin, separator);
    position = *separator ? separator + 1 : separator;
    if (!PathFileExistsA(prefix.c_str())) CreateDirectoryA(prefix.c_str(), nullptr);
  }
}
