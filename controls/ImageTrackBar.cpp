#include "controls/ImageTrackBar.h"
#include <QPointer>

using namespace TrackBarMath;

TImageTrackBar::TImageTrackBar(TOwnerOrParent Creator)
    : TGraphicControl(Creator),
      FLine(std::make_unique<TPicture>()),
      FTrack(std::make_unique<TPicture>()),
      FLineDisabled(std::make_unique<TPicture>()),
      FTrackDisabled(std::make_unique<TPicture>())
{
}

TImageTrackBar::~TImageTrackBar() = default;

// Neither checks nor repaints, so callers pass steps already validated. Step numbers mean
// something only together with FPas, which the caller must set alongside when it changes.
void TImageTrackBar::SetSteps(const TSteps& Steps)
{
    FMinStep = Steps.Min;
    FMaxStep = Steps.Max;
    FPosStep = Steps.Pos;
}

void TImageTrackBar::TellPosition(int Before)
{
    if (Pos() != Before)
        emit positionChanged(Pos());
}

TImageTrackBar::TNotedRange& TImageTrackBar::NotedRange()
{
    // The first write copies all four current values, so a property that is not written during
    // loading keeps its present value when Loaded applies the record.
    if (!FNotedRange)
        FNotedRange = TNotedRange {Min(), Max(), Pos(), FPas};
    return *FNotedRange;
}

void TImageTrackBar::SetRangeView(int TNotedRange::*Field, int Value)
{
    TNotedRange range = FViewRange.value_or(TNotedRange {Min(), Max(), Pos(), FPas});
    range.*Field = Value;
    const std::optional<TSteps> steps = StepsOfValues(range.Min, range.Max, range.Pos, range.Pas);
    if (!steps) {
        FViewRange = range;
        return;
    }
    FViewRange.reset();
    const int before = Pos();
    SetSteps(*steps);
    FPas = range.Pas;
    Invalidate();
    TellPosition(before);
}

void TImageTrackBar::SetMin(int Value)
{
    if (Loading()) {
        NotedRange().Min = Value;
        return;
    }
    const int n = Value / FPas;
    if (n == FMinStep || n >= FMaxStep)
        return;
    const int before = Pos();
    FMinStep = n;
    if (n > FPosStep)
        FPosStep = n;
    Invalidate();
    TellPosition(before);
}

void TImageTrackBar::SetMax(int Value)
{
    if (Loading()) {
        NotedRange().Max = Value;
        return;
    }
    const int n = Value / FPas;
    if (n == FMaxStep || n <= FMinStep)
        return;
    const int before = Pos();
    FMaxStep = n;
    if (n < FPosStep)
        FPosStep = n;
    Invalidate();
    TellPosition(before);
}

void TImageTrackBar::SetPos(int Value)
{
    if (Loading()) {
        NotedRange().Pos = Value;
        return;
    }
    // Outside the range is ignored, not clamped.
    const int n = Value / FPas;
    if (n == FPosStep || n > FMaxStep || n < FMinStep)
        return;
    const int before = Pos();
    FPosStep = n;
    Invalidate();
    TellPosition(before);
}

void TImageTrackBar::SetPas(int Value)
{
    if (Loading()) {
        NotedRange().Pas = Value;
        return;
    }
    const std::optional<TSteps> steps = Rescaled(Steps(), FPas, Value);
    if (!steps)
        return;
    const int before = Pos();
    SetSteps(*steps);
    FPas = Value;
    Invalidate();
    TellPosition(before);
}

void TImageTrackBar::Loaded()
{
    TGraphicControl::Loaded();
    if (!FNotedRange)
        return;
    const TNotedRange noted = *FNotedRange;
    FNotedRange.reset();
    if (const std::optional<TSteps> steps = StepsOfValues(noted.Min, noted.Max, noted.Pos, noted.Pas)) {
        const int before = Pos();
        SetSteps(*steps);
        FPas = noted.Pas;
        Invalidate();
        TellPosition(before);
        return;
    }
    // A range no track bar could have saved goes through the writers in their published order,
    // each refusing what it refuses.
    SetMin(noted.Min);
    SetMax(noted.Max);
    SetPos(noted.Pos);
    SetPas(noted.Pas);
}

void TImageTrackBar::SetBeforeText(const QString& Value)
{
    StoreChanged(FBeforeText, Value);
}

void TImageTrackBar::SetAfterText(const QString& Value)
{
    StoreChanged(FAfterText, Value);
}

void TImageTrackBar::SizeWidthToLook()
{
    SetWidth(LookLine()->Width());
}

void TImageTrackBar::SizeHeightToLook()
{
    // TextHeight measures with the canvas font, so the label font goes in first.
    Canvas()->Font()->Assign(LookFont());
    SetHeight(AutoHeight(Canvas()->TextHeight(QStringLiteral("8")), LookTrack()->Height()));
}

// A picture of the other look is stored without a repaint. The thumb writers measure the digits
// with whatever font the canvas holds; only AutoSize and Enabled apply the label font first.
void TImageTrackBar::SetLine(TPicture* Value)
{
    FLine->Assign(Value);
    if (!FEnabled)
        return;
    if (FAutoSize)
        SizeWidthToLook();
    Invalidate();
}

void TImageTrackBar::SetLineDisabled(TPicture* Value)
{
    FLineDisabled->Assign(Value);
    if (FEnabled)
        return;
    if (FAutoSize)
        SizeWidthToLook();
    Invalidate();
}

void TImageTrackBar::SetTrack(TPicture* Value)
{
    FTrack->Assign(Value);
    if (!FEnabled)
        return;
    if (FAutoSize)
        SetHeight(AutoHeight(Canvas()->TextHeight(QStringLiteral("8")), FTrack->Height()));
    Invalidate();
}

void TImageTrackBar::SetTrackDisabled(TPicture* Value)
{
    FTrackDisabled->Assign(Value);
    if (FEnabled)
        return;
    if (FAutoSize)
        SetHeight(AutoHeight(Canvas()->TextHeight(QStringLiteral("8")), FTrackDisabled->Height()));
    Invalidate();
}

void TImageTrackBar::SetAutoSize(bool Value)
{
    // Writing true again recalculates the size; writing false leaves the current size alone.
    FAutoSize = Value;
    if (!Value)
        return;
    SizeWidthToLook();
    SizeHeightToLook();
}

void TImageTrackBar::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    // Set before resizing, because the sizes are taken from the look that FEnabled selects.
    FEnabled = Value;
    if (FAutoSize) {
        SizeHeightToLook();
        SizeWidthToLook();
    }
    Invalidate();
}

QString TImageTrackBar::LabelOf(int Step) const
{
    return FBeforeText + QString::number(ValueOf(Step, FPas)) + FAfterText;
}

void TImageTrackBar::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Brush().Style = TBrushStyle::bsClear;
    canvas->Pen().Style = TPenStyle::psClear;
    // Measured with the font the canvas kept from the last paint, before the label font is set.
    const int digitHeight = canvas->TextHeight(QStringLiteral("8"));
    const int labelTop = Height() - digitHeight;
    const int railTextHeight = canvas->TextHeight(FBeforeText + QStringLiteral("8") + FAfterText);

    // Both looks are placed by the enabled pictures' sizes.
    canvas->Draw(0, CentredTop(Height(), railTextHeight, FLine->Height()), LookLine()->Graphic());
    const std::int64_t span = Span(Steps());
    const std::int64_t stepPixels = StepPixels(Width(), FTrack->Width(), span);
    // Drawn after the rail so the thumb lies on top. The subtraction is 64-bit because the
    // distance between two int steps can exceed an int.
    canvas->Draw(ThumbLeft(stepPixels, std::int64_t(FPosStep) - FMinStep),
                 CentredTop(Height(), digitHeight, FTrack->Height()), LookTrack()->Graphic());

    canvas->Font()->Assign(LookFont());
    canvas->TextOut(0, labelTop, LabelOf(FMinStep));
    if (LabelsForEveryStep(span)) {
        // The end labels are written separately, so steps 0 to 4 give only 1, 2 and 3 here.
        for (std::int64_t step = std::int64_t(FMinStep) + 1; step < FMaxStep; ++step) {
            const QString label = LabelOf(int(step));
            canvas->TextOut(LabelLeft(stepPixels, step - FMinStep, canvas->TextWidth(label), FTrack->Width()), labelTop,
                            label);
        }
    }
    const QString last = LabelOf(FMaxStep);
    canvas->TextOut(LastLabelLeft(Width(), canvas->TextWidth(last)), labelTop, last);
}

// There is no dragging: a press and a move change nothing, the value moves only at a release.
void TImageTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TImageTrackBar::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
}

// Any button, enabled look or not. The release is mapped over the whole Width, not over the
// thumb's travel; a control of no width takes nothing from it.
void TImageTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const std::optional<std::int64_t> step = StepAtRelease(Span(Steps()), Width(), X);
    const int before = Pos();
    if (step)
        FPosStep = int(FMinStep + *step);
    // Told before OnMouseUp, as a writer would tell it.
    const QPointer<TImageTrackBar> alive(this);
    TellPosition(before);
    if (alive)
        TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (alive && step)
        Invalidate();
}
