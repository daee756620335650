#pragma once
// A check box drawn from pictures and fonts: the box picture at the left edge and one line of
// Text right of it, at the width of NotCheckedPicture + 4, top-aligned. The box is
// NotCheckedPicture while unchecked, CheckedPicture while checked and enabled, DisabledPicture
// while checked and disabled; the text is written in Font while enabled, DisabledFont while not.
// A left click on the enabled box flips Checked, then raises OnClick.
//
// Enabled and AutoSize are the control's own flags: the base stays enabled and keeps receiving
// the mouse, and the automatic size (text width + width of NotCheckedPicture + 4 by the height of
// NotCheckedPicture) is applied only by the writers that say so. A new check box is disabled.
// The text is measured with whatever font the canvas holds (the one of the last paint), and only
// while the check box has a parent window: without one, a size computation raises the window
// library's error after the written value was stored.
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/widgets/GraphicControl.h"
#include <memory>

class TImageCheckBox : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(TPicture* NotCheckedPicture READ NotCheckedPicture WRITE SetNotCheckedPicture)
    Q_PROPERTY(TPicture* CheckedPicture READ CheckedPicture WRITE SetCheckedPicture)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(TPicture* DisabledPicture READ DisabledPicture WRITE SetDisabledPicture)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(TFont* DisabledFont READ DisabledFont WRITE SetDisabledFont)
    Q_PROPERTY(TNotifyEvent OnClick READ OnClick WRITE SetOnClick)
    Q_CLASSINFO("default:Checked", "False")
    Q_CLASSINFO("default:AutoSize", "False")
    Q_CLASSINFO("default:Text", "''")
    Q_CLASSINFO("default:Enabled", "False")
public:
    explicit TImageCheckBox(TComponent* AOwner);
    ~TImageCheckBox() override;

    TPicture* NotCheckedPicture() const { return FNotCheckedPicture.get(); }
    TPicture* CheckedPicture() const { return FCheckedPicture.get(); }
    TPicture* DisabledPicture() const { return FDisabledPicture.get(); }
    void SetNotCheckedPicture(TPicture* Value);
    void SetCheckedPicture(TPicture* Value);
    void SetDisabledPicture(TPicture* Value);

    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    QString Text() const { return FText; }
    void SetText(const QString& Value);
    TFont* Font() const { return FFont.get(); }
    TFont* DisabledFont() const { return FDisabledFont.get(); }
    void SetFont(TFont* Value);
    void SetDisabledFont(TFont* Value);

    bool AutoSize() const override { return FAutoSize; }
    void SetAutoSize(bool Value) override;
    bool Enabled() const override { return FEnabled; }
    void SetEnabled(bool Value) override;

    // Where the text starts, right of a box picture BoxWidth wide.
    static int TextLeft(int BoxWidth);
    // The automatic width for a text TextWidth wide beside a box picture BoxWidth wide.
    static int AutoWidth(int TextWidth, int BoxWidth);

protected:
    void Paint() override;
    void Click() override;

private:
    void ApplyAutoSize();

    std::unique_ptr<TPicture> FNotCheckedPicture;
    std::unique_ptr<TPicture> FCheckedPicture;
    std::unique_ptr<TPicture> FDisabledPicture;
    QString FText;
    bool FChecked = false;
    bool FAutoSize = false;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TFont> FDisabledFont;
    bool FEnabled = false;
};

// The unit's registration on the form designer's palette; the program itself never calls it.
namespace ImageCheckBox {
void Register();
}
