#include "tests/support/Processes.h"
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

bool DieAfter(const std::function<bool()>& Work)
{
    int done[2];
    if (::pipe(done) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::close(done[0]);
        const char said = Work() ? 'y' : 'n';
        (void)!::write(done[1], &said, 1);
        for (;;)
            ::pause();
    }
    ::close(done[1]);
    char said = 0;
    const bool told = ::read(done[0], &said, 1) == 1;
    ::close(done[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return told && said == 'y';
}

}
