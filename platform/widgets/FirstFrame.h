#pragma once
// A measuring switch: with ORVALUNE_FIRST_FRAME_EXIT=1 in its environment, a program writes
// "first frame" on its standard output once the first paint of its main window is on the screen
// (painted, handed to the window system, and the window system caught up), then quits with 0.
// The start-up benchmark times a program to that line. Qt alone, so that the bare baseline the
// program is measured against watches its window the very same way.
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <cstdio>

namespace FirstFrame {

inline bool Requested()
{
    return qEnvironmentVariable("ORVALUNE_FIRST_FRAME_EXIT") == QLatin1String("1");
}

class TFirstFrameExit final : public QObject {
public:
    explicit TFirstFrameExit(QWidget* Window) : QObject(Window) { Window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint && Watched == parent() && !FSeen) {
            FSeen = true;
            // Queued: it runs once the whole window is painted and flushed, back in the loop.
            QMetaObject::invokeMethod(this, &TFirstFrameExit::Finish, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static void Finish()
    {
        // A round trip: the window system has drawn everything sent before it.
        QGuiApplication::sync();
        std::fputs("first frame\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    bool FSeen = false;
};

// Watches Window when the switch is set; the watch belongs to the window.
inline void WatchFirstFrame(QWidget* Window)
{
    if (Requested())
        new TFirstFrameExit(Window);
}

}
