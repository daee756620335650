#include "forms/MapReporter.h"
#include "forms/DecompileJob.h"
#include "platform/widgets/MessageBox.h"
#include <QFileInfo>

namespace {
QString ConsoleCaption(const QString& Source)
{
    const QString map = QFileInfo(Source).fileName();
    return map.isEmpty() ? QStringLiteral("Décompilation") : QStringLiteral("Décompilation de ") + map;
}
}

TMapReporter::TMapReporter(QWidget* Owner) : FOwner(Owner)
{
    FTicker.setInterval(1000);
    connect(&FTicker, &QTimer::timeout, this, &TMapReporter::ShowElapsed);
}

bool TMapReporter::MayReplaceResult(const TDecompilePlan& Plan)
{
    return AskYesNo(QStringLiteral("Le fichier résultat existe déjà :\n") + Plan.ResultName
                    + QStringLiteral("\nLe décompileur va le remplacer. Souhaitez-vous continuer ?"));
}

TConsoleLines& TMapReporter::Output(const TDecompileJob&)
{
    if (!FConsole)
        FConsole = new TConsoleWindow(FOwner);
    // Emptied for this run; the room the lines took serves the new ones.
    FConsole->Clear();
    return FConsole->Lines();
}

void TMapReporter::Started(TDecompileJob& Job, const TDecompilePlan& Plan)
{
    FJob = &Job;
    TConsoleWindow* console = FConsole;
    console->SetCaption(ConsoleCaption(Plan.Source));
    // The decompiler's console belongs to its run; closing it ends the decompiler.
    console->SetOnClose([this](TObject*) {
        if (FJob)
            FJob->Stop();
    });
    // Stopping is closing the console, whichever the user finds first.
    console->SetButton(QStringLiteral("Arrêter"), [console](TObject*) { console->close(); });
    FTicker.start();
    ShowElapsed();
    console->Show();
}

void TMapReporter::ShowElapsed()
{
    if (FConsole && FJob)
        FConsole->SetStatus(TDecompileJob::ElapsedText(FJob->ElapsedMs()));
}

void TMapReporter::Ended(TDecompileJob& Job)
{
    const TRunOutcome& outcome = Job.Outcome();
    if (outcome.Started) {
        FTicker.stop();
        ShowElapsed();
        FJob = nullptr;
        TConsoleWindow* console = FConsole;
        console->SetOnClose(nullptr);
        // The program is quitting: nothing is left to read.
        if (outcome.Result == TRunResult::Abandoned)
            console->Hide();
        // The decompiler's words stay to be read, with the error if there is one.
        console->SetButton(QStringLiteral("Fermer"), [console](TObject*) { console->close(); });
    }
    if (outcome.Failed()) {
        ShowError(FailureText(outcome));
        TDecompileJob::Told(outcome.KeptAside());
    }
}
