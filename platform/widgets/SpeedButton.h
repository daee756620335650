#pragma once
// A push button that never takes the keyboard focus: a glyph left of its caption. Flat, it
// shows a frame only while the pointer is over it; pressed, it looks sunken. A glyph bitmap is
// drawn with its bottom-left pixel's colour see-through.
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/widgets/GraphicControl.h"
#include <memory>

class TSpeedButton : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(TPicture* Glyph READ Glyph WRITE SetGlyph)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(int Spacing READ Spacing WRITE SetSpacing)
    Q_PROPERTY(TNotifyEvent OnClick READ OnClick WRITE SetOnClick)
    Q_CLASSINFO("default:Caption", "")
    Q_CLASSINFO("default:Flat", "False")
    Q_CLASSINFO("default:ParentFont", "True")
    Q_CLASSINFO("default:Spacing", "4")
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    TFont* Font() const;
    void SetFont(TFont* Value);
    TPicture* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TPicture* Value);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);

    // Where the glyph and caption go, centred together in the button.
    QRect GlyphRect() const;
    QPoint CaptionPos() const;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString FCaption;
    bool FFlat = false;
    std::unique_ptr<TPicture> FGlyph;
    bool FParentFont = true;
    int FSpacing = 4;
    bool FPressed = false;
    bool FHot = false;
};
