#include "app/TextEncoding.h"

#include <windows.h>

#include <algorithm>

namespace {

// UTF-16 to the ANSI code page. Without best-fit mapping a character the code page
// lacks becomes the default character and is seen as lost, instead of turning
// silently into a look-alike.
AnsiText FromWide(const std::wstring& wide, bool lossless) {
  AnsiText result;
  result.lossless = lossless;
  if (wide.empty()) return result;
  const int length = static_cast<int>(wide.size());
  // The code page UTF-8 (a Windows option) takes no such flags and loses nothing.
  const bool utf8 = GetACP() == CP_UTF8;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* usedDefaultOut = utf8 ? nullptr : &usedDefault;
  const int size = WideCharToMultiByte(CP_ACP, flags, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) {
    result.lossless = false;
    return result;
  }
  result.text.resize(static_cast<size_t>(size));
  WideCharToMultiByte(CP_ACP, flags, wide.data(), length, &result.text[0], size, nullptr, usedDefaultOut);
  if (usedDefault) result.lossless = false;
  return result;
}

AnsiText FromUtf8(const char* data, size_t count) {
  if (count == 0) return AnsiText{};
  const int length = static_cast<int>(count);
  bool lossless = true;
  int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, data, length, nullptr, 0);
  DWORD flags = MB_ERR_INVALID_CHARS;
  if (size <= 0) {
    // Not UTF-8 after all: what can be read is read, and the file counts as damaged.
    lossless = false;
    flags = 0;
    size = MultiByteToWideChar(CP_UTF8, 0, data, length, nullptr, 0);
    if (size <= 0) return AnsiText{std::string(), false};
  }
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, flags, data, length, &wide[0], size);
  return FromWide(wide, lossless);
}

AnsiText FromUtf16(const char* data, size_t count, bool bigEndian) {
  std::wstring wide(count / 2, L'\0');
  for (size_t i = 0; i < wide.size(); ++i) {
    const unsigned char first = static_cast<unsigned char>(data[2 * i]);
    const unsigned char second = static_cast<unsigned char>(data[2 * i + 1]);
    wide[i] = static_cast<wchar_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  // An odd byte at the end is half a character.
  return FromWide(wide, count % 2 == 0);
}

bool StartsWith(const std::string& bytes, const char* mark, size_t length) {
  return bytes.size() >= length && bytes.compare(0, length, mark, length) == 0;
}

// Text with a byte above 127 that is UTF-8 throughout. ANSI text beyond ASCII
// almost never is: "B\xFCro" in Latin-1 has a lone lead byte.
bool IsUtf8BeyondAscii(const std::string& bytes) {
  const bool beyondAscii =
      std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
  return beyondAscii && MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                            static_cast<int>(bytes.size()), nullptr, 0) > 0;
}

}  // namespace

AnsiText ToAnsiCodePage(const std::string& bytes) {
  if (StartsWith(bytes, "\xEF\xBB\xBF", 3)) return FromUtf8(bytes.data() + 3, bytes.size() - 3);
  if (StartsWith(bytes, "\xFF\xFE", 2)) return FromUtf16(bytes.data() + 2, bytes.size() - 2, false);
  if (StartsWith(bytes, "\xFE\xFF", 2)) return FromUtf16(bytes.data() + 2, bytes.size() - 2, true);
  // What Notepad saves as UTF-8 by default carries no mark.
  if (IsUtf8BeyondAscii(bytes)) return FromUtf8(bytes.data(), bytes.size());
  return AnsiText{bytes, true};
}
