#pragma once
// A copy of a child's output on one of our own standard streams, for a person watching it there.
// It is made only where that stream is a terminal: a file would keep all of it, and a pipe that
// nobody reads would hold us up. It never waits: what the terminal cannot take at once is
// dropped. Past Limit bytes it ends, with one line saying so (tried again with each later write
// until the terminal has taken it). A terminal obeys the control characters it is sent (a
// title, a cleared screen): all but tab and line end reach it made visible, in caret notation
// ("^[" for ESC, "^M" for a carriage return that ends no line).
#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

enum class TStandardStream { Output, Error };

class TOutputEcho {
public:
    static constexpr qsizetype Limit = qsizetype(1) << 20;

    // Takes the stream as it is now, a terminal or not.
    explicit TOutputEcho(TStandardStream Stream);
    ~TOutputEcho();
    TOutputEcho(const TOutputEcho&) = delete;
    TOutputEcho& operator=(const TOutputEcho&) = delete;

    void Write(QByteArrayView Bytes);

private:
    // The system's side: a handle of our own on the stream's terminal, and writes that take what
    // the terminal takes at once (-1 once the terminal is gone).
    static constexpr qintptr NoTerminal = -1;
    static qintptr OpenTerminal(TStandardStream Stream);
    static qsizetype WriteAtOnce(qintptr Terminal, const char* Data, qsizetype Size);
    static void CloseTerminal(qintptr Terminal);

    // Bytes as the terminal is to show them, in FShown.
    QByteArrayView Visible(QByteArrayView Bytes);
    void Send(QByteArrayView Bytes);
    void SendNotice();
    void End();

    qintptr FTerminal = NoTerminal;
    qsizetype FCopied = 0;
    bool FAtLineStart = true;
    // The end of the last piece: a carriage return, or the first byte of a UTF-8 C1 control,
    // told by what comes next.
    bool FHeldReturn = false;
    bool FHeldC1Lead = false;
    QByteArray FShown;
    // What the terminal has yet to take of the line that ends the copy.
    QByteArray FNotice;
};
