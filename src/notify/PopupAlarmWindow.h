// A small borderless popup above all windows: one line of text centred on a
// two-colour vertical gradient (or a plain colour with a frame). It stays for a
// display time, then fades out and hides itself. While the cursor is on it, it is
// opaque and does not count down; leaving restarts the countdown. It can be
// dragged, and a dragged position is remembered for all popups of the process.
#pragma once

#include <windows.h>

#include <string>

#include "win/Handles.h"
#include "win/Window.h"

// A font of this face and logical height (> 0: cell height), the rest default.
HFONT CreatePopupFont(const std::string& faceName, int height, bool bold, bool italic, bool underline);

class PopupAlarmWindow : public win::Window {
 public:
  PopupAlarmWindow();
  ~PopupAlarmWindow() override;

  // Creates the window hidden (no owner, empty rectangle, no title).
  HWND CreateHidden();

  // Replaces the font; height is a logical-font height (> 0: cell height).
  void SetFont(const std::string& faceName, int height, bool bold, bool italic, bool underline);
  // Sizes and places the window for the text and shows it with a fresh countdown.
  // Throws std::runtime_error when the window has not been created.
  void Show(const std::string& newText);
  // Shows newText when the window gets kShowPending with wParam serial (or a later
  // one), or after boundMs, whichever comes first; a newer Show or hiding drops it.
  void ShowOnSignal(const std::string& newText, unsigned serial, UINT boundMs);
  static constexpr UINT kShowPending = WM_APP + 1;
  // Stops the countdown and hides the window, if it exists.
  void HideNow();
  // Paints the background into rect and then the content; needs no window.
  void PaintBackground(HDC dc, const RECT& rect);

  // The window's place and size in screen coordinates.
  virtual RECT CalcWindowRect();
  // The foreground, painted over the background.
  virtual void DrawContent(HDC dc, const RECT& rect);
  // Called by Show once the window is placed, just before it becomes visible.
  virtual void BeforeShow() {}

  bool rememberDragPosition = true;  // dragging updates the shared remembered position
  bool fading = true;                // fade out at the end; translucent while shown
  int showTimeMs = 1500;
  bool dragging = false;
  std::string text;
  win::Font font;
  int placement = 1;  // 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right, 4 centre
  POINT dragStart{};  // client coordinates of the press that started the drag
  BYTE alpha = 0;     // current opacity while fading
  bool pending = false;  // a ShowOnSignal waits
  unsigned pendingSerial = 0;
  std::string pendingText;
  // Each may be ColorAutomatic: the popup's own colour below is drawn then.
  static constexpr COLORREF kFirstColor = RGB(255, 255, 255);
  static constexpr COLORREF kSecondColor = RGB(51, 102, 204);
  static constexpr COLORREF kFontColor = RGB(0, 0, 0);
  COLORREF firstColor = kFirstColor;
  COLORREF secondColor = kSecondColor;
  COLORREF fontColor = kFontColor;
  bool gradient = true;

  // The last dragged position, shared by every popup of the process.
  static bool hasRememberedPosition;
  static RECT rememberedRect;

  static constexpr UINT_PTR kDisplayTimer = 0;
  static constexpr UINT_PTR kFadeTimer = 1;
  static constexpr UINT_PTR kPendingTimer = 2;
  static constexpr UINT kFadeIntervalMs = 150;
  // Made without WS_VISIBLE: created visible, it would be shown and activated for
  // a moment before the hiding, taking the focus from the user's window.
  static constexpr DWORD kStyle = WS_POPUP;
  static constexpr DWORD kExStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  static constexpr UINT kClassStyle = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;

 protected:
  win::WindowClass GetWindowClass() const override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

  void KillTimers();
  void ShowPending();
  void SetOpacity(BYTE level);

 private:
  // Translucent when it will fade, opaque otherwise.
  void SetShownOpacity();
  void OnTimer(UINT_PTR id);
  void OnMouseMove(POINT cursor);
  void OnMouseLeave();
};
