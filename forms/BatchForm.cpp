#include "forms/BatchForm.h"
#include "controls/Pack.h"
#include "forms/BatchQueue.h"
#include "forms/DecompileJob.h"
#include "forms/DragStrip.h"
#include "forms/Wording.h"
#include "platform/core/TestHooks.h"
#include "platform/widgets/ConsoleWindow.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/StandardClasses.h"
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

namespace {
int IconOf(TBatchState State)
{
    switch (State) {
    case TBatchState::Waiting: return TBatchForm::siWaiting;
    case TBatchState::Running: return TBatchForm::siRunning;
    case TBatchState::Done: return TBatchForm::siDone;
    case TBatchState::Failed: return TBatchForm::siFailed;
    case TBatchState::Stopped:
    case TBatchState::NotStarted: return TBatchForm::siStopped;
    }
    return -1;
}
}

TBatchForm::TBatchForm(TComponent* AOwner) : TForm(AOwner)
{
    RegisterStandardClasses();
    RegisterPack();
    InitInheritedComponent(QStringLiteral(":/forms/TBATCHFORM"));
    Bind(I_Fond, "I_Fond");
    Bind(IL_Etats, "IL_Etats");
    Bind(LB_Cartes, "LB_Cartes");
    Bind(L_Simultanes, "L_Simultanes");
    Bind(TB_Simultanes, "TB_Simultanes");
    Bind(IB_Arreter, "IB_Arreter");
    Bind(L_Etat, "L_Etat");
    Bind(IB_Fermer, "IB_Fermer");
    LB_Cartes->SetOnClick([this](TObject*) { ShowSelectedConsole(); });
    // The track bar tells of no change: its value is read when the button is released.
    TB_Simultanes->SetOnMouseUp([this](TObject*, TMouseButton, TShiftState, int X, int) { LimitChosenAt(X); });
    // From one decompiler at a time to one per core; a single core leaves nothing to choose.
    const int cores = Cores();
    if (cores > 1)
        TB_Simultanes->SetMax(cores);
    else
        TB_Simultanes->SetEnabled(false);
    RL_Simultanes = new TRailLabels(this);
    RL_Simultanes->SetTrackBar(TB_Simultanes, I_Fond->Picture());
    RL_Simultanes->SetOnMouseUp([this](TObject*, TMouseButton, TShiftState, int X, int) {
        LimitChosenAt(X + RL_Simultanes->Left() - TB_Simultanes->Left());
    });
    FTicker = new QTimer(this);
    FTicker->setInterval(1000);
    connect(FTicker, &QTimer::timeout, this, &TBatchForm::Tick);
    // The button's pictures once the batch is over; those of the layout come back for the next.
    FStopUp.Assign(IB_Arreter->PictureUp());
    FStopDown.Assign(IB_Arreter->PictureDown());
    for (auto [picture, name] :
         {std::pair {&FCloseUp, "lot_terminer_haut.jpg"}, {&FCloseDown, "lot_terminer_bas.jpg"}}) {
        QFile file(QStringLiteral(":/forms/pictures/") + QLatin1String(name));
        if (!file.open(QIODevice::ReadOnly))
            throw EReadError(QStringLiteral("Image introuvable : ") + file.fileName());
        picture->LoadFromStream(file, QStringLiteral("TJPEGImage"));
    }
}

TBatchForm::~TBatchForm()
{
    // The console shows lines of the queue's maps, which go with it.
    if (FConsole)
        FConsole->SetLines(nullptr);
}

int TBatchForm::Cores()
{
    if (TestHooks::Cores > 0)
        return TestHooks::Cores;
    return std::max(1, QThread::idealThreadCount());
}

void TBatchForm::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_NCHITTEST)
        WMNCHitTest(Message);
    else
        TForm::Dispatch(Message);
}

void TBatchForm::WMNCHitTest(TMessage& Message)
{
    // The band along the top, but for the close button.
    AnswerStripHitTest(*this, QRect(0, 0, 400, 33), Message);
}

void TBatchForm::PlaceBeside(TForm* Owner)
{
    TPlaceRequest request = PlacementBeside(Owner);
    if (request.Screen.isEmpty())
        return;
    // A screen with no room beside it moves the main window aside rather than cover it.
    request.MovableOwner = Owner->frameGeometry();
    request.Wish = TWindowWish::OfSize(QSize(ClientWidth(), ClientHeight()));
    const TPlaceResult place = PlaceWindow(request);
    if (!place.OwnerMovedBy.isNull()) {
        const QPoint moved = request.MovableOwner.topLeft() + place.OwnerMovedBy;
        Owner->SetPosition(poDesigned);
        Owner->SetLeft(moved.x());
        Owner->SetTop(moved.y());
    }
    SetPosition(poDesigned);
    SetLeft(place.Frame.left());
    SetTop(place.Frame.top());
}

bool TBatchForm::Run(const QStringList& Sources, const QString& DestinationFolder, const QString& VmexPath,
                     const QString& CurrentFolder)
{
    // The window of an earlier batch shows this one from the start.
    Hide();
    if (FConsole) {
        FConsole->SetLines(nullptr);
        FConsole->Hide();
    }
    FShown = -1;
    FFollowSelection = false;
    FCloseWhenOver = false;
    FSummary.clear();
    ShowButtonFor(false);
    LB_Cartes->Clear();
    // Every batch starts with one decompiler per core.
    if (TB_Simultanes->Enabled())
        TB_Simultanes->SetPos(TB_Simultanes->Max());
    FQueue = std::make_unique<TBatchQueue>(Sources, DestinationFolder, VmexPath, CurrentFolder);
    FAbandoned = false;
    const QStringList existing = FQueue->ExistingResults();
    if (!existing.isEmpty()) {
        // Asked once for all of them; a long list names the first ones.
        QString text = existing.size() == 1 ? QStringLiteral("Ce fichier résultat existe déjà :\n")
                                            : QStringLiteral("Ces fichiers résultat existent déjà :\n");
        text += Listed(existing);
        text += existing.size() == 1 ? QStringLiteral("\nIl sera remplacé. Souhaitez-vous continuer ?")
                                     : QStringLiteral("\nIls seront remplacés. Souhaitez-vous continuer ?");
        // The program may be quitting by the time the question is answered.
        if (!AskYesNo(text) || FAbandoned) {
            FQueue.reset();
            emit Over();
            return false;
        }
        FQueue->SetReplaceExisting(true);
    }
    connect(FQueue.get(), &TBatchQueue::ItemChanged, this, [this](int Index) {
        ShowItem(Index);
        ShowCounts();
    });
    connect(FQueue.get(), &TBatchQueue::Finished, this, &TBatchForm::QueueFinished);
    for (size_t i = 0; i < FQueue->Items().size(); ++i) {
        LB_Cartes->AddItem();
        ShowItem(int(i));
    }
    FQueue->SetLimit(TB_Simultanes->Pos());
    Show();
    FTicker->start();
    FQueue->Start();
    ShowCounts();
    return true;
}

bool TBatchForm::Running() const
{
    return FQueue && FQueue->Running();
}

void TBatchForm::LimitChosenAt(int X)
{
    // The track bar maps a release over its whole width, its thumb stands on a shorter travel:
    // the value chosen is the one drawn under the pointer.
    TB_Simultanes->SetPos(ValueNearest(TB_Simultanes->Min(), TB_Simultanes->Max(), X, TB_Simultanes->Width(),
                                       TB_Simultanes->Track()->Width()));
    LimitChosen();
}

void TBatchForm::LimitChosen()
{
    // A greyed track bar still follows the mouse: one core keeps it at one.
    if (!TB_Simultanes->Enabled())
        TB_Simultanes->SetPos(1);
    if (FQueue)
        FQueue->SetLimit(TB_Simultanes->Pos());
}

void TBatchForm::ShowItem(int Index)
{
    TImageListBoxEntry* entry = LB_Cartes->GetItem(Index);
    if (!entry || !FQueue)
        return;
    const TBatchItem& item = FQueue->Items()[size_t(Index)];
    entry->IconIndex = IconOf(item.State);
    // The time of a map whose decompiler started: none for one refused before it.
    QString title = QFileInfo(item.Source).fileName();
    if (item.State == TBatchState::Running || item.Outcome.Started)
        title += QStringLiteral("   ") + TDecompileJob::Duration(FQueue->ElapsedMs(Index));
    entry->MainText = title;
    switch (item.State) {
    case TBatchState::Failed:
    case TBatchState::Stopped:
    case TBatchState::NotStarted: entry->SubText = TBatchQueue::StateText(item); break;
    default: entry->SubText = TBatchQueue::StateText(item) + QStringLiteral(" → ") + item.Destination; break;
    }
    LB_Cartes->Invalidate();
    // A map chosen before its turn shows its console once its decompiler has started.
    if (Index == LB_Cartes->Selected() && FFollowSelection && item.Output && FShown != Index)
        ShowConsoleOf(Index);
    else if (Index == FShown)
        ShowConsoleStatus();
}

void TBatchForm::ShowCounts()
{
    if (!FQueue)
        return;
    if (!FSummary.isEmpty()) {
        L_Etat->SetCaption(FSummary.section(u'\n', 0, 0));
        return;
    }
    const int all = int(FQueue->Items().size());
    QStringList parts;
    parts << Counted(FQueue->Count(TBatchState::Done), QStringLiteral("terminée"), QStringLiteral("terminées"));
    parts << QStringLiteral("%1 en cours").arg(FQueue->Count(TBatchState::Running));
    parts << QStringLiteral("%1 en attente").arg(FQueue->Count(TBatchState::Waiting));
    const int failed = FQueue->Count(TBatchState::Failed);
    if (failed > 0)
        parts << Counted(failed, QStringLiteral("en échec"), QStringLiteral("en échec"));
    L_Etat->SetCaption(Counted(all, QStringLiteral("carte"), QStringLiteral("cartes")) + QStringLiteral(" : ")
                       + parts.join(QStringLiteral(", ")));
}

void TBatchForm::ShowSelectedConsole()
{
    FFollowSelection = true;
    ShowConsoleOf(LB_Cartes->Selected());
}

void TBatchForm::ShowConsoleOf(int Index)
{
    TConsoleLines* lines = FQueue && Index >= 0 && size_t(Index) < FQueue->Items().size()
                               ? FQueue->Items()[size_t(Index)].Output.get()
                               : nullptr;
    if (!lines) {
        if (FConsole) {
            FConsole->Hide();
            FConsole->SetLines(nullptr);
        }
        FShown = -1;
        return;
    }
    // One window for every map: it shows the lines of the one chosen.
    if (!FConsole) {
        FConsole = new TConsoleWindow(this);
        TConsoleWindow* console = FConsole;
        console->SetButton(QStringLiteral("Fermer"), [console](TObject*) { console->close(); });
        // Closed by the user, it stays closed until a map is chosen again.
        console->SetOnClose([this](TObject*) { FFollowSelection = false; });
    }
    FShown = Index;
    FConsole->SetLines(lines);
    FConsole->SetCaption(QStringLiteral("Décompilation de ")
                         + QFileInfo(FQueue->Items()[size_t(Index)].Source).fileName());
    ShowConsoleStatus();
    FConsole->Show();
}

void TBatchForm::ShowConsoleStatus()
{
    if (FConsole && FQueue && FShown >= 0)
        FConsole->SetStatus(TDecompileJob::ElapsedText(FQueue->ElapsedMs(FShown)));
}

void TBatchForm::Tick()
{
    if (!FQueue)
        return;
    for (size_t i = 0; i < FQueue->Items().size(); ++i)
        if (FQueue->Items()[i].State == TBatchState::Running)
            ShowItem(int(i));
    ShowCounts();
}

void TBatchForm::IB_ArreterClick(TObject*)
{
    if (!Running()) {
        Close();
        return;
    }
    FQueue->Stop();
    ShowCounts();
}

void TBatchForm::ShowButtonFor(bool Over)
{
    IB_Arreter->SetPictureDown(Over ? &FCloseDown : &FStopDown);
    IB_Arreter->SetPictureUp(Over ? &FCloseUp : &FStopUp);
}

void TBatchForm::IB_FermerClick(TObject*)
{
    Close();
}

void TBatchForm::Abandon()
{
    FAbandoned = true;
    if (FQueue)
        FQueue->Stop();
}

bool TBatchForm::CloseQuery()
{
    if (!Running())
        return true;
    if (FCloseWhenOver)
        return false;
    if (FCloseQuestion.Showing()
        || !AskYesNo(QStringLiteral("Des décompilations sont en cours. Les arrêter et fermer la fenêtre ?"),
                     &FCloseQuestion))
        return false;
    if (!Running())
        return true;
    FCloseWhenOver = true;
    Abandon();
    return false;
}

void TBatchForm::QueueFinished()
{
    FTicker->stop();
    for (size_t i = 0; i < FQueue->Items().size(); ++i)
        ShowItem(int(i));
    FSummary = FQueue->Summary();
    ShowCounts();
    ShowButtonFor(true);
    // Nothing is left to stop: the question goes before the summary comes.
    FCloseQuestion.Withdraw();
    emit Over();
    if (FCloseWhenOver) {
        FCloseWhenOver = false;
        Close();
        return;
    }
    if (FAbandoned)
        return;
    if (FQueue->Count(TBatchState::Failed) > 0)
        ShowError(FSummary);
    else
        ShowMessageBox(FSummary, QStringLiteral("Information"), MB_OK | MB_ICONINFORMATION);
    // The summary said where the older files kept aside lie: the journal lets go of them.
    QStringList kept;
    for (const TBatchItem& item : FQueue->Items())
        kept << item.Outcome.KeptAside();
    TDecompileJob::Told(kept);
}
