#pragma once
// One decompile run, from the texts of the fields to the result in place, in named stages:
// plan, check, start, watch, judge, deliver, report. What the user sees of it is its reporter's
// choice (RunReporter.h); each job has its own decompiler and lines, so that several may run at
// once.
#include "forms/DecompileOutcome.h"
#include "forms/RunReporter.h"
#include "platform/system/AsideJournal.h"
#include "platform/system/JavaFinder.h"
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <memory>

class TConsoleLines;
class TProcess;

// What a run starts from: the fields as they were at the click.
struct TDecompileFields {
    QString Source;
    QString Destination;
    QString VmexPath;
    // Where relative paths are taken from, so that the decompiler (started in its own folder)
    // and the move afterwards mean the same files.
    QString CurrentFolder;
    // The user agreed that a destination file there already be replaced.
    bool ReplaceDestination = false;
};

// What a run passes to the decompiler and where it expects the result. An empty field stays
// empty; any other path is absolute.
struct TDecompilePlan {
    QString Source;
    QString ResultName;       // where the decompiler writes, beside the source
    QString Destination;      // where the user wants the result
    QString Jar;              // the decompiler
    QStringList Arguments;    // what "java" receives, one element each
    QString WorkingDirectory; // the decompiler's folder; empty: ours
    bool ReplaceDestination = false;
};

// What a file looked like, to tell a fresh result from one left by an earlier run.
struct TFileState {
    bool Exists = false;
    qint64 Size = 0;
    QDateTime Modified;

    static TFileState Of(const QString& Path);
    bool operator==(const TFileState&) const = default;
};

// What is known before the start.
struct TDecompileCheck {
    TRunOutcome Refusal;       // why the run cannot start (TRunFailure::None: it can)
    bool ResultExists = false; // a result lies where the decompiler writes: ask before replacing it
    TJavaChoice Java;          // the Java that runs the decompiler
};

class TDecompileJob : public QObject {
    Q_OBJECT
public:
    // Reporter decides what the user sees of the run; it must outlive the job.
    TDecompileJob(const TDecompileFields& Fields, TRunReporter& Reporter, QObject* Parent = nullptr);
    ~TDecompileJob() override;

    // Plans, checks and starts the run and returns; the reporter hears of the start and of the
    // end, and Finished follows the end (before Run returns when the run never started).
    void Run();
    // How the run ended, once it has.
    const TRunOutcome& Outcome() const { return FOutcome; }
    // Between the start and the end of the decompiler.
    bool Running() const { return FRunning; }
    // Time the decompiler has run, so far or in all.
    qint64 ElapsedMs() const { return FRunning ? FClock.elapsed() : FElapsed; }

    // Ends the decompiler; the run then ends as any failed run does.
    void Stop();
    // Ends the decompiler and drops the run (TRunResult::Abandoned), what it began removed and
    // what it had put aside back: the program is quitting, or a batch stopping.
    void Abandon();
    // The same at once, without the event loop, for every run still under way: the program is
    // ending without its loop (its display gone). Runs destroyed before their end do the same.
    static void AbandonAllNow();
    static void AbandonNow(const QList<TDecompileJob*>& Jobs);

    // The stages, each usable alone.
    static TDecompilePlan Plan(const TDecompileFields& Fields);
    static TDecompileCheck Check(const TDecompilePlan& Plan);
    // The part of the check that concerns the decompiler alone (its path, the Java that can run
    // it, given in Java): why it cannot start, or TRunFailure::None.
    static TRunOutcome CheckDecompiler(const TDecompilePlan& Plan, TJavaChoice* Java = nullptr);
    // How a decompiler that has ended leaves the run, given the result before the start and now:
    // failed, or delivered so far (the result may be moved).
    static TRunOutcome Judge(const TDecompilerEnd& End, const TFileState& Before, const TFileState& After,
                             const QString& ResultName, TResultFate Fate = TResultFate::Kept);
    // Moves the result to the destination unless it lies there already: delivered, with where
    // the result lies, or failed.
    static TRunOutcome Deliver(const TDecompilePlan& Plan);

    // Before the start: puts aside, in the program's journal, the older files the run would write
    // over: the result beside the map, whatever it is, and the destination when the user agreed
    // to replace it. False, with why in Refusal, when one of them could not be; nothing is then
    // aside.
    static bool PutAsideOlder(const TDecompilePlan& Plan, QList<TAside>& Asides, TRunOutcome& Refusal);
    // Once the run is over: what was put aside goes when the result was delivered, and comes back
    // otherwise, after the run's own result when RemoveResult. What came of each file that did
    // not go: back, or kept aside (it then stays in the journal).
    static QList<TSettledAside> Settle(const TDecompilePlan& Plan, QList<TAside>& Asides, bool Delivered,
                                       bool RemoveResult);
    // At the start of the program: what runs of a program that died left aside, put back where
    // its name is free. Text is the box's, empty when there was nothing; Kept, the files that stay
    // aside, which the journal keeps until Told.
    struct TLeftAside {
        QString Text;
        QStringList Kept;
    };
    static TLeftAside PutBackLeftAside();
    // A box that named these files kept aside has been closed: unless the program is ending (the
    // box closed by it, perhaps unread), the journal lets go of them, and no later start tells of
    // them again.
    static void Told(const QStringList& Kept);

    // "Temps écoulé : 1:05" for 65 s; hours are shown once there are any.
    static QString ElapsedText(qint64 Ms);
    // The same time alone: "1:05".
    static QString Duration(qint64 Ms);

    // Text is absolute, or relative to Folder; empty stays empty. With the system's separators.
    static QString Absolute(const QString& Text, const QString& Folder);

signals:
    // The run is over, its outcome known; its reporter is told next, then Finished follows.
    void Ending();
    void Finished(TDecompileJob* Job);

private:
    bool Start();
    void Watch();
    void Ended();
    // The run is over without a result: what it began goes, what it put aside comes back.
    void SettleAbandoned();
    void Finish(TRunOutcome Outcome);

    TDecompileFields FFields;
    TRunReporter& FReporter;
    TDecompilePlan FPlan;
    TJavaChoice FJava;
    TFileState FBefore;
    QList<TAside> FAsides;
    QElapsedTimer FClock;
    std::unique_ptr<TProcess> FDecompiler;
    TConsoleLines* FLines = nullptr;
    TRunOutcome FOutcome;
    qint64 FElapsed = 0;
    bool FRunning = false;
    bool FAbandoned = false;
    // Its files are as they stay: delivered, or put back.
    bool FSettled = false;
    bool FFinished = false;
};
