#pragma once
// One decompile run, from the texts of the fields to the result in place, in named stages:
// plan, check, start, watch, judge, deliver, report. The window that starts a job listens for
// Finished; each job has its own decompiler and console, so that several may run at once.
#include "forms/DecompileOutcome.h"
#include "platform/system/AsideJournal.h"
#include "platform/system/JavaFinder.h"
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class QTimer;
class QWidget;
class TConsoleLines;
class TConsoleWindow;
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
    QString Refusal;           // why the run cannot start, as the user is told; empty: it can
    bool ResultExists = false; // a result lies where the decompiler writes: ask before replacing it
    TJavaChoice Java;          // the Java that runs the decompiler
};

class TDecompileJob : public QObject {
    Q_OBJECT
public:
    // The console is made in ConsoleOwner, beside it, when the run is given none.
    TDecompileJob(const TDecompileFields& Fields, QWidget* ConsoleOwner, QObject* Parent = nullptr);
    ~TDecompileJob() override;

    // Plans, checks and starts the run, asking and telling the user what needs it, and returns;
    // Finished comes when the run is over (before Run returns when it never started). Console,
    // when given, is a console of an earlier run to serve again.
    void Run(TConsoleWindow* Console = nullptr);
    // Part of a batch: the job asks nothing (the batch asked once for all) and shows no box; what
    // went wrong is then read from Failure. Set before Run.
    void SetQuiet(bool Value) { FQuiet = Value; }
    // The decompiler's output goes to these lines, which the caller shows, rather than to a
    // console of the job's own. Set before Run; they must outlive the job's writing.
    void SetOutput(TConsoleLines* Lines) { FOutput = Lines; }
    // The decompiler was started.
    bool Started() const { return FDecompiler != nullptr; }
    // Once Finished: what the user is told of a run that went wrong; empty when the result was
    // delivered, or when the run was abandoned.
    QString Failure() const { return FFailure; }
    bool Abandoned() const { return FAbandoned; }
    // Where the result lies once delivered.
    QString Delivered() const { return FDelivered; }
    // The console of the run, once the decompiler has started, unless its output goes elsewhere.
    TConsoleWindow* Console() const;
    // Time the decompiler has run, so far or in all.
    qint64 ElapsedMs() const { return FRunning ? FClock.elapsed() : FElapsed; }

    // Ends the decompiler, as closing its console does; the run then reports as usual.
    void Stop();
    // Ends the decompiler and drops the run without a word, its console closed, what it began
    // removed and what it had put aside back: the program is quitting.
    void Abandon();
    // The same at once, without the event loop, for every run still under way: the program is
    // ending without its loop (its display gone). Runs destroyed before their end do the same.
    static void AbandonAllNow();
    static void AbandonNow(const QList<TDecompileJob*>& Jobs);

    // Between the start and the end of the decompiler.
    bool Running() const;
    const TDecompilePlan& RunPlan() const { return FPlan; }
    // Once the run is over, its console when it may serve the next run; null otherwise.
    TConsoleWindow* IdleConsole() const;

    // The stages, each usable alone.
    static TDecompilePlan Plan(const TDecompileFields& Fields);
    static TDecompileCheck Check(const TDecompilePlan& Plan);
    // The part of the check that concerns the decompiler alone (its path, the Java that can run
    // it, given in Java): why it cannot start, or empty.
    static QString CheckDecompiler(const TDecompilePlan& Plan, TJavaChoice* Java = nullptr);
    // What the user is told of a decompiler that has ended, given the result before the start
    // and now; empty when the result may be delivered.
    static QString Judge(const TDecompilerEnd& End, const TFileState& Before, const TFileState& After,
                         const QString& ResultName, TResultFate Fate = TResultFate::Kept);
    // Moves the result to the destination unless it lies there already; the failure's text,
    // or empty. Delivered, when given, is where the result lies once delivered.
    static QString Deliver(const TDecompilePlan& Plan, QString* Delivered = nullptr);

    // Before the start: puts aside, in the program's journal, the older files the run would write
    // over: the result beside the map, whatever it is, and the destination when the user agreed
    // to replace it. False, with what the user is told, when one of them could not be; nothing is
    // then aside.
    static bool PutAsideOlder(const TDecompilePlan& Plan, QList<TAside>& Asides, QString& Refusal);
    // Once the run is over: what was put aside goes when the result was delivered, and comes back
    // otherwise, after the run's own result when RemoveResult. What the user is told of it: where
    // a file that could not come back is kept (it stays in the journal), or that the older result
    // is kept.
    static QString Settle(const TDecompilePlan& Plan, QList<TAside>& Asides, bool Delivered, bool RemoveResult);
    // At the start of the program: what runs of a program that died left aside, put back where
    // its name is free; the box's text, empty when there was nothing, and whether some stay aside.
    static QString PutBackLeftAside(bool& SomeKept);

    // "Temps écoulé : 1:05" for 65 s; hours are shown once there are any.
    static QString ElapsedText(qint64 Ms);
    // The same time alone: "1:05".
    static QString Duration(qint64 Ms);

    // Text is absolute, or relative to Folder; empty stays empty. With the system's separators.
    static QString Absolute(const QString& Text, const QString& Folder);

signals:
    void Finished(TDecompileJob* Job);

private:
    bool Start();
    void Watch();
    void Ended();
    void Report(const QString& Failure);
    // The run is over without a result: what it began goes, what it put aside comes back.
    void SettleAbandoned();
    // Keeps what went wrong, and shows it unless the job is quiet.
    void Tell(const QString& Failure);
    void Finish();
    void ShowElapsed();
    // Where the decompiler's output goes.
    TConsoleLines* Lines() const;

    TDecompileFields FFields;
    QPointer<QWidget> FConsoleOwner;
    TDecompilePlan FPlan;
    TJavaChoice FJava;
    TFileState FBefore;
    QList<TAside> FAsides;
    QString FDelivered;
    QElapsedTimer FClock;
    QTimer* FTicker = nullptr;
    std::unique_ptr<TProcess> FDecompiler;
    QPointer<TConsoleWindow> FConsole;
    TConsoleLines* FOutput = nullptr;
    QString FFailure;
    qint64 FElapsed = 0;
    bool FRunning = false;
    bool FQuiet = false;
    bool FAbandoned = false;
    bool FIdle = false;
    // Its files are as they stay: delivered, or put back.
    bool FSettled = false;
};
