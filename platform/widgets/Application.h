#pragma once
// The application object: title, main form, message loop, terminate, minimize and the
// standard error box for errors that escape a handler.
#include "platform/core/Component.h"
#include "platform/core/HandlerGuard.h"
#include <QApplication>
#include <QPointer>
#include <QTranslator>
#include <functional>

class TForm;
class Exception;

class TApplication : public TComponentObject {
    Q_OBJECT
public:
    TApplication();
    ~TApplication() override;

    void Initialize() {}
    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value);
    // Null once the main form is gone.
    TForm* MainForm() const;

    // Creates a form owned by the application; the first one becomes the main form. Its
    // creation event runs before this returns.
    template <typename T>
    void CreateForm(T*& Reference)
    {
        Reference = nullptr;
        T* form = new T(this);
        Reference = form;
        if (!FMainForm)
            FMainForm = form;
        form->DoCreate();
    }

    // Shows the main form and runs the message loop until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    void Minimize();

    // Runs when the process ends without its message loop having returned: Qt's X11 plugin ends
    // the process (exit) once the X server has gone. No window can be used then; only files and
    // processes can be seen to. Not run when the program ends as usual.
    static void SetOnAbruptEnd(std::function<void()> Value);
    // Runs that handler now, once: the program is about to be ended without its loop.
    static void EndAbruptly();

    // The standard error box: the error's text, the title as caption, a stop icon, one button.
    void ShowException(const Exception& E);
    // Call from a catch block: shows the error in flight; any other failure with an empty text.
    void HandleException(TObject* Sender);

private:
    QString FTitle;
    QPointer<QObject> FMainForm;
    bool FTerminated = false;
};

extern TApplication* Application;

// The Qt application under the window library: an error that escapes an event handler goes
// to the standard error box and the loop goes on. Qt's own texts (file dialogs, standard
// buttons) speak French, the program's language, when Qt's French translations are installed.
class TQtApplication : public QApplication {
    Q_OBJECT
public:
    TQtApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    QTranslator FQtTexts;
};
