// Export and import of the settings through the system's save and open dialogs,
// reporting the outcome in a message box owned by the main window.
#pragma once

#include <windows.h>

class Application;

// Writes the application's current settings to a file the user chooses.
void ExportSettings(HWND owner, const Application& app);
// Reads a file the user chooses and, when it reads, makes it the application's
// settings. A file that does not read changes nothing, in memory or on disk.
void ImportSettings(HWND owner, Application& app);
