// Orvalune: turns a compiled map (.bsp) into an editable map source (.vmf) by driving the
// outside decompiler vmex.jar.
#include "forms/DecompileJob.h"
#include "forms/MainForm.h"
#include "platform/core/Exception.h"
#include "platform/system/CommandLine.h"
#include "platform/system/Process.h"
#include "platform/system/QuitSignals.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/SessionEnd.h"
#include "platform/widgets/WindowSystemStart.h"
#include <QStringList>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {
// Qt would abort with a backtrace; a person wants to know what to do instead, with the program
// as installed (nothing of the source tree).
const char kNoDisplay[] = "Orvalune : aucun écran graphique disponible (DISPLAY n'est pas défini, ou son serveur est "
                          "absent ou refuse la connexion). "
                          "Lancez Orvalune depuis une session graphique, ou indiquez dans DISPLAY un écran "
                          "qui l'accepte.\n";

const char kHelp[] = "Usage : orvalune [CARTE.bsp]...\n"
                     "Transforme une carte compilée du moteur Source (.bsp) en source de carte (.vmf)\n"
                     "au moyen du décompileur VMEX (vmex.jar, lancé par java).\n"
                     "\n"
                     "  CARTE.bsp      ouvre cette carte : elle devient la source, et sa destination\n"
                     "                 par défaut est proposée, comme avec le bouton Ouvrir ;\n"
                     "                 plusieurs cartes sont décompilées ensemble, leurs résultats\n"
                     "                 allant dans un même dossier\n"
                     "  -h, --help     affiche cette aide et quitte\n"
                     "  -V, --version  affiche la version et quitte\n";

// What the command line asks for. Qt is given none of it.
struct TCommandLine {
    bool Help = false;
    bool Version = false;
    QStringList Maps;
    QString Error;
};

TCommandLine ReadCommandLine(const QStringList& Arguments)
{
    TCommandLine line;
    bool options = true;
    for (const QString& argument : Arguments) {
        if (options && argument == QLatin1String("--")) {
            options = false;
        } else if (options && (argument == QLatin1String("-h") || argument == QLatin1String("--help"))) {
            line.Help = true;
        } else if (options && (argument == QLatin1String("-V") || argument == QLatin1String("--version"))) {
            line.Version = true;
        } else if (options && argument.size() > 1 && argument.startsWith(QLatin1Char('-'))) {
            line.Error = QStringLiteral("option inconnue \"%1\"").arg(argument);
        } else if (argument.startsWith(QStringLiteral("file://"))) {
            // A file manager may hand over a file:// address rather than a path.
            line.Maps << QUrl(argument).toLocalFile();
        } else {
            line.Maps << argument;
        }
    }
    return line;
}

bool IsSet(const char* Name)
{
    const char* value = std::getenv(Name);
    return value && *value;
}

// Windows always has its window system.
bool HasDisplay()
{
#ifdef Q_OS_WIN
    constexpr bool kAlways = true;
#else
    constexpr bool kAlways = false;
#endif
    return kAlways || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

}

int main(int argc, char** argv)
{
    QStringList notText;
    const TCommandLine line = ReadCommandLine(CommandLineArguments(argc, argv, &notText));
    if (line.Help) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (line.Version) {
        std::fputs("Orvalune " ORVALUNE_VERSION "\n", stdout);
        return 0;
    }
    if (!line.Error.isEmpty()) {
        std::fprintf(stderr, "orvalune : %s. Essayez \"orvalune --help\".\n", line.Error.toLocal8Bit().constData());
        return 2;
    }
    // A display that is named but does not answer is told when Qt fails to reach it.
    if (!HasDisplay()) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    // Qt reads none of the command line, not even its own options.
    static int qtArgc = 1;
    std::optional<TWindowSystemStart> starting(std::in_place, kNoDisplay);
    TQtApplication qtApplication(qtArgc, argv);
    starting.reset();
    QGuiApplication::setApplicationName(QStringLiteral("Orvalune"));
    QGuiApplication::setApplicationVersion(QStringLiteral(ORVALUNE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("orvalune"));
    TApplication application;
    // Nothing of a run outlives it, however the program ends: what a decompiler leaves comes to
    // us; a logout or a kill quits as "&Oui" to quitting would; a display that goes away ends
    // the program at once, and the runs with it.
    TProcess::AdoptOrphans();
    const auto quit = [] {
        if (MainForm)
            MainForm->QuitWithoutAsking();
        else
            Application->Terminate();
    };
    WatchQuitSignals(quit);
    WatchSessionEnd(quit);
    TApplication::SetOnAbruptEnd([] { TDecompileJob::AbandonAllNow(); });
    try {
        Application->Initialize();
        Application->SetTitle(QStringLiteral("Orvalune"));
        // The main window's icon, read from its layout, becomes the program's icon too.
        Application->CreateForm(MainForm);
        // Asked to end while the start-up question was up: nothing more is shown.
        if (!Application->Terminated() && (!line.Maps.isEmpty() || !notText.isEmpty())) {
            // The maps are opened once the window is up and its start-up question answered.
            MainForm->Show();
            MainForm->OpenSources(line.Maps, notText);
        }
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    } catch (...) {
        Application->ShowException(Exception(QString()));
    }
    return 0;
}
