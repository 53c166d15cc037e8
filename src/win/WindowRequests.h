// Requests to windows that never wait on another thread: a window whose thread has
// stopped answering would otherwise stall the caller until it wakes.
#pragma once

#include <windows.h>

namespace win {

// True when the window belongs to the calling thread, so a request to it runs at once.
bool IsOwnThreadWindow(HWND window);
// ShowWindow for windows of the calling thread, ShowWindowAsync for all others.
void ShowWindowNoWait(HWND window, int command);
// SetWindowPos; for windows of other threads with SWP_ASYNCWINDOWPOS, so the call
// only posts the change.
void SetWindowPosNoWait(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// The window's title as the window system keeps it, in the ANSI code page, read
// without sending WM_GETTEXT (which waits for the window's thread, windows of this
// process included). Puts at most size - 1 bytes (259 at most) and never half a
// character into text, ended by a zero; returns their count, 0 without a title.
// Allocates nothing.
int WindowTextNoWait(HWND window, char* text, int size);

// Brings a window of the calling thread to the front, or the window it has open
// above it (a modal dialog of its own). Nothing for a window that does not exist.
void BringToFront(HWND window);

}  // namespace win
