#include "platform/system/QuitSignals.h"
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Written by the signal handler, read by the event loop: a handler may do nothing else safely.
int Pipe[2] = {-1, -1};
std::function<void()> Handler;

void Noted(int)
{
    const int cause = errno;
    const char byte = 1;
    (void)!::write(Pipe[1], &byte, 1);
    errno = cause;
}

}

void WatchQuitSignals(std::function<void()> OnQuit)
{
    Handler = std::move(OnQuit);
    if (Pipe[0] >= 0 || ::pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(Pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[64];
        while (::read(Pipe[0], bytes, sizeof bytes) > 0) {}
        if (Handler)
            Handler();
    });
    struct sigaction action {};
    action.sa_handler = Noted;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}
