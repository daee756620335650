#pragma once
// Processes as the tests watch them, on a system with /proc.
#include <QtGlobal>
#include <functional>

namespace TestSupport {

// Gone, or a zombie nobody has reaped yet: either way it runs no more.
bool ProcessEnded(qint64 Pid);
// Runs Work in a child process, which then dies by SIGKILL, as a crash would, once Work is done;
// true when Work returned true.
bool DieAfter(const std::function<bool()>& Work);

}
