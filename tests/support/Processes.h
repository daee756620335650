#pragma once
// Processes as the tests watch them and end them, on a POSIX system.
#include "tests/support/ProcessState.h"
#include <functional>

namespace TestSupport {

// Runs Work in a child process, which then dies by SIGKILL, as a crash would, once Work is done;
// true when Work returned true.
bool DieAfter(const std::function<bool()>& Work);

}
