#include "forms/DecompileJob.h"
#include "forms/FileNames.h"
#include "forms/Settings.h"
#include "platform/system/FileIdentity.h"
#include "platform/system/FileMove.h"
#include "platform/system/JavaFailure.h"
#include "platform/system/Process.h"
#include "platform/widgets/ConsoleWindow.h"
#include "platform/widgets/MessageBox.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTimer>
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

// A list of paths in a box: the first ones, then how many more.
QString Listed(const QStringList& Paths)
{
    constexpr int named = 10;
    QString text = QStringList(Paths.mid(0, named)).join(u'\n');
    if (Paths.size() > named)
        text += QStringLiteral("\n… et %1 de plus.").arg(Paths.size() - named);
    return text;
}

void ShowError(const QString& Text)
{
    ShowMessageBox(Text, QStringLiteral("Erreur"), MB_OK | MB_ICONERROR);
}

QString ConsoleCaption(const QString& Source)
{
    const QString map = QFileInfo(Source).fileName();
    return map.isEmpty() ? QStringLiteral("Décompilation") : QStringLiteral("Décompilation de ") + map;
}

// Whether a file can be made in Folder: tried, since permissions alone do not tell (a read-only
// file system, or a user whom no permission stops).
bool CanWriteIn(const QString& Folder)
{
    QTemporaryFile probe(QDir(Folder).filePath(QStringLiteral(".orvalune-XXXXXX")));
    return probe.open();
}

// Why a move failed, as the user is told: what can be seen of the destination, or else the system's
// own reason.
QString MoveFailureCause(const QString& Destination, const QString& SystemReason)
{
    if (Destination.isEmpty())
        return QStringLiteral("aucune destination n'est indiquée.");
    const QFileInfo destination(Destination);
    if (destination.exists() || destination.isSymLink())
        return QStringLiteral("le fichier de destination existe déjà.");
    const QFileInfo folder(destination.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("le dossier de destination n'existe pas.");
    if (!folder.isWritable())
        return QStringLiteral("le dossier de destination est en lecture seule.");
    return SystemReason;
}

}

TFileState TFileState::Of(const QString& Path)
{
    const QFileInfo info(Path);
    if (Path.isEmpty() || !info.exists())
        return {};
    return {true, info.size(), info.lastModified()};
}

TDecompileJob::TDecompileJob(const TDecompileFields& Fields, QWidget* ConsoleOwner, QObject* Parent)
    : QObject(Parent), FFields(Fields), FConsoleOwner(ConsoleOwner)
{
    LiveJobs.append(this);
}

TDecompileJob::~TDecompileJob()
{
    AbandonNow({this});
    LiveJobs.removeOne(this);
    if (FConsole)
        FConsole->SetOnClose(nullptr);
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

QString TDecompileJob::CheckDecompiler(const TDecompilePlan& Plan, TJavaChoice* Java)
{
    const QString setDecompiler
        = QStringLiteral("Vérifiez le chemin d'accès au décompileur en cliquant sur [Modifier].");
    if (Plan.Jar.isEmpty())
        return QStringLiteral("Le décompileur vmex n'est pas défini.\n"
                              "Définissez-le en cliquant sur [Modifier].");
    if (!QFileInfo(Plan.Jar).isFile())
        return QStringLiteral("Le décompileur est introuvable :\n") + Plan.Jar + u'\n' + setDecompiler;
    // The Java that the start runs: the PATH's when it can run the decompiler, or another that can.
    TJavaChoice choice = ChooseJavaFor(Plan.Jar);
    const QString refusal = JavaRefusalText(choice);
    if (Java)
        *Java = std::move(choice);
    return refusal;
}

TDecompileCheck TDecompileJob::Check(const TDecompilePlan& Plan)
{
    TDecompileCheck check;
    if (Plan.Source.isEmpty()) {
        check.Refusal = QStringLiteral("Aucune carte n'est choisie.\n"
                                       "Choisissez le fichier source en cliquant sur [Ouvrir].");
        return check;
    }
    if (!QFileInfo(Plan.Source).isFile()) {
        check.Refusal = QStringLiteral("La carte à décompiler est introuvable :\n") + Plan.Source;
        return check;
    }
    const QString folder = QDir::toNativeSeparators(QFileInfo(Plan.Source).absolutePath());
    if (!CanWriteIn(folder)) {
        check.Refusal
            = QStringLiteral("Le décompileur ne pourra pas écrire son résultat dans le dossier de la carte :\n")
              + folder + QStringLiteral("\nCopiez la carte dans un dossier où vous pouvez écrire.");
        return check;
    }
    check.Refusal = CheckDecompiler(Plan, &check.Java);
    if (!check.Refusal.isEmpty())
        return check;
    // An earlier result may be one the user has been working on.
    check.ResultExists = QFileInfo::exists(Plan.ResultName);
    return check;
}

QString TDecompileJob::Judge(const TDecompilerEnd& End, const TFileState& Before, const TFileState& After,
                             const QString& ResultName, TResultFate Fate)
{
    const TResultState result = !After.Exists || After == Before ? TResultState::Absent
                                : After.Size == 0                ? TResultState::Empty
                                                                 : TResultState::Written;
    return FailureText(End, result, ResultName, Fate);
}

QString TDecompileJob::Deliver(const TDecompilePlan& Plan, QString* Delivered)
{
    if (SameFile(Plan.Destination, Plan.ResultName)) {
        if (Delivered)
            *Delivered = Plan.ResultName;
        return {};
    }
    // A destination to be replaced was put aside before the start: its name is free unless
    // another file took it meanwhile, and the cause is told as the move met it.
    const TMoveOutcome moved = MoveFile(Plan.ResultName, Plan.Destination);
    if (moved.Result == TMoveResult::Moved) {
        if (Delivered)
            *Delivered = Plan.Destination;
        return {};
    }
    // A result replaced or removed while it was copied leaves the finished copy as all there is.
    if (moved.Result == TMoveResult::CopyKept)
        return QStringLiteral("Une erreur est survenue pendant le déplacement du fichier résultat.\n"
                              "Il a été remplacé ou supprimé pendant sa copie ; la copie terminée se trouve ici :\n")
               + Plan.Destination;
    return QStringLiteral("Une erreur est survenue pendant le déplacement du fichier résultat.\n"
                          "Vous le trouverez donc non pas ici :\n")
           + Plan.Destination + QStringLiteral(" mais là :\n") + Plan.ResultName + QStringLiteral("\nCause : ")
           + MoveFailureCause(Plan.Destination, moved.Reason);
}

bool TDecompileJob::PutAsideOlder(const TDecompilePlan& Plan, QList<TAside>& Asides, QString& Refusal)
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
        Refusal = (path == Plan.ResultName ? QStringLiteral("Le fichier résultat existant n'a pas pu être mis de côté "
                                                            "avant le lancement du décompileur :\n")
                                           : QStringLiteral("Le fichier de destination existant n'a pas pu être mis de "
                                                            "côté avant le lancement du décompileur :\n"))
                  + path + QStringLiteral("\nCause : ") + reason;
        return false;
    }
    return true;
}

QString TDecompileJob::Settle(const TDecompilePlan& Plan, QList<TAside>& Asides, bool Delivered, bool RemoveResult)
{
    TAsideJournal& journal = Journal();
    QString told;
    if (!Delivered && RemoveResult && !Plan.ResultName.isEmpty())
        QFile::remove(Plan.ResultName);
    for (const TAside& aside : std::as_const(Asides)) {
        const bool result = aside.Path == Plan.ResultName;
        if (Delivered) {
            journal.Discard(aside);
        } else if (journal.PutBack(aside)) {
            if (result)
                told += QStringLiteral("\nL'ancien fichier résultat est conservé.");
        } else {
            told += (result ? QStringLiteral("\nL'ancien fichier résultat a été gardé ici :\n")
                            : QStringLiteral("\nL'ancien fichier de destination a été gardé ici :\n"))
                    + aside.AsidePath;
        }
    }
    Asides.clear();
    return told;
}

QString TDecompileJob::PutBackLeftAside(bool& SomeKept)
{
    const TAsideJournal::TRecovery recovery = TAsideJournal::Recover(TSettings::Folder());
    SomeKept = !recovery.Kept.isEmpty();
    if (recovery.Restored.isEmpty() && recovery.Kept.isEmpty())
        return {};
    QString text = QStringLiteral("Orvalune s'est arrêté pendant une décompilation, avant d'avoir remis en place les "
                                  "fichiers qu'il avait mis de côté.");
    if (!recovery.Restored.isEmpty())
        text += (recovery.Restored.size() == 1 ? QStringLiteral("\nCe fichier a été remis en place :\n")
                                               : QStringLiteral("\nCes fichiers ont été remis en place :\n"))
                + Listed(recovery.Restored);
    if (!recovery.Kept.isEmpty()) {
        QStringList kept;
        for (const TAside& aside : recovery.Kept)
            kept << aside.AsidePath;
        text += (kept.size() == 1 ? QStringLiteral("\nUn autre fichier ayant pris son nom, ce fichier a été gardé "
                                                   "à côté, sous ce nom :\n")
                                  : QStringLiteral("\nD'autres fichiers ayant pris leur nom, ces fichiers ont été "
                                                   "gardés à côté, sous ces noms :\n"))
                + Listed(kept);
    }
    return text;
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

void TDecompileJob::Run(TConsoleWindow* Console)
{
    // A console given stays free for the next run until the decompiler starts.
    FConsole = Console;
    FIdle = Console != nullptr;
    FPlan = Plan(FFields);
    const TDecompileCheck check = Check(FPlan);
    if (!check.Refusal.isEmpty()) {
        Tell(check.Refusal);
        Finish();
        return;
    }
    FJava = check.Java;
    if (check.ResultExists && !FQuiet
        && ShowMessageBox(QStringLiteral("Le fichier résultat existe déjà :\n") + FPlan.ResultName
                              + QStringLiteral("\nLe décompileur va le remplacer. Souhaitez-vous continuer ?"),
                          QStringLiteral("Information"), MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2)
               != IDYES) {
        Finish();
        return;
    }
    // Dropped while the question was up: the program is quitting.
    if (FAbandoned) {
        Finish();
        return;
    }
    // The decompiler writes its result as soon as it starts: what it would write over goes aside
    // first.
    QString refusal;
    if (!PutAsideOlder(FPlan, FAsides, refusal)) {
        FSettled = true;
        Tell(refusal);
        Finish();
        return;
    }
    FBefore = TFileState::Of(FPlan.ResultName);
    if (!Start()) {
        SettleAbandoned();
        Tell(QStringLiteral("Impossible de lancer le décompileur.\n"
                            "Vérifiez le chemin d'accès au décompileur en cliquant sur [Modifier]."));
        Finish();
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
    FIdle = false;
    if (!FConsole && !FOutput)
        FConsole = new TConsoleWindow(FConsoleOwner);
    return true;
}

TConsoleWindow* TDecompileJob::Console() const
{
    return FConsole;
}

TConsoleLines* TDecompileJob::Lines() const
{
    return FOutput ? FOutput : FConsole ? &FConsole->Lines() : nullptr;
}

void TDecompileJob::Watch()
{
    TConsoleLines* lines = Lines();
    lines->Clear();
    lines->WriteLine(JavaUsedText(FJava) + u'\n');
    FDecompiler->SetOnRoom([lines](qsizetype Size) { return lines->Utf8Room(Size); });
    FDecompiler->SetOnOutput([lines](QByteArrayView Bytes) { lines->WroteUtf8(Bytes.size()); });
    // Judged once the process object is done with its own ending.
    FDecompiler->SetOnExit([this] { QMetaObject::invokeMethod(this, &TDecompileJob::Ended, Qt::QueuedConnection); });
    FClock.start();
    // A batch shows its maps' output itself.
    if (!FConsole)
        return;
    // The decompiler's console belongs to its run; closing it ends the decompiler.
    TConsoleWindow* console = FConsole;
    console->SetFreeOnClose(false);
    console->SetCaption(ConsoleCaption(FPlan.Source));
    console->SetOnClose([this](TObject*) { Stop(); });
    // Stopping is closing the console, whichever the user finds first.
    console->SetButton(QStringLiteral("Arrêter"), [console](TObject*) { console->close(); });
    if (!FTicker) {
        FTicker = new QTimer(this);
        FTicker->setInterval(1000);
        connect(FTicker, &QTimer::timeout, this, &TDecompileJob::ShowElapsed);
    }
    FTicker->start();
    ShowElapsed();
    console->Show();
}

void TDecompileJob::ShowElapsed()
{
    if (FConsole)
        FConsole->SetStatus(ElapsedText(FClock.elapsed()));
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

TConsoleWindow* TDecompileJob::IdleConsole() const
{
    return FIdle ? FConsole.data() : nullptr;
}

bool TDecompileJob::Running() const
{
    return FRunning;
}

void TDecompileJob::Ended()
{
    // Settled already, at once: the program is ending.
    if (FSettled)
        return;
    FElapsed = FClock.elapsed();
    FRunning = false;
    if (FTicker)
        FTicker->stop();
    ShowElapsed();
    const TDecompilerEnd end = FDecompiler->End();
    FDecompiler->SetOnOutput(nullptr);
    FDecompiler->SetOnRoom(nullptr);
    FDecompiler->SetOnExit(nullptr);
    if (FConsole)
        FConsole->SetOnClose(nullptr);
    Lines()->WriteLine(EndLineText(end));
    if (FAbandoned) {
        // A batch keeps the output of a map it stopped, to be read.
        if (FConsole)
            FConsole->Release();
        SettleAbandoned();
        Finish();
        return;
    }
    // A stopped run leaves nothing half-written; a failed one leaves its result to be read,
    // unless an older result takes its name back.
    const bool olderResult = std::any_of(FAsides.begin(), FAsides.end(),
                                         [this](const TAside& Aside) { return Aside.Path == FPlan.ResultName; });
    const TResultFate fate = end.Stopped || olderResult ? TResultFate::Removed : TResultFate::Kept;
    QString failure = Judge(end, FBefore, TFileState::Of(FPlan.ResultName), FPlan.ResultName, fate);
    const bool judgedGood = failure.isEmpty();
    // What Java said of a program it could not run, explained before the rest.
    if (!judgedGood) {
        const QString explained = JavaFailureText(RecognizeJavaFailure(Lines()->Text()));
        if (!explained.isEmpty())
            failure = explained + u'\n' + failure;
    }
    if (judgedGood)
        failure = Deliver(FPlan, &FDelivered);
    const QString settled = Settle(FPlan, FAsides, failure.isEmpty(), !judgedGood && fate == TResultFate::Removed);
    FSettled = true;
    if (!failure.isEmpty())
        failure += settled;
    Report(failure);
    Finish();
}

void TDecompileJob::Tell(const QString& Failure)
{
    FFailure = Failure;
    if (!FQuiet)
        ShowError(Failure);
}

void TDecompileJob::Report(const QString& Failure)
{
    if (FOutput) {
        if (Failure.isEmpty())
            FOutput->WriteLine(QStringLiteral("Terminé : ") + FDelivered);
        FFailure = Failure;
        return;
    }
    if (FConsole) {
        TConsoleWindow* console = FConsole;
        console->SetButton(QStringLiteral("Fermer"), [console](TObject*) { console->close(); });
        if (Failure.isEmpty()) {
            // The decompiler's words stay to be read; the window serves the next run.
            console->WriteLine(QStringLiteral("Terminé : ") + FDelivered);
            FIdle = true;
        } else if (!console->Visible()) {
            FIdle = true;
        } else {
            // With the error, until the user closes them.
            console->SetFreeOnClose(true);
        }
    }
    if (!Failure.isEmpty())
        Tell(Failure);
}

void TDecompileJob::Finish()
{
    emit Finished(this);
}
