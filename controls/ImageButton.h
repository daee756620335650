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
    Q_PROPERTY(TNotifyEvent OnClick READ OnClick WRITE SetOnClick DESIGNABLE false)
    Q_PROPERTY(TMouseEvent OnMouseDown READ OnMouseDown WRITE SetOnMouseDown DESIGNABLE false)
    Q_PROPERTY(TMouseEvent OnMouseUp READ OnMouseUp WRITE SetOnMouseUp DESIGNABLE false)
    Q_PROPERTY(TPicture* PictureDown READ PictureDown WRITE SetPictureDown DESIGNABLE false)
    Q_PROPERTY(TPicture* PictureUp READ PictureUp WRITE SetPictureUp DESIGNABLE false)
    Q_PROPERTY(TPicture* PictureDisabled READ PictureDisabled WRITE SetPictureDisabled DESIGNABLE false)
    Q_PROPERTY(bool Down READ Down WRITE SetDown DESIGNABLE false)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize DESIGNABLE false)
    Q_PROPERTY(bool KeepDown READ KeepDown WRITE SetKeepDown DESIGNABLE false)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled DESIGNABLE false)
    Q_CLASSINFO("default:Down", "False")
    Q_CLASSINFO("default:AutoSize", "False")
    Q_CLASSINFO("default:KeepDown", "False")
    Q_CLASSINFO("default:Enabled", "True")
    // Qt-typed views of the published properties, for Qt Designer and uic; form files never see them.
    Q_PROPERTY(QPixmap pictureDown READ pictureDown WRITE setPictureDown)
    Q_PROPERTY(QPixmap pictureUp READ pictureUp WRITE setPictureUp)
    Q_PROPERTY(QPixmap pictureDisabled READ pictureDisabled WRITE setPictureDisabled)
    Q_PROPERTY(bool down READ down WRITE setDown)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool keepDown READ keepDown WRITE setKeepDown)
    Q_PROPERTY(bool controlEnabled READ controlEnabled WRITE setControlEnabled)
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

    // The views' readers and writers, each going through the published property's own.
    QPixmap pictureDown() const { return PixmapOf(PictureDown()); }
    void setPictureDown(const QPixmap& Value) { SetPictureDown(PictureOf(Value).get()); }
    QPixmap pictureUp() const { return PixmapOf(PictureUp()); }
    void setPictureUp(const QPixmap& Value) { SetPictureUp(PictureOf(Value).get()); }
    QPixmap pictureDisabled() const { return PixmapOf(PictureDisabled()); }
    void setPictureDisabled(const QPixmap& Value) { SetPictureDisabled(PictureOf(Value).get()); }
    bool down() const { return Down(); }
    void setDown(bool Value) { SetDown(Value); }
    bool autoSize() const { return AutoSize(); }
    void setAutoSize(bool Value) { SetAutoSize(Value); }
    bool keepDown() const { return KeepDown(); }
    void setKeepDown(bool Value) { SetKeepDown(Value); }
    bool controlEnabled() const { return Enabled(); }
    void setControlEnabled(bool Value) { SetEnabled(Value); }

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
