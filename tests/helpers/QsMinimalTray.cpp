// The floor for start-up and memory figures: one hidden window and a tray icon
// with the program's icon, nothing else.
#include <windows.h>
#include <shellapi.h>

// WinMain puts up a never-shown window and its icon, then pumps messages until Proc turns the
// window's destruction into WM_QUIT, which ends the loop and lets the icon be removed.
static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.lpszClassName = "QsMinimalTray";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, wc.lpszClassName, "Minimal", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
  NOTIFYICONDATAA icon{};
  icon.cbSize = 488;
  icon.hWnd = hwnd;
  icon.uID = 1;
  icon.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
  // Mouse events on the icon reach Proc as WM_APP and fall through to DefWindowProcA, so clicks do
  // nothing.
  icon.uCallbackMessage = WM_APP;
  icon.hIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), 0));
  lstrcpyA(icon.szTip, "Minimal");
  Shell_NotifyIconA(NIM_ADD, &icon);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  // Reached only after the loop ends; a killed process skips it, leaving the icon behind for the
  // shell to clear.
  Shell_NotifyIconA(NIM_DELETE, &icon);
  return 0;
}
