#include "forms/DecompileJob.h"
#include "forms/FileNames.h"
#include "platform/system/FileIdentity.h"
#include "platform/system/FileMove.h"
#include "platform/system/JavaFailure.h"
#include "platform/system/Process.h"
#include "platform/widgets/ConsoleWindow.h"
#include "platform/widgets/MessageBox.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QTimer>

namespace {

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
}

TDecompileJob::~TDecompileJob()
{
    if (FConsole)
        FConsole->SetOnClose(nullptr);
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
                             const QString& ResultName)
{
    const TResultState result = !After.Exists || After == Before ? TResultState::Absent
                                : After.Size == 0                ? TResultState::Empty
                                                                 : TResultState::Written;
    return FailureText(End, result, ResultName);
}

QString TDecompileJob::Deliver(const TDecompilePlan& Plan, QString* Delivered)
{
    if (SameFile(Plan.Destination, Plan.ResultName)) {
        if (Delivered)
            *Delivered = Plan.ResultName;
        return {};
    }
    // A file to be replaced is first put aside, under a name of its own beside it, and comes
    // back if the result cannot take its place: it is never lost to a failed move.
    QString aside;
    const QFileInfo existing(Plan.Destination);
    if (Plan.ReplaceDestination && !Plan.Destination.isEmpty() && (existing.exists() || existing.isSymLink())) {
        aside = PutAside(Plan.Destination);
        if (aside.isEmpty())
            return QStringLiteral("Une erreur est survenue pendant le déplacement du fichier résultat.\n"
                                  "Vous le trouverez donc non pas ici :\n")
                   + Plan.Destination + QStringLiteral(" mais là :\n") + Plan.ResultName + QStringLiteral("\nCause : ")
                   + QStringLiteral(
                       "le fichier de destination existant n'a pas pu être mis de côté pour être remplacé.");
    }
    const TMoveOutcome moved = MoveFile(Plan.ResultName, Plan.Destination);
    if (moved.Result == TMoveResult::Moved) {
        if (!aside.isEmpty())
            QFile::remove(aside);
        if (Delivered)
            *Delivered = Plan.Destination;
        return {};
    }
    // The file put aside goes back; should its name have been taken meanwhile, the user is told
    // where it is.
    QString keptAside;
    if (!aside.isEmpty()
        && (moved.Result != TMoveResult::NotMoved || MoveFile(aside, Plan.Destination).Result != TMoveResult::Moved))
        keptAside = QStringLiteral("\nL'ancien fichier de destination a été gardé ici :\n") + aside;
    // A result replaced or removed while it was copied leaves the finished copy as all there is.
    if (moved.Result == TMoveResult::CopyKept)
        return QStringLiteral("Une erreur est survenue pendant le déplacement du fichier résultat.\n"
                              "Il a été remplacé ou supprimé pendant sa copie ; la copie terminée se trouve ici :\n")
               + Plan.Destination + keptAside;
    return QStringLiteral("Une erreur est survenue pendant le déplacement du fichier résultat.\n"
                          "Vous le trouverez donc non pas ici :\n")
           + Plan.Destination + QStringLiteral(" mais là :\n") + Plan.ResultName + QStringLiteral("\nCause : ")
           + MoveFailureCause(Plan.Destination, moved.Reason) + keptAside;
}

QString TDecompileJob::PutAside(const QString& Path)
{
    // A name nobody holds: the move never replaces, so a name taken meanwhile only costs a try.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString aside
            = Path
              + QStringLiteral(".orvalune-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (MoveFile(Path, aside).Result == TMoveResult::Moved)
            return aside;
        if (!QFileInfo::exists(Path) && !QFileInfo(Path).isSymLink())
            return {};
    }
    return {};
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
    FBefore = TFileState::Of(FPlan.ResultName);
    if (!Start()) {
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
    if (!FConsole)
        FConsole = new TConsoleWindow(FConsoleOwner);
    return true;
}

void TDecompileJob::Watch()
{
    // The decompiler's console belongs to its run; closing it ends the decompiler.
    TConsoleWindow* console = FConsole;
    console->Clear();
    console->WriteLine(JavaUsedText(FJava) + u'\n');
    console->SetFreeOnClose(false);
    console->SetCaption(ConsoleCaption(FPlan.Source));
    FDecompiler->SetOnRoom([console](qsizetype Size) { return console->Utf8Room(Size); });
    FDecompiler->SetOnOutput([console](QByteArrayView Bytes) { console->WroteUtf8(Bytes.size()); });
    // Judged once the process object is done with its own ending.
    FDecompiler->SetOnExit([this] { QMetaObject::invokeMethod(this, &TDecompileJob::Ended, Qt::QueuedConnection); });
    if (FQuiet) {
        // The batch stops its maps; its consoles only show them.
        console->SetOnClose(nullptr);
        console->SetButton(QStringLiteral("Fermer"), [console](TObject*) { console->close(); });
    } else {
        console->SetOnClose([this](TObject*) { Stop(); });
        // Stopping is closing the console, whichever the user finds first.
        console->SetButton(QStringLiteral("Arrêter"), [console](TObject*) { console->close(); });
    }
    FClock.start();
    if (!FTicker) {
        FTicker = new QTimer(this);
        FTicker->setInterval(1000);
        connect(FTicker, &QTimer::timeout, this, &TDecompileJob::ShowElapsed);
    }
    FTicker->start();
    ShowElapsed();
    if (!FQuiet)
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
    FElapsed = FClock.elapsed();
    FRunning = false;
    FTicker->stop();
    ShowElapsed();
    const TDecompilerEnd end = FDecompiler->End();
    FDecompiler->SetOnOutput(nullptr);
    FDecompiler->SetOnRoom(nullptr);
    FDecompiler->SetOnExit(nullptr);
    if (FConsole) {
        FConsole->SetOnClose(nullptr);
        FConsole->WriteLine(EndLineText(end));
    }
    if (FAbandoned) {
        // A batch keeps the console of a map it stopped, to be read.
        if (FConsole && !FQuiet)
            FConsole->Release();
        // What this run began is not left behind; what was there before it stays.
        if (!FBefore.Exists && !FPlan.ResultName.isEmpty())
            QFile::remove(FPlan.ResultName);
        Finish();
        return;
    }
    QString failure = Judge(end, FBefore, TFileState::Of(FPlan.ResultName), FPlan.ResultName);
    // What Java said of a program it could not run, explained before the rest.
    if (!failure.isEmpty() && FConsole) {
        const QString explained = JavaFailureText(RecognizeJavaFailure(FConsole->Text()));
        if (!explained.isEmpty())
            failure = explained + u'\n' + failure;
    }
    if (failure.isEmpty())
        failure = Deliver(FPlan, &FDelivered);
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
    if (FConsole && FQuiet) {
        TConsoleWindow* console = FConsole;
        if (Failure.isEmpty())
            console->WriteLine(QStringLiteral("Terminé : ") + FDelivered);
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
