#include "commands/CommandFactory.h"

#include "commands/Commands.h"

namespace {

template <class T>
BaseCommand* Make() {
  return new T();
}

using Creator = BaseCommand* (*)();

// One creator per identifier 0-17; an empty slot is a command the program lacks.
const Creator kCreators[CommandCount] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 0-9
    nullptr,                        // 10 previous workspace
    nullptr,                        // 11 next workspace
    &Make<QuitCommand>,             // 12
    nullptr,                        // 13 move active window to
    &Make<MinimizeWindowCommand>,   // 14
    &Make<MaximizeWindowCommand>,   // 15
    &Make<WindowRollCommand>,       // 16
    &Make<SettingsCommand>,         // 17
};

}  // namespace

std::unique_ptr<BaseCommand> CommandFactory::Create(int id) {
  if (id < 0 || id >= CommandCount || !kCreators[id]) return nullptr;
  return std::unique_ptr<BaseCommand>(kCreators[id]());
}
