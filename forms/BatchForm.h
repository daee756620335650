#pragma once
// The window of a batch: every map with its state, its time and its destination; the selected
// map's decompiler output in its console; how many decompilers run at once; a button that stops
// what remains, and once the batch is over reads "Fermer" and closes the window. At the end, one
// summary for all the maps.
#include "controls/ImageButton.h"
#include "controls/ImageListBox.h"
#include "controls/ImageTrackBar.h"
#include "forms/BatchQueue.h"
#include "forms/RailLabels.h"
#include "platform/graphics/ImageList.h"
#include "platform/widgets/ConsoleWindow.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Messages.h"
#include <QPointer>
#include <memory>

class QTimer;

class TBatchForm : public TForm {
    Q_OBJECT
public:
    TImage* I_Fond = nullptr;
    TImageList* IL_Etats = nullptr;
    TImageListBox* LB_Cartes = nullptr;
    TLabel* L_Simultanes = nullptr;
    TImageTrackBar* TB_Simultanes = nullptr;
    TImageButton* IB_Arreter = nullptr;
    TLabel* L_Etat = nullptr;
    TImageButton* IB_Fermer = nullptr;
    // Over the track bar's own labels: readable ones for any number of cores.
    TRailLabels* RL_Simultanes = nullptr;

    // The images of IL_Etats, in order.
    enum TStateIcon { siWaiting, siRunning, siDone, siFailed, siStopped };

public slots:
    void IB_ArreterClick(TObject* Sender);
    void IB_FermerClick(TObject* Sender);

public:
    explicit TBatchForm(TComponent* AOwner);
    ~TBatchForm() override;
    void Dispatch(TMessage& Message) override;
    // While maps run, asks whether to stop them; the window closes once they have ended.
    bool CloseQuery() override;

    // Asks once about results that exist already, then shows the window and starts the maps, as
    // many at once as there are cores. False, with nothing started or shown, when the user would
    // rather keep those results (Over is sent then).
    bool Run(const QStringList& Sources, const QString& DestinationFolder, const QString& VmexPath,
             const QString& CurrentFolder);
    // Shown beside Owner, never over its fields and buttons, wholly on its screen, rather than
    // where the layout says.
    // When the screen has no room beside Owner, Owner moves aside.
    void PlaceBeside(TForm* Owner);
    // The program is quitting: the maps are stopped without a word, what they began removed.
    void Abandon();
    // From Run until every decompiler has ended.
    bool Running() const;
    TBatchQueue* Queue() const { return FQueue.get(); }
    // The one console that shows the selected map's output, once a map has been shown.
    TConsoleWindow* Console() const { return FConsole; }
    // The summary shown at the end, once there is one.
    QString Summary() const { return FSummary; }

    // As many as there are cores that this process may use, at least 1.
    static int Cores();

signals:
    // Every decompiler has ended, or none started; sent before the summary is shown.
    void Over();

private:
    void WMNCHitTest(TMessage& Message);
    void ShowItem(int Index);
    void ShowCounts();
    // On a press in the list: the selected map's console, now or once it has one.
    void ShowSelectedConsole();
    void ShowConsoleOf(int Index);
    void ShowConsoleStatus();
    void Tick();
    void LimitChosen();
    // A release at X on the track bar: the value whose thumb stands nearest.
    void LimitChosenAt(int X);
    void QueueFinished();
    // Arrêter while maps run, Fermer once the batch is over.
    void ShowButtonFor(bool Over);

    std::unique_ptr<TBatchQueue> FQueue;
    QTimer* FTicker = nullptr;
    TConsoleWindow* FConsole = nullptr;
    // The map whose output the console shows; -1: none.
    int FShown = -1;
    QString FSummary;
    bool FFollowSelection = false;
    bool FAbandoned = false;
    bool FCloseWhenOver = false;
    // The question before closing while maps run, withdrawn once they have ended.
    TBoxWithdrawal FCloseQuestion;
    // The button's pictures: those of the layout, which stop the maps, and those that close.
    TPicture FStopUp, FStopDown, FCloseUp, FCloseDown;
};
