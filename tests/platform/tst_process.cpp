#include "platform/system/Process.h"
#include "tests/support/StandInRecord.h"
#include "tests/support/TestSupport.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool WriteFile(const QString& Path, const QByteArray& Content)
{
    QFile file(Path);
    return file.open(QIODevice::WriteOnly) && file.write(Content) == Content.size();
}

// Gone, or a zombie that nobody has reaped yet: either way it runs no more.
bool Ended(qint64 Pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(Pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

// Our standard output or error sent to a file (or a pipe) for as long as this lives.
class TRedirect {
public:
    TRedirect(int Fd, int To) : FFd(Fd), FSaved(::dup(Fd))
    {
        ::fflush(nullptr);
        ::dup2(To, Fd);
    }
    ~TRedirect()
    {
        ::dup2(FSaved, FFd);
        ::close(FSaved);
    }

private:
    int FFd;
    int FSaved;
};

} // namespace

class TestProcess : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> FFolder;
    QString FJar;
    QString RecordPath() const { return FFolder->filePath(QStringLiteral("record.txt")); }

private slots:
    void initTestCase()
    {
        FJar = qEnvironmentVariable("ORVALUNE_STANDIN_JAR");
        QVERIFY2(QFileInfo(FJar).isFile(), "ORVALUNE_STANDIN_JAR must name the built stand-in");
        QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("java")).isEmpty());
    }

    void init()
    {
        FFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(FFolder->isValid());
        qputenv("VMEX_STANDIN_RECORD", QFile::encodeName(RecordPath()));
    }

    // The argument is a relative path, so the result beside it also proves the working directory.
    void argumentsArriveIntact_data()
    {
        QTest::addColumn<QByteArray>("ourLocale"); // LC_ALL in our own environment; empty: unset
        QTest::addColumn<bool>("emptySource");
        QTest::newRow("UTF-8 locale") << QByteArray() << false;
        QTest::newRow("C locale") << QByteArray("C") << false;
        QTest::newRow("empty argument stays an argument") << QByteArray() << true;
    }
    void argumentsArriveIntact()
    {
        QFETCH(QByteArray, ourLocale);
        QFETCH(bool, emptySource);
        const QByteArray saved = qgetenv("LC_ALL");
        const bool hadLocale = qEnvironmentVariableIsSet("LC_ALL");
        if (ourLocale.isEmpty())
            qunsetenv("LC_ALL");
        else
            qputenv("LC_ALL", ourLocale);
        const auto restore = qScopeGuard([&] { hadLocale ? qputenv("LC_ALL", saved) : qunsetenv("LC_ALL"); });

        QString folder;
        while (folder.size() <= 300)
            folder += QStringLiteral("-dossier \"cité\" d'été  n°%1/").arg(folder.size());
        QVERIFY(QDir(FFolder->path()).mkpath(folder));
        const QString source = emptySource ? QString() : folder + QStringLiteral("-carte \"n°1\" é.bsp");
        if (!emptySource)
            QVERIFY(WriteFile(FFolder->filePath(source), "VBSP donnée de carte"));

        TProcess process;
        QVERIFY(process.Start(QStringLiteral("java"), {QStringLiteral("-jar"), FJar, source}, FFolder->path()));
        process.WaitForExit();
        QCOMPARE(process.ExitCode(), emptySource ? 1 : 0);

        const auto records = TestSupport::ReadStandInRecord(RecordPath());
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].Arguments, QStringList {source}); // java keeps "-jar" and the archive
        QCOMPARE(records[0].WorkingDirectory, QDir(FFolder->path()).canonicalPath());
        if (!emptySource)
            QVERIFY(QFileInfo(FFolder->filePath(folder + QStringLiteral("-carte \"n°1\" é_d.vmf"))).isFile());
    }

    void workingDirectory_data()
    {
        QTest::addColumn<bool>("given");
        QTest::newRow("given folder") << true;
        QTest::newRow("empty: our current folder") << false;
    }
    void workingDirectory()
    {
        QFETCH(bool, given);
        const QString map = FFolder->filePath(QStringLiteral("carte.bsp"));
        QVERIFY(WriteFile(map, "NOTHING\n"));
        QTemporaryDir elsewhere;
        const QString folder = given ? elsewhere.path() : QString();

        TProcess process;
        QVERIFY(process.Start(QStringLiteral("java"), {QStringLiteral("-jar"), FJar, map}, folder));
        process.WaitForExit();
        const auto records = TestSupport::ReadStandInRecord(RecordPath());
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].WorkingDirectory, QDir(given ? folder : QDir::currentPath()).canonicalPath());
    }

    void startFailures_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("workingDirectory"); // "<tmp>" stands for the temporary folder
        QTest::newRow("not on PATH") << "programme-absent-du-path"
                                     << "";
        QTest::newRow("empty name") << ""
                                    << "";
        QTest::newRow("only in our current folder") << "outil-local"
                                                    << "";
        QTest::newRow("working directory missing") << "java"
                                                   << "<tmp>/absent";
        QTest::newRow("working directory is a file") << "java"
                                                     << "<tmp>/fichier";
    }
    void startFailures()
    {
        QFETCH(QString, program);
        QFETCH(QString, workingDirectory);
        workingDirectory.replace(QStringLiteral("<tmp>"), FFolder->path());
        QVERIFY(WriteFile(FFolder->filePath(QStringLiteral("fichier")), "x"));
        const QString local = FFolder->filePath(QStringLiteral("outil-local"));
        QVERIFY(WriteFile(local, "#!/bin/sh\nexit 0\n"));
        QVERIFY(QFile::setPermissions(local, QFile::permissions(local) | QFile::ExeOwner));
        const QString current = QDir::currentPath();
        QVERIFY(QDir::setCurrent(FFolder->path()));
        const auto restore = qScopeGuard([&] { QDir::setCurrent(current); });

        TProcess process;
        QVERIFY(!process.Start(program, {QStringLiteral("-jar"), FJar, QStringLiteral("carte.bsp")}, workingDirectory));
        process.WaitForExit();
        QVERIFY(!QFileInfo::exists(RecordPath()));
    }

    void waitLastsUntilTheChildEnds_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<bool>("kill");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("result");
        QTest::newRow("sleeps, then writes") << QByteArray("SLEEP 200\n") << false << 0 << true;
        QTest::newRow("writes nothing") << QByteArray("NOTHING\n") << false << 0 << false;
        QTest::newRow("fails") << QByteArray("FAIL\n") << false << 3 << false;
        QTest::newRow("killed") << QByteArray("SLEEP 600000\n") << true << -1 << false;
    }
    void waitLastsUntilTheChildEnds()
    {
        QFETCH(QByteArray, map);
        QFETCH(bool, kill);
        QFETCH(int, exitCode);
        QFETCH(bool, result);
        const QString source = FFolder->filePath(QStringLiteral("carte.bsp"));
        QVERIFY(WriteFile(source, map));

        TProcess process;
        QVERIFY(process.Start(QStringLiteral("java"), {QStringLiteral("-jar"), FJar, source}, QString()));
        if (kill)
            QCOMPARE(::kill(pid_t(process.ProcessId()), SIGKILL), 0);
        process.WaitForExit();
        QCOMPARE(process.Crashed(), kill);
        if (!kill)
            QCOMPARE(process.ExitCode(), exitCode);
        QCOMPARE(QFileInfo::exists(FFolder->filePath(QStringLiteral("carte_d.vmf"))), result);
    }

    void childWritesToOurStandardError()
    {
        const QString captured = FFolder->filePath(QStringLiteral("stderr.txt"));
        const int saved = ::dup(STDERR_FILENO);
        const int file = ::open(QFile::encodeName(captured).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(saved >= 0 && file >= 0);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
        {
            TProcess process;
            const bool started = process.Start(
                QStringLiteral("java"),
                {QStringLiteral("-jar"), FJar, FFolder->filePath(QStringLiteral("absente.bsp"))}, QString());
            process.WaitForExit();
            ::dup2(saved, STDERR_FILENO);
            ::close(saved);
            QVERIFY(started);
            QCOMPARE(process.ExitCode(), 1);
        }
        QFile output(captured);
        QVERIFY(output.open(QIODevice::ReadOnly));
        QVERIFY2(output.readAll().contains("vmex: cannot read"), "the child's error must reach our stderr");
    }

    // Each line reaches OnOutput while the child still runs, and our own standard output as well.
    void outputComesAsItComes()
    {
        const QString source = FFolder->filePath(QStringLiteral("carte.bsp"));
        QVERIFY(WriteFile(source, "SLOW 3 400\n"));
        const QString captured = FFolder->filePath(QStringLiteral("stdout.txt"));
        const int file = ::open(QFile::encodeName(captured).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(file >= 0);
        QByteArray seen;
        QByteArrayList whileRunning;
        {
            TRedirect redirect(STDOUT_FILENO, file);
            ::close(file);
            TProcess process;
            process.SetOnOutput([&](QByteArrayView Bytes) {
                seen += Bytes;
                if (process.Running())
                    whileRunning << Bytes.toByteArray();
            });
            QVERIFY(process.Start(QStringLiteral("java"), {QStringLiteral("-jar"), FJar, source}, QString()));
            process.WaitForExit();
            QCOMPARE(process.ExitCode(), 0);
        }
        const QString expected = QStringLiteral("vmex: ligne 1 sur 3, décompilée\nvmex: ligne 2 sur 3, décompilée\n"
                                                "vmex: ligne 3 sur 3, décompilée\n");
        QCOMPARE(QString::fromUtf8(seen), expected);
        // The lines came 400 ms apart: at least the first two came in pieces of their own.
        QVERIFY2(whileRunning.size() >= 2, whileRunning.join('|').constData());
        QVERIFY(whileRunning.first().startsWith("vmex: ligne 1 "));
        QFile output(captured);
        QVERIFY(output.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(output.readAll()), expected);
    }

    // Timers and posted events run during the wait: windows stay drawn.
    void waitRunsTheEventLoop()
    {
        const QString source = FFolder->filePath(QStringLiteral("carte.bsp"));
        QVERIFY(WriteFile(source, "SLEEP 800\n"));
        TProcess process;
        QVERIFY(process.Start(QStringLiteral("java"), {QStringLiteral("-jar"), FJar, source}, QString()));
        int ticks = 0;
        bool runningAtTick = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            runningAtTick = runningAtTick || process.Running();
        });
        timer.start(20);
        process.WaitForExit();
        QVERIFY(!process.Running());
        QVERIFY2(ticks >= 3 && runningAtTick, qPrintable(QString::number(ticks)));
    }

    void childLeadsAGroupOfItsOwn()
    {
        const QString source = FFolder->filePath(QStringLiteral("carte.bsp"));
        QVERIFY(WriteFile(source, "HANG\n"));
        TProcess process;
        QVERIFY(process.Start(QStringLiteral("java"), {QStringLiteral("-jar"), FJar, source}, QString()));
        const pid_t pid = pid_t(process.ProcessId());
        QCOMPARE(::getpgid(pid), pid);
        QCOMPARE(::getsid(pid), pid);
        QVERIFY(::getsid(pid) != ::getsid(0));
        process.Terminate();
        process.WaitForExit();
    }

    // Closing: SIGTERM first, SIGKILL after the grace for a child deaf to it; the stop is noted.
    void terminateEndsTheChild_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<bool>("signalled");
        QTest::addColumn<int>("status"); // exit code, or signal
        QTest::newRow("hung: leaves on SIGTERM") << QByteArray("HANG\n") << false << 128 + SIGTERM;
        QTest::newRow("deaf to SIGTERM: killed") << QByteArray("STUBBORN\n") << true << int(SIGKILL);
    }
    void terminateEndsTheChild()
    {
        QFETCH(QByteArray, map);
        QFETCH(bool, signalled);
        QFETCH(int, status);
        const QString source = FFolder->filePath(QStringLiteral("carte.bsp"));
        QVERIFY(WriteFile(source, map));
        TProcess process;
        QByteArray output;
        process.SetOnOutput([&](QByteArrayView Bytes) { output += Bytes; });
        QVERIFY(process.Start(QStringLiteral("java"), {QStringLiteral("-jar"), FJar, source}, QString()));
        QTRY_VERIFY_WITH_TIMEOUT(output.contains("en attente"), 20000);
        QVERIFY(!process.StopRequested());
        process.Terminate(500);
        process.WaitForExit();
        QVERIFY(process.StopRequested());
        QCOMPARE(process.Crashed(), signalled);
        QCOMPARE(signalled ? process.ExitSignal() : process.ExitCode(), status);
        QCOMPARE(process.ExitCode() == 0, signalled);
    }

    // Terminate reaches what the child started too, and only once it ran.
    void terminateEndsTheWholeGroup()
    {
        TProcess process;
        QByteArray output;
        process.SetOnOutput([&](QByteArrayView Bytes) { output += Bytes; });
        QVERIFY(process.Start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sleep 300 & echo $!; wait")},
                              QString()));
        QTRY_VERIFY(output.endsWith('\n'));
        const qint64 grandchild = output.trimmed().toLongLong();
        QVERIFY(grandchild > 0);
        QVERIFY(!Ended(grandchild));
        process.Terminate();
        process.WaitForExit();
        QTRY_VERIFY(Ended(grandchild));
        // After the end there is nothing left to stop.
        process.Terminate();
        QVERIFY(process.StopRequested());
    }

    void terminateAfterTheEndIsNoStop()
    {
        const QString source = FFolder->filePath(QStringLiteral("carte.bsp"));
        QVERIFY(WriteFile(source, "NOTHING\n"));
        TProcess process;
        QVERIFY(process.Start(QStringLiteral("java"), {QStringLiteral("-jar"), FJar, source}, QString()));
        process.WaitForExit();
        process.Terminate();
        QVERIFY(!process.StopRequested());
        QCOMPARE(process.ExitCode(), 0);
    }

    void signalIsReportedAsSuch()
    {
        const QString source = FFolder->filePath(QStringLiteral("carte.bsp"));
        QVERIFY(WriteFile(source, "KILLED 9\n"));
        TProcess process;
        QVERIFY(process.Start(QStringLiteral("java"), {QStringLiteral("-jar"), FJar, source}, QString()));
        process.WaitForExit();
        QVERIFY(process.Crashed());
        QCOMPARE(process.ExitSignal(), 9);
        QCOMPARE(process.ExitCode(), 0);
        QVERIFY(!process.StopRequested());
        QCOMPARE(TProcess::SignalName(9), QStringLiteral("SIGKILL"));
        QCOMPARE(TProcess::SignalName(15), QStringLiteral("SIGTERM"));
        QCOMPARE(TProcess::SignalName(0), QString());
        QCOMPARE(TProcess::SignalName(1000), QString());
    }

    // A reader that went away must not take us with it (SIGPIPE), and the child still runs to its end.
    void closedStandardOutputIsSurvived()
    {
        const QString source = FFolder->filePath(QStringLiteral("carte.bsp"));
        QVERIFY(WriteFile(source, "LINES 2000\n"));
        int ends[2];
        QVERIFY(::pipe(ends) == 0);
        ::close(ends[0]);
        qsizetype received = 0;
        {
            TRedirect redirect(STDOUT_FILENO, ends[1]);
            ::close(ends[1]);
            TProcess process;
            process.SetOnOutput([&](QByteArrayView Bytes) { received += Bytes.size(); });
            QVERIFY(process.Start(QStringLiteral("java"), {QStringLiteral("-jar"), FJar, source}, QString()));
            process.WaitForExit();
            QCOMPARE(process.ExitCode(), 0);
        }
        QVERIFY(received > 2000 * 30);
        QVERIFY(QFileInfo::exists(FFolder->filePath(QStringLiteral("carte_d.vmf"))));
    }

    void destroyingEndsAHungChild()
    {
        const QString source = FFolder->filePath(QStringLiteral("carte.bsp"));
        QVERIFY(WriteFile(source, "STUBBORN\n"));
        qint64 pid = 0;
        {
            TProcess process;
            QVERIFY(process.Start(QStringLiteral("java"), {QStringLiteral("-jar"), FJar, source}, QString()));
            pid = process.ProcessId();
        }
        QVERIFY(Ended(pid));
    }

    // Last: once the application has been told to quit, no event loop runs again in this program.
    void quittingDuringTheWaitEndsTheChildFirst()
    {
        const QString source = FFolder->filePath(QStringLiteral("carte.bsp"));
        QVERIFY(WriteFile(source, "HANG\n"));
        TProcess process;
        QVERIFY(process.Start(QStringLiteral("java"), {QStringLiteral("-jar"), FJar, source}, QString()));
        QTimer::singleShot(300, [] { QCoreApplication::exit(0); });
        process.WaitForExit();
        QVERIFY(!process.Running());
        QCOMPARE(process.ExitCode(), 128 + SIGTERM);
    }
};

ORVALUNE_GUILESS_TEST_MAIN(TestProcess)
#include "tst_process.moc"
