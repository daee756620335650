#pragma once
// Starts a program as the shell's execute does: a bare name found on PATH, an argument vector
// passed as it is (never through a shell), a working directory, and the child writing to our own
// console. The child is killed if this object goes before it has ended.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class TProcess {
public:
    TProcess();
    ~TProcess();
    TProcess(const TProcess&) = delete;
    TProcess& operator=(const TProcess&) = delete;

    // WorkingDirectory empty: our current folder. False when the program is not found, the
    // folder is unusable or the system refuses to run it.
    bool Start(const QString& Program, const QStringList& Arguments, const QString& WorkingDirectory);
    // Blocks the calling thread until the child ends, however it ends.
    void WaitForExit();
    int ExitCode() const;
    bool Crashed() const;
    qint64 ProcessId() const;

    // Arguments go out as UTF-8; a child whose locale would decode them otherwise gets a UTF-8
    // character type, and nothing else changes.
    static QProcessEnvironment ChildEnvironment(const QProcessEnvironment& Parent);

private:
    QProcess FProcess;
};
