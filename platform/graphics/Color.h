#pragma once
// The window library's colour: 0x00BBGGRR for a plain colour, or a system colour index with
// the top bit set (clBtnFace ...), resolved against fixed values. Its own type, so that form
// files and comparisons know a colour from a number.
#include <QColor>
#include <QMetaType>
#include <QString>
#include <cstdint>
#include <optional>

class TColor {
public:
    constexpr TColor() = default;
    // The stored value, as a form file writes it when the colour has no name.
    constexpr explicit TColor(std::int32_t Value) : FValue(Value) {}
    constexpr std::int32_t Value() const { return FValue; }
    constexpr bool IsSystemColor() const { return FValue < 0; }
    friend constexpr bool operator==(TColor, TColor) = default;

private:
    std::int32_t FValue = 0;
};
Q_DECLARE_METATYPE(TColor)

constexpr TColor SystemColor(int Index)
{
    return TColor(std::int32_t(0x80000000u | unsigned(Index)));
}
constexpr TColor RGBColor(int R, int G, int B)
{
    return TColor(std::int32_t((R & 0xFF) | ((G & 0xFF) << 8) | ((B & 0xFF) << 16)));
}

constexpr TColor clSystemColor = SystemColor(0);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clWhite = RGBColor(255, 255, 255);
constexpr TColor clRed = RGBColor(255, 0, 0);
constexpr TColor clGreen = RGBColor(0, 128, 0);
constexpr TColor clBlue = RGBColor(0, 0, 255);
constexpr TColor clNavy = RGBColor(0, 0, 128);
constexpr TColor clGray = RGBColor(128, 128, 128);
constexpr TColor clSilver = RGBColor(192, 192, 192);
constexpr TColor clNone = TColor(0x1FFFFFFF);

QColor ColorToQColor(TColor Color);
// "clBtnFace" and its kin by name, for form files; a plain number otherwise.
std::optional<TColor> IdentToColor(const QString& Ident);
std::optional<QString> ColorToIdent(TColor Color);
