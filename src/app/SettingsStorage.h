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
// after converting UTF-8 with a byte-order mark and UTF-16 to the ANSI code page.
// Throws std::runtime_error "Failed to open configuration file" when the file
// cannot be opened or is longer than kMaxSettingsFileBytes. Text the code page
// cannot hold adds a warning.
void ReadKeyValueFile(const std::string& path, SettingsPairs& pairs, SettingsWarnings& warnings);

// Loads the file into settings. Returns "" on success; when the file cannot be
// opened or holds no pair, puts the full defaults in place and returns the
// failure text. Only std::runtime_error is caught.
std::string LoadSettingsFile(const std::string& path, Settings& settings);
// The same, handing back the warnings about damaged lines and values.
std::string LoadSettingsFile(const std::string& path, Settings& settings, SettingsWarnings& warnings);

// The load at start: removes what a killed save left beside the file, then loads
// it. Returns true when the file is there but did not load cleanly (it could not be
// opened, held no pair, or gave any warning): it must then be kept aside before the
// program first replaces it. A missing or empty file holds nothing to keep.
bool LoadSettingsAtStart(const std::string& path, Settings& settings);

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
