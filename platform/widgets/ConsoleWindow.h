#pragma once
// A window of the program that shows another program's console output as it comes: a fixed-width
// font, the view following the end, and a bounded scroll-back (the oldest lines go, overlong lines
// are broken), so that memory does not grow with the output. Closing it by its window hides it and
// runs OnClose; with FreeOnClose set, the window is then freed as well.
#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include <QTimer>
#include <QWidget>

class QPlainTextEdit;

class TConsoleWindow : public QWidget, public TObject {
    Q_OBJECT
public:
    // Belongs to Owner, stays above it, and is placed beside it when first shown.
    explicit TConsoleWindow(QWidget* Owner);
    ~TConsoleWindow() override;
    QString ClassName() const override { return QStringLiteral("TConsoleWindow"); }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& Value) { setWindowTitle(Value); }
    // Lines kept for scrolling back; the oldest go first.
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
    // current line again. Shown together with what else comes meanwhile, within a few
    // hundredths of a second.
    void Write(const QString& Text);
    // Text on a line of its own, shown at once.
    void WriteLine(const QString& Text);
    // What the window shows, everything written included.
    QString Text();
    int LineCount();

    void Show();
    bool Visible() const { return isVisible(); }
    // Hides the window and frees it once the events in hand are done.
    void Release();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Flush();
    void Append(const QChar* Characters, qsizetype Count);
    void EndLine();
    void RestartLine();
    void DropOldestPending();
    void PlaceBeside(const QWidget* Other);

    QPlainTextEdit* FView;
    QTimer FFlushTimer;
    TNotifyEvent FOnClose;
    int FMaxLines = 10000;
    int FMaxLineLength = 2000;
    bool FFreeOnClose = false;
    bool FPlaced = false;

    // Written but not shown yet.
    QString FPending;
    qsizetype FPendingLines = 0;
    // Characters in the current line, shown and pending.
    qsizetype FLineLength = 0;
    // A "\r" came last: the next character tells whether it ends the line or restarts it.
    bool FCarriageReturn = false;
    // The shown last line is to be emptied before the pending text goes in.
    bool FRestartShownLine = false;
    // The pending text holds a whole scroll-back: what is shown goes.
    bool FReplaceShown = false;
};
