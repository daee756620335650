#pragma once
// The messages Windows sends a program's window when the session ends, as a logout sends them.
class QWidget;

namespace TestSupport {

// WM_QUERYENDSESSION: true when the window lets the session end.
bool AskSessionToEnd(QWidget* Window);
// WM_ENDSESSION: Ending, whether the session ends indeed.
void EndSession(QWidget* Window, bool Ending);

}
