#include "controls/ImageCheckBox.h"
#include <QPointer>
#include <QScopeGuard>
#include <cstdint>

TImageCheckBox::TImageCheckBox(TOwnerOrParent Creator)
    : TGraphicControl(Creator),
      FNotCheckedPicture(std::make_unique<TPicture>()),
      FCheckedPicture(std::make_unique<TPicture>()),
      FDisabledPicture(std::make_unique<TPicture>()),
      FFont(std::make_unique<TFont>()),
      FDisabledFont(std::make_unique<TFont>())
{
}

TImageCheckBox::~TImageCheckBox() = default;

int TImageCheckBox::TextLeft(int BoxWidth)
{
    return ClampToInt(std::int64_t(BoxWidth) + 4);
}

int TImageCheckBox::AutoWidth(int TextWidth, int BoxWidth)
{
    return ClampToInt(std::int64_t(TextWidth) + BoxWidth + 4);
}

// Measured with the canvas's current font: the size computation does not apply Font first.
// Neither the other pictures nor the text's height play a part.
void TImageCheckBox::ApplyAutoSize()
{
    SetWidth(AutoWidth(Canvas()->TextWidth(FText), FNotCheckedPicture->Width()));
    SetHeight(FNotCheckedPicture->Height());
}

// The repaint rules look at Enabled alone, not at which picture the box shows.
void TImageCheckBox::SetNotCheckedPicture(TPicture* Value)
{
    FNotCheckedPicture->Assign(Value);
    if (FAutoSize)
        ApplyAutoSize();
    if (FEnabled)
        Invalidate();
}

void TImageCheckBox::SetCheckedPicture(TPicture* Value)
{
    FCheckedPicture->Assign(Value);
    if (FAutoSize)
        ApplyAutoSize();
    if (FEnabled)
        Invalidate();
}

void TImageCheckBox::SetDisabledPicture(TPicture* Value)
{
    FDisabledPicture->Assign(Value);
    if (!FEnabled)
        Invalidate();
}

void TImageCheckBox::SetChecked(bool Value)
{
    if (StoreChanged(FChecked, Value))
        emit toggled(FChecked);
}

// Sized on every change, when the flag is turned off as well.
void TImageCheckBox::SetAutoSize(bool Value)
{
    if (Value == FAutoSize)
        return;
    FAutoSize = Value;
    ApplyAutoSize();
}

void TImageCheckBox::SetText(const QString& Value)
{
    if (Value == FText)
        return;
    FText = Value;
    if (FAutoSize)
        ApplyAutoSize();
    Invalidate();
}

void TImageCheckBox::SetFont(TFont* Value)
{
    FFont->Assign(Value);
    if (FEnabled)
        Invalidate();
}

void TImageCheckBox::SetDisabledFont(TFont* Value)
{
    FDisabledFont->Assign(Value);
    if (!FEnabled)
        Invalidate();
}

void TImageCheckBox::SetEnabled(bool Value)
{
    StoreChanged(FEnabled, Value);
}

void TImageCheckBox::Paint()
{
    // An unchecked box shows NotCheckedPicture in both looks; DisabledPicture is the checked,
    // disabled box only.
    const TPicture* box = !FChecked  ? FNotCheckedPicture.get()
                          : FEnabled ? FCheckedPicture.get()
                                     : FDisabledPicture.get();
    TCanvas* canvas = Canvas();
    canvas->Draw(0, 0, box->Graphic());
    canvas->Brush().Style = TBrushStyle::bsClear;
    canvas->Font()->Assign(FEnabled ? FFont.get() : FDisabledFont.get());
    // Placed by NotCheckedPicture whichever box was drawn; the bounds cut what goes beyond.
    canvas->TextOut(TextLeft(FNotCheckedPicture->Width()), 0, FText);
}

void TImageCheckBox::Click()
{
    if (!FEnabled)
        return;
    // Stored directly, so that the handler sees the new value; repainted once it has returned,
    // even when it raised.
    FChecked = !FChecked;
    const QPointer<TImageCheckBox> alive(this);
    const auto repaint = qScopeGuard([&] {
        if (alive)
            Invalidate();
    });
    emit toggled(FChecked);
    if (alive)
        TGraphicControl::Click();
}
