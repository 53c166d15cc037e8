/*
 * Creates a DIB section, bitmap memory the caller can address directly; the caller owns the bitmap
 * and frees it with DeleteObject.
 */
#include "win/Dib.h"

namespace win {

HBITMAP CreateTopDownDib(int width, int height, DWORD** bits) {
  *bits = nullptr;
  if (width <= 0 || height <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // Negative means top-down: pixel (x, y) is (*bits)[y * width + x].
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (bitmap) *bits = static_cast<DWORD*>(pixels);
  return bitmap;
}

}  // namespace win
