#pragma once
// The drawing surface of a control. It keeps its font, brush, pen and pen position from one
// paint to the next; a painter is bound only while the control paints. Text can be measured at
// any time while the control has a parent window.
#include "platform/graphics/Color.h"
#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

class QImage;
class QPainter;
class QObject;
class TFont;
class TGraphic;

enum class TBrushStyle { bsSolid, bsClear };
enum class TPenStyle { psSolid, psDash, psDot, psClear };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = TPenStyle::psSolid;
    int Width = 1;
};

class TCanvas {
public:
    // Control is the object drawn on; text is measured only while it has a parent window.
    explicit TCanvas(QObject* Control);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TFont* Font() const { return FFont.get(); }
    TBrush& Brush() { return FBrush; }
    TPen& Pen() { return FPen; }
    QPoint PenPos() const { return FPenPos; }
    void SetPenPos(QPoint Value) { FPenPos = Value; }

    // Natural size, top-left at X, Y; an empty or null graphic draws nothing.
    void Draw(int X, int Y, const TGraphic* Graphic);
    // An image at natural size, its alpha kept; for the layer's own picture holders.
    void DrawImage(int X, int Y, const QImage& Image);
    void TextOut(int X, int Y, const QString& Text);
    // Text in the font's colour, clipped to Rect, from its top-left; nothing is filled.
    void TextRect(const QRect& Rect, const QString& Text, bool WordWrap = false);
    int TextWidth(const QString& Text) const;
    int TextHeight(const QString& Text) const;
    // Right and bottom excluded, as the window library draws them.
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void FillRect(const QRect& Rect);
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);

    // Bound by the control around its Paint.
    void BeginPaint(QPainter* Painter);
    void EndPaint();

private:
    void RequireParent() const;
    // The font and its metrics, made again only when the font has changed since the last time.
    const QFont& CurrentFont() const;
    const QFontMetrics& Metrics() const;

    QObject* FControl;
    std::unique_ptr<TFont> FFont;
    TBrush FBrush;
    TPen FPen;
    QPoint FPenPos;
    QPainter* FPainter = nullptr;
    // What the font was when it was last made, so that measuring many texts in one font makes
    // it once.
    struct TMadeFont {
        QString Name;
        int Height = 0;
        int Style = 0;
        QFont Font;
        std::optional<QFontMetrics> Metrics;
    };
    mutable std::optional<TMadeFont> FMade;
};
