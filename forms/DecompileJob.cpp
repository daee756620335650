#include "forms/DecompileJob.h"
#include "forms/FileNames.h"
#include "platform/system/FileIdentity.h"
#include "platform/system/FileMove.h"
#include "platform/system/Process.h"
#include "platform/widgets/ConsoleWindow.h"
#include "platform/widgets/MessageBox.h"
#include <QDir>
#include <QFileInfo>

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

// The one place that reads how the process ended.
TDecompilerEnd EndOf(const TProcess& Process)
{
    return {Process.StopRequested(), Process.Crashed(), Process.Crashed() ? Process.ExitSignal() : Process.ExitCode(),
            TProcess::SignalName(Process.ExitSignal())};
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
    if (Text.isEmpty() || !QDir::isRelativePath(Text))
        return Text;
    return QDir(Folder).absoluteFilePath(Text);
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
    return plan;
}

TDecompileCheck TDecompileJob::Check(const TDecompilePlan& Plan)
{
    TDecompileCheck check;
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

QString TDecompileJob::Deliver(const TDecompilePlan& Plan)
{
    if (SameFile(Plan.Destination, Plan.ResultName))
        return {};
    QString keptCopy;
    if (MoveFile(Plan.ResultName, Plan.Destination, &keptCopy))
        return {};
    // A result replaced or removed while it was copied leaves the finished copy as all there is.
    if (!keptCopy.isEmpty())
        return QStringLiteral("Une erreur est survenue pendant le déplacement du fichier résultat.\n"
                              "Il a été remplacé ou supprimé pendant sa copie ; la copie terminée se trouve ici :\n")
               + keptCopy;
    return QStringLiteral("Une erreur est survenue pendant le déplacement du fichier résultat.\n"
                          "Vous le trouverez donc non pas ici :\n")
           + Plan.Destination + QStringLiteral(" mais là :\n") + Plan.ResultName;
}

void TDecompileJob::Run(TConsoleWindow* Console)
{
    // A console given stays free for the next run until the decompiler starts.
    FConsole = Console;
    FIdle = Console != nullptr;
    FPlan = Plan(FFields);
    const TDecompileCheck check = Check(FPlan);
    if (!check.Refusal.isEmpty()) {
        ShowError(check.Refusal);
        Finish();
        return;
    }
    if (check.ResultExists
        && ShowMessageBox(QStringLiteral("Le fichier résultat existe déjà :\n") + FPlan.ResultName
                              + QStringLiteral("\nLe décompileur va le remplacer. Souhaitez-vous continuer ?"),
                          QStringLiteral("Information"), MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2)
               != IDYES) {
        Finish();
        return;
    }
    FBefore = TFileState::Of(FPlan.ResultName);
    if (!Start()) {
        ShowError(QStringLiteral("Impossible de lancer le décompileur.\n"
                                 "Vérifiez le chemin d'accès au décompileur en cliquant sur [Modifier]."));
        Finish();
        return;
    }
    Watch();
}

bool TDecompileJob::Start()
{
    FDecompiler = std::make_unique<TProcess>();
    if (!FDecompiler->Start(QStringLiteral("java"), FPlan.Arguments, FPlan.WorkingDirectory)) {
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
    console->SetFreeOnClose(false);
    console->SetCaption(ConsoleCaption(FPlan.Source));
    FDecompiler->SetOnRoom([console](qsizetype Size) { return console->Utf8Room(Size); });
    FDecompiler->SetOnOutput([console](QByteArrayView Bytes) { console->WroteUtf8(Bytes.size()); });
    // Judged once the process object is done with its own ending.
    FDecompiler->SetOnExit([this] { QMetaObject::invokeMethod(this, &TDecompileJob::Ended, Qt::QueuedConnection); });
    console->SetOnClose([this](TObject*) { Stop(); });
    console->Show();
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
    FRunning = false;
    const TDecompilerEnd end = EndOf(*FDecompiler);
    FDecompiler->SetOnOutput(nullptr);
    FDecompiler->SetOnRoom(nullptr);
    FDecompiler->SetOnExit(nullptr);
    if (FConsole) {
        FConsole->SetOnClose(nullptr);
        FConsole->WriteLine(EndLineText(end));
    }
    if (FAbandoned) {
        if (FConsole)
            FConsole->Release();
        Finish();
        return;
    }
    QString failure = Judge(end, FBefore, TFileState::Of(FPlan.ResultName), FPlan.ResultName);
    if (failure.isEmpty())
        failure = Deliver(FPlan);
    Report(failure);
    Finish();
}

void TDecompileJob::Report(const QString& Failure)
{
    if (FConsole) {
        if (Failure.isEmpty() || !FConsole->Visible()) {
            FConsole->Hide();
            FIdle = true;
        } else {
            // The decompiler's words stay for the user to read, until the user closes them.
            FConsole->SetFreeOnClose(true);
        }
    }
    if (!Failure.isEmpty())
        ShowError(Failure);
}

void TDecompileJob::Finish()
{
    emit Finished(this);
}
