/*
 * Runs the main form and turns exceptions that escape event handlers into a message box. The
 * constructor publishes the object in the global Application, which TQtApplication::notify
 * consults when a handler throws: it calls HandleException, which passes the exception to
 * ShowException.
 */
#include "Application.h"
#include "Exception.h"
#include "Form.h"
#include "MessageBox.h"

TApplication* Application = nullptr;

TApplication::TApplication() : TComponentObject(nullptr)
{
    Application = this;
}

TApplication::~TApplication()
{
    // Forms go first, while the application is still there for their destructors.
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
    if (Application == this)
        Application = nullptr;
}

void TApplication::SetTitle(const QString& Value)
{
    FTitle = Value;
    QGuiApplication::setApplicationDisplayName(Value);
}

void TApplication::Run()
{
    // A Terminate called before Run leaves FTerminated set, so the event loop is not entered.
    if (!FMainForm || FTerminated)
        return;
    FMainForm->Show();
    QApplication::exec();
}

void TApplication::Terminate()
{
    FTerminated = true;
    QCoreApplication::exit(0);
}

void TApplication::Minimize()
{
    if (FMainForm)
        FMainForm->showMinimized();
}

void TApplication::Restore()
{
    if (FMainForm) {
        FMainForm->showNormal();
        FMainForm->raise();
    }
}

void TApplication::ShowException(const Exception& E)
{
    ShowMessageBox(E.Message(), FTitle, MB_OK | MB_ICONSTOP);
}

void TApplication::HandleException(TObject*)
{
    try {
        // Rethrows the exception in flight to learn its type, so HandleException must be called
        // from inside a catch block.
        throw;
    } catch (const Exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(Exception(QString()));
    }
}

TQtApplication::TQtApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TQtApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // With no application object to report it, the exception goes on to the caller.
        if (!Application)
            throw;
        Application->HandleException(nullptr);
        return true;
    }
}
