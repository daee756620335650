#include "platform/widgets/ConsoleLines.h"
#include <algorithm>
#include <cstring>

namespace {
constexpr int kTabStop = 8;
// Written text waiting to be taken is cut to the lines that can stay beyond this many bytes, so
// that it cannot grow with the output.
constexpr qsizetype kPendingLimit = 4 << 20;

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

void TConsoleLines::SetMaxLines(int Value)
{
    Take();
    FMaxLines = std::max(1, Value);
    while (Count() > FMaxLines)
        DropFirstLine();
    // A smaller bound gives back the room it no longer needs.
    FText.squeeze();
    FStarts.shrink_to_fit();
}

void TConsoleLines::SetMaxLineLength(int Value)
{
    Take();
    FMaxLineLength = std::max(1, Value);
}

void TConsoleLines::Write(QStringView Text)
{
    WriteUtf8(Text.toUtf8());
}

void TConsoleLines::WriteUtf8(QByteArrayView Bytes)
{
    if (Bytes.isEmpty())
        return;
    std::memcpy(Utf8Room(Bytes.size()), Bytes.data(), size_t(Bytes.size()));
    WroteUtf8(Bytes.size());
}

char* TConsoleLines::Utf8Room(qsizetype Size)
{
    Unpack();
    // Grown by half at least, so that a flow of pieces does not move it every time.
    const qsizetype needed = FPending.size() + Size;
    if (FPending.capacity() < needed)
        FPending.reserve(std::max(needed, FPending.capacity() + FPending.capacity() / 2));
    return FPending.data() + FPending.size();
}

void TConsoleLines::WroteUtf8(qsizetype Count)
{
    FPending.resize(FPending.size() + Count);
    if (FPending.size() > kPendingLimit)
        TrimPending();
    Notify();
}

void TConsoleLines::Notify()
{
    if (FOnWritten)
        FOnWritten();
}

void TConsoleLines::TrimPending()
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
        Take();
}

bool TConsoleLines::Take()
{
    const bool unpacked = Packed();
    Unpack();
    if (FPending.isEmpty())
        return unpacked;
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
    return true;
}

void TConsoleLines::Parse(QStringView Text)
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

void TConsoleLines::Append(const QChar* Characters, qsizetype Count)
{
    while (Count > 0) {
        // A full line goes on on the next one only when more comes for it.
        if (LastLength() >= FMaxLineLength)
            EndLine();
        const qsizetype taken = std::min<qsizetype>(Count, FMaxLineLength - LastLength());
        FText.append(Characters, taken);
        Characters += taken;
        Count -= taken;
    }
}

void TConsoleLines::Tab()
{
    if (LastLength() >= FMaxLineLength)
        EndLine();
    const qsizetype length = LastLength();
    const qsizetype spaces = std::min<qsizetype>(kTabStop - length % kTabStop, FMaxLineLength - length);
    FText.append(QStringView(u"        ").first(spaces));
}

void TConsoleLines::EndLine()
{
    while (Count() >= FMaxLines)
        DropFirstLine();
    FStarts.push_back(FText.size());
}

void TConsoleLines::RestartLine()
{
    FText.truncate(FStarts.back());
}

void TConsoleLines::DropFirstLine()
{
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

void TConsoleLines::WriteLine(QStringView Text)
{
    Unpack();
    if (!FPending.isEmpty()) {
        // Told by what waits, without taking it into lines: a line feed after anything but a
        // line feed ends the line in progress (after a lone "\r" as well, as "\r\n").
        if (!FPending.endsWith('\n'))
            FPending.append('\n');
    } else if (FCarriageReturn || LastLength() > 0) {
        FCarriageReturn = false;
        EndLine();
    }
    Write(Text);
}

void TConsoleLines::Clear()
{
    FPacked.clear();
    FFinished = false;
    FPending.resize(0);
    FPendingRestarts = false;
    FDecoder.resetState();
    FCarriageReturn = false;
    EmptyLines();
    Notify();
}

void TConsoleLines::EmptyLines()
{
    // The rooms stay for the lines to come.
    FText.resize(0);
    FStarts.assign(1, 0);
    FFirst = 0;
}

QString TConsoleLines::Text()
{
    Take();
    QString text;
    text.reserve(FText.size() - FStarts[FFirst] + Count());
    for (qsizetype i = 0; i < Count(); ++i) {
        if (i > 0)
            text += u'\n';
        text += Line(i);
    }
    return text;
}

void TConsoleLines::Finish(int KeptLines)
{
    // What was written last is part of what stays.
    Take();
    if (KeptLines < FMaxLines)
        SetMaxLines(KeptLines);
    FDecoded = QString();
    FPending = QByteArray();
    FFinished = true;
    if (FOnWritten)
        Notify();
    else
        Pack();
}

void TConsoleLines::Pack()
{
    if (!FFinished || Packed())
        return;
    Take();
    // Unpacked as they were: a line holds no line feed, so the lines joined by one come apart
    // again exactly.
    FPacked = qCompress(Text().toUtf8());
    FPacked.squeeze();
    FText = QString();
    FStarts = {0};
    FStarts.shrink_to_fit();
    FFirst = 0;
    FPending = QByteArray();
    FDecoded = QString();
    FDecoder.resetState();
}

void TConsoleLines::Unpack()
{
    if (!Packed())
        return;
    const QString text = QString::fromUtf8(qUncompress(FPacked));
    FPacked = QByteArray();
    FText.reserve(text.size());
    FStarts.reserve(size_t(text.count(u'\n')) + 1);
    qsizetype from = 0;
    for (qsizetype feed = text.indexOf(u'\n'); feed >= 0; feed = text.indexOf(u'\n', from)) {
        FText += QStringView(text).sliced(from, feed - from);
        FStarts.push_back(FText.size());
        from = feed + 1;
    }
    FText += QStringView(text).sliced(from);
}

qsizetype TConsoleLines::Footprint() const
{
    return qsizetype(sizeof *this) + FText.capacity() * qsizetype(sizeof(QChar))
           + qsizetype(FStarts.capacity() * sizeof(qsizetype)) + FPending.capacity()
           + FDecoded.capacity() * qsizetype(sizeof(QChar)) + FPacked.capacity();
}
