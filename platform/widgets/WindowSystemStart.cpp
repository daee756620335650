/*
 * Holds Qt's messages back while the application is being built and turns a fatal one into an exit
 * with code 1. The constructor puts WhileStarting in place of the current handler; the destructor
 * restores that handler and replays the queue in order. On a fatal message, XDisplayAnswers
 * decides between the caller's line and Qt's own messages. Qt takes a plain function as its
 * handler, so the state is global and two objects must not live at once.
 */
#include "platform/widgets/WindowSystemStart.h"
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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

void WhileStarting(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    if (Type != QtFatalMsg) {
        // The category is copied because the context's pointer need not outlive this call.
        held.push_back({Type, QByteArray(Context.category), Text});
        return;
    }
    if (!XDisplayAnswers()) {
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
    // xcb_connect returns an object even when it fails, so the error check and the disconnect
    // serve both outcomes.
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
}

TWindowSystemStart::~TWindowSystemStart()
{
    // This comes before the replay: with WhileStarting still installed, qt_message_output would
    // push each message back into held while the loop walks it.
    qInstallMessageHandler(previousHandler);
    for (const THeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.Category.constData());
        qt_message_output(message.Type, context, message.Text);
    }
    held.clear();
}
