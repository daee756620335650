#pragma once
// The end of the session as Windows asks it of a program's windows: WM_QUERYENDSESSION, which Qt
// gives as commitDataRequest, then WM_ENDSESSION, once answered after which the system ends the
// process without its exit handlers. On Linux the session's end comes as a signal (QuitSignals.h),
// and a session manager's requests to save are no request to end: nothing is watched there.
#include <functional>

// Call once, with the application object made. OnQuit runs when the session asks to end, as it
// does for SIGTERM; once the session ends, the program's abrupt end (TApplication::SetOnAbruptEnd)
// runs before the system ends the process.
void WatchSessionEnd(std::function<void()> OnQuit);
