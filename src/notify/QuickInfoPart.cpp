/*
 * Keeps one window for the card from its first showing until Stop destroys it; in between it is
 * only hidden and shown again.
 */
#include "notify/QuickInfoPart.h"

#include "commands/BaseCommand.h"
#include "settings/CommandNames.h"

void QuickInfoPart::Show() {
  if (!window_.IsWindow() && !window_.CreateHidden()) return;
  window_.Show("");
}

void QuickInfoPart::Stop() { window_.Destroy(); }

// Only hidden: the timers still running end by themselves.
void QuickInfoPart::Hide() {
  if (window_.IsWindow()) ShowWindow(window_.hwnd(), SW_HIDE);
}

// Rows already built show the old settings, so the card is hidden until the next Show.
void QuickInfoPart::ApplySettings(const Settings&, const Settings&) { Hide(); }

void QuickInfoPart::OnCommandExecuted(const BaseCommand& command) {
  if (command.id == SettingsCommandId) Hide();
}
