// "Information window appearance": the two background colours, the font and its
// colour of the information window. Every change goes into the record at once and
// is reported to the page, which repaints its preview; the settings sheet's OK or
// Cancel decide about them.
#pragma once

#include "app/DialogMixins.h"
#include "settings/Settings.h"
#include "settings_ui/ColorButton.h"
#include "win/Dialog.h"

// What the appearance dialog sends the page after each change (wParam, lParam 0).
constexpr UINT kAppearanceChanged = WM_USER + 1;

class AppearanceSettings : public win::Dialog, public DlgColorMixin<AppearanceSettings> {
 public:
  // page: the window told of every change.
  AppearanceSettings(InformWindowSettings& record, HWND page);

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

  InformWindowSettings& record_;
  HWND page_;
  CColorButton first_, second_, font_;
};
