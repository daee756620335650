// A decompile run on a real X server: the main window, covered and uncovered while the
// decompiler runs, shows its own pixels again at once, and presses of the real pointer on its
// buttons do nothing; the console shows the decompiler's lines beside it meanwhile, on a screen of
// 1024 x 768.
#include "forms/DecompileJob.h"
#include "forms/MainForm.h"
#include "platform/widgets/ConsoleWindow.h"
#include "tests/support/StoredSetting.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Moves the real pointer there and clicks, through the XTEST extension.
bool ClickAt(QPoint Global)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(Global.x()),
                QString::number(Global.y()), QStringLiteral("click"), QStringLiteral("1")});
    return tool.waitForFinished(20000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// A plain window of one colour, laid over another window to hide it.
class TCover : public QWidget {
public:
    TCover() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::magenta); }
};

// Pixels that differ, but for the insides of the two edit fields, where the text cursor blinks
// in the active window only; there, only the covering colour counts.
int Differences(const QImage& A, const QImage& B)
{
    const QRect fields[] = {{17, 74, 207, 17}, {17, 107, 207, 17}};
    int count = 0;
    for (int y = 0; y < std::min(A.height(), B.height()); ++y)
        for (int x = 0; x < std::min(A.width(), B.width()); ++x) {
            const bool inField = fields[0].contains(x, y) || fields[1].contains(x, y);
            count += inField ? A.pixel(x, y) == QColor(Qt::magenta).rgb() : A.pixel(x, y) != B.pixel(x, y);
        }
    return count;
}

}

class TestX11Decompile : public QObject {
    Q_OBJECT
    QTemporaryDir settings;
    QTemporaryDir work;
    QString jar;

private slots:
    void initTestCase()
    {
        jar = qEnvironmentVariable("ORVALUNE_STANDIN_JAR");
        QVERIFY2(QFileInfo(jar).isFile(), "ORVALUNE_STANDIN_JAR names no file");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool is missing");
        QVERIFY(settings.isValid() && work.isValid());
        qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
        qputenv("VMEX_STANDIN_RECORD", QFile::encodeName(work.filePath(QStringLiteral("record.txt"))));
        QVERIFY(TestSupport::StoreVmexPath(jar));
    }

    void mainWindowRedrawsAndIgnoresPressesDuringARun()
    {
        const QString source = work.filePath(QStringLiteral("niveau.bsp"));
        {
            QFile map(source);
            QVERIFY(map.open(QIODevice::WriteOnly));
            map.write("SLOW 8 400\n");
        }
        std::unique_ptr<TMainForm> main(new TMainForm(Application));
        main->Show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        main->E_Source->SetText(source);
        main->E_Destination->SetText(work.filePath(QStringLiteral("niveau_d.vmf")));
        const QRect at(main->mapToGlobal(QPoint(0, 0)), main->size());
        // Everything above the button being pressed, which is drawn down during the run.
        const QRect compared(0, 0, 320, 140);
        // What the screen shows once the window has drawn its fields: the same twice running.
        QImage before;
        for (int tries = 0; tries < 50; ++tries) {
            QTest::qWait(100);
            const QImage now = TestSupport::Screen(at).copy(compared);
            if (now == before)
                break;
            before = now;
        }
        QVERIFY(qGray(before.pixel(150, 15)) > 0);

        TestSupport::TWindowLog windows;
        QImage covered, uncovered;
        QString shown;
        QRect console;
        bool pressed = false;
        QTimer::singleShot(0, [&] {
            TConsoleWindow* window = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((window = main->findChild<TConsoleWindow*>()) && window->Visible()
                                         && window->Text().contains(QStringLiteral("ligne 1 sur 8")),
                                     20000);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            console = window->frameGeometry();

            TCover cover;
            cover.setGeometry(at);
            cover.show();
            QVERIFY(QTest::qWaitForWindowExposed(&cover));
            QTRY_VERIFY((covered = TestSupport::Screen(at)).pixel(150, 15) == QColor(Qt::magenta).rgb());
            cover.hide();
            QTRY_VERIFY_WITH_TIMEOUT(Differences(uncovered = TestSupport::Screen(at).copy(compared), before) == 0,
                                     3000);

            // Real presses on the buttons: nothing opens, nothing starts again.
            pressed = ClickAt(at.topLeft() + QPoint(272, 82)) && ClickAt(at.topLeft() + QPoint(272, 154))
                      && ClickAt(at.topLeft() + QPoint(292, 38));
            QTest::qWait(300);
            shown = window->Text();
        });
        QTest::mouseClick(main->IB_Decompiler, Qt::LeftButton);
        // The click starts the run and returns; the run is over once its job has gone.
        QVERIFY(QTest::qWaitFor([&] { return main->findChildren<TDecompileJob*>().isEmpty(); }, 120000));

        QCOMPARE(covered.pixel(150, 15), QColor(Qt::magenta).rgb());
        QVERIFY2(!uncovered.isNull() && Differences(uncovered, before) == 0, "the main window was not redrawn");
        QVERIFY(pressed);
        QVERIFY2(!shown.contains(QStringLiteral("ligne 8 sur 8")), "the decompiler had ended already");
        // Beside the main window on the smallest of the common screens, wholly on it.
        QVERIFY(!console.intersects(main->frameGeometry()));
        QVERIFY(main->screen()->availableGeometry().contains(console));
        // The console and the cover, and nothing else.
        QCOMPARE(windows.Shown, (QStringList {QStringLiteral("TConsoleWindow: Décompilation de niveau.bsp"),
                                              QStringLiteral("QWidget: ")}));
        // Once over: no box, the console saying where the result is, one start, the result in place.
        const QList<TConsoleWindow*> left = main->findChildren<TConsoleWindow*>();
        QCOMPARE(left.size(), 1);
        QVERIFY(left.first()->Visible());
        QCOMPARE(left.first()->Text().split(u'\n').last(),
                 QStringLiteral("Terminé : ") + work.filePath(QStringLiteral("niveau_d.vmf")));
        QFile record(work.filePath(QStringLiteral("record.txt")));
        QVERIFY(record.open(QIODevice::ReadOnly));
        QCOMPARE(record.readAll().count("args="), 1);
        QVERIFY(QFileInfo(work.filePath(QStringLiteral("niveau_d.vmf"))).size() > 0);
    }
};

ORVALUNE_TEST_MAIN_ON_SCREEN(TestX11Decompile, QSize(1024, 768))
#include "tst_x11_decompile.moc"
