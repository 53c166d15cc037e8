/*
 * Shows a topmost popup for moving one window to another workspace, with a tile per workspace, the
 * target's title and a list of the selected workspace's windows. ShowFor sizes the popup from the
 * workspace names, and Paint draws everything into the memory bitmap frame_. WM_PAINT only copies
 * that bitmap, so a change shows up after Paint and an invalidation. Key and mouse input becomes a
 * ChooserAction, which Apply carries out. The object lives on the heap and deletes itself with its
 * window's final message.
 */
#include "workspaces/MoveToDialog.h"

#include <windowsx.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "win/Dib.h"
#include "win/WindowRequests.h"
#include "workspaces/VirtualDesktopPart.h"

namespace {

const char kFace[] = "Trebuchet MS";
// The header names the window: Move "<title>" to:
const char kTitleStart[] = "Move \"";
const char kTitleEnd[] = "\" to:";
const char kUntitled[] = "Move the active window to:";
const char kHint[] = "Left, Right and Enter, or the workspace's digit";
const char kOverflow[] = "(...other applications...)";
const char kEmpty[] = "(there are no applications on this desktop)";

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kDarkGrey = RGB(60, 60, 60);
const COLORREF kTileFirst = RGB(255, 255, 255);
const COLORREF kTileSecond = RGB(179, 179, 179);
const COLORREF kSelectedFirst = RGB(153, 204, 255);
const COLORREF kSelectedSecond = RGB(51, 102, 255);
const COLORREF kTileText = RGB(0, 0, 0);
// Dimmed, yet legible on the lightest and on the darkest part of a tile.
const COLORREF kOnScreenText = RGB(112, 112, 112);
const COLORREF kSelectedText = RGB(255, 255, 255);
const COLORREF kWindowTitle = RGB(0, 0, 0);
const BYTE kGradientAlpha = 200;

// Other applications' windows are asked for their icons with a bound: one that does
// not answer at once gets its class's icon, and one paint never waits long in all.
const UINT kIconAnswerMs = 50;
const DWORD kIconBudgetMs = 100;

const UINT kNameFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
const UINT kRowFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

// A point is 1/72 inch, hence 720 for tenths. At 96 dpi, 130 gives 130 * 96 / 720 = 17 pixels; the
// minus sign asks for character height instead of cell height.
HFONT MakeFont(int tenthsOfPoints, int weight) {
  const win::WindowDC screen(nullptr);
  const int dpi = screen.Get() ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  LOGFONTA lf;
  std::memset(&lf, 0, sizeof(lf));
  lf.lfHeight = -MulDiv(tenthsOfPoints, dpi, 720);
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(lf.lfFaceName, kFace, LF_FACESIZE);
  return CreateFontIndirectA(&lf);
}

// GradientFill takes 16-bit channels with the 8-bit value in the high byte: 0xB3 becomes 0xB300.
COLOR16 Channel16(BYTE value) { return static_cast<COLOR16>(value << 8); }

TRIVERTEX Vertex(LONG x, LONG y, COLORREF colour) {
  TRIVERTEX v{};
  v.x = x;
  v.y = y;
  v.Red = Channel16(GetRValue(colour));
  v.Green = Channel16(GetGValue(colour));
  v.Blue = Channel16(GetBValue(colour));
  return v;
}

// Two triangles: the top-left corner in the first colour, the other three in the second.
void FillTile(HDC dc, const RECT& r, COLORREF first, COLORREF second) {
  TRIVERTEX v[4] = {Vertex(r.left, r.top, first), Vertex(r.right, r.top, second), Vertex(r.right, r.bottom, second),
                    Vertex(r.left, r.bottom, second)};
  // The vertices run clockwise from the top left, and both triangles share the diagonal from
  // vertex 0 to vertex 2.
  GRADIENT_TRIANGLE mesh[2] = {{0, 1, 2}, {0, 2, 3}};
  GradientFill(dc, v, 4, mesh, 2, GRADIENT_FILL_TRIANGLE);
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

void Text(HDC dc, const std::string& text, RECT rect, UINT format) {
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

int TextWidth(HDC dc, const std::string& text) {
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// The window's title without waiting on its thread. For a window of another process
// the system hands out the stored title without a message; inside this process
// GetWindowText would send one, so windows of other threads here are read from
// the store as well.
std::string TitleOf(HWND window) {
  DWORD process = 0;
  const DWORD thread = GetWindowThreadProcessId(window, &process);
  char text[260] = "";
  // A window of the calling thread can take the GetWindowText path: its procedure is called
  // directly, with no other thread to wait for.
  if (process == GetCurrentProcessId() && thread != GetCurrentThreadId()) {
    const int length = win::WindowTextNoWait(window, text, sizeof(text));
    return std::string(text, length);
  }
  const int length = GetWindowTextA(window, text, sizeof(text));
  return std::string(text, length > 0 ? length : 0);
}

HICON AskIcon(HWND window, WPARAM which, bool& answering) {
  DWORD_PTR icon = 0;
  // A return of 0 means failure or timeout, and clearing answering spares the window a second
  // question. A null icon with a non-zero return is still an answer. SMTO_BLOCK keeps other
  // threads' sent messages from re-entering the paint during the wait.
  if (!SendMessageTimeoutA(window, WM_GETICON, which, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kIconAnswerMs, &icon)) {
    answering = false;
    return nullptr;
  }
  return reinterpret_cast<HICON>(icon);
}

// The signed difference survives the tick count's wrap: with now at 0xFFFFFFF0 and the deadline at
// 0x10 it is -32, so time is left.
bool Before(DWORD deadline) { return static_cast<LONG>(GetTickCount() - deadline) < 0; }

// The background gradient's colour in row y, as 0x00RRGGBB.
DWORD BackgroundGradient(int y, int height) {
  // Runs from top in row 0 to bottom in the last row: from 60 to 255 over 101 rows, row 50 gets 60
  // + 195 * 50 / 100 = 157. A height of 1 divides by 1, not by 0.
  auto channel = [&](int top, int bottom) { return top + (bottom - top) * y / (height > 1 ? height - 1 : 1); };
  const int r = channel(GetRValue(kDarkGrey), GetRValue(kWhite));
  const int g = channel(GetGValue(kDarkGrey), GetGValue(kWhite));
  const int b = channel(GetBValue(kDarkGrey), GetBValue(kWhite));
  return static_cast<DWORD>(r << 16 | g << 8 | b);
}

// The gradient over the picture at constant opacity, in one pass over its pixels.
void BlendGradientOver(DWORD* bits, int width, int height) {
  // The weights 200 and 55 add up to 255, so a result cannot exceed a byte. The 127 added below
  // rounds to nearest: 60 over 255 gives (12000 + 127 + 14025) / 255 = 102.
  const unsigned over = kGradientAlpha, under = 255 - kGradientAlpha;
  for (int y = 0; y < height; ++y) {
    const DWORD g = BackgroundGradient(y, height);
    const unsigned gr = (g >> 16 & 0xFF) * over + 127, gg = (g >> 8 & 0xFF) * over + 127, gb = (g & 0xFF) * over + 127;
    DWORD* row = bits + y * width;
    for (int x = 0; x < width; ++x) {
      const DWORD p = row[x];
      row[x] = ((gr + (p >> 16 & 0xFF) * under) / 255) << 16 | ((gg + (p >> 8 & 0xFF) * under) / 255) << 8 |
               (gb + (p & 0xFF) * under) / 255;
    }
  }
}

}  // namespace

constexpr char MoveToDialog::kClassName[];

MoveToDialog::MoveToDialog(VirtualDesktopPart& desktops)
    : desktops_(desktops),
      titleFont_(MakeFont(130, FW_BOLD)), tileFont_(MakeFont(105, 0)), hintFont_(MakeFont(90, 0)) {}

MoveToDialog::~MoveToDialog() = default;

// The caller does not own the result: the pointer is dead once the window has been destroyed.
// Returns nullptr when no window could be made.
MoveToDialog* MoveToDialog::Open(VirtualDesktopPart& desktops, HWND owner, HWND target) {
  MoveToDialog* chooser = new MoveToDialog(desktops);
  // The system default place and size of a popup: empty, at the origin. ShowFor
  // gives it its own and shows it there: made visible only then, it comes up in
  // one step instead of empty first and then resized.
  const RECT none{0, 0, 0, 0};
  if (!chooser->Create(owner, none, nullptr, kStyle & ~WS_VISIBLE, kExStyle)) {
    delete chooser;
    return nullptr;
  }
  chooser->ShowFor(target);
  ShowWindow(chooser->hwnd(), SW_SHOW);
  return chooser;
}

win::WindowClass MoveToDialog::GetWindowClass() const {
  return win::WindowClass{kClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, IDC_ARROW,
                          reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))};
}

// False when another workspace has come on screen since ShowFor; state is then left untouched and
// the caller closes the chooser.
bool MoveToDialog::CurrentState(ChooserState& state) const {
  if (desktops_.CurrentIndex() != openedOn_) return false;
  state = ChooserState{selected_, desktops_.CurrentIndex(), desktops_.WorkspaceCount()};
  return true;
}

// Holds one entry per workspace, 0 for one that cannot be fetched, so that index i means the same
// workspace here, in the layout and in tileRects_. ShowFor and DrawTiles both lay out from these
// widths, which keeps the popup's size and its tiles in agreement.
std::vector<int> MoveToDialog::NameWidths(HDC dc) const {
  std::vector<int> widths;
  win::SelectScope font(dc, tileFont_.Get());
  for (unsigned i = 0; i < desktops_.WorkspaceCount(); ++i) {
    const Workspace* workspace = desktops_.GetWorkspace(i);
    widths.push_back(workspace ? TextWidth(dc, workspace->name) : 0);
  }
  return widths;
}

void MoveToDialog::ShowFor(HWND window) {
  const unsigned current = desktops_.CurrentIndex();
  selected_ = FirstChooserSelection(current, desktops_.WorkspaceCount());
  closing_ = false;
  target_ = window;
  openedOn_ = current;
  // Paint makes a background when there is none, so this reset brings a fresh picture of the
  // screen for this showing. Clearing the icons lets each window be asked anew.
  background_.Reset();
  icons_.clear();

  {
    const win::WindowDC dc(hwnd());
    // The old selection ends before its DC and bitmap are replaced, because GDI does not delete a
    // bitmap that is still selected into a DC.
    frameSelection_.reset();
    memory_.Reset(CreateCompatibleDC(dc));
    const ChooserLayout layout = LayoutChooser(NameWidths(dc));
    width_ = layout.width;
    height_ = layout.height;
    DWORD* bits = nullptr;
    frame_.Reset(win::CreateTopDownDib(width_, height_, &bits));
    frameSelection_ = std::make_unique<win::SelectScope>(memory_, frame_.Get());
  }
  // The whole primary screen stands in if the work area cannot be read.
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const POINT at = PlaceChooser(width_, height_, work);
  placed_ = RECT{at.x, at.y, at.x + width_, at.y + height_};

  // Needs the sizes, frame_ and placed_ from above: the background is copied from the screen area
  // placed_ names, while the chooser is not yet on it.
  Paint();
  // On the screen first, then activated: the picture does not wait for the
  // activation's round of messages.
  SetWindowPos(hwnd(), HWND_TOPMOST, at.x, at.y, width_, height_, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // Sends the pending WM_PAINT now instead of leaving it until the queue is empty.
  UpdateWindow(hwnd());
  SetForegroundWindow(hwnd());
  SetActiveWindow(hwnd());
  SetFocus(hwnd());
}

void MoveToDialog::MakeBackground() {
  DWORD* bits = nullptr;
  background_.Reset(win::CreateTopDownDib(width_, height_, &bits));
  if (!background_) return;
  const win::WindowDC screen(nullptr);
  const win::MemoryDC dc(CreateCompatibleDC(screen));
  if (!dc) return;
  {
    // The screen behind the chooser, as much of it as is on the screen; the rest
    // shows the gradient alone.
    const win::SelectScope select(dc, background_.Get());
    // The virtual screen spans all monitors; its left and top are negative when a monitor lies
    // left of or above the primary one.
    const RECT screenRect{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                          GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                          GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    RECT shown{0, 0, 0, 0};
    IntersectRect(&shown, &placed_, &screenRect);
    if (!EqualRect(&shown, &placed_)) {
      // Blending the gradient over itself changes nothing, as (g * 255 + 127) / 255 is g again, so
      // whatever the copy below does not cover ends up as plain gradient.
      for (int y = 0; y < height_; ++y) {
        std::fill(bits + y * width_, bits + (y + 1) * width_, static_cast<DWORD>(BackgroundGradient(y, height_)));
      }
    }
    if (!IsRectEmpty(&shown)) {
      // The offset keeps the picture in register with the screen: with placed_.left at -10 and
      // shown.left at 0, copying starts at x = 10 of the bitmap.
      BitBlt(dc, shown.left - placed_.left, shown.top - placed_.top, shown.right - shown.left, shown.bottom - shown.top,
             screen, shown.left, shown.top, SRCCOPY);
    }
    // GDI may batch its calls; the copy has to be complete before the blend reads and writes the
    // pixels directly.
    GdiFlush();
  }
  BlendGradientOver(bits, width_, height_);
  // Behind the tiles the blended picture is replaced by the opaque gradient. The rows are clamped
  // to the bitmap, so a band reaching below the popup writes nothing past its end.
  const RECT band = ChooserTileBand(width_);
  for (int y = std::max(0, static_cast<int>(band.top)); y < std::min(height_, static_cast<int>(band.bottom)); ++y) {
    std::fill(bits + y * width_ + band.left, bits + y * width_ + band.right, BackgroundGradient(y, height_));
  }
}

void MoveToDialog::Paint() {
  HDC dc = memory_.Get();
  if (!dc || !frame_) return;
  // Kept for later paints of the same showing: by then the chooser is on screen and would be in
  // its own picture.
  if (!background_) MakeBackground();
  if (background_) {
    const win::MemoryDC source(CreateCompatibleDC(dc));
    const win::SelectScope select(source, background_.Get());
    BitBlt(dc, 0, 0, width_, height_, source, 0, 0, SRCCOPY);
  }

  // Both pens are declared before the SelectScope, so they are destroyed after it has ended and
  // are no longer selected by then.
  const win::Pen solid(CreatePen(PS_SOLID, 2, kWhite));
  const win::Pen dotted(CreatePen(PS_DOT, 1, kWhite));
  const win::SelectScope pen(dc, solid.Get());
  // The frame.
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, width_ - 1, 1);
  LineTo(dc, width_ - 1, height_ - 1);
  LineTo(dc, 0, height_ - 1);
  LineTo(dc, 1, 1);

  SetBkMode(dc, TRANSPARENT);
  DrawHeader(dc);
  Line(dc, kChooserMargin, kChooserTitleLineY, width_ - kChooserMargin, kChooserTitleLineY);
  {
    const win::SelectScope font(dc, hintFont_.Get());
    SetTextColor(dc, kDarkGrey);
    Text(dc, kHint, ChooserHintRect(width_), DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    Line(dc, kChooserMargin, kChooserHintLineY, width_ - kChooserMargin, kChooserHintLineY);
  }
  DrawTiles(dc, solid.Get(), dotted.Get());
  DrawWindowList(dc);
}

void MoveToDialog::DrawHeader(HDC dc) {
  // The header and the window list each get a budget of their own. Icons are remembered, so later
  // paints of the same showing do not ask again.
  const DWORD deadline = GetTickCount() + kIconBudgetMs;
  if (HICON icon = IconOf(target_, deadline)) {
    const RECT cell = ChooserIconRect();
    DrawIconEx(dc, cell.left, cell.top, icon, kChooserIconSize, kChooserIconSize, 0, nullptr, DI_NORMAL);
  }
  const win::SelectScope font(dc, titleFont_.Get());
  SetTextColor(dc, kWhite);
  const RECT rect = ChooserTitleRect(width_);
  const std::string title = TitleOf(target_);
  std::string line = kUntitled;
  if (!title.empty()) {
    // The title gives way, the words around it stay.
    const int room = (rect.right - rect.left) - TextWidth(dc, std::string(kTitleStart) + kTitleEnd);
    // Measured with the title font selected above, since widths depend on the font in the DC. If
    // the line has 400 pixels and the fixed words take 90, the title gets 310.
    line = kTitleStart + FitText(title, room, [dc](const std::string& text) { return TextWidth(dc, text); }) + kTitleEnd;
  }
  Text(dc, line, rect, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void MoveToDialog::DrawTiles(HDC dc, HPEN solid, HPEN dotted) {
  // Rebuilt in workspace order on each paint; mouse messages are hit-tested against these
  // rectangles, so they always match the tiles drawn last.
  tileRects_.clear();
  const unsigned current = desktops_.CurrentIndex();
  const win::SelectScope font(dc, tileFont_.Get());
  const ChooserLayout layout = LayoutChooser(NameWidths(dc));
  for (unsigned i = 0; i < layout.tiles.size(); ++i) {
    const ChooserTile& tile = layout.tiles[i];
    const bool selected = i == selected_;
    const COLORREF first = selected ? kSelectedFirst : kTileFirst;
    const COLORREF second = selected ? kSelectedSecond : kTileSecond;
    // Selection wins over being on screen: a tile that is both gets the selected text colour.
    SetTextColor(dc, selected ? kSelectedText : i == current ? kOnScreenText : kTileText);
    FillTile(dc, tile.numberBox, first, second);
    FillTile(dc, tile.nameBox, first, second);
    char number[16];
    // Workspaces count from 0 inside and from 1 on the tiles.
    std::snprintf(number, sizeof(number), "%u", i + 1);
    Text(dc, number, tile.numberBox, kNameFormat);
    const Workspace* workspace = desktops_.GetWorkspace(i);
    if (workspace) Text(dc, workspace->name, tile.nameBox, kNameFormat);
    if (selected) {
      SelectObject(dc, dotted);
      Line(dc, tile.numberBox.left, kChooserMarkAboveY, tile.numberBox.right, kChooserMarkAboveY);
      Line(dc, tile.nameBox.left, kChooserMarkBelowY, tile.nameBox.right, kChooserMarkBelowY);
      // Takes the dotted pen out of the DC again, so that Paint can delete it and the next tile
      // starts with the solid one.
      SelectObject(dc, solid);
    }
    tileRects_.push_back(tile.whole);
  }
}

void MoveToDialog::DrawWindowList(HDC dc) {
  const Workspace* workspace = desktops_.GetWorkspace(selected_);
  if (!workspace) return;
  const win::SelectScope font(dc, hintFont_.Get());

  // Its own windows and the sticky ones, ascending by handle, each once; windows
  // that are gone take no row.
  const WindowList own = desktops_.WindowsOf(selected_);
  const std::set<HWND> sticky = desktops_.StickyWindows();
  std::set<HWND> listed(own.begin(), own.end());
  listed.insert(sticky.begin(), sticky.end());
  // A first layout for all handles tells how many rows fit. The loop then stops early: with 5 rows
  // it ends at the sixth living window.
  const size_t fit = LayoutChooserList(width_, height_, listed.size()).rows.size();
  std::vector<HWND> alive;
  for (HWND window : listed) {
    if (alive.size() > fit) break;  // one more than fits brings the overflow line
    if (::IsWindow(window)) alive.push_back(window);
  }
  // Laid out again for the living windows alone, because handles that are gone must not take rows
  // or bring the overflow line.
  const ChooserList list = LayoutChooserList(width_, height_, alive.size());
  const DWORD deadline = GetTickCount() + kIconBudgetMs;
  SetTextColor(dc, kWindowTitle);
  for (size_t i = 0; i < list.rows.size(); ++i) {
    const RECT& row = list.rows[i];
    if (HICON icon = IconOf(alive[i], deadline)) {
      DrawIconEx(dc, kChooserMargin, row.top, icon, kChooserIconSize, kChooserIconSize, 0, nullptr, DI_NORMAL);
    }
    Text(dc, TitleOf(alive[i]), row, kRowFormat | DT_END_ELLIPSIS);
  }
  if (list.overflow) {
    SetTextColor(dc, kDarkGrey);
    Text(dc, kOverflow, list.overflowRow, kRowFormat);
  }
  // Sticky windows do not count here: a workspace without windows of its own gets this text even
  // when sticky ones are listed.
  if (own.empty()) {
    SetTextColor(dc, kDarkGrey);
    Text(dc, kEmpty, ChooserEmptyTextRect(width_, height_), DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

// Tries the window's small icon, its big one, then the class's small and big ones. The deadline is
// checked once, before the first question, so a window begun just in time may still use two waits
// of 50 ms.
HICON MoveToDialog::IconOf(HWND window, DWORD deadline) {
  const auto known = icons_.find(window);
  if (known != icons_.end()) return known->second;
  bool answering = Before(deadline);
  HICON icon = nullptr;
  if (answering) icon = AskIcon(window, ICON_SMALL, answering);
  if (!icon && answering) icon = AskIcon(window, ICON_BIG, answering);
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICONSM));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICON));
  // A null result is stored too, so a window without any icon is not asked again at each change of
  // selection.
  icons_[window] = icon;
  return icon;
}

void MoveToDialog::Apply(const ChooserAction& action) {
  switch (action.verb) {
    case ChooserVerb::Nothing:
      return;
    case ChooserVerb::Select:
      // The new selection changes the tiles and the window list, so the whole frame is redrawn
      // before WM_PAINT is asked to copy it.
      selected_ = action.index;
      Paint();
      InvalidateRect(hwnd(), nullptr, FALSE);
      return;
    case ChooserVerb::Move:
      // Moving and closing both destroy the window and with it this object, so no member may be
      // used after either call, here or in HandleMessage.
      MoveTo(action.index);
      return;
    case ChooserVerb::Close:
      Close();
      return;
  }
}

void MoveToDialog::MoveTo(unsigned index) {
  closing_ = true;
  // Local copies, because the window and this object may already be gone when the move returns;
  // the IsWindow check then skips a second destroy.
  const HWND self = hwnd();
  const HWND target = target_;
  // Hidden first: the deactivation this brings is not a close, closing_ is set.
  ShowWindow(self, SW_HIDE);
  desktops_.MoveWindowTo(index, target);
  // Nothing of this object is touched from here on: destroying frees it.
  if (::IsWindow(self)) DestroyWindow(self);
}

void MoveToDialog::Close() {
  // Set before destroying: losing activation sends WM_ACTIVATE, which would otherwise call Close
  // again from within.
  closing_ = true;
  DestroyWindow(hwnd());
}

LRESULT MoveToDialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (msg) {
    case WM_KEYDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      handled = true;
      ChooserState state{};
      if (!CurrentState(state)) {
        // The workspace on screen changed under the chooser: its picture is wrong.
        Close();
        return 0;
      }
      // Only meaningful for the mouse messages; for WM_KEYDOWN lParam carries key data and the
      // point goes unused. The signed macros keep negative coordinates intact.
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (msg == WM_KEYDOWN) {
        Apply(ChooserKey(state, static_cast<unsigned>(wParam)));
      } else if (msg == WM_MOUSEMOVE) {
        // Client coordinates can be tested against tileRects_ directly, as WM_PAINT copies the
        // frame unscaled to the client origin.
        Apply(ChooserHover(state, HitChooserTile(tileRects_, point)));
      } else {
        Apply(ChooserClick(state, HitChooserTile(tileRects_, point)));
      }
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE && !closing_) {
        handled = true;
        Close();
      }
      return 0;
    case WM_ERASEBKGND:
      // The frame covers everything; erasing first would only flash the class brush.
      handled = true;
      return 1;
    case WM_PAINT: {
      handled = true;
      // Made even when there is no frame to copy: without BeginPaint the area stays invalid and
      // WM_PAINT keeps coming.
      const win::PaintDC dc(hwnd());
      RECT clip{0, 0, 0, 0};
      GetClipBox(dc, &clip);
      if (memory_) {
        BitBlt(dc, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, memory_, clip.left, clip.top,
               SRCCOPY);
      }
      return 0;
    }
    default:
      return 0;
  }
}

// Relies on the object having been made with new, as Open does; a chooser on the stack would break
// here.
void MoveToDialog::OnFinalMessage(HWND) { delete this; }
