// The part "Hotkeys": every binding of the settings becomes a system-wide hotkey of
// the hidden main window, and a hotkey press runs every command bound to it.
#pragma once

#include <cstdint>
#include <vector>

#include "app/IApplicationPart.h"
#include "settings/Settings.h"

class HotkeysSupportPart : public IApplicationPart {
 public:
  void Start(const Settings& settings) override;
  void Stop() override;
  void ApplySettings(const Settings& current, const Settings& updated) override;

  // Runs, in list order, the command of every binding with this key and these
  // modifiers (the low and high words of WM_HOTKEY's lParam).
  void Dispatch(unsigned modifiers, unsigned key);

  // The bindings in force whose combination the system refused (another program
  // holds it). A binding that repeats one of ours that did register is not among
  // them: a press runs both.
  const std::vector<Hotkey>& Refused() const { return refused_; }

 private:
  // Identifiers are the 1-based positions in the list.
  void RegisterAll(const std::vector<Hotkey>& hotkeys);
  static void UnregisterAll(size_t count);

  std::vector<Hotkey> refused_;
};
