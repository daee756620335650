#include "platform/widgets/Form.h"
#include "platform/core/HandlerGuard.h"
#include "platform/formfiles/FormReader.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/Picture.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/GraphicControl.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/WinControl.h"
#include "platform/widgets/WindowFrame.h"
#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <algorithm>

TForm::TForm(TComponent* AOwner)
    : QWidget(nullptr), TComponent(AOwner), FFont(std::make_unique<TFont>()), FIcon(std::make_unique<TPicture>())
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);
    ApplyWindowFlags();
}

QStringList DroppedFileNames(const QMimeData* Data, QStringList* NotText)
{
    QStringList names;
    if (!Data || !Data->hasUrls())
        return names;
    const auto bytes
        = [](const QUrl& Url) { return QByteArray::fromPercentEncoding(Url.path(QUrl::FullyEncoded).toLatin1()); };
    for (const QUrl& url : Data->urls()) {
        if (!url.isLocalFile())
            return {};
        const QString name = url.toLocalFile();
        // Qt reads a name's bytes as UTF-8, the system's encoding of names for it.
        if (NotText && bytes(QUrl::fromLocalFile(name)) != bytes(url))
            *NotText << name;
        else
            names.append(name);
    }
    return names;
}

bool TForm::CanDropFiles(const QStringList&, const QStringList&)
{
    return false;
}

void TForm::DropFiles(const QStringList&, const QStringList&)
{
}

// Entering, moving and dropping all ask the same question, so a refused drag drops nothing.
void TForm::OfferDrag(QDropEvent* event)
{
    QStringList notText;
    const QStringList names = DroppedFileNames(event->mimeData(), &notText);
    if ((names.isEmpty() && notText.isEmpty()) || !(event->possibleActions() & Qt::CopyAction)
        || !CanDropFiles(names, notText)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TForm::dragEnterEvent(QDragEnterEvent* event)
{
    OfferDrag(event);
}

void TForm::dragMoveEvent(QDragMoveEvent* event)
{
    OfferDrag(event);
}

void TForm::dropEvent(QDropEvent* event)
{
    OfferDrag(event);
    if (!event->isAccepted())
        return;
    QStringList notText;
    const QStringList names = DroppedFileNames(event->mimeData(), &notText);
    GuardHandler(this, [&] { DropFiles(names, notText); });
}

TForm::~TForm()
{
    if (FModalLoop)
        FModalLoop->exit(mrCancel);
}

void TForm::InitInheritedComponent(const QString& LayoutPath)
{
    TFormReader::ReadRootComponentFile(LayoutPath, this);
}

void TForm::SetLeft(int Value)
{
    FLeft = Value;
    move(FLeft, FTop);
}

void TForm::SetTop(int Value)
{
    FTop = Value;
    move(FLeft, FTop);
}

void TForm::SetBorderStyle(TFormBorderStyle Value)
{
    FBorderStyle = Value;
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags()
{
    Qt::WindowFlags flags;
    switch (FBorderStyle) {
    case bsNone: flags = Qt::Window | Qt::FramelessWindowHint; break;
    case bsToolWindow:
    case bsSizeToolWin:
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case bsDialog:
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    default: flags = Qt::Window; break;
    }
    // Windows makes a fixed frame from the start, so that the window's place is measured on the
    // frame it keeps; other systems ignore the hint.
    if (FBorderStyle == bsToolWindow || FBorderStyle == bsDialog)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    setWindowFlags(flags);
}

void TForm::SetClientHeight(int Value)
{
    setFixedHeight(std::max(0, Value));
}

void TForm::SetClientWidth(int Value)
{
    setFixedWidth(std::max(0, Value));
}

void TForm::SetColor(TColor Value)
{
    FColor = Value;
    update();
}

void TForm::SetFont(TFont* Value)
{
    FFont->Assign(Value);
}

void TForm::SetIcon(TPicture* Value)
{
    FIcon->Assign(Value);
    // Handed to the window system once the window's first frame is on the screen: the icon is
    // no part of that frame, and handing it over (every size converted and sent) delays it.
    FIconPending = true;
    if (isVisible())
        ApplyIcon();
}

void TForm::ApplyIcon()
{
    if (!FIconPending)
        return;
    FIconPending = false;
    const auto* icon = dynamic_cast<const TIcon*>(FIcon->Graphic());
    if (!icon)
        return;
    const QIcon look = icon->ToQIcon();
    setWindowIcon(look);
    // The main window's icon is the program's too, for the windows it opens.
    if (Application && Application->MainForm() == this)
        QGuiApplication::setWindowIcon(look);
}

void TForm::ApplyPendingIcons(const QWidget* Showing)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TForm*>(window); form && form != Showing && form->FIconPending)
            form->ApplyIcon();
}

void TForm::Loaded()
{
    // Keyboard focus moves through the windowed controls in their tab order.
    std::vector<TWinControl*> controls;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TWinControl*>(Components(i)))
            controls.push_back(control);
    std::stable_sort(controls.begin(), controls.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (size_t i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1]->FocusWidget(), controls[i]->FocusWidget());
}

void TForm::DoCreate()
{
    if (FCreated)
        return;
    FCreated = true;
    if (!FOnCreate)
        return;
    GuardHandler(this, [&] { FOnCreate(this); });
}

void TForm::Show()
{
    DoCreate();
    ShowAbove();
}

void TForm::ShowAbove()
{
    // A window made by this show lies above its siblings already: raising it would only bring
    // back a notice of its new place, and the round trips answering it, before its first frame.
    const bool made = testAttribute(Qt::WA_WState_Created);
    show();
    if (made)
        raise();
    activateWindow();
}

void TForm::Close()
{
    close();
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A fixed frame: moved and closed only, under every window manager.
    if (FBorderStyle == bsToolWindow || FBorderStyle == bsDialog)
        LimitFrameToMoveAndClose(this);
}

void TForm::setVisible(bool visible)
{
    // Placed before its window is made, which then starts where it belongs: a window moved
    // once made hears of its new place from the window system, at a cost of round trips.
    if (visible && !FPlaced)
        Place();
    QWidget::setVisible(visible);
}

void TForm::Place()
{
    FPlaced = true;
    if (FPosition == poScreenCenter || FPosition == poMainFormCenter) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
        }
    } else {
        move(FLeft, FTop);
    }
}

int TForm::ShowModal()
{
    DoCreate();
    FModalResult = mrNone;
    // The modal window belongs to the main window: the window manager keeps it above that one
    // and minimizes or restores the two together.
    QWidget* owner = Application && Application->MainForm() ? Application->MainForm() : QApplication::activeWindow();
    if (owner && owner != this && owner->windowHandle()) {
        winId();
        windowHandle()->setTransientParent(owner->windowHandle());
    }
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    FModalLoop = &loop;
    ShowAbove();
    if (FModalResult == mrNone)
        loop.exec(QEventLoop::DialogExec);
    FModalLoop = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return FModalResult;
}

void TForm::SetModalResult(int Value)
{
    FModalResult = Value;
    if (Value != mrNone && FModalLoop)
        FModalLoop->exit(Value);
}

namespace {
bool IsInput(QEvent::Type Type)
{
    switch (Type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick: return true;
    default: return false;
    }
}
}

bool TForm::event(QEvent* event)
{
    // The type first: events come while the form is still being built, before FEnabled is.
    if (IsInput(event->type()) && !FEnabled) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void TForm::closeEvent(QCloseEvent* event)
{
    if (!FModalLoop && !CloseQuery()) {
        event->ignore();
        return;
    }
    if (FModalLoop) {
        // Closing a modal window is a cancel; the caller decides what happens to it.
        event->ignore();
        SetModalResult(mrCancel);
        return;
    }
    QWidget::closeEvent(event);
}

void TForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(FColor));
    if (FIconPending)
        QMetaObject::invokeMethod(
            this, [this] { ApplyIcon(); }, Qt::QueuedConnection);
}

void TForm::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_NCHITTEST)
        Message.Result = HTCLIENT;
}

void TForm::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (event->added())
        WatchChildren(event->child());
}

void TForm::WatchChildren(QObject* object)
{
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    for (QObject* child : object->children())
        WatchChildren(child);
}

bool TForm::OfferToHitTest(QMouseEvent* event)
{
    // Another button pressed while the window follows the pointer changes nothing.
    if (FCaptionDrag == TCaptionDrag::ByHand)
        return true;
    FCaptionDrag = TCaptionDrag::None;
    TMessage message;
    message.Msg = WM_NCHITTEST;
    const QPoint global = event->globalPosition().toPoint();
    message.LParam = std::intptr_t((global.y() & 0xFFFF) << 16 | (global.x() & 0xFFFF));
    Dispatch(message);
    if (message.Result != HTCAPTION)
        return false;
    // A press on the caption belongs to the window, never to a control beneath it.
    if (event->button() == Qt::LeftButton) {
        FCaptionDrag = TCaptionDrag::Pressed;
        FCaptionPressedAt = global;
        FDragOffset = global - pos();
    }
    return true;
}

// The window is handed to the window manager only once the pointer moves with the button held.
// Handed over at the press, a release that came before the window manager took the pointer (a
// quick click, a tap on a touchpad) would leave the window following the pointer until the next
// click.
bool TForm::DragCaption(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (!event->buttons().testFlag(Qt::LeftButton) && FCaptionDrag != TCaptionDrag::ByHand) {
        // The window manager has given the pointer back.
        FCaptionDrag = TCaptionDrag::None;
        return false;
    }
    if (FCaptionDrag == TCaptionDrag::Pressed) {
        if ((global - FCaptionPressedAt).manhattanLength() < QApplication::startDragDistance())
            return true;
        if (StartSystemMove(this, FCaptionPressedAt)) {
            FCaptionDrag = TCaptionDrag::BySystem;
            return true;
        }
        FCaptionDrag = TCaptionDrag::ByHand;
        grabMouse();
    }
    if (FCaptionDrag == TCaptionDrag::ByHand) {
        const QPoint target = global - FDragOffset;
        move(target);
        FLeft = target.x();
        FTop = target.y();
    }
    return true;
}

void TForm::EndCaptionDrag(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The release reached this window, so the window manager has not taken the pointer: it
    // would take it now, with no button held.
    if (FCaptionDrag == TCaptionDrag::BySystem)
        CancelSystemMove(this);
    if (FCaptionDrag == TCaptionDrag::ByHand)
        releaseMouse();
    FCaptionDrag = TCaptionDrag::None;
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    // A window of its own among the children (a console, a dialog) is none of this form's business.
    if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() != this)
        return QWidget::eventFilter(watched, event);
    if (IsInput(event->type()) && !FEnabled) {
        event->accept();
        return true;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (OfferToHitTest(static_cast<QMouseEvent*>(event)))
            return true;
        break;
    case QEvent::MouseMove:
        if (FCaptionDrag != TCaptionDrag::None && DragCaption(static_cast<QMouseEvent*>(event)))
            return true;
        break;
    case QEvent::MouseButtonRelease:
        if (FCaptionDrag != TCaptionDrag::None) {
            EndCaptionDrag(static_cast<QMouseEvent*>(event));
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // Files belong to the window, never to the field they pass over (an edit would paste
        // their addresses as text).
        if (watched != this && static_cast<QDropEvent*>(event)->mimeData()->hasUrls()) {
            if (event->type() == QEvent::Drop)
                dropEvent(static_cast<QDropEvent*>(event));
            else
                OfferDrag(static_cast<QDropEvent*>(event));
            return true;
        }
        break;
    case QEvent::ChildAdded: WatchChildren(static_cast<QChildEvent*>(event)->child()); break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// What the hit test leaves goes to the graphic controls as the window library routes it (a
// button held since a press on the window's background makes Qt give it every event).
void TForm::mousePressEvent(QMouseEvent* event)
{
    if (!OfferToHitTest(event) && !TGraphicControl::RouteMouse(this, event))
        QWidget::mousePressEvent(event);
}

void TForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!OfferToHitTest(event) && !TGraphicControl::RouteMouse(this, event))
        QWidget::mouseDoubleClickEvent(event);
}

void TForm::mouseMoveEvent(QMouseEvent* event)
{
    if (FCaptionDrag != TCaptionDrag::None && DragCaption(event))
        return;
    if (!TGraphicControl::RouteMouse(this, event))
        QWidget::mouseMoveEvent(event);
}

void TForm::mouseReleaseEvent(QMouseEvent* event)
{
    if (FCaptionDrag != TCaptionDrag::None)
        EndCaptionDrag(event);
    else if (!TGraphicControl::RouteMouse(this, event))
        QWidget::mouseReleaseEvent(event);
}

QRect TForm::KeptOnScreen() const
{
    QRect kept;
    for (const QObject* child : children()) {
        const auto* control = qobject_cast<const QWidget*>(child);
        if (!control || control->isWindow() || control->isHidden() || qobject_cast<const TImage*>(control)
            || qobject_cast<const TLabel*>(control))
            continue;
        kept |= control->geometry();
    }
    if (kept.isEmpty())
        kept = rect();
    return kept.translated(mapToGlobal(QPoint(0, 0)));
}

TPlaceRequest PlacementBeside(const QWidget* Window)
{
    TPlaceRequest request;
    const TForm* main = Application ? Application->MainForm() : nullptr;
    if (!Window)
        Window = main;
    const QScreen* screen = Window && Window->screen() ? Window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        request.Screen = screen->availableGeometry();
    if (main && main->isVisible()) {
        request.Keep = main->KeptOnScreen();
        request.Beside = main->frameGeometry();
    }
    if (Window && Window->isVisible()) {
        request.Beside |= Window->frameGeometry();
        // Without the main form shown, Window itself is kept clear.
        if (request.Keep.isEmpty())
            request.Keep = Window->frameGeometry();
    }
    return request;
}
