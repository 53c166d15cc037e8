#include "app/DialogMixins.h"

#include <cstring>

TitleFontSupport::TitleFontSupport() {
  LOGFONTA lf{};
  {
    const win::WindowDC screen(nullptr);
    // 80 tenths of a point for the screen's vertical resolution.
    lf.lfHeight = -MulDiv(80, GetDeviceCaps(screen, LOGPIXELSY), 720);
  }
  lf.lfWeight = FW_BOLD;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(lf.lfFaceName, "Tahoma");
  titleFont_.Reset(CreateFontIndirectA(&lf));
}
