#pragma once
// A window of the program that shows another program's console output as it comes: a fixed-width
// font, light text on black, the view following the end, and a bounded scroll-back (the oldest
// lines go, overlong lines are broken), so that neither memory nor the cost of a line grows with
// the output. Long lines wrap at the window's width. Ctrl+C, or the context menu, copies all that
// it holds. Closing it by its window hides it and runs OnClose; with FreeOnClose set, the window
// is then freed as well.
#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include <QByteArrayView>
#include <QMargins>
#include <QPointer>
#include <QStringDecoder>
#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;
struct TConsoleCells;

class TConsoleView;

class TConsoleWindow : public QWidget, public TObject {
    Q_OBJECT
public:
    // Belongs to Owner, stays above it, and is placed beside it whenever it is shown from hidden:
    // never over it and wholly on the screen, with fewer rows where the screen has no room for
    // all (ConsolePlacement.h).
    explicit TConsoleWindow(QWidget* Owner);
    ~TConsoleWindow() override;
    QString ClassName() const override { return QStringLiteral("TConsoleWindow"); }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& Value) { setWindowTitle(Value); }
    // Lines kept for scrolling back, the one in progress included; the oldest go first. A smaller
    // bound frees the room the lines it drops took.
    int MaxLines() const { return FMaxLines; }
    void SetMaxLines(int Value);
    // A line longer than this goes on over several lines.
    int MaxLineLength() const { return FMaxLineLength; }
    void SetMaxLineLength(int Value);
    bool FreeOnClose() const { return FFreeOnClose; }
    void SetFreeOnClose(bool Value) { FFreeOnClose = Value; }
    const TNotifyEvent& OnClose() const { return FOnClose; }
    void SetOnClose(const TNotifyEvent& Value) { FOnClose = Value; }

    // Text as it comes, any piece of it: "\n" and "\r\n" end a line, a lone "\r" starts the
    // current line again, a tab goes on to the next multiple of 8 columns. Taken into lines and
    // drawn at the next refresh of the window, together with what else came meanwhile: of a
    // burst longer than the scroll-back, only the lines that stay are ever taken apart.
    void Write(QStringView Text);
    // The same for output in UTF-8, as a program writes it: a character may be cut between two
    // pieces; what is not UTF-8 shows as U+FFFD.
    void WriteUtf8(QByteArrayView Bytes);
    // The same, read straight into the window: room for at least Size bytes after what waits,
    // then WroteUtf8 with the number of bytes put there.
    char* Utf8Room(qsizetype Size);
    void WroteUtf8(qsizetype Count);
    // Text on a line of its own.
    void WriteLine(QStringView Text);
    // What the window holds, lines joined by "\n"; the last one is the line in progress.
    QString Text();
    int LineCount();

    void Show();
    void Hide() { hide(); }
    bool Visible() const { return isVisible(); }
    // Empties the window for new output; the room its lines took serves the new ones.
    void Clear();
    // Hides the window and frees it once the events in hand are done.
    void Release();

    // A line under the output for whoever runs the program shown: a status text and one button,
    // each hidden while empty; the window keeps its size.
    QString Status() const;
    void SetStatus(const QString& Text);
    QString ButtonCaption() const;
    void SetButton(const QString& Caption, const TNotifyEvent& OnClick);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class TConsoleView;
    // Takes what was written since the last time into lines.
    void Flush();
    // Drops from what is pending the lines that could not stay.
    void TrimPending();
    void Parse(QStringView Text);
    void Append(const QChar* Characters, qsizetype Count);
    void Tab();
    void EndLine();
    // Empties the line in progress.
    void RestartLine();
    // Lets go of the oldest line.
    void DropFirstLine();
    // Holds one empty line.
    void EmptyLines();
    qsizetype Lines() const { return qsizetype(FStarts.size() - FFirst); }
    QStringView Line(qsizetype Index) const
    {
        const size_t at = FFirst + size_t(Index);
        const qsizetype end = at + 1 < FStarts.size() ? FStarts[at + 1] : FText.size();
        return QStringView(FText).sliced(FStarts[at], end - FStarts[at]);
    }
    qsizetype LastLength() const { return FText.size() - FStarts.back(); }
    TConsoleCells Cells() const;
    // The window manager's frame around the console, or a likely one until it is known.
    QMargins FrameMargins() const;
    void PlaceBeside(const QWidget* Other);
    void MakeStatusLine();

    TConsoleView* FView;
    TNotifyEvent FOnClose;
    QWidget* FStatusLine = nullptr;
    QLabel* FStatus = nullptr;
    QPushButton* FButton = nullptr;
    TNotifyEvent FOnButton;
    int FMaxLines = 10000;
    int FMaxLineLength = 2000;
    bool FFreeOnClose = false;
    // The window placed beside until the frame is known, and the frame it was placed with.
    QPointer<const QWidget> FOwnerWindow;
    QMargins FPlacedWithFrame;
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
    // Reused for the text of each flush.
    QString FDecoded;
};
