// The session's end asked (WM_QUERYENDSESSION), then called off, during a run.
#include "tests/windows/SessionEndRun.h"

class TestSessionEnd : public QObject {
    Q_OBJECT
    QPointer<TMainForm> main;

private slots:
    void initTestCase() { WatchSessionEndAsTheProgramDoes(main); }
    void sessionEndStopsTheRunAndLosesNothing() { SessionEndStopsTheRunAndLosesNothing(false, main); }
};

ORVALUNE_TEST_MAIN(TestSessionEnd)
#include "tst_sessionend_win.moc"
