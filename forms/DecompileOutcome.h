#pragma once
// How the decompiler ended and what the user is told of a run that must not move its result.
#include <QString>

struct TDecompilerEnd {
    bool Stopped = false;   // ended at the user's request, its console closed
    bool Signalled = false; // ended by a signal rather than by exiting
    int Code = 0;           // the exit code, or the signal's number
    QString SignalName;     // "SIGKILL"; empty when the system names none
};

// The result file after the run. Absent also when the file from before the start was left as it was.
enum class TResultState { Absent, Empty, Written };

// "code de sortie 3", "signal 9, SIGKILL".
QString ExitStatusText(const TDecompilerEnd& End);
// The console's last line, saying how the decompiler ended.
QString EndLineText(const TDecompilerEnd& End);
// The error text of a run that moves nothing: a decompiler stopped, ended by a signal or with a
// non-zero code, or no result or an empty one. Empty when the result may be moved.
QString FailureText(const TDecompilerEnd& End, TResultState Result, const QString& ResultName);
