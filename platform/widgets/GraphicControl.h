#pragma once
// A control without a window of its own, painted on its canvas inside its parent, transparent
// (what lies beneath is painted first) and never focused. Its mouse behaviour is the window
// library's: only the left button captures the mouse and clicks; right and middle releases go
// to whatever control lies under the pointer.
#include "platform/graphics/Canvas.h"
#include "platform/widgets/Control.h"
#include <optional>

class TGraphicControl : public TControl {
    Q_OBJECT
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;

    TCanvas* Canvas() const { return FCanvas; }
    // A deferred repaint: nothing is drawn before the next paint cycle.
    void Invalidate() { update(); }

    // Hands a release that no capture holds to the topmost graphic control under Pos (in
    // Parent's coordinates); false when there is none.
    static bool DispatchUncapturedRelease(QWidget* Parent, QPoint Pos, TMouseButton Button, TShiftState Shift);
    // The same for a move while no left button holds a capture.
    static bool DispatchUncapturedMove(QWidget* Parent, QPoint Pos, TShiftState Shift);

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

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Press(QMouseEvent* event, bool DoubleClick);
    void Release(QMouseEvent* event);
    void Move(QMouseEvent* event);
    static TGraphicControl* ControlAt(QWidget* Parent, QPoint Pos);

    TCanvas* FCanvas;
    bool FClickPending = false;
};

// Translation of Qt's mouse state into the window library's.
std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton Button);
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);
