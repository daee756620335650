#include "platform/system/Process.h"
#include "platform/core/WriteAll.h"
#include <QEventLoop>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The codeset is what follows the dot, up to a modifier: "fr_FR.UTF-8@euro".
bool IsUtf8Locale(const QString& Name)
{
    const qsizetype dot = Name.indexOf(u'.');
    if (dot < 0)
        return false;
    QString codeset = Name.mid(dot + 1);
    codeset.truncate(codeset.indexOf(u'@') < 0 ? codeset.size() : codeset.indexOf(u'@'));
    return codeset.compare(u"UTF-8", Qt::CaseInsensitive) == 0 || codeset.compare(u"utf8", Qt::CaseInsensitive) == 0;
}

QString ExecutableAt(const QString& Path)
{
    const QFileInfo file(Path);
    return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}

// Writes all of Data to a pipe; false once the other end is gone. A closed pipe must not kill us
// with SIGPIPE: the signal is held back during the write and a pending one dropped.
bool WriteToPipe(int Fd, const char* Data, qsizetype Size)
{
    sigset_t pipe, previous;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &previous);
    const bool written = WriteAll(Fd, Data, Size);
    if (!written && errno == EPIPE && !sigismember(&previous, SIGPIPE)) {
        const timespec now {0, 0};
        while (sigtimedwait(&pipe, nullptr, &now) == SIGPIPE) {}
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return written;
}

// How long output waits in its pipe before it is taken, at most (less when it comes fast); and
// how big a pipe we ask for, so that a child that writes fast is not held up meanwhile.
constexpr int kPaceMs = 20;
constexpr int kPipeBytes = 1 << 20;
constexpr qsizetype kChunk = 256 * 1024;

} // namespace

TProcess::TProcess()
{
    FProcess.setInputChannelMode(QProcess::ManagedInputChannel);
    FProcess.setStandardInputFile(QProcess::nullDevice());
    // The child's output goes to pipes of our own (see Start); Qt's channels stay empty.
    FProcess.setStandardOutputFile(QProcess::nullDevice());
    FProcess.setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(&FProcess, &QProcess::finished, &FProcess, [this] { Finished(); });
    FKillTimer.setSingleShot(true);
    QObject::connect(&FKillTimer, &QTimer::timeout, &FKillTimer, [this] {
        if (Running())
            SignalGroup(SIGKILL);
    });
    FPaceTimer.setSingleShot(true);
    FPaceTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FPaceTimer, &QTimer::timeout, &FPaceTimer, [this] {
        // Those not waited for are the ones whose output keeps coming.
        for (TOutput& output : FOutputs)
            if (output.Fd >= 0 && !output.Notifier->isEnabled())
                ReadBatch(output);
    });
    FOutputs[0].EchoFd = STDOUT_FILENO;
    FOutputs[1].EchoFd = STDERR_FILENO;
}

TProcess::~TProcess()
{
    FOnOutput = nullptr;
    FOnRoom = nullptr;
    FOnExit = nullptr;
    if (Running()) {
        SignalGroup(SIGKILL);
        FProcess.waitForFinished(-1);
    }
    FProcess.disconnect();
    for (TOutput& output : FOutputs) {
        Close(output);
        output.Notifier.reset();
    }
}

QProcessEnvironment TProcess::ChildEnvironment(const QProcessEnvironment& Parent)
{
    QProcessEnvironment child = Parent;
    // The first one set among these decides the character type.
    for (const QString& name : {QStringLiteral("LC_ALL"), QStringLiteral("LC_CTYPE"), QStringLiteral("LANG")}) {
        const QString value = Parent.value(name);
        if (value.isEmpty())
            continue;
        if (IsUtf8Locale(value))
            return child;
        child.insert(name == u"LC_ALL" ? name : QStringLiteral("LC_CTYPE"), QStringLiteral("C.UTF-8"));
        return child;
    }
    child.insert(QStringLiteral("LC_CTYPE"), QStringLiteral("C.UTF-8"));
    return child;
}

bool TProcess::Start(const QString& Program, const QStringList& Arguments, const QString& WorkingDirectory)
{
    if (FProcess.state() != QProcess::NotRunning)
        return false;
    // Resolved here so that the search is PATH only and a missing program is a plain failed start.
    const QString executable = Program.contains(u'/') ? ExecutableAt(Program)
                               : Program.isEmpty()    ? QString()
                                                      : QStandardPaths::findExecutable(Program);
    if (executable.isEmpty())
        return false;
    FProcess.setProgram(executable);
    FProcess.setArguments(Arguments);
    FProcess.setWorkingDirectory(WorkingDirectory);
    FProcess.setProcessEnvironment(ChildEnvironment(QProcessEnvironment::systemEnvironment()));
    for (TOutput& output : FOutputs) {
        Close(output);
        output.Notifier.reset();
    }
    int pipes[2][2];
    if (::pipe2(pipes[0], O_CLOEXEC) != 0)
        return false;
    if (::pipe2(pipes[1], O_CLOEXEC) != 0) {
        ::close(pipes[0][0]);
        ::close(pipes[0][1]);
        return false;
    }
    // In the child, before it runs the program: its output into our pipes, a session and group
    // of its own, so that the whole group can be ended and our terminal's signals do not reach
    // it, and death with its parent.
    const pid_t parent = ::getpid();
    const int out = pipes[0][1], err = pipes[1][1];
    FProcess.setChildProcessModifier([parent, out, err] {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
    FStopRequested = false;
    FGroup = 0;
    FProcess.start();
    const bool started = FProcess.waitForStarted(-1);
    for (int i = 0; i < 2; ++i) {
        ::close(pipes[i][1]);
        TOutput& output = FOutputs[i];
        output.Fd = pipes[i][0];
        ::fcntl(output.Fd, F_SETFL, ::fcntl(output.Fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(output.Fd, F_SETPIPE_SZ, kPipeBytes);
        output.Notifier = std::make_unique<QSocketNotifier>(output.Fd, QSocketNotifier::Read);
        output.PipeBytes = std::max(1, ::fcntl(output.Fd, F_GETPIPE_SZ));
        output.SinceRead.invalidate();
        QObject::connect(output.Notifier.get(), &QSocketNotifier::activated, output.Notifier.get(),
                         [this, &output] { ReadBatch(output); });
    }
    if (!started) {
        for (TOutput& output : FOutputs)
            Close(output);
        return false;
    }
    FGroup = FProcess.processId();
    return true;
}

void TProcess::WaitForExit()
{
    if (!Running())
        return;
    QEventLoop loop;
    QObject::connect(&FProcess, &QProcess::finished, &loop, &QEventLoop::quit);
    loop.exec();
    if (!Running())
        return;
    // The loop was ended from outside: the application is quitting, and no other loop will run.
    SignalGroup(SIGTERM);
    if (!FProcess.waitForFinished(2000)) {
        SignalGroup(SIGKILL);
        FProcess.waitForFinished(-1);
    }
}

void TProcess::Terminate(int GraceMs)
{
    if (!Running())
        return;
    FStopRequested = true;
    SignalGroup(SIGTERM);
    FKillTimer.start(GraceMs);
}

bool TProcess::Running() const
{
    return FProcess.state() != QProcess::NotRunning;
}

int TProcess::ExitCode() const
{
    return Crashed() ? 0 : FProcess.exitCode();
}

bool TProcess::Crashed() const
{
    return FProcess.exitStatus() == QProcess::CrashExit;
}

int TProcess::ExitSignal() const
{
    // Qt keeps the signal number as the exit code of a child that a signal ended.
    return Crashed() ? FProcess.exitCode() : 0;
}

qint64 TProcess::ProcessId() const
{
    return FProcess.processId();
}

QString TProcess::SignalName(int Signal)
{
    const char* name = Signal > 0 ? ::sigabbrev_np(Signal) : nullptr;
    return name ? QStringLiteral("SIG") + QString::fromLatin1(name) : QString();
}

void TProcess::ReadBatch(TOutput& Output)
{
    const qint64 since = Output.SinceRead.isValid() ? Output.SinceRead.nsecsElapsed() : qint64(kPaceMs) * 1000000;
    Output.SinceRead.start();
    const qsizetype taken = Read(Output, 4 * kPipeBytes);
    if (Output.Fd < 0)
        return;
    // Nothing came: the next output is waited for. Output keeps coming: it is taken at the
    // next pace, read then without waiting to be told.
    Output.Notifier->setEnabled(taken == 0);
    if (taken == 0)
        return;
    // Whatever comes next waits a little, to be taken with what follows it; at the pace it came
    // so far, the pipe fills a quarter meanwhile at most.
    const qint64 quarterNs = since * (Output.PipeBytes / 4) / taken;
    const int waitMs = int(std::clamp<qint64>(quarterNs / 1000000, 1, kPaceMs));
    if (!FPaceTimer.isActive() || FPaceTimer.remainingTime() > waitMs)
        FPaceTimer.start(waitMs);
}

qsizetype TProcess::Read(TOutput& Output, qsizetype Limit)
{
    qsizetype taken = 0;
    if (Output.Fd < 0)
        return taken;
    if (FBuffer.size() != kChunk)
        FBuffer.resize(kChunk);
    while (taken < Limit) {
        char* room = FOnRoom && FOnOutput ? FOnRoom(kChunk) : FBuffer.data();
        const ssize_t n = ::read(Output.Fd, room, size_t(kChunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0 || errno != EAGAIN)
                Close(Output);
            return taken;
        }
        taken += n;
        if (Output.Echo)
            Output.Echo = WriteToPipe(Output.EchoFd, room, n);
        if (FOnOutput)
            FOnOutput(QByteArrayView(room, n));
        // Less than asked for: the pipe was empty then. What came since waits for the next
        // batch, rather than being chased a few bytes at a time.
        if (n < kChunk)
            break;
    }
    return taken;
}

void TProcess::Close(TOutput& Output)
{
    // The notifier may be the one whose signal runs now: it is only switched off here, and goes
    // with the next start or with this object.
    if (Output.Notifier)
        Output.Notifier->setEnabled(false);
    if (Output.Fd >= 0)
        ::close(Output.Fd);
    Output.Fd = -1;
}

void TProcess::SignalGroup(int Signal) const
{
    if (FGroup > 0)
        ::kill(-pid_t(FGroup), Signal);
}

void TProcess::Finished()
{
    // What the child wrote before it ended is all in the pipes now; what something it left
    // behind might still write is not waited for.
    for (TOutput& output : FOutputs) {
        Read(output, 4 * kPipeBytes);
        Close(output);
    }
    FPaceTimer.stop();
    FKillTimer.stop();
    // What the child left running in its group goes with it once it was asked to stop.
    if (FStopRequested)
        SignalGroup(SIGKILL);
    if (FOnExit)
        FOnExit();
}
