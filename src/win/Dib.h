// Bitmaps whose pixels the program reads and writes itself.
#pragma once

#include <windows.h>

namespace win {

// A 32-bit top-down device-independent bitmap, its pixels 0x00RRGGBB (or with an
// alpha byte on top) row by row from the top at *bits; nullptr for an empty size or
// when the system makes none.
HBITMAP CreateTopDownDib(int width, int height, DWORD** bits);

}  // namespace win
