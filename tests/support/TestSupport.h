#pragma once
// Shared by the widget tests: an application like the program's, and a way to answer the real
// modal boxes and dialogs that a handler opens.
#include "Application.h"
#include <QImage>
#include <QString>
#include <QTest>
#include <functional>

class QWidget;

// Runs the test object under TQtApplication and TApplication, as the program runs.
#define ORVALUNE_TEST_MAIN(TestObject)                                  \
    int main(int argc, char** argv)                                     \
    {                                                                   \
        TQtApplication qtApp(argc, argv);                               \
        TApplication app;                                               \
        app.SetTitle(QStringLiteral("Orvalune"));                       \
        QTEST_DISABLE_KEYPAD_NAVIGATION                                 \
        TestObject test;                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                      \
        return QTest::qExec(&test, argc, argv);                         \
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
// Types Path into a file dialog's name field and accepts it; or cancels it.
void ChooseFile(QWidget* Dialog, const QString& Path);
void CancelDialog(QWidget* Dialog);

// The widget as the screen shows it (its own pixels and what lies beneath), at 1:1.
QImage Grab(QWidget* Widget);

}
