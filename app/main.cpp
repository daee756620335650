// Orvalune: turns a compiled map (.bsp) into an editable map source (.vmf) by driving the
// outside decompiler vmex.jar.
#include "forms/MainForm.h"
#include "platform/core/Exception.h"
#include "platform/widgets/Application.h"
#include <cstdio>
#include <cstdlib>

namespace {
// Qt would abort with a backtrace; a person wants to know what to do instead.
bool HasDisplay()
{
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}
}

int main(int, char** argv)
{
    if (!HasDisplay()) {
        std::fputs("Orvalune : aucun écran graphique disponible (DISPLAY n'est pas défini). "
                   "Lancez-le depuis une session graphique, ou sous Xvfb : xvfb-run -a scripts/run\n",
                   stderr);
        return 1;
    }
    // The program reads no command-line arguments, not even Qt's own.
    static int argc = 1;
    TQtApplication qtApplication(argc, argv);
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
