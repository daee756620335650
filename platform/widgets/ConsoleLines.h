#pragma once
// The text of a console: another program's output as it comes, in lines within a bound (the oldest
// lines go, overlong lines are broken), so that neither memory nor the cost of a line grows with
// the output. "\n" and "\r\n" end a line, a lone "\r" starts the current line again, a tab goes on
// to the next multiple of 8 columns; other control characters stay, to be shown.
//
// What is written waits as it came, cut to what can stay, until it is taken into lines (Take): of
// a burst longer than the bound only the lines that stay are ever taken apart. Once the program
// has ended, Finish keeps its last lines packed and lets go of every other room; taking them
// again unpacks them. A plain object: a window draws it, and a batch keeps one per map.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <functional>
#include <vector>

class TConsoleLines {
public:
    // The bound of lines shown as they come.
    static constexpr int ShownLines = 10000;

    TConsoleLines() = default;
    TConsoleLines(const TConsoleLines&) = delete;
    TConsoleLines& operator=(const TConsoleLines&) = delete;

    // Lines kept, the one in progress included; the oldest go first. A smaller bound frees the
    // room the lines it drops took.
    int MaxLines() const { return FMaxLines; }
    void SetMaxLines(int Value);
    // A line longer than this goes on over several lines.
    int MaxLineLength() const { return FMaxLineLength; }
    void SetMaxLineLength(int Value);

    // Text as it comes, any piece of it.
    void Write(QStringView Text);
    // The same for output in UTF-8, as a program writes it: a character may be cut between two
    // pieces; what is not UTF-8 shows as U+FFFD.
    void WriteUtf8(QByteArrayView Bytes);
    // The same, read straight in: room for at least Size bytes after what waits, then WroteUtf8
    // with the number of bytes put there.
    char* Utf8Room(qsizetype Size);
    void WroteUtf8(qsizetype Count);
    // Text on a line of its own.
    void WriteLine(QStringView Text);
    // Runs after each write, for whoever shows the lines; null: nobody.
    void SetOnWritten(std::function<void()> Value) { FOnWritten = std::move(Value); }

    // Takes what was written since the last time into lines (unpacking them first); true when
    // the lines changed.
    bool Take();
    // The lines as taken: valid until the next write, Take or Finish.
    qsizetype Count() const { return qsizetype(FStarts.size() - FFirst); }
    QStringView Line(qsizetype Index) const
    {
        const size_t at = FFirst + size_t(Index);
        const qsizetype end = at + 1 < FStarts.size() ? FStarts[at + 1] : FText.size();
        return QStringView(FText).sliced(FStarts[at], end - FStarts[at]);
    }
    // Everything held, taken first, lines joined by "\n"; the last one is the line in progress.
    QString Text();
    // Empties them for new output; the rooms serve the new lines.
    void Clear();

    // The program has ended: only the last KeptLines stay, and every other room is given back;
    // they are packed at once unless someone shows them (is told of writes), until they are taken
    // again.
    void Finish(int KeptLines);
    // Packs finished lines that nobody shows any more; nothing for lines still written to.
    void Pack();
    bool Packed() const { return !FPacked.isEmpty(); }
    // Bytes of memory held, rooms included.
    qsizetype Footprint() const;

private:
    void Notify();
    void Unpack();
    // Drops from what waits the lines that could not stay.
    void TrimPending();
    void Parse(QStringView Text);
    void Append(const QChar* Characters, qsizetype Count);
    void Tab();
    void EndLine();
    void RestartLine();
    void DropFirstLine();
    // Holds one empty line.
    void EmptyLines();
    qsizetype LastLength() const { return FText.size() - FStarts.back(); }

    int FMaxLines = ShownLines;
    int FMaxLineLength = 2000;
    std::function<void()> FOnWritten;
    // The lines held, one after the other in one room, the oldest from FStarts[FFirst] on: no
    // line costs a room of its own, and the room of lines gone serves those to come. Never
    // empty: the last line is the one in progress and ends where the text does.
    QString FText;
    std::vector<qsizetype> FStarts {0};
    size_t FFirst = 0;
    // A "\r" came last: the next character tells whether it ends the line or restarts it.
    bool FCarriageReturn = false;
    // Written, not yet taken into lines, in UTF-8; when it restarts, it begins with lines enough
    // to push out every line held.
    QByteArray FPending;
    bool FPendingRestarts = false;
    QStringDecoder FDecoder {QStringDecoder::Utf8};
    // Reused for the text of each take.
    QString FDecoded;
    // Once finished: the lines in UTF-8, compressed; empty while they are taken.
    QByteArray FPacked;
    bool FFinished = false;
};
