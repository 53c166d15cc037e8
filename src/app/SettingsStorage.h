// Where the settings file lives and how it reaches the disk: the per-user folder,
// the folder levels on the way to it, and a writer that never leaves a torn file.
#pragma once

#include <windows.h>

#include <string>

#include "settings/Settings.h"

// Writes the whole record to path. The text goes to a temporary file in the same
// folder first and replaces path only once it is complete and flushed, so an
// existing file is either replaced whole or left as it was. Any failure throws
// std::runtime_error "Can't open configuration file" and leaves no temporary file.
void WriteSettingsFile(const Settings& settings, const std::string& path);

// "<local application data>\Quintessador\settings.cfg", creating the folder when
// needed; the bare "settings.cfg" of the current directory when the per-user
// folder cannot be found. window is the owner of the folder query.
std::string SettingsFilePath(HWND window);

// Creates every missing level of an absolute folder path, from the root down.
// A relative path is left alone; a level that cannot be made is skipped.
void EnsureDirectory(const std::string& path);
