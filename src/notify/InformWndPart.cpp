#include "notify/InformWndPart.h"

#include "commands/BaseCommand.h"
#include "settings/CommandNames.h"
#include "settings/Settings.h"
#include "workspaces/VirtualDesktopPart.h"

void InformWndPart::Start(const Settings& settings) {
  if (!settings.WsWindow.InformWindowEnabled) return;
  popup_.CreateHidden();
  WatchSwitches(true);
  ApplyAppearance(settings.WsWindow);
}

void InformWndPart::Stop() {
  WatchSwitches(false);
  popup_.Destroy();
}

void InformWndPart::ApplySettings(const Settings&, const Settings& updated) {
  if (!updated.WsWindow.InformWindowEnabled) {
    Stop();
    return;
  }
  if (!popup_.IsWindow()) popup_.CreateHidden();
  WatchSwitches(true);
  ApplyAppearance(updated.WsWindow);
}

void InformWndPart::WatchSwitches(bool watch) {
  if (!desktops_) return;
  if (watch && popup_.IsWindow()) {
    desktops_->SetSwitchNotice(popup_.hwnd(), PopupAlarmWindow::kShowPending);
  } else {
    desktops_->SetSwitchNotice(nullptr, 0);
  }
}

void InformWndPart::OnCommandExecuted(const BaseCommand& command) {
  // The commands that switch: to workspace 1-10, previous and next, and those that
  // follow a window they move.
  if (!popup_.IsWindow() || !SwitchesWorkspace(command.id)) return;
  if (!desktops_) return;
  // No workspace at the current index: there is no name to show.
  const Workspace* workspace = desktops_->GetWorkspace(desktops_->CurrentIndex());
  if (!workspace) return;
  // Drawn and shown while the windows it leaves are being hidden, the popup would
  // slow their hiding: the window system and the display serve one at a time.
  if (desktops_->HidingForSwitch()) {
    popup_.ShowOnSignal(workspace->name, desktops_->LatestSwitch(), waitForHidingMs);
  } else {
    popup_.Show(workspace->name);
  }
}

void InformWndPart::ApplyAppearance(const InformWindowSettings& s) {
  popup_.SetFont(s.FontFamily, s.FontSize, s.IsFontBold, s.IsFontItalic, s.IsFontUnderline);
  // A notification on the screen disappears when settings are applied.
  popup_.HideNow();
  popup_.fading = s.IsAnimationEnabled;
  popup_.placement = static_cast<int>(s.Placement);
  popup_.gradient = true;
  popup_.fontColor = s.FontColor;
  popup_.secondColor = s.SecondColor;
  popup_.firstColor = s.FirstColor;
  popup_.showTimeMs = s.DisplayingTimeMs;
  // Back to the configured placement until the popup is dragged again.
  PopupAlarmWindow::hasRememberedPosition = false;
}
