#pragma once
// A text drawn in its own font; with AutoSize it takes the size of its caption (or, when it
// wraps words, the height of its wrapped lines within its width).
#include "platform/graphics/Font.h"
#include "platform/widgets/GraphicControl.h"

class TLabel : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(TNotifyEvent OnClick READ OnClick WRITE SetOnClick)
    Q_CLASSINFO("default:AutoSize", "True")
    Q_CLASSINFO("default:Color", "clBtnFace")
    Q_CLASSINFO("default:ParentFont", "True")
    Q_CLASSINFO("default:Transparent", "False")
    Q_CLASSINFO("default:WordWrap", "False")
public:
    explicit TLabel(TComponent* AOwner);

    bool AutoSize() const override { return FAutoSize; }
    void SetAutoSize(bool Value) override;
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFont* Font() const;
    void SetFont(TFont* Value);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);

    void Loaded() override;

protected:
    void Paint() override;

private:
    void AdjustBounds();
    // The font the text is drawn in: the parent form's while ParentFont holds.
    const TFont* EffectiveFont() const;

    bool FAutoSize = true;
    QString FCaption;
    TColor FColor = clBtnFace;
    bool FParentFont = true;
    bool FTransparent = false;
    bool FWordWrap = false;
};
