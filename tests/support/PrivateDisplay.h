#pragma once
// An X server of the test's own (Xvfb) with a screen of a known size at 96 dpi, named by DISPLAY
// while it lives: windows, the real pointer that xdotool moves, and the programs a test starts
// all meet there, never on the screen of the machine's desktop. It ends with the object, and with
// the process that started it, should that one die first.
#include <QSize>
#include <QString>
#include <sys/types.h>

namespace TestSupport {

// The screen of a test on a real X server, unless it asks for another.
inline constexpr QSize kTestScreen {1280, 1024};

class TPrivateDisplay {
public:
    // On the xcb platform (QT_QPA_PLATFORM, Qt's choice when unset), starts the server and waits until it takes
    // connections, aborting with what the server said when it does not; on any other, does
    // nothing. The server's messages go to a file in LogFolder.
    TPrivateDisplay(QSize Screen, const QString& LogFolder);
    ~TPrivateDisplay();
    TPrivateDisplay(const TPrivateDisplay&) = delete;
    TPrivateDisplay& operator=(const TPrivateDisplay&) = delete;

private:
    pid_t FServer = -1;
};

}
