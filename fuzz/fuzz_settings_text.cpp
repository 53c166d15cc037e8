// Any text read as a settings file: no crash, no hang, at most a hundred warning
// texts kept, and once a text has been read and written, reading and writing it
// again gives the same bytes (and reads without a warning). The one exception is a
// text without a single pair: it gives the full defaults, whose hotkeys stand in the
// order of their table and come back from the file in command order, so there the
// bytes settle one round later.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "settings/SettingsFile.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& first, const std::string& second) {
  std::fprintf(stderr, "%s\n--- first\n%s\n--- second\n%s\n", what, first.c_str(), second.c_str());
  std::abort();
}

// A file the writer made reads whole and without a warning; returns what the writer
// makes of it.
std::string ReadAndWrite(const std::string& written) {
  Settings again;
  SettingsWarnings warnings;
  const std::string failure = LoadSettingsText(written, again, warnings);
  if (!failure.empty()) Fail("a written file does not read", written, failure);
  if (!warnings.Empty()) Fail("a written file reads with a warning", written, warnings.Kept().front());
  return FormatSettingsFile(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  Settings read;  // as the program's own record and an import's start out
  SettingsWarnings warnings;
  const std::string failure = LoadSettingsText(text, read, warnings);
  if (warnings.Kept().size() > SettingsWarnings::kKept) Fail("too many warnings kept", text, "");
  if (warnings.Kept().size() != std::min(warnings.Count(), SettingsWarnings::kKept))
    Fail("warnings counted wrong", text, "");
  if (read.Workspaces.empty() || read.Workspaces.size() > 10) Fail("workspace count out of range", text, "");

  const std::string written = FormatSettingsFile(read);
  const std::string rewritten = ReadAndWrite(written);
  if (failure.empty()) {
    if (rewritten != written) Fail("reading and writing again changed the file", written, rewritten);
  } else {
    const std::string settled = ReadAndWrite(rewritten);
    if (settled != rewritten) Fail("the defaults never settle", rewritten, settled);
  }
  return 0;
}
