#pragma once
// What the window manager is told about a window's frame beyond what Qt's window flags say.
class QWidget;

// A frame that can be moved and closed, nothing else: no resizing, no minimize or maximize
// button, whatever the window manager's defaults for the window's kind. Qt's own Motif hints
// always allow resizing; these replace them. Call once the native window exists and before it
// is mapped. Does nothing outside X11.
void LimitFrameToMoveAndClose(QWidget* Window);
