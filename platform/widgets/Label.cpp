/*
 * Measures and draws a caption in one font, chosen by EffectiveFont for both, so that the measured
 * size fits the drawn text. Setters that affect the text's extent run AdjustBounds before they ask
 * for a repaint; colour and transparency only repaint.
 */
#include "platform/widgets/Label.h"
#include "platform/graphics/Font.h"
#include <QFontMetrics>

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
}

TFont* TLabel::Font() const
{
    return Canvas()->Font();
}

const TFont* TLabel::EffectiveFont() const
{
    const TFont* parentFont = FParentFont ? ParentFormFont() : nullptr;
    return parentFont ? parentFont : Canvas()->Font();
}

void TLabel::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    AdjustBounds();
}

void TLabel::SetCaption(const QString& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    Invalidate();
}

void TLabel::SetFont(TFont* Value)
{
    Canvas()->Font()->Assign(Value);
    // Without this, the next Paint would overwrite the assigned font with the form's.
    FParentFont = false;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetParentFont(bool Value)
{
    FParentFont = Value;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetTransparent(bool Value)
{
    FTransparent = Value;
    Invalidate();
}

void TLabel::SetWordWrap(bool Value)
{
    FWordWrap = Value;
    AdjustBounds();
    Invalidate();
}

void TLabel::Loaded()
{
    AdjustBounds();
}

void TLabel::AdjustBounds()
{
    // While loading, properties arrive one by one; Loaded measures once they are in.
    if (!FAutoSize || Loading())
        return;
    const QFontMetrics metrics(EffectiveFont()->ToQFont());
    if (FWordWrap) {
        // Only the height follows the text here: the width is the wrapping limit, at least 1, and
        // 100000 leaves the lines room downwards.
        const QRect box = metrics.boundingRect(QRect(0, 0, std::max(1, Width()), 100000), Qt::TextWordWrap, FCaption);
        SetHeight(box.height());
    } else {
        // An empty caption is measured as one space, so the label keeps some width.
        const QString text = FCaption.isEmpty() ? QStringLiteral(" ") : FCaption;
        SetBounds(Left(), Top(), metrics.horizontalAdvance(text), EffectiveFont()->CellHeight());
    }
}

void TLabel::Paint()
{
    TCanvas* canvas = Canvas();
    if (!FTransparent) {
        canvas->Brush().Color = FColor;
        canvas->Brush().Style = TBrushStyle::bsSolid;
        canvas->FillRect(ClientRect());
    }
    if (FParentFont)
        canvas->Font()->Assign(EffectiveFont());
    canvas->TextRect(ClientRect(), FCaption, FWordWrap);
}
