#include "tests/support/TestSupport.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JpegImage.h"
#include "tests/support/FileDialogDriver.h"
#include "tests/support/TestEnvironment.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <deque>

namespace TestSupport {
namespace {
QString privateHome;
}

TPrivateHome::TPrivateHome()
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/orvalune-test-XXXXXX"));
    if (!folder.isValid())
        std::abort();
    folder.setAutoRemove(false);
    FPath = privateHome = folder.path();
    SetOwnEnvironment(FPath);
}

TPrivateHome::~TPrivateHome()
{
    QDir(FPath).removeRecursively();
    privateHome.clear();
}

QString PrivateFolder(const QString& Purpose)
{
    static int made = 0;
    const QString path = QStringLiteral("%1/%2-%3").arg(privateHome, Purpose).arg(++made);
    QDir().mkpath(path);
    return path;
}

QString FreshConfigFolder()
{
    const QString path = PrivateFolder(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path));
    ForgetStoredSettings();
    return path;
}

namespace {
std::deque<std::function<void(QWidget*)>> pending;
QWidget* lastAnswered = nullptr;
bool polling = false;

void Poll()
{
    if (pending.empty()) {
        polling = false;
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && modal != lastAnswered) {
        auto answer = std::move(pending.front());
        pending.pop_front();
        lastAnswered = modal;
        QPointer<QWidget> guard(modal);
        answer(modal);
        // The next answer waits for another window, even if this one closes later.
        QTimer::singleShot(0, [guard] {
            if (!guard)
                lastAnswered = nullptr;
        });
    } else if (!modal) {
        lastAnswered = nullptr;
    }
    QTimer::singleShot(10, Poll);
}
}

ScopedApplication::ScopedApplication() : FOuter(Application), FInner(std::make_unique<TApplication>())
{
    FInner->SetTitle(QStringLiteral("Orvalune"));
}

ScopedApplication::~ScopedApplication()
{
    const bool terminated = FInner->Terminated();
    FInner.reset();
    Application = FOuter;
    // Qt keeps every loop started after an end from running until the application's own loop
    // has run once.
    if (terminated) {
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
}

void WhenModal(std::function<void(QWidget*)> Answer)
{
    WatchSystemFileDialogs();
    pending.push_back(std::move(Answer));
    if (!polling) {
        polling = true;
        QTimer::singleShot(10, Poll);
    }
}

bool AllAnswered(int Ms)
{
    return QTest::qWaitFor([] { return pending.empty(); }, Ms);
}

void ClearAnswers()
{
    pending.clear();
    lastAnswered = nullptr;
}

QStringList NamesOnceListed(const std::function<QStringList()>& Names, const QStringList& WaitFor)
{
    (void)QTest::qWaitFor(
        [&] {
            const QStringList shown = Names();
            return std::all_of(WaitFor.begin(), WaitFor.end(),
                               [&](const QString& name) { return shown.contains(name); });
        },
        20000);
    return Names();
}

BoxSeen Describe(QWidget* Box)
{
    BoxSeen seen;
    auto* box = qobject_cast<QMessageBox*>(Box);
    if (!box)
        return seen;
    seen.Title = box->windowTitle();
    seen.Text = box->text();
    seen.Icon = int(box->icon());
    for (QAbstractButton* button : box->buttons())
        seen.Buttons << button->text();
    return seen;
}

void ClickButton(QWidget* Box, const QString& Text)
{
    for (auto* button : Box->findChildren<QAbstractButton*>())
        if (button->text() == Text) {
            button->click();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no button %1").arg(Text)));
}

void CancelDialog(QWidget* Dialog)
{
    if (CancelSystemFileDialog(Dialog))
        return;
    if (auto* dialog = qobject_cast<QDialog*>(Dialog))
        dialog->reject();
    else
        Dialog->close();
}

std::unique_ptr<TPicture> SolidPicture(int Width, int Height, QColor Colour)
{
    auto picture = std::make_unique<TPicture>();
    if (Width > 0 && Height > 0) {
        QImage image(Width, Height, QImage::Format_RGB32);
        image.fill(Colour);
        picture->SetGraphic(std::make_unique<TBitmap>(image));
    }
    return picture;
}

PaintCounter::PaintCounter(QWidget* Widget)
{
    Widget->installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject*, QEvent* Event)
{
    if (Event->type() == QEvent::Paint)
        ++count;
    return false;
}

QImage Grab(QWidget* Widget)
{
    QWidget* window = Widget->window();
    const QImage whole = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area(Widget->mapTo(window, QPoint(0, 0)), Widget->size());
    return whole.copy(area);
}

QImage Screen(QRect Area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, Area.x(), Area.y(), Area.width(), Area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage ProgramPicture(const QString& Name)
{
    QFile file(QStringLiteral(":/forms/pictures/") + Name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    TJPEGImage jpeg;
    jpeg.LoadFromData(file.readAll());
    return jpeg.Image().convertToFormat(QImage::Format_RGB32);
}

QByteArray OlderResult(const QByteArray& Name)
{
    QByteArray text = "// " + Name + "\n";
    for (int i = 0; text.size() < 58 * 1024; ++i)
        text += "// ligne " + QByteArray::number(i) + " retouchée à la main\n";
    return text;
}

}

namespace TestSupport {

TWindowLog::TWindowLog(int CloseAfterMs) : FCloseAfterMs(CloseAfterMs)
{
    qApp->installEventFilter(this);
}

TWindowLog::~TWindowLog()
{
    qApp->removeEventFilter(this);
}

bool TWindowLog::eventFilter(QObject* Watched, QEvent* Event)
{
    auto* widget = qobject_cast<QWidget*>(Watched);
    if (Event->type() != QEvent::Show || !widget || !widget->isWindow())
        return false;
    // Completion lists and tool tips come and go on their own.
    const Qt::WindowType type = widget->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip)
        return false;
    const QString name
        = QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(": ") + widget->windowTitle();
    Shown << name;
    if (widget->windowModality() != Qt::NonModal) {
        QPointer<QWidget> guard(widget);
        QTimer::singleShot(FCloseAfterMs, this, [this, guard, name] {
            if (!guard || !guard->isVisible())
                return;
            LeftOpen << name;
            CancelDialog(guard);
        });
    }
    return false;
}

void PressKey(QWidget* Window, Qt::Key Key)
{
    QWidget* focus = Window->focusWidget();
    QTest::keyClick(focus ? focus : Window, Key);
}

std::function<void(QWidget*)> Choose(const QString& Path, DialogSeen* Seen)
{
    return [Path, Seen](QWidget* Modal) {
        if (Seen)
            *Seen = DescribeDialog(Modal);
        TypeFile(Modal, Path);
    };
}

std::function<void(QWidget*)> Cancel(DialogSeen* Seen)
{
    return [Seen](QWidget* Modal) {
        if (Seen)
            *Seen = DescribeDialog(Modal);
        CancelDialog(Modal);
    };
}

bool MakeFile(const QString& Path)
{
    QFile file(Path);
    return QDir().mkpath(QFileInfo(Path).absolutePath()) && file.open(QIODevice::WriteOnly);
}

QByteArray ReadFile(const QString& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

bool WriteFile(const QString& Path, const QByteArray& Content)
{
    QFile file(Path);
    return QDir().mkpath(QFileInfo(Path).absolutePath()) && file.open(QIODevice::WriteOnly)
           && file.write(Content) == Content.size();
}

}
