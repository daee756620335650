#include "platform/widgets/ConsoleWindow.h"
#include "platform/core/HandlerGuard.h"
#include "platform/widgets/ConsolePlacement.h"
#include "platform/widgets/ConsoleView.h"
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {
constexpr int kTabStop = 8;
// Written text waiting for the next refresh is cut to the lines that can stay beyond this many
// bytes, so that it cannot grow with the output.
constexpr qsizetype kPendingLimit = 4 << 20;
// What a window manager's frame adds, until the console's own is known: a title bar and thin
// borders, on the generous side.
constexpr QMargins kLikelyFrame(6, 40, 6, 6);

// The first character at or after From below a space (a line end, a tab...), or Size.
qsizetype FirstControl(const QChar* Text, qsizetype From, qsizetype Size)
{
    for (qsizetype i = From; i < Size; ++i)
        if (Text[i].unicode() < 0x20)
            return i;
    return Size;
}

// Where the last Lines lines of Text begin (just after a line feed), or 0 when Text has fewer
// line feeds than that. A line feed byte is never part of another UTF-8 character.
qsizetype StartOfLastLines(QByteArrayView Text, qsizetype Lines)
{
    qsizetype found = 0;
    for (qsizetype i = Text.size(); i > 0; --i)
        if (Text[i - 1] == '\n' && ++found == Lines)
            return i;
    return 0;
}
}

TConsoleWindow::TConsoleWindow(QWidget* Owner) : QWidget(Owner, Qt::Window), FView(new TConsoleView(this))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FView);
    resize(ConsoleClientSize(Cells(), TConsoleCells().Columns, TConsoleCells().Rows));
}

TConsoleWindow::~TConsoleWindow() = default;

void TConsoleWindow::SetMaxLines(int Value)
{
    Flush();
    FMaxLines = std::max(1, Value);
    while (Lines() > FMaxLines)
        DropFirstLine();
    // A smaller bound gives back the room it no longer needs.
    FText.squeeze();
    FStarts.shrink_to_fit();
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
    if (!isVisible() && parentWidget())
        PlaceBeside(parentWidget()->window());
    show();
    raise();
    activateWindow();
}

TConsoleCells TConsoleWindow::Cells() const
{
    TConsoleCells cells;
    cells.CellWidth = FView->CellWidth();
    cells.LineHeight = FView->LineHeight();
    cells.Padding = FView->Padding();
    return cells;
}

QMargins TConsoleWindow::FrameMargins() const
{
    const QMargins known = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    return known.isNull() ? kLikelyFrame : known;
}

void TConsoleWindow::PlaceBeside(const QWidget* Other)
{
    QScreen* screen = Other->screen() ? Other->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    FOwnerWindow = Other;
    FPlacedWithFrame = FrameMargins();
    const TConsolePlace place
        = PlaceConsole(screen->availableGeometry(), Other->frameGeometry(), FPlacedWithFrame, Cells());
    resize(place.Frame.size().shrunkBy(FPlacedWithFrame));
    move(place.Frame.topLeft());
}

bool TConsoleWindow::event(QEvent* event)
{
    // Once shown, the window manager tells the frame it gave: when it is not the one guessed,
    // the console is placed again with it, once.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && FOwnerWindow && isVisible()) {
        const QMargins known = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        if (!known.isNull()) {
            const QPointer<const QWidget> owner = std::exchange(FOwnerWindow, nullptr);
            if (known != FPlacedWithFrame) {
                PlaceBeside(owner);
                FOwnerWindow = nullptr;
            }
        }
    }
    return QWidget::event(event);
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
