/*
 * Declares a graphic control that owns one picture object for its whole life and fits its bounds
 * to it on request.
 */
#pragma once
// A picture shown at its natural size; with AutoSize the control takes the picture's size.
#include "platform/graphics/Picture.h"
#include "platform/widgets/GraphicControl.h"
#include <memory>

class TImage : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(TPicture* Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(TNotifyEvent OnClick READ OnClick WRITE SetOnClick)
    Q_CLASSINFO("default:AutoSize", "False")
    Q_CLASSINFO("default:Transparent", "False")
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    bool AutoSize() const override { return FAutoSize; }
    void SetAutoSize(bool Value) override;
    TPicture* Picture() const { return FPicture.get(); }
    // Value goes to the owned picture's Assign and the object itself is not replaced, so a pointer
    // got from Picture() lasts as long as the control.
    void SetPicture(TPicture* Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);

protected:
    void Paint() override;

private:
    // Keeps the top-left corner and changes only the size.
    void AdjustSize();

    std::unique_ptr<TPicture> FPicture;
    bool FAutoSize = false;
    bool FTransparent = false;
};
