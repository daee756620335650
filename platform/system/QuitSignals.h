#pragma once
// The system asking the program to end: on Linux SIGTERM (a logout, or kill), SIGHUP (the session
// or terminal it ran in gone) and SIGINT (Ctrl+C in the terminal it was started from). Once they
// are watched, such a request no longer ends the program at once: OnQuit runs on the thread of the
// event loop as soon as the loop runs, once for each burst of requests, and the program ends as it
// decides. Windows ends a session through the program's windows (SessionEnd.h): nothing is
// watched here.
#include <functional>

// Call once, with the application object made.
void WatchQuitSignals(std::function<void()> OnQuit);
