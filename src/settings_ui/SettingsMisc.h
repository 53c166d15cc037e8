// The "Miscellaneous" page: start the program at logon, and whether next and
// previous wrap around. The start box shows whether the user's start-up list has
// the program's entry; OK writes or removes the entry at once, and the flag of the
// working copy follows what the list then holds.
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
