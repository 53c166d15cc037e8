// Subclassing of an existing control: its messages reach HandleMessage first and
// go on to the control's own procedure unless handled.
#pragma once

#include <windows.h>

namespace win {

class Subclass {
 public:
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
  HWND hwnd_ = nullptr;
  WNDPROC original_ = nullptr;
};

}  // namespace win
