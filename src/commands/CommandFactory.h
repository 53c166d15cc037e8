// Creates the command for an identifier.
#pragma once

#include <memory>

#include "commands/BaseCommand.h"

class CommandFactory {
 public:
  // A new command, or nullptr when no command has this identifier.
  static std::unique_ptr<BaseCommand> Create(int id);
};
