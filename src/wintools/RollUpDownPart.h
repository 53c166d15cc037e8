// The feature part "RollUpDown": rolls the active window up, or down again, when
// the roll command has run. Its store is the process's one roll store, which the
// Handy menu and the mouse use too.
#pragma once

#include "app/IApplicationPart.h"
#include "wintools/RollStore.h"

class RollUpDownPart : public IApplicationPart {
 public:
  // The program lets go: every rolled window gets its size back.
  void Stop() override;
  void OnCommandExecuted(const BaseCommand& command) override;

  RollStore& store = SharedRollStore();
};
