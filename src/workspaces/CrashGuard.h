// Shows the windows that workspaces keep hidden when the process dies of an
// unhandled exception or through std::terminate, so a crash loses no window.
#pragma once

#include <windows.h>

#include <string>

#include "workspaces/WindowClassification.h"

// Installs the handlers (once per process) and starts guarding; the state file,
// if any, is deleted once the windows have been shown.
void ArmCrashGuard(const std::string& stateFile);
// The windows hidden now; kept in storage the handlers can read without allocating.
void RecordWindowsForCrash(const WindowList& hidden);
// Stops guarding: a crash afterwards shows nothing.
void DisarmCrashGuard();
// What the handlers do: shows every recorded window without waiting on it.
// Returns how many it asked to show.
int ShowWindowsRecordedForCrash();
