#pragma once
// A push button drawn entirely from three pictures: PictureUp while up, PictureDown while
// pressed, PictureDisabled while its own Enabled flag is false. It has no caption, focus or
// keyboard handling and reports a left click with OnMouseDown, OnClick (still down), OnMouseUp.
//
// Enabled and AutoSize are the button's own flags: the base control stays enabled and keeps
// receiving the mouse, and the automatic size is applied only by the writers of PictureUp,
// PictureDown, Down and AutoSize. Pictures are copied in when written; changing an owned
// picture in place repaints and resizes nothing.
//
// A press while KeepDown is true leaves Down as it was: KeepDown is how the program holds the
// button in the state it wrote, so the mouse neither presses nor releases it.
#include "platform/graphics/Picture.h"
#include "platform/widgets/GraphicControl.h"
#include <memory>

class TImageButton : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(TNotifyEvent OnClick READ OnClick WRITE SetOnClick)
    Q_PROPERTY(TMouseEvent OnMouseDown READ OnMouseDown WRITE SetOnMouseDown)
    Q_PROPERTY(TMouseEvent OnMouseUp READ OnMouseUp WRITE SetOnMouseUp)
    Q_PROPERTY(TPicture* PictureDown READ PictureDown WRITE SetPictureDown)
    Q_PROPERTY(TPicture* PictureUp READ PictureUp WRITE SetPictureUp)
    Q_PROPERTY(TPicture* PictureDisabled READ PictureDisabled WRITE SetPictureDisabled)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool KeepDown READ KeepDown WRITE SetKeepDown)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_CLASSINFO("default:Down", "False")
    Q_CLASSINFO("default:AutoSize", "False")
    Q_CLASSINFO("default:KeepDown", "False")
    Q_CLASSINFO("default:Enabled", "True")
public:
    // Shows the error box and raises EComponentError when a picture cannot be created; no
    // half-built button is ever handed back.
    explicit TImageButton(TComponent* AOwner);
    ~TImageButton() override;

    TPicture* PictureDown() const { return FPictureDown.get(); }
    TPicture* PictureUp() const { return FPictureUp.get(); }
    TPicture* PictureDisabled() const { return FPictureDisabled.get(); }
    void SetPictureDown(TPicture* Value);
    void SetPictureUp(TPicture* Value);
    void SetPictureDisabled(TPicture* Value);

    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool AutoSize() const override { return FAutoSize; }
    void SetAutoSize(bool Value) override;
    bool KeepDown() const { return FKeepDown; }
    void SetKeepDown(bool Value) { FKeepDown = Value; }
    bool Enabled() const override { return FEnabled; }
    void SetEnabled(bool Value) override;

    // Test seam: makes the next construction fail at picture number N (0 down, 1 up, 2 disabled).
    static void FailPictureCreationForTesting(int PictureIndex) { FailAt = PictureIndex; }

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Click() override;

private:
    TPicture* StatePicture() const { return FDown ? PictureDown() : PictureUp(); }
    void ApplyAutoSize();
    static std::unique_ptr<TPicture> CreatePicture(int Index);

    std::unique_ptr<TPicture> FPictureDown;
    std::unique_ptr<TPicture> FPictureUp;
    std::unique_ptr<TPicture> FPictureDisabled;
    bool FAutoSize = false;
    bool FDown = false;
    bool FKeepDown = false;
    bool FEnabled = true;

    static inline int FailAt = -1;
};

// The unit's registration on the form designer's palette; the program itself never calls it.
namespace ImageButton {
void Register();
}
