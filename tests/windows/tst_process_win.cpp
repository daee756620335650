// The decompiler's start on Windows: java from the PATH (the stand-in java.exe, see
// tests/fixtures/java), its output through pipes, its end read from its exit code, and a stop that
// ends what it started too (a job object).
#include "platform/system/Process.h"
#include "tests/support/ProcessState.h"
#include "tests/support/StandInRecord.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <windows.h>

namespace {

bool Write(const QString& Path, const QByteArray& Content)
{
    QFile file(Path);
    return file.open(QIODevice::WriteOnly) && file.write(Content) == Content.size();
}

// Gathers one run. When the start failed, the output is empty and the end keeps its default
// values.
struct TRun {
    QByteArray Output;
    TProcessEnd End;
    bool Started = false;
};

}

class TestProcessWin : public QObject {
    Q_OBJECT
    QString jar;
    QString folder;

    // Writes a map under a fresh name at each call, carte1.bsp, then carte2.bsp, so no test reads
    // the commands of another. A failed write gives an empty path.
    QString Map(const QByteArray& Content)
    {
        static int made = 0;
        const QString path = folder + QStringLiteral("/carte%1.bsp").arg(++made);
        return Write(path, Content) ? path : QString();
    }

    // Starts java on the stand-in with these arguments after the jar, and waits for its end.
    TRun Run(const QStringList& Arguments, const std::function<void(TProcess&, TRun&)>& During = {})
    {
        TRun run;
        // Declared after the result its output callback refers to, so the process is destroyed
        // first and can't call back into a result that is gone.
        TProcess process;
        process.SetOnOutput([&run](QByteArrayView Bytes) { run.Output += Bytes.toByteArray(); });
        run.Started
            = process.Start(QStringLiteral("java"), QStringList {QStringLiteral("-jar"), jar} + Arguments, folder);
        if (!run.Started)
            return run;
        // The callback gets the process while it may still be running, together with the output
        // received so far; this is where a test can stop it.
        if (During)
            During(process, run);
        // The end is read only after this wait, when the exit code is known.
        process.WaitForExit();
        run.End = process.End();
        return run;
    }

private slots:
    void initTestCase()
    {
        jar = qEnvironmentVariable("ORVALUNE_STANDIN_JAR");
        QVERIFY2(QFileInfo(jar).isFile(), "ORVALUNE_STANDIN_JAR names no file");
        // Never a real java: the stand-in's own folder is the one on the PATH.
        const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
        QVERIFY2(java.contains(QStringLiteral("java-standin")), qPrintable(java));
        folder = TestSupport::PrivateFolder(QStringLiteral("process"));
    }

    void outputAndEnd_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("lines") << QByteArray("SLOW 3 10\n")
                               << QByteArray("vmex: ligne 1 sur 3, décompilée\nvmex: ligne 2 sur 3, décompilée\n"
                                             "vmex: ligne 3 sur 3, décompilée\n")
                               << 0;
        // An empty expected output is a prefix of anything, so this row really tests the exit code
        // alone.
        QTest::newRow("error code") << QByteArray("FAIL\n") << QByteArray() << 3;
        // The expected text breaks off inside a line, without a line break: output must be
        // delivered even when its last line is incomplete.
        QTest::newRow("partial") << QByteArray("PARTIAL 7\n") << QByteArray("vmex: erreur au milieu de ") << 7;
    }
    void outputAndEnd()
    {
        QFETCH(QByteArray, map);
        QFETCH(QByteArray, output);
        QFETCH(int, exitCode);
        const TRun run = Run({Map(map)});
        QVERIFY(run.Started);
        // Only the beginning is compared, since the partial row's output may go on after the
        // expected words.
        QVERIFY2(run.Output.startsWith(output), run.Output.constData());
        QCOMPARE(run.End.ExitCode, exitCode);
        QVERIFY(!run.End.Abnormal);
        QVERIFY(!run.End.Stopped);
    }

    // All of a fast writer's output arrives, in order.
    void muchOutput()
    {
        const TRun run = Run({Map("LINES 20000\n")});
        QCOMPARE(run.End.ExitCode, 0);
        const QList<QByteArray> lines = run.Output.split('\n');
        QCOMPARE(lines.size(), 20001);
        QCOMPARE(lines[19999], QByteArray("vmex: ligne 20000 sur 20000, décompilée"));
    }

    // An unhandled exception is an abnormal end, told in the system's terms.
    void crash()
    {
        const TRun run = Run({Map("KILLED 9\n")});
        QVERIFY(run.End.Abnormal);
        QVERIFY(!run.End.Stopped);
        // An abnormal end reports 0 here, so a caller has to look at Abnormal before it takes 0
        // for success.
        QCOMPARE(run.End.ExitCode, 0);
        QCOMPARE(run.End.Description, QStringLiteral("exception 0xC0000005, STATUS_ACCESS_VIOLATION"));
        QCOMPARE(run.End.EndedBy, QStringLiteral("l'exception 0xC0000005 (STATUS_ACCESS_VIOLATION)"));
    }

    // A stop ends the decompiler at once (it has no window to be asked) and what it started.
    void stopEndsWhatItStarted()
    {
        DWORD child = 0;
        const TRun run = Run({Map("CHILD\n")}, [&](TProcess& Process, TRun& Run) {
            QTRY_VERIFY_WITH_TIMEOUT(Run.Output.contains("vmex: enfant "), 20000);
            const QRegularExpressionMatch found
                = QRegularExpression(QStringLiteral("enfant (\\d+)")).match(QString::fromUtf8(Run.Output));
            child = DWORD(found.captured(1).toULong());
            QVERIFY(!TestSupport::ProcessEnded(child, 0));
            Process.Terminate();
        });
        QVERIFY(child != 0);
        QVERIFY(run.End.Stopped);
        QVERIFY(run.End.Abnormal);
        QCOMPARE(run.End.EndedBy, QStringLiteral("Orvalune"));
        QVERIFY(TestSupport::ProcessEnded(child, 5000));
    }

    // What it was given arrives whole, however the system must quote it, in the folder asked for.
    void argumentsArriveWhole()
    {
        const QString record = folder + QStringLiteral("/record.txt");
        // The started program inherits this variable and records its arguments in the file named.
        // It is removed after the run so that later runs don't add to the record.
        qputenv("VMEX_STANDIN_RECORD", QDir::toNativeSeparators(record).toUtf8());
        const QString map = Map("NOTHING\n");
        // Each argument strains the quoting differently. The empty one vanishes unless written as
        // "", and in the one ending with a backslash, that backslash must be doubled before the
        // closing quote or it would escape the quote and join the next argument to this one.
        const QStringList arguments {map,
                                     QString(),
                                     QStringLiteral("avec des espaces"),
                                     QStringLiteral("guillemets \" et \\\" mêlés"),
                                     QStringLiteral("finit par \\"),
                                     QStringLiteral("C:\\Program Files\\dossier\\"),
                                     QStringLiteral("%PATH% ^& | < >"),
                                     QStringLiteral("ünïcødé ∑ \U0001F5FA")};
        const TRun run = Run(arguments);
        qunsetenv("VMEX_STANDIN_RECORD");
        QCOMPARE(run.End.ExitCode, 0);
        const QList<TestSupport::TStandInStart> starts = TestSupport::ReadStandInRecord(record);
        // Exactly one start is expected; a second would mean the program was launched again.
        QCOMPARE(starts.size(), 1);
        QCOMPARE(starts[0].Arguments, arguments);
        // Separators and letter case are evened out, because Windows can report the same folder
        // spelled differently.
        QCOMPARE(QDir::fromNativeSeparators(starts[0].WorkingDirectory).compare(folder, Qt::CaseInsensitive), 0);
        QCOMPARE(QDir::fromNativeSeparators(starts[0].Jar), jar);
    }

    // A bare name found nowhere, an empty name and a full path to an absent file must each be
    // refused by Start itself, with no wait. One object serves for all three, so a refusal must
    // also leave it able to try again, and not running.
    void programNotFound()
    {
        TProcess process;
        QVERIFY(!process.Start(QStringLiteral("orvalune-no-such-program"), {}, QString()));
        QVERIFY(!process.Start(QString(), {}, QString()));
        QVERIFY(!process.Start(folder + QStringLiteral("/absent.exe"), {}, QString()));
        QVERIFY(!process.Running());
    }
};

ORVALUNE_GUILESS_TEST_MAIN(TestProcessWin)
#include "tst_process_win.moc"
