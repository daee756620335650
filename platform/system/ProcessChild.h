#pragma once
// The system's side of TProcess: the running child, its pipes and the reading of its output, one
// for each system (Process_posix.cpp, Process_win.cpp). TProcess itself, written once
// (Process.cpp), is the facade over it.
#include "platform/system/Process.h"

class TProcess::TChild {
public:
    // This system's child, for Owner.
    static std::unique_ptr<TChild> Make(TProcess& Owner);
    // Whether a program's name says where it lies, rather than a name to look for on PATH.
    static bool NamesItsFolder(const QString& Program);

    virtual ~TChild() = default;
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    virtual bool Start(const QString& Executable, const QStringList& Arguments, const QString& WorkingDirectory) = 0;
    virtual void WaitForExit() = 0;
    virtual void Terminate(int GraceMs) = 0;
    virtual void EndNow(const QDeadlineTimer& Grace) = 0;
    virtual bool Running() const = 0;
    virtual bool StopRequested() const = 0;
    virtual TProcessEnd End() const = 0;

protected:
    explicit TChild(TProcess& Owner) : FOwner(Owner) {}
    // The owner's events, which the child raises.
    const TOutputEvent& OnOutput() const { return FOwner.FOnOutput; }
    const TRoomEvent& OnRoom() const { return FOwner.FOnRoom; }
    void Exited() const
    {
        if (FOwner.FOnExit)
            FOwner.FOnExit();
    }

private:
    TProcess& FOwner;
};
