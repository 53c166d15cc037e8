// The "Mouse Enhancement" page: the trigger key, the buttons that move, resize and
// roll a window and the wheel directions that maximize and minimize it, each in a
// sentence whose verb is bold. The lists are read into the working copy at OK only.
#pragma once

#include "app/DialogMixins.h"
#include "settings/Settings.h"
#include "settings_ui/MouseSettingsBase.h"
#include "win/Handles.h"
#include "win/PropertyPage.h"

class SettingsMouse : public win::PropertyPage,
                      public TitleFontSupport,
                      public MouseSettingsBase<SettingsMouse> {
 public:
  explicit SettingsMouse(Settings& working);

 protected:
  LONG OnApply() override;
  void OnInitDialog() override;
  void OnCommand(int id, int code) override;

 private:
  Settings& working_;
  win::Font plainFont_;  // copies of the page's dialog font for the sentence labels
  win::Font boldFont_;
};
