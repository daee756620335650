#pragma once
// The picture track bar's arithmetic over plain integers: its values counted in steps of Pas,
// the pixel places of the thumb and the labels, and the step under a release. Differences and
// products are taken in 64 bits, so no range of 32-bit values can overflow them.
#include <cstdint>
#include <optional>

namespace TrackBarMath {

// Min, Max and Pos counted in steps.
struct TSteps {
    int Min = 0;
    int Max = 0;
    int Pos = 0;
    friend bool operator==(const TSteps&, const TSteps&) = default;
};

// The rule every state keeps: Min < Max and Min <= Pos <= Max.
bool Valid(const TSteps& Steps);
// Steps between Min and Max (at least 1 in a valid state, at most 2^32 - 1).
std::int64_t Span(const TSteps& Steps);
// The value a step count stands for. It fits in 32 bits for every count a writer keeps, since a
// count is a value divided by Pas; anything else is held to the 32-bit limits.
int ValueOf(int Step, int Pas);

// The counts after Pas changes from OldPas to NewPas, each count times OldPas / NewPas truncated,
// or nothing when the change is refused: NewPas not above 0 or unchanged; fewer steps between
// Min and Max than OldPas; a rescale that would bring Min and Max together, or whose counts times
// NewPas leave 32 bits.
std::optional<TSteps> Rescaled(const TSteps& Steps, int OldPas, int NewPas);

// The counts of values read back from a form file, or nothing when Pas is not above 0 or the
// counts break the rule.
std::optional<TSteps> StepsOfValues(int Min, int Max, int Pos, int Pas);

// Pixels from one step's thumb place to the next: (Width - TrackWidth) / Span, truncated toward zero.
std::int64_t StepPixels(int Width, int TrackWidth, std::int64_t Span);
// Left of the thumb, StepsFromMin steps above Min.
int ThumbLeft(std::int64_t StepPixels, std::int64_t StepsFromMin);
// Left of a middle label of width LabelWidth: the thumb's place for its step, moved left by half
// the difference between the label's width and the thumb picture's.
int LabelLeft(std::int64_t StepPixels, std::int64_t StepsFromMin, int LabelWidth, int TrackWidth);
// Left of the last label, right-aligned on the control.
int LastLabelLeft(int Width, int LabelWidth);
// Top of a picture centred, as the control places its rail and thumb, in the height left above a
// line of text.
int CentredTop(int Height, int TextHeight, int PictureHeight);
// The height the control takes with AutoSize: a line of digits, the thumb and 4 pixels.
int AutoHeight(int DigitHeight, int TrackHeight);
// The most middle labels a paint draws: their cost, one text each, bounds it, not the pixels.
constexpr std::int64_t kMaxMiddleLabels = 4096;
// Whether every middle label is drawn: while there are at most kMaxMiddleLabels of them, however
// narrow a step is; beyond that only the first and the last label are drawn.
bool LabelsForEveryStep(std::int64_t Span);

// Steps above Min of a release at X, mapped over the whole Width in single precision and rounded
// to the nearest step, an exact half rounding down; held within 0 ... Span. Nothing for a
// control of no width.
std::optional<std::int64_t> StepAtRelease(std::int64_t Span, int Width, int X);

}
