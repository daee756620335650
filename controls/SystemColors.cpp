#include "controls/SystemColors.h"
#include <QMetaEnum>

namespace SystemColors {
TSystemColor NameOf(TColor Color)
{
    return Color.IsSystemColor() ? TSystemColor(Color.Value() & 0x7FFFFFFF) : NoSystemColor;
}

TColor Choose(TColor Current, TSystemColor Name)
{
    if (Name == NoSystemColor) {
        if (!Current.IsSystemColor())
            return Current;
        const QColor shown = ColorToQColor(Current);
        return RGBColor(shown.red(), shown.green(), shown.blue());
    }
    if (!QMetaEnum::fromType<TSystemColor>().valueToKey(Name))
        return Current;
    return SystemColor(Name);
}
}
