#pragma once
// A window of the program that shows another program's console output as it comes: a fixed-width
// font, light text on black, the view following the end, and a bounded scroll-back (its lines,
// TConsoleLines: the oldest go, overlong ones are broken), so that neither memory nor the cost of a
// line grows with the output. Long lines wrap at the window's width. Ctrl+C, or the context menu,
// copies all that it holds. Closing it by its window hides it and runs OnClose. It shows lines of
// its own, or any others it is given.
#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/widgets/ConsoleLines.h"
#include <QByteArrayView>
#include <QMargins>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
struct TConsoleCells;

class TConsoleView;

class TConsoleWindow : public QWidget, public TObject {
    Q_OBJECT
public:
    // Belongs to Owner, stays above it, and is placed beside it whenever it is shown from hidden:
    // never over it and wholly on the screen, with fewer rows where the screen has no room for
    // all (WindowPlacement.h).
    explicit TConsoleWindow(QWidget* Owner);
    ~TConsoleWindow() override;
    QString ClassName() const override { return QStringLiteral("TConsoleWindow"); }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& Value) { setWindowTitle(Value); }
    // The lines shown: the window's own, or others given, which must outlive their showing here
    // (null: its own again).
    TConsoleLines& Lines() const { return *FLines; }
    void SetLines(TConsoleLines* Value);

    // What follows is said of the lines shown (TConsoleLines).
    int MaxLines() const { return FLines->MaxLines(); }
    void SetMaxLines(int Value);
    int MaxLineLength() const { return FLines->MaxLineLength(); }
    void SetMaxLineLength(int Value) { FLines->SetMaxLineLength(Value); }
    const TNotifyEvent& OnClose() const { return FOnClose; }
    void SetOnClose(const TNotifyEvent& Value) { FOnClose = Value; }

    // Text as it comes: taken into lines and drawn at the next refresh of the window, together
    // with what else came meanwhile.
    void Write(QStringView Text) { FLines->Write(Text); }
    void WriteUtf8(QByteArrayView Bytes) { FLines->WriteUtf8(Bytes); }
    char* Utf8Room(qsizetype Size) { return FLines->Utf8Room(Size); }
    void WroteUtf8(qsizetype Count) { FLines->WroteUtf8(Count); }
    void WriteLine(QStringView Text) { FLines->WriteLine(Text); }
    // What the window holds, lines joined by "\n"; the last one is the line in progress.
    QString Text() { return FLines->Text(); }
    int LineCount();

    void Show();
    void Hide() { hide(); }
    bool Visible() const { return isVisible(); }
    // Empties the lines for new output; the room they took serves the new ones.
    void Clear() { FLines->Clear(); }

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
    TConsoleCells Cells() const;
    // The window manager's frame around the console, or a likely one until it is known.
    QMargins FrameMargins() const;
    void PlaceBeside(const QWidget* Other);
    void MakeStatusLine();

    TConsoleLines FOwnLines;
    TConsoleLines* FLines = &FOwnLines;
    TConsoleView* FView;
    TNotifyEvent FOnClose;
    QWidget* FStatusLine = nullptr;
    QLabel* FStatus = nullptr;
    QPushButton* FButton = nullptr;
    TNotifyEvent FOnButton;
    // The window placed beside until the frame is known, and the frame it was placed with.
    QPointer<const QWidget> FOwnerWindow;
    QMargins FPlacedWithFrame;
};
