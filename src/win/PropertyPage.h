// One page of a property sheet, made from a dialog template in the program's
// resources. The sheet's page notifications arrive as OnSetActive, OnKillActive
// and OnApply; every other message goes to HandleMessage as in a dialog.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace win {

class PropertyPage {
 public:
  PropertyPage(UINT templateId, std::string title);
  virtual ~PropertyPage();
  PropertyPage(const PropertyPage&) = delete;
  PropertyPage& operator=(const PropertyPage&) = delete;

  // The page record for the sheet; the sheet frees it. nullptr on failure.
  HPROPSHEETPAGE CreatePage();

  const std::string& Title() const { return title_; }
  // The page's window: from the first time its tab is shown until the sheet goes.
  HWND hwnd() const { return hwnd_; }
  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
  // The sheet the page is on, while its window exists.
  HWND Sheet() const { return hwnd_ ? GetParent(hwnd_) : nullptr; }

 protected:
  // The page is about to be shown (every time its tab is chosen).
  virtual void OnSetActive() {}
  // The user leaves the page (another tab, or OK); false keeps the user on it.
  virtual bool OnKillActive() { return true; }
  // OK was pressed: write the controls into the settings. PSNRET_NOERROR, or
  // PSNRET_INVALID / PSNRET_INVALID_NOCHANGEPAGE to keep the sheet open.
  virtual LONG OnApply() { return PSNRET_NOERROR; }
  // The page's controls exist (WM_INITDIALOG).
  virtual void OnInitDialog() {}
  // A control's command (WM_COMMAND): its identifier and notification code.
  virtual void OnCommand(int /*id*/, int /*code*/) {}
  // Sets handled for every message it answers; the result is the message's result.
  // By default WM_INITDIALOG goes to OnInitDialog and WM_COMMAND to OnCommand.
  virtual INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);

  // A tooltip with this text for a control of the page; call once the page exists.
  bool AddToolTip(int controlId, const char* text);
  // Gives the tooltip of a control AddToolTip was called for a new text.
  bool SetToolTipText(int controlId, const char* text);
  HWND ToolTip() const { return toolTip_; }

 private:
  static INT_PTR CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  INT_PTR OnNotify(const NMHDR& header, bool& handled);

  UINT templateId_;
  std::string title_;
  HWND hwnd_ = nullptr;
  HWND toolTip_ = nullptr;
};

}  // namespace win
