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
#include "controls/PublishedProperty.h"
#include "platform/graphics/Picture.h"
#include "platform/widgets/GraphicControl.h"
#include <memory>

class TImageButton : public TGraphicControl {
    Q_OBJECT
    PACK_PUBLISHED(TNotifyEvent, OnClick)
    PACK_PUBLISHED(TMouseEvent, OnMouseDown)
    PACK_PUBLISHED(TMouseEvent, OnMouseUp)
    PACK_PICTURE(PictureDown, pictureDown)
    PACK_PICTURE(PictureUp, pictureUp)
    PACK_PICTURE(PictureDisabled, pictureDisabled)
    PACK_VALUE(bool, Down, down, "False")
    PACK_AUTO_SIZE()
    PACK_VALUE(bool, KeepDown, keepDown, "False")
    PACK_ENABLED("True")
public:
    // Shows the error box and raises EComponentError when a picture cannot be created; no
    // half-built button is ever handed back.
    explicit TImageButton(TOwnerOrParent Creator);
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

    // Its picture's size, or a usual button's in a layout while it has none.
    QSize sizeHint() const override
    {
        const TPicture* picture = StatePicture();
        return picture->Empty() ? QSize(75, 25) : QSize(picture->Width(), picture->Height());
    }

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
};
