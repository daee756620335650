#include "platform/widgets/Control.h"
#include "platform/widgets/Form.h"
#include <QCoreApplication>
#include <algorithm>

TControl::TControl(TComponent* AOwner) : TComponent(AOwner)
{
    resize(0, 0);
    // Qt posts every new widget a polish request, and every widget freed before the event loop has
    // run searches all events still pending: a form of many controls read and freed at once would
    // take quadratic time. A widget is polished when it is first shown or drawn all the same.
    QCoreApplication::removePostedEvents(this, QEvent::PolishRequest);
}

void TControl::SetParent(QWidget* Value)
{
    if (Value == parentWidget())
        return;
    setParent(Value);
    if (Value)
        show();
}

void TControl::SetParentComponent(QObject* Parent)
{
    if (auto* widget = qobject_cast<QWidget*>(Parent))
        SetParent(widget);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Qt's rectangles hold their far edge, Left + Width - 1: within the range its widgets work in,
    // no value a form file gives can overflow it.
    const auto place = [](int Value) { return std::clamp(Value, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); };
    const auto extent = [](int Value) { return std::clamp(Value, 0, QWIDGETSIZE_MAX); };
    setGeometry(place(ALeft), place(ATop), extent(AWidth), extent(AHeight));
}

void TControl::SetEnabled(bool Value)
{
    FEnabled = Value;
    setEnabled(Value);
}

void TControl::SetCursor(TCursor Value)
{
    FCursor = Value;
    switch (Value) {
    case crDefault: unsetCursor(); break;
    case crArrow: setCursor(Qt::ArrowCursor); break;
    case crCross: setCursor(Qt::CrossCursor); break;
    case crIBeam: setCursor(Qt::IBeamCursor); break;
    case crHandPoint: setCursor(Qt::PointingHandCursor); break;
    }
}

void TControl::SetHint(const QString& Value)
{
    FHint = Value;
    setToolTip(Value);
}

const TFont* TControl::ParentFormFont() const
{
    const auto* form = qobject_cast<const TForm*>(parentWidget());
    return form ? form->Font() : nullptr;
}
