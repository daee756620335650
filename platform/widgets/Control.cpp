#include "platform/widgets/Control.h"
#include "platform/widgets/Form.h"

TControl::TControl(TComponent* AOwner) : TComponent(AOwner)
{
    resize(0, 0);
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
    setGeometry(ALeft, ATop, std::max(0, AWidth), std::max(0, AHeight));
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
