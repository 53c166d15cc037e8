// What the notification tests read from and do to the screen: real mouse input
// through SendInput, a window's layered opacity and the cursor being shown.
#pragma once

#include <windows.h>

#include <functional>

namespace notify_test {

// Moves the real cursor to a screen point (absolute SendInput); true once it is there.
bool MoveMouseTo(POINT screen);
void LeftButton(bool down);
// Moves there, presses and releases the left button.
bool ClickAt(POINT screen);
// A drag by dx, dy from grab (client coordinates) with the messages the system gives
// a window under the cursor: press, moves in steps, and optionally the release.
// Injected mouse moves cannot do this exactly under Wine: positions of earlier
// pointer moves come back relative to the window's new place, so a dragged
// window jitters by the length of each step.
void DragByMessages(HWND window, POINT grab, int dx, int dy, bool release = true);

// The opacity a layered window was last given with LWA_ALPHA; -1 when it has none.
int Opacity(HWND window);

// Whether the cursor the calling thread's windows last set is this system cursor
// (IDC_HAND, IDC_ARROW...). GetCursorInfo would not do: under Wine it reports the
// cursor of the foreground thread, and a popup shown without activation is not.
bool ThreadCursorIs(LPCSTR systemCursor);

POINT Centre(const RECT& r);
RECT WindowRect(HWND window);

}  // namespace notify_test
