#include "platform/widgets/ConsoleWindow.h"
#include "platform/core/HandlerGuard.h"
#include <QAbstractScrollArea>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kColumns = 100;
constexpr int kRows = 25;
constexpr int kMargin = 4;
constexpr int kTabStop = 8;
// Output may come in many pieces a second: the view is drawn again at most this often.
constexpr int kRepaintMs = 40;
const QColor kBackground(0, 0, 0);
const QColor kForeground(204, 204, 204);
}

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
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setFocusPolicy(Qt::StrongFocus);
        viewport()->setAutoFillBackground(false);
        Measure();
        FRepaint.setSingleShot(true);
        FRepaint.setInterval(kRepaintMs);
        QObject::connect(&FRepaint, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
    }

    qreal CellWidth() const { return FCellWidth; }
    int LineHeight() const { return FLineHeight; }

    // The number of rows a line of that length takes.
    qint64 RowsOf(qsizetype Length) const { return std::max<qint64>(1, (Length + FColumns - 1) / FColumns); }
    void LineAdded(qsizetype Length) { FRows += RowsOf(Length); }
    void LineRemoved(qsizetype Length) { FRows -= RowsOf(Length); }

    // After lines changed: the scroll range, the view kept at the end if it was there, a repaint.
    void Changed(bool Following)
    {
        QScrollBar* bar = verticalScrollBar();
        FFollowing = true;
        bar->setRange(0, int(std::max<qint64>(0, FRows - VisibleRows())));
        bar->setPageStep(VisibleRows());
        if (Following)
            bar->setValue(bar->maximum());
        FFollowing = false;
        if (!FRepaint.isActive())
            FRepaint.start();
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
            for (const QString& line : FConsole->FLines)
                FRows += RowsOf(line.size());
        }
        Changed(following);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), kBackground);
        painter.setPen(kForeground);
        painter.setFont(font());
        const std::deque<QString>& lines = FConsole->FLines;
        // The line and the row within it at the top of the view, found from the nearer end.
        const qint64 top = verticalScrollBar()->value();
        size_t index = 0;
        qint64 rowInLine = 0;
        if (top < FRows / 2) {
            qint64 row = 0;
            while (index < lines.size() && row + RowsOf(lines[index].size()) <= top)
                row += RowsOf(lines[index++].size());
            rowInLine = top - row;
        } else {
            qint64 row = FRows;
            index = lines.size();
            while (index > 0 && row > top)
                row -= RowsOf(lines[--index].size());
            rowInLine = top - row;
        }
        const int ascent = QFontMetrics(font()).ascent();
        for (int y = kMargin; y < viewport()->height() && index < lines.size(); y += FLineHeight) {
            const QString& line = lines[index];
            painter.drawText(kMargin, y + ascent, line.mid(rowInLine * FColumns, FColumns));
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
    void Measure()
    {
        const QFontMetrics metrics(font());
        // Fractional: a hundred cells of a font drawn at 7.2 pixels are not 700 pixels wide.
        FCellWidth = std::max<qreal>(1, QFontMetricsF(font()).horizontalAdvance(QLatin1Char('M')));
        FLineHeight = std::max(1, metrics.lineSpacing());
    }
    void CopyAll()
    {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(FConsole->Text());
    }

    TConsoleWindow* FConsole;
    QTimer FRepaint;
    bool FFollowing = false;
    qreal FCellWidth = 8;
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
    FMaxLines = std::max(1, Value);
    while (FLines.size() > size_t(FMaxLines)) {
        FView->LineRemoved(FLines.front().size());
        FLines.pop_front();
    }
    FView->Changed(FView->AtEnd());
}

void TConsoleWindow::SetMaxLineLength(int Value)
{
    FMaxLineLength = std::max(1, Value);
}

void TConsoleWindow::Write(const QString& Text)
{
    const bool following = FView->AtEnd();
    const QChar* text = Text.constData();
    const qsizetype size = Text.size();
    for (qsizetype i = 0; i < size;) {
        const QChar c = text[i];
        if (FCarriageReturn) {
            FCarriageReturn = false;
            if (c != u'\n')
                SetLastLine(QString());
        }
        if (c == u'\r') {
            FCarriageReturn = true;
            ++i;
        } else if (c == u'\n') {
            EndLine();
            ++i;
        } else {
            qsizetype end = i;
            while (end < size && text[end] != u'\n' && text[end] != u'\r')
                ++end;
            Append(text + i, end - i);
            i = end;
        }
    }
    FView->Changed(following);
}

void TConsoleWindow::Append(const QChar* Characters, qsizetype Count)
{
    QString line = std::move(FLines.back());
    FView->LineRemoved(line.size());
    for (qsizetype i = 0; i < Count; ++i) {
        if (line.size() >= FMaxLineLength) {
            FLines.back() = std::move(line);
            FView->LineAdded(FLines.back().size());
            EndLine();
            line = std::move(FLines.back());
            FView->LineRemoved(line.size());
        }
        if (Characters[i] == u'\t') {
            line.append(QString(kTabStop - line.size() % kTabStop, u' ').left(FMaxLineLength - line.size()));
            continue;
        }
        // The plain characters up to the next tab or the end of the room, in one go.
        qsizetype end = i;
        while (end < Count && Characters[end] != u'\t' && end - i < FMaxLineLength - line.size())
            ++end;
        line.append(Characters + i, end - i);
        i = end - 1;
    }
    FLines.back() = std::move(line);
    FView->LineAdded(FLines.back().size());
}

void TConsoleWindow::EndLine()
{
    // Once the scroll-back is full, the oldest line's room serves the new one.
    QString room;
    while (FLines.size() >= size_t(FMaxLines)) {
        FView->LineRemoved(FLines.front().size());
        room = std::move(FLines.front());
        FLines.pop_front();
    }
    room.truncate(0);
    FLines.push_back(std::move(room));
    FView->LineAdded(0);
}

void TConsoleWindow::SetLastLine(QString Text)
{
    FView->LineRemoved(FLines.back().size());
    FLines.back() = std::move(Text);
    FView->LineAdded(FLines.back().size());
}

void TConsoleWindow::WriteLine(const QString& Text)
{
    if (FCarriageReturn || !FLines.back().isEmpty()) {
        FCarriageReturn = false;
        const bool following = FView->AtEnd();
        EndLine();
        FView->Changed(following);
    }
    Write(Text);
}

QString TConsoleWindow::Text() const
{
    qsizetype size = 0;
    for (const QString& line : FLines)
        size += line.size() + 1;
    QString text;
    text.reserve(size);
    for (const QString& line : FLines) {
        if (&line != &FLines.front())
            text += u'\n';
        text += line;
    }
    return text;
}

void TConsoleWindow::Show()
{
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
