// Orvalune: turns a compiled map (.bsp) into an editable map source (.vmf) by driving the
// outside decompiler vmex.jar.
#include "forms/MainForm.h"
#include "platform/core/Exception.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/WindowSystemStart.h"
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {
// Qt would abort with a backtrace; a person wants to know what to do instead.
const char kNoDisplay[] = "Orvalune : aucun écran graphique disponible (DISPLAY n'est pas défini, ou son serveur est "
                          "absent ou refuse la connexion). "
                          "Lancez-le depuis une session graphique, ou sous Xvfb : xvfb-run -a scripts/run\n";

bool IsSet(const char* Name)
{
    const char* value = std::getenv(Name);
    return value && *value;
}

bool HasDisplay()
{
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

// Qt will use X11 and nothing else. Asked first, a server that is absent or refuses us is told
// before Xlib prints its own complaints.
bool OnlyX11()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform == "xcb" || platform.startsWith("xcb:");
    return !IsSet("WAYLAND_DISPLAY");
}
}

int main(int, char** argv)
{
    if (!HasDisplay() || (OnlyX11() && !XDisplayAnswers())) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    // The program reads no command-line arguments, not even Qt's own.
    static int argc = 1;
    std::optional<TWindowSystemStart> starting(std::in_place, kNoDisplay);
    TQtApplication qtApplication(argc, argv);
    starting.reset();
    QGuiApplication::setApplicationName(QStringLiteral("Orvalune"));
    QGuiApplication::setApplicationVersion(QStringLiteral("1.0.0.4"));
    QGuiApplication::setDesktopFileName(QStringLiteral("orvalune"));
    TApplication application;
    try {
        Application->Initialize();
        Application->SetTitle(QStringLiteral("Orvalune"));
        Application->CreateForm(MainForm);
        // The main window's icon, read from its layout, is the program's icon too.
        QGuiApplication::setWindowIcon(MainForm->windowIcon());
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    } catch (...) {
        Application->ShowException(Exception(QString()));
    }
    return 0;
}
