/*
 * Chooses which values of a track bar get a number beneath it, and draws them over the bar's own
 * row. Relayout measures the texts in the bar's current font, has ChooseRailLabels pick and place
 * them, and keeps the result for Paint. Paint does not measure widths again, so a changed range,
 * font or look needs another Relayout. ThumbCentre is the shared geometry, used for placing labels
 * and by ValueNearest for turning a column back into a value.
 */
#include "forms/RailLabels.h"
#include "controls/TrackBarMath.h"
#include <algorithm>

namespace {

struct TPlaced {
    int Value;
    int Left;
    int Width;
};

// Min, every K-th value from it, and Max; a middle one too near Max's is left out.
std::vector<TPlaced> EveryKth(int Min, int Max, int K, int Gap, const std::function<TPlaced(int)>& Place)
{
    std::vector<TPlaced> labels;
    // Counted in long long, so adding K near the top of int does not overflow.
    for (long long value = Min; value < Max; value += K)
        labels.push_back(Place(int(value)));
    const TPlaced last = Place(Max);
    // From 1 to 10 by 4 gives 1, 5, 9; if 9 crowds 10 it goes, leaving 1, 5, 10. Min is never
    // removed, even when it touches Max.
    while (labels.size() > 1 && last.Left - (labels.back().Left + labels.back().Width) < Gap)
        labels.pop_back();
    labels.push_back(last);
    return labels;
}

bool Apart(const std::vector<TPlaced>& Labels, int Gap)
{
    for (size_t i = 1; i < Labels.size(); ++i)
        if (Labels[i].Left - (Labels[i - 1].Left + Labels[i - 1].Width) < Gap)
            return false;
    return true;
}

}

int ThumbCentre(int Min, int Max, int Value, int Width, int TrackWidth)
{
    const std::int64_t stepPixels = TrackBarMath::StepPixels(Width, TrackWidth, std::int64_t(Max) - Min);
    return TrackBarMath::ThumbLeft(stepPixels, std::int64_t(Value) - Min) + TrackWidth / 2;
}

int ValueNearest(int Min, int Max, int X, int Width, int TrackWidth)
{
    int nearest = Min;
    // The strict comparison keeps the lower value on a tie: with centres at 10 and 20, X = 15
    // gives the first.
    for (long long value = Min; value <= Max; ++value)
        if (std::abs(ThumbCentre(Min, Max, int(value), Width, TrackWidth) - X)
            < std::abs(ThumbCentre(Min, Max, nearest, Width, TrackWidth) - X))
            nearest = int(value);
    return nearest;
}

std::vector<TRailLabel> ChooseRailLabels(int Min, int Max, int Width, int TrackWidth,
                                         const std::function<int(int Value)>& LabelWidth, int Gap)
{
    const auto place = [&](int Value) {
        const int width = LabelWidth(Value);
        // A range without a span is widened to one step, so the arithmetic does not get a zero
        // range.
        const int left = ThumbCentre(Min, std::max(Max, Min + 1), Value, Width, TrackWidth) - width / 2;
        // With Width 200, a label 20 wide centred on 195 moves from 185 to 180. One wider than the
        // bar starts at 0.
        return TPlaced {Value, std::max(0, std::min(left, Width - width)), width};
    };
    const auto chosen = [&]() -> std::vector<TPlaced> {
        if (Max <= Min)
            return {place(Min)};
        const int span = Max - Min;
        for (int k = 1; k < span; ++k) {
            if (!Apart(EveryKth(Min, Max, k, Gap, place), Gap))
                continue;
            // With a span of 10 and a least step of 3, 3 and 4 do not divide it but 5 does, giving
            // Min, Min + 5 and Max.
            for (int even = k; even < 2 * k && even < span; ++even)
                if (span % even == 0 && Apart(EveryKth(Min, Max, even, Gap, place), Gap))
                    return EveryKth(Min, Max, even, Gap, place);
            return EveryKth(Min, Max, k, Gap, place);
        }
        // The two ends, whatever room they have.
        return {place(Min), place(Max)};
    }();
    std::vector<TRailLabel> labels;
    for (const TPlaced& label : chosen)
        labels.push_back({label.Value, label.Left});
    return labels;
}

TRailLabels::TRailLabels(TComponent* AOwner) : TGraphicControl(AOwner)
{
}

void TRailLabels::SetTrackBar(TImageTrackBar* TrackBar, const TPicture* Background)
{
    // The bar is watched through a QPointer, but Background is a plain pointer and must outlive
    // its use here.
    FTrackBar = TrackBar;
    FBackground = Background;
    SetParent(TrackBar->Parent());
    Relayout();
}

void TRailLabels::Relayout()
{
    if (!FTrackBar)
        return;
    TImageTrackBar* bar = FTrackBar;
    // Set before any measuring, as the heights and widths below depend on it.
    Canvas()->Font()->Assign(bar->Enabled() ? bar->Font() : bar->FontDisabled());
    // From under the thumb down to the track bar's foot: the row where it writes its own labels.
    const int digitHeight = Canvas()->TextHeight(QStringLiteral("8"));
    const int top
        = TrackBarMath::CentredTop(bar->Height(), digitHeight, bar->Track()->Height()) + bar->Track()->Height();
    // Sharing the bar's left edge and width lets each label's Left serve unchanged in Paint.
    SetBounds(bar->Left(), bar->Top() + top, bar->Width(), bar->Height() - top);
    const auto text = [bar](int Value) { return bar->BeforeText() + QString::number(Value) + bar->AfterText(); };
    FLabels = ChooseRailLabels(
        bar->Min(), bar->Max(), bar->Width(), bar->Track()->Width(),
        [this, &text](int Value) { return Canvas()->TextWidth(text(Value)); },
        Canvas()->TextWidth(QStringLiteral("0")));
    BringToFront();
    Invalidate();
}

void TRailLabels::Paint()
{
    if (!FTrackBar)
        return;
    TCanvas* canvas = Canvas();
    // The negative offset lines the picture up with the parent's origin: at (40, 300) it is drawn
    // from (-40, -300).
    if (FBackground)
        canvas->Draw(-Left(), -Top(), FBackground->Graphic());
    canvas->Brush().Style = TBrushStyle::bsClear;
    // Written where the track bar writes its own, at its foot.
    const int labelTop = Height() - canvas->TextHeight(QStringLiteral("8"));
    for (const TRailLabel& label : FLabels)
        canvas->TextOut(label.Left, labelTop,
                        FTrackBar->BeforeText() + QString::number(label.Value) + FTrackBar->AfterText());
}
