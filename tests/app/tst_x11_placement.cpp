// Where the program's windows go under a real window manager (openbox, on an X server of the
// test's own, of 1024 x 768, the smallest common screen) with the real pointer: a batch opened
// from the centred main window, then a map clicked in it so that its console opens; neither the
// batch window nor the console, frames included, covers the main window's fields and buttons, and
// every window lies wholly on the screen. With ORVALUNE_SCREENSHOTS naming a folder, the screen is
// saved there as placement.png (ImageMagick's import).
#include "tests/support/PrivateDesktop.h"
#include "tests/support/StoredSetting.h"
#include "tests/support/TestSupport.h"
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

class TestX11Placement : public QObject {
    Q_OBJECT
    TestSupport::TPrivateDesktop desktop;
    QProcess program;

    // The window with the frame the window manager gave it.
    QRect Framed(const QString& Window) const
    {
        const QRect inside = desktop.Geometry(Window);
        const QString extents = desktop.Run(QStringLiteral("xprop"),
                                            {QStringLiteral("-id"), Window, QStringLiteral("_NET_FRAME_EXTENTS")});
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)")).match(extents);
        if (!m.hasMatch())
            return inside;
        return inside.adjusted(-m.captured(1).toInt(), -m.captured(3).toInt(), m.captured(2).toInt(),
                               m.captured(4).toInt());
    }

    QString Shown(const QString& Title) const
    {
        QString window;
        QTest::qWaitFor(
            [&] { return !(window = desktop.VisibleWindows(program.processId(), Title).value(0)).isEmpty(); }, 30000);
        return window;
    }

    static QString Describe(const QRect& R)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(R.x()).arg(R.y()).arg(R.width()).arg(R.height());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(desktop.Start(QSize(1024, 768)), qPrintable(desktop.Error));
        QVERIFY2(TestSupport::StoreStandInVmex(), "ORVALUNE_STANDIN_JAR names no decompiler that could be stored");
    }

    void cleanupTestCase()
    {
        if (program.state() != QProcess::NotRunning) {
            // As a logout ends it: the decompilers stopped with it.
            program.terminate();
            if (!program.waitForFinished(30000)) {
                program.kill();
                program.waitForFinished();
            }
        }
    }

    void batchAndConsoleLeaveTheMainWindowsFieldsClear()
    {
        QTemporaryDir maps;
        QVERIFY(maps.isValid());
        QStringList arguments;
        for (const char* name : {"a", "b"}) {
            arguments << maps.filePath(QStringLiteral("%1.bsp").arg(QLatin1String(name)));
            QVERIFY(TestSupport::WriteFile(arguments.last(), "HANG\n"));
        }
        program.setProcessEnvironment(desktop.Environment());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(qEnvironmentVariable("ORVALUNE_APP"), arguments);
        QVERIFY(program.waitForStarted());
        const QString main = Shown(QStringLiteral("Orvalune"));
        QVERIFY2(!main.isEmpty(), "no main window");
        QTRY_COMPARE(desktop.Geometry(main).size(), QSize(320, 182));
        const QPoint at = desktop.Geometry(main).topLeft();
        QVERIFY(desktop.Act(TestSupport::TPrivateDesktop::MoveTo(at + QPoint(272, 154))
                            << QStringLiteral("click") << QStringLiteral("1")));

        const QString batch = Shown(QStringLiteral("Orvalune : plusieurs cartes"));
        QVERIFY2(!batch.isEmpty(), "no batch window");
        QTRY_COMPARE(desktop.Geometry(batch).size(), QSize(460, 330));
        // The first map's row.
        QVERIFY(desktop.Act(TestSupport::TPrivateDesktop::MoveTo(desktop.Geometry(batch).topLeft() + QPoint(120, 73))
                            << QStringLiteral("click") << QStringLiteral("1")));
        const QString console = Shown(QStringLiteral("Décompilation de a.bsp"));
        QVERIFY2(!console.isEmpty(), "no console for a.bsp");
        // Once the window manager has framed the console and it has been placed with that frame.
        QTest::qWait(500);

        if (const QString shots = qEnvironmentVariable("ORVALUNE_SCREENSHOTS"); !shots.isEmpty())
            desktop.Run(QStringLiteral("import"),
                        {QStringLiteral("-window"), QStringLiteral("root"), shots + QStringLiteral("/placement.png")});
        const QRect screen(0, 0, 1024, 768);
        const QRect mainWindow = Framed(main);
        QCOMPARE(mainWindow.size(), QSize(320, 182));
        const QRect keep = QRect(16, 8, 298, 157).translated(mainWindow.topLeft());
        for (const QString& window : {main, batch, console}) {
            const QRect framed = Framed(window);
            QVERIFY2(screen.contains(framed), qPrintable(Describe(framed)));
            if (window != main)
                QVERIFY2(!framed.intersects(keep),
                         qPrintable(Describe(framed) + QStringLiteral(" over ") + Describe(keep)));
        }
    }
};

ORVALUNE_GUILESS_TEST_MAIN(TestX11Placement)
#include "tst_x11_placement.moc"
