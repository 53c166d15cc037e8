#include "commands/CommandFactory.h"

#include "commands/Commands.h"

namespace {

template <class T>
BaseCommand* Make(const CommandTargets& targets) {
  return new T(targets);
}

using Creator = BaseCommand* (*)(const CommandTargets&);

// One creator per identifier 0-17; an empty slot is a command the program lacks.
const Creator kCreators[CommandCount] = {
    &Make<SwitchToDesktopCommand<0>>, &Make<SwitchToDesktopCommand<1>>,  // 0-1
    &Make<SwitchToDesktopCommand<2>>, &Make<SwitchToDesktopCommand<3>>,  // 2-3
    &Make<SwitchToDesktopCommand<4>>, &Make<SwitchToDesktopCommand<5>>,  // 4-5
    &Make<SwitchToDesktopCommand<6>>, &Make<SwitchToDesktopCommand<7>>,  // 6-7
    &Make<SwitchToDesktopCommand<8>>, &Make<SwitchToDesktopCommand<9>>,  // 8-9
    &Make<PrevDesktopCommand>,      // 10
    &Make<NextDesktopCommand>,      // 11
    &Make<QuitCommand>,             // 12
    &Make<MoveToCommand>,           // 13
    &Make<MinimizeWindowCommand>,   // 14
    &Make<MaximizeWindowCommand>,   // 15
    &Make<WindowRollCommand>,       // 16
    &Make<SettingsCommand>,         // 17
};

}  // namespace

std::unique_ptr<BaseCommand> CommandFactory::Create(int id, const CommandTargets& targets) {
  if (id < 0 || id >= CommandCount || !kCreators[id]) return nullptr;
  return std::unique_ptr<BaseCommand>(kCreators[id](targets));
}
