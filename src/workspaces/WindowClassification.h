// Which top-level windows are application windows, the active one, the one under
// a point, and the listing of all of them.
#pragma once

#include <windows.h>

#include <vector>

using WindowList = std::vector<HWND>;

// A visible, titled window that is no tool window and not the desktop shell.
bool IsManagedWindow(HWND window);
// The foreground window walked up to the first managed non-child window, or nullptr.
HWND GetActiveTopLevelWindow();
// The managed window under a screen point; with requireSizable only one with a sizing border.
HWND GetTopLevelWindowAt(POINT point, bool requireSizable);
bool IsSizableTopLevelWindow(HWND window);
// The same lookups for a thread that must never wait: titles are read without
// asking the window's thread, windows of this process included.
HWND GetActiveTopLevelWindowNoWait();
HWND GetTopLevelWindowAtNoWait(POINT point, bool requireSizable);
bool IsSizableTopLevelWindowNoWait(HWND window);
bool IsManagedWindowNoWait(HWND window);
// Whether a listing begins with the taskbar's button order.
enum class ButtonOrder { Read, Ignore };
// Empties the list and fills it with the windows of the taskbar's buttons in button
// order, then the other managed windows from the top of the Z order down; no
// handle twice. With stacking, also gives every managed window in Z order, the
// top first. The taskbar's read has a bound of its own (ReadTaskbarWindows);
// with ButtonOrder::Ignore the Z order alone counts, and the shell is not asked.
void ListDesktopWindows(WindowList& windows, WindowList* stacking = nullptr, ButtonOrder order = ButtonOrder::Read);
