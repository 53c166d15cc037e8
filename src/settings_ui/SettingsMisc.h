// The "Miscellaneous" page: start the program at logon. At OK it sets the flag
// of the working copy and makes the user's start-up entry agree with it at once.
#pragma once

#include "settings/Settings.h"
#include "win/PropertyPage.h"

class SettingsMisc : public win::PropertyPage {
 public:
  explicit SettingsMisc(Settings& working);

 protected:
  LONG OnApply() override;
  INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  Settings& working_;
};
