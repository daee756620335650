#pragma once
// Qt aborts, with a core dump, when its window system cannot start: a DISPLAY that names no
// server or one that refuses the connection. Around the construction of the application this
// turns that into a plain exit.
#include <QByteArray>

class TWindowSystemStart {
public:
    // While the object lives, Qt's messages and whatever else is written to the standard error
    // are held back. If Qt cannot start, the program writes NoDisplayLine to the standard error
    // when no X display answers, Qt's own account of the failure otherwise, and ends with exit
    // code 1.
    explicit TWindowSystemStart(const QByteArray& NoDisplayLine);
    // Gives Qt its message handler back and passes the held messages and output on.
    ~TWindowSystemStart();
    TWindowSystemStart(const TWindowSystemStart&) = delete;
    TWindowSystemStart& operator=(const TWindowSystemStart&) = delete;
};

// Whether the X server that DISPLAY names accepts a connection from us.
bool XDisplayAnswers();
