#include "platform/system/Process.h"
#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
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

// Writes all of Data to Fd; false once the other end is gone. A closed pipe must not kill us
// with SIGPIPE: the signal is held back during the write and a pending one dropped.
bool WriteAll(int Fd, const QByteArray& Data)
{
    sigset_t pipe, previous;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &previous);
    bool written = true;
    for (qsizetype done = 0; done < Data.size();) {
        const ssize_t n = ::write(Fd, Data.constData() + done, size_t(Data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            written = false;
            break;
        }
        done += n;
    }
    if (!written && errno == EPIPE && !sigismember(&previous, SIGPIPE)) {
        const timespec now {0, 0};
        while (sigtimedwait(&pipe, nullptr, &now) == SIGPIPE) {}
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return written;
}

} // namespace

TProcess::TProcess()
{
    FProcess.setInputChannelMode(QProcess::ManagedInputChannel);
    FProcess.setStandardInputFile(QProcess::nullDevice());
    FProcess.setProcessChannelMode(QProcess::SeparateChannels);
    QObject::connect(&FProcess, &QProcess::readyReadStandardOutput, &FProcess,
                     [this] { ReadChannel(QProcess::StandardOutput); });
    QObject::connect(&FProcess, &QProcess::readyReadStandardError, &FProcess,
                     [this] { ReadChannel(QProcess::StandardError); });
    QObject::connect(&FProcess, &QProcess::finished, &FProcess, [this] { Finished(); });
    FKillTimer.setSingleShot(true);
    QObject::connect(&FKillTimer, &QTimer::timeout, &FKillTimer, [this] {
        if (Running())
            SignalGroup(SIGKILL);
    });
}

TProcess::~TProcess()
{
    FOnOutput = nullptr;
    if (Running()) {
        SignalGroup(SIGKILL);
        FProcess.waitForFinished(-1);
    }
    FProcess.disconnect();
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
    // In the child, before it runs the program: a session and group of its own, so that the whole
    // group can be ended and our terminal's signals do not reach it, and death with its parent.
    const pid_t parent = ::getpid();
    FProcess.setChildProcessModifier([parent] {
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
    FStopRequested = false;
    FGroup = 0;
    FOutDecoder.resetState();
    FErrDecoder.resetState();
    FProcess.start();
    if (!FProcess.waitForStarted(-1))
        return false;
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

void TProcess::ReadChannel(QProcess::ProcessChannel Channel)
{
    const bool out = Channel == QProcess::StandardOutput;
    const QByteArray data = out ? FProcess.readAllStandardOutput() : FProcess.readAllStandardError();
    if (data.isEmpty())
        return;
    bool& echo = out ? FEchoOut : FEchoErr;
    if (echo)
        echo = WriteAll(out ? STDOUT_FILENO : STDERR_FILENO, data);
    if (FOnOutput) {
        const QString text = (out ? FOutDecoder : FErrDecoder).decode(data);
        if (!text.isEmpty())
            FOnOutput(text);
    }
}

void TProcess::SignalGroup(int Signal) const
{
    if (FGroup > 0)
        ::kill(-pid_t(FGroup), Signal);
}

void TProcess::Finished()
{
    FKillTimer.stop();
    // What the child left running in its group goes with it once it was asked to stop.
    if (FStopRequested)
        SignalGroup(SIGKILL);
}
