#include "forms/MainForm.h"
#include "controls/Pack.h"
#include "forms/BatchForm.h"
#include "forms/CreditForm.h"
#include "forms/DecompileJob.h"
#include "forms/DragStrip.h"
#include "forms/FileNames.h"
#include "platform/formfiles/ComponentRegistry.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/StandardClasses.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner)
{
    // The classes the layout names, as the form's own fields declare them.
    RegisterStandardClasses();
    RegisterPack();
    InitInheritedComponent(QStringLiteral(":/forms/TMAINFORM"));
    Bind(I_Fond, "I_Fond");
    Bind(L_Source, "L_Source");
    Bind(E_Source, "E_Source");
    Bind(Label1, "Label1");
    Bind(E_Destination, "E_Destination");
    Bind(IB_Chercher, "IB_Chercher");
    Bind(IB_Ouvrir, "IB_Ouvrir");
    Bind(IB_Fermer, "IB_Fermer");
    Bind(IB_Reduire, "IB_Reduire");
    Bind(OpenDialog1, "OpenDialog1");
    Bind(SaveDialog1, "SaveDialog1");
    Bind(IB_Decompiler, "IB_Decompiler");
    Bind(OpenDialog2, "OpenDialog2");
    Bind(IB_Modifier, "IB_Modifier");
    Bind(IB_Credits, "IB_Credits");
    // During a batch the window waits, but for its title band's buttons and its drag strip.
    FRun = std::make_unique<TRunState>(
        *this, *IB_Decompiler,
        QList<TControl*> {E_Source, E_Destination, IB_Ouvrir, IB_Chercher, IB_Decompiler, IB_Modifier, IB_Credits});
    // A map whose name is not text is refused with the reason, as on the command line.
    OpenDialog1->SetTakesNamesNotText(true);
}

TMainForm::~TMainForm()
{
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_NCHITTEST)
        WMNCHitTest(Message);
    else
        TForm::Dispatch(Message);
}

namespace {
// The top band, but for the buttons at its right end.
const QRect kDragStrip(0, 0, 265, 33);
}

std::intptr_t TMainForm::HitTestAt(int X, int Y)
{
    return StripHitTest(kDragStrip, X, Y);
}

void TMainForm::WMNCHitTest(TMessage& Message)
{
    AnswerStripHitTest(*this, kDragStrip, Message);
}

void TMainForm::IB_FermerClick(TObject*)
{
    // During a run, as closing the window: asked first, the program ending once the run stopped.
    if (FRun->MayClose())
        Application->Terminate();
}

void TMainForm::IB_ReduireClick(TObject*)
{
    Application->Minimize();
}

void TMainForm::StartIn(TOpenDialog* Dialog, const QString& Folder)
{
    if (Dialog->FileName().isEmpty() && !Folder.isEmpty())
        Dialog->SetFileName(QDir(Folder).absolutePath() + QLatin1Char('/'));
}

void TMainForm::IB_OuvrirClick(TObject*)
{
    if (QFileInfo(E_Source->Text()).isFile())
        OpenDialog1->SetFileName(E_Source->Text());
    StartIn(OpenDialog1, FSettings.SourceFolder());
    if (!OpenDialog1->Execute())
        return;
    FSettings.SetSourceFolder(QFileInfo(OpenDialog1->FileName()).absolutePath());
    if (!OpenDialog1->NotText().isEmpty())
        OpenSources(OpenDialog1->Files(), OpenDialog1->NotText());
    else if (OpenDialog1->Files().size() > 1)
        TakeSources(OpenDialog1->Files());
    else
        TakeSource(OpenDialog1->FileName());
}

void TMainForm::TakeSource(const QString& FileName)
{
    // A destination the user chose or typed stays; the one proposed for the last source would
    // send this map's result under the other map's name, and a batch's folder is no map's file.
    const bool proposed
        = E_Destination->Text().isEmpty() || E_Destination->Text() == FProposedDestination || FSources.size() > 1;
    FSources.clear();
    FSourcesText.clear();
    ShowDestinationKind();
    // Paths are shown as the system writes them.
    E_Source->SetText(QDir::toNativeSeparators(FileName));
    E_Source->SetText(FileNames::WithExtension(E_Source->Text(), QStringLiteral("bsp")));
    if (proposed) {
        E_Destination->SetText(FileNames::ResultName(E_Source->Text()));
        FProposedDestination = E_Destination->Text();
    }
}

void TMainForm::TakeSources(const QStringList& FileNames)
{
    QStringList sources;
    for (const QString& name : FileNames) {
        // Made absolute here, once: the batch and its runs take these paths as they are.
        const QString path = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(name).absoluteFilePath()));
        if (!sources.contains(path))
            sources << path;
    }
    if (sources.size() == 1) {
        TakeSource(sources.front());
        return;
    }
    // A destination that is a folder stays; the file proposed for one map becomes its folder.
    const QString destination = E_Destination->Text();
    const bool keep = !destination.isEmpty() && destination != FProposedDestination && QFileInfo(destination).isDir();
    FSources = sources;
    QStringList quoted;
    for (const QString& source : sources)
        quoted << u'"' + QFileInfo(source).fileName() + u'"';
    FSourcesText = quoted.join(u' ');
    E_Source->SetText(FSourcesText);
    ShowDestinationKind();
    if (!keep) {
        E_Destination->SetText(QDir::toNativeSeparators(QFileInfo(sources.front()).absolutePath()));
        FProposedDestination = E_Destination->Text();
    }
}

bool TMainForm::SeveralMaps() const
{
    return FSources.size() > 1 && E_Source->Text() == FSourcesText;
}

void TMainForm::ShowDestinationKind()
{
    Label1->SetCaption(FSources.size() > 1 ? QStringLiteral("Dossier de destination :")
                                           : QStringLiteral("Destination :"));
}

void TMainForm::OpenSources(const QStringList& FileNames, const QStringList& NotText)
{
    if (NotText.size() == 1)
        ShowError(QStringLiteral("Impossible d'ouvrir la carte \"%1\" : son nom n'est pas écrit en UTF-8, le codage "
                                 "des noms de fichiers du système.\nRenommez-la pour pouvoir l'ouvrir.")
                      .arg(NotText.front()));
    else if (NotText.size() > 1)
        ShowError(QStringLiteral("Impossible d'ouvrir ces cartes : leur nom n'est pas écrit en UTF-8, le codage des "
                                 "noms de fichiers du système.\nRenommez-les pour pouvoir les ouvrir.\n")
                  + NotText.join(u'\n'));
    if (FileNames.isEmpty())
        return;
    if (FileNames.size() == 1) {
        OpenSource(FileNames.front());
        return;
    }
    QStringList found, missing;
    for (const QString& name : FileNames)
        (!name.isEmpty() && QFileInfo(name).isFile() ? found : missing) << name;
    if (!missing.isEmpty())
        ShowError(QStringLiteral("Impossible d'ouvrir ces cartes : ce ne sont pas des fichiers existants.\n")
                  + missing.join(u'\n'));
    if (!found.isEmpty())
        TakeSources(found);
}

void TMainForm::OpenSource(const QString& FileName)
{
    const QFileInfo file(FileName);
    if (FileName.isEmpty() || !file.isFile()) {
        ShowError(
            QStringLiteral("Impossible d'ouvrir la carte \"%1\" : ce n'est pas un fichier existant.").arg(FileName));
        return;
    }
    TakeSource(file.absoluteFilePath());
}

bool TMainForm::CanDropFiles(const QStringList& FileNames, const QStringList& NotText)
{
    // While a batch runs, the fields wait with the rest.
    if ((FileNames.isEmpty() && NotText.isEmpty()) || FRun->Running())
        return false;
    const auto map = [](const QString& Name) {
        return QFileInfo(Name).suffix().compare(QStringLiteral("bsp"), Qt::CaseInsensitive) == 0;
    };
    return std::all_of(FileNames.begin(), FileNames.end(),
                       [&map](const QString& Name) { return map(Name) && QFileInfo(Name).isFile(); })
           && std::all_of(NotText.begin(), NotText.end(), map);
}

void TMainForm::DropFiles(const QStringList& FileNames, const QStringList& NotText)
{
    OpenSources(FileNames, NotText);
}

void TMainForm::IB_ChercherClick(TObject*)
{
    if (SeveralMaps()) {
        QString folder = E_Destination->Text();
        if (!QFileInfo(folder).isDir())
            folder = FSettings.DestinationFolder();
        if (!SelectDirectory(QStringLiteral("Dossier de destination"), folder))
            return;
        FSettings.SetDestinationFolder(folder);
        FProposedDestination.clear();
        E_Destination->SetText(QDir::toNativeSeparators(folder));
        return;
    }
    SaveDialog1->SetFileName(E_Destination->Text());
    StartIn(SaveDialog1, FSettings.DestinationFolder());
    if (!SaveDialog1->Execute())
        return;
    FSettings.SetDestinationFolder(QFileInfo(SaveDialog1->FileName()).absolutePath());
    FProposedDestination.clear();
    E_Destination->SetText(QDir::toNativeSeparators(SaveDialog1->FileName()));
    E_Destination->SetText(FileNames::WithExtension(E_Destination->Text(), QStringLiteral("vmf")));
}

void TMainForm::FormCreate(TObject* Sender)
{
    // A run of a program that died may have left files aside: they come back first.
    const TDecompileJob::TLeftAside left = TDecompileJob::PutBackLeftAside();
    if (!left.Text.isEmpty()) {
        const bool someKept = !left.Kept.isEmpty();
        ShowMessageBox(left.Text, someKept ? QStringLiteral("Erreur") : QStringLiteral("Information"),
                       MB_OK | (someKept ? MB_ICONERROR : MB_ICONINFORMATION));
        TDecompileJob::Told(left.Kept);
    }
    const bool loaded = FSettings.Load();
    ShowVmexPath();
    if (!loaded || FSettings.HasVmexPath())
        return;
    const int answer = ShowMessageBox(
        QStringLiteral("Vous devez définir le décompileur vmex à utiliser pour pouvoir décompiler une carte.\n"
                       "Souhaitez vous le définir mainteant ?"),
        QStringLiteral("Information"), MB_YESNO | MB_ICONINFORMATION);
    if (answer == IDYES)
        IB_ModifierClick(Sender);
}

void TMainForm::IB_ModifierClick(TObject*)
{
    if (!FSettings.VmexPath().isEmpty())
        StartIn(OpenDialog2, QFileInfo(FSettings.VmexPath()).absolutePath());
    if (!OpenDialog2->Execute())
        return;
    FSettings.SetVmexPath(OpenDialog2->FileName());
    ShowVmexPath();
}

void TMainForm::ShowVmexPath()
{
    const QString path = FSettings.VmexPath();
    IB_Modifier->SetHint(path.isEmpty() ? QStringLiteral("Décompileur vmex : non défini")
                                        : QStringLiteral("Décompileur vmex : ") + path);
}

void TMainForm::IB_DecompilerClick(TObject*)
{
    // One run at a time from this window: it takes no input during a run, and this covers the rest.
    if (FRun->Running())
        return;
    if (SeveralMaps()) {
        RunBatch();
        return;
    }
    auto* job = new TDecompileJob({E_Source->Text(), E_Destination->Text(), FSettings.VmexPath(), QDir::currentPath()},
                                  FReporter, this);
    FRun->Start(*job);
    job->Run();
}

void TMainForm::RunBatch()
{
    const QString folder = TDecompileJob::Absolute(E_Destination->Text(), QDir::currentPath());
    TRunOutcome refusal;
    if (folder.isEmpty()) {
        refusal.Fail(TRunFailure::NoDestinationFolder);
    } else if (!QFileInfo(folder).isDir()) {
        refusal.Fail(TRunFailure::DestinationFolderMissing);
        refusal.Folder = folder;
    } else {
        // Checked once, rather than failing every map for the same reason.
        refusal = TDecompileJob::CheckDecompiler(
            TDecompileJob::Plan({FSources.front(), QString(), FSettings.VmexPath(), QDir::currentPath()}));
    }
    if (refusal.Failed()) {
        ShowError(FailureText(refusal));
        return;
    }
    if (!FBatch)
        FBatch = new TBatchForm(this);
    FBatch->PlaceBeside(this);
    FRun->Start(*FBatch);
    FBatch->Run(FSources, folder, FSettings.VmexPath(), QDir::currentPath());
}

bool TMainForm::CloseQuery()
{
    return FRun->MayClose();
}

void TMainForm::QuitWithoutAsking()
{
    FRun->Quit();
}

void TMainForm::IB_CreditsClick(TObject*)
{
    try {
        std::unique_ptr<TCreditForm> form(new TCreditForm(Application));
        CreditForm = form.get();
        CreditForm->ShowModal();
        CreditForm = nullptr;
    } catch (...) {
        CreditForm = nullptr;
        ShowError(QStringLiteral("Erreur lors de la création de la fenêtre des crédits.\n"
                                 "Référez vous au fichier lisez_moi.txt. Merci !"));
    }
}
