#include "platform/widgets/Mouse.h"
#include <QCursor>

QPoint Mouse::CursorPos()
{
    return QCursor::pos();
}
