#include "platform/widgets/WindowSystemStart.h"

// Windows always has its window system: there is nothing to hold back or to turn into an exit.
TWindowSystemStart::TWindowSystemStart(const QByteArray&)
{
}

TWindowSystemStart::~TWindowSystemStart()
{
}

// No X server is asked on Windows.
bool XDisplayAnswers()
{
    return false;
}
