/*
 * Converts colours to Qt's form and to and from their identifiers. ColorToQColor resolves the
 * special values first and unpacks the rest byte by byte, while the two identifier functions
 * search one shared table in opposite directions.
 */
#include "platform/graphics/Color.h"
#include <QGuiApplication>
#include <QPalette>
#include <utility>

namespace {
// A colour missing here has no identifier in either direction.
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
    // Tested ahead of the system colours so that it comes out transparent and cannot reach their
    // black fallback.
    if (Color == clNone)
        return QColor(Qt::transparent);
    if (Color.IsSystemColor()) {
        // Fixed values keep pictures and tests the same whatever the desktop's theme.
        const std::pair<TColor, QColor> systemColors[] = {
            {clBtnFace, QColor(240, 240, 240)},       {clWindow, QColor(255, 255, 255)},
            {clWindowText, QColor(0, 0, 0)},          {clHighlight, QColor(0, 120, 215)},
            {clHighlightText, QColor(255, 255, 255)}, {clGrayText, QColor(109, 109, 109)},
            {clBtnShadow, QColor(160, 160, 160)},
        };
        for (const auto& [system, color] : systemColors)
            if (system == Color)
                return color;
        // A system colour absent from the list above is drawn black.
        return QColor(0, 0, 0);
    }
    // Red is in the lowest byte: 0xFF8040 gives red 64, green 128 and blue 255.
    const std::int32_t value = Color.Value();
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

std::optional<TColor> IdentToColor(const QString& Ident)
{
    // The match is exact and case-sensitive, so clred finds nothing.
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
