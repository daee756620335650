#pragma once
// Where an error that escapes an event handler goes. The application object installs its
// standard error box here, so that controls and forms need not know the application.
#include "platform/core/Object.h"
#include <functional>

using TExceptionHandler = std::function<void(TObject* Sender)>;

// Installs the handler called for an error in flight; an empty one removes it.
void SetExceptionHandler(TExceptionHandler Handler);
// Call from a catch block: hands the error in flight to the installed handler; false when
// there is none, so that the caller rethrows.
bool HandleCurrentException(TObject* Sender);

// Runs Body; an error that escapes it goes to the installed handler. Used around every call
// from the window system into a handler, so no error crosses Qt's own frames.
template <typename F>
void GuardHandler(TObject* Sender, F&& Body)
{
    try {
        Body();
    } catch (...) {
        if (!HandleCurrentException(Sender))
            throw;
    }
}
