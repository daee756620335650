// The session's end asked (WM_QUERYENDSESSION), then called off, during a run.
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
    void sessionEndStopsTheRunAndLosesNothing() { SessionEndStopsTheRunAndLosesNothing(false, main, kMessages); }
};

ORVALUNE_TEST_MAIN(TestSessionEnd)
#include "tst_sessionend_win.moc"
