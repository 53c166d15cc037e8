#include "app/SettingsTransfer.h"

#include <commdlg.h>

#include <stdexcept>
#include <string>

#include "app/Application.h"
#include "app/SettingsStorage.h"
#include "settings/SettingsFile.h"
#include "win/OnFirstUse.h"

namespace {

const char kFilter[] = "Settings Files (*.cfg)\0*.cfg\0All Files (*.*)\0*.*\0";
const char kExportCaption[] = "Export settings";
const char kImportCaption[] = "Import settings";

// Fills the dialog record both dialogs share; buffer holds the initial name.
OPENFILENAMEA FileDialogRecord(HWND owner, char (&buffer)[MAX_PATH]) {
  lstrcpynA(buffer, "settings.cfg", MAX_PATH);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = kFilter;
  ofn.lpstrFile = buffer;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrDefExt = "cfg";
  // The folder the user browses to must not become the program's current directory.
  ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  return ofn;
}

void Report(HWND owner, const std::string& text, const char* caption, UINT icon) {
  MessageBoxA(owner, text.c_str(), caption, MB_OK | icon);
}

// How many of the file's lines an import skipped, with the first few of them.
std::string SkippedLinesText(const SettingsWarnings& warnings) {
  const size_t kShown = 5;
  std::string text = "The settings were imported, but " + std::to_string(warnings.Count()) +
                     (warnings.Count() == 1 ? " line of the file could not be read and was skipped:"
                                            : " lines of the file could not be read and were skipped:");
  for (size_t i = 0; i < warnings.Kept().size() && i < kShown; ++i) {
    std::string warning = warnings.Kept()[i];
    while (!warning.empty() && warning.back() == '\n') warning.pop_back();
    text += "\n" + warning;
  }
  if (warnings.Count() > kShown) text += "\n...";
  return text;
}

// After an import whose settings are in force but could not be written.
std::string NotSavedText(const std::string& settingsPath) {
  return "The settings were imported and are in force, but they could not be saved to\n" + settingsPath +
         "\nQuintessador tries again when the settings change and when it quits.";
}

}  // namespace

void ExportSettings(HWND owner, const Application& app) {
  char path[MAX_PATH];
  OPENFILENAMEA ofn = FileDialogRecord(owner, path);
  win::UseCom();
  if (!GetSaveFileNameA(&ofn)) return;
  try {
    WriteSettingsFile(app.settings, path);
  } catch (const std::exception& failure) {
    Report(owner, std::string("Export failed.\n") + failure.what(), kExportCaption, MB_ICONEXCLAMATION);
    return;
  }
  Report(owner, "The settings export successfully completed.", kExportCaption, MB_ICONINFORMATION);
}

void ImportSettings(HWND owner, Application& app) {
  char path[MAX_PATH];
  OPENFILENAMEA ofn = FileDialogRecord(owner, path);
  win::UseCom();
  if (!GetOpenFileNameA(&ofn)) return;
  bool saved = false;
  SettingsWarnings warnings;
  try {
    Settings imported;
    // The loader puts the defaults in place of a file that does not read; those
    // must not replace the user's settings.
    const std::string failure = LoadSettingsFile(path, imported, warnings);
    if (!failure.empty()) throw std::runtime_error(failure);
    saved = app.ApplySettings(imported);
  } catch (const std::exception& failure) {
    Report(owner, std::string("Import failed.\n") + failure.what(), kImportCaption, MB_ICONEXCLAMATION);
    return;
  }
  if (app.Stopped()) return;  // the session ended meanwhile: nobody to tell
  if (!saved) {
    // The user has just chosen that when asked.
    if (app.KeepsHeldFile()) return;
    Report(owner, NotSavedText(app.settingsPath), kImportCaption, MB_ICONEXCLAMATION);
    return;
  }
  if (!warnings.Empty()) {
    Report(owner, SkippedLinesText(warnings), kImportCaption, MB_ICONEXCLAMATION);
    return;
  }
  Report(owner, "The settings successfully imported.", kImportCaption, MB_ICONINFORMATION);
}
