/*
 * Answers a window's hit test so that a strip, given in client coordinates, drags the window like
 * a caption.
 */
#include "forms/DragStrip.h"
#include "platform/widgets/Mouse.h"

std::intptr_t StripHitTest(const QRect& Strip, int X, int Y)
{
    return Strip.contains(X, Y) ? HTCAPTION : HTCLIENT;
}

void AnswerStripHitTest(const TForm& Window, const QRect& Strip, TMessage& Message)
{
    const QPoint client = Window.ScreenToClient(Mouse::CursorPos());
    Message.Result = StripHitTest(Strip, client.x(), client.y());
}
