#pragma once
// A control with a window of its own that takes the keyboard focus; its form moves the focus
// through such controls in their tab order.
#include "platform/widgets/Control.h"

class TWinControl : public TControl {
    Q_OBJECT
public:
    using TControl::TControl;

    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int Value) { FTabOrder = Value; }
    // The Qt widget that holds the focus for this control.
    virtual QWidget* FocusWidget() const = 0;

private:
    int FTabOrder = -1;
};
