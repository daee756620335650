#pragma once
// How a run ended, as facts: what failed, the cause as a value and the paths involved. The boxes,
// the batch's rows and its summary read them; their French is written from them here, and
// nowhere else.
#include "platform/system/JavaFailure.h"
#include "platform/system/JavaFinder.h"
#include "platform/system/Process.h"
#include <QList>
#include <QString>
#include <QStringList>

// How the decompiler ended: stopped at the user's request (its console closed), exited with a
// code, or ended abnormally.
using TDecompilerEnd = TProcessEnd;

// The result file after the run. Absent also when the file from before the start was left as it was.
enum class TResultState { Absent, Empty, Written };

// What becomes of a result that is not moved: left where the decompiler wrote it, for the user to
// read, or removed (a run that was stopped, or one whose older result takes its name back).
enum class TResultFate { Kept, Removed };

enum class TRunResult {
    Delivered, // the result is at its destination
    Failed,    // Failure says what, and why
    Declined,  // the user would rather keep the result from before: nothing started
    Abandoned, // dropped without a word: the program is quitting, or a batch stopping
};

// What failed. The refusals come before anything starts; the rest once the decompiler has ended.
enum class TRunFailure {
    None,
    NoSource,
    SourceMissing,        // Source
    SourceFolderReadOnly, // Folder, the map's
    NoDecompiler,
    DecompilerMissing, // Jar
    NoJava,            // Java: what was weighed
    NoDestinationFolder,
    DestinationFolderMissing, // Folder, the batch's destination
    DestinationIsFolder,      // Destination: a folder where one map's result file should go
    SameResultAsAnother,      // Destination: another map of the batch has it
    OlderNotPutAside,         // Older, its path and the system's Reason
    StartFailed,
    DecompilerFailed, // End, Left and Fate; JavaSaid, when Java told why
    MoveFailed,       // MoveCause; Reason, the system's, when the cause is TMoveCause::System
    CopyReplaced,     // the result was replaced or removed while it was copied: the copy is at Destination
};

// Why a move failed: what can be seen of the destination, or else the system's reason.
enum class TMoveCause { NoDestination, DestinationExists, NoDestinationFolder, ReadOnlyFolder, System };

// Of the older files a run puts aside before the start, which.
enum class TOlderFile { Result, Destination };

// What came of an older file put aside, once the run is over without a result in its place.
struct TSettledAside {
    TOlderFile File = TOlderFile::Result;
    // Back under its own name; otherwise kept at AsidePath, another file having taken its name.
    bool Back = true;
    QString AsidePath;

    bool operator==(const TSettledAside&) const = default;
};

// Nothing has gone wrong until a stage says what failed.
struct TRunOutcome {
    TRunResult Result = TRunResult::Delivered;
    TRunFailure Failure = TRunFailure::None;
    // The run's paths, absolute and as the system writes them; empty where there is none.
    QString Source;
    QString ResultName;
    QString Destination;
    QString Jar;
    QString Folder;
    // Where the result lies once delivered.
    QString Delivered;
    TJavaChoice Java;
    TOlderFile Older = TOlderFile::Result;
    QString OlderPath;
    QString Reason;
    TDecompilerEnd End;
    TResultState Left = TResultState::Absent;
    TResultFate Fate = TResultFate::Kept;
    TJavaFailure JavaSaid;
    TMoveCause MoveCause = TMoveCause::System;
    // The older files that did not give way to a new result.
    QList<TSettledAside> Settled;
    // The decompiler was started.
    bool Started = false;

    bool Failed() const { return Result == TRunResult::Failed; }
    // Where the older files that could not come back lie, aside.
    QStringList KeptAside() const
    {
        QStringList kept;
        for (const TSettledAside& aside : Settled)
            if (!aside.Back)
                kept << aside.AsidePath;
        return kept;
    }
    void Fail(TRunFailure What)
    {
        Result = TRunResult::Failed;
        Failure = What;
    }
};

// A decompiler's end as an outcome: delivered (so far) when it exited with 0 having written a
// result, failed otherwise.
TRunOutcome EndOutcome(const TDecompilerEnd& End, TResultState Left, const QString& ResultName,
                       TResultFate Fate = TResultFate::Kept);

// "code de sortie 3"; for an abnormal end, the system's brief description ("signal 9, SIGKILL").
QString ExitStatusText(const TDecompilerEnd& End);
// The console's last line, saying how the decompiler ended.
QString EndLineText(const TDecompilerEnd& End);
// What the user is told of a failed run, as its box says it; empty for any other outcome.
QString FailureText(const TRunOutcome& Outcome);
// The same on one line, for a batch's summary: what failed, what was left to be read and where,
// and the cause where there is one.
QString FailureGist(const TRunOutcome& Outcome);
// Shorter still, for a row of the batch's list: what failed and the cause, then the file left to
// be read after an arrow, as a delivered map's row shows its destination.
QString FailureRow(const TRunOutcome& Outcome);
// Each older file that could not take its name back, on one line: "l'ancien fichier … a été
// gardé ici : <path>".
QStringList KeptAsideGists(const TRunOutcome& Outcome);
// The result a failed decompiler left to be read (empty or partial); empty when none is left.
QString LeftBehind(const TRunOutcome& Outcome);
