// The application object: the current settings, the ordered named parts, the
// workspace manager, the hidden main window and the settings file's path.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "settings/Settings.h"

class IApplicationPart;
class BaseCommand;
class VirtualDesktopPart;
class SettingsSheet;
struct StartLoad;

class Application {
 public:
  // The process's application object, made on first use.
  static Application& Instance();

  // A bare application without the workspace manager; Instance() adds it.
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Appends a part; the application owns it from now on.
  void RegisterPart(const std::string& name, IApplicationPart* part);
  // The part of the first pair with exactly this name, or nullptr.
  IApplicationPart* FindPart(const std::string& name) const;

  // Computes the settings path, loads the settings and starts every part in order.
  void StartParts(HWND window);
  // Saves the settings, then stops and frees every part in order. Asked while a
  // broadcast or a command is under way (a nested modal loop saw the end of the
  // session, say), the parts are stopped at once but freed only once that call has
  // returned, so no part is freed while its code is running.
  void StopParts();
  // Whether StopParts has run since the parts were started.
  bool Stopped() const { return stopped_; }
  // Tells every part (old record still in force), adopts the new record and saves
  // it. False when it could not be saved (the new record is in force all the same)
  // or, the parts being stopped, was not adopted at all.
  bool ApplySettings(const Settings& updated);
  // Writes the settings file; false when it could not, and the settings then stay
  // in force in memory only. A file that did not load cleanly at start is first
  // kept aside; while that fails, the file is left alone. A file another program
  // held at start is replaced only once it can be read and holds nothing else than
  // what the program ran on.
  bool SaveSettings();
  // Whether the user chose to keep the file another program held at start as it
  // is: the settings are then not saved in this run.
  bool KeepsHeldFile() const { return leaveHeldFile_; }

  // Runs a command (the caller keeps it); on success every part is told.
  bool ExecuteCommand(BaseCommand* command);
  bool ExecuteCommandById(int id);
  // Opens the settings sheet at a page with a command preselected on the keyboard
  // page, and applies what OK confirmed. False when cancelled or when a sheet is
  // open already; that one is brought to the front then.
  bool ShowSettings(int page, int command);
  // Whether the settings sheet is open.
  bool SettingsOpen() const { return settingsOpen_; }
  // The open settings sheet's window, or nullptr.
  HWND SettingsWindow() const;
  // Ends an open settings sheet as its Cancel button does; nothing is applied. The
  // sheet goes once its own loop sees the next message. False when none is open.
  bool CloseSettings();

  Settings settings;
  std::vector<std::pair<std::string, std::unique_ptr<IApplicationPart>>> parts;
  VirtualDesktopPart* virtualDesktops = nullptr;
  HWND mainWindow = nullptr;
  std::string settingsPath;

 private:
  // Counts the calls into parts that are under way; parts are freed only at zero.
  class BusyScope {
   public:
    explicit BusyScope(Application& app) : app_(app) { ++app_.busy_; }
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    Application& app_;
  };

  // The parts as they are now: a broadcast walks this copy, so parts registered or
  // stopped meanwhile do not disturb it.
  std::vector<IApplicationPart*> Snapshot() const;
  void FreeParts();
  // SaveSettings; mayAsk when the user has just changed the settings, so that the
  // file another program held at start may be replaced on the user's word.
  bool Save(bool mayAsk);
  bool MayReplaceHeldFile(bool mayAsk);
  // Tells the user once what the start made of a file it could not read.
  void NoteStartFile(const StartLoad& load);

  int busy_ = 0;
  bool stopped_ = false;
  bool settingsOpen_ = false;
  SettingsSheet* sheet_ = nullptr;  // while settingsOpen_
  bool keepFileAside_ = false;    // the file at start did not load cleanly
  bool fileHeldAtStart_ = false;  // another program held it at start: not read yet
  bool leaveHeldFile_ = false;    // the user chose to keep that file as it is
  Settings ranOn_;                // the record the start put in place of that file
};
