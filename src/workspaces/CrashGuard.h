// Shows the windows that workspaces keep hidden, and unrolls the rolled ones, when
// the process dies of an unhandled exception or through std::terminate, so a crash
// loses no window. The state file beside the settings is left as it is: the next
// start checks each of its entries, and it may name windows the handlers could not
// reach.
#pragma once

#include <windows.h>

#include <vector>

// Installs the handlers, once per process; the application does this at start.
void InstallCrashHandlers();
// Starts guarding: from now on the recorded windows are shown at a crash.
void ArmCrashGuard();
// The windows that may be hidden now; kept in storage the handlers can read
// without allocating.
void RecordWindowsForCrash(const std::vector<HWND>& windows);
// Stops guarding: a crash afterwards shows nothing.
void DisarmCrashGuard();
// What the handlers do: shows every recorded window without waiting on it.
// Returns how many it asked to show.
int ShowWindowsRecordedForCrash();
