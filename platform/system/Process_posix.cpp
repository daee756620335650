#include "platform/system/Process.h"
#include "platform/system/OutputEcho.h"
#include "platform/system/ProcessChild.h"
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// "SIGTERM" for 15; empty for a number the system does not name.
QString SignalName(int Signal)
{
    const char* name = Signal > 0 ? ::sigabbrev_np(Signal) : nullptr;
    return name ? QStringLiteral("SIG") + QString::fromLatin1(name) : QString();
}

// The name of the variable that marks what a child and its descendants run.
constexpr char kMarkName[] = "ORVALUNE_RUN";

// What /proc says of a process.
struct TProcessStat {
    char State = 0;
    pid_t Parent = 0;
    pid_t Group = 0;
    pid_t Session = 0;
    quint64 StartTicks = 0;
};

bool ReadProcessStat(pid_t Pid, TProcessStat& Stat)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(Pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char line[1024];
    const ssize_t n = ::read(fd, line, sizeof line - 1);
    ::close(fd);
    if (n <= 0)
        return false;
    line[n] = '\0';
    // The name, in parentheses, may hold anything: the fields follow its last ")".
    const char* close = std::strrchr(line, ')');
    if (!close)
        return false;
    int parent = 0, group = 0, session = 0;
    unsigned long long start = 0;
    if (std::sscanf(close + 2, "%c %d %d %d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                    &Stat.State, &parent, &group, &session, &start)
        != 5)
        return false;
    Stat.Parent = parent;
    Stat.Group = group;
    Stat.Session = session;
    Stat.StartTicks = start;
    return true;
}

// Whether the environment the process started with holds Entry ("NAME=value"); only those of our
// own user can be read.
bool EnvironmentHolds(pid_t Pid, const QByteArray& Entry)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/environ", int(Pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    QByteArray environment(1, '\0');
    char buffer[4096];
    ssize_t n = 0;
    while (environment.size() < (1 << 20) && (n = ::read(fd, buffer, sizeof buffer)) > 0)
        environment.append(buffer, n);
    ::close(fd);
    environment.append('\0');
    return environment.contains('\0' + Entry + '\0');
}

// Our children, each thread's, where the system lists them (a subreaper's adopted ones among
// them); every process of the system where it does not.
std::vector<pid_t> ChildrenOrEveryProcess()
{
    std::vector<pid_t> found;
    const auto numbers = [&found](const char* Folder) {
        DIR* listing = ::opendir(Folder);
        if (!listing)
            return false;
        std::vector<long> names;
        while (const dirent* entry = ::readdir(listing)) {
            char* end = nullptr;
            const long number = std::strtol(entry->d_name, &end, 10);
            if (*end == '\0' && number > 0)
                names.push_back(number);
        }
        ::closedir(listing);
        found.assign(names.begin(), names.end());
        return true;
    };
    if (!numbers("/proc/self/task"))
        return {};
    const std::vector<pid_t> threads = found;
    found.clear();
    for (const pid_t thread : threads) {
        char path[64];
        std::snprintf(path, sizeof path, "/proc/self/task/%d/children", int(thread));
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            numbers("/proc");
            std::erase(found, ::getpid());
            return found;
        }
        QByteArray text;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, n);
        ::close(fd);
        for (const QByteArray& word : text.split(' '))
            if (const int pid = word.trimmed().toInt(); pid > 0)
                found.push_back(pid);
    }
    return found;
}

// How long output waits in its pipe before it is taken, at most (less when it comes fast); and
// how big a pipe we ask for, so that a child that writes fast is not held up meanwhile.
constexpr int kPaceMs = 20;
constexpr int kPipeBytes = 1 << 20;
constexpr qsizetype kChunk = 256 * 1024;

} // namespace

// The child leads a process group of its own, so that what it starts is signalled with it.
class TSystemChild final : public TProcess::TChild {
public:
    explicit TSystemChild(TProcess& Owner);
    ~TSystemChild() override;

    bool Start(const QString& Executable, const QStringList& Arguments, const QString& WorkingDirectory) override;
    void WaitForExit() override;
    void Terminate(int GraceMs) override;
    void EndNow(const QDeadlineTimer& Grace) override;
    bool Running() const override { return FProcess.state() != QProcess::NotRunning; }
    bool StopRequested() const override { return FStopRequested; }
    TProcessEnd End() const override;

private:
    // One of the child's two output channels: the pipe's end we read, and its copy for a person.
    struct TOutput {
        int Fd = -1;
        TStandardStream Stream = TStandardStream::Output;
        std::optional<TOutputEcho> Echo;
        std::unique_ptr<QSocketNotifier> Notifier;
        qsizetype PipeBytes = 0;
        // Since the last batch was taken, to know how fast output comes.
        QElapsedTimer SinceRead;
    };

    // Returns the number of bytes taken.
    qsizetype Read(TOutput& Output, qsizetype Limit);
    // Takes a batch, then waits before the next one as long as the pipe may fill a quarter.
    void ReadBatch(TOutput& Output);
    void Close(TOutput& Output);
    void SignalGroup(int Signal) const;
    // Ends every process the child left: those of its session or group, and those that carry its
    // mark in their environment, wherever they went.
    void EndDescendants() const;
    void Finished();

    QProcess FProcess;
    QTimer FKillTimer;
    QTimer FPaceTimer;
    TOutput FOutputs[2];
    // Reused for every read, so that a steady flow of output allocates nothing.
    QByteArray FBuffer;
    qint64 FGroup = 0;
    // When the child started, in the system's clock ticks since boot: what it started came later.
    quint64 FStartTicks = 0;
    // ORVALUNE_RUN=<value>, in the environment of the child and of what it starts.
    QByteArray FMark;
    bool FStopRequested = false;
};

TSystemChild::TSystemChild(TProcess& Owner) : TChild(Owner)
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
    FOutputs[0].Stream = TStandardStream::Output;
    FOutputs[1].Stream = TStandardStream::Error;
}

TSystemChild::~TSystemChild()
{
    FProcess.disconnect();
    if (Running()) {
        SignalGroup(SIGKILL);
        FProcess.waitForFinished(-1);
        EndDescendants();
    }
    for (TOutput& output : FOutputs) {
        Close(output);
        output.Notifier.reset();
    }
}

bool TSystemChild::Start(const QString& Executable, const QStringList& Arguments, const QString& WorkingDirectory)
{
    if (Running())
        return false;
    FProcess.setProgram(Executable);
    FProcess.setArguments(Arguments);
    FProcess.setWorkingDirectory(WorkingDirectory);
    static int runs = 0;
    FMark = QByteArray::number(::getpid()) + '-' + QByteArray::number(++runs);
    QProcessEnvironment environment = TProcess::ChildEnvironment(QProcessEnvironment::systemEnvironment());
    environment.insert(QString::fromLatin1(kMarkName), QString::fromLatin1(FMark));
    FProcess.setProcessEnvironment(environment);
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
        output.Echo.emplace(output.Stream);
        QObject::connect(output.Notifier.get(), &QSocketNotifier::activated, output.Notifier.get(),
                         [this, &output] { ReadBatch(output); });
    }
    if (!started) {
        for (TOutput& output : FOutputs)
            Close(output);
        return false;
    }
    FGroup = FProcess.processId();
    TProcessStat stat;
    FStartTicks = ReadProcessStat(pid_t(FGroup), stat) ? stat.StartTicks : 0;
    return true;
}

void TSystemChild::WaitForExit()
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

void TSystemChild::EndNow(const QDeadlineTimer& Grace)
{
    if (!Running())
        return;
    if (!FStopRequested) {
        FStopRequested = true;
        SignalGroup(SIGTERM);
    }
    if (!FProcess.waitForFinished(int(std::clamp<qint64>(Grace.remainingTime(), 0, INT_MAX)))) {
        SignalGroup(SIGKILL);
        FProcess.waitForFinished(-1);
    }
}

void TSystemChild::Terminate(int GraceMs)
{
    if (!Running())
        return;
    FStopRequested = true;
    SignalGroup(SIGTERM);
    FKillTimer.start(GraceMs);
}

TProcessEnd TSystemChild::End() const
{
    TProcessEnd end;
    end.Stopped = FStopRequested;
    end.Abnormal = FProcess.exitStatus() == QProcess::CrashExit;
    if (!end.Abnormal) {
        end.ExitCode = FProcess.exitCode();
        return end;
    }
    // Qt keeps the signal number as the exit code of a child that a signal ended.
    const int signal = FProcess.exitCode();
    const QString name = SignalName(signal);
    end.Description = name.isEmpty() ? QStringLiteral("signal %1").arg(signal)
                                     : QStringLiteral("signal %1, %2").arg(signal).arg(name);
    end.EndedBy = name.isEmpty() ? QStringLiteral("le signal %1").arg(signal)
                                 : QStringLiteral("le signal %1 (%2)").arg(signal).arg(name);
    return end;
}

void TSystemChild::ReadBatch(TOutput& Output)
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

qsizetype TSystemChild::Read(TOutput& Output, qsizetype Limit)
{
    qsizetype taken = 0;
    if (Output.Fd < 0)
        return taken;
    if (FBuffer.size() != kChunk)
        FBuffer.resize(kChunk);
    const TProcess::TOutputEvent& onOutput = OnOutput();
    const TProcess::TRoomEvent& onRoom = OnRoom();
    while (taken < Limit) {
        char* room = onRoom && onOutput ? onRoom(kChunk) : FBuffer.data();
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
            Output.Echo->Write(QByteArrayView(room, n));
        if (onOutput)
            onOutput(QByteArrayView(room, n));
        // Less than asked for: the pipe was empty then. What came since waits for the next
        // batch, rather than being chased a few bytes at a time.
        if (n < kChunk)
            break;
    }
    return taken;
}

void TSystemChild::Close(TOutput& Output)
{
    // The notifier may be the one whose signal runs now: it is only switched off here, and goes
    // with the next start or with this object.
    if (Output.Notifier)
        Output.Notifier->setEnabled(false);
    if (Output.Fd >= 0)
        ::close(Output.Fd);
    Output.Fd = -1;
    Output.Echo.reset();
}

void TSystemChild::SignalGroup(int Signal) const
{
    if (FGroup > 0)
        ::kill(-pid_t(FGroup), Signal);
}

void TSystemChild::EndDescendants() const
{
    if (FGroup <= 0)
        return;
    const QByteArray mark = QByteArray(kMarkName) + '=' + FMark;
    // Once ended, a process has no environment to tell it by: those ended are known by number.
    std::vector<pid_t> ended;
    // Each round ends what of the child is left: its group at once, and those of its descendants
    // that came to us, as to a subreaper, when their parent ended; what they started comes to us
    // in turn and is found by a later round. Bounded, should processes keep appearing.
    for (int round = 0; round < 100; ++round) {
        ::kill(-pid_t(FGroup), SIGKILL);
        std::vector<pid_t> living;
        for (const pid_t pid : ChildrenOrEveryProcess()) {
            TProcessStat stat;
            if (!ReadProcessStat(pid, stat))
                continue;
            const bool ours = stat.Session == FGroup || stat.Group == FGroup
                              || std::find(ended.begin(), ended.end(), pid) != ended.end()
                              || (stat.StartTicks >= FStartTicks && EnvironmentHolds(pid, mark));
            if (!ours)
                continue;
            if (stat.State == 'Z') {
                if (stat.Parent == ::getpid())
                    ::waitpid(pid, nullptr, WNOHANG);
                continue;
            }
            living.push_back(pid);
        }
        for (const pid_t pid : living) {
            ::kill(pid, SIGKILL);
            if (std::find(ended.begin(), ended.end(), pid) == ended.end())
                ended.push_back(pid);
        }
        // The group is gone once its last member is reaped, by us or by whoever adopted it.
        if (living.empty() && ::kill(-pid_t(FGroup), 0) != 0)
            return;
        ::usleep(round < 10 ? 1000 : 10000);
    }
}

void TSystemChild::Finished()
{
    // What the child wrote before it ended is all in the pipes now; what something it left
    // behind might still write is not waited for.
    for (TOutput& output : FOutputs) {
        Read(output, 4 * kPipeBytes);
        Close(output);
    }
    FPaceTimer.stop();
    FKillTimer.stop();
    // What the child left running goes with it, before anyone looks at what it wrote.
    EndDescendants();
    Exited();
}

std::unique_ptr<TProcess::TChild> TProcess::TChild::Make(TProcess& Owner)
{
    return std::make_unique<TSystemChild>(Owner);
}

bool TProcess::TChild::NamesItsFolder(const QString& Program)
{
    return Program.contains(u'/');
}

void TProcess::AdoptOrphans()
{
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
}
