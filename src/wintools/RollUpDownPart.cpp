/*
 * Passes the roll command and the part's stop on to the shared roll store.
 */
#include "wintools/RollUpDownPart.h"

#include "commands/BaseCommand.h"
#include "settings/CommandNames.h"
#include "workspaces/WindowClassification.h"

void RollUpDownPart::Stop() { store.UnrollAll(); }

void RollUpDownPart::OnCommandExecuted(const BaseCommand& command) {
  if (command.id != WindowRollCommandId) return;
  // Without an active window the records stay untouched.
  if (HWND window = GetActiveTopLevelWindow()) store.Toggle(window);
}
