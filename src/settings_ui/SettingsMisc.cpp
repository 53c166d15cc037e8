#include "settings_ui/SettingsMisc.h"

#include "resource.h"
#include "settings_ui/AutoStart.h"

SettingsMisc::SettingsMisc(Settings& working)
    : win::PropertyPage(IDD_SETTINGS_MISC, "Miscellaneous"), working_(working) {}

LONG SettingsMisc::OnApply() {
  SetAutoStartEntry(IsDlgButtonChecked(hwnd(), IDC_MISC_AUTOSTART) == BST_CHECKED);
  // The setting is what the start-up list now holds: a registry that would not
  // follow leaves it as it was.
  working_.AutoStartWithOS = AutoStartEntryExists();
  working_.WrapAround = IsDlgButtonChecked(hwnd(), IDC_MISC_WRAPAROUND) == BST_CHECKED;
  return PSNRET_NOERROR;
}

INT_PTR SettingsMisc::HandleMessage(UINT msg, WPARAM, LPARAM, bool& handled) {
  if (msg != WM_INITDIALOG) return 0;
  // The box shows whether the program starts at logon: the start-up list says.
  CheckDlgButton(hwnd(), IDC_MISC_AUTOSTART, AutoStartEntryExists() ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(hwnd(), IDC_MISC_WRAPAROUND, working_.WrapAround ? BST_CHECKED : BST_UNCHECKED);
  handled = true;
  return TRUE;
}
