// Show requests that never wait on another thread: a window whose thread has stopped
// answering would otherwise stall the program until it wakes.
#pragma once

#include <windows.h>

// Synchronous for windows of the calling thread, posted for all others.
void ShowWindowNoWait(HWND window, int command);
