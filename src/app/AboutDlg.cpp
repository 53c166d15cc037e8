/*
 * Sets up the About dialog when it opens and ends it on OK or Cancel. WM_INITDIALOG looks for the
 * read-me beside the executable, then either attaches the link control to that path or hides the
 * link and closes the gap. Every message is offered to HandleColorMessage first.
 */
#include "app/AboutDlg.h"

#include "resource.h"
#include "win/Module.h"

constexpr char CAboutDlg::kReadMeName[];

namespace {

// The read-me in the program's folder, or empty when there is none.
std::string ReadMeBesideProgram() {
  char path[MAX_PATH] = "";
  const DWORD length = GetModuleFileNameA(win::Module::Instance(), path, MAX_PATH);
  // A length of MAX_PATH means the path was cut short, so it counts as a failure too.
  if (length == 0 || length >= MAX_PATH) return std::string();
  std::string readMe(path, length);
  const size_t slash = readMe.find_last_of("\\/");
  readMe = (slash == std::string::npos ? std::string() : readMe.substr(0, slash + 1)) + CAboutDlg::kReadMeName;
  const DWORD attributes = GetFileAttributesA(readMe.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::string();
  return readMe;
}

RECT RectIn(HWND dialog, HWND control) {
  RECT r{0, 0, 0, 0};
  GetWindowRect(control, &r);
  // Converts both corners from screen to client coordinates, which SetWindowPos expects when it
  // moves a child control.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

CAboutDlg::CAboutDlg() : win::Dialog(IDD_ABOUTBOX) {}

void CAboutDlg::DropLink() {
  HWND link = Item(IDC_ABOUT_LINK);
  // With the link's top at 60 and the line's at 84, shift is 24: the line and the OK button rise
  // by 24 and the box loses 24 in height.
  const int shift = RectIn(hwnd(), Item(IDC_ABOUT_LINE)).top - RectIn(hwnd(), link).top;
  ShowWindow(link, SW_HIDE);
  for (int id : {IDC_ABOUT_LINE, IDOK}) {
    const RECT r = RectIn(hwnd(), Item(id));
    SetWindowPos(Item(id), nullptr, r.left, r.top - shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT box;
  GetWindowRect(hwnd(), &box);
  SetWindowPos(hwnd(), nullptr, 0, 0, box.right - box.left, box.bottom - box.top - shift,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CAboutDlg::OnInitDialog() {
  const std::string readMe = ReadMeBesideProgram();
  if (readMe.empty()) {
    DropLink();
  } else {
    link_.Attach(Item(IDC_ABOUT_LINK), readMe);
  }
  SendMessageA(Item(IDC_ABOUT_TITLE), WM_SETFONT, reinterpret_cast<WPARAM>(TitleFont()), TRUE);
  // Comes last because DropLink may have changed the height.
  CenterWindow(GetParent(hwnd()));
}

INT_PTR CAboutDlg::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  INT_PTR result = 0;
  if (HandleColorMessage(msg, wParam, result)) {
    handled = true;
    return result;
  }
  switch (msg) {
    case WM_INITDIALOG:
      OnInitDialog();
      handled = true;
      return TRUE;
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
