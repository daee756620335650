#include "platform/widgets/WindowSystemStart.h"
#include "platform/core/WriteAll.h"
#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {
struct THeldMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};

QtMessageHandler previousHandler = nullptr;
QByteArray noDisplayLine;
std::vector<THeldMessage> held;
// The standard error while Qt starts: libxcb writes a refusing server's reason straight to it.
int savedError = -1;
int heldError = -1;

// Puts the standard error back and writes what was held of it there, unless told to drop it.
void ReleaseStandardError(bool Pass)
{
    if (savedError < 0)
        return;
    std::fflush(stderr);
    ::dup2(savedError, STDERR_FILENO);
    ::close(savedError);
    savedError = -1;
    if (Pass && ::lseek(heldError, 0, SEEK_SET) == 0) {
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(heldError, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
            if (got > 0 && !WriteAll(STDERR_FILENO, buffer, got))
                break;
    }
    ::close(heldError);
    heldError = -1;
}

// Until ReleaseStandardError, what is written to the standard error is kept aside.
void HoldStandardError()
{
    heldError = ::memfd_create("orvalune-stderr", MFD_CLOEXEC);
    if (heldError < 0)
        return;
    std::fflush(stderr);
    savedError = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (savedError < 0 || ::dup2(heldError, STDERR_FILENO) < 0) {
        if (savedError >= 0)
            ::close(savedError);
        savedError = -1;
        ::close(heldError);
        heldError = -1;
    }
}

void WhileStarting(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    if (Type != QtFatalMsg) {
        held.push_back({Type, QByteArray(Context.category), Text});
        return;
    }
    // Asked only now: a connection of our own before Qt's would cost every start a round trip,
    // and its close can make a server that resets with its last client refuse Qt's.
    const bool answers = XDisplayAnswers();
    ReleaseStandardError(answers);
    if (!answers) {
        std::fputs(noDisplayLine.constData(), stderr);
    } else {
        held.push_back({Type, QByteArray(Context.category), Text});
        for (const THeldMessage& message : held) {
            const QMessageLogContext context(nullptr, 0, nullptr, message.Category.constData());
            std::fprintf(stderr, "%s\n",
                         qFormatLogMessage(message.Type, context, message.Text).toLocal8Bit().constData());
        }
    }
    // Nothing has been built yet that would need tearing down.
    std::_Exit(1);
}
}

bool XDisplayAnswers()
{
    // libxcb writes a refusing server's reason straight to the standard error; the caller
    // speaks for itself.
    const int savedError = ::dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (savedError >= 0 && nowhere >= 0)
        ::dup2(nowhere, STDERR_FILENO);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (savedError >= 0 && nowhere >= 0)
        ::dup2(savedError, STDERR_FILENO);
    if (nowhere >= 0)
        ::close(nowhere);
    if (savedError >= 0)
        ::close(savedError);
    return answers;
}

TWindowSystemStart::TWindowSystemStart(const QByteArray& NoDisplayLine)
{
    noDisplayLine = NoDisplayLine;
    held.clear();
    previousHandler = qInstallMessageHandler(WhileStarting);
    HoldStandardError();
}

TWindowSystemStart::~TWindowSystemStart()
{
    ReleaseStandardError(true);
    qInstallMessageHandler(previousHandler);
    for (const THeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.Category.constData());
        qt_message_output(message.Type, context, message.Text);
    }
    held.clear();
}
