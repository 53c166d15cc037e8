#include "app/WorkspaceIcon.h"

#include <algorithm>

#include "win/Dib.h"
#include "win/Handles.h"

namespace {

constexpr uint32_t kFill = 0xFFFFFFFF;     // opaque white
constexpr uint32_t kOutline = 0xFF000000;  // opaque black
// Bold and open at small sizes; every system has it.
const char kNumberFace[] = "Tahoma";

// A 32-bit top-down bitmap selected into a memory device context.
class Surface {
 public:
  Surface(int width, int height)
      : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)), bitmap_(win::CreateTopDownDib(width, height, &bits_)) {
    if (dc_ && bitmap_) {
      previous_ = SelectObject(dc_, bitmap_);
    } else {
      bits_ = nullptr;
    }
  }
  ~Surface() {
    if (previous_) SelectObject(dc_, previous_);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  bool Ok() const { return previous_ != nullptr; }
  HDC dc() const { return dc_; }
  void Fill(COLORREF colour) {
    const RECT all{0, 0, width_, height_};
    win::Brush brush(CreateSolidBrush(colour));
    FillRect(dc_, &all, brush);
  }
  // The pixels as drawn so far, 0x00RRGGBB.
  const DWORD* Bits() const {
    GdiFlush();
    return bits_;
  }

 private:
  int width_, height_;
  DWORD* bits_ = nullptr;
  win::MemoryDC dc_;
  win::Bitmap bitmap_;
  HGDIOBJ previous_ = nullptr;
};

int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// The number's pixels in the largest bold font whose ink fits the picture with a
// pixel to spare on every side for the outline, centred; empty when none fits.
std::vector<uint8_t> NumberInk(const std::string& text, int width, int height) {
  // Room around the text, so that no part of a glyph falls off the canvas.
  const int canvasWidth = width * 3, canvasHeight = height * 3;
  Surface canvas(canvasWidth, canvasHeight);
  if (!canvas.Ok()) return {};
  for (int size = height + 4; size >= 5; --size) {
    // Without smoothing: a pixel is ink or not, and the outline rings it exactly.
    win::Font font(CreateFontA(-size, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, kNumberFace));
    if (!font) continue;
    canvas.Fill(RGB(0, 0, 0));
    {
      win::SelectScope select(canvas.dc(), font);
      SetBkMode(canvas.dc(), TRANSPARENT);
      SetTextColor(canvas.dc(), RGB(255, 255, 255));
      TextOutA(canvas.dc(), width, height, text.c_str(), static_cast<int>(text.size()));
    }
    const DWORD* bits = canvas.Bits();
    int left = canvasWidth, top = canvasHeight, right = -1, bottom = -1;
    for (int y = 0; y < canvasHeight; ++y) {
      for (int x = 0; x < canvasWidth; ++x) {
        if (Channel(bits[y * canvasWidth + x], 8) < 128) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    if (right < 0) return {};  // the font draws nothing
    const int inkWidth = right - left + 1, inkHeight = bottom - top + 1;
    if (inkWidth > width - 2 || inkHeight > height - 2) continue;
    const int dx = (width - inkWidth) / 2 - left, dy = (height - inkHeight) / 2 - top;
    std::vector<uint8_t> ink(static_cast<size_t>(width) * height, 0);
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        if (Channel(bits[y * canvasWidth + x], 8) >= 128) ink[(y + dy) * width + (x + dx)] = 1;
      }
    }
    return ink;
  }
  return {};
}

// The system's ANSI form of an em dash; a hyphen where the code page has none.
std::string AnsiDash() {
  char dash[8];
  BOOL usedDefault = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, 0, L"\x2014", 1, dash, sizeof(dash), nullptr, &usedDefault);
  if (n <= 0 || usedDefault) return "-";
  return std::string(dash, static_cast<size_t>(n));
}

}  // namespace

void PaintOutlinedInk(IconPicture& picture, const std::vector<uint8_t>& ink, uint32_t fill, uint32_t outline) {
  const int w = picture.width, h = picture.height;
  if (ink.size() != picture.argb.size() || picture.argb.size() != static_cast<size_t>(w) * h) return;
  auto inked = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && ink[y * w + x] != 0; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (inked(x, y)) {
        picture.argb[y * w + x] = fill;
        continue;
      }
      bool beside = false;
      for (int dy = -1; dy <= 1 && !beside; ++dy) {
        for (int dx = -1; dx <= 1 && !beside; ++dx) beside = inked(x + dx, y + dy);
      }
      if (beside) picture.argb[y * w + x] = outline;
    }
  }
}

IconPicture ReadIconPicture(HICON icon, int width, int height) {
  IconPicture picture;
  if (!icon || width <= 0 || height <= 0) return picture;
  // Drawn once over black and once over white: where the two differ, the icon lets
  // the background through, and by how much tells its transparency. This holds for
  // icons with a mask and for those with an alpha channel alike.
  Surface black(width, height), white(width, height);
  if (!black.Ok() || !white.Ok()) return picture;
  black.Fill(RGB(0, 0, 0));
  white.Fill(RGB(255, 255, 255));
  if (!DrawIconEx(black.dc(), 0, 0, icon, width, height, 0, nullptr, DI_NORMAL) ||
      !DrawIconEx(white.dc(), 0, 0, icon, width, height, 0, nullptr, DI_NORMAL)) {
    return picture;
  }
  const DWORD* over = black.Bits();
  const DWORD* under = white.Bits();
  picture.width = width;
  picture.height = height;
  picture.argb.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < picture.argb.size(); ++i) {
    int through = 0;
    for (int shift : {0, 8, 16}) through += std::max(0, Channel(under[i], shift) - Channel(over[i], shift));
    const int alpha = 255 - through / 3;
    if (alpha <= 0) {
      picture.argb[i] = 0;
      continue;
    }
    uint32_t pixel = static_cast<uint32_t>(alpha) << 24;
    for (int shift : {0, 8, 16}) {
      pixel |= static_cast<uint32_t>(std::min(255, Channel(over[i], shift) * 255 / alpha)) << shift;
    }
    picture.argb[i] = pixel;
  }
  return picture;
}

HICON MakeIcon(const IconPicture& picture) {
  const int w = picture.width, h = picture.height;
  if (w <= 0 || h <= 0 || picture.argb.size() != static_cast<size_t>(w) * h) return nullptr;
  DWORD* out = nullptr;
  win::Bitmap colour(win::CreateTopDownDib(w, h, &out));
  if (!colour) return nullptr;
  // The mask serves whatever draws without the alpha channel: set where the
  // picture is transparent, and there the colour is black.
  const int maskStride = ((w + 15) / 16) * 2;
  std::vector<uint8_t> mask(static_cast<size_t>(maskStride) * h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t pixel = picture.argb[y * w + x];
      const bool clear = (pixel >> 24) == 0;
      out[y * w + x] = clear ? 0 : pixel;
      if (clear) mask[y * maskStride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  win::Bitmap maskBitmap(CreateBitmap(w, h, 1, 1, mask.data()));
  if (!maskBitmap) return nullptr;
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmMask = maskBitmap;
  info.hbmColor = colour;
  return CreateIconIndirect(&info);  // copies both bitmaps
}

HICON MakeWorkspaceIcon(HICON programIcon, int width, int height, unsigned number) {
  IconPicture picture = ReadIconPicture(programIcon, width, height);
  if (picture.argb.empty()) return nullptr;
  const std::vector<uint8_t> ink = NumberInk(std::to_string(number), width, height);
  if (ink.empty()) return nullptr;
  PaintOutlinedInk(picture, ink, kFill, kOutline);
  return MakeIcon(picture);
}

std::string WorkspaceTrayTip(const std::string& workspaceName, size_t limit) {
  const std::string tip = "Quintessador " + AnsiDash() + " " + workspaceName;
  if (tip.size() < limit) return tip;
  // Cut between characters (a double-byte code page has two-byte ones) and say so.
  const char ellipsis[] = "...";
  const size_t room = limit > sizeof(ellipsis) ? limit - sizeof(ellipsis) : 0;
  const char* start = tip.c_str();
  const char* end = start;
  while (*end) {
    const char* next = CharNextA(end);
    if (static_cast<size_t>(next - start) > room) break;
    end = next;
  }
  return std::string(start, end) + ellipsis;
}
