// Whole files on disk: one reader with a size cap, one writer that never leaves a
// torn file, and the rename that keeps a file aside. A file that another program
// holds open without sharing is tried again for a moment before a call gives up:
// virus scanners, indexers and backup tools hold files like that briefly.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace win {

// How long a file held by another program is tried again, and how often.
constexpr DWORD kHeldFileRetryMs = 1000;
constexpr DWORD kHeldFileRetryStepMs = 50;

enum class ReadResult {
  Read,
  Missing,     // no file of that name
  Held,        // another program held it without sharing for the whole retry
  CannotOpen,  // any other failure to open it
  TooLarge,
};

// Reads the whole file into bytes, which stays empty unless the result is Read. A
// file longer than maxBytes is not read at all. A file another program holds is
// tried again for heldRetryMs.
ReadResult ReadWholeFile(const std::string& path, size_t maxBytes, std::string& bytes,
                         DWORD heldRetryMs = kHeldFileRetryMs);

enum class Durability {
  Cached,   // a killed process never leaves a torn file
  Flushed,  // nor does a lost power supply: the bytes reach the disk before the rename
};

// Replaces path with bytes, whole or not at all: they go to the temporary file
// path + ".new", which is then renamed over path in one step, so that at no moment
// is there no file at path. An existing file keeps its hidden, system and
// not-indexed attributes; a read-only one or a folder is never replaced, and a file
// already standing at path + ".new" is left alone (the write fails). False on any
// failure, with path as it was and no temporary file left behind.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, Durability durability);

// The temporary file of a WriteFileAtomically of path.
std::string TemporaryFileOf(const std::string& path);

// Removes the temporary file that a WriteFileAtomically of path killed midway left.
void RemoveStrayTemporaryFile(const std::string& path);

// Renames path to aside, replacing an older aside. True when nothing stands at path
// any more: renamed, or there was no file to begin with.
bool MoveFileAside(const std::string& path, const std::string& aside);

}  // namespace win
