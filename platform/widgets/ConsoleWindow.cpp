#include "platform/widgets/ConsoleWindow.h"
#include "platform/core/HandlerGuard.h"
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kFlushMs = 20;
constexpr int kColumns = 100;
constexpr int kRows = 25;
}

TConsoleWindow::TConsoleWindow(QWidget* Owner) : QWidget(Owner, Qt::Window), FView(new QPlainTextEdit(this))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    FView->setReadOnly(true);
    FView->setUndoRedoEnabled(false);
    FView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FView->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    FView->setMaximumBlockCount(FMaxLines);
    FView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The look of a console: light text on black.
    QPalette colours = FView->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, QColor(204, 204, 204));
    FView->setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FView);

    const QFontMetrics metrics(FView->font());
    const int frame = 2 * FView->frameWidth() + 2 * int(FView->document()->documentMargin());
    resize(metrics.horizontalAdvance(QLatin1Char('M')) * kColumns + frame
               + FView->verticalScrollBar()->sizeHint().width(),
           metrics.lineSpacing() * kRows + frame);

    FFlushTimer.setSingleShot(true);
    FFlushTimer.setInterval(kFlushMs);
    connect(&FFlushTimer, &QTimer::timeout, this, &TConsoleWindow::Flush);
}

TConsoleWindow::~TConsoleWindow() = default;

void TConsoleWindow::SetMaxLines(int Value)
{
    FMaxLines = std::max(1, Value);
    FView->setMaximumBlockCount(FMaxLines);
}

void TConsoleWindow::SetMaxLineLength(int Value)
{
    FMaxLineLength = std::max(1, Value);
}

void TConsoleWindow::Write(const QString& Text)
{
    const QChar* text = Text.constData();
    const qsizetype size = Text.size();
    for (qsizetype i = 0; i < size;) {
        const QChar c = text[i];
        if (FCarriageReturn) {
            FCarriageReturn = false;
            if (c != u'\n')
                RestartLine();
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
    if (FPendingLines > 2 * qsizetype(FMaxLines))
        DropOldestPending();
    if (!FFlushTimer.isActive())
        FFlushTimer.start();
}

void TConsoleWindow::Append(const QChar* Characters, qsizetype Count)
{
    while (Count > 0) {
        if (FLineLength >= FMaxLineLength)
            EndLine();
        const qsizetype take = std::min(Count, qsizetype(FMaxLineLength) - FLineLength);
        FPending.append(Characters, take);
        FLineLength += take;
        Characters += take;
        Count -= take;
    }
}

void TConsoleWindow::EndLine()
{
    FPending += u'\n';
    ++FPendingLines;
    FLineLength = 0;
}

void TConsoleWindow::RestartLine()
{
    const qsizetype lastBreak = FPending.lastIndexOf(u'\n');
    if (lastBreak >= 0) {
        FPending.truncate(lastBreak + 1);
    } else {
        // The line began in what is already shown.
        FPending.clear();
        FRestartShownLine = true;
    }
    FLineLength = 0;
}

void TConsoleWindow::DropOldestPending()
{
    // Keep the last MaxLines whole lines and the line in progress; everything before them,
    // shown or not, would scroll out at once.
    qsizetype cut = -1;
    for (qsizetype drop = FPendingLines - FMaxLines; drop > 0; --drop)
        cut = FPending.indexOf(u'\n', cut + 1);
    FPending.remove(0, cut + 1);
    FPendingLines = FMaxLines;
    FReplaceShown = true;
    FRestartShownLine = false;
}

void TConsoleWindow::WriteLine(const QString& Text)
{
    if (FCarriageReturn || FLineLength > 0) {
        FCarriageReturn = false;
        EndLine();
    }
    Write(Text);
    Flush();
}

void TConsoleWindow::Flush()
{
    FFlushTimer.stop();
    if (FPending.isEmpty() && !FRestartShownLine && !FReplaceShown)
        return;
    QScrollBar* bar = FView->verticalScrollBar();
    const bool following = bar->value() >= bar->maximum();
    if (FReplaceShown)
        FView->document()->clear();
    QTextCursor cursor(FView->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    if (FRestartShownLine && !FReplaceShown) {
        cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.insertText(FPending);
    cursor.endEditBlock();
    FPending.clear();
    FPendingLines = 0;
    FRestartShownLine = false;
    FReplaceShown = false;
    if (following)
        bar->setValue(bar->maximum());
}

QString TConsoleWindow::Text()
{
    Flush();
    return FView->toPlainText();
}

int TConsoleWindow::LineCount()
{
    Flush();
    return FView->document()->blockCount();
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
