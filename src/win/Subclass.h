// Subclassing of an existing control: its messages reach HandleMessage first and
// go on to the control's own procedure unless handled.
#pragma once

#include <windows.h>

namespace win {

class Subclass {
 public:
  // A notification a parent hands back to the control it came from arrives at the
  // control's HandleMessage as kReflected + the message.
  static constexpr UINT kReflected = WM_USER + 0x1C00;
  // For a parent's WM_COMMAND and WM_DRAWITEM: when the control they come from is
  // subclassed here and answers the reflected message, true with its result.
  static bool Reflect(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

  Subclass() = default;
  virtual ~Subclass();
  Subclass(const Subclass&) = delete;
  Subclass& operator=(const Subclass&) = delete;

  bool Attach(HWND control);
  // Gives the control its own procedure back.
  void Detach();
  HWND hwnd() const { return hwnd_; }

 protected:
  virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
  LRESULT CallOriginal(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // HandleMessage, with nothing thrown through the system's frames.
  LRESULT HandleGuarded(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
  HWND hwnd_ = nullptr;
  WNDPROC original_ = nullptr;
};

}  // namespace win
