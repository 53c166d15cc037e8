// Runs the program's own workspace manager, switches away from the first workspace
// (hiding every application window on the desktop), and on a signal dies of an
// unhandled fault.
//
//   CrashingWorkspaces.exe STATE_FILE access|throw [ROLL_TITLE]
//     access      writes through a null pointer (an unhandled structured exception)
//     throw       lets a C++ exception escape (std::terminate)
//     ROLL_TITLE  the window of that title is rolled up first
//
// It waits for the event "QsCrashNow-<pid>" before it faults; exit code 20 when
// the manager could not switch, 21 when the signal never came.
#include <windows.h>

#include <stdexcept>
#include <string>

#include "app/Application.h"
#include "wintools/RollStore.h"
#include "workspaces/CrashGuard.h"
#include "workspaces/VirtualDesktopPart.h"

int main(int argc, char** argv) {
  if (argc < 3) return 1;
  const std::string kind = argv[2];
  const std::string eventName = "QsCrashNow-" + std::to_string(GetCurrentProcessId());
  HANDLE crashNow = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());

  InstallCrashHandlers();  // as the application does at start
  Application& app = Application::Instance();
  app.settings.Workspaces = {"One", "Two"};
  app.virtualDesktops->SetStateFilePath(argv[1]);
  app.virtualDesktops->Start(app.settings);
  if (argc > 3) {
    if (HWND rolled = FindWindowA(nullptr, argv[3])) SharedRollStore().Toggle(rolled);
  }
  if (!app.virtualDesktops->SwitchTo(1)) return 20;

  if (WaitForSingleObject(crashNow, 60000) != WAIT_OBJECT_0) return 21;
  if (kind == "throw") throw std::runtime_error("escaped");
  *static_cast<volatile int*>(nullptr) = 1;
  return 0;
}
