// Modal and modeless dialogs from a template in the program's resources.
#pragma once

#include <windows.h>

namespace win {

// Messages whose result a dialog procedure returns directly instead of in
// DWLP_MSGRESULT.
bool DialogReturnsDirectly(UINT msg);

// What a dialog procedure returns for a message its handler did or did not handle
// with the given result (placing it in DWLP_MSGRESULT where the message wants that).
INT_PTR DialogProcAnswer(HWND hwnd, UINT msg, bool handled, INT_PTR result);

class Dialog {
 public:
  explicit Dialog(UINT templateId) : templateId_(templateId) {}
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Runs the dialog modally; returns the EndDialog result, or -1 when it could not be created.
  INT_PTR DoModal(HWND parent);
  // Creates the dialog modeless; nullptr on failure.
  HWND Create(HWND parent);
  bool Destroy();
  void EndDialog(INT_PTR result);

  HWND hwnd() const { return hwnd_; }
  bool IsWindow() const { return hwnd_ != nullptr && ::IsWindow(hwnd_); }
  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }

  // Centres over the parent when there is one, otherwise in the work area.
  void CenterWindow(HWND parent);

 protected:
  // Sets handled for every message it answers; the result is the message's result.
  virtual INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
  virtual void OnFinalMessage(HWND hwnd) {}

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  UINT templateId_;
  HWND hwnd_ = nullptr;
  bool modal_ = false;
};

}  // namespace win
