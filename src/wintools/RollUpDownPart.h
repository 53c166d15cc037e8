// The feature part "RollUpDown": rolls the active window up, or down again, when
// the roll command has run. The Handy menu uses its store too.
#pragma once

#include "app/IApplicationPart.h"
#include "wintools/RollStore.h"

class RollUpDownPart : public IApplicationPart {
 public:
  // Rolled windows stay rolled when the program ends: Start, Stop and
  // ApplySettings have nothing to do.
  void OnCommandExecuted(const BaseCommand& command) override;

  RollStore store;
};
