// Turns a push button of a dialog into a colour chooser: the button shows its
// colour as a swatch with a drop-down arrow, and a click opens a palette of 40
// named colours under it, with "Automatic" above and "More Colors..." (the system's
// colour dialog) below. Every step is reported to the parent as a notification.
// The parent hands the button's WM_DRAWITEM and WM_COMMAND back to it with
// win::Subclass::Reflect.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "settings_ui/ColorPalette.h"
#include "win/Subclass.h"

// The codes of the button's WM_NOTIFY, in the order they can come.
enum ColorPickerNotification : UINT {
  ColorSelChange = 0x8000,     // the button's colour changed
  ColorDropDown = 0x8001,      // the popup is about to open
  ColorCloseUp = 0x8002,       // the popup has closed
  ColorSelEndOk = 0x8003,      // the popup closed with a choice
  ColorSelEndCancel = 0x8004,  // the popup closed without one
};

struct ColorButtonNotification {
  NMHDR header;
  BOOL colorValid;
  COLORREF color;
};

class CColorButton : public win::Subclass {
 public:
  CColorButton();

  // Takes the button over and makes it owner-drawn.
  bool SubclassButton(HWND button);
  // Paints the button again, after currentColor was set.
  void Repaint();

  // The 16 custom colours of the colour dialog, shared by every button of the
  // process for its life; white at first.
  static COLORREF* CustomColors();

  uint32_t currentColor = ColorAutomatic;
  COLORREF defaultColor;  // what ColorAutomatic shows
  std::string defaultText = "Automatic";
  std::string customText = "More Colors...";
  bool popupActive = false;
  bool trackSelection = false;  // the colour follows the highlighted entry while the popup is open
  bool mouseOver = false;

  // Used by the popup while it is open.
  void Notify(UINT code, bool colorValid);
  COLORREF ShownColor() const;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  void OnDrawItem(const DRAWITEMSTRUCT& item);
  void OnClicked();
  // Runs the popup and, for "More Colors...", the colour dialog; true with a choice.
  bool Choose();
};
