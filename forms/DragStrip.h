#pragma once
// The drag strip of a borderless window: a press there moves the whole window, as a press on a
// title bar would.
#include "platform/widgets/Form.h"
#include <QRect>

// HTCAPTION for a point of Strip, HTCLIENT elsewhere.
std::intptr_t StripHitTest(const QRect& Strip, int X, int Y);
// Answers the system's hit test for Window from where the cursor is now, not where the message
// says it was.
void AnswerStripHitTest(const TForm& Window, const QRect& Strip, TMessage& Message);
