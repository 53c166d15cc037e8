#include "app/Application.h"

#include <shlwapi.h>

#include <stdexcept>

#include "app/IApplicationPart.h"
#include "app/SettingsStorage.h"
#include "app/UserNotice.h"
#include "commands/BaseCommand.h"
#include "commands/CommandFactory.h"
#include "notify/QuickInfoPart.h"
#include "settings/SettingsFile.h"
#include "settings_ui/SettingsSheet.h"
#include "win/Barrier.h"
#include "win/WindowRequests.h"
#include "workspaces/CrashGuard.h"
#include "workspaces/VirtualDesktopPart.h"

Application& Application::Instance() {
  static Application* instance = [] {
    Application* app = new Application();  // lives until the process ends
    app->virtualDesktops = new VirtualDesktopPart();
    app->RegisterPart("VirtDesks", app->virtualDesktops);
    return app;
  }();
  return *instance;
}

Application::Application() = default;
Application::~Application() = default;

void Application::RegisterPart(const std::string& name, IApplicationPart* part) {
  parts.emplace_back(name, std::unique_ptr<IApplicationPart>(part));
}

IApplicationPart* Application::FindPart(const std::string& name) const {
  for (const auto& entry : parts) {
    if (entry.first == name) return entry.second.get();
  }
  return nullptr;
}

std::vector<IApplicationPart*> Application::Snapshot() const {
  std::vector<IApplicationPart*> snapshot;
  snapshot.reserve(parts.size());
  for (const auto& entry : parts) snapshot.push_back(entry.second.get());
  return snapshot;
}

Application::BusyScope::~BusyScope() {
  if (--app_.busy_ == 0 && app_.stopped_) app_.FreeParts();
}

void Application::StartParts(HWND window) {
  BusyScope busy(*this);
  // A crash from now on shows the windows the workspaces keep hidden.
  InstallCrashHandlers();
  mainWindow = window;
  stopped_ = false;
  settingsPath = SettingsFilePath(window);
  // A file that does not read leaves the full defaults, and the user's text is not
  // written over: a damaged one is kept aside first, a held one is left alone.
  const StartLoad load = LoadSettingsAtStart(settingsPath, settings);
  keepFileAside_ = load.file == StartFile::Damaged;
  fileHeldAtStart_ = load.file == StartFile::Held;
  leaveHeldFile_ = false;
  if (fileHeldAtStart_) ranOn_ = settings;
  NoteStartFile(load);
  for (IApplicationPart* part : Snapshot()) {
    if (stopped_) break;
    part->Start(settings);
  }
}

void Application::StopParts() {
  if (stopped_) return;
  {
    BusyScope busy(*this);
    stopped_ = true;
    // Nothing may be asked now: the end of the session or the user waits for it.
    Save(false);
    for (IApplicationPart* part : Snapshot()) {
      part->Stop();
      // Nothing may reach the manager once it has shown every window again.
      if (part == virtualDesktops) virtualDesktops = nullptr;
    }
  }  // the parts are freed here, or when the outermost call under way returns
}

void Application::FreeParts() {
  for (auto& entry : parts) entry.second.reset();
  parts.clear();
  virtualDesktops = nullptr;
}

bool Application::ApplySettings(const Settings& updated) {
  if (stopped_) return false;  // too late: the parts are gone or going
  BusyScope busy(*this);
  for (IApplicationPart* part : Snapshot()) {
    if (stopped_) return false;
    part->ApplySettings(settings, updated);
  }
  settings = updated;
  settings.WorkspaceOrigins.clear();  // handed over for this change only
  return Save(true);
}

bool Application::SaveSettings() { return Save(false); }

void Application::NoteStartFile(const StartLoad& load) {
  // A balloon holds 255 characters, the file's place among them: few words.
  const char kTitle[] = "Settings file";
  if (load.file == StartFile::Damaged) {
    std::string text = "Could not read all of " + settingsPath;
    if (load.warnings > 0) {
      text += " (" + std::to_string(load.warnings) + (load.warnings == 1 ? " line" : " lines") + " skipped)";
    }
    text += ": defaults stand in. Kept as " + std::string(PathFindFileNameA(settingsPath.c_str())) +
            ".bad before it is next saved.";
    PostUserNotice(mainWindow, kTitle, text);
  } else if (load.file == StartFile::Held) {
    PostUserNotice(mainWindow, kTitle,
                   "Another program held " + settingsPath +
                       " at start: the defaults are in force, the file is left as it is.");
  }
}

bool Application::MayReplaceHeldFile(bool mayAsk) {
  switch (CompareHeldFile(settingsPath, ranOn_)) {
    case HeldFileNow::Gone:
    case HeldFileNow::Same:
      return true;  // nothing of the file's is lost
    case HeldFileNow::StillHeld:
      return false;
    case HeldFileNow::Different:
      break;
  }
  if (!mayAsk || leaveHeldFile_) return false;
  const std::string question = "When Quintessador started, another program held its settings file\n" + settingsPath +
                               "\nso it ran on the defaults. The file holds settings of its own.\n\n"
                               "Replace them with the settings now in force? The file is kept as " +
                               settingsPath +
                               ".bad.\nNo leaves the file as it is; the settings now in force last until "
                               "Quintessador quits.";
  if (MessageBoxA(mainWindow, question.c_str(), "Quintessador settings", MB_YESNO | MB_ICONQUESTION) != IDYES) {
    leaveHeldFile_ = true;
    return false;
  }
  return KeepSettingsFileAside(settingsPath);
}

bool Application::Save(bool mayAsk) {
  if (fileHeldAtStart_) {
    if (!MayReplaceHeldFile(mayAsk)) return false;
    fileHeldAtStart_ = false;
  }
  if (keepFileAside_) {
    if (!KeepSettingsFileAside(settingsPath)) return false;
    keepFileAside_ = false;
  }
  try {
    WriteSettingsFile(settings, settingsPath);
    return true;
  } catch (const std::exception&) {
    // The settings stay in force in memory; the next save tries again.
    return false;
  }
}

bool Application::ExecuteCommand(BaseCommand* command) {
  if (!command || stopped_) return false;
  BusyScope busy(*this);
  // A command that throws did not do its work; the program goes on.
  if (!win::Guarded(false, [&] { return command->Execute(); })) return false;
  for (IApplicationPart* part : Snapshot()) {
    if (stopped_) break;
    win::Guarded([&] { part->OnCommandExecuted(*command); });
  }
  return true;
}

bool Application::ExecuteCommandById(int id) {
  std::unique_ptr<BaseCommand> command = CommandFactory::Create(id, CommandTargetsOf(*this));
  if (!command) return false;
  return ExecuteCommand(command.get());
}

bool Application::ShowSettings(int page, int command) {
  if (stopped_) return false;
  if (settingsOpen_) {
    win::BringToFront(SettingsWindow());
    return false;
  }
  BusyScope busy(*this);
  settingsOpen_ = true;
  struct OpenFlag {
    Application& app;
    ~OpenFlag() {
      app.settingsOpen_ = false;
      app.sheet_ = nullptr;
    }
  } openFlag{*this};

  Settings working = settings;
  const std::vector<WindowRule> rulesAtOpen = settings.Rules;
  if (auto* quickInfo = dynamic_cast<QuickInfoPart*>(FindPart("QuickInfo"))) quickInfo->Hide();

  SettingsSheet sheet(working, page, command);
  sheet_ = &sheet;
  const INT_PTR result = sheet.DoModal(mainWindow ? mainWindow : GetActiveWindow());
  sheet_ = nullptr;
  // The parts may have been stopped meanwhile (the session ended): then nothing is applied.
  if (result < 1 || stopped_) return false;
  // A window's menu may have made rules while the sheet was open: they stay.
  working.Rules = WithRulesMadeMeanwhile(rulesAtOpen, settings.Rules, working.Rules);
  ApplySettings(working);
  return true;
}

HWND Application::SettingsWindow() const { return sheet_ && sheet_->IsOpen() ? sheet_->hwnd() : nullptr; }

bool Application::CloseSettings() { return sheet_ && sheet_->Cancel(); }
