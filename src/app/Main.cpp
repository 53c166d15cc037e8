// Entry point: platform set-up, one instance per logon, the hidden main window and
// the message loop of the one GUI thread.
#include <windows.h>

#include "app/MainDlg.h"
#include "win/Handles.h"
#include "win/MessageLoop.h"
#include "win/Module.h"
#include "win/OnFirstUse.h"

namespace {

const char kInstanceMutex[] = "QS_MUTEX_174F9648-279F-426c-ADBC-1088740AE3BF";
const char kSiblingMutex[] = "LW_MUTEX_174F9648-279F-426c-ADBC-1088740AE3BF";

const char kAnotherInstanceCaption[] = "Another instance found";
const char kAnotherInstanceText[] = "Only one instance of Quintessador can be run at the same time.\nQuit.";
const char kSiblingCaption[] = "Lanternwick instance found";
const char kSiblingText[] =
    "Quintessador found that Lanternwick is also run.\n"
    "\t\t\t\t\t   Because Quintessador includes all features of Lanternwick, you are no longer need Lanternwick.\n"
    "\t\t\t\t\t   Please quit from Lanternwick and run Quintessador again.\n"
    "Quit.";

// True when a mutex of that name already existed (or could not be made at all);
// otherwise mutex holds the new one.
bool MutexExists(const char* name, win::KernelHandle& mutex) {
  HANDLE handle = CreateMutexA(nullptr, TRUE, name);
  const DWORD error = GetLastError();
  if (!handle) return true;
  mutex.Reset(handle);
  if (error == ERROR_ALREADY_EXISTS) {
    mutex.Reset();
    return true;
  }
  return false;
}

// Refuses to start (message box, exit code 0) when either mutex exists already.
bool MayStart(win::KernelHandle& instanceMutex) {
  if (MutexExists(kInstanceMutex, instanceMutex)) {
    MessageBoxA(nullptr, kAnotherInstanceText, kAnotherInstanceCaption, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  win::KernelHandle sibling;  // the probe leaves nothing behind
  if (MutexExists(kSiblingMutex, sibling)) {
    MessageBoxA(nullptr, kSiblingText, kSiblingCaption, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

int Run() {
  win::MessageLoop loop;
  win::Module::AddMessageLoop(&loop);
  int result = 0;
  // Released only after the main window and its tray icon are gone, so a new
  // instance never sees this one's icon.
  win::KernelHandle instanceMutex;
  if (MayStart(instanceMutex)) {
    CMainDlg mainDlg;
    if (mainDlg.Create()) {
      result = loop.Run();
      if (mainDlg.IsWindow()) mainDlg.Destroy();  // stops the parts
    }
  }  // the main window object goes here, and with it the tray icon
  win::Module::RemoveMessageLoop();
  return result;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // COM and the common controls are set up when first needed (win/OnFirstUse.h).
  win::Module::Init(instance);
  const int result = Run();
  win::Module::Term();
  win::EndCom();
  return result;
}
