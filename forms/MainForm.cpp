#include "forms/MainForm.h"
#include "forms/CreditForm.h"
#include "forms/DecompileOutcome.h"
#include "forms/DecompileRun.h"
#include "forms/FileNames.h"
#include "platform/formfiles/ComponentRegistry.h"
#include "platform/system/FileIdentity.h"
#include "platform/system/FileMove.h"
#include "platform/system/Process.h"
#include "platform/system/Registry.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ConsoleWindow.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Mouse.h"
#include "platform/widgets/StandardClasses.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

TMainForm* MainForm = nullptr;

namespace {
const QString kSettingKey = QStringLiteral("Software\\Orvalune");
const QString kSettingValue = QStringLiteral("vmex_path");

// What a result file looked like, to tell a fresh result from one left by an earlier run.
struct FileState {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;

    static FileState Of(const QString& path)
    {
        const QFileInfo info(path);
        if (!info.exists())
            return {};
        return {true, info.size(), info.lastModified()};
    }
    bool operator==(const FileState&) const = default;
};

void ShowError(const QString& Text)
{
    ShowMessageBox(Text, QStringLiteral("Erreur"), MB_OK | MB_ICONERROR);
}

QString ConsoleCaption(const QString& Source)
{
    const QString map = QFileInfo(Source).fileName();
    return map.isEmpty() ? QStringLiteral("Décompilation") : QStringLiteral("Décompilation de ") + map;
}
}

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner)
{
    // The classes the layout names, as the form's own fields declare them.
    RegisterStandardClasses();
    TComponentRegistry::RegisterClass<TImageButton>();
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

std::intptr_t TMainForm::HitTestAt(int X, int Y)
{
    return (X >= 0 && X < 265 && Y >= 0 && Y < 33) ? HTCAPTION : HTCLIENT;
}

void TMainForm::WMNCHitTest(TMessage& Message)
{
    // Where the cursor is now, not where the message says it was.
    const QPoint client = ScreenToClient(Mouse::CursorPos());
    Message.Result = HitTestAt(client.x(), client.y());
}

void TMainForm::IB_FermerClick(TObject*)
{
    Application->Terminate();
}

void TMainForm::IB_ReduireClick(TObject*)
{
    Application->Minimize();
}

void TMainForm::IB_OuvrirClick(TObject*)
{
    if (QFileInfo(E_Source->Text()).isFile())
        OpenDialog1->SetFileName(E_Source->Text());
    if (!OpenDialog1->Execute())
        return;
    TakeSource(OpenDialog1->FileName());
}

void TMainForm::TakeSource(const QString& FileName)
{
    E_Source->SetText(FileName);
    E_Source->SetText(FileNames::WithExtension(E_Source->Text(), QStringLiteral("bsp")));
    if (E_Destination->Text().isEmpty())
        E_Destination->SetText(FileNames::ResultName(E_Source->Text()));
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

bool TMainForm::CanDropFiles(const QStringList& FileNames)
{
    if (FileNames.size() != 1)
        return false;
    const QFileInfo file(FileNames.front());
    return file.isFile() && file.suffix().compare(QStringLiteral("bsp"), Qt::CaseInsensitive) == 0;
}

void TMainForm::DropFiles(const QStringList& FileNames)
{
    TakeSource(FileNames.front());
}

void TMainForm::IB_ChercherClick(TObject*)
{
    SaveDialog1->SetFileName(E_Destination->Text());
    if (!SaveDialog1->Execute())
        return;
    E_Destination->SetText(SaveDialog1->FileName());
    E_Destination->SetText(FileNames::WithExtension(E_Destination->Text(), QStringLiteral("vmf")));
}

void TMainForm::FormCreate(TObject* Sender)
{
    TRegistry registry;
    if (!registry.OpenKey(kSettingKey, true))
        return;
    if (registry.ValueExists(kSettingValue)) {
        VmexPath = registry.ReadString(kSettingValue);
        return;
    }
    VmexPath.clear();
    const int answer = ShowMessageBox(
        QStringLiteral("Vous devez définir le décompileur vmex à utiliser pour pouvoir décompiler une carte.\n"
                       "Souhaitez vous le définir mainteant ?"),
        QStringLiteral("Information"), MB_YESNO | MB_ICONINFORMATION);
    if (answer == IDYES)
        IB_ModifierClick(Sender);
}

void TMainForm::IB_ModifierClick(TObject*)
{
    if (!OpenDialog2->Execute())
        return;
    const QString chosen = OpenDialog2->FileName();
    {
        TRegistry registry;
        if (registry.OpenKey(kSettingKey, true))
            registry.WriteString(kSettingValue, chosen);
    }
    VmexPath = chosen;
}

void TMainForm::IB_DecompilerClick(TObject*)
{
    // One run at a time: the window takes no input during a run, and this covers the rest.
    if (FDecompiler)
        return;
    const QString here = QDir::currentPath();
    const TDecompileRun run = PlanDecompileRun(E_Source->Text(), VmexPath, here);
    // An earlier result may be one the user has been working on.
    if (QFileInfo::exists(run.ResultName)
        && ShowMessageBox(QStringLiteral("Le fichier résultat existe déjà :\n") + run.ResultName
                              + QStringLiteral("\nLe décompileur va le remplacer. Souhaitez-vous continuer ?"),
                          QStringLiteral("Information"), MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2)
               != IDYES)
        return;
    const FileState before = FileState::Of(run.ResultName);

    TProcess decompiler;
    if (!decompiler.Start(QStringLiteral("java"), run.Arguments, run.WorkingDirectory)) {
        ShowError(QStringLiteral("Impossible de lancer le décompileur.\n"
                                 "Vérifiez le chemin d'accès au décompileur en cliquant sur [Modifier]."));
        return;
    }
    // The decompiler's console belongs to this window; closing it ends the decompiler. The one
    // of a run that went well serves again.
    TConsoleWindow* console = FIdleConsole ? FIdleConsole.data() : new TConsoleWindow(this);
    FIdleConsole = nullptr;
    console->Clear();
    console->SetFreeOnClose(false);
    console->SetCaption(ConsoleCaption(run.Source));
    decompiler.SetOnRoom([console](qsizetype Size) { return console->Utf8Room(Size); });
    decompiler.SetOnOutput([console](QByteArrayView Bytes) { console->WroteUtf8(Bytes.size()); });
    console->SetOnClose([&decompiler](TObject*) { decompiler.Terminate(); });
    {
        // The window is drawn while the decompiler runs, but takes no input, and so queues none.
        FDecompiler = &decompiler;
        SetEnabled(false);
        const auto restore = qScopeGuard([&] {
            FDecompiler = nullptr;
            SetEnabled(true);
            decompiler.SetOnOutput(nullptr);
            decompiler.SetOnRoom(nullptr);
            console->SetOnClose(nullptr);
        });
        console->Show();
        decompiler.WaitForExit();
    }

    const TDecompilerEnd end = decompiler.End();
    console->WriteLine(EndLineText(end));
    if (FCloseAfterRun) {
        FCloseAfterRun = false;
        console->Release();
        Close();
        return;
    }

    const FileState after = FileState::Of(run.ResultName);
    const TResultState result = !after.exists || after == before ? TResultState::Absent
                                : after.size == 0                ? TResultState::Empty
                                                                 : TResultState::Written;
    QString failure = FailureText(end, result, run.ResultName);
    if (failure.isEmpty()) {
        const QString destination = ResolvePath(E_Destination->Text(), here);
        const TMoveResult moved
            = SameFile(destination, run.ResultName) ? TMoveResult::Moved : MoveFile(run.ResultName, destination).Result;
        if (moved != TMoveResult::Moved) {
            // A result replaced or removed while it was copied leaves the finished copy as all there is.
            failure = moved == TMoveResult::NotMoved
                          ? QStringLiteral("Une erreur est survenue pendant le déplacement du fichier résultat.\n"
                                           "Vous le trouverez donc non pas ici :\n")
                                + destination + QStringLiteral(" mais là :\n") + run.ResultName
                          : QStringLiteral("Une erreur est survenue pendant le déplacement du fichier résultat.\n"
                                           "Il a été remplacé ou supprimé pendant sa copie ; la copie terminée se "
                                           "trouve ici :\n")
                                + destination;
        }
    }
    if (failure.isEmpty() || !console->Visible()) {
        console->Hide();
        FIdleConsole = console;
    } else {
        // The decompiler's words stay for the user to read, until the user closes them.
        console->SetFreeOnClose(true);
    }
    if (!failure.isEmpty())
        ShowError(failure);
}

bool TMainForm::CloseQuery()
{
    if (!FDecompiler)
        return true;
    FCloseAfterRun = true;
    FDecompiler->Terminate();
    return false;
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
