#pragma once
// Starts a program as the shell's execute does: a bare name found on PATH, an argument vector
// passed as it is (never through a shell), a working directory. The child reads nothing, and its
// output is read as it comes: handed to OnOutput, and copied to our own standard output and error
// where a person watches them on a terminal (see TOutputEcho). What the child starts goes with it:
// stopping the child stops them too, and whatever of them is left when the child ends ends with it.
// The child is ended if this object goes before it has ended, and it does not outlive our process.
//
// Output is taken in batches, at most every few milliseconds, from large pipes: a child that
// writes line by line does not wake us for every line, and one that writes fast is taken from
// often enough that its pipe does not fill and hold it up.
#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// How a child ended.
struct TProcessEnd {
    // Terminate had asked it to end while it ran.
    bool Stopped = false;
    // The system ended it, rather than the child exiting.
    bool Abnormal = false;
    // The code it exited with; 0 when it ended abnormally.
    int ExitCode = 0;
    // When it ended abnormally, how, in the system's terms: briefly ("signal 9, SIGKILL"), and as
    // what ended it, to follow "arrêté par" ("le signal 9 (SIGKILL)").
    QString Description;
    QString EndedBy;
};

class TProcess {
public:
    // Output as it comes, from either channel: the bytes as the child wrote them (UTF-8, see
    // ChildEnvironment), a piece of a line or many lines. The view is valid only during the call.
    using TOutputEvent = std::function<void(QByteArrayView Bytes)>;
    // Where output is read to, when set: room for at least Size bytes in the receiver's own
    // buffer, so that output is not copied once more on its way; OnOutput then gets the bytes
    // read there. The room serves until OnOutput returns.
    using TRoomEvent = std::function<char*(qsizetype Size)>;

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
    // Asks the child, and what it started, to end; ends them for good after GraceMs unless the
    // child has ended by then. Nothing when the child is not running.
    void Terminate(int GraceMs = 2000);
    // The same, without the event loop, for a program that is ending: asked to end (unless it was
    // already), then ended for good once Grace has passed; returns once the child has ended.
    void EndNow(const QDeadlineTimer& Grace);

    bool Running() const;
    // Terminate was called while the child ran.
    bool StopRequested() const;
    // How the child ended, once it has.
    TProcessEnd End() const;

    void SetOnOutput(TOutputEvent Value) { FOnOutput = std::move(Value); }
    void SetOnRoom(TRoomEvent Value) { FOnRoom = std::move(Value); }
    // Once the child has ended, however it ends, and all its output has been handed on. The
    // process object must outlive the call.
    using TExitEvent = std::function<void()>;
    void SetOnExit(TExitEvent Value) { FOnExit = std::move(Value); }

    // Arguments go out as UTF-8; a child whose locale would decode them otherwise gets a UTF-8
    // character type, and nothing else changes.
    static QProcessEnvironment ChildEnvironment(const QProcessEnvironment& Parent);

    // Makes this program the one that inherits what its children's descendants leave behind when
    // their own parent ends (Linux: a child subreaper), rather than the system's first process,
    // so that nothing of a run escapes its end. Windows keeps a child's descendants in its job.
    static void AdoptOrphans();

private:
    // The system's side: the running child, its pipes and the pacing of their reading
    // (ProcessChild.h), and the class of each system's that is one.
    class TChild;
    friend class TSystemChild;

    TOutputEvent FOnOutput;
    TRoomEvent FOnRoom;
    TExitEvent FOnExit;
    std::unique_ptr<TChild> FChild;
};
