#pragma once
// An X server of the test's own (Xvfb) with a real window manager (openbox) on it, and the real
// pointer driven on it with xdotool: a test of what a window manager does never touches the
// desktop it runs on, whatever that is.
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace TestSupport {

class TPrivateDesktop {
public:
    TPrivateDesktop() = default;
    ~TPrivateDesktop();
    TPrivateDesktop(const TPrivateDesktop&) = delete;
    TPrivateDesktop& operator=(const TPrivateDesktop&) = delete;

    // Starts the server with one screen of that size, then the window manager, and waits until it
    // manages windows. False, with the reason in Error, when either cannot start.
    bool Start(QSize Screen);
    // Starts the window manager alone on a display that exists already (the test's own, where
    // the test can read the screen's pixels).
    bool StartOn(const QString& Display);
    QString Error;

    // The environment a program started on this desktop needs: the caller's, with its display.
    QProcessEnvironment Environment() const;
    // Runs an X tool (xdotool, xprop) on this desktop; its output, empty when it failed.
    QString Run(const QString& Program, const QStringList& Arguments) const;
    // Moves or presses the pointer (xdotool commands, chained); false when xdotool failed.
    bool Act(const QStringList& Commands) const;
    static QStringList MoveTo(QPoint Global);
    // The windows of a process that are shown, with exactly that title.
    QStringList VisibleWindows(qint64 Pid, const QString& Title) const;
    // A window's place on the screen (inside any frame) and size.
    QRect Geometry(const QString& Window) const;

private:
    QProcess FServer;
    QProcess FManager;
    QString FDisplay;
};

}
