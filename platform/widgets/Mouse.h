#pragma once
// The mouse as the window library's global object sees it.
#include <QPoint>

namespace Mouse {
// Where the cursor is now, in screen coordinates.
QPoint CursorPos();
}
