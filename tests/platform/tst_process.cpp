#include "platform/system/OutputEcho.h"
#include "platform/system/Process.h"
#include "tests/support/ProcessState.h"
#include "tests/support/Processes.h"
#include "tests/support/StandInLines.h"
#include "tests/support/StandInRecord.h"
#include "tests/support/TestSupport.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// Our standard output or error sent elsewhere for as long as this lives. Checks wait until it
// is gone: a failure printed meanwhile would be lost.
class TRedirect {
public:
    TRedirect(int Fd, int To) : FFd(Fd), FSaved(::dup(Fd))
    {
        ::fflush(nullptr);
        ::dup2(To, Fd);
    }
    ~TRedirect()
    {
        ::fflush(nullptr);
        ::dup2(FSaved, FFd);
        ::close(FSaved);
    }
    TRedirect(const TRedirect&) = delete;
    TRedirect& operator=(const TRedirect&) = delete;

private:
    int FFd;
    int FSaved;
};

// A terminal of the test's own: a pseudo-terminal that passes bytes as they are. Its screen side
// is read by a thread of its own as a terminal window would, or left unread, as a terminal paused
// with Ctrl+S, until Rescue.
class TTerminal {
public:
    explicit TTerminal(bool Reading)
    {
        FScreen = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128];
        if (FScreen < 0 || ::grantpt(FScreen) != 0 || ::unlockpt(FScreen) != 0
            || ::ptsname_r(FScreen, name, sizeof name) != 0)
            return;
        FSide = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios raw {};
        if (FSide < 0 || ::tcgetattr(FSide, &raw) != 0)
            return;
        ::cfmakeraw(&raw);
        ::tcsetattr(FSide, TCSANOW, &raw);
        FReading = Reading;
        FReader = std::thread([this] { Read(); });
    }
    ~TTerminal()
    {
        Finish();
        if (FSide >= 0)
            ::close(FSide);
        if (FScreen >= 0)
            ::close(FScreen);
    }
    TTerminal(const TTerminal&) = delete;
    TTerminal& operator=(const TTerminal&) = delete;

    bool Valid() const { return FSide >= 0; }
    // What a program writes to.
    int Side() const { return FSide; }
    // Starts reading an unread terminal: whoever waits on it can go on.
    void Rescue() { FReading = true; }
    // Everything the screen side received, once nothing more comes.
    QByteArray Finish()
    {
        FEnding = true;
        if (FReader.joinable())
            FReader.join();
        return FSeen;
    }

private:
    void Read()
    {
        char buffer[65536];
        for (;;) {
            if (!FReading) {
                if (FEnding)
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            pollfd ready {FScreen, POLLIN, 0};
            const int events = ::poll(&ready, 1, 200);
            if (events == 0 && FEnding)
                return;
            if (events <= 0)
                continue;
            const ssize_t got = ::read(FScreen, buffer, sizeof buffer);
            if (got <= 0)
                return;
            FSeen.append(buffer, got);
        }
    }

    int FScreen = -1;
    int FSide = -1;
    std::atomic<bool> FReading = false;
    std::atomic<bool> FEnding = false;
    QByteArray FSeen; // the reader's until it is joined
    std::thread FReader;
};

// Where our standard output goes in a test of the copy.
enum class TTarget { Terminal, File, Pipe, ClosedPipe };

// A target of each kind, and what reached it in the end.
class TTargetStream {
public:
    TTargetStream(TTarget Kind, const QString& Folder, bool Read = true) : FKind(Kind)
    {
        if (Kind == TTarget::Terminal) {
            FTerminal = std::make_unique<TTerminal>(Read);
            FWrite = FTerminal->Valid() ? ::dup(FTerminal->Side()) : -1;
        } else if (Kind == TTarget::File) {
            FPath = Folder + QStringLiteral("/sortie.txt");
            FWrite = ::open(QFile::encodeName(FPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        } else {
            int ends[2];
            if (::pipe2(ends, O_CLOEXEC) != 0)
                return;
            FRead = ends[0];
            FWrite = ends[1];
            if (Kind == TTarget::ClosedPipe) {
                ::close(FRead);
                FRead = -1;
            }
        }
    }
    ~TTargetStream()
    {
        if (FWrite >= 0)
            ::close(FWrite);
        if (FRead >= 0)
            ::close(FRead);
    }
    TTargetStream(const TTargetStream&) = delete;
    TTargetStream& operator=(const TTargetStream&) = delete;

    bool Valid() const { return FWrite >= 0; }
    int Fd() const { return FWrite; }
    // Lets a writer that waits on the target go on: the terminal is read, the pipe emptied.
    void Rescue()
    {
        if (FTerminal)
            FTerminal->Rescue();
        if (FRead >= 0) {
            ::fcntl(FRead, F_SETFL, O_NONBLOCK);
            char buffer[65536];
            while (::read(FRead, buffer, sizeof buffer) > 0) {}
        }
    }
    // What reached it; for a pipe, what lies in it unread.
    QByteArray Received()
    {
        if (FTerminal)
            return FTerminal->Finish();
        if (FKind == TTarget::File) {
            QFile file(FPath);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<illisible>");
        }
        QByteArray unread;
        if (FRead >= 0) {
            ::fcntl(FRead, F_SETFL, O_NONBLOCK);
            char buffer[65536];
            ssize_t got;
            while ((got = ::read(FRead, buffer, sizeof buffer)) > 0)
                unread.append(buffer, got);
        }
        return unread;
    }

private:
    TTarget FKind;
    std::unique_ptr<TTerminal> FTerminal;
    QString FPath;
    int FWrite = -1;
    int FRead = -1;
};

// Calls Rescue on the target when Done has not come within a minute: a test that would otherwise
// hang on a blocked write fails instead.
class TWatchdog {
public:
    explicit TWatchdog(TTargetStream& Target)
        : FThread([this, &Target] {
              std::unique_lock lock(FMutex);
              if (!FDone.wait_for(lock, std::chrono::seconds(60), [this] { return FFinished; })) {
                  FRescued = true;
                  Target.Rescue();
              }
          })
    {
    }
    ~TWatchdog() { Done(); }
    // Whether it had to step in.
    bool Done()
    {
        {
            std::lock_guard lock(FMutex);
            FFinished = true;
        }
        FDone.notify_all();
        if (FThread.joinable())
            FThread.join();
        return FRescued;
    }

private:
    std::mutex FMutex;
    std::condition_variable FDone;
    bool FFinished = false;
    std::atomic<bool> FRescued = false;
    std::thread FThread;
};

using TestSupport::StandInLines;

} // namespace

Q_DECLARE_METATYPE(TTarget)

class TestProcess : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> FFolder;
    QString FJar;
    QString RecordPath() const { return FFolder->filePath(QStringLiteral("record.txt")); }

    // The stand-in run on a map whose content steers it.
    bool StartStandIn(TProcess& Process, const QByteArray& Map)
    {
        const QString source = FFolder->filePath(QStringLiteral("carte.bsp"));
        return TestSupport::WriteFile(source, Map)
               && Process.Start(QStringLiteral("java"), {QStringLiteral("-jar"), FJar, source}, QString());
    }
    // The process id the stand-in recorded, once it has; 0 when it does not within a while.
    qint64 StandInPid() const
    {
        qint64 pid = 0;
        (void)QTest::qWaitFor(
            [&] {
                const auto records = TestSupport::ReadStandInRecord(RecordPath());
                pid = records.isEmpty() ? 0 : records.last().Pid;
                return pid > 0;
            },
            20000);
        return pid;
    }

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
            QVERIFY(TestSupport::WriteFile(FFolder->filePath(source), "VBSP donnée de carte"));

        TProcess process;
        QVERIFY(process.Start(QStringLiteral("java"), {QStringLiteral("-jar"), FJar, source}, FFolder->path()));
        process.WaitForExit();
        QCOMPARE(process.End().ExitCode, emptySource ? 1 : 0);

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
        QVERIFY(TestSupport::WriteFile(map, "NOTHING\n"));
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
        QVERIFY(TestSupport::WriteFile(FFolder->filePath(QStringLiteral("fichier")), "x"));
        const QString local = FFolder->filePath(QStringLiteral("outil-local"));
        QVERIFY(TestSupport::WriteFile(local, "#!/bin/sh\nexit 0\n"));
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
        QTest::newRow("killed") << QByteArray("SLEEP 600000\n") << true << 0 << false;
    }
    void waitLastsUntilTheChildEnds()
    {
        QFETCH(QByteArray, map);
        QFETCH(bool, kill);
        QFETCH(int, exitCode);
        QFETCH(bool, result);

        TProcess process;
        QVERIFY(StartStandIn(process, map));
        if (kill)
            QCOMPARE(::kill(pid_t(StandInPid()), SIGKILL), 0);
        process.WaitForExit();
        QVERIFY(!process.Running());
        const TProcessEnd end = process.End();
        QCOMPARE(end.Abnormal, kill);
        QCOMPARE(end.ExitCode, exitCode);
        QVERIFY(!end.Stopped);
        QCOMPARE(QFileInfo::exists(FFolder->filePath(QStringLiteral("carte_d.vmf"))), result);
    }

    // However the child ends, the end says so in neutral terms, with the system's description of
    // an abnormal end.
    void endsAreDescribed_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("argument"); // the map's content for java, a script for sh
        QTest::addColumn<bool>("abnormal");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("endedBy");
        QTest::newRow("exits with a code") << "sh"
                                           << "exit 3" << false << 3 << ""
                                           << "";
        QTest::newRow("exits with the largest code") << "sh"
                                                     << "exit 255" << false << 255 << ""
                                                     << "";
        QTest::newRow("ended by a named signal") << "java"
                                                 << "KILLED 9\n"
                                                 << true << 0 << "signal 9, SIGKILL"
                                                 << "le signal 9 (SIGKILL)";
        QTest::newRow("ended by SIGTERM") << "sh"
                                          << "kill -TERM $$" << true << 0 << "signal 15, SIGTERM"
                                          << "le signal 15 (SIGTERM)";
        QTest::newRow("ended by a signal without a name") << "sh"
                                                          << "kill -64 $$" << true << 0 << "signal 64"
                                                          << "le signal 64";
    }
    void endsAreDescribed()
    {
        QFETCH(QString, program);
        QFETCH(QString, argument);
        TProcess process;
        if (program == u"java")
            QVERIFY(StartStandIn(process, argument.toUtf8()));
        else
            QVERIFY(process.Start(program, {QStringLiteral("-c"), argument}, QString()));
        process.WaitForExit();
        const TProcessEnd end = process.End();
        QTEST(end.Abnormal, "abnormal");
        QTEST(end.ExitCode, "exitCode");
        QTEST(end.Description, "description");
        QTEST(end.EndedBy, "endedBy");
        QVERIFY(!end.Stopped);
    }

    // Each line reaches OnOutput while the child still runs, and a terminal on our standard
    // output as well.
    void outputComesAsItComes()
    {
        TTerminal terminal(true);
        QVERIFY(terminal.Valid());
        QByteArray seen;
        QByteArrayList whileRunning;
        bool started = false;
        TProcessEnd end;
        {
            TRedirect redirect(STDOUT_FILENO, terminal.Side());
            TProcess process;
            process.SetOnOutput([&](QByteArrayView Bytes) {
                seen += Bytes;
                if (process.Running())
                    whileRunning << Bytes.toByteArray();
            });
            started = StartStandIn(process, "SLOW 3 400\n");
            process.WaitForExit();
            end = process.End();
        }
        QVERIFY(started);
        QCOMPARE(end.ExitCode, 0);
        const QByteArray expected = StandInLines(1, 3, 3);
        QCOMPARE(seen, expected);
        // The lines came 400 ms apart: at least the first two came in pieces of their own.
        QVERIFY2(whileRunning.size() >= 2, whileRunning.join('|').constData());
        QVERIFY(whileRunning.first().startsWith("vmex: ligne 1 "));
        QCOMPARE(terminal.Finish(), expected);
    }

    // The child's output and error are copied to ours only where a person may watch them, a
    // terminal, and each to its own; a file or a pipe gets nothing, and OnOutput gets everything.
    void outputIsCopiedOnlyToATerminal_data()
    {
        QTest::addColumn<int>("stream"); // ours that the target stands for
        QTest::addColumn<TTarget>("target");
        QTest::addColumn<QByteArray>("copied");
        const QByteArray out = "sortie 1\nsortie 2 é\n", err = "erreur\n";
        QTest::newRow("output to a terminal") << STDOUT_FILENO << TTarget::Terminal << out;
        QTest::newRow("error to a terminal") << STDERR_FILENO << TTarget::Terminal << err;
        QTest::newRow("output to a file") << STDOUT_FILENO << TTarget::File << QByteArray();
        QTest::newRow("error to a file") << STDERR_FILENO << TTarget::File << QByteArray();
        QTest::newRow("output to a pipe") << STDOUT_FILENO << TTarget::Pipe << QByteArray();
        // Nothing is written there, so no broken pipe can end us.
        QTest::newRow("output to a pipe whose reader left") << STDOUT_FILENO << TTarget::ClosedPipe << QByteArray();
    }
    void outputIsCopiedOnlyToATerminal()
    {
        QFETCH(int, stream);
        QFETCH(TTarget, target);
        TTargetStream to(target, FFolder->path());
        QVERIFY(to.Valid());
        QByteArray seen;
        bool started = false;
        TProcessEnd end;
        {
            TRedirect redirect(stream, to.Fd());
            TProcess process;
            process.SetOnOutput([&](QByteArrayView Bytes) { seen += Bytes; });
            started
                = process.Start(QStringLiteral("sh"),
                                {QStringLiteral("-c"), QStringLiteral("printf 'sortie 1\\n'; printf 'erreur\\n' >&2; "
                                                                      "printf 'sortie 2 \\303\\251\\n'")},
                                QString());
            process.WaitForExit();
            end = process.End();
        }
        QVERIFY(started);
        QCOMPARE(end.ExitCode, 0);
        QCOMPARE(seen.size(), qsizetype(strlen("sortie 1\nerreur\nsortie 2 é\n")));
        QTEST(to.Received(), "copied");
    }

    // What the terminal would obey (a new title, a cleared screen, a bell, a carriage return that
    // writes over the line) reaches it made visible; tabs, line ends and text reach it as they
    // are, and OnOutput gets every byte as written.
    void controlCharactersReachTheTerminalMadeVisible_data()
    {
        QTest::addColumn<QByteArray>("written"); // in printf's notation
        QTest::addColumn<QByteArray>("copied");
        QTest::newRow("title and bell") << QByteArray("a\\033]0;pris\\007b\\n") << QByteArray("a^[]0;pris^Gb\n");
        QTest::newRow("screen cleared") << QByteArray("\\033[2J\\033[Hx\\n") << QByteArray("^[[2J^[[Hx\n");
        QTest::newRow("tab, line ends and accents") << QByteArray("é\\tà\\r\\nfin\\n") << QByteArray("é\tà\r\nfin\n");
        QTest::newRow("carriage return alone") << QByteArray("10 pc\\r20 pc\\n") << QByteArray("10 pc^M20 pc\n");
        QTest::newRow("eight-bit control") << QByteArray("\\302\\2332J \\302\\251\\n") << QByteArray("^[[2J ©\n");
        QTest::newRow("delete and NUL") << QByteArray("a\\177b\\000c\\n") << QByteArray("a^?b^@c\n");
    }
    void controlCharactersReachTheTerminalMadeVisible()
    {
        QFETCH(QByteArray, written);
        TTargetStream to(TTarget::Terminal, FFolder->path());
        QVERIFY(to.Valid());
        QByteArray seen;
        {
            TRedirect redirect(STDOUT_FILENO, to.Fd());
            TProcess process;
            process.SetOnOutput([&](QByteArrayView Bytes) { seen += Bytes; });
            QVERIFY(process.Start(QStringLiteral("printf"), {QString::fromUtf8(written)}, QString()));
            process.WaitForExit();
        }
        QTEST(to.Received(), "copied");
        QVERIFY(seen.contains('\033') || seen.contains('\r') || seen.contains('\177') || seen.contains('\302'));
    }

    // A child that floods: a terminal gets the first TOutputEcho::Limit bytes and one line saying
    // the rest is not copied; a file gets nothing, however much comes; OnOutput gets all of it.
    void floodIsCopiedUpToItsBound_data()
    {
        QTest::addColumn<TTarget>("target");
        QTest::newRow("terminal") << TTarget::Terminal;
        QTest::newRow("file") << TTarget::File;
    }
    void floodIsCopiedUpToItsBound()
    {
        QFETCH(TTarget, target);
        const int lines = 100000; // over 3 MiB
        const QByteArray all = StandInLines(1, lines, lines);
        QVERIFY(all.size() > 3 * TOutputEcho::Limit);
        TTargetStream to(target, FFolder->path());
        QVERIFY(to.Valid());
        qsizetype seen = 0;
        bool started = false;
        TProcessEnd end;
        {
            TRedirect redirect(STDOUT_FILENO, to.Fd());
            TProcess process;
            process.SetOnOutput([&](QByteArrayView Bytes) { seen += Bytes.size(); });
            started = StartStandIn(process, QByteArray("LINES ") + QByteArray::number(lines) + '\n');
            process.WaitForExit();
            end = process.End();
        }
        QVERIFY(started);
        QCOMPARE(end.ExitCode, 0);
        QCOMPARE(seen, all.size());
        const QByteArray copied = to.Received();
        if (target == TTarget::File) {
            QCOMPARE(copied.size(), 0);
            return;
        }
        // What the terminal could not take at once is dropped, so only the start is sure to be whole.
        const QByteArray notice = "Orvalune : la suite des messages n'est plus recopiée ici (1 Mo au plus).\n";
        QVERIFY2(copied.size() <= TOutputEcho::Limit + 1 + notice.size(), QByteArray::number(copied.size()));
        QVERIFY(copied.startsWith("vmex: ligne 1 sur 100000, décompilée\n"));
        QVERIFY2(copied.endsWith('\n' + notice), copied.right(200).constData());
        QCOMPARE(copied.count(notice), 1);
    }

    // A reader that does not read, a pipe nobody empties or a terminal paused, holds nothing up:
    // the event loop keeps running during the wait, and stopping ends the child as usual.
    void readerThatDoesNotReadHoldsNothingUp_data()
    {
        QTest::addColumn<TTarget>("target");
        QTest::newRow("pipe nobody reads") << TTarget::Pipe;
        QTest::newRow("terminal nobody reads") << TTarget::Terminal;
    }
    void readerThatDoesNotReadHoldsNothingUp()
    {
        QFETCH(TTarget, target);
        TTargetStream to(target, FFolder->path(), false);
        QVERIFY(to.Valid());
        qsizetype seen = 0;
        int ticksWhileRunning = 0;
        bool started = false;
        bool rescued = false;
        TProcessEnd end;
        {
            TWatchdog watchdog(to);
            TRedirect redirect(STDOUT_FILENO, to.Fd());
            TProcess process;
            // As the console's closing would: once well past what any pipe or terminal holds.
            process.SetOnOutput([&](QByteArrayView Bytes) {
                seen += Bytes.size();
                if (seen > 2 * TOutputEcho::Limit && !process.StopRequested())
                    process.Terminate(500);
            });
            QTimer ticks;
            QObject::connect(&ticks, &QTimer::timeout, [&] { ticksWhileRunning += process.Running(); });
            ticks.start(5);
            started = StartStandIn(process, "LINES 50000000\n");
            process.WaitForExit();
            end = process.End();
            rescued = watchdog.Done();
        }
        QVERIFY(started);
        QVERIFY2(!rescued, "the wait stood still until the reader read");
        QVERIFY(end.Stopped);
        QVERIFY(seen > 2 * TOutputEcho::Limit);
        QVERIFY(ticksWhileRunning > 0);
    }

    // Timers and posted events run during the wait: windows stay drawn.
    void waitRunsTheEventLoop()
    {
        TProcess process;
        QVERIFY(StartStandIn(process, "SLEEP 800\n"));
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
        TProcess process;
        QVERIFY(StartStandIn(process, "HANG\n"));
        const pid_t pid = pid_t(StandInPid());
        QVERIFY(pid > 0);
        QCOMPARE(::getpgid(pid), pid);
        QCOMPARE(::getsid(pid), pid);
        QVERIFY(::getsid(pid) != ::getsid(0));
        process.Terminate();
        process.WaitForExit();
    }

    // Stopping: asked first, ended for good after the grace for a child deaf to the asking; the
    // stop is noted.
    void terminateEndsTheChild_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<bool>("abnormal");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("description");
        QTest::newRow("hung: leaves when asked") << QByteArray("HANG\n") << false << 128 + SIGTERM << "";
        QTest::newRow("deaf to the asking: killed") << QByteArray("STUBBORN\n") << true << 0 << "signal 9, SIGKILL";
    }
    void terminateEndsTheChild()
    {
        QFETCH(QByteArray, map);
        TProcess process;
        QByteArray output;
        process.SetOnOutput([&](QByteArrayView Bytes) { output += Bytes; });
        QVERIFY(StartStandIn(process, map));
        QTRY_VERIFY_WITH_TIMEOUT(output.contains("en attente"), 20000);
        QVERIFY(!process.StopRequested());
        process.Terminate(500);
        process.WaitForExit();
        QVERIFY(process.StopRequested());
        const TProcessEnd end = process.End();
        QVERIFY(end.Stopped);
        QTEST(end.Abnormal, "abnormal");
        QTEST(end.ExitCode, "exitCode");
        QTEST(end.Description, "description");
    }

    // Terminate reaches what the child started too, and only once it ran.
    void terminateEndsTheWholeGroup()
    {
        TProcess process;
        QByteArray output;
        process.SetOnOutput([&](QByteArrayView Bytes) { output += Bytes; });
        QVERIFY(process.Start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sleep 300 & echo $!; wait")},
                              QString()));
        QTRY_VERIFY_WITH_TIMEOUT(output.endsWith('\n'), 20000);
        const qint64 grandchild = output.trimmed().toLongLong();
        QVERIFY(grandchild > 0);
        QVERIFY(!TestSupport::ProcessEnded(grandchild));
        process.Terminate();
        process.WaitForExit();
        QTRY_VERIFY_WITH_TIMEOUT(TestSupport::ProcessEnded(grandchild), 20000);
        // After the end there is nothing left to stop.
        process.Terminate();
        QVERIFY(process.StopRequested());
    }

    // What a child leaves running when it ends by itself ends with it: in its group, in a session
    // of its own, or orphaned, as long as it keeps the environment it was given; none is left a
    // zombie of ours, the program that adopts orphans.
    void leftoversEndWithTheChild_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("in the background") << "sleep 300 & echo $!";
        QTest::newRow("orphaned by a double start") << "( sleep 300 & echo $! ) &";
        QTest::newRow("in a session of its own") << "setsid sleep 300 & echo $!";
        QTest::newRow("in a session of its own, orphaned") << "( setsid sleep 300 & echo $! ) &";
    }
    void leftoversEndWithTheChild()
    {
        QFETCH(QString, script);
        TProcess::AdoptOrphans();
        TProcess process;
        QByteArray output;
        process.SetOnOutput([&](QByteArrayView Bytes) { output += Bytes; });
        // The child waits until its leftover is started, then ends with code 0.
        QVERIFY(process.Start(QStringLiteral("sh"), {QStringLiteral("-c"), script + QStringLiteral("\nsleep 0.2")},
                              QString()));
        process.WaitForExit();
        QCOMPARE(process.End().ExitCode, 0);
        QVERIFY(!process.End().Stopped);
        const qint64 leftover = output.trimmed().toLongLong();
        QVERIFY2(leftover > 0, output.constData());
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(leftover)), 20000);
    }

    void terminateAfterTheEndIsNoStop()
    {
        TProcess process;
        QVERIFY(StartStandIn(process, "NOTHING\n"));
        process.WaitForExit();
        process.Terminate();
        QVERIFY(!process.StopRequested());
        QVERIFY(!process.End().Stopped);
        QCOMPARE(process.End().ExitCode, 0);
    }

    void destroyingEndsAHungChild()
    {
        qint64 pid = 0;
        {
            TProcess process;
            QVERIFY(StartStandIn(process, "STUBBORN\n"));
            pid = StandInPid();
        }
        QVERIFY(pid > 0);
        QVERIFY(TestSupport::ProcessEnded(pid));
    }

    // Last: once the application has been told to quit, no event loop runs again in this program.
    void quittingDuringTheWaitEndsTheChildFirst()
    {
        TProcess process;
        QByteArray output;
        process.SetOnOutput([&](QByteArrayView Bytes) { output += Bytes; });
        QVERIFY(StartStandIn(process, "HANG\n"));
        // Once the child listens: a virtual machine still starting may die of the asking instead.
        QTimer quit;
        QObject::connect(&quit, &QTimer::timeout, [&] {
            if (output.contains("en attente"))
                QCoreApplication::exit(0);
        });
        quit.start(20);
        process.WaitForExit();
        QVERIFY(!process.Running());
        QCOMPARE(process.End().ExitCode, 128 + SIGTERM);
    }
};

ORVALUNE_GUILESS_TEST_MAIN(TestProcess)
#include "tst_process.moc"
