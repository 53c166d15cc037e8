// Creates the command for an identifier.
#pragma once

#include <memory>

#include "commands/BaseCommand.h"
#include "commands/Commands.h"

class CommandFactory {
 public:
  // A new command that acts on these targets, or nullptr when no command has this
  // identifier.
  static std::unique_ptr<BaseCommand> Create(int id, const CommandTargets& targets);
};
