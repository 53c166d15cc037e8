// The text of a file as the settings reader takes it: 8-bit text in the system's
// ANSI code page. Editors also save UTF-8, with a byte-order mark or without
// one, and UTF-16 (Notepad's "Unicode"); such text is converted, and the mark
// dropped.
#pragma once

#include <string>

struct AnsiText {
  std::string text;
  // False when some of it could not be held in the code page (it then stands as
  // "?") or the bytes were not the encoding their mark named.
  bool lossless = true;
};

// UTF-8 after its mark EF BB BF, UTF-16 after FF FE (little-endian) or FE FF
// (big-endian), and text without a mark that holds bytes above 127 and is valid
// UTF-8 throughout; any other bytes are ANSI text already and come back unchanged.
AnsiText ToAnsiCodePage(const std::string& bytes);
