/*
 * Draws text, shapes and graphics through a painter that is lent between BeginPaint and EndPaint.
 * Outside that span the drawing calls paint nothing, while the font, brush, pen and position stay
 * usable. Painting and measuring share one cached font, which CurrentFont rebuilds on demand, so
 * the box filled behind a text matches its measured width.
 */
#include "platform/graphics/Canvas.h"
#include "platform/core/Exception.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphic.h"
#include <QFontMetrics>
#include <QObject>
#include <QPainter>

namespace {
QPen ToQPen(const TPen& pen)
{
    if (pen.Style == TPenStyle::psClear)
        return QPen(Qt::NoPen);
    QPen result(ColorToQColor(pen.Color));
    // Qt treats width 0 as a cosmetic pen, so the width is held at 1 or more.
    result.setWidth(std::max(1, pen.Width));
    result.setStyle(pen.Style == TPenStyle::psDash  ? Qt::DashLine
                    : pen.Style == TPenStyle::psDot ? Qt::DotLine
                                                    : Qt::SolidLine);
    return result;
}
}

TCanvas::TCanvas(QObject* Control) : FControl(Control), FFont(std::make_unique<TFont>())
{
}

TCanvas::~TCanvas() = default;

// A canvas made with a null control passes this check; a control without a parent raises
// EInvalidOperation.
void TCanvas::RequireParent() const
{
    if (FControl && !FControl->parent())
        throw EInvalidOperation(
            QStringLiteral("Le contrôle '%1' n'a pas de fenêtre parente").arg(FControl->objectName()));
}

void TCanvas::Draw(int X, int Y, const TGraphic* Graphic)
{
    if (!FPainter || !Graphic || Graphic->Empty())
        return;
    Graphic->Draw(*FPainter, X, Y);
}

void TCanvas::DrawImage(int X, int Y, const QImage& Image)
{
    if (FPainter && !Image.isNull())
        FPainter->drawImage(X, Y, Image);
}

const QFont& TCanvas::CurrentFont() const
{
    // Name, height and style are the cache key. Colour is left out because it is set on the
    // painter at each draw. A rebuild also resets the metrics, so they cannot outlive the font
    // they measure.
    const int style = int(FFont->Style());
    if (!FMade || FMade->Name != FFont->Name() || FMade->Height != FFont->Height() || FMade->Style != style)
        FMade = TMadeFont {FFont->Name(), FFont->Height(), style, FFont->ToQFont(), std::nullopt};
    return FMade->Font;
}

const QFontMetrics& TCanvas::Metrics() const
{
    // Must run first: it fills FMade, which is dereferenced below, and drops metrics of an earlier
    // font.
    CurrentFont();
    if (!FMade->Metrics)
        FMade->Metrics.emplace(FMade->Font);
    return *FMade->Metrics;
}

void TCanvas::TextOut(int X, int Y, const QString& Text)
{
    if (!FPainter)
        return;
    const QFont font = CurrentFont();
    const QRect box(X, Y, Metrics().horizontalAdvance(Text), FFont->CellHeight());
    if (FBrush.Style == TBrushStyle::bsSolid)
        FPainter->fillRect(box, ColorToQColor(FBrush.Color));
    FPainter->setFont(font);
    FPainter->setPen(ColorToQColor(FFont->Color()));
    // Y is the top of the text cell but drawText expects the baseline, hence the added ascent.
    FPainter->drawText(X, Y + FFont->CellAscent(), Text);
    // The pen position ends at the right edge of the text, at the same Y, so a following LineTo
    // starts there.
    FPenPos = QPoint(X + box.width(), Y);
}

void TCanvas::TextRect(const QRect& Rect, const QString& Text, bool WordWrap)
{
    if (!FPainter)
        return;
    // The clip set below must not reach later drawing, so the painter's state is saved here and
    // restored at the end.
    FPainter->save();
    FPainter->setClipRect(Rect);
    FPainter->setFont(CurrentFont());
    FPainter->setPen(ColorToQColor(FFont->Color()));
    if (WordWrap) {
        FPainter->drawText(Rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Text);
    } else {
        // On the baseline the window library would use, so texts sit where they were designed.
        FPainter->drawText(Rect.left(), Rect.top() + FFont->CellAscent(), Text);
    }
    FPainter->restore();
}

int TCanvas::TextWidth(const QString& Text) const
{
    RequireParent();
    return Metrics().horizontalAdvance(Text);
}

int TCanvas::TextHeight(const QString& Text) const
{
    RequireParent();
    Q_UNUSED(Text);
    // The text plays no part: an empty or multi-line string also gives the height of one cell.
    return FFont->CellHeight();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    if (!FPainter || X2 <= X1 || Y2 <= Y1)
        return;
    const QRect box(X1, Y1, X2 - X1, Y2 - Y1);
    if (FBrush.Style == TBrushStyle::bsSolid)
        FPainter->fillRect(box, ColorToQColor(FBrush.Color));
    if (FPen.Style != TPenStyle::psClear) {
        FPainter->setPen(ToQPen(FPen));
        FPainter->setBrush(Qt::NoBrush);
        // Keeps the outline inside the box. From 0 to 10 with width 3, the inset is 1 and the
        // outline runs from 1 to 8, so the stroke covers pixels 0 to 9.
        const int inset = std::max(1, FPen.Width) / 2;
        FPainter->drawRect(box.adjusted(inset, inset, -inset - 1, -inset - 1));
    }
}

void TCanvas::FillRect(const QRect& Rect)
{
    if (FPainter && FBrush.Style == TBrushStyle::bsSolid)
        FPainter->fillRect(Rect, ColorToQColor(FBrush.Color));
}

void TCanvas::MoveTo(int X, int Y)
{
    FPenPos = QPoint(X, Y);
}

void TCanvas::LineTo(int X, int Y)
{
    if (FPainter && FPen.Style != TPenStyle::psClear) {
        FPainter->setPen(ToQPen(FPen));
        // The window library leaves the end point unpainted.
        const QPoint end(X, Y);
        // From (0, 0) to (10, 0) the length 10 is cut to 9 and the line stops at (9, 0). A line
        // shorter than 1 is skipped.
        QLineF line(FPenPos, end);
        if (line.length() >= 1.0) {
            line.setLength(line.length() - 1.0);
            FPainter->drawLine(line);
        }
    }
    // The position moves even when nothing was painted, so a chain of LineTo calls keeps its
    // shape.
    FPenPos = QPoint(X, Y);
}

void TCanvas::BeginPaint(QPainter* Painter)
{
    // The pointer is borrowed, so the painter must stay alive until EndPaint.
    FPainter = Painter;
}

void TCanvas::EndPaint()
{
    FPainter = nullptr;
}
