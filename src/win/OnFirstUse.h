// Parts of the system the program needs only now and then, set up on first need on
// the GUI thread: the libraries behind them are bound on their first call, so the
// program at rest has not loaded them.
#pragma once

namespace win {

// The common controls of the settings sheet and its dialogs (list view, hotkey
// field, trackbar, tooltips, the sheet itself) are registered.
void UseCommonControls();
// COM is initialised on the GUI thread, for the file dialogs and the shell's "open".
void UseCom();
// Ends what UseCom began; at the end of the program, on the GUI thread.
void EndCom();

}  // namespace win
