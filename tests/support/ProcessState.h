#pragma once
// Whether a process that a test did not start itself (the stand-in's, by the pid it recorded)
// still runs.
#include <QtGlobal>

namespace TestSupport {

// True once the process runs no more (gone, or ended and not yet reaped), waiting up to WithinMs.
bool ProcessEnded(qint64 Pid, int WithinMs = 0);

}
