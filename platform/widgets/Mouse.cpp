/*
 * Both functions ask Qt afresh on each call, caching nothing.
 */
#include "platform/widgets/Mouse.h"
#include <QApplication>
#include <QCursor>

QPoint Mouse::CursorPos()
{
    return QCursor::pos();
}

int Mouse::WheelScrollLines()
{
    return QApplication::wheelScrollLines();
}
