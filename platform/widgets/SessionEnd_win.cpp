#include "platform/widgets/SessionEnd.h"
#include "platform/widgets/Application.h"
#include <QGuiApplication>
#include <QSessionManager>

void WatchSessionEnd(std::function<void()> OnQuit)
{
    QGuiApplication* application = qGuiApp;
    if (!application)
        return;
    QObject::connect(
        application, &QGuiApplication::commitDataRequest, application, [OnQuit](QSessionManager&) { OnQuit(); },
        Qt::DirectConnection);
    // Qt tells of WM_ENDSESSION through aboutToQuit, and the system ends the process as soon as
    // the message is answered: what a quit under way has not finished is done now. At the loop's
    // usual end nothing runs any more, and this does nothing.
    QObject::connect(
        application, &QCoreApplication::aboutToQuit, application, [] { TApplication::EndAbruptly(); },
        Qt::DirectConnection);
}
