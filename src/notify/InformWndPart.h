// The feature part "InformWindow": after every successful workspace switch it
// names the workspace now on screen in the notification popup, with the colours,
// font, timing and position of the information window settings.
#pragma once

#include "app/IApplicationPart.h"
#include "notify/PopupAlarmWindow.h"

struct InformWindowSettings;
class VirtualDesktopPart;

class InformWndPart : public IApplicationPart {
 public:
  // desktops: the manager whose workspace names it shows; none shows nothing.
  explicit InformWndPart(VirtualDesktopPart* desktops) : desktops_(desktops) {}

  void Start(const Settings& settings) override;
  void Stop() override;
  void ApplySettings(const Settings& current, const Settings& updated) override;
  void OnCommandExecuted(const BaseCommand& command) override;

  // The popup; its window exists only while the information window is enabled.
  PopupAlarmWindow& Popup() { return popup_; }

  // How long the name waits for the windows a switch leaves to be hidden; when
  // that takes longer (a hung application's window, say) it comes all the same.
  UINT waitForHidingMs = 80;

 private:
  void ApplyAppearance(const InformWindowSettings& s);

  // Told when a switch has hidden what it leaves (the popup's own window).
  void WatchSwitches(bool watch);

  VirtualDesktopPart* desktops_;
  PopupAlarmWindow popup_;
};
