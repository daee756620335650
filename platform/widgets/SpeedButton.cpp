/*
 * Draws a button from its glyph, caption and two state flags, and keeps those flags up to date
 * from mouse events. Handlers only set a flag and invalidate; Paint turns the flags into frame and
 * offset. GlyphRect and CaptionPos compute the layout from the current font on each call, so
 * nothing has to be kept in step when a property changes.
 */
#include "platform/widgets/SpeedButton.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include <QFontMetrics>

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(std::make_unique<TPicture>())
{
    // Asks Qt to repaint the widget when the pointer enters or leaves it.
    setAttribute(Qt::WA_Hover);
}

TSpeedButton::~TSpeedButton() = default;

TFont* TSpeedButton::Font() const
{
    return Canvas()->Font();
}

void TSpeedButton::SetCaption(const QString& Value)
{
    FCaption = Value;
    Invalidate();
}

void TSpeedButton::SetFlat(bool Value)
{
    FFlat = Value;
    Invalidate();
}

void TSpeedButton::SetFont(TFont* Value)
{
    Canvas()->Font()->Assign(Value);
    FParentFont = false;
    Invalidate();
}

void TSpeedButton::SetGlyph(TPicture* Value)
{
    FGlyph->Assign(Value);
    // Set after Assign, on the graphic the picture then holds; a picture without one is skipped.
    if (TGraphic* graphic = FGlyph->Graphic())
        graphic->SetTransparent(true);
    Invalidate();
}

void TSpeedButton::SetParentFont(bool Value)
{
    FParentFont = Value;
    Invalidate();
}

void TSpeedButton::SetSpacing(int Value)
{
    FSpacing = Value;
    Invalidate();
}

QRect TSpeedButton::GlyphRect() const
{
    const QFontMetrics metrics(Font()->ToQFont());
    const int glyphWidth = FGlyph->Width();
    const int gap = (glyphWidth > 0 && !FCaption.isEmpty()) ? FSpacing : 0;
    const int total = glyphWidth + gap + metrics.horizontalAdvance(FCaption);
    // With a width of 100, a glyph of 16, spacing 4 and a caption 40 wide, total is 60 and left is
    // 20; CaptionPos then gives 40. Content wider than the button makes left negative, so it
    // overhangs both sides.
    const int left = (Width() - total) / 2;
    return QRect(left, (Height() - FGlyph->Height()) / 2, glyphWidth, FGlyph->Height());
}

QPoint TSpeedButton::CaptionPos() const
{
    const QRect glyph = GlyphRect();
    // Must be the same rule as in GlyphRect, or the pair would no longer be centred.
    const int gap = (glyph.width() > 0 && !FCaption.isEmpty()) ? FSpacing : 0;
    return QPoint(glyph.left() + glyph.width() + gap, (Height() - Font()->CellHeight()) / 2);
}

void TSpeedButton::Paint()
{
    TCanvas* canvas = Canvas();
    // Has to come before GlyphRect and CaptionPos, which measure with the canvas font.
    if (const TFont* parentFont = ParentFormFont(); FParentFont && parentFont)
        canvas->Font()->Assign(parentFont);
    const int shift = FPressed ? 1 : 0;
    if (!FFlat || FHot || FPressed) {
        canvas->Brush().Style = TBrushStyle::bsClear;
        // Light falls on the left and top edges, shadow on the right and bottom; swapping the two
        // colours makes the button look sunken.
        canvas->Pen().Color = FPressed ? clBtnShadow : clWhite;
        canvas->MoveTo(0, Height() - 1);
        canvas->LineTo(0, 0);
        canvas->LineTo(Width() - 1, 0);
        canvas->Pen().Color = FPressed ? clWhite : clBtnShadow;
        canvas->MoveTo(Width() - 1, 0);
        canvas->LineTo(Width() - 1, Height() - 1);
        canvas->LineTo(0, Height() - 1);
        canvas->LineTo(0, Height() - 2);
    }
    const QRect glyph = GlyphRect();
    canvas->Draw(glyph.left() + shift, glyph.top() + shift, FGlyph->Graphic());
    const QPoint caption = CaptionPos();
    canvas->TextRect(QRect(caption.x() + shift, caption.y() + shift, Width(), Height()), FCaption);
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == TMouseButton::mbLeft) {
        FPressed = true;
        Invalidate();
    }
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == TMouseButton::mbLeft) {
        FPressed = false;
        Invalidate();
    }
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::enterEvent(QEnterEvent* event)
{
    FHot = true;
    Invalidate();
    TGraphicControl::enterEvent(event);
}

void TSpeedButton::leaveEvent(QEvent* event)
{
    FHot = false;
    Invalidate();
    TGraphicControl::leaveEvent(event);
}
