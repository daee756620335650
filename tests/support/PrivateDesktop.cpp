#include "tests/support/PrivateDesktop.h"
#include <QStandardPaths>
#include <QTest>

namespace TestSupport {

namespace {
void Stop(QProcess& Process)
{
    if (Process.state() == QProcess::NotRunning)
        return;
    Process.terminate();
    if (!Process.waitForFinished(5000)) {
        Process.kill();
        Process.waitForFinished();
    }
}
}

TPrivateDesktop::~TPrivateDesktop()
{
    Stop(FManager);
    Stop(FServer);
}

bool TPrivateDesktop::Start(QSize Screen)
{
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            Error = QStringLiteral("%1 is missing (scripts/install-deps installs it)").arg(QString::fromLatin1(tool));
            return false;
        }
    // The server picks a free display and tells its number on the descriptor given.
    FServer.setProcessChannelMode(QProcess::SeparateChannels);
    FServer.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("%1x%2x24").arg(Screen.width()).arg(Screen.height()), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp")});
    QByteArray number;
    while (!number.contains('\n') && FServer.waitForReadyRead(20000))
        number += FServer.readAllStandardOutput();
    if (!number.contains('\n')) {
        Error = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(FServer.readAllStandardError());
        return false;
    }
    return StartOn(QLatin1Char(':') + QString::fromLatin1(number.trimmed()));
}

bool TPrivateDesktop::StartOn(const QString& Display)
{
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
        Error = QStringLiteral("openbox is missing (scripts/install-deps installs it)");
        return false;
    }
    FDisplay = Display;
    FManager.setProcessEnvironment(Environment());
    FManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FManager.setStandardOutputFile(QProcess::nullDevice());
    // On a loaded machine the manager now and then gives up before it holds the screen; a second
    // start then takes it.
    for (int attempt = 1;; ++attempt) {
        FManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!FManager.waitForStarted()) {
            Error = QStringLiteral("openbox did not start");
            return false;
        }
        // It manages windows once it has named its check window on the root.
        const bool held = QTest::qWaitFor(
            [&] {
                return FManager.state() == QProcess::NotRunning
                       || Run(QStringLiteral("xprop"),
                              {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                              .contains(QLatin1String("window id"));
            },
            30000);
        if (held && FManager.state() != QProcess::NotRunning)
            break;
        Stop(FManager);
        if (attempt == 3) {
            Error = QStringLiteral("openbox did not take the screen");
            return false;
        }
    }
    return true;
}

QProcessEnvironment TPrivateDesktop::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), FDisplay);
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XAUTHORITY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

QString TPrivateDesktop::Run(const QString& Program, const QStringList& Arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(Environment());
    tool.start(Program, Arguments);
    if (!tool.waitForFinished(20000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

bool TPrivateDesktop::Act(const QStringList& Commands) const
{
    QProcess tool;
    tool.setProcessEnvironment(Environment());
    tool.start(QStringLiteral("xdotool"), Commands);
    return tool.waitForFinished(20000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

QStringList TPrivateDesktop::MoveTo(QPoint Global)
{
    return {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(Global.x()),
            QString::number(Global.y())};
}

QStringList TPrivateDesktop::VisibleWindows(qint64 Pid, const QString& Title) const
{
    QStringList found;
    // xdotool's own --name test also matches the class name: the titles are compared here.
    const QStringList windows
        = Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--pid"), QString::number(Pid)})
              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& window : windows)
        if (Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}) == Title)
            found << window;
    return found;
}

QRect TPrivateDesktop::Geometry(const QString& Window) const
{
    QRect r;
    const QString shell
        = Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), Window});
    for (const QString& line : shell.split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (key == QLatin1String("X"))
            r.moveLeft(value);
        else if (key == QLatin1String("Y"))
            r.moveTop(value);
        else if (key == QLatin1String("WIDTH"))
            r.setWidth(value);
        else if (key == QLatin1String("HEIGHT"))
            r.setHeight(value);
    }
    return r;
}

}
