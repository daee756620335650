#include "platform/widgets/GraphicControl.h"
#include "platform/core/HandlerGuard.h"
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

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
    TShiftState shift = 0;
    if (Modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (Modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (Modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (Buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (Buttons & Qt::RightButton)
        shift |= ssRight;
    if (Buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), FCanvas(new TCanvas(this))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    // Moves reach the control under the pointer with no button held, as window messages do.
    setMouseTracking(true);
}

TGraphicControl::~TGraphicControl()
{
    delete FCanvas;
}

void TGraphicControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FCanvas->BeginPaint(&painter);
    struct Unbind {
        TCanvas* canvas;
        ~Unbind() { canvas->EndPaint(); }
    } unbind {FCanvas};
    GuardHandler(this, [&] { Paint(); });
}

void TGraphicControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (FOnMouseDown)
        FOnMouseDown(this, Button, Shift, X, Y);
}

void TGraphicControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (FOnMouseUp)
        FOnMouseUp(this, Button, Shift, X, Y);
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
    if (FOnClick)
        FOnClick(this);
}

void TGraphicControl::Press(QMouseEvent* event, bool DoubleClick)
{
    const auto button = MouseButtonOf(event->button());
    if (!button)
        return;
    TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    if (DoubleClick)
        shift |= ssDouble;
    // Only a plain left press marks a click; the second press of a double click does not.
    if (*button == TMouseButton::mbLeft)
        FClickPending = !DoubleClick;
    const QPoint pos = event->position().toPoint();
    MouseDown(*button, shift, pos.x(), pos.y());
}

void TGraphicControl::mousePressEvent(QMouseEvent* event)
{
    GuardHandler(this, [&] { Press(event, false); });
}

void TGraphicControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    GuardHandler(this, [&] { Press(event, true); });
}

void TGraphicControl::mouseReleaseEvent(QMouseEvent* event)
{
    GuardHandler(this, [&] { Release(event); });
}

void TGraphicControl::Release(QMouseEvent* event)
{
    const auto button = MouseButtonOf(event->button());
    if (!button)
        return;
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    const QPoint pos = event->position().toPoint();
    if (*button == TMouseButton::mbLeft) {
        const bool clicked = FClickPending && ClientRect().contains(pos);
        FClickPending = false;
        if (clicked)
            Click();
        MouseUp(*button, shift, pos.x(), pos.y());
        return;
    }
    // Qt grabbed the mouse for this button too; the window library would not have, so a
    // release outside belongs to whatever lies under the pointer.
    if (ClientRect().contains(pos) || !parentWidget())
        MouseUp(*button, shift, pos.x(), pos.y());
    else
        DispatchUncapturedRelease(parentWidget(), mapToParent(pos), *button, shift);
}

void TGraphicControl::mouseMoveEvent(QMouseEvent* event)
{
    GuardHandler(this, [&] { Move(event); });
}

void TGraphicControl::Move(QMouseEvent* event)
{
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    const QPoint pos = event->position().toPoint();
    // The left button captures: its moves stay here wherever the pointer goes. Qt grabbed the
    // mouse for the other buttons too, which the window library does not.
    const bool captured = event->buttons() & Qt::LeftButton;
    if (captured || ClientRect().contains(pos) || !parentWidget())
        MouseMove(shift, pos.x(), pos.y());
    else
        DispatchUncapturedMove(parentWidget(), mapToParent(pos), shift);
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

TGraphicControl* TGraphicControl::ControlAt(QWidget* Parent, QPoint Pos)
{
    const auto children = Parent->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* control = qobject_cast<TGraphicControl*>(*it);
        if (control && control->isVisible() && control->geometry().contains(Pos))
            return control;
    }
    return nullptr;
}

bool TGraphicControl::DispatchUncapturedRelease(QWidget* Parent, QPoint Pos, TMouseButton Button, TShiftState Shift)
{
    TGraphicControl* control = ControlAt(Parent, Pos);
    if (!control)
        return false;
    const QPoint local = Pos - control->pos();
    control->MouseUp(Button, Shift, local.x(), local.y());
    return true;
}

bool TGraphicControl::DispatchUncapturedMove(QWidget* Parent, QPoint Pos, TShiftState Shift)
{
    TGraphicControl* control = ControlAt(Parent, Pos);
    if (!control)
        return false;
    const QPoint local = Pos - control->pos();
    control->MouseMove(Shift, local.x(), local.y());
    return true;
}
