#include "platform/widgets/ConsoleView.h"
#include "platform/widgets/ConsoleLines.h"
#include "platform/widgets/ConsoleScrollBar.h"
#include "platform/widgets/ConsoleWindow.h"
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {
constexpr int kMargin = 4;
// Output may come in many pieces a second: what came is taken into lines and drawn together,
// this long after the first piece, which still reads as a flowing console.
constexpr int kRefreshMs = 50;
}

TConsoleView::TConsoleView(TConsoleWindow* Console, TConsoleLines* Lines)
    : QAbstractScrollArea(Console), FConsole(Console), FLines(nullptr)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new TConsoleScrollBar);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    // Every pixel is drawn by paintEvent: nothing beneath needs drawing first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    Measure();
    FRepaint.setSingleShot(true);
    FRepaint.setInterval(kRefreshMs);
    QObject::connect(&FRepaint, &QTimer::timeout, this, [this] {
        // Hidden, the output waits, cut to what can stay, until it is shown or asked for.
        if (!FConsole->isVisible())
            return;
        TakeLines();
        viewport()->update();
    });
    SetLines(Lines);
}

void TConsoleView::SetLines(TConsoleLines* Lines)
{
    if (FLines == Lines)
        return;
    // Lines of a program that has ended are kept packed while nobody shows them.
    if (FLines) {
        FLines->SetOnWritten(nullptr);
        FLines->Pack();
    }
    FLines = Lines;
    if (!FLines)
        return;
    FLines->SetOnWritten([this] { Refresh(); });
    Changed(true);
}

void TConsoleView::TakeLines()
{
    const bool following = AtEnd();
    if (FLines && FLines->Take())
        Changed(following);
}

QSize TConsoleView::Padding() const
{
    return {2 * kMargin + verticalScrollBar()->sizeHint().width(), 2 * kMargin};
}

void TConsoleView::Changed(bool Following)
{
    // Bounded by the lines held, whatever the output was.
    FRows = 0;
    for (qsizetype i = 0; FLines && i < FLines->Count(); ++i)
        FRows += RowsOf(FLines->Line(i).size());
    QScrollBar* bar = verticalScrollBar();
    FFollowing = true;
    bar->setRange(0, int(std::max<qint64>(0, FRows - VisibleRows())));
    bar->setPageStep(VisibleRows());
    if (Following)
        bar->setValue(bar->maximum());
    FFollowing = false;
    // Hidden, it is drawn whole when shown.
    if (isVisible())
        viewport()->update();
}

void TConsoleView::Refresh()
{
    if (!FRepaint.isActive())
        FRepaint.start();
}

bool TConsoleView::AtEnd() const
{
    return verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

void TConsoleView::scrollContentsBy(int, int)
{
    // The user's scrolling shows at once; following the output waits for the next refresh.
    if (!FFollowing)
        viewport()->update();
}

void TConsoleView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const bool following = AtEnd();
    const int columns = std::max(1, int((viewport()->width() - 2 * kMargin) / FCellWidth));
    FColumns = columns;
    Changed(following);
}

void TConsoleView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), ConsoleColours::Background);
    painter.setPen(ConsoleColours::Foreground);
    painter.setFont(font());
    if (!FLines)
        return;
    const TConsoleLines& console = *FLines;
    const qsizetype lines = console.Count();
    // The line and the row within it at the top of the view, found from the nearer end.
    const qint64 top = verticalScrollBar()->value();
    qsizetype index = 0;
    qint64 rowInLine = 0;
    if (top < FRows / 2) {
        qint64 row = 0;
        while (index < lines && row + RowsOf(console.Line(index).size()) <= top)
            row += RowsOf(console.Line(index++).size());
        rowInLine = top - row;
    } else {
        qint64 row = FRows;
        index = lines;
        while (index > 0 && row > top)
            row -= RowsOf(console.Line(--index).size());
        rowInLine = top - row;
    }
    const int ascent = QFontMetrics(font()).ascent();
    for (int y = kMargin; y < viewport()->height() && index < lines; y += FLineHeight) {
        const QStringView line = console.Line(index);
        DrawRow(painter, QPointF(kMargin, y + ascent), line.mid(rowInLine * FColumns, FColumns));
        if (++rowInLine >= RowsOf(line.size())) {
            rowInLine = 0;
            ++index;
        }
    }
}

void TConsoleView::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* bar = verticalScrollBar();
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll))
        CopyAll();
    else if (event->key() == Qt::Key_Home && event->modifiers() & Qt::ControlModifier)
        bar->setValue(bar->minimum());
    else if (event->key() == Qt::Key_End && event->modifiers() & Qt::ControlModifier)
        bar->setValue(bar->maximum());
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void TConsoleView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("Copier tout"), this, [this] { CopyAll(); });
    menu.exec(event->globalPos());
}

void TConsoleView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        Measure();
}

int TConsoleView::VisibleRows() const
{
    return std::max(1, (viewport()->height() - 2 * kMargin) / FLineHeight);
}

// Text of characters that take one cell each and that the font has goes out as glyphs placed
// cell by cell, as the text layout would place them, without looking for them every time; other
// text goes through the text layout, for the fonts that stand in and for the marks that join.
void TConsoleView::DrawRow(QPainter& Painter, const QPointF& Baseline, QStringView Row)
{
    const auto plain = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0x300 && u != 0xAD);
    };
    int count = int(Row.size());
    FGlyphs.resize(count);
    if (!FRawFont.isValid() || !std::all_of(Row.begin(), Row.end(), plain)
        || !FRawFont.glyphIndexesForChars(Row.data(), count, FGlyphs.data(), &count) || count != Row.size()
        || std::find(FGlyphs.begin(), FGlyphs.begin() + count, 0u) != FGlyphs.begin() + count) {
        Painter.drawText(Baseline, Row.toString());
        return;
    }
    while (FPositions.size() < size_t(count))
        FPositions.emplace_back(qreal(FPositions.size()) * FCellWidth, 0);
    QGlyphRun run;
    run.setRawFont(FRawFont);
    run.setRawData(FGlyphs.data(), FPositions.data(), count);
    Painter.drawGlyphRun(Baseline, run);
}

void TConsoleView::Measure()
{
    const QFontMetrics metrics(font());
    // Fractional: a hundred cells of a font drawn at 7.2 pixels are not 700 pixels wide.
    FCellWidth = std::max<qreal>(1, QFontMetricsF(font()).horizontalAdvance(QLatin1Char('M')));
    FLineHeight = std::max(1, metrics.lineSpacing());
    FRawFont = QRawFont::fromFont(font());
    FPositions.clear();
}

void TConsoleView::CopyAll()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(FLines ? FLines->Text() : QString());
}
