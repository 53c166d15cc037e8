// "Information window appearance": the two background colours, the font and its
// colour of the information window. Every change goes into the record at once and
// is reported to the page, which repaints its preview; the dialog's Cancel puts
// the record back as it was, and the settings sheet's OK or Cancel decide about
// what its OK keeps. It opens clear of the preview, so the preview stays in sight.
#pragma once

#include "app/DialogMixins.h"
#include "settings/Settings.h"
#include "settings_ui/ColorButton.h"
#include "win/Dialog.h"

// What the appearance dialog sends the page after each change (wParam, lParam 0).
constexpr UINT kAppearanceChanged = WM_USER + 1;

// The top-left corner for a box of this size that keeps it off avoid: below it,
// else above, right of or left of it, wholly in the work area; below it, pushed
// into the work area, when none of those fits.
POINT PlaceClearOf(SIZE box, const RECT& avoid, const RECT& workArea);

class AppearanceSettings : public win::Dialog, public DlgColorMixin<AppearanceSettings> {
 public:
  // page: the window told of every change; keepVisible: the screen rectangle the
  // dialog must not cover.
  AppearanceSettings(InformWindowSettings& record, HWND page, const RECT& keepVisible);

  CColorButton& FirstColorButton() { return first_; }
  CColorButton& SecondColorButton() { return second_; }
  CColorButton& FontColorButton() { return font_; }

 protected:
  INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  void OnInitDialog();
  void OnSelectFont();
  void StoreColors();
  void ReportChange();
  // Cancel: the record as the dialog found it, and the page told.
  void Revert();

  InformWindowSettings& record_;
  const InformWindowSettings original_;
  HWND page_;
  RECT keepVisible_;
  CColorButton first_, second_, font_;
};
