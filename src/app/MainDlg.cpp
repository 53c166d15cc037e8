#include "app/MainDlg.h"

#include <algorithm>

#include "app/AboutDlg.h"
#include "app/Application.h"
#include "app/IApplicationPart.h"
#include "app/SettingsTransfer.h"
#include "app/UserNotice.h"
#include "app/WorkspaceIcon.h"
#include "commands/HotkeysSupportPart.h"
#include "menuhook/MenuHook.h"
#include "notify/InformWndPart.h"
#include "notify/QuickInfoPart.h"
#include "resource.h"
#include "settings/CommandNames.h"
#include "settings/HotkeyText.h"
#include "win/Module.h"
#include "win/WindowRequests.h"
#include "wintools/RollUpDownPart.h"
#include "wintools/SystemMenuPart.h"
#include "wintools/WindowTopBringerPart.h"
#include "workspaces/VirtualDesktopPart.h"

namespace {

const char kTrayMessageName[] = "WM_TRAYICON";
const char kTrayTip[] = "Quintessador";
// Broadcast by the shell when its taskbar is made, as after a restart of the shell.
const char kTaskbarCreatedName[] = "TaskbarCreated";

struct FileDialogSearch {
  HWND mainWindow, about, sheet, found;
};

BOOL CALLBACK NoteFileDialog(HWND window, LPARAM param) {
  FileDialogSearch& s = *reinterpret_cast<FileDialogSearch*>(param);
  char name[16] = "";
  GetClassNameA(window, name, sizeof(name));
  if (window == s.mainWindow || !IsWindowVisible(window) || lstrcmpA(name, "#32770") != 0) return TRUE;
  for (HWND w = window; w; w = GetWindow(w, GW_OWNER)) {
    if (w == s.about || w == s.sheet) return TRUE;
  }
  s.found = window;
  return FALSE;
}

// The visible dialog of this thread that an export or import shows (its file
// dialog, or the box telling its outcome): none of the other modal windows owns it.
HWND FileDialogWindow(HWND mainWindow, HWND about, HWND sheet) {
  FileDialogSearch search{mainWindow, about, sheet, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), &NoteFileDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The menu's text for a name: an ampersand stands for itself, not for a mnemonic.
std::string MenuText(const std::string& name) {
  std::string text;
  for (char c : name) {
    text += c;
    if (c == '&') text += '&';
  }
  return text;
}

// Keeps the tray icon on the workspace on screen: a command or a change of the
// settings may have switched or renamed it. Registered after the workspace
// manager, so it hears of both once the manager is done.
class TrayWorkspacePart : public IApplicationPart {
 public:
  explicit TrayWorkspacePart(CMainDlg& window) : window_(window) {}
  void Start(const Settings&) override { window_.ShowWorkspaceInTray(); }
  void ApplySettings(const Settings&, const Settings&) override { window_.ShowWorkspaceInTrayLater(); }
  void OnCommandExecuted(const BaseCommand&) override { window_.ShowWorkspaceInTrayLater(); }

 private:
  CMainDlg& window_;
};

}  // namespace

CMainDlg::CMainDlg() = default;

CMainDlg::~CMainDlg() { RemoveTrayIcon(); }

win::WindowClass CMainDlg::GetWindowClass() const { return win::WindowClass{kWindowClass}; }

HWND CMainDlg::Create() {
  EndOnlyThroughDestroy();
  // Never shown; a tool window all the same, so that no task list would offer it.
  // Its system menu is there for what asks for one; no key opens it.
  const RECT nowhere{0, 0, 0, 0};
  if (!win::Window::Create(nullptr, nowhere, kWindowTitle, WS_POPUP | WS_SYSMENU, WS_EX_TOOLWINDOW)) return nullptr;
  OnCreated();
  return hwnd();
}

UINT CMainDlg::TrayMenuId() {
  defaultMenuItem_ = ID_SETTINGS_SETUP;
  return IDR_TRAYMENU;
}

void CMainDlg::OnTraySingleClick() {
  if (quickInfo_) quickInfo_->Show();
}

void CMainDlg::OnCreated() {
  hookMessage_ = RegisterWindowMessageA(QS_MENU_MESSAGE_NAME);
  trayMessage_ = RegisterWindowMessageA(kTrayMessageName);
  taskbarCreatedMessage_ = RegisterWindowMessageA(kTaskbarCreatedName);

  HINSTANCE instance = win::Module::Instance();
  largeIcon_.Reset(static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                                                 LR_DEFAULTCOLOR)));
  smallIcon_.Reset(static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                 LR_DEFAULTCOLOR)));
  SendMessageA(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon_.Get()));
  SendMessageA(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.Get()));

  defaultMenuItem_ = ID_SETTINGS_SETUP;

  Application& app = Application::Instance();
  RollUpDownPart* roll = new RollUpDownPart();
  systemMenu_ = new SystemMenuPart(hwnd(), app.virtualDesktops, &roll->store);
  quickInfo_ = new QuickInfoPart();
  hotkeys_ = new HotkeysSupportPart();
  app.RegisterPart("Hotkeys", hotkeys_);
  app.RegisterPart("InformWindow", new InformWndPart(app.virtualDesktops));
  app.RegisterPart("MovingResizing", new WindowTopBringerPart());
  app.RegisterPart("RollUpDown", roll);
  app.RegisterPart("SysMenu", systemMenu_);
  app.RegisterPart("QuickInfo", quickInfo_);
  app.RegisterPart("TrayIcon", new TrayWorkspacePart(*this));
  app.StartParts(hwnd());
  // Added once the parts run, with the workspace on screen from the first moment.
  AddTrayIcon(hwnd(), IDI_TRAY, workspaceIcon_ ? workspaceIcon_.Get() : smallIcon_.Get(),
              shownTip_.empty() ? kTrayTip : shownTip_.c_str(), trayMessage_);
  NoteStartProblems();
  // Notices from the start, given before this window could be told.
  PostMessageA(hwnd(), kUserNoticeMessage, 0, 0);
}

void CMainDlg::ShowWorkspaceInTrayLater() {
  if (trayUpdatePosted_ || !hwnd()) return;
  trayUpdatePosted_ = PostMessageA(hwnd(), kTrayUpdateMessage, 0, 0) != FALSE;
  if (!trayUpdatePosted_) ShowWorkspaceInTray();
}

void CMainDlg::ShowWorkspaceInTray() {
  VirtualDesktopPart* desktops = Application::Instance().virtualDesktops;
  if (!desktops) return;
  const unsigned index = desktops->CurrentIndex();
  const Workspace* workspace = desktops->GetWorkspace(index);
  if (!workspace) return;
  const std::string tip = WorkspaceTrayTip(workspace->name, sizeof(NOTIFYICONDATAA::szTip));
  if (index == shownIndex_ && tip == shownTip_) return;
  if (index != shownIndex_) {
    // The shell keeps a copy of what it shows: the previous picture may go.
    // Without a picture of its own, the workspace is told by the tip alone.
    win::Icon icon(
        MakeWorkspaceIcon(smallIcon_, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), index + 1));
    ChangeTrayIcon(icon ? icon.Get() : smallIcon_.Get(), tip);
    workspaceIcon_ = std::move(icon);
  } else {
    ChangeTrayIcon(workspaceIcon_ ? workspaceIcon_.Get() : smallIcon_.Get(), tip);
  }
  shownIndex_ = index;
  shownTip_ = tip;
}

void CMainDlg::PrepareTrayMenu(HMENU popup) {
  VirtualDesktopPart* desktops = Application::Instance().virtualDesktops;
  if (!desktops) return;
  // Ten at most: there are commands for ten.
  const unsigned count = std::min(desktops->WorkspaceCount(), 10u);
  for (unsigned i = 0; i < count; ++i) {
    const Workspace* workspace = desktops->GetWorkspace(i);
    std::string text = MenuText(workspace ? workspace->name : std::string());
    MENUITEMINFOA item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE | MIIM_STATE;
    item.fType = MFT_RADIOCHECK;
    item.fState = i == desktops->CurrentIndex() ? MFS_CHECKED : MFS_UNCHECKED;
    item.wID = ID_TRAY_WORKSPACE_FIRST + i;
    item.dwTypeData = text.data();
    InsertMenuItemA(popup, i, TRUE, &item);
  }
  if (count) InsertMenuA(popup, count, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

void CMainDlg::NoteStartProblems() {
  if (!hotkeys_ || hotkeys_->Refused().empty()) return;
  std::string keys;
  for (const Hotkey& hotkey : hotkeys_->Refused()) {
    if (!keys.empty()) keys += ", ";
    keys += HotkeyDisplayText(hotkey.key, hotkey.modifiers);
  }
  PostUserNotice(hwnd(), "Hotkeys not available", "Hotkeys in use by another program: " + keys + ".");
}

void CMainDlg::OnCommand(UINT id) {
  Application& app = Application::Instance();
  if (id >= ID_TRAY_WORKSPACE_FIRST && id < ID_TRAY_WORKSPACE_FIRST + 10) {
    app.ExecuteCommandById(SwitchToDesktopCommandId + static_cast<int>(id - ID_TRAY_WORKSPACE_FIRST));
    return;
  }
  switch (id) {
    case ID_DESKTOP_NEXT:
      app.ExecuteCommandById(NextDesktopCommandId);
      break;
    case ID_DESKTOP_PREV:
      app.ExecuteCommandById(PrevDesktopCommandId);
      break;
    case ID_SETTINGS_SETUP:
      app.ExecuteCommandById(SettingsCommandId);
      break;
    case ID_SETTINGS_EXPORT:
    case ID_SETTINGS_IMPORT:
      TransferSettings(id);
      break;
    case ID_APP_ABOUT:
      ShowAbout();
      break;
    case ID_APP_QUIT:
      app.ExecuteCommandById(QuitCommandId);
      break;
    default:
      break;
  }
}

void CMainDlg::EndRun(int exitCode) {
  // The sheet's Cancel: nothing it holds is applied. Every modal loop under way
  // ends on the quit message and hands it on outwards; the window itself goes once
  // the program's own loop has ended.
  Application::Instance().CloseSettings();
  StopParts();
  PostQuitMessage(exitCode);
}

void CMainDlg::OnUserNotices() {
  // The shell shows one balloon at a time: notices that come together go in one.
  std::vector<UserNotice> notices = TakeUserNotices();
  if (notices.empty()) return;
  std::string text;
  for (const UserNotice& notice : notices) {
    if (!text.empty()) text += "\n";
    text += notice.text;
  }
  ShowBalloon(notices.size() == 1 ? notices[0].title : "Quintessador", text);
}

void CMainDlg::TransferSettings(UINT command) {
  Application& app = Application::Instance();
  if (transferring_) {
    win::BringToFront(FileDialogWindow(hwnd(), about_ ? about_->hwnd() : nullptr, app.SettingsWindow()));
    return;
  }
  transferring_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{transferring_};
  if (command == ID_SETTINGS_EXPORT) {
    ExportSettings(hwnd(), app);
  } else {
    ImportSettings(hwnd(), app);
  }
}

void CMainDlg::ShowAbout() {
  if (about_) {
    win::BringToFront(about_->hwnd());
    return;
  }
  CAboutDlg about;
  about_ = &about;
  about.DoModal(GetActiveWindow());
  about_ = nullptr;
}

void CMainDlg::OnDestroy() { StopParts(); }

void CMainDlg::StopParts() {
  Application::Instance().StopParts();
  hotkeys_ = nullptr;
  systemMenu_ = nullptr;
  quickInfo_ = nullptr;
}

LRESULT CMainDlg::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = true;
  switch (msg) {
    case WM_HOTKEY:
      if (hotkeys_) hotkeys_->Dispatch(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      return 0;
    default:
      break;
  }
  if (msg == hookMessage_ && hookMessage_) {
    // From any process: the part checks what it is given.
    return systemMenu_ ? systemMenu_->OnHookMessage(wParam, lParam) : 0;
  }
  switch (msg) {
    case kUserNoticeMessage:
      OnUserNotices();
      return 0;
    case kTrayUpdateMessage:
      trayUpdatePosted_ = false;
      ShowWorkspaceInTray();
      return 0;
    case WM_SYSCOMMAND:
      // While this hidden window is the active one, Alt+F4 closes nothing (no key
      // ends the program) and Alt opens no menu that would take the next keys.
      if ((wParam & 0xFFF0) == SC_CLOSE || (wParam & 0xFFF0) == SC_KEYMENU) return 0;
      break;
    case WM_CLOSE:
      // A close request, as a task manager's "End task" sends.
      EndRun(kClosedExitCode);
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_ENDSESSION:
      // The session ends and the process with it: stop every part now, so the
      // windows of other workspaces are shown again and the settings are saved.
      if (wParam) EndRun(1);
      return 0;
    default:
      break;
  }
  if (msg == taskbarCreatedMessage_ && taskbarCreatedMessage_) {
    // The shell started again with an empty notification area.
    RestoreTrayIcon();
    return 0;
  }
  if (msg == trayMessage_ && trayMessage_) {
    OnTrayNotify(lParam);
    return 0;
  }
  if (msg == WM_TIMER && OnTrayTimer(wParam)) return 0;
  handled = false;
  return 0;
}
