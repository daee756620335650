// The built program during a batch under a real window manager (openbox, on the test's own X
// server) with the real keyboard and pointer (xdotool): the main window waits, its working buttons
// drawn greyed on the screen; closing it (the manager's Alt+F4, or its own close button) asks once,
// "&Non" leaving everything running and "&Oui" ending the whole program with nothing lost; a
// question left unanswered goes when the batch ends, and the batch window's button then reads
// Fermer and closes it.
#include "tests/support/PrivateDesktop.h"
#include "tests/support/Processes.h"
#include "tests/support/StandInRecord.h"
#include "tests/support/StoredSetting.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

namespace {

QStringList Entries(const QString& Folder)
{
    return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The main window's buttons, where the layout puts them, and the picture each shows while it waits.
struct TButtonAt {
    QPoint At;
    const char* Up;
    const char* Waiting;
};
const TButtonAt kButtons[] = {
    {{232, 72}, "ouvrir_haut.jpg", "ouvrir_grise.jpg"},
    {{232, 104}, "chercher_haut.jpg", "chercher_grise.jpg"},
    {{232, 144}, "decompiler_haut.jpg", "decompiler_grise.jpg"},
    {{272, 32}, "modifier_haut.jpg", "modifier_grise.jpg"},
    {{224, 32}, "credits_haut.jpg", "credits_grise.jpg"},
    // The title band's close and minimize buttons never wait.
    {{291, 8}, "fermer_haut.jpg", "fermer_haut.jpg"},
    {{270, 8}, "reduire_haut.jpg", "reduire_haut.jpg"},
};

// Whether the main window at Window shows every button as it does while it waits, or not.
bool ShowsWaiting(QRect Window, bool Waiting)
{
    const QImage shown = TestSupport::Screen(Window);
    for (const TButtonAt& button : kButtons) {
        const QImage picture = TestSupport::ProgramPicture(QString::fromLatin1(Waiting ? button.Waiting : button.Up));
        if (picture.isNull() || shown.copy(QRect(button.At, picture.size())) != picture)
            return false;
    }
    return true;
}

const QString kMainTitle = QStringLiteral("Orvalune");
const QString kBatchTitle = QStringLiteral("Orvalune : plusieurs cartes");

}

class TestX11Batch : public QObject {
    Q_OBJECT
    TestSupport::TPrivateDesktop desktop;
    QProcess program;
    QString record;

    // The program's shown window of that title, once there is one.
    QString Window(const QString& Title, int Ms = 30000)
    {
        QString found;
        (void)QTest::qWaitFor(
            [&] {
                found = desktop.VisibleWindows(program.processId(), Title).value(0);
                return !found.isEmpty() || program.state() == QProcess::NotRunning;
            },
            Ms);
        return found;
    }
    bool Shown(const QString& Title) { return !desktop.VisibleWindows(program.processId(), Title).isEmpty(); }
    bool ClickIn(const QString& Window, QPoint At)
    {
        return desktop.Act(TestSupport::TPrivateDesktop::MoveTo(desktop.Geometry(Window).topLeft() + At)
                           << QStringLiteral("click") << QStringLiteral("1"));
    }
    // Keys pressed in that window, as the user does once it has the focus.
    bool Keys(const QString& Window, const QString& Keys)
    {
        return desktop.Act({QStringLiteral("windowactivate"), QStringLiteral("--sync"), Window})
               && desktop.Act({QStringLiteral("key"), Keys});
    }

    // Starts the program on maps of those first lines, clicks Décompiler, agrees to replace what
    // Older names (map name: what its result held), and waits for a decompiler to start. The
    // main window's id, empty when a step did not happen.
    QString StartBatch(const QString& Maps, const QList<QPair<QString, QByteArray>>& Contents,
                       const QMap<QString, QByteArray>& Older = {})
    {
        QStringList arguments;
        for (const auto& [name, content] : Contents) {
            if (!TestSupport::WriteFile(Maps + u'/' + name, content))
                return {};
            arguments << Maps + u'/' + name;
        }
        for (auto it = Older.cbegin(); it != Older.cend(); ++it)
            if (!TestSupport::WriteFile(Maps + u'/' + it.key(), it.value()))
                return {};
        QFile::remove(record);
        program.setProcessEnvironment(desktop.Environment());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(qEnvironmentVariable("ORVALUNE_APP"), arguments);
        if (!program.waitForStarted())
            return {};
        const QString main = Window(kMainTitle);
        if (main.isEmpty() || !QTest::qWaitFor([&] { return desktop.Geometry(main).size() == QSize(320, 182); }))
            return {};
        if (!ClickIn(main, QPoint(272, 154)))
            return {};
        if (!Older.isEmpty()) {
            const QString question = Window(QStringLiteral("Information"));
            if (question.isEmpty() || !Keys(question, QStringLiteral("alt+o")))
                return {};
        }
        if (Window(kBatchTitle).isEmpty()
            || !QTest::qWaitFor([&] { return !TestSupport::ReadStandInRecord(record).isEmpty(); }, 30000))
            return {};
        return main;
    }

private slots:
    void initTestCase()
    {
        const QString jar = qEnvironmentVariable("ORVALUNE_STANDIN_JAR");
        QVERIFY2(QFileInfo(jar).isFile(), "ORVALUNE_STANDIN_JAR names no file");
        QVERIFY2(QFile::exists(qEnvironmentVariable("ORVALUNE_APP")), "ORVALUNE_APP names no built program");
        QVERIFY2(desktop.StartOn(qEnvironmentVariable("DISPLAY")), qPrintable(desktop.Error));
        record = TestSupport::PrivateFolder(QStringLiteral("record")) + QStringLiteral("/record.txt");
        qputenv("VMEX_STANDIN_RECORD", QFile::encodeName(record));
    }

    // Settings of its own for each test: a failed one leaves nothing for the next start to put back.
    void init()
    {
        TestSupport::FreshConfigFolder();
        QVERIFY(TestSupport::StoreVmexPath(qEnvironmentVariable("ORVALUNE_STANDIN_JAR")));
    }

    void cleanup()
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    // Both ways of closing the main window during a batch: the manager's, and the window's own
    // close button drawn in its skin (the way there is without a manager).
    void closingDuringABatchAsksOnceThenQuitsEverything_data()
    {
        QTest::addColumn<bool>("ownButton");
        QTest::newRow("Alt+F4") << false;
        QTest::newRow("its own close button") << true;
    }
    void closingDuringABatchAsksOnceThenQuitsEverything()
    {
        QFETCH(bool, ownButton);
        const QString maps = TestSupport::PrivateFolder(QStringLiteral("cartes"));
        const QByteArray older = TestSupport::OlderResult("a");
        const QString main = StartBatch(maps, {{"a.bsp", "CHUNKS 400 100\n"}, {"b.bsp", "HANG\n"}},
                                        {{"a_d.vmf", older}, {"b_d.vmf", "b " + older}});
        QVERIFY2(!main.isEmpty(), "the batch did not start");
        const QRect at = desktop.Geometry(main);
        // The main window waits for the batch, and shows it.
        QTRY_VERIFY_WITH_TIMEOUT(ShowsWaiting(at, true), 10000);

        const auto close
            = [&] { return ownButton ? ClickIn(main, QPoint(299, 16)) : Keys(main, QStringLiteral("alt+F4")); };
        // "&Non": everything goes on.
        QVERIFY(close());
        QString question = Window(QStringLiteral("Information"));
        QVERIFY2(!question.isEmpty(), "no question");
        QVERIFY(Keys(question, QStringLiteral("Escape")));
        QTRY_VERIFY(!Shown(QStringLiteral("Information")));
        QTest::qWait(300);
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY(Shown(kMainTitle) && Shown(kBatchTitle));
        QVERIFY(ShowsWaiting(at, true));
        for (const auto& start : TestSupport::ReadStandInRecord(record))
            QVERIFY(!TestSupport::ProcessEnded(start.Pid));

        // "&Oui": the batch stops, what it began goes, and the whole program ends.
        QVERIFY(close());
        question = Window(QStringLiteral("Information"));
        QVERIFY2(!question.isEmpty(), "no question the second time");
        QVERIFY(Keys(question, QStringLiteral("alt+o")));
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const auto starts = TestSupport::ReadStandInRecord(record);
        QVERIFY(!starts.isEmpty());
        for (const auto& start : starts)
            QVERIFY(TestSupport::ProcessEnded(start.Pid));
        QCOMPARE(Entries(maps), (QStringList {"a.bsp", "a_d.vmf", "b.bsp", "b_d.vmf"}));
        QCOMPARE(TestSupport::ReadFile(maps + QStringLiteral("/a_d.vmf")), older);
        QCOMPARE(TestSupport::ReadFile(maps + QStringLiteral("/b_d.vmf")), "b " + older);
    }

    // Alt+F4 during a batch, left unanswered: when the batch ends the question goes, the summary
    // comes alone, and nothing closes; then the batch window's button reads Fermer and closes it,
    // and the main window takes its buttons back.
    void aQuestionLeftUnansweredGoesWithTheBatch()
    {
        const QString maps = TestSupport::PrivateFolder(QStringLiteral("cartes"));
        const QString main = StartBatch(maps, {{"a.bsp", "SLEEP 2500\n"}, {"b.bsp", "FAIL\n"}});
        QVERIFY2(!main.isEmpty(), "the batch did not start");
        QVERIFY(Keys(main, QStringLiteral("alt+F4")));
        QVERIFY2(!Window(QStringLiteral("Information")).isEmpty(), "no question");
        const QString summary = Window(QStringLiteral("Erreur"));
        QVERIFY2(!summary.isEmpty(), "no summary");
        QVERIFY(!Shown(QStringLiteral("Information")));
        QVERIFY(Keys(summary, QStringLiteral("Return")));
        QTRY_VERIFY(!Shown(QStringLiteral("Erreur")));
        QTest::qWait(300);
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY(Shown(kMainTitle));
        const QString batch = Window(kBatchTitle);
        QVERIFY(!batch.isEmpty());
        const QRect batchAt = desktop.Geometry(batch);
        const QImage fermer = TestSupport::ProgramPicture(QStringLiteral("lot_terminer_haut.jpg"));
        QTRY_COMPARE(TestSupport::Screen(QRect(batchAt.topLeft() + QPoint(367, 270), fermer.size())), fermer);
        QVERIFY(ClickIn(batch, QPoint(400, 280)));
        QTRY_VERIFY(!Shown(kBatchTitle));
        QTRY_VERIFY_WITH_TIMEOUT(ShowsWaiting(desktop.Geometry(main), false), 10000);
        // Nothing runs any more: the close button ends the program without a question.
        QVERIFY(ClickIn(main, QPoint(299, 16)));
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(QFileInfo(maps + QStringLiteral("/a_d.vmf")).size() > 0);
    }
};

ORVALUNE_TEST_MAIN(TestX11Batch)
#include "tst_x11_batch.moc"
