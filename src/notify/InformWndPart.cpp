#include "notify/InformWndPart.h"

#include "commands/BaseCommand.h"
#include "settings/CommandNames.h"
#include "settings/Settings.h"
#include "workspaces/VirtualDesktopPart.h"

void InformWndPart::Start(const Settings& settings) {
  if (!settings.WsWindow.InformWindowEnabled) return;
  popup_.CreateHidden();
  ApplyAppearance(settings.WsWindow);
}

void InformWndPart::Stop() { popup_.Destroy(); }

void InformWndPart::ApplySettings(const Settings&, const Settings& updated) {
  if (!updated.WsWindow.InformWindowEnabled) {
    popup_.Destroy();
    return;
  }
  if (!popup_.IsWindow()) popup_.CreateHidden();
  ApplyAppearance(updated.WsWindow);
}

void InformWndPart::OnCommandExecuted(const BaseCommand& command) {
  // The commands that switch: to workspace 1-10, previous and next, and those that
  // follow a window they move.
  if (!popup_.IsWindow() || !SwitchesWorkspace(command.id)) return;
  if (!desktops_) return;
  // No workspace at the current index: there is no name to show.
  if (const Workspace* workspace = desktops_->GetWorkspace(desktops_->CurrentIndex())) popup_.Show(workspace->name);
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
