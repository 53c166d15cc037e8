// The order of the shell's task buttons, read out of the shell's own taskbar
// toolbar: the windows the buttons stand for, from the taskbar's start.
#pragma once

#include <windows.h>

#include <vector>

// True when every button was read; the list then holds the non-null window
// handles of all buttons in button order. False when there is no taskbar of the
// expected shape (the list is left as it was: no toolbar, or a shell process of
// another width than the button layout read here), and when the buttons could
// not be read (the list is emptied): a button that fails, a button count no
// taskbar has, or a shell that did not answer them all within the read's one
// bound of a fifth of a second.
bool ReadTaskbarWindows(std::vector<HWND>& windows);
// The window handle behind one button of a task-button toolbar, within the same bound.
bool ReadTaskbarButtonWindow(HWND toolbar, int index, HWND& window);
// The task-button toolbar found through the shell's class chain, or nullptr.
HWND FindTaskbarToolbar();
