// The built program on a real X server: its window where and as it should be, dragged and closed
// with the real pointer (xdotool, through the XTEST extension), and a start without any display.
#include "platform/graphics/JpegImage.h"
#include "platform/system/Registry.h"
#include "tests/support/TestSupport.h"
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

namespace {

QImage Picture(const QString& Name)
{
    QFile file(QStringLiteral(":/forms/pictures/") + Name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    TJPEGImage jpeg;
    jpeg.LoadFromData(file.readAll());
    return jpeg.Image().convertToFormat(QImage::Format_RGB32);
}

// Runs one X tool and gives its output; empty when it failed.
QString RunTool(const QString& Program, const QStringList& Arguments)
{
    QProcess tool;
    tool.start(Program, Arguments);
    if (!tool.waitForFinished(20000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

QString Xdotool(const QStringList& Arguments)
{
    return RunTool(QStringLiteral("xdotool"), Arguments);
}

QRect Geometry(const QString& Window)
{
    QRect r;
    for (const QString& line :
         Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), Window}).split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (key == QLatin1String("X"))
            r.moveLeft(value);
        if (key == QLatin1String("Y"))
            r.moveTop(value);
        if (key == QLatin1String("WIDTH"))
            r.setWidth(value);
        if (key == QLatin1String("HEIGHT"))
            r.setHeight(value);
    }
    return r;
}

// Moves or presses the real pointer; false when xdotool failed.
bool Act(const QStringList& Actions)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), Actions);
    return tool.waitForFinished(20000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

QStringList MoveTo(QPoint Global)
{
    return {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(Global.x()),
            QString::number(Global.y())};
}

}

class TestProgram : public QObject {
    Q_OBJECT
    QString program;
    QProcess running;

    QProcessEnvironment ProgramEnvironment() const { return QProcessEnvironment::systemEnvironment(); }

    // The program's visible window of exactly that title, once it shows.
    QString VisibleWindow(const QString& Title)
    {
        QString found;
        QTest::qWaitFor(
            [&] {
                found = FindVisible(Title);
                return !found.isEmpty() || running.state() == QProcess::NotRunning;
            },
            30000);
        return found;
    }
    QString FindVisible(const QString& Title)
    {
        // xdotool's own --name test also matches the class name: compare the titles here.
        const QStringList windows = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--pid"), QString::number(running.processId())})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& window : windows)
            if (Xdotool({QStringLiteral("getwindowname"), window}) == Title)
                return window;
        return {};
    }
    QString MainWindow() { return VisibleWindow(QStringLiteral("Orvalune")); }

    bool CloseWithFermer(const QString& Window)
    {
        return Act(MoveTo(Geometry(Window).topLeft() + QPoint(299, 16))
                   << QStringLiteral("click") << QStringLiteral("1"));
    }

    QImage Screen(QRect Area) const
    {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, Area.x(), Area.y(), Area.width(), Area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void initTestCase()
    {
        program = qEnvironmentVariable("ORVALUNE_APP");
        QVERIFY2(QFile::exists(program), "ORVALUNE_APP names no built program");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool is missing");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty(), "xprop is missing");
        // The decompiler's location is already known, so the program asks nothing at start.
        TestSupport::FreshConfigFolder();
        TRegistry registry;
        QVERIFY(registry.OpenKey(QStringLiteral("Software\\Orvalune"), true));
        registry.WriteString(QStringLiteral("vmex_path"), QStringLiteral("/x/vmex.jar"));
    }

    void cleanup()
    {
        if (running.state() != QProcess::NotRunning) {
            running.kill();
            running.waitForFinished();
        }
    }

    void windowShowsDragsAndCloses()
    {
        running.setProcessEnvironment(ProgramEnvironment());
        running.setProcessChannelMode(QProcess::ForwardedChannels);
        running.start(program, {});
        QVERIFY(running.waitForStarted());
        const QString window = MainWindow();
        QVERIFY2(!window.isEmpty(), "no window named Orvalune appeared");

        // Borderless, of the designed size, centred on the screen.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QRect at;
        QTRY_VERIFY((at = Geometry(window)).size() == QSize(320, 182));
        QCOMPARE(at.topLeft(), QPoint((screen.width() - 320) / 2, (screen.height() - 182) / 2));
        const QString hints
            = RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_MOTIF_WM_HINTS")});
        // flags: decorations given; decorations: none.
        QVERIFY2(hints.endsWith(QLatin1String("= 0x2, 0x1, 0x0, 0x0, 0x0")), qPrintable(hints));

        // What the screen shows there: the background where no control lies, the button picture.
        const QImage background = Picture(QStringLiteral("fond.jpg"));
        const QImage button = Picture(QStringLiteral("decompiler_haut.jpg"));
        QImage shown;
        QTRY_VERIFY((shown = Screen(at)).copy(232, 144, 81, 21) == button);
        // The top band with the name in white letters, the dark stripe, the bottom of the gradient.
        QCOMPARE(shown.copy(0, 0, 265, 32), background.copy(0, 0, 265, 32));
        QCOMPARE(shown.copy(0, 33, 220, 10), background.copy(0, 33, 220, 10));
        QCOMPARE(shown.copy(0, 166, 320, 16), background.copy(0, 166, 320, 16));
        const QColor band = shown.pixelColor(150, 15);
        QVERIFY(band.blue() > band.red() + 60 && band.blue() > band.green() + 30);
        int white = 0;
        for (int y = 5; y < 28; ++y)
            for (int x = 5; x < 150; ++x)
                white += qGray(shown.pixel(x, y)) > 230;
        QVERIFY2(white > 100, qPrintable(QString::number(white)));
        const QColor stripe = shown.pixelColor(100, 38);
        QVERIFY(qGray(stripe.rgb()) < 90 && stripe.blue() > stripe.red());
        QVERIFY(qGray(shown.pixel(5, 178)) > qGray(shown.pixel(5, 60)));
        QVERIFY(qGray(shown.pixel(5, 60)) > 180);

        // The strip drags the window with the real pointer.
        const QPoint grab = at.topLeft() + QPoint(100, 15), delta(-60, 40);
        QVERIFY(Act(MoveTo(grab)));
        QVERIFY(Act({QStringLiteral("mousedown"), QStringLiteral("1")}));
        // The program reads the pointer when it handles the press: let it see the press first.
        QTest::qWait(300);
        for (int step = 1; step <= 4; ++step)
            QVERIFY(Act(MoveTo(grab + delta * step / 4)));
        QVERIFY(Act({QStringLiteral("mouseup"), QStringLiteral("1")}));
        QTRY_COMPARE(Geometry(window).topLeft(), at.topLeft() + delta);
        at.translate(delta);

        // The close button ends the program, which exits normally with 0.
        QVERIFY(CloseWithFermer(window));
        QVERIFY(running.waitForFinished(30000));
        QCOMPARE(running.exitStatus(), QProcess::NormalExit);
        QCOMPARE(running.exitCode(), 0);
    }

    void firstStartAsksBeforeShowingTheWindow()
    {
        QProcessEnvironment env = ProgramEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), TestSupport::PrivateFolder(QStringLiteral("config")));
        running.setProcessEnvironment(env);
        running.setProcessChannelMode(QProcess::ForwardedChannels);
        running.start(program, {});
        QVERIFY(running.waitForStarted());

        const QString box = VisibleWindow(QStringLiteral("Information"));
        QVERIFY2(!box.isEmpty(), "no question box titled Information appeared");
        QVERIFY(FindVisible(QStringLiteral("Orvalune")).isEmpty());
        // "&Non" answers Escape; the window then shows, without the setting.
        QVERIFY(Act({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box}));
        QVERIFY(Act({QStringLiteral("key"), QStringLiteral("Escape")}));
        const QString window = MainWindow();
        QVERIFY2(!window.isEmpty(), "the window did not show after the question");
        QTRY_COMPARE(Geometry(window).size(), QSize(320, 182));
        QVERIFY(FindVisible(QStringLiteral("Information")).isEmpty());

        QVERIFY(CloseWithFermer(window));
        QVERIFY(running.waitForFinished(30000));
        QCOMPARE(running.exitStatus(), QProcess::NormalExit);
        QCOMPARE(running.exitCode(), 0);
    }

    void withoutDisplaySaysSoAndStops()
    {
        QProcessEnvironment env = ProgramEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        QProcess bare;
        bare.setProcessEnvironment(env);
        bare.start(program, {});
        QVERIFY(bare.waitForFinished(30000));
        QCOMPARE(bare.exitStatus(), QProcess::NormalExit);
        QVERIFY(bare.exitCode() != 0);
        QCOMPARE(bare.readAllStandardOutput(), QByteArray());
        const QString said = QString::fromLocal8Bit(bare.readAllStandardError());
        QCOMPARE(said.count(QLatin1Char('\n')), 1);
        QVERIFY(said.endsWith(QLatin1Char('\n')));
        QVERIFY2(said.contains(QLatin1String("DISPLAY")), qPrintable(said));
    }
};

ORVALUNE_TEST_MAIN(TestProgram)
#include "tst_x11_program.moc"
