#include "platform/system/OutputEcho.h"
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

qintptr TOutputEcho::OpenTerminal(TStandardStream Stream)
{
    const int stream = Stream == TStandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
    char name[PATH_MAX];
    if (!::isatty(stream) || ::ttyname_r(stream, name, sizeof name) != 0)
        return NoTerminal;
    // An open file of our own: made non-blocking, the one we share with the shell that started us
    // would fail the shell's own reads and writes too.
    const int terminal = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    return terminal < 0 ? NoTerminal : terminal;
}

qsizetype TOutputEcho::WriteAtOnce(qintptr Terminal, const char* Data, qsizetype Size)
{
    for (;;) {
        const ssize_t written = ::write(int(Terminal), Data, size_t(Size));
        if (written >= 0)
            return written;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        if (errno != EINTR)
            return -1;
    }
}

void TOutputEcho::CloseTerminal(qintptr Terminal)
{
    ::close(int(Terminal));
}
