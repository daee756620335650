#include "platform/widgets/ConsoleWindow.h"
#include "platform/core/HandlerGuard.h"
#include <QAbstractScrollArea>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QtAlgorithms>
#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr int kColumns = 100;
constexpr int kRows = 25;
constexpr int kMargin = 4;
constexpr int kTabStop = 8;
// Output may come in many pieces a second: what comes after a quiet while shows after a short
// wait, so that the pieces of a line are drawn together; while output keeps coming, it is taken
// into lines and drawn at most every kSteadyRefreshMs, which still reads as a flowing console,
// and when more than a screenful came since the last time, every kFloodRefreshMs: lines that
// fly by faster than they can be read need not be drawn as often.
constexpr int kFirstRefreshMs = 20;
constexpr int kSteadyRefreshMs = 100;
constexpr int kFloodRefreshMs = 250;
// Written text waiting for the next refresh is cut to the lines that can stay beyond this many
// bytes, so that it cannot grow with the output.
constexpr qsizetype kPendingLimit = 4 << 20;
constexpr int kFillBand = 64;
const QColor kBackground(0, 0, 0);
const QColor kForeground(204, 204, 204);
const QColor kScrollGroove(40, 40, 40);
const QColor kScrollHandle(96, 96, 96);
const QColor kScrollHandleHeld(150, 150, 150);

// Fills in bands: the raster engine hands a taller fill to its thread pool, whose wake-ups cost
// more than the fill itself, the more so while the decompiler keeps the processors busy.
void FillInBands(QPainter& Painter, const QRect& Area, const QColor& Color)
{
    for (int y = Area.top(); y <= Area.bottom(); y += kFillBand)
        Painter.fillRect(QRect(Area.left(), y, Area.width(), std::min(kFillBand, Area.bottom() + 1 - y)), Color);
}

// The first character at or after From below a space (a line end, a tab...), or Size.
qsizetype FirstControl(const QChar* Text, qsizetype From, qsizetype Size)
{
    qsizetype i = From;
#if defined(__SSE2__)
    const __m128i spaceLess1 = _mm_set1_epi16(0x1F);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= Size; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Text + i));
        // Zero exactly where a character is at most 0x1F, whatever its upper bits.
        const __m128i above = _mm_subs_epu16(chars, spaceLess1);
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(above, zero));
        if (mask)
            return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    for (; i < Size; ++i)
        if (Text[i].unicode() < 0x20)
            return i;
    return Size;
}

// Where the last Lines lines of Text begin (just after a line feed), or 0 when Text has fewer
// line feeds than that. A line feed byte is never part of another UTF-8 character.
qsizetype StartOfLastLines(QByteArrayView Text, qsizetype Lines)
{
    const char* text = Text.data();
    qsizetype i = Text.size();
    qsizetype found = 0;
#if defined(__SSE2__)
    // Sixty-four bytes at a time while the line wanted is not among them.
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const auto feeds = [&](qsizetype At) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + At));
        return quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeed))));
    };
    while (i >= 64) {
        const quint64 mask = feeds(i - 64) | feeds(i - 48) << 16 | feeds(i - 32) << 32 | feeds(i - 16) << 48;
        const qsizetype count = qPopulationCount(mask);
        if (found + count >= Lines)
            break;
        found += count;
        i -= 64;
    }
#endif
    while (i > 0) {
        --i;
        if (text[i] == '\n' && ++found == Lines)
            return i + 1;
    }
    return 0;
}
}

// A flat, dark scroll bar that goes with the console, drawn over the style's own parts so that
// the mouse finds them where they show.
class TConsoleScrollBar : public QScrollBar {
public:
    TConsoleScrollBar() : QScrollBar(Qt::Vertical) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionSlider option;
        initStyleOption(&option);
        FillInBands(painter, rect(), kScrollGroove);
        const auto part = [&](QStyle::SubControl Part) {
            return style()->subControlRect(QStyle::CC_ScrollBar, &option, Part, this);
        };
        const bool enabled = maximum() > minimum() && isEnabled();
        const QColor arrow = enabled ? kForeground : kScrollHandle;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(arrow);
        for (const QStyle::SubControl line : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
            const QRectF box = part(line);
            if (box.isEmpty())
                continue;
            const qreal half = std::min(box.width(), box.height()) / 4;
            const QPointF centre = box.center();
            const qreal tip = line == QStyle::SC_ScrollBarSubLine ? -half : half;
            const QPointF points[] = {{centre.x() - half, centre.y() - tip / 2},
                                      {centre.x() + half, centre.y() - tip / 2},
                                      {centre.x(), centre.y() + tip / 2}};
            painter.drawPolygon(points, 3);
        }
        if (enabled) {
            const bool held = isSliderDown() || (option.activeSubControls & QStyle::SC_ScrollBarSlider);
            FillInBands(painter, part(QStyle::SC_ScrollBarSlider).adjusted(2, 0, -2, 0),
                        held ? kScrollHandleHeld : kScrollHandle);
        }
    }
};

// Draws the window's lines, only those in sight, one cell per character of the fixed-width
// font, each line over as many rows as the width needs. Rows are counted as lines come and go,
// so a line costs the same however many there are.
class TConsoleView : public QAbstractScrollArea {
public:
    explicit TConsoleView(TConsoleWindow* Console) : QAbstractScrollArea(Console), FConsole(Console)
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
        QObject::connect(&FRepaint, &QTimer::timeout, this, [this] {
            // Hidden, the output waits, cut to what can stay, until it is shown or asked for.
            if (!FConsole->isVisible())
                return;
            FLastRefresh.start();
            const qint64 before = FLinesEnded;
            // What this takes needs no refresh of its own: it is drawn below. The next one is
            // timed by what comes next, at the pace that suits what came this time.
            FRefreshing = true;
            FConsole->Flush();
            FRefreshing = false;
            FRefreshMs = FLinesEnded - before > VisibleRows() ? kFloodRefreshMs : kSteadyRefreshMs;
            viewport()->update();
        });
    }

    qreal CellWidth() const { return FCellWidth; }
    int LineHeight() const { return FLineHeight; }

    // The number of rows a line of that length takes.
    qint64 RowsOf(qsizetype Length) const { return std::max<qint64>(1, (Length + FColumns - 1) / FColumns); }
    void LineAdded(qsizetype Length) { FRows += RowsOf(Length); }
    void LineRemoved(qsizetype Length) { FRows -= RowsOf(Length); }
    void LinesCleared() { FRows = 0; }
    // Counts every line ended, however many are kept.
    void LineEnded() { ++FLinesEnded; }

    // After lines changed: the scroll range, the view kept at the end if it was there; drawn
    // at the next refresh.
    void Changed(bool Following)
    {
        QScrollBar* bar = verticalScrollBar();
        FFollowing = true;
        bar->setRange(0, int(std::max<qint64>(0, FRows - VisibleRows())));
        bar->setPageStep(VisibleRows());
        if (Following)
            bar->setValue(bar->maximum());
        FFollowing = false;
        // Hidden, it is drawn whole when shown.
        if (isVisible())
            Refresh();
    }
    // Takes what was written into lines and draws them, soon, with what else comes meanwhile.
    void Refresh()
    {
        if (FRefreshing || FRepaint.isActive())
            return;
        const qint64 sinceLast = FLastRefresh.isValid() ? FLastRefresh.elapsed() : FRefreshMs;
        FRepaint.start(int(std::max<qint64>(kFirstRefreshMs, FRefreshMs - sinceLast)));
    }
    bool AtEnd() const { return verticalScrollBar()->value() >= verticalScrollBar()->maximum(); }

protected:
    // The user's scrolling shows at once; following the output waits for the next repaint.
    void scrollContentsBy(int, int) override
    {
        if (!FFollowing)
            viewport()->update();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        const bool following = AtEnd();
        const int columns = std::max(1, int((viewport()->width() - 2 * kMargin) / FCellWidth));
        if (columns != FColumns) {
            FColumns = columns;
            FRows = 0;
            for (qsizetype i = 0; i < FConsole->Lines(); ++i)
                FRows += RowsOf(FConsole->Line(i).size());
        }
        Changed(following);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(viewport());
        // In bands: the raster engine hands a taller fill to its thread pool, whose wake-ups cost
        // more than the fill itself, the more so while the decompiler keeps the processors busy.
        const QRect area = viewport()->rect();
        for (int y = area.top(); y <= area.bottom(); y += kFillBand)
            painter.fillRect(QRect(area.left(), y, area.width(), std::min(kFillBand, area.bottom() + 1 - y)),
                             kBackground);
        painter.setPen(kForeground);
        painter.setFont(font());
        const TConsoleWindow& console = *FConsole;
        const qsizetype lines = console.Lines();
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

    void keyPressEvent(QKeyEvent* event) override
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

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Copier tout"), this, [this] { CopyAll(); });
        menu.exec(event->globalPos());
    }

    void changeEvent(QEvent* event) override
    {
        QAbstractScrollArea::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            Measure();
    }

private:
    int VisibleRows() const { return std::max(1, (viewport()->height() - 2 * kMargin) / FLineHeight); }
    // Text of characters that take one cell each and that the font has goes out as glyphs
    // placed cell by cell, as the text layout would place them, without looking for them every
    // time; other text goes through the text layout, for the fonts that stand in and for the
    // marks that join.
    void DrawRow(QPainter& Painter, const QPointF& Baseline, QStringView Row)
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

    void Measure()
    {
        const QFontMetrics metrics(font());
        // Fractional: a hundred cells of a font drawn at 7.2 pixels are not 700 pixels wide.
        FCellWidth = std::max<qreal>(1, QFontMetricsF(font()).horizontalAdvance(QLatin1Char('M')));
        FLineHeight = std::max(1, metrics.lineSpacing());
        FRawFont = QRawFont::fromFont(font());
        FPositions.clear();
    }
    void CopyAll()
    {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(FConsole->Text());
    }

    TConsoleWindow* FConsole;
    QTimer FRepaint;
    QElapsedTimer FLastRefresh;
    int FRefreshMs = kSteadyRefreshMs;
    qint64 FLinesEnded = 0;
    bool FFollowing = false;
    bool FRefreshing = false;
    qreal FCellWidth = 8;
    QRawFont FRawFont;
    std::vector<quint32> FGlyphs;
    // Where each cell of a row begins.
    std::vector<QPointF> FPositions;
    int FLineHeight = 16;
    int FColumns = kColumns;
    qint64 FRows = 1;
};

TConsoleWindow::TConsoleWindow(QWidget* Owner) : QWidget(Owner, Qt::Window), FView(new TConsoleView(this))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FView);
    resize(int(std::ceil(FView->CellWidth() * kColumns)) + 2 * kMargin + FView->verticalScrollBar()->sizeHint().width(),
           FView->LineHeight() * kRows + 2 * kMargin);
}

TConsoleWindow::~TConsoleWindow() = default;

void TConsoleWindow::SetMaxLines(int Value)
{
    Flush();
    FMaxLines = std::max(1, Value);
    while (Lines() > FMaxLines)
        DropFirstLine();
    FView->Changed(FView->AtEnd());
}

void TConsoleWindow::SetMaxLineLength(int Value)
{
    Flush();
    FMaxLineLength = std::max(1, Value);
}

void TConsoleWindow::Write(QStringView Text)
{
    WriteUtf8(Text.toUtf8());
}

void TConsoleWindow::WriteUtf8(QByteArrayView Bytes)
{
    if (Bytes.isEmpty())
        return;
    std::memcpy(Utf8Room(Bytes.size()), Bytes.data(), size_t(Bytes.size()));
    WroteUtf8(Bytes.size());
}

char* TConsoleWindow::Utf8Room(qsizetype Size)
{
    // Grown by half at least, so that a flow of pieces does not move it every time.
    const qsizetype needed = FPending.size() + Size;
    if (FPending.capacity() < needed)
        FPending.reserve(std::max(needed, FPending.capacity() + FPending.capacity() / 2));
    return FPending.data() + FPending.size();
}

void TConsoleWindow::WroteUtf8(qsizetype Count)
{
    FPending.resize(FPending.size() + Count);
    if (FPending.size() > kPendingLimit)
        TrimPending();
    FView->Refresh();
}

void TConsoleWindow::TrimPending()
{
    // Every line that begins before the last MaxLines would only be pushed out again: the
    // state just after a line feed is the same whatever came before it.
    const qsizetype start = StartOfLastLines(FPending, FMaxLines);
    if (start > 0) {
        // Moved to the front of the same room rather than removed, which would leave the room
        // before it unused and make the next pieces grow the buffer again.
        const qsizetype kept = FPending.size() - start;
        std::memmove(FPending.data(), FPending.constData() + start, size_t(kept));
        FPending.resize(kept);
        FPendingRestarts = true;
    }
    // Without line feeds to cut at, the text is taken into lines now.
    if (FPending.size() > kPendingLimit)
        Flush();
}

void TConsoleWindow::Flush()
{
    if (FPending.isEmpty())
        return;
    const bool following = FView->AtEnd();
    const qsizetype start = StartOfLastLines(FPending, FMaxLines);
    if (start > 0 || FPendingRestarts) {
        // All the lines held go: a line feed ends the one in progress, and the character that
        // was cut at its end, if any; the lines that stay are all in what waits.
        FCarriageReturn = false;
        FView->LineEnded();
        EmptyLines();
        FDecoder.resetState();
        FPendingRestarts = false;
    }
    const QByteArrayView bytes = QByteArrayView(FPending).sliced(start);
    const qsizetype room = FDecoder.requiredSpace(bytes.size());
    if (FDecoded.size() < room)
        FDecoded.resize(room);
    const QChar* end = FDecoder.appendToBuffer(FDecoded.data(), bytes);
    Parse(QStringView(FDecoded.constData(), end - FDecoded.constData()));
    // The room stays for what comes next.
    FPending.resize(0);
    FView->Changed(following);
}

void TConsoleWindow::Parse(QStringView Text)
{
    const QChar* text = Text.data();
    const qsizetype size = Text.size();
    for (qsizetype i = 0; i < size;) {
        if (FCarriageReturn) {
            FCarriageReturn = false;
            if (text[i] != u'\n')
                RestartLine();
        }
        // Plain characters up to the next line end or tab; other control characters are shown.
        qsizetype end = FirstControl(text, i, size);
        while (end < size && text[end] != u'\n' && text[end] != u'\r' && text[end] != u'\t')
            end = FirstControl(text, end + 1, size);
        Append(text + i, end - i);
        if (end == size)
            break;
        if (text[end] == u'\n')
            EndLine();
        else if (text[end] == u'\r')
            FCarriageReturn = true;
        else
            Tab();
        i = end + 1;
    }
}

void TConsoleWindow::Append(const QChar* Characters, qsizetype Count)
{
    while (Count > 0) {
        // A full line goes on on the next one only when more comes for it.
        if (LastLength() >= FMaxLineLength)
            EndLine();
        const qsizetype length = LastLength();
        const qsizetype taken = std::min<qsizetype>(Count, FMaxLineLength - length);
        FView->LineRemoved(length);
        FText.append(Characters, taken);
        FView->LineAdded(length + taken);
        Characters += taken;
        Count -= taken;
    }
}

void TConsoleWindow::Tab()
{
    if (LastLength() >= FMaxLineLength)
        EndLine();
    const qsizetype length = LastLength();
    const qsizetype spaces = std::min<qsizetype>(kTabStop - length % kTabStop, FMaxLineLength - length);
    FView->LineRemoved(length);
    FText.append(QStringView(u"        ").first(spaces));
    FView->LineAdded(length + spaces);
}

void TConsoleWindow::EndLine()
{
    while (Lines() >= FMaxLines)
        DropFirstLine();
    FStarts.push_back(FText.size());
    FView->LineAdded(0);
    FView->LineEnded();
}

void TConsoleWindow::RestartLine()
{
    FView->LineRemoved(LastLength());
    FText.truncate(FStarts.back());
    FView->LineAdded(0);
}

void TConsoleWindow::DropFirstLine()
{
    FView->LineRemoved(Line(0).size());
    ++FFirst;
    // Once the text of the lines gone outweighs that of the lines held, the held ones move to
    // the front: each character moves about once, and the room never grows past twice the text.
    // With one line kept, the line in progress itself goes, and EndLine begins the next.
    const qsizetype gone = FFirst < FStarts.size() ? FStarts[FFirst] : FText.size();
    if (gone >= 4096 && gone >= FText.size() - gone) {
        FText.remove(0, gone);
        FStarts.erase(FStarts.begin(), FStarts.begin() + qsizetype(FFirst));
        FFirst = 0;
        for (qsizetype& start : FStarts)
            start -= gone;
    }
}

void TConsoleWindow::WriteLine(QStringView Text)
{
    if (!FPending.isEmpty()) {
        // Told by what waits, without taking it into lines: a line feed after anything but a
        // line feed ends the line in progress (after a lone "\r" as well, as "\r\n").
        if (!FPending.endsWith('\n'))
            FPending.append('\n');
    } else if (FCarriageReturn || LastLength() > 0) {
        FCarriageReturn = false;
        const bool following = FView->AtEnd();
        EndLine();
        FView->Changed(following);
    }
    Write(Text);
}

void TConsoleWindow::Clear()
{
    FPending.resize(0);
    FPendingRestarts = false;
    FDecoder.resetState();
    FCarriageReturn = false;
    EmptyLines();
    FView->Changed(true);
}

void TConsoleWindow::EmptyLines()
{
    // The rooms stay for the lines to come.
    FText.resize(0);
    FStarts.assign(1, 0);
    FFirst = 0;
    FView->LinesCleared();
    FView->LineAdded(0);
}

int TConsoleWindow::LineCount()
{
    Flush();
    return int(Lines());
}

QString TConsoleWindow::Text()
{
    Flush();
    QString text;
    text.reserve(FText.size() - FStarts[FFirst] + Lines());
    for (qsizetype i = 0; i < Lines(); ++i) {
        if (i > 0)
            text += u'\n';
        text += Line(i);
    }
    return text;
}

void TConsoleWindow::Show()
{
    // What was written before shows in the first paint.
    Flush();
    if (!FPlaced) {
        FPlaced = true;
        if (parentWidget())
            PlaceBeside(parentWidget()->window());
    }
    show();
    raise();
    activateWindow();
}
void TConsoleWindow::PlaceBeside(const QWidget* Other)
{
    // Below the other window, else above, right or left of it: the first place that covers
    // the least of it once kept on the screen.
    QScreen* screen = Other->screen() ? Other->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect other = Other->frameGeometry();
    const QSize mine = frameGeometry().size().expandedTo(size());
    const int gap = 8;
    const QPoint centred(other.center().x() - mine.width() / 2, other.center().y() - mine.height() / 2);
    const QPoint candidates[] = {
        {centred.x(), other.bottom() + 1 + gap},
        {centred.x(), other.top() - gap - mine.height()},
        {other.right() + 1 + gap, centred.y()},
        {other.left() - gap - mine.width(), centred.y()},
    };
    QPoint best;
    qint64 leastCovered = -1;
    for (const QPoint& wanted : candidates) {
        const QPoint kept(std::clamp(wanted.x(), area.left(), std::max(area.left(), area.right() + 1 - mine.width())),
                          std::clamp(wanted.y(), area.top(), std::max(area.top(), area.bottom() + 1 - mine.height())));
        const QRect covered = QRect(kept, mine).intersected(other);
        const qint64 size = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (leastCovered < 0 || size < leastCovered) {
            leastCovered = size;
            best = kept;
        }
    }
    move(best);
}

void TConsoleWindow::Release()
{
    FOnClose = nullptr;
    hide();
    deleteLater();
}

void TConsoleWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (FOnClose)
        GuardHandler(this, [&] { FOnClose(this); });
    if (FFreeOnClose)
        deleteLater();
}

void TConsoleWindow::MakeStatusLine()
{
    if (FStatusLine)
        return;
    FStatusLine = new QWidget(this);
    auto* line = new QHBoxLayout(FStatusLine);
    FStatus = new QLabel(FStatusLine);
    FButton = new QPushButton(FStatusLine);
    FButton->setAutoDefault(false);
    FButton->hide();
    QObject::connect(FButton, &QPushButton::clicked, this, [this] {
        if (FOnButton)
            GuardHandler(this, [&] { FOnButton(this); });
    });
    line->addWidget(FStatus, 1);
    line->addWidget(FButton);
    // Within the window's size: the output gives up the room.
    layout()->addWidget(FStatusLine);
}

QString TConsoleWindow::Status() const
{
    return FStatus ? FStatus->text() : QString();
}

void TConsoleWindow::SetStatus(const QString& Text)
{
    MakeStatusLine();
    FStatus->setText(Text);
}

QString TConsoleWindow::ButtonCaption() const
{
    return FButton ? FButton->text() : QString();
}

void TConsoleWindow::SetButton(const QString& Caption, const TNotifyEvent& OnClick)
{
    MakeStatusLine();
    FButton->setText(Caption);
    FButton->setVisible(!Caption.isEmpty());
    FOnButton = OnClick;
}
