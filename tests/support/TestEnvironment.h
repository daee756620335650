#pragma once
// The environment a test program runs in, set by the program itself before anything reads it, so
// that a test passes alike on a bare machine and on a desktop: no desktop, theme, scaling, input
// method or session bus of the machine's, the one locale C.UTF-8, the clock in UTC, and fonts from
// a configuration of the test's own that names only the faces the project requires. The programs
// a test starts inherit it.
#include <QString>

namespace TestSupport {

// Keeps of the given environment only where programs and libraries lie, what ctest, Qt Test and
// the sanitizers were told, the Qt platform and the project's own variables; then points HOME and
// the XDG folders into Home (an empty folder), writes the font configuration there with a cache of
// its own, and fixes the locale and the clock. The desktop is none, unless ORVALUNE_TEST_DESKTOP
// names one on purpose. Aborts when Home cannot be written.
void SetOwnEnvironment(const QString& Home);

// Whether the test runs under Wine rather than on the system itself, for the few places where
// Wine's own dialogs differ from Windows' (the check then runs on Windows alone).
bool UnderWine();

// Where the settings are not kept under XDG_CONFIG_HOME (the registry on Windows), removes the
// program's stored settings from the test's own store; elsewhere, nothing.
void ForgetStoredSettings();

}
