// Drives the real program for `make run`.
//   QsTour.exe desktop         sample windows and Quintessador, until Quintessador ends
//   QsTour.exe tour <folder>   a scripted tour, one screenshot (BMP) per step in <folder>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Harness.h"
#include "HelperWindows.h"
#include "SheetProbes.h"
#include "resource.h"

using namespace qs::test;

namespace {

LRESULT CALLBACK SampleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (qs_helpers::IsBareAltMenuRequest(msg, wParam, lParam)) return 0;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      char title[128];
      GetWindowTextA(hwnd, title, sizeof(title));
      DrawTextA(dc, title, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

std::vector<HWND> MakeSampleWindows() {
  const char kClass[] = "QsTourSample";
  HINSTANCE instance = GetModuleHandleA(nullptr);
  qs_helpers::RegisterAppWindowClass(instance, kClass, SampleProc);
  const char* titles[] = {"Sample editor", "Sample mail", "Sample browser"};
  std::vector<HWND> windows;
  for (int i = 0; i < 3; ++i) {
    windows.push_back(CreateWindowExA(0, kClass, titles[i], WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60 + 140 * i,
                                      60 + 90 * i, 520, 360, nullptr, nullptr, instance, nullptr));
  }
  return windows;
}

// Saves an area of the screen, each pixel as zoom × zoom pixels.
bool SaveArea(const std::string& path, const RECT& area, int zoom) {
  const int w = (area.right - area.left) * zoom, h = (area.bottom - area.top) * zoom;
  const win::WindowDC screen(nullptr);
  const win::MemoryDC memory(CreateCompatibleDC(screen));
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;  // bottom-up, as BMP files store it
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  const win::Bitmap dib(CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  const win::SelectScope select(memory, dib);
  StretchBlt(memory, 0, 0, w, h, screen, area.left, area.top, area.right - area.left, area.bottom - area.top,
             SRCCOPY);
  GdiFlush();
  const DWORD stride = ((w * 3 + 3) / 4) * 4, imageSize = stride * h;
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof(fh) + sizeof(bi.bmiHeader);
  fh.bfSize = fh.bfOffBits + imageSize;
  bi.bmiHeader.biSizeImage = imageSize;
  bool ok = false;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    ok = std::fwrite(&fh, sizeof(fh), 1, f) == 1 && std::fwrite(&bi.bmiHeader, sizeof(bi.bmiHeader), 1, f) == 1 &&
         std::fwrite(bits, imageSize, 1, f) == 1;
    std::fclose(f);
  }
  return ok;
}

bool SaveScreen(const std::string& path) {
  return SaveArea(path, RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, 1);
}

// 1 is the code of a normal quit (the Quit command, the end of the session).
void ReportEnd(DWORD code) {
  if (code == 1) {
    std::printf("Quintessador quit\n");
  } else {
    std::printf("Quintessador ended with exit code %lu\n", static_cast<unsigned long>(code));
  }
  std::fflush(stdout);
}

// Lets every window of the desktop catch up, then saves the screen.
void Shot(const std::string& folder, const char* name, const ProgramProcess& program) {
  program.RoundTrip();
  WaitFor([] { return false; }, 300);
  const std::string path = folder + "\\" + name + ".bmp";
  std::printf("%s %s\n", SaveScreen(path) ? "wrote" : "FAILED", path.c_str());
}

// The right end of the taskbar, eight times as large: the tray icon with the number
// of the workspace on screen.
void TrayCloseUp(const std::string& folder, const char* name, const ProgramProcess& program) {
  program.RoundTrip();
  WaitFor([] { return false; }, 300);
  RECT tray{};
  GetWindowRect(FindWindowA("Shell_TrayWnd", nullptr), &tray);
  const RECT end{tray.right - 64, tray.top, tray.right, tray.bottom};
  const std::string path = folder + "\\" + name + ".bmp";
  std::printf("%s %s\n", SaveArea(path, end, 8) ? "wrote" : "FAILED", path.c_str());
}

// The information window page's appearance dialog, and the palette of its first
// colour button open under the button.
void AppearanceTour(const std::string& folder, const ProgramProcess& program, HWND sheet) {
  sheet_test::TurnToPage(sheet, IDD_SETTINGS_INFORM);
  HWND page = sheet_test::CurrentPage(sheet);
  PostMessageA(GetDlgItem(page, IDC_INFORM_APPEARANCE), BM_CLICK, 0, 0);
  const char kCaption[] = "Information window appearance";
  HWND dialog = nullptr;
  WaitFor([&] { return (dialog = program.FindVisibleWindow("#32770", kCaption)) != nullptr; });
  if (!dialog) return;
  Shot(folder, "10-information-window-appearance", program);
  PostMessageA(GetDlgItem(dialog, IDC_APPEARANCE_FIRST_COLOR), BM_CLICK, 0, 0);
  HWND palette = nullptr;
  WaitFor([&] { return (palette = program.FindVisibleWindow("ColorPicker")) != nullptr; });
  if (palette) {
    // Three steps with the keyboard's arrows: "Automatic", Black, Brown.
    for (int i = 0; i < 3; ++i) PostMessageA(GetDlgItem(dialog, IDC_APPEARANCE_FIRST_COLOR), WM_KEYDOWN, VK_RIGHT, 0);
    Shot(folder, "11-colour-palette", program);
    PostMessageA(palette, WM_RBUTTONDOWN, MK_RBUTTON, 0);  // closes it without a choice
    WaitFor([&] { return program.FindVisibleWindow("ColorPicker") == nullptr; });
  }
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  WaitFor([&] { return !IsWindow(dialog); });
}

int Tour(const std::string& folder) {
  LocalAppDataOverride appData(FreshTestFolder("tour-appdata"));
  std::vector<HWND> samples = MakeSampleWindows();
  ProgramProcess program;
  if (!program.Start()) {
    std::printf("Quintessador did not start\n");
    return 1;
  }
  WaitFor(TrayShowsProgramIcon);
  SetForegroundWindow(samples.back());
  Shot(folder, "01-desktop-and-tray-icon", program);
  TrayCloseUp(folder, "01b-tray-icon-close-up", program);

  // The tray menu, as a right click on the icon opens it: the workspaces first.
  RECT tray{};
  GetWindowRect(FindWindowA("Shell_TrayWnd", nullptr), &tray);
  MoveCursorTo(tray.right - 12, tray.top + 4);
  PostMessageA(program.MainWindow(), RegisterWindowMessageA("WM_TRAYICON"), 0, WM_RBUTTONUP);
  WaitFor([&] { return program.FindVisibleWindow("#32768") != nullptr; });
  Shot(folder, "02-tray-menu", program);
  PressKey(VK_ESCAPE);
  WaitFor([&] { return program.FindVisibleWindow("#32768") == nullptr; });

  PostMessageA(program.MainWindow(), WM_COMMAND, ID_APP_ABOUT, 0);
  HWND about = nullptr;
  WaitFor([&] { return (about = program.FindVisibleWindow("#32770", "About")) != nullptr; });
  Shot(folder, "03-about-box", program);
  if (about) PostMessageA(about, WM_COMMAND, IDOK, 0);
  WaitFor([&] { return program.FindVisibleWindow("#32770", "About") == nullptr; });

  // One click on the tray icon: the quick help card, after 1.5 double-click times.
  auto visible = [&](const char* className) { return program.FindVisibleWindow(className) != nullptr; };
  const UINT trayMessage = RegisterWindowMessageA("WM_TRAYICON");
  PostMessageA(program.MainWindow(), trayMessage, 0, WM_LBUTTONDOWN);
  PostMessageA(program.MainWindow(), trayMessage, 0, WM_LBUTTONUP);
  WaitFor([&] { return visible("QsQuickInfoWindow"); });
  Shot(folder, "04-quick-help", program);
  WaitFor([&] { return !visible("QsQuickInfoWindow"); });  // it fades out by itself

  // A double click on the tray icon: the settings sheet, shown page by page.
  PostMessageA(program.MainWindow(), trayMessage, 0, WM_LBUTTONDOWN);
  PostMessageA(program.MainWindow(), trayMessage, 0, WM_LBUTTONUP);
  PostMessageA(program.MainWindow(), trayMessage, 0, WM_LBUTTONDBLCLK);
  PostMessageA(program.MainWindow(), trayMessage, 0, WM_LBUTTONUP);
  HWND sheet = nullptr;
  WaitFor([&] { return (sheet = program.FindVisibleWindow("#32770", "Quintessador Settings")) != nullptr; });
  if (sheet) {
    const struct {
      UINT page;
      const char* shot;
    } pages[] = {{IDD_SETTINGS_WORKSPACES, "05-settings-workspaces"},
                 {IDD_SETTINGS_KEYBOARD, "06-settings-keyboard"},
                 {IDD_SETTINGS_MOUSE, "07-settings-mouse"},
                 {IDD_SETTINGS_INFORM, "08-settings-information-window"},
                 {IDD_SETTINGS_MISC, "09-settings-miscellaneous"},
                 {IDD_SETTINGS_RULES, "09b-settings-rules"}};
    for (const auto& page : pages) {
      sheet_test::TurnToPage(sheet, page.page);
      Shot(folder, page.shot, program);
    }
    AppearanceTour(folder, program, sheet);
    sheet_test::PressSheetButton(sheet, PSBTN_CANCEL);
    WaitFor([&] { return !IsWindow(sheet); });
  }

  // Win+2: the second workspace comes up and the popup names it.
  PressKeyWithModifiers('2', false, false, false, true);
  WaitFor([&] { return visible("QsPopupAlarmWindow"); });
  Shot(folder, "12-workspace-name-after-switch", program);
  TrayCloseUp(folder, "12b-tray-icon-on-the-second-workspace", program);
  WaitFor([&] { return !visible("QsPopupAlarmWindow"); });
  PressKeyWithModifiers('1', false, false, false, true);
  WaitFor([&] { return IsWindowVisible(samples.front()) != FALSE; });

  // Win+A over the sample mail and 2: the chooser moves it to the second workspace.
  MoveCursorTo(4, 4);  // off the chooser's tiles, which follow the pointer
  auto openChooserOver = [&](HWND window) {
    SetForegroundWindow(window);
    WaitFor([&] { return GetForegroundWindow() == window; }, 3000);
    PressKeyWithModifiers('A', false, false, false, true);
    WaitFor([&] {
      HWND chooser = program.FindVisibleWindow("QsMoveToDialog");
      return chooser && GetForegroundWindow() == chooser;
    });
  };
  openChooserOver(samples[1]);
  PressKey('2');
  WaitFor([&] { return !visible("QsMoveToDialog") && !IsWindowVisible(samples[1]); });
  // Over the sample browser it lists the mail on the second workspace.
  openChooserOver(samples[2]);
  Shot(folder, "13-move-window-chooser", program);
  PressKey('3');
  WaitFor([&] { return !visible("QsMoveToDialog") && !IsWindowVisible(samples[2]); });
  Shot(folder, "14-windows-moved-away", program);

  DWORD code = 0;
  program.Quit();
  program.WaitForExit(10000, &code);
  ReportEnd(code);
  for (HWND w : samples) DestroyWindow(w);
  return 0;
}

int Desktop() {
  std::vector<HWND> samples = MakeSampleWindows();
  ProgramProcess program;
  if (!program.Start()) return 1;
  // Serve the sample windows until the person quits Quintessador.
  while (program.IsRunning()) WaitFor([] { return false; }, 200);
  DWORD code = 0;
  program.WaitForExit(0, &code);
  ReportEnd(code);
  for (HWND w : samples) DestroyWindow(w);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "tour") == 0) return Tour(argv[2]);
  if (argc >= 2 && std::strcmp(argv[1], "desktop") == 0) return Desktop();
  std::printf("usage: QsTour.exe desktop | tour <folder>\n");
  return 2;
}
