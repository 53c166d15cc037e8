// What the settings tests do to the program's sheet and its controls from outside:
// open it as a double click on the tray icon does, turn its pages, and read and
// work the controls, the list view's through memory lent in the program.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "Harness.h"

namespace sheet_test {

extern const char kSheetCaption[];  // "Quintessador Settings"
extern const char kNameCaption[];   // "Workspace"

// The tray icon's notifications of a double click.
void DoubleClickTrayIcon(const qs::test::ProgramProcess& program);
// The sheet once it shows, or nullptr.
HWND WaitForSheet(const qs::test::ProgramProcess& program);
// Opens the sheet by a double click on the tray icon and turns to the page of this
// template; nullptr when it did not show.
HWND OpenSheet(const qs::test::ProgramProcess& program, UINT pageTemplate = 0);
// Turns to the page of this template as a click on its tab does. (The sheet takes
// its own messages, PSM_*, from its own thread only.) Without waiting, for a turn
// that the page being left answers with a message box.
void TurnToPage(HWND sheet, UINT pageTemplate, bool wait = true);
HWND TabControl(HWND sheet);
HWND CurrentPage(HWND sheet);
// Clicks one of the sheet's buttons (PSBTN_OK, PSBTN_CANCEL), without waiting.
void PressSheetButton(HWND sheet, int button);
// Until the window no longer exists: a modal sheet or dialog is hidden while its
// loop still runs, and what its owner does after the loop has not happened yet.
bool WaitUntilGone(HWND window, DWORD budgetMs = 10000);

// A dialog of the program with this caption (a message box: any with a text).
HWND WaitForProgramDialog(const qs::test::ProgramProcess& program, const char* caption);
HWND WaitForMessageBox(const qs::test::ProgramProcess& program);

// A button clicked as the mouse does it (check boxes toggle), without waiting for
// what it opens.
void Click(HWND dialog, int id);
bool Enabled(HWND dialog, int id);
bool Checked(HWND dialog, int id);
void TypeText(HWND edit, const std::string& text);
// The text of a control of another process (its own text, not its caption).
std::string ControlText(HWND control);

std::vector<std::string> ListBoxRows(HWND list);
int ListBoxSelection(HWND list);
// A press and release of the left button on a row (twice for a double click).
void ClickListBoxRow(HWND list, int row, bool doubleClick = false);

// A list view of another process: a cell's text, the selected row, selecting a row.
std::string ListViewText(const qs::test::ProgramProcess& program, HWND list, int row, int column);
int ListViewSelection(HWND list);
bool SelectListViewRow(const qs::test::ProgramProcess& program, HWND list, int row);

// A drop-down list of another process: the value of its shown item (-1 for none),
// and a row chosen with the real mouse: a click drops the list, a click on the row
// takes it. False when the list did not drop or the row was not taken.
int ComboValue(HWND combo);
bool ChooseComboRow(const qs::test::ProgramProcess& program, HWND combo, int row);

}  // namespace sheet_test
