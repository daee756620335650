#pragma once
// The window library's colour: 0x00BBGGRR for a plain colour, or a system colour index with
// the top bit set (clBtnFace ...), resolved against the application's palette.
#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>

using TColor = std::int32_t;

constexpr TColor clSystemColor = TColor(0x80000000u);
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clNone = 0x1FFFFFFF;

constexpr TColor RGBColor(int R, int G, int B)
{
    return TColor(R | (G << 8) | (B << 16));
}
QColor ColorToQColor(TColor Color);
// "clBtnFace" and its kin by name, for form files; a plain number otherwise.
std::optional<TColor> IdentToColor(const QString& Ident);
std::optional<QString> ColorToIdent(TColor Color);
