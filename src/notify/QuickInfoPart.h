// The feature part "QuickInfo": owns the quick help card, shows it on a single
// tray click and hides it when settings change or the settings command ran.
#pragma once

#include "app/IApplicationPart.h"
#include "notify/QuickInfoWindow.h"

class QuickInfoPart : public IApplicationPart {
 public:
  // Creates the card's window on first use, then shows it with fresh rows.
  void Show();

  void Stop() override;
  void ApplySettings(const Settings& current, const Settings& updated) override;
  void OnCommandExecuted(const BaseCommand& command) override;

  QuickInfoWindow& Window() { return window_; }
  // Hides the card if it exists.
  void Hide();

 private:

  QuickInfoWindow window_;
};
