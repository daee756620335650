#pragma once
// Starts a program as the shell's execute does: a bare name found on PATH, an argument vector
// passed as it is (never through a shell), a working directory. The child leads a process group
// of its own, reads nothing, and its output is read as it comes: handed to OnOutput and copied to
// our own standard output and error. Its group is killed if this object goes before it has ended,
// and the child itself if our process dies.
//
// Output is taken in batches, at most every few milliseconds, from large pipes: a child that
// writes line by line does not wake us for every line, and one that writes fast is taken from
// often enough that its pipe does not fill and hold it up.
#include <QByteArrayView>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QSocketNotifier;

class TProcess {
public:
    // Output as it comes, from either channel: the bytes as the child wrote them (UTF-8, see
    // ChildEnvironment), a piece of a line or many lines. The view is valid only during the call.
    using TOutputEvent = std::function<void(QByteArrayView Bytes)>;

    TProcess();
    ~TProcess();
    TProcess(const TProcess&) = delete;
    TProcess& operator=(const TProcess&) = delete;

    // WorkingDirectory empty: our current folder. False when the program is not found, the
    // folder is unusable or the system refuses to run it.
    bool Start(const QString& Program, const QStringList& Arguments, const QString& WorkingDirectory);
    // Returns when the child has ended, however it ends, without a time limit. The event loop runs
    // meanwhile, so windows are drawn and output is handed on; when the application quits during
    // the wait, the child is ended first.
    void WaitForExit();
    // Asks the child's whole group to end (SIGTERM), then ends it for good (SIGKILL) after GraceMs
    // unless the child has ended by then. Nothing when the child is not running.
    void Terminate(int GraceMs = 2000);

    bool Running() const;
    // Terminate was called while the child ran.
    bool StopRequested() const { return FStopRequested; }
    // The code it exited with; 0 when a signal ended it.
    int ExitCode() const;
    // Ended by a signal, and which one (0 when it exited).
    bool Crashed() const;
    int ExitSignal() const;
    qint64 ProcessId() const;

    const TOutputEvent& OnOutput() const { return FOnOutput; }
    void SetOnOutput(TOutputEvent Value) { FOnOutput = std::move(Value); }
    // Where output is read to, when set: room for at least Size bytes in the receiver's own
    // buffer, so that output is not copied once more on its way; OnOutput then gets the bytes
    // read there. The room serves until OnOutput returns.
    using TRoomEvent = std::function<char*(qsizetype Size)>;
    void SetOnRoom(TRoomEvent Value) { FOnRoom = std::move(Value); }
    // Once the child has ended, however it ends, and all its output has been handed on. The
    // process object must outlive the call.
    using TExitEvent = std::function<void()>;
    void SetOnExit(TExitEvent Value) { FOnExit = std::move(Value); }

    // "SIGTERM" for 15; empty for a number the system does not name.
    static QString SignalName(int Signal);

    // Arguments go out as UTF-8; a child whose locale would decode them otherwise gets a UTF-8
    // character type, and nothing else changes.
    static QProcessEnvironment ChildEnvironment(const QProcessEnvironment& Parent);

private:
    // One of the child's two output channels: the pipe's end we read, and where it is copied.
    struct TOutput {
        int Fd = -1;
        int EchoFd = -1;
        bool Echo = true;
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
    void Finished();

    QProcess FProcess;
    QTimer FKillTimer;
    QTimer FPaceTimer;
    TOutput FOutputs[2];
    // Reused for every read, so that a steady flow of output allocates nothing.
    QByteArray FBuffer;
    TOutputEvent FOnOutput;
    TRoomEvent FOnRoom;
    TExitEvent FOnExit;
    qint64 FGroup = 0;
    bool FStopRequested = false;
};
