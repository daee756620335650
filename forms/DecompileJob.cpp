#include "forms/DecompileJob.h"
#include "forms/FileNames.h"
#include "forms/Settings.h"
#include "forms/Wording.h"
#include "platform/system/FileIdentity.h"
#include "platform/system/FileMove.h"
#include "platform/system/JavaFailure.h"
#include "platform/system/Process.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ConsoleLines.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>

namespace {

// The program's journal of files put aside, from the first one until none is aside; at namespace
// scope, so that it outlives whatever ends the program.
std::unique_ptr<TAsideJournal> ProgramJournal;
// The runs that exist, for an end without the event loop.
QList<TDecompileJob*> LiveJobs;

TAsideJournal& Journal()
{
    // Empty, it follows the settings folder wherever that is now.
    const QString folder = TSettings::Folder();
    if (!ProgramJournal || (ProgramJournal->Entries().isEmpty() && ProgramJournal->Folder() != folder))
        ProgramJournal = std::make_unique<TAsideJournal>(folder);
    return *ProgramJournal;
}

// A name holds something, even a link to nothing.
bool Taken(const QString& Path)
{
    const QFileInfo info(Path);
    return !Path.isEmpty() && (info.exists() || info.isSymLink());
}

// Whether a file can be made in Folder: tried, since permissions alone do not tell (a read-only
// file system, or a user whom no permission stops).
bool CanWriteIn(const QString& Folder)
{
    QTemporaryFile probe(QDir(Folder).filePath(QStringLiteral(".orvalune-XXXXXX")));
    return probe.open();
}

// Why a move failed: what can be seen of the destination, or else the system's own reason.
TMoveCause MoveFailureCause(const QString& Destination)
{
    if (Destination.isEmpty())
        return TMoveCause::NoDestination;
    if (Taken(Destination))
        return TMoveCause::DestinationExists;
    const QFileInfo folder(QFileInfo(Destination).absolutePath());
    if (!folder.isDir())
        return TMoveCause::NoDestinationFolder;
    if (!folder.isWritable())
        return TMoveCause::ReadOnlyFolder;
    return TMoveCause::System;
}

// An outcome of the run planned, with its paths, nothing gone wrong so far.
TRunOutcome OutcomeOf(const TDecompilePlan& Plan)
{
    TRunOutcome outcome;
    outcome.Source = Plan.Source;
    outcome.ResultName = Plan.ResultName;
    outcome.Destination = Plan.Destination;
    outcome.Jar = Plan.Jar;
    return outcome;
}

TRunOutcome Failing(const TDecompilePlan& Plan, TRunFailure What)
{
    TRunOutcome outcome = OutcomeOf(Plan);
    outcome.Fail(What);
    return outcome;
}

}

TFileState TFileState::Of(const QString& Path)
{
    const QFileInfo info(Path);
    if (Path.isEmpty() || !info.exists())
        return {};
    return {true, info.size(), info.lastModified()};
}

TDecompileJob::TDecompileJob(const TDecompileFields& Fields, TRunReporter& Reporter, QObject* Parent)
    : QObject(Parent), FFields(Fields), FReporter(Reporter)
{
    LiveJobs.append(this);
}

TDecompileJob::~TDecompileJob()
{
    AbandonNow({this});
    LiveJobs.removeOne(this);
}

void TDecompileJob::AbandonAllNow()
{
    AbandonNow(LiveJobs);
}

void TDecompileJob::AbandonNow(const QList<TDecompileJob*>& Jobs)
{
    // Asked all at once, so that their grace runs side by side.
    for (TDecompileJob* job : Jobs)
        if (job->FDecompiler && !job->FSettled)
            job->FDecompiler->Terminate();
    const QDeadlineTimer grace(2000);
    for (TDecompileJob* job : Jobs) {
        if (job->FSettled)
            continue;
        job->FAbandoned = true;
        if (job->FDecompiler) {
            job->FDecompiler->SetOnOutput(nullptr);
            job->FDecompiler->SetOnRoom(nullptr);
            job->FDecompiler->SetOnExit(nullptr);
            job->FDecompiler->EndNow(grace);
        }
        job->SettleAbandoned();
    }
}

void TDecompileJob::SettleAbandoned()
{
    if (FSettled)
        return;
    FSettled = true;
    FRunning = false;
    Settle(FPlan, FAsides, false, FDecompiler != nullptr);
}

QString TDecompileJob::Absolute(const QString& Text, const QString& Folder)
{
    // As the system writes paths: every box, row and console line shows them so.
    if (Text.isEmpty() || !QDir::isRelativePath(Text))
        return QDir::toNativeSeparators(Text);
    return QDir::toNativeSeparators(QDir(Folder).absoluteFilePath(Text));
}

TDecompilePlan TDecompileJob::Plan(const TDecompileFields& Fields)
{
    TDecompilePlan plan;
    plan.Source = Absolute(Fields.Source, Fields.CurrentFolder);
    plan.ResultName = FileNames::ResultName(plan.Source);
    plan.Destination = Absolute(Fields.Destination, Fields.CurrentFolder);
    // A hand-edited store may hold a relative path: taken from our folder once, it names the same
    // file as the -jar argument and as the working folder, and being absolute it cannot begin
    // with "-" and pass for one of java's options.
    plan.Jar = Absolute(Fields.VmexPath, Fields.CurrentFolder);
    plan.Arguments = {QStringLiteral("-jar"), plan.Jar, plan.Source};
    plan.WorkingDirectory = plan.Jar.isEmpty() ? QString() : QFileInfo(plan.Jar).absolutePath();
    plan.ReplaceDestination = Fields.ReplaceDestination;
    return plan;
}

TRunOutcome TDecompileJob::CheckDecompiler(const TDecompilePlan& Plan, TJavaChoice* Java)
{
    if (Plan.Jar.isEmpty())
        return Failing(Plan, TRunFailure::NoDecompiler);
    if (!QFileInfo(Plan.Jar).isFile())
        return Failing(Plan, TRunFailure::DecompilerMissing);
    // The Java that the start runs: the PATH's when it can run the decompiler, or another that can.
    TRunOutcome outcome = OutcomeOf(Plan);
    outcome.Java = ChooseJavaFor(Plan.Jar);
    if (!outcome.Java.Chosen)
        outcome.Fail(TRunFailure::NoJava);
    if (Java)
        *Java = outcome.Java;
    return outcome;
}

TDecompileCheck TDecompileJob::Check(const TDecompilePlan& Plan)
{
    TDecompileCheck check;
    if (Plan.Source.isEmpty()) {
        check.Refusal = Failing(Plan, TRunFailure::NoSource);
        return check;
    }
    if (!QFileInfo(Plan.Source).isFile()) {
        check.Refusal = Failing(Plan, TRunFailure::SourceMissing);
        return check;
    }
    const QString folder = QDir::toNativeSeparators(QFileInfo(Plan.Source).absolutePath());
    if (!CanWriteIn(folder)) {
        check.Refusal = Failing(Plan, TRunFailure::SourceFolderReadOnly);
        check.Refusal.Folder = folder;
        return check;
    }
    // The move would be refused once the decompiler is done, for a reason it could not tell.
    if (!Plan.Destination.isEmpty() && QFileInfo(Plan.Destination).isDir()) {
        check.Refusal = Failing(Plan, TRunFailure::DestinationIsFolder);
        return check;
    }
    check.Refusal = CheckDecompiler(Plan, &check.Java);
    if (check.Refusal.Failed())
        return check;
    // An earlier result may be one the user has been working on.
    check.ResultExists = QFileInfo::exists(Plan.ResultName);
    return check;
}

TRunOutcome TDecompileJob::Judge(const TDecompilerEnd& End, const TFileState& Before, const TFileState& After,
                                 const QString& ResultName, TResultFate Fate)
{
    const TResultState left = !After.Exists || After == Before ? TResultState::Absent
                              : After.Size == 0                ? TResultState::Empty
                                                               : TResultState::Written;
    return EndOutcome(End, left, ResultName, Fate);
}

TRunOutcome TDecompileJob::Deliver(const TDecompilePlan& Plan)
{
    TRunOutcome outcome = OutcomeOf(Plan);
    if (SameFile(Plan.Destination, Plan.ResultName)) {
        outcome.Delivered = Plan.ResultName;
        return outcome;
    }
    // A destination to be replaced was put aside before the start: its name is free unless
    // another file took it meanwhile, and the cause is told as the move met it.
    const TMoveOutcome moved = MoveFile(Plan.ResultName, Plan.Destination);
    if (moved.Result == TMoveResult::Moved) {
        outcome.Delivered = Plan.Destination;
        return outcome;
    }
    // A result replaced or removed while it was copied leaves the finished copy as all there is.
    if (moved.Result == TMoveResult::CopyKept) {
        outcome.Fail(TRunFailure::CopyReplaced);
        return outcome;
    }
    outcome.Fail(TRunFailure::MoveFailed);
    outcome.MoveCause = MoveFailureCause(Plan.Destination);
    outcome.Reason = moved.Reason;
    return outcome;
}

bool TDecompileJob::PutAsideOlder(const TDecompilePlan& Plan, QList<TAside>& Asides, TRunOutcome& Refusal)
{
    Asides.clear();
    QStringList paths;
    if (Taken(Plan.ResultName))
        paths << Plan.ResultName;
    if (Plan.ReplaceDestination && Taken(Plan.Destination) && !SameFile(Plan.Destination, Plan.ResultName))
        paths << Plan.Destination;
    for (const QString& path : paths) {
        TAside aside;
        QString reason;
        if (Journal().PutAside(path, aside, reason)) {
            Asides << aside;
            continue;
        }
        Settle(Plan, Asides, false, false);
        Refusal = Failing(Plan, TRunFailure::OlderNotPutAside);
        Refusal.Older = path == Plan.ResultName ? TOlderFile::Result : TOlderFile::Destination;
        Refusal.OlderPath = path;
        Refusal.Reason = reason;
        return false;
    }
    return true;
}

QList<TSettledAside> TDecompileJob::Settle(const TDecompilePlan& Plan, QList<TAside>& Asides, bool Delivered,
                                           bool RemoveResult)
{
    TAsideJournal& journal = Journal();
    QList<TSettledAside> settled;
    if (!Delivered && RemoveResult && !Plan.ResultName.isEmpty())
        QFile::remove(Plan.ResultName);
    for (const TAside& aside : std::as_const(Asides)) {
        if (Delivered) {
            journal.Discard(aside);
            continue;
        }
        const TOlderFile file = aside.Path == Plan.ResultName ? TOlderFile::Result : TOlderFile::Destination;
        const bool back = journal.PutBack(aside);
        settled << TSettledAside {file, back, back ? QString() : aside.AsidePath};
    }
    Asides.clear();
    return settled;
}

TDecompileJob::TLeftAside TDecompileJob::PutBackLeftAside()
{
    const TAsideJournal::TRecovery recovery = Journal().Recover();
    TLeftAside left;
    for (const TAside& aside : recovery.Kept)
        left.Kept << aside.AsidePath;
    if (recovery.Restored.isEmpty() && recovery.Kept.isEmpty())
        return left;
    left.Text = QStringLiteral("Orvalune s'est arrêté pendant une décompilation, avant d'avoir remis en place les "
                               "fichiers qu'il avait mis de côté.");
    if (!recovery.Restored.isEmpty())
        left.Text += (recovery.Restored.size() == 1 ? QStringLiteral("\nCe fichier a été remis en place :\n")
                                                    : QStringLiteral("\nCes fichiers ont été remis en place :\n"))
                     + Listed(recovery.Restored);
    if (!left.Kept.isEmpty())
        left.Text
            += (left.Kept.size() == 1 ? QStringLiteral("\nUn autre fichier ayant pris son nom, ce fichier a été "
                                                       "gardé à côté, sous ce nom :\n")
                                      : QStringLiteral("\nD'autres fichiers ayant pris leur nom, ces fichiers ont "
                                                       "été gardés à côté, sous ces noms :\n"))
               + Listed(left.Kept);
    return left;
}

void TDecompileJob::Told(const QStringList& Kept)
{
    if (Application->Terminated())
        return;
    for (const QString& path : Kept)
        Journal().LetGo(path);
}

QString TDecompileJob::Duration(qint64 Ms)
{
    const qint64 seconds = std::max<qint64>(0, Ms) / 1000;
    const qint64 hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
    const QChar zero(u'0');
    return hours > 0 ? QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, zero).arg(rest, 2, 10, zero)
                     : QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, zero);
}

QString TDecompileJob::ElapsedText(qint64 Ms)
{
    return QStringLiteral("Temps écoulé : ") + Duration(Ms);
}

void TDecompileJob::Run()
{
    FPlan = Plan(FFields);
    const TDecompileCheck check = Check(FPlan);
    if (check.Refusal.Failed()) {
        Finish(check.Refusal);
        return;
    }
    FJava = check.Java;
    TRunOutcome outcome;
    if (check.ResultExists && !FReporter.MayReplaceResult(FPlan)) {
        outcome.Result = TRunResult::Declined;
        Finish(outcome);
        return;
    }
    // Dropped while the question was up: the program is quitting.
    if (FAbandoned) {
        outcome.Result = TRunResult::Abandoned;
        Finish(outcome);
        return;
    }
    // The decompiler writes its result as soon as it starts: what it would write over goes aside
    // first.
    if (!PutAsideOlder(FPlan, FAsides, outcome)) {
        Finish(outcome);
        return;
    }
    FBefore = TFileState::Of(FPlan.ResultName);
    if (!Start()) {
        SettleAbandoned();
        outcome.Fail(TRunFailure::StartFailed);
        Finish(outcome);
        return;
    }
    Watch();
}

bool TDecompileJob::Start()
{
    FDecompiler = std::make_unique<TProcess>();
    if (!FJava.Chosen || !FDecompiler->Start(FJava.Chosen->Program, FPlan.Arguments, FPlan.WorkingDirectory)) {
        FDecompiler.reset();
        return false;
    }
    FRunning = true;
    FClock.start();
    return true;
}

void TDecompileJob::Watch()
{
    TConsoleLines* lines = FLines = &FReporter.Output(*this);
    lines->WriteLine(JavaUsedText(FJava) + u'\n');
    FDecompiler->SetOnRoom([lines](qsizetype Size) { return lines->Utf8Room(Size); });
    FDecompiler->SetOnOutput([lines](QByteArrayView Bytes) { lines->WroteUtf8(Bytes.size()); });
    // Judged once the process object is done with its own ending.
    FDecompiler->SetOnExit([this] { QMetaObject::invokeMethod(this, &TDecompileJob::Ended, Qt::QueuedConnection); });
    FReporter.Started(*this, FPlan);
}

void TDecompileJob::Stop()
{
    if (FDecompiler)
        FDecompiler->Terminate();
}

void TDecompileJob::Abandon()
{
    FAbandoned = true;
    Stop();
}

void TDecompileJob::Ended()
{
    // Settled already, at once: the program is ending.
    if (FSettled)
        return;
    FElapsed = FClock.elapsed();
    FRunning = false;
    const TDecompilerEnd end = FDecompiler->End();
    FDecompiler->SetOnOutput(nullptr);
    FDecompiler->SetOnRoom(nullptr);
    FDecompiler->SetOnExit(nullptr);
    FLines->WriteLine(EndLineText(end));
    if (FAbandoned) {
        SettleAbandoned();
        TRunOutcome outcome;
        outcome.Result = TRunResult::Abandoned;
        Finish(outcome);
        return;
    }
    // A stopped run leaves nothing half-written; a failed one leaves its result to be read,
    // unless an older result takes its name back.
    const bool olderResult = std::any_of(FAsides.begin(), FAsides.end(),
                                         [this](const TAside& Aside) { return Aside.Path == FPlan.ResultName; });
    const TResultFate fate = end.Stopped || olderResult ? TResultFate::Removed : TResultFate::Kept;
    const TRunOutcome judged = Judge(end, FBefore, TFileState::Of(FPlan.ResultName), FPlan.ResultName, fate);
    TRunOutcome outcome = judged.Failed() ? judged : Deliver(FPlan);
    // What Java said of a program it could not run, told before the rest.
    if (judged.Failed())
        outcome.JavaSaid = RecognizeJavaFailure(FLines->Text());
    outcome.Settled = Settle(FPlan, FAsides, !outcome.Failed(), judged.Failed() && fate == TResultFate::Removed);
    if (!outcome.Failed())
        FLines->WriteLine(QStringLiteral("Terminé : ") + outcome.Delivered);
    Finish(outcome);
}

void TDecompileJob::Finish(TRunOutcome Outcome)
{
    FSettled = true;
    const TRunOutcome planned = OutcomeOf(FPlan);
    Outcome.Source = planned.Source;
    Outcome.ResultName = planned.ResultName;
    Outcome.Destination = planned.Destination;
    Outcome.Jar = planned.Jar;
    Outcome.Started = FDecompiler != nullptr;
    FOutcome = std::move(Outcome);
    emit Ending();
    FReporter.Ended(*this);
    emit Finished(this);
}
