#include "platform/widgets/GraphicControl.h"
#include "platform/core/HandlerGuard.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Graphic.h"
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The window library's mouse capture, which lasts while the left button is held: either the
// graphic control that took the left press, or the window that took it on its own background
// and keeps every mouse message for itself.
struct TCapture {
    TGraphicControl* Control = nullptr;
    bool Window = false;
    bool Held() const { return Control || Window; }
    void Release() { *this = {}; }
};
TCapture Capture;

// The mouse events that a parent which is not ours receives, routed to its graphic controls.
class TParentMouseFilter : public QObject {
protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return Watched->isWidgetType()
                   && TGraphicControl::RouteMouse(static_cast<QWidget*>(Watched), static_cast<QMouseEvent*>(Event));
        default: return false;
        }
    }
};

TParentMouseFilter& ParentMouseFilter()
{
    static TParentMouseFilter filter;
    return filter;
}

// The topmost enabled graphic control under a screen point, in Receiver's window.
TGraphicControl* ControlUnder(QWidget* Receiver, QPoint Global)
{
    QWidget* window = Receiver->window();
    const QPoint local = window->mapFromGlobal(Global);
    QWidget* under = window->childAt(local);
    if (!under && window->rect().contains(local))
        under = window;
    auto* control = qobject_cast<TGraphicControl*>(under);
    return control && control->isEnabled() ? control : nullptr;
}

}

Qt::MouseButton QtButtonOf(TMouseButton Button)
{
    switch (Button) {
    case TMouseButton::mbLeft: return Qt::LeftButton;
    case TMouseButton::mbRight: return Qt::RightButton;
    case TMouseButton::mbMiddle: return Qt::MiddleButton;
    }
    return Qt::NoButton;
}

std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton Button)
{
    switch (Button) {
    case Qt::LeftButton: return TMouseButton::mbLeft;
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return std::nullopt;
    }
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons)
{
    TShiftState shift;
    shift.setFlag(ssShift, Modifiers & Qt::ShiftModifier);
    shift.setFlag(ssAlt, Modifiers & Qt::AltModifier);
    shift.setFlag(ssCtrl, Modifiers & Qt::ControlModifier);
    shift.setFlag(ssLeft, Buttons & Qt::LeftButton);
    shift.setFlag(ssRight, Buttons & Qt::RightButton);
    shift.setFlag(ssMiddle, Buttons & Qt::MiddleButton);
    return shift;
}

TGraphicControl::TGraphicControl(TOwnerOrParent Creator)
    : TControl(Creator.Owner), FCanvas(std::make_unique<TCanvas>(this))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    // Moves reach the control under the pointer with no button held, as window messages do.
    setMouseTracking(true);
    if (Creator.Parent)
        SetParent(Creator.Parent);
}

int TGraphicControl::ClampToInt(std::int64_t Value)
{
    return int(std::clamp<std::int64_t>(Value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void TGraphicControl::AssignPicture(TPicture& Owned, const TPicture* Value)
{
    Owned.Assign(Value);
    Invalidate();
}

void TGraphicControl::AssignFont(TFont& Owned, const TFont* Value)
{
    Owned.Assign(Value);
    Invalidate();
}

TGraphicControl::~TGraphicControl()
{
    if (Capture.Control == this)
        Capture.Release();
}

bool TGraphicControl::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        QWidget* parent = parentWidget();
        if (parent && !ComponentOf(parent))
            parent->installEventFilter(&ParentMouseFilter());
    }
    return TControl::event(event);
}

void TGraphicControl::SetDesigning(bool Value)
{
    FDesigning = Value;
    update();
}

QPixmap TGraphicControl::PixmapOf(const TPicture* Picture)
{
    if (!Picture || Picture->Empty())
        return {};
    QPixmap pixmap(Picture->Width(), Picture->Height());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    Picture->Graphic()->Draw(painter, 0, 0);
    return pixmap;
}

std::unique_ptr<TPicture> TGraphicControl::PictureOf(const QPixmap& Pixmap)
{
    if (Pixmap.isNull())
        return nullptr;
    auto picture = std::make_unique<TPicture>();
    picture->SetGraphic(std::make_unique<TBitmap>(Pixmap.toImage()));
    return picture;
}

QFont TGraphicControl::QFontOf(const TFont* Font)
{
    QFont font(Font->Name());
    font.setBold(Font->Style().testFlag(TFont::fsBold));
    font.setItalic(Font->Style().testFlag(TFont::fsItalic));
    font.setUnderline(Font->Style().testFlag(TFont::fsUnderline));
    font.setStrikeOut(Font->Style().testFlag(TFont::fsStrikeOut));
    const int pixels = Font->Height() < 0 ? -std::max(Font->Height(), -QWIDGETSIZE_MAX) : Font->Height();
    if (pixels > 0)
        font.setPointSizeF(pixels * 72.0 / 96.0);
    return font;
}

std::unique_ptr<TFont> TGraphicControl::FontOf(const QFont& Font, TColor Color)
{
    auto font = std::make_unique<TFont>();
    font->SetName(Font.family());
    TFont::TFontStyles style;
    style.setFlag(TFont::fsBold, Font.bold());
    style.setFlag(TFont::fsItalic, Font.italic());
    style.setFlag(TFont::fsUnderline, Font.underline());
    style.setFlag(TFont::fsStrikeOut, Font.strikeOut());
    font->SetStyle(style);
    const int pixels
        = Font.pointSizeF() > 0 ? int(std::lround(Font.pointSizeF() * 96.0 / 72.0)) : std::max(Font.pixelSize(), 1);
    font->SetHeight(-pixels);
    font->SetColor(Color);
    return font;
}

std::unique_ptr<TFont> TGraphicControl::FontWithColor(const TFont* Font, TColor Color)
{
    auto font = std::make_unique<TFont>();
    font->Assign(Font);
    font->SetColor(Color);
    return font;
}

void TGraphicControl::PaintOn(QPainter& Painter)
{
    FCanvas->BeginPaint(&Painter);
    struct Unbind {
        TCanvas* canvas;
        ~Unbind() { canvas->EndPaint(); }
    } unbind {FCanvas.get()};
    GuardHandler(this, [&] { Paint(); });
}

void TGraphicControl::paintEvent(QPaintEvent*)
{
    if (!FDesigning) {
        QPainter painter(this);
        PaintOn(painter);
        return;
    }
    // Painted apart first, to see whether the control drew anything at all; only then is the
    // outline drawn beneath.
    QImage drawn(size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(devicePixelRatio());
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        PaintOn(painter);
    }
    QPainter painter(this);
    const uchar* bits = drawn.constBits();
    if (std::all_of(bits, bits + drawn.sizeInBytes(), [](uchar byte) { return byte == 0; })) {
        painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    painter.drawImage(0, 0, drawn);
}

int TGraphicControl::DesignedExtent(int Value, int Hint) const
{
    return FDesigning && AutoSize() && Value <= 0 ? Hint : Value;
}

void TGraphicControl::SetWidth(int Value)
{
    TControl::SetWidth(DesignedExtent(Value, sizeHint().width()));
}

void TGraphicControl::SetHeight(int Value)
{
    TControl::SetHeight(DesignedExtent(Value, sizeHint().height()));
}

void TGraphicControl::setAutoSize(bool Value)
{
    if (FDesigning && Value && !AutoSize())
        FSizeBeforeAutoSize = size();
    SetAutoSize(Value);
    if (FDesigning && !Value && FSizeBeforeAutoSize) {
        SetBounds(Left(), Top(), FSizeBeforeAutoSize->width(), FSizeBeforeAutoSize->height());
        FSizeBeforeAutoSize.reset();
    }
}

void TGraphicControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const QPointer<TGraphicControl> alive(this);
    if (FOnMouseDown)
        FOnMouseDown(this, Button, Shift, X, Y);
    if (alive)
        emit mousePressed(QtButtonOf(Button), X, Y);
}

void TGraphicControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const QPointer<TGraphicControl> alive(this);
    if (FOnMouseUp)
        FOnMouseUp(this, Button, Shift, X, Y);
    if (alive)
        emit mouseReleased(QtButtonOf(Button), X, Y);
}

void TGraphicControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (FOnMouseMove)
        FOnMouseMove(this, Shift, X, Y);
}

bool TGraphicControl::MouseWheel(TShiftState, int, int, int)
{
    return false;
}

void TGraphicControl::Click()
{
    const QPointer<TGraphicControl> alive(this);
    if (FOnClick)
        FOnClick(this);
    if (alive)
        emit clicked();
}

void TGraphicControl::Press(TMouseButton Button, TShiftState Shift, QPoint Pos, bool DoubleClick)
{
    if (DoubleClick)
        Shift |= ssDouble;
    // Only a plain left press marks a click; the second press of a double click does not.
    if (Button == TMouseButton::mbLeft)
        FClickPending = !DoubleClick;
    MouseDown(Button, Shift, Pos.x(), Pos.y());
}

void TGraphicControl::Release(TMouseButton Button, TShiftState Shift, QPoint Pos)
{
    if (Button == TMouseButton::mbLeft) {
        const bool clicked = FClickPending && ClientRect().contains(Pos);
        FClickPending = false;
        if (clicked) {
            const QPointer<TGraphicControl> alive(this);
            Click();
            if (!alive)
                return;
        }
    }
    MouseUp(Button, Shift, Pos.x(), Pos.y());
}

bool TGraphicControl::RouteMouse(QWidget* Receiver, QMouseEvent* Event)
{
    const QEvent::Type type = Event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool leftPress = press && Event->button() == Qt::LeftButton;
    const bool leftRelease = type == QEvent::MouseButtonRelease && Event->button() == Qt::LeftButton;
    // A capture whose release never reached us ends with the left button.
    if (leftPress || (!leftRelease && !(Event->buttons() & Qt::LeftButton)))
        Capture.Release();

    const QPoint global = Event->globalPosition().toPoint();
    TGraphicControl* target = Capture.Held() ? Capture.Control : ControlUnder(Receiver, global);
    if (leftPress) {
        Capture.Control = target;
        Capture.Window = !target;
    } else if (leftRelease) {
        Capture.Release();
    }
    const auto button = MouseButtonOf(Event->button());
    if (!target || (type != QEvent::MouseMove && !button))
        return false;

    const QPoint pos = target->mapFromGlobal(global);
    const TShiftState shift = ShiftStateOf(Event->modifiers(), Event->buttons());
    GuardHandler(target, [&] {
        if (press)
            target->Press(*button, shift, pos, type == QEvent::MouseButtonDblClick);
        else if (type == QEvent::MouseButtonRelease)
            target->Release(*button, shift, pos);
        else
            target->MouseMove(shift, pos.x(), pos.y());
    });
    return true;
}

void TGraphicControl::mousePressEvent(QMouseEvent* event)
{
    RouteMouse(this, event);
}

void TGraphicControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    RouteMouse(this, event);
}

void TGraphicControl::mouseReleaseEvent(QMouseEvent* event)
{
    RouteMouse(this, event);
}

void TGraphicControl::mouseMoveEvent(QMouseEvent* event)
{
    RouteMouse(this, event);
}

void TGraphicControl::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    bool used = false;
    if (delta != 0) {
        const QPoint pos = event->position().toPoint();
        const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
        GuardHandler(this, [&] { used = MouseWheel(shift, delta, pos.x(), pos.y()); });
    }
    event->setAccepted(used);
}
