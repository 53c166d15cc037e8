// The low-level hooks of the mouse tools, on a thread of their own that does
// nothing but answer them: the GUI thread pauses (switches, dialogs), and a hook
// that does not answer holds up every mouse event of the desktop until the system
// gives up on it, or removes it.
//
// The mouse hook is in place only while the trigger's keys are down, watched by a
// low-level keyboard hook, and until a gesture under way has ended: a gesture can
// only begin with the trigger held, and the rest of the time mouse events pass
// without a detour through this process. The same keyboard hook sees to it that
// the release of an Alt that served a gesture is no bare Alt tap for the window
// in front. The hooks read their own copy of the mouse settings; a change arrives
// as a message. One set of hooks per process.
#pragma once

#include <windows.h>

#include "settings/Settings.h"
#include "win/Handles.h"

class MouseHooks {
 public:
  enum class Mode {
    WhileTriggerHeld,  // the keyboard watch puts the mouse hook in place on demand
    Always,            // the mouse hook stays in place (for comparison)
  };

  explicit MouseHooks(Mode mode = Mode::WhileTriggerHeld) : mode_(mode) {}
  ~MouseHooks() { Stop(); }
  MouseHooks(const MouseHooks&) = delete;
  MouseHooks& operator=(const MouseHooks&) = delete;

  // Returns once the thread answers its hooks; false when they could not be set
  // (or another set of hooks runs in this process).
  bool Start(const MouseSettings& settings);
  // The hooks follow the new settings; a gesture under way goes on.
  void Adopt(const MouseSettings& settings);
  // Removes the hooks and ends the thread; a gesture under way simply ends.
  void Stop();
  bool Running() const { return static_cast<bool>(thread_); }

 private:
  Mode mode_;
  win::KernelHandle thread_;
  DWORD threadId_ = 0;
};
