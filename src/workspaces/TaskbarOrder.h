// The order of the shell's task buttons, read out of the shell's own taskbar
// toolbar: the windows the buttons stand for, from the taskbar's start.
#pragma once

#include <windows.h>

#include <vector>

// True when every button was read; the list then holds the non-null window
// handles of all buttons in button order. False when there is no taskbar of the
// expected shape (the list is left as it was) or when a button could not be read
// (the list is emptied).
bool ReadTaskbarWindows(std::vector<HWND>& windows);
// The window handle behind one button of a task-button toolbar.
bool ReadTaskbarButtonWindow(HWND toolbar, int index, HWND& window);
// The task-button toolbar found through the shell's class chain, or nullptr.
HWND FindTaskbarToolbar();
