#include "settings_ui/SettingsMisc.h"

#include "resource.h"
#include "settings_ui/AutoStart.h"

SettingsMisc::SettingsMisc(Settings& working)
    : win::PropertyPage(IDD_SETTINGS_MISC, "Miscellaneous"), working_(working) {}

LONG SettingsMisc::OnApply() {
  working_.AutoStartWithOS = IsDlgButtonChecked(hwnd(), IDC_MISC_AUTOSTART) == BST_CHECKED;
  // A registry that will not follow changes nothing else: the flag is kept, and
  // the next OK on this page tries again.
  SetAutoStartEntry(working_.AutoStartWithOS);
  return PSNRET_NOERROR;
}

INT_PTR SettingsMisc::HandleMessage(UINT msg, WPARAM, LPARAM, bool& handled) {
  if (msg != WM_INITDIALOG) return 0;
  // The registry is not read: the page shows the setting.
  CheckDlgButton(hwnd(), IDC_MISC_AUTOSTART, working_.AutoStartWithOS ? BST_CHECKED : BST_UNCHECKED);
  handled = true;
  return TRUE;
}
