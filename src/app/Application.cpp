#include "app/Application.h"

#include <stdexcept>

#include "app/IApplicationPart.h"
#include "app/SettingsStorage.h"
#include "commands/BaseCommand.h"
#include "commands/CommandFactory.h"
#include "settings/SettingsFile.h"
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

void Application::StartParts(HWND window) {
  mainWindow = window;
  settingsPath = SettingsFilePath(window);
  // A file that does not read leaves the full defaults; nothing to report at start.
  LoadSettingsFile(settingsPath, settings);
  for (auto& entry : parts) entry.second->Start(settings);
}

void Application::StopParts() {
  SaveSettings();
  for (auto& entry : parts) {
    entry.second->Stop();
    entry.second.reset();
  }
  parts.clear();
  virtualDesktops = nullptr;  // freed with the parts
}

void Application::ApplySettings(const Settings& updated) {
  for (auto& entry : parts) entry.second->ApplySettings(settings, updated);
  settings = updated;
  SaveSettings();
}

void Application::SaveSettings() {
  try {
    WriteSettingsFile(settings, settingsPath);
  } catch (const std::runtime_error&) {
    // The settings stay in force in memory; the next save tries again.
  }
}

bool Application::ExecuteCommand(BaseCommand* command) {
  if (!command) return false;
  if (!command->Execute()) return false;
  for (auto& entry : parts) {
    if (entry.second) entry.second->OnCommandExecuted(*command);
  }
  return true;
}

bool Application::ExecuteCommandById(int id) {
  std::unique_ptr<BaseCommand> command = CommandFactory::Create(id);
  if (!command) return false;
  return ExecuteCommand(command.get());
}

bool Application::ShowSettings(int /*page*/, int /*command*/) {
  // The settings sheet is not part of the program yet.
  return false;
}
