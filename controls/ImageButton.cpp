#include "controls/ImageButton.h"
#include "platform/core/TestHooks.h"
#include "platform/widgets/MessageBox.h"

std::unique_ptr<TPicture> TImageButton::CreatePicture(int Index)
{
    if (TestHooks::FailImageButtonPicture == Index) {
        TestHooks::FailImageButtonPicture = -1;
        throw std::bad_alloc();
    }
    return std::make_unique<TPicture>();
}

// What was built is freed before the handler runs, the base control with it.
TImageButton::TImageButton(TOwnerOrParent Creator)
try : TGraphicControl(Creator), FPictureDown(CreatePicture(0)), FPictureUp(CreatePicture(1)),
    FPictureDisabled(CreatePicture(2)) {
} catch (...) {
    ShowMessageBox(QStringLiteral("Erreur : impossible de créer le TPicture pour PictureDown."),
                   QStringLiteral("Erreur"), MB_OK | MB_ICONERROR);
    throw EComponentError(QStringLiteral("Erreur : impossible de créer le TPicture pour PictureDown."));
}

TImageButton::~TImageButton() = default;

void TImageButton::ApplyAutoSize()
{
    const TPicture* picture = StatePicture();
    SetWidth(picture->Width());
    SetHeight(picture->Height());
}

void TImageButton::SetPictureDown(TPicture* Value)
{
    FPictureDown->Assign(Value);
    if (!FDown)
        return;
    Invalidate();
    if (FAutoSize)
        ApplyAutoSize();
}

void TImageButton::SetPictureUp(TPicture* Value)
{
    FPictureUp->Assign(Value);
    if (FDown)
        return;
    Invalidate();
    if (FAutoSize)
        ApplyAutoSize();
}

void TImageButton::SetPictureDisabled(TPicture* Value)
{
    AssignPicture(*FPictureDisabled, Value);
}

void TImageButton::SetDown(bool Value)
{
    // Stored and repainted even when unchanged.
    FDown = Value;
    Invalidate();
    if (FAutoSize)
        ApplyAutoSize();
}

void TImageButton::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    if (Value)
        ApplyAutoSize();
}

void TImageButton::SetEnabled(bool Value)
{
    StoreChanged(FEnabled, Value);
}

void TImageButton::Paint()
{
    const TPicture* picture = FEnabled ? StatePicture() : PictureDisabled();
    Canvas()->Draw(0, 0, picture->Graphic());
}

void TImageButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!FEnabled)
        return;
    // Set directly, not through SetDown: a press never resizes.
    if (!FKeepDown)
        FDown = true;
    Invalidate();
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TImageButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!FEnabled || FKeepDown)
        return;
    FDown = false;
    Invalidate();
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TImageButton::Click()
{
    if (FEnabled)
        TGraphicControl::Click();
}
