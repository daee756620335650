#include "platform/widgets/Application.h"
#include "platform/core/Exception.h"
#include "platform/graphics/Font.h"
#include "platform/widgets/FirstFrame.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/MessageBox.h"
#include <QLibraryInfo>
#include <QLocale>
#include <cstdlib>
#include <utility>

TApplication* Application = nullptr;

namespace {
std::function<void()> AbruptEnd;

void RunAbruptEnd()
{
    if (const std::function<void()> handler = std::exchange(AbruptEnd, nullptr))
        handler();
}
}

TApplication::TApplication() : TComponentObject(nullptr)
{
    Application = this;
    SetExceptionHandler([this](TObject* Sender) { HandleException(Sender); });
}

TApplication::~TApplication()
{
    // Forms go first, while the application is still there for their destructors.
    DestroyComponents();
    if (Application == this) {
        Application = nullptr;
        SetExceptionHandler({});
    }
    // The program ends as usual from here on.
    AbruptEnd = nullptr;
}

void TApplication::SetOnAbruptEnd(std::function<void()> Value)
{
    static const bool registered = std::atexit(RunAbruptEnd) == 0;
    if (registered)
        AbruptEnd = std::move(Value);
}

TForm* TApplication::MainForm() const
{
    return static_cast<TForm*>(FMainForm.data());
}

void TApplication::EndAbruptly()
{
    RunAbruptEnd();
}

void TApplication::SetTitle(const QString& Value)
{
    // Not Qt's display name: X11 would append it to every window title ("Information — Orvalune").
    FTitle = Value;
}

void TApplication::Run()
{
    if (!FMainForm || FTerminated)
        return;
    FirstFrame::WatchFirstFrame(MainForm());
    MainForm()->Show();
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
        MainForm()->showMinimized();
}

void TApplication::ShowException(const Exception& E)
{
    ShowMessageBox(E.Message(), FTitle, MB_OK | MB_ICONSTOP);
}

void TApplication::HandleException(TObject*)
{
    try {
        throw;
    } catch (const Exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(Exception(QString()));
    }
}

namespace {
// Before the application connects to the window system, which then goes on alongside.
int& ReadingFontConfiguration(int& argc)
{
    TFont::StartReadingConfiguration();
    return argc;
}
}

TQtApplication::TQtApplication(int& argc, char** argv) : QApplication(ReadingFontConfiguration(argc), argv)
{
    TFont::RegisterDesignFaces();
    // The program speaks French whatever the system's language: so do the numbers, dates and
    // file types that Qt's widgets write.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Without them Qt speaks English, which is no reason not to start.
    if (FQtTexts.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&FQtTexts);
}

bool TQtApplication::notify(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::Show && receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow())
        TForm::ApplyPendingIcons(static_cast<QWidget*>(receiver));
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (!HandleCurrentException(nullptr))
            throw;
        return true;
    }
}
