// The feature part "MovingResizing": while the trigger keys are held, the mouse
// moves, sizes, rolls, maximizes and minimizes the window under the cursor.
#pragma once

#include "app/IApplicationPart.h"
#include "wintools/MouseHooks.h"

class WindowTopBringerPart : public IApplicationPart {
 public:
  explicit WindowTopBringerPart(MouseHooks::Mode mode = MouseHooks::Mode::WhileTriggerHeld) : hooks_(mode) {}

  // Unless the trigger is Disabled, puts the hooks in place.
  void Start(const Settings& settings) override;
  void Stop() override;
  // Disabled removes the hooks; otherwise they are put in place when they are not
  // (a failed attempt is retried here), or adopt the new mouse settings.
  void ApplySettings(const Settings& current, const Settings& updated) override;

  bool Installed() const { return installed_; }

 private:
  MouseHooks hooks_;
  bool installed_ = false;
};
