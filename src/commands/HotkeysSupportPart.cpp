#include "commands/HotkeysSupportPart.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "app/Application.h"
#include "commands/BaseCommand.h"
#include "commands/CommandFactory.h"

void HotkeysSupportPart::Start(const Settings& settings) { RegisterAll(settings.Hotkeys); }

void HotkeysSupportPart::Stop() {
  UnregisterAll(Application::Instance().settings.Hotkeys.size());
  refused_.clear();
}

void HotkeysSupportPart::ApplySettings(const Settings& current, const Settings& updated) {
  // The old length, so that identifiers beyond a shorter new list go too.
  UnregisterAll(current.Hotkeys.size());
  RegisterAll(updated.Hotkeys);
}

void HotkeysSupportPart::Dispatch(unsigned modifiers, unsigned key) {
  Application& app = Application::Instance();
  // A command may replace the settings (the settings sheet); the press still runs
  // the bindings as they were when the key went down.
  const std::vector<Hotkey> hotkeys = app.settings.Hotkeys;
  for (const Hotkey& hotkey : hotkeys) {
    if (hotkey.key != static_cast<uint8_t>(key) || hotkey.modifiers != static_cast<uint8_t>(modifiers)) continue;
    std::unique_ptr<BaseCommand> command = CommandFactory::Create(hotkey.command, CommandTargetsOf(app));
    if (command) app.ExecuteCommand(command.get());
  }
}

void HotkeysSupportPart::RegisterAll(const std::vector<Hotkey>& hotkeys) {
  HWND window = Application::Instance().mainWindow;
  refused_.clear();
  std::vector<Hotkey> registered;
  int id = 1;
  // A combination the system refuses stays in the settings and never fires; it is
  // remembered so the settings and the quick help can say so.
  for (const Hotkey& hotkey : hotkeys) {
    if (RegisterHotKey(window, id++, hotkey.modifiers, hotkey.key)) {
      registered.push_back(hotkey);
      continue;
    }
    const bool ours = std::any_of(registered.begin(), registered.end(), [&](const Hotkey& r) {
      return r.key == hotkey.key && r.modifiers == hotkey.modifiers;
    });
    if (!ours) refused_.push_back(hotkey);
  }
}

void HotkeysSupportPart::UnregisterAll(size_t count) {
  HWND window = Application::Instance().mainWindow;
  for (size_t id = 1; id <= count; ++id) UnregisterHotKey(window, static_cast<int>(id));
}
