#include "wintools/SystemMenuPart.h"

#include <climits>

#include "app/Application.h"
#include "app/UserNotice.h"
#include "menuhook/MenuHook.h"
#include "settings/Settings.h"
#include "win/WindowRequests.h"
#include "wintools/RollStore.h"
#include "workspaces/VirtualDesktopPart.h"
#include "workspaces/WindowRuleBook.h"

namespace {

bool IsTopmost(HWND window) { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

uintptr_t Key(HWND window) { return reinterpret_cast<uintptr_t>(window); }

}  // namespace

SystemMenuPart::SystemMenuPart(HWND mainWindow, VirtualDesktopPart* desktops, RollStore* rolls)
    : mainWindow_(mainWindow), desktops_(desktops), rolls_(rolls) {}

handy::MenuData SystemMenuPart::MenuDataFor(const Settings& settings) const {
  // A record always names at least one workspace; the manager keeps its own when
  // it names none.
  std::vector<std::string> names = settings.Workspaces;
  if (names.empty() && desktops_) {
    for (unsigned i = 0; i < desktops_->WorkspaceCount(); ++i) names.push_back(desktops_->GetWorkspace(i)->name);
  }
  return HandyMenuDataFor(names, settings.Hotkeys, rolls_ != nullptr);
}

void SystemMenuPart::Publish(const Settings& settings) {
  const handy::MenuData data = MenuDataFor(settings);
  ids_ = HandyMenuIdsFor(data.workspaceCount, rolls_ != nullptr);
  PublishMenu(&data);
  host64_.Publish(data);
}

void SystemMenuPart::Install(const Settings& settings) {
  const bool ok = hooks_.Start(mainWindow_);
  if (ok) {
    installedOnce_ = true;
    Publish(settings);
    if (MenuHost64::Needed()) {
      std::string error;
      if (!host64_.Start(mainWindow_, MenuDataFor(settings), error)) {
        PostUserNotice(mainWindow_, "Handy Menu", "The Handy menu reaches 32-bit programs only: " + error + ".");
      }
    }
  }
  // Every top-level window's thread handles a message now, so the hooks reach them.
  PostMessageA(HWND_BROADCAST, WM_NULL, 0, 0);
  active_ = ok;
}

void SystemMenuPart::Start(const Settings& settings) {
  active_ = false;
  ids_ = HandyMenuIds();
  session_ = HandyMenuSession();
  if (settings.InsertSystemMenu) Install(settings);
}

void SystemMenuPart::Stop() {
  if (active_) {
    host64_.Stop();
    hooks_.Stop();
    active_ = false;
  }
  ids_ = HandyMenuIds();
  session_ = HandyMenuSession();
}

void SystemMenuPart::ApplySettings(const Settings&, const Settings& updated) {
  if (!updated.InsertSystemMenu) {
    if (active_) Stop();
    return;
  }
  if (active_) {
    Publish(updated);  // names and the roll hotkey may have changed
    return;
  }
  if (!installedOnce_) {
    Install(updated);
    return;
  }
  // The hooks do not come back in the same run: processes may still hold the
  // library from the first installation.
  MessageBoxA(mainWindow_, "You will need to restart Quintessador to enable system menu feature.",
              "Not all settings can be applied", MB_OK | MB_ICONINFORMATION);
}

LRESULT SystemMenuPart::OnMenuOpening(HWND window) {
  // The program's own main window stays hidden: it gets no Handy menu.
  if (!IsWindow(window) || window == mainWindow_) return 0;
  session_.Opened(Key(window));
  LRESULT answer = handy::kAnswerBuild;
  if (desktops_ && desktops_->IsSticky(window)) answer |= handy::kAnswerSticky;
  if (rolls_ && rolls_->IsRolled(window)) answer |= handy::kAnswerRolled;
  return answer;
}

LRESULT SystemMenuPart::OnHookMessage(WPARAM code, LPARAM lParam) {
  if (!active_) return 0;
  if (!messageArrived_) {
    messageArrived_ = true;
    lastCommandTick_ = GetTickCount();
  }
  // From a 64-bit process lParam arrives narrowed to 32 bits: window handles are
  // 32-bit values there too.
  HWND window = reinterpret_cast<HWND>(lParam);
  switch (code) {
    case QueryLastCommandId:
      return ids_.LastId();
    case MenuInitialised:
      return OnMenuOpening(window);
    case MenuClosed:
      session_.Closed(Key(window), GetTickCount());
      return 0;
    case WindowActivated:
    case WindowFlashing:
      if (IsWindow(window) && desktops_) desktops_->ReclaimWindow(window);
      return 0;
    default:
      break;
  }
  if (code > static_cast<WPARAM>(INT_MAX) || !ids_.Contains(static_cast<int>(code))) return 0;
  if (!IsWindow(window) || window == mainWindow_) return 0;
  const DWORD now = GetTickCount();
  // Only for the window whose menu the program answered, while it is open or just
  // closed: a report made up by another process moves nothing.
  if (!session_.Take(Key(window), now)) return 0;
  if (!IsFreshHandyCommand(now, lastCommandTick_)) return 0;  // the same command, delivered twice
  lastCommandTick_ = now;
  RunHandyCommand(static_cast<int>(code), window);
  return 0;
}

void SystemMenuPart::RunHandyCommand(int id, HWND window) {
  const HandyChoice choice = HandyChoiceFor(ids_, id);
  switch (choice.action) {
    case HandyAction::MoveTo:
      if (desktops_) desktops_->MoveWindowTo(choice.workspace, window);
      break;
    case HandyAction::Sticky:
      if (desktops_) desktops_->ToggleSticky(window);
      break;
    case HandyAction::Roll:
      if (rolls_) rolls_->Toggle(window);
      break;
    case HandyAction::Topmost:
      win::SetWindowPosNoWait(window, IsTopmost(window) ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0,
                              SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED);
      break;
    case HandyAction::AlwaysHere:
      AlwaysPutOnThisWorkspace(window);
      break;
    case HandyAction::None:
      break;
  }
}

void SystemMenuPart::AlwaysPutOnThisWorkspace(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // The program's own windows (its settings sheet) are no rule's.
  if (!desktops_ || process == GetCurrentProcessId()) return;
  const std::string program = SharedWindowRules().ProgramOf(window);
  if (program.empty()) {
    PostUserNotice(mainWindow_, "Window rules", "The program of this window could not be found: no rule was made.");
    return;
  }
  Application& app = Application::Instance();
  Settings updated = app.settings;
  updated.Rules = WithProgramOnWorkspace(updated.Rules, program, static_cast<int32_t>(desktops_->CurrentIndex()));
  // Told to every part and saved, as an OK on the settings sheet does.
  app.ApplySettings(updated);
}
