#include "platform/system/Process.h"
#include "platform/system/OutputEcho.h"
#include "platform/system/ProcessChild.h"
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QStringDecoder>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <windows.h>

namespace {

// The exit code the job's processes get when we end them.
constexpr UINT kEndedByUs = 0x4F52; // "OR"

// The codes of the system's exceptions that end a program, as the system names them.
QString ExceptionName(DWORD Code)
{
    switch (Code) {
    case 0xC0000005: return QStringLiteral("STATUS_ACCESS_VIOLATION");
    case 0xC000001D: return QStringLiteral("STATUS_ILLEGAL_INSTRUCTION");
    case 0xC0000094: return QStringLiteral("STATUS_INTEGER_DIVIDE_BY_ZERO");
    case 0xC00000FD: return QStringLiteral("STATUS_STACK_OVERFLOW");
    case 0xC000013A: return QStringLiteral("STATUS_CONTROL_C_EXIT");
    case 0xC0000409: return QStringLiteral("STATUS_STACK_BUFFER_OVERRUN");
    default: return QString();
    }
}

// Asks the process's windows to close, as a user closing them would. False when it has none: a
// program without windows (java at a console) cannot be asked anything.
bool AskWindowsToClose(DWORD ProcessId)
{
    struct TAsking {
        DWORD ProcessId;
        bool Asked;
    } asking {ProcessId, false};
    ::EnumWindows(
        [](HWND Window, LPARAM Data) -> BOOL {
            auto* asking = reinterpret_cast<TAsking*>(Data);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(Window, &owner);
            if (owner == asking->ProcessId && ::IsWindowVisible(Window)) {
                ::PostMessageW(Window, WM_CLOSE, 0, 0);
                asking->Asked = true;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&asking));
    return asking.Asked;
}

constexpr qsizetype kChunk = 256 * 1024;

} // namespace

// The child and what it starts run in a job object of their own: ending the job ends them all,
// and closing it (our process ending, however it ends) does too.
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
    void Take(QProcess::ProcessChannel Channel);
    void EndJob();
    void CloseJob();
    void Finished();

    QProcess FProcess;
    QTimer FKillTimer;
    HANDLE FJob = nullptr;
    // Filled by the system when the child is created, kept by QProcess while the child runs.
    PROCESS_INFORMATION* FCreated = nullptr;
    std::optional<TOutputEcho> FEcho[2];
    // Java writes to a pipe in the system's ANSI code page, not in UTF-8 as the receivers take
    // it; a character cut between two reads is held until the next.
    std::optional<QStringDecoder> FDecoder[2];
    QByteArray FBuffer;
    bool FStopRequested = false;
    bool FEndedByUs = false;
};

TSystemChild::TSystemChild(TProcess& Owner) : TChild(Owner)
{
    FProcess.setProcessChannelMode(QProcess::SeparateChannels);
    FProcess.setStandardInputFile(QProcess::nullDevice());
    QObject::connect(&FProcess, &QProcess::readyReadStandardOutput, &FProcess,
                     [this] { Take(QProcess::StandardOutput); });
    QObject::connect(&FProcess, &QProcess::readyReadStandardError, &FProcess,
                     [this] { Take(QProcess::StandardError); });
    QObject::connect(&FProcess, &QProcess::finished, &FProcess, [this] { Finished(); });
    FKillTimer.setSingleShot(true);
    QObject::connect(&FKillTimer, &QTimer::timeout, &FKillTimer, [this] {
        if (Running())
            EndJob();
    });
    // Suspended until it is in the job, so that nothing it starts escapes it; without a console
    // of its own, whether or not we have one: its output comes through our pipes.
    FProcess.setCreateProcessArgumentsModifier([this](QProcess::CreateProcessArguments* Arguments) {
        Arguments->flags |= CREATE_SUSPENDED | CREATE_NO_WINDOW;
        Arguments->flags &= ~DWORD(CREATE_NEW_CONSOLE);
        FCreated = Arguments->processInformation;
    });
}

TSystemChild::~TSystemChild()
{
    if (Running()) {
        EndJob();
        FProcess.waitForFinished(-1);
    }
    FProcess.disconnect();
    CloseJob();
}

bool TSystemChild::Start(const QString& Executable, const QStringList& Arguments, const QString& WorkingDirectory)
{
    if (Running())
        return false;
    CloseJob();
    FJob = ::CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!FJob || !::SetInformationJobObject(FJob, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        CloseJob();
        return false;
    }
    FProcess.setProgram(Executable);
    FProcess.setArguments(Arguments);
    FProcess.setWorkingDirectory(WorkingDirectory);
    FProcess.setProcessEnvironment(TProcess::ChildEnvironment(QProcessEnvironment::systemEnvironment()));
    FStopRequested = false;
    FEndedByUs = false;
    FCreated = nullptr;
    FEcho[0].emplace(TStandardStream::Output);
    FEcho[1].emplace(TStandardStream::Error);
    FDecoder[0].emplace(QStringConverter::System);
    FDecoder[1].emplace(QStringConverter::System);
    FProcess.start();
    if (!FProcess.waitForStarted(-1) || !FCreated) {
        FEcho[0].reset();
        FEcho[1].reset();
        CloseJob();
        return false;
    }
    if (!::AssignProcessToJobObject(FJob, FCreated->hProcess) || ::ResumeThread(FCreated->hThread) == DWORD(-1)) {
        ::TerminateProcess(FCreated->hProcess, kEndedByUs);
        FProcess.waitForFinished(-1);
        CloseJob();
        return false;
    }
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
    if (!AskWindowsToClose(DWORD(FProcess.processId())) || !FProcess.waitForFinished(2000))
        EndJob();
    FProcess.waitForFinished(-1);
}

void TSystemChild::Terminate(int GraceMs)
{
    if (!Running())
        return;
    FStopRequested = true;
    if (AskWindowsToClose(DWORD(FProcess.processId())))
        FKillTimer.start(GraceMs);
    else
        EndJob();
}

void TSystemChild::EndNow(const QDeadlineTimer& Grace)
{
    if (!Running())
        return;
    if (!FStopRequested) {
        FStopRequested = true;
        if (!AskWindowsToClose(DWORD(FProcess.processId())))
            EndJob();
    }
    if (!FProcess.waitForFinished(int(std::clamp<qint64>(Grace.remainingTime(), 0, INT_MAX))))
        EndJob();
    FProcess.waitForFinished(-1);
}

TProcessEnd TSystemChild::End() const
{
    TProcessEnd end;
    end.Stopped = FStopRequested;
    const DWORD code = DWORD(FProcess.exitCode());
    if (FEndedByUs && code == kEndedByUs) {
        end.Abnormal = true;
        end.Description = QStringLiteral("fin forcée par Orvalune");
        end.EndedBy = QStringLiteral("Orvalune");
        return end;
    }
    // Codes from 0xC0000000 on are the system's errors: an exception the program did not handle.
    if (code >= 0xC0000000) {
        const QString number = QStringLiteral("0x%1").arg(code, 8, 16, QLatin1Char('0')).toUpper().replace(u'X', u'x');
        const QString name = ExceptionName(code);
        end.Abnormal = true;
        end.Description = name.isEmpty() ? QStringLiteral("exception %1").arg(number)
                                         : QStringLiteral("exception %1, %2").arg(number, name);
        end.EndedBy = name.isEmpty() ? QStringLiteral("l'exception %1").arg(number)
                                     : QStringLiteral("l'exception %1 (%2)").arg(number, name);
        return end;
    }
    end.ExitCode = int(code);
    return end;
}

void TSystemChild::Take(QProcess::ProcessChannel Channel)
{
    FProcess.setReadChannel(Channel);
    const int index = Channel == QProcess::StandardOutput ? 0 : 1;
    std::optional<TOutputEcho>& echo = FEcho[index];
    QStringDecoder& decoder = *FDecoder[index];
    const TProcess::TOutputEvent& onOutput = OnOutput();
    const TProcess::TRoomEvent& onRoom = OnRoom();
    if (FBuffer.size() != kChunk)
        FBuffer.resize(kChunk);
    while (FProcess.bytesAvailable() > 0) {
        const qint64 n = FProcess.read(FBuffer.data(), kChunk);
        if (n <= 0)
            break;
        const QString decoded = decoder.decode(QByteArrayView(FBuffer.constData(), n));
        const QByteArray text = decoded.toUtf8();
        if (text.isEmpty())
            continue;
        const char* bytes = text.constData();
        if (onRoom && onOutput) {
            char* room = onRoom(text.size());
            std::memcpy(room, text.constData(), size_t(text.size()));
            bytes = room;
        }
        if (echo)
            echo->Write(QByteArrayView(bytes, text.size()));
        if (onOutput)
            onOutput(QByteArrayView(bytes, text.size()));
    }
}

void TSystemChild::EndJob()
{
    if (FJob && ::TerminateJobObject(FJob, kEndedByUs))
        FEndedByUs = true;
}

void TSystemChild::CloseJob()
{
    if (FJob)
        ::CloseHandle(FJob);
    FJob = nullptr;
}

void TSystemChild::Finished()
{
    // QProcess has read the pipes to their end before it says the child ended.
    Take(QProcess::StandardOutput);
    Take(QProcess::StandardError);
    FEcho[0].reset();
    FEcho[1].reset();
    FKillTimer.stop();
    FCreated = nullptr;
    // What the child left running in its job goes with it.
    if (FJob)
        ::TerminateJobObject(FJob, kEndedByUs);
    Exited();
}

std::unique_ptr<TProcess::TChild> TProcess::TChild::Make(TProcess& Owner)
{
    return std::make_unique<TSystemChild>(Owner);
}

bool TProcess::TChild::NamesItsFolder(const QString& Program)
{
    return Program.contains(u'/') || Program.contains(u'\\') || Program.contains(u':');
}

void TProcess::AdoptOrphans()
{
    // The job object holds every descendant of a child: none escapes its end.
}
