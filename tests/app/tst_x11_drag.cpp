// The main window's drag strip under a real window manager (openbox, on an X server of the test's
// own) with the real pointer: a click or a tap on the strip leaves the window where it was and the
// pointer free, a drag moves the window by the pointer's travel and lets it go at the release.
#include "platform/system/Registry.h"
#include "tests/support/PrivateDesktop.h"
#include "tests/support/TestSupport.h"
#include <QFile>
#include <QProcess>

namespace {

// A gesture as xdotool commands: chains run one after another, the program given time to see each
// chain before the next; in a chain "down", "up", "click", "dclick" and "move DX DY" (from the
// point grabbed) follow each other at once, as a quick hand or a touchpad does them.
QList<QStringList> Gesture(const QString& Script, QPoint Grab)
{
    QList<QStringList> chains;
    for (const QString& chain : Script.split(QLatin1Char('|'))) {
        QStringList commands;
        const QStringList words = chain.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (words[i] == QLatin1String("down"))
                commands << QStringLiteral("mousedown") << QStringLiteral("1");
            else if (words[i] == QLatin1String("up"))
                commands << QStringLiteral("mouseup") << QStringLiteral("1");
            else if (words[i] == QLatin1String("click"))
                commands << QStringLiteral("click") << QStringLiteral("1");
            else if (words[i] == QLatin1String("dclick"))
                commands << QStringLiteral("click") << QStringLiteral("--repeat") << QStringLiteral("2")
                         << QStringLiteral("--delay") << QStringLiteral("40") << QStringLiteral("1");
            else if (words[i] == QLatin1String("move") && i + 2 < words.size()) {
                commands << TestSupport::TPrivateDesktop::MoveTo(Grab
                                                                 + QPoint(words[i + 1].toInt(), words[i + 2].toInt()));
                i += 2;
            }
        }
        chains << commands;
    }
    return chains;
}

}

class TestDrag : public QObject {
    Q_OBJECT
    TestSupport::TPrivateDesktop desktop;
    QProcess program;
    QString window;

private slots:
    void initTestCase()
    {
        const QString built = qEnvironmentVariable("ORVALUNE_APP");
        QVERIFY2(QFile::exists(built), "ORVALUNE_APP names no built program");
        QVERIFY2(desktop.Start(QSize(1280, 1024)), qPrintable(desktop.Error));
        // The decompiler's location is known: the program asks nothing at start.
        TestSupport::FreshConfigFolder();
        TRegistry registry;
        QVERIFY(registry.OpenKey(QStringLiteral("Software\\Orvalune"), true));
        registry.WriteString(QStringLiteral("vmex_path"), QStringLiteral("/x/vmex.jar"));

        program.setProcessEnvironment(desktop.Environment());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(built, {});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            !(window = desktop.VisibleWindows(program.processId(), QStringLiteral("Orvalune")).value(0)).isEmpty(),
            30000);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.Geometry(window).size(), QSize(320, 182), 20000);
    }

    void cleanupTestCase()
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    void strip_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QPoint>("moved");
        // For a gesture over before the program could hand the window over: either place is right.
        QTest::addColumn<bool>("orStays");
        QTest::newRow("click") << "click" << QPoint() << false;
        QTest::newRow("double click") << "dclick" << QPoint() << false;
        QTest::newRow("press held, released in place") << "down|up" << QPoint() << false;
        QTest::newRow("tap with a tremble") << "down move 2 1 up" << QPoint() << false;
        QTest::newRow("drag") << "down|move -15 10|move -30 20|move -45 30|move -60 40|up" << QPoint(-60, 40) << false;
        QTest::newRow("drag right at the strip's corner")
            << "down|move 10 5|move 20 10|move 30 20|up" << QPoint(30, 20) << false;
        QTest::newRow("flick") << "down move 60 40 up" << QPoint(60, 40) << true;
    }

    void strip()
    {
        QFETCH(QString, gesture);
        QFETCH(QPoint, moved);
        QFETCH(bool, orStays);
        const QRect start = desktop.Geometry(window);
        QCOMPARE(start.size(), QSize(320, 182));
        const QPoint grab
            = start.topLeft()
              + (QTest::currentDataTag() == QLatin1String("drag right at the strip's corner") ? QPoint(0, 32)
                                                                                              : QPoint(100, 15));
        QVERIFY(desktop.Act(TestSupport::TPrivateDesktop::MoveTo(grab)));
        for (const QStringList& chain : Gesture(gesture, grab)) {
            QVERIFY(desktop.Act(chain));
            QTest::qWait(150);
        }
        QPoint at;
        if (moved.isNull() || orStays) {
            QTest::qWait(300);
            at = desktop.Geometry(window).topLeft();
            QVERIFY2(at == start.topLeft() || (orStays && at == start.topLeft() + moved),
                     qPrintable(QStringLiteral("window at %1,%2").arg(at.x()).arg(at.y())));
        } else {
            QTRY_COMPARE((at = desktop.Geometry(window).topLeft()), start.topLeft() + moved);
        }

        // The button is up: the pointer moves on its own, the window stays.
        for (int step = 1; step <= 3; ++step)
            QVERIFY(desktop.Act(TestSupport::TPrivateDesktop::MoveTo(grab + moved + QPoint(50, 40) * step)));
        QTest::qWait(500);
        QCOMPARE(desktop.Geometry(window).topLeft(), at);
    }

    // The buttons beside the strip still take a click after all this: Fermer ends the program.
    void closesAfterwards()
    {
        const QRect at = desktop.Geometry(window);
        QVERIFY(desktop.Act(TestSupport::TPrivateDesktop::MoveTo(at.topLeft() + QPoint(299, 16))
                            << QStringLiteral("click") << QStringLiteral("1")));
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

ORVALUNE_GUILESS_TEST_MAIN(TestDrag)
#include "tst_x11_drag.moc"
