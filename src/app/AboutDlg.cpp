#include "app/AboutDlg.h"

#include <vector>

#include "resource.h"

CAboutDlg::CAboutDlg() : win::Dialog(IDD_ABOUTBOX) {}

INT_PTR CAboutDlg::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  INT_PTR result = 0;
  if (HandleColorMessage(msg, wParam, result)) {
    handled = true;
    return result;
  }
  switch (msg) {
    case WM_INITDIALOG: {
      HWND linkControl = Item(IDC_ABOUT_LINK);
      const int length = GetWindowTextLengthA(linkControl);
      std::vector<char> address(length + 1);
      GetWindowTextA(linkControl, address.data(), length + 1);
      link_.Attach(linkControl, address.data());
      SendMessageA(Item(IDC_ABOUT_TITLE), WM_SETFONT, reinterpret_cast<WPARAM>(TitleFont()), TRUE);
      CenterWindow(GetParent(hwnd()));
      handled = true;
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(LOWORD(wParam));
        handled = true;
        return 0;
      }
      break;
    default:
      break;
  }
  handled = false;
  return 0;
}
