#include "app/MainDlg.h"

#include "app/AboutDlg.h"
#include "app/Application.h"
#include "app/SettingsTransfer.h"
#include "app/UserNotice.h"
#include "commands/HotkeysSupportPart.h"
#include "menuhook/MenuHook.h"
#include "notify/InformWndPart.h"
#include "notify/QuickInfoPart.h"
#include "resource.h"
#include "settings/CommandNames.h"
#include "win/Module.h"
#include "wintools/RollUpDownPart.h"
#include "wintools/SystemMenuPart.h"
#include "wintools/WindowTopBringerPart.h"
#include "workspaces/VirtualDesktopPart.h"

namespace {
const char kTrayMessageName[] = "WM_TRAYICON";
const char kTrayTip[] = "Quintessador";
// Broadcast by the shell when its taskbar is made, as after a restart of the shell.
const char kTaskbarCreatedName[] = "TaskbarCreated";
}  // namespace

CMainDlg::CMainDlg() : win::Dialog(IDD_MAINDLG) {}

CMainDlg::~CMainDlg() { RemoveTrayIcon(); }

bool CMainDlg::PreTranslateMessage(MSG& msg) { return IsDialogMessageA(hwnd(), &msg) != FALSE; }

UINT CMainDlg::TrayMenuId() {
  defaultMenuItem_ = ID_SETTINGS_SETUP;
  return IDR_TRAYMENU;
}

void CMainDlg::OnTraySingleClick() {
  if (quickInfo_) quickInfo_->Show();
}

void CMainDlg::OnInitDialog() {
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

  if (win::MessageLoop* loop = win::Module::GetMessageLoop()) {
    loop->AddMessageFilter(this);
    loop->AddIdleHandler(this);
  }

  AddTrayIcon(hwnd(), IDI_TRAY, smallIcon_, kTrayTip, trayMessage_);
  defaultMenuItem_ = ID_SETTINGS_SETUP;

  Application& app = Application::Instance();
  RollUpDownPart* roll = new RollUpDownPart();
  systemMenu_ = new SystemMenuPart(hwnd(), app.virtualDesktops, &roll->store);
  quickInfo_ = new QuickInfoPart();
  hotkeys_ = new HotkeysSupportPart();
  app.RegisterPart("Hotkeys", hotkeys_);
  app.RegisterPart("InformWindow", new InformWndPart());
  app.RegisterPart("MovingResizing", new WindowTopBringerPart());
  app.RegisterPart("RollUpDown", roll);
  app.RegisterPart("SysMenu", systemMenu_);
  app.RegisterPart("QuickInfo", quickInfo_);
  app.StartParts(hwnd());
  // Notices from the start, given before this window could be told.
  PostMessageA(hwnd(), kUserNoticeMessage, 0, 0);
}

void CMainDlg::OnCommand(UINT id) {
  Application& app = Application::Instance();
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
      ExportSettings(hwnd(), app);
      break;
    case ID_SETTINGS_IMPORT:
      ImportSettings(hwnd(), app);
      break;
    case ID_APP_ABOUT:
      ShowAbout();
      break;
    case ID_APP_QUIT:
      app.ExecuteCommandById(QuitCommandId);
      break;
    case IDOK:
      EndRun(1);
      break;
    case IDCANCEL:
      EndRun(2);
      break;
    default:
      break;
  }
}

void CMainDlg::EndRun(int exitCode) {
  Application& app = Application::Instance();
  if (app.CloseSettings()) {
    // The sheet is owned by this window and runs its own loop under this call:
    // destroying this window now would take the sheet away under its loop. The
    // parts stop at once; the window goes when the program's loop has ended.
    StopParts();
    PostQuitMessage(exitCode);
    return;
  }
  Destroy();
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

void CMainDlg::ShowAbout() {
  CAboutDlg about;
  about.DoModal(GetActiveWindow());
}

void CMainDlg::OnDestroy() {
  if (win::MessageLoop* loop = win::Module::GetMessageLoop()) {
    loop->RemoveMessageFilter(this);
    loop->RemoveIdleHandler(this);
  }
  StopParts();
}

void CMainDlg::StopParts() {
  Application::Instance().StopParts();
  hotkeys_ = nullptr;
  systemMenu_ = nullptr;
  quickInfo_ = nullptr;
}

INT_PTR CMainDlg::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = true;
  switch (msg) {
    case WM_INITDIALOG:
      OnInitDialog();
      return TRUE;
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
    case kForgetWindowMessage:
      if (VirtualDesktopPart* desktops = Application::Instance().virtualDesktops) {
        desktops->ForgetWindow(reinterpret_cast<HWND>(wParam));
      }
      return 0;
    case kUserNoticeMessage:
      OnUserNotices();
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
