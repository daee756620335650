#include "forms/RunState.h"
#include "controls/ImageButton.h"
#include "forms/BatchForm.h"
#include "forms/DecompileJob.h"
#include "platform/widgets/Application.h"

TRunState::TRunState(TForm& Window, TImageButton& Button, const QList<TControl*>& Waiting)
    : FWindow(Window), FButton(Button)
{
    for (TControl* control : Waiting)
        FWaiting << control;
}

bool TRunState::Running() const
{
    return FJob || FBatchRunning;
}

void TRunState::Hold(bool Held)
{
    // The window is drawn while the decompiler runs, but takes no input, and so queues none; its
    // button stays down until the run is over.
    FWindow.SetEnabled(!Held);
    FButton.SetKeepDown(Held);
    FButton.SetDown(Held);
}

void TRunState::Wait(bool Waiting)
{
    for (TControl* control : std::as_const(FWaiting))
        if (control)
            control->SetEnabled(!Waiting);
}

void TRunState::Start(TDecompileJob& Job)
{
    FJob = &Job;
    Hold(true);
    // The question about the run goes before the run's own boxes.
    connect(&Job, &TDecompileJob::Ending, this, [this] { FQuestion.Withdraw(); });
    connect(&Job, &TDecompileJob::Finished, this, [this](TDecompileJob* Ended) {
        Ended->deleteLater();
        FJob = nullptr;
        Over();
    });
}

void TRunState::Start(TBatchForm& Batch)
{
    FBatch = &Batch;
    FBatchRunning = true;
    Wait(true);
    connect(&Batch, &TBatchForm::Over, this, &TRunState::Over, Qt::UniqueConnection);
}

void TRunState::Over()
{
    FBatchRunning = FBatchRunning && FBatch && FBatch->Running();
    if (Running())
        return;
    // What it asked about is over: the answer would change nothing.
    FQuestion.Withdraw();
    QuitIfStopped();
    Hold(false);
    Wait(false);
    if (FCloseAsked) {
        FCloseAsked = false;
        if (FBatch)
            FBatch->Close();
        FWindow.Close();
    }
}

bool TRunState::MayClose()
{
    if (!Running())
        return true;
    // Asked once; the window closes when the stopped run is over.
    if (FCloseAsked || FQuestion.Showing())
        return false;
    const bool batch = FBatchRunning;
    if (!AskYesNo(QStringLiteral("Une décompilation est en cours. L'arrêter et quitter ?"), &FQuestion))
        return false;
    // The run may have ended while the question was up.
    if (!Running())
        return true;
    FCloseAsked = true;
    // The batch window and its consoles would outlive the main window: the program ends with it.
    if (batch)
        FQuitAsked = true;
    StopRun();
    return false;
}

void TRunState::StopRun()
{
    if (FJob)
        FJob->Abandon();
    if (FBatchRunning && FBatch)
        FBatch->Abandon();
}

void TRunState::Quit()
{
    FQuitAsked = true;
    StopRun();
    QuitIfStopped();
}

void TRunState::QuitIfStopped()
{
    if (!FQuitAsked || (FJob && FJob->Running()) || (FBatch && FBatch->Running()))
        return;
    // Every loop ends, those of the boxes and dialogs still open too.
    Application->Terminate();
}
