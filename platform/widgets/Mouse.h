#pragma once
// The mouse as the window library's global object sees it.
#include <QPoint>

namespace Mouse {
// Where the cursor is now, in screen coordinates.
QPoint CursorPos();
// The system's number of lines that one notch of the wheel scrolls.
int WheelScrollLines();
}
