// The session's end asked and ended at once (WM_QUERYENDSESSION, then WM_ENDSESSION) during a run.
#include "tests/windows/SessionEndRun.h"
#include <windows.h>

namespace {
const TSessionMessages kMessages {
    [](QWidget* Window) {
        return ::SendMessageW(reinterpret_cast<HWND>(Window->winId()), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF)
               == TRUE;
    },
    [](QWidget* Window, bool Ending) {
        ::SendMessageW(reinterpret_cast<HWND>(Window->winId()), WM_ENDSESSION, Ending, ENDSESSION_LOGOFF);
    }};
}

class TestSessionEnd : public QObject {
    Q_OBJECT
    QPointer<TMainForm> main;

private slots:
    void initTestCase() { WatchSessionEndAsTheProgramDoes(main); }
    void sessionEndStopsTheRunAndLosesNothing() { SessionEndStopsTheRunAndLosesNothing(true, main, kMessages); }
};

ORVALUNE_TEST_MAIN(TestSessionEnd)
#include "tst_sessionended_win.moc"
