/*
 * Installs the mouse hooks unless the trigger key is Disabled; installed_ records the outcome and
 * steers later changes.
 */
#include "wintools/WindowTopBringerPart.h"

#include "settings/Settings.h"

void WindowTopBringerPart::Start(const Settings& settings) {
  if (settings.Mouse.TriggerKey == MouseTrigger::Disabled) return;
  installed_ = hooks_.Start(settings.Mouse);
}

void WindowTopBringerPart::Stop() {
  // Makes Stop harmless after a Start that installed nothing.
  if (!installed_) return;
  hooks_.Stop();
  installed_ = false;
}

void WindowTopBringerPart::ApplySettings(const Settings& current, const Settings& updated) {
  if (updated.Mouse.TriggerKey == MouseTrigger::Disabled) {
    Stop();
  } else if (!installed_) {
    Start(updated);
  } else {
    hooks_.Adopt(updated.Mouse);
  }
}
