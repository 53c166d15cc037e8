// A modal property sheet of pages made from dialog templates: OK and Cancel, no
// Apply button and no context help button, opened at a chosen start page. The
// sheet's own messages (PSM_*) come only from its pages and this thread: one
// posted, or sent by another thread or program, is dropped (several of them carry
// pointers the sheet would follow).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "win/PropertyPage.h"
#include "win/Subclass.h"

// The system's name for PropertySheetA would rename the class below; the program
// calls the function by its ANSI name.
#undef PropertySheet

namespace win {

class PropertySheet {
 public:
  explicit PropertySheet(std::string caption);
  virtual ~PropertySheet();
  PropertySheet(const PropertySheet&) = delete;
  PropertySheet& operator=(const PropertySheet&) = delete;

  // Appends a page; the caller keeps it alive as long as the sheet.
  void AddPage(PropertyPage& page);
  size_t PageCount() const { return pages_.size(); }
  // The page shown first, by position; out of range gives the first page.
  void SetStartPage(size_t index) { startPage_ = index; }

  // Runs the sheet modally, owned by owner. 1 or more when OK ended it; less when
  // it was cancelled, could not be shown (-1) or a quit message ended it (which is
  // then posted again for the loop outside).
  INT_PTR DoModal(HWND owner);

  // The sheet's window while it runs.
  HWND hwnd() const { return hwnd_; }
  bool IsOpen() const { return hwnd_ != nullptr && ::IsWindow(hwnd_); }
  // Ends the running sheet as its Cancel button does; its modal loop returns once
  // it has taken the next message (a modal dialog above it closes first). False
  // when it is not open.
  bool Cancel();

 protected:
  // The sheet's window exists, with its first page; before it is shown.
  virtual void OnInitialized() {}

 private:
  // Drops the sheet's messages that another thread sends.
  class ForeignMessageGuard : public Subclass {
   protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;
  };

  static int CALLBACK SheetCallback(HWND hwnd, UINT msg, LPARAM lParam);
  // Drops the sheet's messages that were posted, before any loop dispatches them.
  static LRESULT CALLBACK PostedMessageFilter(int code, WPARAM wParam, LPARAM lParam);

  std::string caption_;
  std::vector<PropertyPage*> pages_;
  size_t startPage_ = 0;
  HWND hwnd_ = nullptr;
  bool running_ = false;
  ForeignMessageGuard guard_;
};

// Whether a message is one of a property sheet's own (PSM_*).
bool IsPropertySheetMessage(UINT msg);

}  // namespace win
