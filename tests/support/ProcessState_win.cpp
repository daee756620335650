#include "tests/support/ProcessState.h"
#include <windows.h>

namespace TestSupport {

bool ProcessEnded(qint64 Pid, int WithinMs)
{
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, DWORD(Pid));
    if (!process)
        return true;
    const bool ended = ::WaitForSingleObject(process, DWORD(WithinMs)) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

}
