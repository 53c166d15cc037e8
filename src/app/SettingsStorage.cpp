#include "app/SettingsStorage.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <stdexcept>
#include <utility>

#include "app/TextEncoding.h"
#include "win/Files.h"

namespace {

const char kCantOpen[] = "Can't open configuration file";
const char kOpenFailed[] = "Failed to open configuration file";
const char kLossyText[] = "Text that the system code page cannot hold was replaced";
const char kFileName[] = "settings.cfg";
const char kFolderName[] = "Quintessador";
const char kAsideSuffix[] = ".bad";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The bare file name in the current directory, as a full path: the dialogs or
// anything else may change that directory later.
std::string FallbackPath() {
  char full[MAX_PATH] = "";
  const DWORD length = GetFullPathNameA(kFileName, MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH) return kFileName;
  return full;
}

// Whether a file stands at path with something in it. A file that cannot even be
// looked at counts as one: better kept aside than lost.
bool HoldsSomething(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
  }
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  return data.nFileSizeLow != 0 || data.nFileSizeHigh != 0;
}

}  // namespace

void WriteSettingsFile(const Settings& settings, const std::string& path) {
  if (!win::WriteFileAtomically(path, FormatSettingsFile(settings), win::Durability::Flushed))
    throw std::runtime_error(kCantOpen);
}

namespace {

// The file's text as the reader takes it; empty unless the result is Read.
win::ReadResult ReadSettingsText(const std::string& path, DWORD heldRetryMs, std::string& text,
                                 SettingsWarnings& warnings) {
  std::string bytes;
  const win::ReadResult read = win::ReadWholeFile(path, kMaxSettingsFileBytes, bytes, heldRetryMs);
  if (read != win::ReadResult::Read) return read;
  AnsiText ansi = ToAnsiCodePage(bytes);
  bytes.clear();
  bytes.shrink_to_fit();
  if (!ansi.lossless) warnings.Add(kLossyText);
  text = std::move(ansi.text);
  return read;
}

// A save killed between writing its new text and renaming it over the file can
// leave the new text alone; the text is taken only when it is the whole of what the
// writer writes.
void RecoverInterruptedSave(const std::string& path) {
  const std::string temporary = win::TemporaryFileOf(path);
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND) {
    std::string text;
    SettingsWarnings warnings;
    if (ReadSettingsText(temporary, win::kHeldFileRetryMs, text, warnings) == win::ReadResult::Read &&
        warnings.Empty() && IsWholeSettingsText(text) &&
        MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
      return;
    }
  }
  win::RemoveStrayTemporaryFile(path);
}

}  // namespace

void ReadKeyValueFile(const std::string& path, SettingsPairs& pairs, SettingsWarnings& warnings) {
  std::string text;
  if (ReadSettingsText(path, win::kHeldFileRetryMs, text, warnings) != win::ReadResult::Read)
    throw std::runtime_error(kOpenFailed);
  ParseKeyValueText(text, pairs, warnings);
}

std::string LoadSettingsFile(const std::string& path, Settings& settings, SettingsWarnings& warnings) {
  try {
    SettingsPairs pairs;
    ReadKeyValueFile(path, pairs, warnings);
    InterpretSettingsPairs(pairs, settings, warnings);
  } catch (const std::runtime_error& failure) {
    settings.SetDefaults();
    return failure.what();
  }
  return std::string();
}

std::string LoadSettingsFile(const std::string& path, Settings& settings) {
  SettingsWarnings warnings;  // damaged lines are skipped silently
  return LoadSettingsFile(path, settings, warnings);
}

StartLoad LoadSettingsAtStart(const std::string& path, Settings& settings) {
  RecoverInterruptedSave(path);
  std::string text;
  SettingsWarnings warnings;
  const win::ReadResult read = ReadSettingsText(path, kStartHeldRetryMs, text, warnings);
  StartLoad load;
  if (read == win::ReadResult::Read) {
    const std::string failure = LoadSettingsText(text, settings, warnings);
    if (failure.empty() && warnings.Empty()) {
      load.file = StartFile::Clean;
      return load;
    }
  } else {
    settings.SetDefaults();
    if (read == win::ReadResult::Held) {
      load.file = StartFile::Held;
      return load;
    }
  }
  // A missing or empty file holds nothing to keep.
  load.file = HoldsSomething(path) ? StartFile::Damaged : StartFile::Nothing;
  load.warnings = warnings.Count();
  return load;
}

HeldFileNow CompareHeldFile(const std::string& path, const Settings& ranOn) {
  std::string text;
  SettingsWarnings warnings;
  switch (ReadSettingsText(path, win::kHeldFileRetryMs, text, warnings)) {
    case win::ReadResult::Read:
      break;
    case win::ReadResult::Missing:
      return HeldFileNow::Gone;
    default:
      return HeldFileNow::StillHeld;
  }
  // Both as they read back, so that the order of the hotkeys makes no difference.
  Settings inFile, ranOnReadBack;
  LoadSettingsText(text, inFile, warnings);
  LoadSettingsText(FormatSettingsFile(ranOn), ranOnReadBack, warnings);
  return FormatSettingsFile(inFile) == FormatSettingsFile(ranOnReadBack) ? HeldFileNow::Same : HeldFileNow::Different;
}

bool KeepSettingsFileAside(const std::string& path) { return win::MoveFileAside(path, path + kAsideSuffix); }

std::string SettingsFilePath(HWND window) {
  char folder[MAX_PATH] = "";
  // S_FALSE names a folder that does not exist yet; its levels are made below.
  if (FAILED(SHGetFolderPathA(window, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)) || !*folder)
    return FallbackPath();
  if (!PathAppendA(folder, kFolderName)) return FallbackPath();
  EnsureDirectory(folder);
  if (!PathAppendA(folder, kFileName)) return FallbackPath();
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
