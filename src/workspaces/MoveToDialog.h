// The workspace chooser: a small topmost window, driven by the keyboard, that moves
// one application window to another workspace. One tile per workspace with its
// number and name, the target highlighted, and the windows already on the
// highlighted workspace listed below; its header names the window it moves. It
// closes on a move, on Escape and as soon as it loses activation, and frees itself
// once its window is gone.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "win/Handles.h"
#include "win/Window.h"
#include "workspaces/MoveToLayout.h"

class VirtualDesktopPart;

class MoveToDialog : public win::Window {
 public:
  static constexpr char kClassName[] = "QsMoveToDialog";
  // Never an application window itself: a topmost tool window.
  static constexpr DWORD kStyle = WS_POPUP | WS_VISIBLE;
  static constexpr DWORD kExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;

  // Builds a chooser over the manager's workspaces, creates its window owned by
  // owner and shows it for the target. The chooser frees itself once its window is
  // destroyed: the pointer is good only while that window exists. nullptr when the
  // window could not be created. The manager must outlive the window.
  static MoveToDialog* Open(VirtualDesktopPart& desktops, HWND owner, HWND target);

  // Sizes, paints, places and activates the chooser for the window to move.
  void ShowFor(HWND window);

  unsigned SelectedIndex() const { return selected_; }
  // Each tile, number and name, client coordinates, as last painted.
  const std::vector<RECT>& TileRects() const { return tileRects_; }

 protected:
  win::WindowClass GetWindowClass() const override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;
  void OnFinalMessage(HWND hwnd) override;

 private:
  explicit MoveToDialog(VirtualDesktopPart& desktops);
  ~MoveToDialog() override;

  // The selection rules' view of now; false when the workspace on screen is not the
  // one the chooser opened on: the chooser is out of date.
  bool CurrentState(ChooserState& state) const;
  std::vector<int> NameWidths(HDC dc) const;

  void Paint();
  void MakeBackground();
  void DrawHeader(HDC dc);
  void DrawTiles(HDC dc, HPEN solid, HPEN dotted);
  void DrawWindowList(HDC dc);
  // The window's icon, asked for once per chooser and never waited for long.
  HICON IconOf(HWND window, DWORD deadline);

  // Carries out what the selection rules decided. Must be the last thing a handler
  // does: a move or a close destroys the window and frees the object.
  void Apply(const ChooserAction& action);
  void MoveTo(unsigned index);
  void Close();

  VirtualDesktopPart& desktops_;
  win::MemoryDC memory_;
  win::Bitmap frame_;  // the composed picture, selected into memory_
  std::unique_ptr<win::SelectScope> frameSelection_;
  win::Bitmap background_;  // the blended snapshot, made at the first paint
  int width_ = 0;
  int height_ = 0;
  RECT placed_{0, 0, 0, 0};  // screen rectangle the chooser is shown at
  win::Font titleFont_;
  win::Font tileFont_;
  win::Font hintFont_;
  unsigned selected_ = 0;
  HWND target_ = nullptr;
  bool closing_ = false;
  unsigned openedOn_ = 0;  // the workspace on screen when the chooser opened
  std::vector<RECT> tileRects_;
  std::map<HWND, HICON> icons_;  // borrowed from their windows, never destroyed
};
