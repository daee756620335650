#include "controls/TrackBarMath.h"
#include "platform/widgets/GraphicControl.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace TrackBarMath {

namespace {
constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

bool FitsInt(std::int64_t Value)
{
    return Value >= kIntMin && Value <= kIntMax;
}
}

bool Valid(const TSteps& Steps)
{
    return Steps.Min < Steps.Max && Steps.Min <= Steps.Pos && Steps.Pos <= Steps.Max;
}

std::int64_t Span(const TSteps& Steps)
{
    return std::int64_t(Steps.Max) - Steps.Min;
}

int ValueOf(int Step, int Pas)
{
    return TGraphicControl::ClampToInt(std::int64_t(Step) * Pas);
}

std::optional<TSteps> Rescaled(const TSteps& Steps, int OldPas, int NewPas)
{
    if (NewPas <= 0 || NewPas == OldPas)
        return std::nullopt;
    if (Span(Steps) < OldPas)
        return std::nullopt;
    // |Count * OldPas| < 2^62: exact in 64 bits; the quotient truncates toward zero.
    const auto rescale = [&](int Count) { return std::int64_t(Count) * OldPas / NewPas; };
    const std::int64_t pos = rescale(Steps.Pos);
    const std::int64_t min = rescale(Steps.Min);
    const std::int64_t max = rescale(Steps.Max);
    for (const std::int64_t count : {pos, min, max})
        if (!FitsInt(count) || !FitsInt(count * NewPas))
            return std::nullopt;
    const TSteps result {int(min), int(max), int(pos)};
    if (!Valid(result))
        return std::nullopt;
    return result;
}

std::optional<TSteps> StepsOfValues(int Min, int Max, int Pos, int Pas)
{
    if (Pas <= 0)
        return std::nullopt;
    const TSteps result {Min / Pas, Max / Pas, Pos / Pas};
    if (!Valid(result))
        return std::nullopt;
    return result;
}

std::int64_t StepPixels(int Width, int TrackWidth, std::int64_t Span)
{
    if (Span <= 0)
        return 0;
    return (std::int64_t(Width) - TrackWidth) / Span;
}

int ThumbLeft(std::int64_t StepPixels, std::int64_t StepsFromMin)
{
    // |StepPixels| < 2^32 and StepsFromMin < 2^32: the product stays within 64 bits.
    return TGraphicControl::ClampToInt(StepPixels * StepsFromMin);
}

int LabelLeft(std::int64_t StepPixels, std::int64_t StepsFromMin, int LabelWidth, int TrackWidth)
{
    const std::int64_t difference = std::int64_t(LabelWidth) - TrackWidth;
    return TGraphicControl::ClampToInt(StepPixels * StepsFromMin - (difference < 0 ? -difference : difference) / 2);
}

int LastLabelLeft(int Width, int LabelWidth)
{
    return TGraphicControl::ClampToInt(std::int64_t(Width) - LabelWidth);
}

int CentredTop(int Height, int TextHeight, int PictureHeight)
{
    return TGraphicControl::ClampToInt((std::int64_t(Height) - TextHeight) / 2 - PictureHeight / 2);
}

int AutoHeight(int DigitHeight, int TrackHeight)
{
    return TGraphicControl::ClampToInt(std::int64_t(DigitHeight) + TrackHeight + 4);
}

bool LabelsForEveryStep(std::int64_t Span)
{
    return Span - 1 <= kMaxMiddleLabels;
}

std::optional<std::int64_t> StepAtRelease(std::int64_t Span, int Width, int X)
{
    if (Width <= 0)
        return std::nullopt;
    const float v = float(double(Span) / Width * X);
    // Bounded first, so that a release left of the control means Min rather than a step the
    // rounding would take from the fraction of a negative number, and so that no conversion
    // leaves the integers.
    if (!(v > 0.0f))
        return 0;
    if (v >= float(Span))
        return Span;
    const std::int64_t whole = std::int64_t(v);
    const std::int64_t step = whole + (v - std::floor(v) > 0.5f ? 1 : 0);
    return std::min(step, Span);
}

}
