// Base of the program's own windows: registers the window class once, routes
// messages to HandleMessage and calls OnFinalMessage after the last one.
#pragma once

#include <windows.h>

namespace win {

struct WindowClass {
  const char* name;
  UINT style = 0;
  LPCSTR cursor = IDC_ARROW;      // a system cursor
  HBRUSH background = nullptr;    // e.g. (HBRUSH)(COLOR_WINDOW + 1)
};

class Window {
 public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND Create(HWND parent, const RECT& rect, const char* title, DWORD style, DWORD exStyle,
              HMENU menuOrId = nullptr);
  // Destroys the window if it exists; true when it did.
  bool Destroy();

  HWND hwnd() const { return hwnd_; }
  bool IsWindow() const { return hwnd_ != nullptr && ::IsWindow(hwnd_); }

 protected:
  // For a window whose end ends the program: WM_DESTROY and WM_NCDESTROY reach it
  // only from its own Destroy. The system sends them no other way, so one sent by
  // another program or posted is dropped, and the window and its object stay.
  void EndOnlyThroughDestroy() { endOnlyThroughDestroy_ = true; }

  // The class this window is created with; registered on first use.
  virtual WindowClass GetWindowClass() const = 0;
  // Sets handled for every message it answers; the rest go to DefWindowProc.
  virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
  // After WM_NCDESTROY; the object is detached from its window then and may free itself.
  virtual void OnFinalMessage(HWND hwnd) {}

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
  bool endOnlyThroughDestroy_ = false;
  bool destroying_ = false;  // Destroy is under way
};

}  // namespace win
