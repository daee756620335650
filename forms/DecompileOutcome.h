#pragma once
// How the decompiler ended and what the user is told of a run that must not move its result.
#include "platform/system/Process.h"
#include <QString>

// How the decompiler ended: stopped at the user's request (its console closed), exited with a
// code, or ended abnormally.
using TDecompilerEnd = TProcessEnd;

// The result file after the run. Absent also when the file from before the start was left as it was.
enum class TResultState { Absent, Empty, Written };

// What becomes of a result that is not moved: left where the decompiler wrote it, for the user to
// read, or removed (a run that was stopped, or one whose older result takes its name back).
enum class TResultFate { Kept, Removed };

// "code de sortie 3"; for an abnormal end, the system's brief description ("signal 9, SIGKILL").
QString ExitStatusText(const TDecompilerEnd& End);
// The console's last line, saying how the decompiler ended.
QString EndLineText(const TDecompilerEnd& End);
// The error text of a run that moves nothing: a decompiler stopped, ended abnormally or with a
// non-zero code, or no result or an empty one. Empty when the result may be moved.
QString FailureText(const TDecompilerEnd& End, TResultState Result, const QString& ResultName,
                    TResultFate Fate = TResultFate::Kept);
