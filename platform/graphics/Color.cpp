#include "platform/graphics/Color.h"
#include <QGuiApplication>
#include <QPalette>
#include <utility>

namespace {
const std::pair<const char*, TColor> kColorNames[] = {
    {"clBlack", clBlack},
    {"clWhite", clWhite},
    {"clRed", clRed},
    {"clGreen", clGreen},
    {"clBlue", clBlue},
    {"clNavy", clNavy},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clNone", clNone},
    {"clBtnFace", clBtnFace},
    {"clWindow", clWindow},
    {"clWindowText", clWindowText},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clGrayText", clGrayText},
    {"clBtnShadow", clBtnShadow},
};
}

QColor ColorToQColor(TColor Color)
{
    if (Color == clNone)
        return QColor(Qt::transparent);
    if (Color & clSystemColor) {
        // Fixed values keep pictures and tests the same whatever the desktop's theme.
        switch (Color) {
        case clBtnFace: return QColor(240, 240, 240);
        case clWindow: return QColor(255, 255, 255);
        case clWindowText: return QColor(0, 0, 0);
        case clHighlight: return QColor(0, 120, 215);
        case clHighlightText: return QColor(255, 255, 255);
        case clGrayText: return QColor(109, 109, 109);
        case clBtnShadow: return QColor(160, 160, 160);
        default: return QColor(0, 0, 0);
        }
    }
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

std::optional<TColor> IdentToColor(const QString& Ident)
{
    for (const auto& [name, color] : kColorNames)
        if (Ident == QLatin1String(name))
            return color;
    return std::nullopt;
}

std::optional<QString> ColorToIdent(TColor Color)
{
    for (const auto& [name, color] : kColorNames)
        if (Color == color)
            return QString::fromLatin1(name);
    return std::nullopt;
}
