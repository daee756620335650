#pragma once
// A control without a window of its own, painted on its canvas inside its parent, transparent
// (what lies beneath is painted first) and never focused. Its mouse behaviour is the window
// library's: a left press captures the mouse, and while the capture lasts every mouse message,
// whatever its button, goes to the capturing control; only the left button clicks; without a
// capture a message goes to the control under the pointer. Qt grabs the mouse for the first
// button pressed, whichever it is, so the layer routes each mouse event itself (RouteMouse).
#include "platform/graphics/Canvas.h"
#include "platform/widgets/Control.h"
#include <memory>
#include <optional>

class TGraphicControl : public TControl {
    Q_OBJECT
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;

    TCanvas* Canvas() const { return FCanvas.get(); }
    // A deferred repaint: nothing is drawn before the next paint cycle.
    void Invalidate() { update(); }

    // Hands a mouse event that Qt gave Receiver (a graphic control or the window holding
    // some) to the graphic control the window library would give it; false when that is none.
    // A window of ours (the form) calls it from its own handlers, after its own checks; any
    // other parent of a graphic control gets an event filter that calls it.
    static bool RouteMouse(QWidget* Receiver, QMouseEvent* Event);

protected:
    virtual void Paint() {}
    // The window library's handlers: each raises its event.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void Click();
    // The wheel turned by WheelDelta (120 a notch, positive away from the user) over the control
    // at X, Y; answers whether the control used it, otherwise it goes on to the parent.
    virtual bool MouseWheel(TShiftState Shift, int WheelDelta, int X, int Y);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Press(TMouseButton Button, TShiftState Shift, QPoint Pos, bool DoubleClick);
    void Release(TMouseButton Button, TShiftState Shift, QPoint Pos);

    std::unique_ptr<TCanvas> FCanvas;
    bool FClickPending = false;
};

// Translation of Qt's mouse state into the window library's.
std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton Button);
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);
