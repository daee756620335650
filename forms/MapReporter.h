#pragma once
// What the user sees of one map's run: its console beside the owner window while the decompiler
// runs, with the time elapsed and a button that stops it (as closing the console does), then that
// closes it; the question before a result from before is replaced; a box for what went wrong. One
// console serves every run of its owner, shown again for each.
#include "forms/RunReporter.h"
#include "platform/widgets/ConsoleWindow.h"
#include <QObject>
#include <QPointer>
#include <QTimer>

class TMapReporter : public QObject, public TRunReporter {
    Q_OBJECT
public:
    // The console belongs to Owner, once a decompiler has started.
    explicit TMapReporter(QWidget* Owner);

    bool MayReplaceResult(const TDecompilePlan& Plan) override;
    TConsoleLines& Output(const TDecompileJob& Job) override;
    void Started(TDecompileJob& Job, const TDecompilePlan& Plan) override;
    void Ended(TDecompileJob& Job) override;

    // The console, once a run has started; null before.
    TConsoleWindow* Console() const { return FConsole; }

private:
    void ShowElapsed();

    QPointer<QWidget> FOwner;
    QPointer<TConsoleWindow> FConsole;
    // The run whose decompiler the console shows, until it ends.
    QPointer<TDecompileJob> FJob;
    QTimer FTicker;
};
