// The user's start-up entry: one value under the current user's "Run" key that
// starts the program at logon.
#pragma once

#include <string>

extern const char kRunKeyPath[];    // under HKEY_CURRENT_USER
extern const char kRunValueName[];  // "Quintessador.exe"

// The value's data for a program file: its path in double quotes, so that a
// path with blanks (as under "Program Files") cannot be read as a shorter
// program with arguments.
std::string RunEntryFor(const std::string& programPath);

// Writes the entry for the running program, or deletes it (a missing value is no
// error). False when the registry could not be made to agree.
bool SetAutoStartEntry(bool enabled);

// Whether the user's start-up list has the entry, whatever program it names.
bool AutoStartEntryExists();
