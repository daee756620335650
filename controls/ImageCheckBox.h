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
#include "controls/SystemColors.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/widgets/GraphicControl.h"
#include <algorithm>
#include <memory>

class TImageCheckBox : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(TPicture* NotCheckedPicture READ NotCheckedPicture WRITE SetNotCheckedPicture DESIGNABLE false)
    Q_PROPERTY(TPicture* CheckedPicture READ CheckedPicture WRITE SetCheckedPicture DESIGNABLE false)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked DESIGNABLE false)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize DESIGNABLE false)
    Q_PROPERTY(QString Text READ Text WRITE SetText DESIGNABLE false)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont DESIGNABLE false)
    Q_PROPERTY(TPicture* DisabledPicture READ DisabledPicture WRITE SetDisabledPicture DESIGNABLE false)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled DESIGNABLE false)
    Q_PROPERTY(TFont* DisabledFont READ DisabledFont WRITE SetDisabledFont DESIGNABLE false)
    Q_PROPERTY(TNotifyEvent OnClick READ OnClick WRITE SetOnClick DESIGNABLE false)
    Q_CLASSINFO("default:Checked", "False")
    Q_CLASSINFO("default:AutoSize", "False")
    Q_CLASSINFO("default:Text", "''")
    Q_CLASSINFO("default:Enabled", "False")
    // Qt-typed views of the published properties, for Qt Designer and uic; form files never see them.
    Q_PROPERTY(QPixmap notCheckedPicture READ notCheckedPicture WRITE setNotCheckedPicture)
    Q_PROPERTY(QPixmap checkedPicture READ checkedPicture WRITE setCheckedPicture)
    Q_PROPERTY(bool checked READ checked WRITE setChecked)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QFont textFont READ textFont WRITE setTextFont)
    Q_PROPERTY(QColor textFontColor READ textFontColor WRITE setTextFontColor)
    Q_PROPERTY(SystemColors::TSystemColor textFontSystemColor READ textFontSystemColor WRITE setTextFontSystemColor)
    Q_PROPERTY(QPixmap disabledPicture READ disabledPicture WRITE setDisabledPicture)
    Q_PROPERTY(bool controlEnabled READ controlEnabled WRITE setControlEnabled)
    Q_PROPERTY(QFont disabledFont READ disabledFont WRITE setDisabledFont)
    Q_PROPERTY(QColor disabledFontColor READ disabledFontColor WRITE setDisabledFontColor)
    Q_PROPERTY(SystemColors::TSystemColor disabledFontSystemColor READ disabledFontSystemColor WRITE
                   setDisabledFontSystemColor)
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

    // The views' readers and writers, each going through the published property's own.
    QPixmap notCheckedPicture() const { return PixmapOf(NotCheckedPicture()); }
    void setNotCheckedPicture(const QPixmap& Value) { SetNotCheckedPicture(PictureOf(Value).get()); }
    QPixmap checkedPicture() const { return PixmapOf(CheckedPicture()); }
    void setCheckedPicture(const QPixmap& Value) { SetCheckedPicture(PictureOf(Value).get()); }
    bool checked() const { return Checked(); }
    void setChecked(bool Value) { SetChecked(Value); }
    bool autoSize() const { return AutoSize(); }
    void setAutoSize(bool Value) { SetAutoSize(Value); }
    QString text() const { return Text(); }
    void setText(const QString& Value) { SetText(Value); }
    QFont textFont() const { return QFontOf(Font()); }
    void setTextFont(const QFont& Value) { SetFont(FontOf(Value, Font()->Color()).get()); }
    QColor textFontColor() const { return QColorOf(Font()->Color()); }
    void setTextFontColor(const QColor& Value) { SetFont(FontWithColor(Font(), ColorOf(Value)).get()); }
    SystemColors::TSystemColor textFontSystemColor() const { return SystemColors::NameOf(Font()->Color()); }
    void setTextFontSystemColor(SystemColors::TSystemColor Value)
    {
        SetFont(FontWithColor(Font(), SystemColors::Choose(Font()->Color(), Value)).get());
    }
    QPixmap disabledPicture() const { return PixmapOf(DisabledPicture()); }
    void setDisabledPicture(const QPixmap& Value) { SetDisabledPicture(PictureOf(Value).get()); }
    bool controlEnabled() const { return Enabled(); }
    void setControlEnabled(bool Value) { SetEnabled(Value); }
    QFont disabledFont() const { return QFontOf(DisabledFont()); }
    void setDisabledFont(const QFont& Value) { SetDisabledFont(FontOf(Value, DisabledFont()->Color()).get()); }
    QColor disabledFontColor() const { return QColorOf(DisabledFont()->Color()); }
    void setDisabledFontColor(const QColor& Value)
    {
        SetDisabledFont(FontWithColor(DisabledFont(), ColorOf(Value)).get());
    }
    SystemColors::TSystemColor disabledFontSystemColor() const { return SystemColors::NameOf(DisabledFont()->Color()); }
    void setDisabledFontSystemColor(SystemColors::TSystemColor Value)
    {
        SetDisabledFont(FontWithColor(DisabledFont(), SystemColors::Choose(DisabledFont()->Color(), Value)).get());
    }

    // The box and room for a short text; the text is measured only once the box has a window.
    QSize sizeHint() const override
    {
        return {TextLeft(FNotCheckedPicture->Width()) + 80, std::max(FNotCheckedPicture->Height(), 17)};
    }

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
