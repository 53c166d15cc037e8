// A command: an identifier and one operation that reports whether it did its work.
#pragma once

class BaseCommand {
 public:
  explicit BaseCommand(int commandId) : id(commandId) {}
  virtual ~BaseCommand() = default;
  virtual bool Execute() = 0;

  int id;
};
