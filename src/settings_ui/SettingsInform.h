// The "Information Window" page: whether the information window is shown, where,
// how long and with or without fading, and a live example of its look painted by
// the window's own painting code. Its controls write the record at every change,
// and the slider's time is shown beside it; a button opens the appearance dialog
// for colours and font.
#pragma once

#include <string>

#include "app/DialogMixins.h"
#include "notify/PopupAlarmWindow.h"
#include "settings/Settings.h"
#include "settings_ui/PlacementPicture.h"
#include "win/Handles.h"
#include "win/PropertyPage.h"

// A display time as the page shows it beside its slider: "1 second", "1.5 seconds",
// to the nearest tenth.
std::string DisplayTimeText(int ms);

class SettingsInform : public win::PropertyPage, public TitleFontSupport {
 public:
  explicit SettingsInform(Settings& working);

  // The places on the picture, in page client coordinates, once the page exists.
  const PlacementRectangles& Placements() const { return placementRects_; }
  const RECT& PreviewRect() const { return previewRect_; }

 protected:
  LONG OnApply() override;
  INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  void OnInitDialog();
  void OnPaint();
  void OnLeftButtonDown(POINT point);
  // Every child but the check box follows it.
  void EnableByCheckBox();
  // The controls into the record, the record into the preview and the tooltip.
  void ReadBack();
  void ReportChange();
  RECT ControlRect(int id) const;

  InformWindowSettings& record_;
  PopupAlarmWindow preview_;  // never created: it only paints
  RECT previewRect_{};
  RECT pictureRect_{};
  win::Bitmap picture_;
  PlacementRectangles placementRects_{};
};
