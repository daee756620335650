#pragma once
// Shared by the widget tests: an application like the program's, and a way to answer the real
// modal boxes and dialogs that a handler opens.
#include "platform/graphics/Picture.h"
#include "platform/widgets/Application.h"
#include "tests/support/PrivateDisplay.h"
#include <QImage>
#include <QString>
#include <QTest>
#include <functional>
#include <memory>

class QWidget;

namespace TestSupport {

// A second application object for tests that end or minimize "the" application; the test
// program's own comes back afterwards, and the event loops that start then run again even when
// this one was told to end.
class ScopedApplication {
public:
    ScopedApplication();
    ~ScopedApplication();
    ScopedApplication(const ScopedApplication&) = delete;
    ScopedApplication& operator=(const ScopedApplication&) = delete;

private:
    TApplication* FOuter;
    std::unique_ptr<TApplication> FInner;
};

// A home and an environment of the test program's own (TestEnvironment.h): HOME and the XDG
// folders point into a new temporary folder, which holds the font configuration too, set before
// the application starts so that nothing reads or writes the real ones and nothing of the
// machine's desktop reaches the test; the folder goes at exit. Every test main holds one.
class TPrivateHome {
public:
    TPrivateHome();
    ~TPrivateHome();
    TPrivateHome(const TPrivateHome&) = delete;
    TPrivateHome& operator=(const TPrivateHome&) = delete;

    QString Path() const { return FPath; }

private:
    QString FPath;
};

// A new empty folder inside the private home, named after Purpose.
QString PrivateFolder(const QString& Purpose);
// Points XDG_CONFIG_HOME at a new empty folder and returns it: no stored settings yet.
QString FreshConfigFolder();

}

// Runs the test object under TQtApplication and TApplication, as the program runs; on a real X
// server, one of its own with a screen of Width x Height.
#define ORVALUNE_TEST_MAIN(TestObject) ORVALUNE_TEST_MAIN_ON_SCREEN(TestObject, TestSupport::kTestScreen)
#define ORVALUNE_TEST_MAIN_ON_SCREEN(TestObject, Screen)                                                               \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        const TestSupport::TPrivateHome home;                                                                          \
        const TestSupport::TPrivateDisplay display(Screen, home.Path());                                               \
        TQtApplication qtApp(argc, argv);                                                                              \
        TApplication app;                                                                                              \
        app.SetTitle(QStringLiteral("Orvalune"));                                                                      \
        QTEST_DISABLE_KEYPAD_NAVIGATION                                                                                \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

// The same for tests without windows.
#define ORVALUNE_GUILESS_TEST_MAIN(TestObject)                                                                         \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        const TestSupport::TPrivateHome home;                                                                          \
        QCoreApplication app(argc, argv);                                                                              \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

namespace TestSupport {

// Calls Answer with the next modal widget that opens (a message box, a file dialog, a modal
// form), from inside its modal loop. Answers queue up in order.
void WhenModal(std::function<void(QWidget* Modal)> Answer);
// True when every queued answer ran; waits up to Ms for the last ones.
bool AllAnswered(int Ms = 5000);
// Drops answers that never found their window (after a failed test).
void ClearAnswers();

// What a message box showed.
struct BoxSeen {
    QString Title;
    QString Text;
    int Icon = 0; // QMessageBox::Icon
    QStringList Buttons;
};
BoxSeen Describe(QWidget* Box);
// Clicks the box's button with that text ("&Oui", "&Non", "OK").
void ClickButton(QWidget* Box, const QString& Text);
// Types Path into a file dialog's name field and accepts it; or cancels any modal window.
// The file dialogs are the ones the program shows: Qt's, or the system's own (Windows), driven
// through their own controls.
void ChooseFile(QWidget* Dialog, const QString& Path);
void CancelDialog(QWidget* Dialog);
// Takes the dialog to Folder, then chooses the files Names of it together.
void ChooseFiles(QWidget* Dialog, const QString& Folder, const QStringList& Names);
// Confirms the name the dialog offers, as it stands, with its confirming button.
void ConfirmDialog(QWidget* Dialog);
// Whether the program's file dialogs are the system's own (Windows) rather than Qt's.
bool SystemFileDialogs();

// The widget as the screen shows it (its own pixels and what lies beneath), at 1:1.
QImage Grab(QWidget* Widget);
// What the screen shows in that area (of the primary screen, in its pixels).
QImage Screen(QRect Area);
// One of the windows' JPEG pictures built into the program (fond.jpg, …), as they draw it; null
// when there is none of that name.
QImage ProgramPicture(const QString& Name);
// A file that a user has been working on, named in its first line: large enough to be caught
// half rewritten.
QByteArray OlderResult(const QByteArray& Name);
// A bitmap picture of one colour; an empty picture when either side is 0 or less.
std::unique_ptr<TPicture> SolidPicture(int Width, int Height, QColor Colour);

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* Widget);
    int count = 0;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

}

namespace TestSupport {

// Notes each top-level window shown while it lives as "<class>: <title>", and closes a modal window
// still open after CloseAfterMs, noting it in LeftOpen, so that a missing answer fails a test
// instead of hanging it.
class TWindowLog : public QObject {
public:
    explicit TWindowLog(int CloseAfterMs = 10000);
    ~TWindowLog() override;
    QStringList Shown;
    QStringList LeftOpen;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    int FCloseAfterMs;
};

// A key press and release sent to the widget that has the focus inside Window (Window itself when
// none has), as the keyboard would.
void PressKey(QWidget* Window, Qt::Key Key);

// What a file dialog showed: title, the filter as its list shows it, its folder (as the system
// writes paths) and name field.
struct DialogSeen {
    QString Title;
    QString Filter;
    QString Directory;
    QString Name;
    // The system's own dialog, in a window of the system's, rather than Qt's.
    bool System = false;
};
DialogSeen DescribeDialog(QWidget* Dialog);
// The names the dialog's file list shows, once it shows all of WaitFor (up to 5 s). The list fills
// in the background, one folder at a time; the file the dialog offers shows at once.
QStringList ListedFiles(QWidget* Dialog, const QStringList& WaitFor);
// Types Path into the name field key by key and clicks the confirming button with the mouse.
void TypeFile(QWidget* Dialog, const QString& Path);

// Answers for WhenModal: type Path into a file dialog and confirm it, or cancel it; each notes
// what the dialog showed first when Seen is given.
std::function<void(QWidget*)> Choose(const QString& Path, DialogSeen* Seen = nullptr);
std::function<void(QWidget*)> Cancel(DialogSeen* Seen = nullptr);
// An empty file at Path, with its folders.
bool MakeFile(const QString& Path);
// A file's bytes, or "<absent>" when it cannot be read.
QByteArray ReadFile(const QString& Path);
// A file of these bytes at Path, with its folders.
bool WriteFile(const QString& Path, const QByteArray& Content);

}
