// The built program on a real X server: its window where and as it should be, dragged and closed
// with the real pointer (xdotool, through the XTEST extension), and a start without any display.
#include "tests/support/Processes.h"
#include "tests/support/StandInRecord.h"
#include "tests/support/StoredSetting.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <memory>

namespace {

// Runs one X tool and gives its output; empty when it failed. On the test's own display, unless
// Display names another.
QString RunTool(const QString& Program, const QStringList& Arguments, const QString& Display = {})
{
    QProcess tool;
    if (!Display.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), Display);
        tool.setProcessEnvironment(env);
    }
    tool.start(Program, Arguments);
    if (!tool.waitForFinished(20000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

QString Xdotool(const QStringList& Arguments, const QString& Display = {})
{
    return RunTool(QStringLiteral("xdotool"), Arguments, Display);
}

QStringList Entries(const QString& Folder)
{
    return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// An X server of the test's own beside the one of TPrivateDisplay, to be killed while the program
// runs on it.
class TSecondDisplay {
public:
    TSecondDisplay()
    {
        // Its messages to a file: a pipe left unread would fill and hold the server still. Not
        // reset when its last client leaves, which would turn the next one away meanwhile.
        FServer.setStandardErrorFile(TestSupport::PrivateFolder(QStringLiteral("xvfb")) + QStringLiteral("/xvfb.log"));
        FServer.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-dpi"),
                       QStringLiteral("96"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                       QStringLiteral("-noreset")});
        QByteArray number;
        while (!number.endsWith('\n') && FServer.waitForReadyRead(30000))
            number += FServer.readAllStandardOutput();
        if (number.trimmed().isEmpty())
            return;
        FName = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        // Its number may come before it answers, on a busy machine.
        if (!QTest::qWaitFor([this] { return !RunTool(QStringLiteral("xdpyinfo"), {}, FName).isEmpty(); }, 30000))
            FName.clear();
    }
    ~TSecondDisplay() { Kill(); }
    TSecondDisplay(const TSecondDisplay&) = delete;
    TSecondDisplay& operator=(const TSecondDisplay&) = delete;
    QString Name() const { return FName; }
    // Its clients lose their connection at once; asked rather than killed, it leaves no lock
    // behind for the next server to trip on.
    void Kill()
    {
        if (FServer.state() != QProcess::NotRunning) {
            FServer.terminate();
            if (!FServer.waitForFinished(10000)) {
                FServer.kill();
                FServer.waitForFinished();
            }
        }
    }

private:
    QProcess FServer;
    QString FName;
};

QRect Geometry(const QString& Window, const QString& Display = {})
{
    QRect r;
    for (const QString& line :
         Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), Window}, Display)
             .split(QLatin1Char('\n'))) {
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
bool Act(const QStringList& Actions, const QString& Display = {})
{
    QProcess tool;
    if (!Display.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), Display);
        tool.setProcessEnvironment(env);
    }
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
    // The display the program runs on, when it is not the test's own.
    QString display;

    QProcessEnvironment ProgramEnvironment() const { return QProcessEnvironment::systemEnvironment(); }

    // The program's visible window of exactly that title, once it shows.
    QString VisibleWindow(const QString& Title)
    {
        QString found;
        // Not found in time is told by what it returns.
        (void)QTest::qWaitFor(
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
                                             QStringLiteral("--pid"), QString::number(running.processId())},
                                            display)
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& window : windows)
            if (Xdotool({QStringLiteral("getwindowname"), window}, display) == Title)
                return window;
        return {};
    }
    QString MainWindow() { return VisibleWindow(QStringLiteral("Orvalune")); }

    // Starts the program with no argument, its output forwarded to ours.
    bool StartProgram(const QProcessEnvironment& Env)
    {
        running.setProcessEnvironment(Env);
        running.setProcessChannelMode(QProcess::ForwardedChannels);
        running.start(program, {});
        return running.waitForStarted();
    }

    bool CloseWithFermer(const QString& Window)
    {
        return Act(MoveTo(Geometry(Window).topLeft() + QPoint(299, 16))
                   << QStringLiteral("click") << QStringLiteral("1"));
    }

    // One property of a window as the X server holds it, without its type.
    static QString Property(const QString& Window, const char* Name)
    {
        const QString line = RunTool(QStringLiteral("xprop"), {QStringLiteral("-notype"), QStringLiteral("-id"), Window,
                                                               QString::fromLatin1(Name)});
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        const qsizetype cut = equals >= 0 && (colon < 0 || equals < colon) ? equals : colon;
        return cut < 0 ? line : line.mid(cut + 1).trimmed();
    }

    // The window holds the program's icon in the sizes it is drawn in.
    static bool HasProgramIcon(const QString& Window)
    {
        const QString icon = Property(Window, "_NET_WM_ICON");
        for (const char* size : {"16 x 16", "32 x 32", "48 x 48", "72 x 72"})
            if (!icon.contains(QLatin1String(size)))
                return false;
        return true;
    }
    struct Outcome {
        QProcess::ExitStatus Status = QProcess::CrashExit;
        int Code = -1;
        QByteArray Out;
        QByteArray Err;
    };

    // A start of the program that is expected to end on its own, at once.
    Outcome RunWithout(const QProcessEnvironment& Env) const
    {
        QProcess bare;
        bare.setProcessEnvironment(Env);
        bare.start(program, {});
        Outcome outcome;
        if (!bare.waitForFinished(30000)) {
            bare.kill();
            bare.waitForFinished();
            return outcome;
        }
        outcome.Status = bare.exitStatus();
        outcome.Code = bare.exitCode();
        outcome.Out = bare.readAllStandardOutput();
        outcome.Err = bare.readAllStandardError();
        return outcome;
    }

    static void CompareOutcomes(const Outcome& Seen, const Outcome& Expected)
    {
        QCOMPARE(Seen.Status, QProcess::NormalExit);
        QCOMPARE(Seen.Code, Expected.Code);
        QVERIFY(Seen.Code != 0);
        QCOMPARE(Seen.Out, QByteArray());
        QCOMPARE(QString::fromLocal8Bit(Seen.Err), QString::fromLocal8Bit(Expected.Err));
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
        QVERIFY(TestSupport::StoreVmexPath(QStringLiteral("/x/vmex.jar")));
    }

    void cleanup()
    {
        if (running.state() != QProcess::NotRunning) {
            running.kill();
            running.waitForFinished();
        }
        display.clear();
    }

    void windowShowsDragsAndCloses()
    {
        QVERIFY(StartProgram(ProgramEnvironment()));
        const QString window = MainWindow();
        QVERIFY2(!window.isEmpty(), "no window named Orvalune appeared");

        // Borderless, of the designed size, centred on the screen.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QRect at;
        QTRY_VERIFY_WITH_TIMEOUT((at = Geometry(window)).size() == QSize(320, 182), 20000);
        QCOMPARE(at.topLeft(), QPoint((screen.width() - 320) / 2, (screen.height() - 182) / 2));
        const QString hints
            = RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_MOTIF_WM_HINTS")});
        // flags: decorations given; decorations: none.
        QVERIFY2(hints.endsWith(QLatin1String("= 0x2, 0x1, 0x0, 0x0, 0x0")), qPrintable(hints));
        // The program's icon, every size of it, follows the first frame.
        QTRY_VERIFY_WITH_TIMEOUT(HasProgramIcon(window), 20000);

        // What the screen shows there: the background where no control lies, the button picture.
        const QImage background = TestSupport::ProgramPicture(QStringLiteral("fond.jpg"));
        const QImage button = TestSupport::ProgramPicture(QStringLiteral("decompiler_haut.jpg"));
        QImage shown;
        QTRY_VERIFY((shown = TestSupport::Screen(at)).copy(232, 144, 81, 21) == button);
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

    // The measuring switch: the program says when its first frame is on the screen, then ends
    // by itself, normally.
    void firstFrameSwitchReportsAndExits()
    {
        QProcessEnvironment env = ProgramEnvironment();
        env.insert(QStringLiteral("ORVALUNE_FIRST_FRAME_EXIT"), QStringLiteral("1"));
        QProcess measured;
        measured.setProcessEnvironment(env);
        measured.start(program, {});
        QVERIFY(measured.waitForFinished(30000));
        QCOMPARE(measured.exitStatus(), QProcess::NormalExit);
        QCOMPARE(measured.exitCode(), 0);
        QCOMPARE(measured.readAllStandardOutput(), QByteArray("first frame\n"));
    }

    void firstStartAsksBeforeShowingTheWindow()
    {
        QProcessEnvironment env = ProgramEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), TestSupport::PrivateFolder(QStringLiteral("config")));
        QVERIFY(StartProgram(env));

        const QString box = VisibleWindow(QStringLiteral("Information"));
        QVERIFY2(!box.isEmpty(), "no question box titled Information appeared");
        QVERIFY(FindVisible(QStringLiteral("Orvalune")).isEmpty());
        // Shown before the main window, the box has the program's icon all the same.
        QVERIFY(HasProgramIcon(box));
        // "&Non" answers Escape; the window then shows, without the setting.
        QVERIFY(Act({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box}));
        QVERIFY(Act({QStringLiteral("key"), QStringLiteral("Escape")}));
        const QString window = MainWindow();
        QVERIFY2(!window.isEmpty(), "the window did not show after the question");
        QTRY_COMPARE_WITH_TIMEOUT(Geometry(window).size(), QSize(320, 182), 20000);
        QVERIFY(FindVisible(QStringLiteral("Information")).isEmpty());

        QVERIFY(CloseWithFermer(window));
        QVERIFY(running.waitForFinished(30000));
        QCOMPARE(running.exitStatus(), QProcess::NormalExit);
        QCOMPARE(running.exitCode(), 0);
    }

    // Open with: the start-up question comes first, then a name that is no file is refused.
    void openWithAsksFirstThenRefusesAMissingMap()
    {
        QProcessEnvironment env = ProgramEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), TestSupport::PrivateFolder(QStringLiteral("config")));
        running.setProcessEnvironment(env);
        running.setProcessChannelMode(QProcess::ForwardedChannels);
        running.start(program, {TestSupport::PrivateFolder(QStringLiteral("maps")) + QStringLiteral("/absente.bsp")});
        QVERIFY(running.waitForStarted());

        const QString question = VisibleWindow(QStringLiteral("Information"));
        QVERIFY2(!question.isEmpty(), "no question box titled Information appeared");
        QVERIFY(FindVisible(QStringLiteral("Erreur")).isEmpty());
        QVERIFY(Act({QStringLiteral("windowfocus"), QStringLiteral("--sync"), question}));
        QVERIFY(Act({QStringLiteral("key"), QStringLiteral("Escape")}));
        const QString error = VisibleWindow(QStringLiteral("Erreur"));
        QVERIFY2(!error.isEmpty(), "no error box for a map that does not exist");
        QVERIFY(Act({QStringLiteral("windowfocus"), QStringLiteral("--sync"), error}));
        QVERIFY(Act({QStringLiteral("key"), QStringLiteral("Return")}));
        const QString window = MainWindow();
        QVERIFY2(!window.isEmpty(), "the window did not show");
        QTRY_VERIFY(FindVisible(QStringLiteral("Erreur")).isEmpty());

        QVERIFY(CloseWithFermer(window));
        QVERIFY(running.waitForFinished(30000));
        QCOMPARE(running.exitCode(), 0);
    }

    // Open with on several maps: they make one batch, decompiled by the stand-in when Décompiler
    // is clicked, one of them failing, with one summary box for all.
    void openWithSeveralMapsMakesOneBatch()
    {
        const QString jar = qEnvironmentVariable("ORVALUNE_STANDIN_JAR");
        QVERIFY2(QFile::exists(jar), "ORVALUNE_STANDIN_JAR names no file");
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        const QString config = TestSupport::PrivateFolder(QStringLiteral("config-lot"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        const bool stored = TestSupport::StoreVmexPath(jar);
        qputenv("XDG_CONFIG_HOME", savedConfig);
        QVERIFY(stored);
        const QString maps = TestSupport::PrivateFolder(QStringLiteral("lot"));
        const QList<QPair<QString, QByteArray>> contents
            = {{"a.bsp", "BSP a\n"}, {"b.bsp", "FAIL\n"}, {"c.bsp", "SLEEP 500\n"}};
        QStringList arguments;
        for (const auto& [name, content] : contents) {
            QFile map(maps + u'/' + name);
            QVERIFY(map.open(QIODevice::WriteOnly) && map.write(content) == content.size());
            arguments << map.fileName();
        }
        QProcessEnvironment env = ProgramEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        running.setProcessEnvironment(env);
        running.setProcessChannelMode(QProcess::ForwardedChannels);
        running.start(program, arguments);
        QVERIFY(running.waitForStarted());
        const QString window = MainWindow();
        QVERIFY2(!window.isEmpty(), "the window did not show");
        QTRY_COMPARE_WITH_TIMEOUT(Geometry(window).size(), QSize(320, 182), 20000);
        QVERIFY(Act(MoveTo(Geometry(window).topLeft() + QPoint(272, 154))
                    << QStringLiteral("click") << QStringLiteral("1")));
        QVERIFY2(!VisibleWindow(QStringLiteral("Orvalune : plusieurs cartes")).isEmpty(), "no batch window");
        const QString summary = VisibleWindow(QStringLiteral("Erreur"));
        QVERIFY2(!summary.isEmpty(), "no summary box");
        QVERIFY(QFile(maps + QStringLiteral("/a_d.vmf")).size() > 0);
        QVERIFY(QFile(maps + QStringLiteral("/c_d.vmf")).size() > 0);
        QVERIFY(!QFile::exists(maps + QStringLiteral("/b_d.vmf")));
        QVERIFY(Act({QStringLiteral("windowfocus"), QStringLiteral("--sync"), summary}));
        QVERIFY(Act({QStringLiteral("key"), QStringLiteral("Return")}));
        QTRY_VERIFY(FindVisible(QStringLiteral("Erreur")).isEmpty());
        // The summary was the only box.
        QVERIFY(FindVisible(QStringLiteral("Information")).isEmpty());
        QVERIFY(CloseWithFermer(window));
        QVERIFY(running.waitForFinished(30000));
        QCOMPARE(running.exitCode(), 0);
    }

    // A folder of maps for the stand-in, each with its first line, and a settings folder that
    // names the stand-in; Record gets one record per decompiler start.
    QProcessEnvironment BatchEnvironment(const QString& Config, const QString& Record)
    {
        const QString jar = qEnvironmentVariable("ORVALUNE_STANDIN_JAR");
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config));
        const bool stored = TestSupport::StoreVmexPath(jar);
        qputenv("XDG_CONFIG_HOME", savedConfig);
        if (!stored)
            return {};
        QProcessEnvironment env = ProgramEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Config);
        env.insert(QStringLiteral("VMEX_STANDIN_RECORD"), Record);
        return env;
    }

    // Starts the program on the maps, clicks Décompiler and answers "&Oui" to replacing the
    // results that exist; false when a step did not happen.
    bool DecompileReplacing(const QProcessEnvironment& Env, const QStringList& Maps, const QString& Destination = {})
    {
        running.setProcessEnvironment(Env);
        running.setProcessChannelMode(QProcess::ForwardedChannels);
        running.start(program, Maps);
        if (!running.waitForStarted())
            return false;
        const QString window = MainWindow();
        if (window.isEmpty() || !QTest::qWaitFor([&] { return Geometry(window, display).size() == QSize(320, 182); }))
            return false;
        const QPoint at = Geometry(window, display).topLeft();
        // Not --sync: the pointer may be there already, from the program started before.
        const auto click = [&](QPoint Point) {
            return Act({QStringLiteral("mousemove"), QString::number(at.x() + Point.x()),
                        QString::number(at.y() + Point.y()), QStringLiteral("click"), QStringLiteral("1")},
                       display);
        };
        if (!Destination.isEmpty()
            && !(
                click(QPoint(116, 115)) && Act({QStringLiteral("key"), QStringLiteral("ctrl+a")}, display)
                && Act({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("2"), Destination}, display)))
            return false;
        if (!click(QPoint(272, 154)))
            return false;
        const QString question = VisibleWindow(QStringLiteral("Information"));
        return !question.isEmpty() && Act({QStringLiteral("windowfocus"), QStringLiteral("--sync"), question}, display)
               && Act({QStringLiteral("key"), QStringLiteral("alt+o")}, display);
    }

    // A logout, a kill, Ctrl+C or the display going away in the middle of decompilers that write
    // over older results: the program stops them and ends, every older result byte for byte as
    // it was, no part of a new one left, nothing under another name, no journal; the decompilers
    // have ended. One map and a batch alike.
    void endedFromOutsideLosesNothing_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QString>("how");
        for (const bool batch : {false, true})
            for (const char* how : {"SIGTERM", "SIGHUP", "SIGINT", "display killed"})
                QTest::addRow("%s, %s", batch ? "batch" : "one map", how) << batch << QString::fromLatin1(how);
    }
    void endedFromOutsideLosesNothing()
    {
        QFETCH(bool, batch);
        QFETCH(QString, how);
        const QString config = TestSupport::PrivateFolder(QStringLiteral("config-arret"));
        const QString record = TestSupport::PrivateFolder(QStringLiteral("record")) + QStringLiteral("/record.txt");
        const QProcessEnvironment base = BatchEnvironment(config, record);
        QVERIFY(!base.isEmpty());
        QProcessEnvironment env = base;
        std::unique_ptr<TSecondDisplay> second;
        if (how == u"display killed") {
            second = std::make_unique<TSecondDisplay>();
            QVERIFY2(!second->Name().isEmpty(), "no second X server");
            display = second->Name();
            env.insert(QStringLiteral("DISPLAY"), display);
        }
        const QString maps = TestSupport::PrivateFolder(QStringLiteral("cartes-arret"));
        QStringList arguments;
        QMap<QString, QByteArray> older;
        for (const char* name : batch ? QList<const char*> {"a", "b"} : QList<const char*> {"a"}) {
            const QString map = maps + QStringLiteral("/%1.bsp").arg(QLatin1String(name));
            QVERIFY(TestSupport::WriteFile(map, "CHUNKS 40 100\n"));
            arguments << map;
            const QString result = maps + QStringLiteral("/%1_d.vmf").arg(QLatin1String(name));
            older[result] = TestSupport::OlderResult(name);
            QVERIFY(TestSupport::WriteFile(result, older[result]));
        }
        const QStringList before = Entries(maps), settingsBefore = Entries(config + QStringLiteral("/Orvalune"));

        QVERIFY(DecompileReplacing(env, arguments));
        // A decompiler writes where an older result was (one at a time on a single core; a map not
        // started has nothing aside).
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(older.keyBegin(), older.keyEnd(),
                                             [&](const QString& Path) {
                                                 return QFileInfo(Path).size() > 0
                                                        && TestSupport::ReadFile(Path) != older[Path];
                                             }),
                                 30000);
        if (second)
            second->Kill();
        else
            QCOMPARE(::kill(pid_t(running.processId()), how == u"SIGTERM"  ? SIGTERM
                                                        : how == u"SIGHUP" ? SIGHUP
                                                                           : SIGINT),
                     0);
        QVERIFY(running.waitForFinished(30000));
        QCOMPARE(running.exitStatus(), QProcess::NormalExit);
        // Qt ends the program itself when its display goes.
        QCOMPARE(running.exitCode(), second ? 1 : 0);

        for (auto it = older.cbegin(); it != older.cend(); ++it)
            QVERIFY2(TestSupport::ReadFile(it.key()) == it.value(), qPrintable(it.key()));
        QCOMPARE(Entries(maps), before);
        QCOMPARE(Entries(config + QStringLiteral("/Orvalune")), settingsBefore);
        const auto starts = TestSupport::ReadStandInRecord(record);
        QVERIFY(!starts.isEmpty() && starts.size() <= older.size());
        for (const auto& start : starts)
            QVERIFY(TestSupport::ProcessEnded(start.Pid));
    }

    // Killed for good in the middle of a batch whose first map replaces a destination on another
    // file system and writes over an older result beside it (the second fails at once, whenever it
    // runs): at the next start the program puts back the destination, whose name is free, keeps the
    // older result whose name the killed run took, and says so in one box before its window shows.
    void killedBatchIsPutBackAtTheNextStart()
    {
        const QString config = TestSupport::PrivateFolder(QStringLiteral("config-tue"));
        const QString record = TestSupport::PrivateFolder(QStringLiteral("record-tue")) + QStringLiteral("/record.txt");
        const QProcessEnvironment env = BatchEnvironment(config, record);
        QVERIFY(!env.isEmpty());
        const QString maps = TestSupport::PrivateFolder(QStringLiteral("cartes-tue"));
        QTemporaryDir shm(QStringLiteral("/dev/shm/orvalune-tue-XXXXXX"));
        const QString out = shm.isValid() ? shm.path() : TestSupport::PrivateFolder(QStringLiteral("sorties-tue"));
        const QStringList arguments = {maps + QStringLiteral("/a.bsp"), maps + QStringLiteral("/b.bsp")};
        QVERIFY(TestSupport::WriteFile(arguments[0], "CHUNKS 200 100\n"));
        QVERIFY(TestSupport::WriteFile(arguments[1], "FAIL\n"));
        const QString destination = out + QStringLiteral("/a_d.vmf"), result = maps + QStringLiteral("/a_d.vmf");
        QVERIFY(TestSupport::WriteFile(destination, TestSupport::OlderResult("destination"))
                && TestSupport::WriteFile(result, TestSupport::OlderResult("résultat")));

        QVERIFY(DecompileReplacing(env, arguments, out));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(result).size() > 0
                                     && TestSupport::ReadFile(result) != TestSupport::OlderResult("résultat"),
                                 30000);
        QVERIFY(!QFileInfo::exists(destination));
        running.kill();
        QVERIFY(running.waitForFinished(30000));
        for (const auto& start : TestSupport::ReadStandInRecord(record))
            QTRY_VERIFY_WITH_TIMEOUT(TestSupport::ProcessEnded(start.Pid), 20000);

        QVERIFY(StartProgram(env));
        const QString box = VisibleWindow(QStringLiteral("Erreur"));
        QVERIFY2(!box.isEmpty(), "no box about what was put back");
        QVERIFY(FindVisible(QStringLiteral("Orvalune")).isEmpty());
        QCOMPARE(TestSupport::ReadFile(destination), TestSupport::OlderResult("destination"));
        QCOMPARE(Entries(out), QStringList {"a_d.vmf"});
        const QStringList kept = Entries(maps).filter(QStringLiteral("a_d.vmf.orvalune-"));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(TestSupport::ReadFile(maps + u'/' + kept.first()), TestSupport::OlderResult("résultat"));
        QVERIFY(Act({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box}));
        QVERIFY(Act({QStringLiteral("key"), QStringLiteral("Return")}));
        const QString window = MainWindow();
        QVERIFY2(!window.isEmpty(), "the window did not show after the box");
        // Told of once: the journal let go of the file kept once the box was answered.
        QCOMPARE(Entries(config + QStringLiteral("/Orvalune")).filter(QStringLiteral("mis-de-cote")), QStringList());
        QVERIFY(CloseWithFermer(window));
        QVERIFY(running.waitForFinished(30000));
        QCOMPARE(running.exitCode(), 0);
    }

    // One map whose result cannot be moved (its destination exists): the older result, whose name
    // the new one holds, is kept aside and the box names it. Once the user has answered that box,
    // no later start tells of it again; a program killed, or ended by a logout, while the box was
    // up had not told the user, and the next start does, once, the file still where it was kept.
    void keptOlderResultIsToldOfOnce_data()
    {
        QTest::addColumn<QString>("during"); // what becomes of the program while its box is up
        QTest::newRow("box answered") << "answered";
        QTest::newRow("killed") << "SIGKILL";
        QTest::newRow("logout") << "SIGTERM";
    }
    void keptOlderResultIsToldOfOnce()
    {
        QFETCH(QString, during);
        const QString config = TestSupport::PrivateFolder(QStringLiteral("config-garde"));
        const QString record = TestSupport::PrivateFolder(QStringLiteral("record-garde")) + QStringLiteral("/r.txt");
        const QProcessEnvironment env = BatchEnvironment(config, record);
        QVERIFY(!env.isEmpty());
        const QString maps = TestSupport::PrivateFolder(QStringLiteral("cartes-garde"));
        const QString map = maps + QStringLiteral("/a.bsp"), result = maps + QStringLiteral("/a_d.vmf");
        const QString destination = maps + QStringLiteral("/pris.vmf");
        QVERIFY(TestSupport::WriteFile(map, "BSP carte de test\n")
                && TestSupport::WriteFile(result, TestSupport::OlderResult("a"))
                && TestSupport::WriteFile(destination, "déjà là"));
        const QString settings = config + QStringLiteral("/Orvalune");
        const auto journals = [&] { return Entries(settings).filter(QStringLiteral("mis-de-cote")); };

        QVERIFY(DecompileReplacing(env, {map}, destination));
        QVERIFY2(!VisibleWindow(QStringLiteral("Erreur")).isEmpty(), "no box for the failed move");
        const QStringList kept = Entries(maps).filter(QStringLiteral("a_d.vmf.orvalune-"));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(TestSupport::ReadFile(maps + u'/' + kept.first()), TestSupport::OlderResult("a"));
        if (during == u"answered") {
            QVERIFY(
                Act({QStringLiteral("windowfocus"), QStringLiteral("--sync"), FindVisible(QStringLiteral("Erreur"))}));
            QVERIFY(Act({QStringLiteral("key"), QStringLiteral("Return")}));
            QTRY_COMPARE(journals(), QStringList());
            QVERIFY(CloseWithFermer(MainWindow()));
        } else if (during == u"SIGKILL") {
            running.kill();
        } else {
            QCOMPARE(::kill(pid_t(running.processId()), SIGTERM), 0);
        }
        QVERIFY(running.waitForFinished(30000));

        QVERIFY(StartProgram(env));
        // The start tells of a file kept aside before its window shows: whichever comes first.
        QString window, box;
        (void)QTest::qWaitFor(
            [&] {
                box = FindVisible(QStringLiteral("Erreur"));
                window = FindVisible(QStringLiteral("Orvalune"));
                return !window.isEmpty() || !box.isEmpty() || running.state() == QProcess::NotRunning;
            },
            20000);
        if (during == u"answered") {
            QVERIFY2(!window.isEmpty(), "the window did not show");
            QVERIFY2(box.isEmpty(), "the file kept aside was told of again");
        } else {
            QVERIFY2(window.isEmpty() && !box.isEmpty(), "the next start did not tell of the file kept aside");
            QVERIFY(Act({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box}));
            QVERIFY(Act({QStringLiteral("key"), QStringLiteral("Return")}));
            QVERIFY2(!MainWindow().isEmpty(), "the window did not show after the box");
        }
        QCOMPARE(journals(), QStringList());
        QCOMPARE(Entries(maps), (QStringList {"a.bsp", "a_d.vmf", kept.first(), "pris.vmf"}));
        QCOMPARE(TestSupport::ReadFile(maps + u'/' + kept.first()), TestSupport::OlderResult("a"));
        QVERIFY(CloseWithFermer(MainWindow()));
        QVERIFY(running.waitForFinished(30000));
        QCOMPARE(running.exitCode(), 0);
    }

    // Help and version answer without any display.
    void helpAndVersionWithoutDisplay()
    {
        QProcessEnvironment env = ProgramEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        for (const QString& option :
             {QStringLiteral("--help"), QStringLiteral("-h"), QStringLiteral("--version"), QStringLiteral("-V")}) {
            QProcess answer;
            answer.setProcessEnvironment(env);
            answer.start(program, {option});
            QVERIFY(answer.waitForFinished(30000));
            QCOMPARE(answer.exitStatus(), QProcess::NormalExit);
            QCOMPARE(answer.exitCode(), 0);
            const QString out = QString::fromUtf8(answer.readAllStandardOutput());
            if (option.contains(u'h'))
                QVERIFY2(out.startsWith(QStringLiteral("Usage : orvalune [CARTE.bsp]...\n")), qPrintable(out));
            else
                QCOMPARE(out, QStringLiteral("Orvalune " ORVALUNE_VERSION "\n"));
            QCOMPARE(answer.readAllStandardError(), QByteArray());
        }
        // Anything else is refused before a display is looked for.
        for (const QStringList& arguments : {QStringList {QStringLiteral("--inconnue")},
                                             QStringList {QStringLiteral("a.bsp"), QStringLiteral("-x")}}) {
            QProcess refused;
            refused.setProcessEnvironment(env);
            refused.start(program, arguments);
            QVERIFY(refused.waitForFinished(30000));
            QCOMPARE(refused.exitCode(), 2);
            QVERIFY(QString::fromUtf8(refused.readAllStandardError())
                        .endsWith(QStringLiteral("Essayez \"orvalune --help\".\n")));
        }
    }

    void creditsWindowHasAToolFrame()
    {
        QVERIFY(StartProgram(ProgramEnvironment()));
        const QString window = MainWindow();
        QVERIFY2(!window.isEmpty(), "no window named Orvalune appeared");
        QRect at;
        QTRY_VERIFY_WITH_TIMEOUT((at = Geometry(window)).size() == QSize(320, 182), 20000);
        QVERIFY(Act(MoveTo(at.topLeft() + QPoint(243, 38)) << QStringLiteral("click") << QStringLiteral("1")));
        const QString credits = VisibleWindow(QStringLiteral("Crédit"));
        QVERIFY2(!credits.isEmpty(), "no window named Crédit appeared");

        // What a window manager reads: a utility window, moved and closed only, of one size,
        // belonging to the main window.
        const QString type = Property(credits, "_NET_WM_WINDOW_TYPE");
        QVERIFY2(type.startsWith(QLatin1String("_NET_WM_WINDOW_TYPE_UTILITY")), qPrintable(type));
        const QStringList motif = Property(credits, "_MOTIF_WM_HINTS").split(QStringLiteral(", "));
        QCOMPARE(motif.size(), 5);
        bool ok = false;
        const uint flags = motif[0].toUInt(&ok, 16), functions = motif[1].toUInt(&ok, 16),
                   decorations = motif[2].toUInt(&ok, 16);
        QVERIFY(ok);
        QCOMPARE(flags & 3u, 3u); // functions and decorations given
        // Functions: all 1, resize 2, move 4, minimize 8, maximize 16, close 32.
        QCOMPARE(functions, 4u | 32u);
        // Decorations: all 1, border 2, resize handles 4, title 8, menu 16, minimize 32, maximize 64.
        QCOMPARE(decorations & (1u | 4u | 32u | 64u), 0u);
        QCOMPARE(decorations & (2u | 8u), 2u | 8u);
        const QString sizes = Property(credits, "WM_NORMAL_HINTS");
        QVERIFY2(sizes.contains(QLatin1String("minimum size: 314 by 179")), qPrintable(sizes));
        QVERIFY2(sizes.contains(QLatin1String("maximum size: 314 by 179")), qPrintable(sizes));
        const QString owner = Property(credits, "WM_TRANSIENT_FOR").section(QLatin1Char('#'), 1).trimmed();
        QCOMPARE(owner.toULongLong(&ok, 16), window.toULongLong());
        QVERIFY(ok);

        // Its OK button closes it; the main window then closes the program.
        QVERIFY(Act(MoveTo(Geometry(credits).topLeft() + QPoint(44, 163))
                    << QStringLiteral("click") << QStringLiteral("1")));
        QTRY_VERIFY(FindVisible(QStringLiteral("Crédit")).isEmpty());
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
        const Outcome bare = RunWithout(env);
        QCOMPARE(bare.Status, QProcess::NormalExit);
        QVERIFY(bare.Code != 0);
        QCOMPARE(bare.Out, QByteArray());
        const QString said = QString::fromLocal8Bit(bare.Err);
        QCOMPARE(said.count(QLatin1Char('\n')), 1);
        QVERIFY(said.endsWith(QLatin1Char('\n')));
        QVERIFY2(said.contains(QLatin1String("DISPLAY")), qPrintable(said));
        // The program may be installed: the source tree's scripts are not there to be named.
        QVERIFY2(!said.contains(QLatin1String("scripts/")), qPrintable(said));
    }

    // A display that names no server, or whose server refuses us, ends the program as plainly as
    // no display at all: the same line, the same exit code, no abort.
    void unreachableDisplaySaysTheSame_data()
    {
        QTest::addColumn<QString>("display"); // empty: none
        QTest::addColumn<QString>("wayland"); // empty: none
        QTest::addColumn<bool>("refusingAuthority");
        QTest::addColumn<bool>("platformNamed");
        QTest::newRow("no server") << ":99999"
                                   << "" << false << true;
        QTest::newRow("no server, platform left to Qt") << ":99999"
                                                        << "" << false << false;
        QTest::newRow("socket path of no server") << "unix:99998.0"
                                                  << "" << false << true;
        QTest::newRow("malformed name") << "pas un écran"
                                        << "" << false << true;
        QTest::newRow("server refusing the connection") << "{current}"
                                                        << "" << true << true;
        QTest::newRow("server refusing, platform left to Qt") << "{current}"
                                                              << "" << true << false;
        // Qt tries Wayland, then X11, and gives up on both.
        QTest::newRow("only a Wayland socket of no compositor") << ""
                                                                << "wayland-99" << false << false;
    }

    void unreachableDisplaySaysTheSame()
    {
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(bool, refusingAuthority);
        QFETCH(bool, platformNamed);
        QProcessEnvironment none = ProgramEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            none.remove(QString::fromLatin1(name));
        const Outcome expected = RunWithout(none);

        QProcessEnvironment env = ProgramEnvironment();
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (!platformNamed)
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (display.isEmpty())
            env.remove(QStringLiteral("DISPLAY"));
        else if (display != QLatin1String("{current}"))
            env.insert(QStringLiteral("DISPLAY"), display);
        if (!wayland.isEmpty()) {
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), wayland);
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), TestSupport::PrivateFolder(QStringLiteral("runtime")));
        }
        QTemporaryDir empty;
        if (refusingAuthority) {
            env.insert(QStringLiteral("XAUTHORITY"), empty.filePath(QStringLiteral("aucune-autorisation")));
            QProcess probe;
            probe.setProcessEnvironment(env);
            probe.start(QStringLiteral("xdpyinfo"), {});
            QVERIFY(probe.waitForFinished(20000));
            if (probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
                QSKIP("this X server lets anyone in");
        }
        CompareOutcomes(RunWithout(env), expected);
    }

    // With a display that answers, a window system Qt cannot start is Qt's to explain; the
    // program still ends plainly.
    void platformThatCannotStartEndsPlainly()
    {
        QProcessEnvironment env = ProgramEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("aucune"));
        const Outcome seen = RunWithout(env);
        QCOMPARE(seen.Status, QProcess::NormalExit);
        QCOMPARE(seen.Code, 1);
        const QString said = QString::fromLocal8Bit(seen.Err);
        QVERIFY2(said.contains(QLatin1String("\"aucune\"")), qPrintable(said));
        QVERIFY2(!said.contains(QLatin1String("Orvalune :")), qPrintable(said));
    }
};

ORVALUNE_TEST_MAIN(TestProgram)
#include "tst_x11_program.moc"
