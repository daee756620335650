#include "tests/support/PrivateDisplay.h"
#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

TPrivateDisplay::TPrivateDisplay(QSize Screen, const QString& LogFolder)
{
    // Without a platform named, Qt takes xcb.
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith(QLatin1String("xcb")))
        return;
    const QByteArray log = QFile::encodeName(LogFolder + QStringLiteral("/xvfb.log"));
    const QByteArray geometry = QByteArray::number(Screen.width()) + 'x' + QByteArray::number(Screen.height()) + "x24";
    // The server writes its display number there once it takes connections; it picks a free one
    // itself, so that test programs running side by side never race for one.
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        std::perror("test display: pipe");
        std::abort();
    }
    const pid_t parent = ::getpid();
    FServer = ::fork();
    if (FServer == 0) {
        // Only calls that are safe between fork and exec.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
        if (ready[1] == 3)
            ::fcntl(3, F_SETFD, 0);
        else
            ::dup2(ready[1], 3);
        const int output = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (output >= 0) {
            ::dup2(output, STDOUT_FILENO);
            ::dup2(output, STDERR_FILENO);
        }
        ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", geometry.constData(), "-dpi", "96", "-nolisten",
                 "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    QByteArray number;
    if (FServer > 0) {
        pollfd wait {ready[0], POLLIN, 0};
        char c = 0;
        while (!number.endsWith('\n') && ::poll(&wait, 1, 30000) > 0 && ::read(ready[0], &c, 1) == 1)
            number += c;
    }
    ::close(ready[0]);
    number = number.trimmed();
    if (number.isEmpty()) {
        if (FServer > 0)
            ::kill(FServer, SIGKILL);
        QFile said(QFile::decodeName(log));
        said.open(QIODevice::ReadOnly);
        std::fprintf(stderr, "test display: Xvfb (package xvfb) did not start:\n%s\n", said.readAll().constData());
        std::abort();
    }
    qputenv("DISPLAY", ':' + number);
    qunsetenv("XAUTHORITY");
}

TPrivateDisplay::~TPrivateDisplay()
{
    if (FServer <= 0)
        return;
    ::kill(FServer, SIGTERM);
    while (::waitpid(FServer, nullptr, 0) < 0 && errno == EINTR) {}
}

}
