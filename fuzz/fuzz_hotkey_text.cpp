// Any text read as a stored hotkey: no crash, no hang; a text that reads names a
// key, and the stored text written for that key reads back to the same key and
// modifiers. A text that does not read leaves the hotkey as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "settings/HotkeyText.h"
#include "settings/KeyNames.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s: \"%s\"\n", what, text.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  Hotkey hotkey;
  hotkey.command = 11;
  if (!ParseHotkeyText(text, hotkey)) {
    if (hotkey.key != 0 || hotkey.modifiers != 0 || hotkey.command != 11) Fail("a refused text changed the hotkey", text);
  } else {
    if (hotkey.key == 0) Fail("a read text gave no key", text);
    if (hotkey.modifiers & ~(ModAlt | ModCtrl | ModShift | ModWin)) Fail("unknown modifier bits", text);
    const std::string stored = HotkeyFileText(hotkey.key, hotkey.modifiers);
    Hotkey back;
    if (!ParseHotkeyText(stored, back)) Fail("the stored text does not read", stored);
    if (back.key != hotkey.key || back.modifiers != hotkey.modifiers) Fail("the stored text reads otherwise", stored);
    if (HotkeyDisplayText(hotkey.key, hotkey.modifiers).empty()) Fail("no display text", text);
  }

  // A name of the key table names its key and nothing else.
  if (const uint8_t code = KeyCodeFromName(text)) {
    if (KeyName(code, false) != text) Fail("a key name does not name its key", text);
  }
  return 0;
}
