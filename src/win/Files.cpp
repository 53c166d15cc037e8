#include "win/Files.h"

#include "win/Handles.h"

namespace win {
namespace {

// The temporary file beside its target: one name per target, so that what a
// killed save leaves is found again and nothing else is ever taken for it.
const char kTemporarySuffix[] = ".new";

bool IsHeldByAnother(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// Runs attempt until it succeeds, fails for another reason than a file held by
// another program, or the time is spent. The last error stays that of the attempt.
template <class Attempt>
bool RetryWhileHeld(Attempt attempt, DWORD retryMs = kHeldFileRetryMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (attempt()) return true;
    const DWORD error = GetLastError();
    if (!IsHeldByAnother(error) || GetTickCount() - start >= retryMs) {
      SetLastError(error);
      return false;
    }
    Sleep(kHeldFileRetryStepMs);
  }
}

// The temporary file of one write: made anew (a file of that name that is already
// there may be someone's own, and stays as it is), and deleted again unless it was
// moved into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target) : path_(target + kTemporarySuffix) {}
  ~TemporaryFile() {
    if (created_) DeleteFileA(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& Path() const { return path_; }
  bool Write(const std::string& bytes, Durability durability);
  void Kept() { created_ = false; }

 private:
  std::string path_;
  bool created_ = false;
};

bool TemporaryFile::Write(const std::string& bytes, Durability durability) {
  KernelHandle file(
      CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  created_ = true;
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr) ||
        written == 0) {
      return false;
    }
    done += written;
  }
  if (durability == Durability::Flushed && !FlushFileBuffers(file)) return false;
  return CloseHandle(file.Release()) != FALSE;
}

// Whether nothing holds the file in a way that keeps it from being renamed away:
// every other handle to it must share deletion.
bool CanBeRenamed(const std::string& path) {
  return static_cast<bool>(KernelHandle(CreateFileA(path.c_str(), DELETE,
                                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
}

// Puts the temporary file in place of path with one rename that replaces it: the
// name never stands empty, as it may between the steps of a platform's replace.
// The attributes that say how a file is to be treated are carried over here.
bool PutInPlace(const std::string& temporary, const std::string& path, Durability durability) {
  const DWORD moveFlags = MOVEFILE_REPLACE_EXISTING | (durability == Durability::Flushed ? MOVEFILE_WRITE_THROUGH : 0);
  const DWORD kCarried = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  return RetryWhileHeld([&] {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      // A file another program holds without sharing its deletion refuses the
      // rename with an access error that says nothing of the holder: ask first.
      if (!CanBeRenamed(path)) return false;
      const DWORD own = GetFileAttributesA(temporary.c_str());
      if (own != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(temporary.c_str(), own | (attributes & kCarried));
    }
    return MoveFileExA(temporary.c_str(), path.c_str(), moveFlags) != FALSE;
  });
}

bool IsSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

}  // namespace

ReadResult ReadWholeFile(const std::string& path, size_t maxBytes, std::string& bytes, DWORD heldRetryMs) {
  bytes.clear();
  KernelHandle file;
  const bool opened = RetryWhileHeld(
      [&] {
        file.Reset(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        return static_cast<bool>(file);
      },
      heldRetryMs);
  if (!opened) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return ReadResult::Missing;
    return IsHeldByAnother(error) ? ReadResult::Held : ReadResult::CannotOpen;
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) return ReadResult::CannotOpen;
  if (static_cast<unsigned long long>(size.QuadPart) > maxBytes) return ReadResult::TooLarge;
  bytes.reserve(static_cast<size_t>(size.QuadPart));
  // The file may grow while it is read: the cap holds for what is read, too.
  char buffer[16384];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
    if (bytes.size() + got > maxBytes) {
      bytes.clear();
      bytes.shrink_to_fit();
      return ReadResult::TooLarge;
    }
    bytes.append(buffer, got);
  }
  return ReadResult::Read;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, Durability durability) {
  if (path.empty() || IsSeparator(path.back())) return false;
  // A rename would pass over a read-only file on some systems; the attribute
  // promises that the file is not written.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
    return false;

  TemporaryFile temporary(path);
  if (!temporary.Write(bytes, durability)) return false;
  if (!PutInPlace(temporary.Path(), path, durability)) return false;
  temporary.Kept();
  return true;
}

std::string TemporaryFileOf(const std::string& path) { return path + kTemporarySuffix; }

void RemoveStrayTemporaryFile(const std::string& path) {
  if (!path.empty()) DeleteFileA(TemporaryFileOf(path).c_str());
}

bool MoveFileAside(const std::string& path, const std::string& aside) {
  if (RetryWhileHeld([&] { return MoveFileExA(path.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE; }))
    return true;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND && GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

}  // namespace win
