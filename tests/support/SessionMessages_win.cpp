#include "tests/support/SessionMessages.h"
#include <QWidget>
#include <windows.h>

namespace TestSupport {

bool AskSessionToEnd(QWidget* Window)
{
    return ::SendMessageW(reinterpret_cast<HWND>(Window->winId()), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) == TRUE;
}

void EndSession(QWidget* Window, bool Ending)
{
    ::SendMessageW(reinterpret_cast<HWND>(Window->winId()), WM_ENDSESSION, Ending, ENDSESSION_LOGOFF);
}

}
