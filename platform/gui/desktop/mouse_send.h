// The left mouse button used at a point of the screen as the user uses it: the event goes to
// the window under the point (tool windows above their form) and the control under it there;
// while the button is held, every event goes to the control it was pressed on.
#pragma once

#include "platform/gui/gui_types.h"

// DoubleClick is the second press of a double click (a release follows it as after a press).
enum class TMouseAction { Press, DoubleClick, Move, Release };

// Sends `action` of the left button (the right one with `right`) at screen point `p` with the
// keys of `shift` held.
void SendMouseAt(TMouseAction action, TPoint p, TShiftState shift = 0, bool right = false);
// Turns the wheel by `delta` (120 a notch; negative: towards the user) at screen point `p`.
void SendWheelAt(TPoint p, int delta, TShiftState shift = 0);
// Asks for the context menu at screen point `p`, as a click of the right button does.
void SendContextMenuAt(TPoint p);
