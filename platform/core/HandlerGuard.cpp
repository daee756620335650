/*
 * Keeps one process-wide error handler in a function-local static, built on first use, so it can
 * be installed during static initialisation.
 */
#include "platform/core/HandlerGuard.h"

namespace {
TExceptionHandler& InstalledHandler()
{
    static TExceptionHandler handler;
    return handler;
}
}

void SetExceptionHandler(TExceptionHandler Handler)
{
    InstalledHandler() = std::move(Handler);
}

bool HandleCurrentException(TObject* Sender)
{
    const TExceptionHandler& handler = InstalledHandler();
    if (!handler)
        return false;
    handler(Sender);
    return true;
}
