// The session's end asked and ended at once (WM_QUERYENDSESSION, then WM_ENDSESSION) during a run.
#include "tests/windows/SessionEndRun.h"

class TestSessionEnd : public QObject {
    Q_OBJECT
    QPointer<TMainForm> main;

private slots:
    void initTestCase() { WatchSessionEndAsTheProgramDoes(main); }
    void sessionEndStopsTheRunAndLosesNothing() { SessionEndStopsTheRunAndLosesNothing(true, main); }
};

ORVALUNE_TEST_MAIN(TestSessionEnd)
#include "tst_sessionended_win.moc"
