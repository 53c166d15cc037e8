// A feature part: started, stopped, told about settings changes and about every
// command that ran successfully. A part leaves empty what it does not need.
#pragma once

struct Settings;
class BaseCommand;

class IApplicationPart {
 public:
  virtual ~IApplicationPart() = default;
  virtual void Start(const Settings& settings) {}
  virtual void Stop() {}
  // current is still in force while the parts are told; updated replaces it afterwards.
  virtual void ApplySettings(const Settings& current, const Settings& updated) {}
  virtual void OnCommandExecuted(const BaseCommand& command) {}
};
