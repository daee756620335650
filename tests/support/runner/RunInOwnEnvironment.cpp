// Runs a command in the environment of a test program (tests/support/TestEnvironment.h), for the
// tests that are scripts: RunInOwnEnvironment COMMAND [ARGUMENT...]. On the xcb platform the
// command gets an X server of its own, as a test program does. Ends with the command's exit code,
// or 128 plus the signal that ended it.
#include "tests/support/PrivateDisplay.h"
#include "tests/support/TestEnvironment.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s COMMAND [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/orvalune-test-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    const QString home = QFile::decodeName(folder);
    int status = 0;
    {
        TestSupport::SetOwnEnvironment(home);
        const TestSupport::TPrivateDisplay display(TestSupport::kTestScreen, home);
        const pid_t command = ::fork();
        if (command == 0) {
            ::execvp(argv[1], argv + 1);
            std::fprintf(stderr, "%s: %s\n", argv[1], std::strerror(errno));
            ::_exit(127);
        }
        while (command > 0 && ::waitpid(command, &status, 0) < 0 && errno == EINTR) {}
        if (command < 0)
            status = 127 << 8;
    }
    QDir(home).removeRecursively();
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}
