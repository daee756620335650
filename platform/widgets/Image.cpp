/*
 * Setters store or assign, then AdjustSize fits the bounds when AutoSize asks for it; Paint draws
 * the graphic at the control's top-left corner, unscaled.
 */
#include "platform/widgets/Image.h"

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>())
{
}

TImage::~TImage() = default;

void TImage::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    AdjustSize();
}

void TImage::SetPicture(TPicture* Value)
{
    FPicture->Assign(Value);
    AdjustSize();
    Invalidate();
}

void TImage::SetTransparent(bool Value)
{
    FTransparent = Value;
    Invalidate();
}

void TImage::AdjustSize()
{
    // An empty picture leaves the bounds as they are.
    if (FAutoSize && !FPicture->Empty())
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
}

void TImage::Paint()
{
    Canvas()->Draw(0, 0, FPicture->Graphic());
}
