#pragma once
// A check box drawn from pictures and fonts: the box picture at the left edge and one line of
// Text right of it, at the width of NotCheckedPicture + 4, top-aligned. The box is
// NotCheckedPicture while unchecked, CheckedPicture while checked and enabled, DisabledPicture
// while checked and disabled; the text is written in Font while enabled, DisabledFont while not.
// A left click on the enabled box flips Checked, then raises toggled and OnClick.
//
// Enabled and AutoSize are the control's own flags: the base stays enabled and keeps receiving
// the mouse, and the automatic size (text width + width of NotCheckedPicture + 4 by the height of
// NotCheckedPicture) is applied only by the writers that say so. A new check box is disabled.
// The text is measured with whatever font the canvas holds (the one of the last paint), and only
// while the check box has a parent window: without one, a size computation raises the window
// library's error after the written value was stored.
#include "controls/PublishedProperty.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/widgets/GraphicControl.h"
#include <algorithm>
#include <memory>

class TImageCheckBox : public TGraphicControl {
    Q_OBJECT
    PACK_PICTURE(NotCheckedPicture, notCheckedPicture)
    PACK_PICTURE(CheckedPicture, checkedPicture)
    PACK_VALUE(bool, Checked, checked, "False", NOTIFY toggled)
    PACK_AUTO_SIZE()
    PACK_VALUE(QString, Text, text, "''")
    PACK_FONT_AS(Font, textFont, TextFont)
    PACK_PICTURE(DisabledPicture, disabledPicture)
    PACK_ENABLED("False")
    PACK_FONT(DisabledFont, disabledFont)
    PACK_PUBLISHED(TNotifyEvent, OnClick)
public:
    explicit TImageCheckBox(TOwnerOrParent Creator);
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

    // The box and room for a short text; the text is measured only once the box has a window.
    QSize sizeHint() const override
    {
        return {TextLeft(FNotCheckedPicture->Width()) + 80, std::max(FNotCheckedPicture->Height(), 17)};
    }

signals:
    // Checked changed, by a click or by its writer; raised before OnClick.
    void toggled(bool Checked);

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
