// Where the settings file lives and how it reaches the disk and comes back: the
// per-user folder and the levels on the way to it, a writer that never leaves a
// torn file, a reader with a size cap that takes the encodings editors save, and
// the keeping aside of a file the program could not honour.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "settings/Settings.h"
#include "settings/SettingsFile.h"

// Far above any real settings file (a few kilobytes); a longer file is treated like
// one that cannot be opened.
constexpr size_t kMaxSettingsFileBytes = 8 * 1024 * 1024;

// Writes the whole record to path. The text goes to a temporary file in the same
// folder first and replaces path only once it is complete and flushed, so an
// existing file is either replaced whole or left as it was; it keeps its attributes.
// Any failure throws std::runtime_error "Can't open configuration file" and leaves
// no temporary file.
void WriteSettingsFile(const Settings& settings, const std::string& path);

// Reads the content lines of the file at path into pairs (see ParseKeyValueText),
// after converting UTF-8 and UTF-16 to the ANSI code page.
// Throws std::runtime_error "Failed to open configuration file" when the file
// cannot be opened or is longer than kMaxSettingsFileBytes. Text the code page
// cannot hold adds a warning.
void ReadKeyValueFile(const std::string& path, SettingsPairs& pairs, SettingsWarnings& warnings);

// Loads the file into settings over the full defaults. Returns "" on success; when
// the file cannot be opened or holds no pair, puts the full defaults in place and
// returns the failure text. Only std::runtime_error is caught.
std::string LoadSettingsFile(const std::string& path, Settings& settings);
// The same, handing back the warnings about damaged lines and values.
std::string LoadSettingsFile(const std::string& path, Settings& settings, SettingsWarnings& warnings);

// How long a file that another program holds at start is tried again: longer than
// at other times, since a start with the defaults would put the file out of use.
constexpr DWORD kStartHeldRetryMs = 3000;

// What the load at start found.
enum class StartFile {
  Clean,    // read without a warning
  Nothing,  // no file, or an empty one: the defaults, and nothing to keep
  Damaged,  // there, but not read cleanly: it must be kept aside before it is replaced
  Held,     // another program held it all the time: the defaults, and the file must
            // not be written over until it has been read
};

struct StartLoad {
  StartFile file = StartFile::Nothing;
  size_t warnings = 0;  // the lines and values of a damaged file that were skipped
};

// The load at start. What a killed save left beside the file goes first: its new
// text takes the file's place when the file is missing and the text is whole and
// reads cleanly, and is removed otherwise. Then the file is loaded over the full
// defaults.
StartLoad LoadSettingsAtStart(const std::string& path, Settings& settings);

// What a file that another program held at start holds now, against the record
// the program ran on since.
enum class HeldFileNow { Gone, StillHeld, Same, Different };
HeldFileNow CompareHeldFile(const std::string& path, const Settings& ranOn);

// Moves the file at path to path + ".bad", replacing an older one there. True when
// nothing stands at path any more (moved, or no file).
bool KeepSettingsFileAside(const std::string& path);

// "<local application data>\Quintessador\settings.cfg", creating the folder when
// needed; "settings.cfg" in the current directory, made absolute here once, when
// the per-user folder cannot be found. window is the owner of the folder query.
std::string SettingsFilePath(HWND window);

// Creates every missing level of an absolute folder path, from the root down.
// A relative path is left alone; a level that cannot be made is skipped.
void EnsureDirectory(const std::string& path);
