/*
 * Turns a command identifier into a new command object through a table of function pointers
 * indexed by that identifier. Its slots point to instantiations of one template that constructs a
 * command class, so the position in the table decides what an identifier runs.
 * HotkeysSupportPart::Dispatch asks for a fresh command for each matching binding, and nothing is
 * kept here between calls. A new command must sit at the position of its identifier, since nothing
 * here compares the two.
 */
#include "commands/CommandFactory.h"

#include "commands/Commands.h"
#include "commands/MoveWindowCommands.h"

namespace {

// Wraps construction in a plain function, because a constructor's address cannot be taken. T must
// be constructible from CommandTargets alone; SettingsCommand therefore gets its default page and
// no preselected row.
template <class T>
BaseCommand* Make(const CommandTargets& targets) {
  return new T(targets);
}

using Creator = BaseCommand* (*)(const CommandTargets&);

// One creator per identifier; an empty slot is a command the program lacks.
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
    &Make<MoveWindowToDesktopCommand<0, false>>, &Make<MoveWindowToDesktopCommand<1, false>>,  // 18-19
    &Make<MoveWindowToDesktopCommand<2, false>>, &Make<MoveWindowToDesktopCommand<3, false>>,  // 20-21
    &Make<MoveWindowToDesktopCommand<4, false>>, &Make<MoveWindowToDesktopCommand<5, false>>,  // 22-23
    &Make<MoveWindowToDesktopCommand<6, false>>, &Make<MoveWindowToDesktopCommand<7, false>>,  // 24-25
    &Make<MoveWindowToDesktopCommand<8, false>>, &Make<MoveWindowToDesktopCommand<9, false>>,  // 26-27
    &Make<MoveWindowToNeighbourCommand<-1, false>>,  // 28
    &Make<MoveWindowToNeighbourCommand<+1, false>>,  // 29
    &Make<MoveWindowToDesktopCommand<0, true>>, &Make<MoveWindowToDesktopCommand<1, true>>,  // 30-31
    &Make<MoveWindowToDesktopCommand<2, true>>, &Make<MoveWindowToDesktopCommand<3, true>>,  // 32-33
    &Make<MoveWindowToDesktopCommand<4, true>>, &Make<MoveWindowToDesktopCommand<5, true>>,  // 34-35
    &Make<MoveWindowToDesktopCommand<6, true>>, &Make<MoveWindowToDesktopCommand<7, true>>,  // 36-37
    &Make<MoveWindowToDesktopCommand<8, true>>, &Make<MoveWindowToDesktopCommand<9, true>>,  // 38-39
    &Make<MoveWindowToNeighbourCommand<-1, true>>,  // 40
    &Make<MoveWindowToNeighbourCommand<+1, true>>,  // 41
};

}  // namespace

std::unique_ptr<BaseCommand> CommandFactory::Create(int id, const CommandTargets& targets) {
  // The range tests come first, so the table is read only at a valid index. Identifier 21, for
  // example, finds the move to workspace index 3 without following.
  if (id < 0 || id >= CommandCount || !kCreators[id]) return nullptr;
  // The caller becomes the sole owner; deleting through the base pointer relies on BaseCommand's
  // virtual destructor.
  return std::unique_ptr<BaseCommand>(kCreators[id](targets));
}
