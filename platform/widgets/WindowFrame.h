#pragma once
// What the window manager is told about a window's frame beyond what Qt's window flags say, and
// how it is asked to move a window.
#include <QPoint>

class QWidget;

// A frame that can be moved and closed, nothing else: no resizing, no minimize or maximize
// button, whatever the window manager's defaults for the window's kind. Qt's own Motif hints
// always allow resizing; these replace them. Call once the native window exists and before it
// is mapped. Does nothing outside X11.
void LimitFrameToMoveAndClose(QWidget* Window);

// Hands the window to the window system to follow the pointer while the left button is held, as
// from a press on its title bar at PressedAt (screen coordinates): the window keeps the place it
// had under that point. Call while the button is held, from the press's own events. False when
// the window system cannot (no window manager, or one that does not move windows for others).
bool StartSystemMove(QWidget* Window, QPoint PressedAt);
// The button came up before the window manager took the pointer over: tells it to give up the
// move it was asked for, which it would otherwise go on with until the next click.
void CancelSystemMove(QWidget* Window);
