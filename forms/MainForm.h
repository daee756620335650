#pragma once
// The program's one borderless window: source and destination fields, the picture buttons
// that choose them, run the decompiler, change its location, show the credits, minimize and
// close, and a drag strip along the top band.
#include "controls/ImageButton.h"
#include "forms/BatchForm.h"
#include "forms/MapReporter.h"
#include "forms/RunState.h"
#include "forms/Settings.h"
#include "platform/widgets/Edit.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Messages.h"
#include <QPointer>
#include <memory>

class TMainForm : public TForm {
    Q_OBJECT
public:
    TImage* I_Fond = nullptr;
    TLabel* L_Source = nullptr;
    TEdit* E_Source = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* E_Destination = nullptr;
    TImageButton* IB_Chercher = nullptr;
    TImageButton* IB_Ouvrir = nullptr;
    TImageButton* IB_Fermer = nullptr;
    TImageButton* IB_Reduire = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;
    TImageButton* IB_Decompiler = nullptr;
    TOpenDialog* OpenDialog2 = nullptr;
    TImageButton* IB_Modifier = nullptr;
    TImageButton* IB_Credits = nullptr;

public slots:
    void IB_FermerClick(TObject* Sender);
    void IB_ReduireClick(TObject* Sender);
    void IB_OuvrirClick(TObject* Sender);
    void IB_ChercherClick(TObject* Sender);
    void FormCreate(TObject* Sender);
    void IB_ModifierClick(TObject* Sender);
    void IB_DecompilerClick(TObject* Sender);
    void IB_CreditsClick(TObject* Sender);

public:
    explicit TMainForm(TComponent* AOwner);
    ~TMainForm() override;
    void Dispatch(TMessage& Message) override;
    // During a decompile run the decompiler is ended first; the window closes when the run is over.
    bool CloseQuery() override;

    // The system asks the program to end (a logout, a kill): as quitting answered "&Oui", without
    // a question: the runs are stopped, what they began removed and what they put aside back,
    // then every window and box closes and the program ends.
    void QuitWithoutAsking();

    // The drag strip: HTCAPTION for 0 <= X < 265 and 0 <= Y < 33, HTCLIENT elsewhere.
    static std::intptr_t HitTestAt(int X, int Y);

    // Open with: the map named on the command line, taken as IB_Ouvrir takes a chosen file; a
    // name that is not an existing file is refused with an error box.
    void OpenSource(const QString& FileName);
    // The same for several maps at once: they make a batch; names that are not existing files
    // are refused in one box, the others taken. Names that are not text in the system's encoding
    // (NotText) are refused in a box of their own, which says so.
    void OpenSources(const QStringList& FileNames, const QStringList& NotText = {});

    // Several maps are chosen, and the destination is their folder.
    bool SeveralMaps() const;
    QStringList Sources() const { return SeveralMaps() ? FSources : QStringList {E_Source->Text()}; }
    // The batch window, once a batch has started; null before, and when the last one was declined.
    TBatchForm* Batch() const { return FBatch && FBatch->Queue() ? FBatch.data() : nullptr; }

protected:
    // Map files dropped from a file manager, one or several; anything else is refused at the drag.
    // A map whose name is not text is taken at the drag, to be refused with a box that says why.
    bool CanDropFiles(const QStringList& FileNames, const QStringList& NotText) override;
    void DropFiles(const QStringList& FileNames, const QStringList& NotText) override;

private:
    void TakeSource(const QString& FileName);
    // Several maps: the source field lists them, the destination becomes a folder.
    void TakeSources(const QStringList& FileNames);
    void ShowDestinationKind();
    void RunBatch();
    void WMNCHitTest(TMessage& Message);
    // Shows where the decompiler lies on the button that changes it.
    void ShowVmexPath();
    // A dialog never used yet starts in Folder.
    static void StartIn(TOpenDialog* Dialog, const QString& Folder);

    TSettings FSettings;
    // The destination as this window last proposed it from a source: replaced by the next
    // source's while the user has not changed it.
    QString FProposedDestination;
    // What the user sees of a single map's run: its console, its boxes.
    TMapReporter FReporter {this};
    // The run under way, from the click to its end.
    std::unique_ptr<TRunState> FRun;
    // The maps of a batch, and the text that lists them in the source field: once the user types
    // another text there, that text is the one map again.
    QStringList FSources;
    QString FSourcesText;
    // One batch window, for every batch.
    QPointer<TBatchForm> FBatch;
};

extern TMainForm* MainForm;
