/*
 * Hosts a console view above an optional status row and forwards line handling to whichever line
 * store is current. Show has the view take pending text, places a hidden window beside its owner,
 * then shows it. That first placement may rest on a guessed frame, so event() checks it against
 * the real one once the window manager reports it.
 */
#include "platform/widgets/ConsoleWindow.h"
#include "platform/core/HandlerGuard.h"
#include "platform/widgets/ConsoleView.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/WindowPlacement.h"
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <utility>

TConsoleWindow::TConsoleWindow(QWidget* Owner) : QWidget(Owner, Qt::Window), FView(new TConsoleView(this, &FOwnLines))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FView);
    resize(ConsoleClientSize(Cells(), TConsoleCells().Columns, TConsoleCells().Rows));
}

// The view is a child widget, deleted by QWidget's destructor only after FOwnLines is gone, so it
// must be detached here.
TConsoleWindow::~TConsoleWindow()
{
    // Lines given outlive the window: they stop telling it of their writes.
    FView->SetLines(nullptr);
}

void TConsoleWindow::SetLines(TConsoleLines* Value)
{
    // FLines is never null, which the header's forwarding methods rely on.
    FLines = Value ? Value : &FOwnLines;
    FView->SetLines(FLines);
}

void TConsoleWindow::SetMaxLines(int Value)
{
    // Read before the limit changes, since dropping lines can move the end.
    const bool following = FView->AtEnd();
    FLines->SetMaxLines(Value);
    FView->Changed(following);
}

int TConsoleWindow::LineCount()
{
    // Text written but not yet taken into lines has to be counted too.
    FLines->Take();
    return int(FLines->Count());
}

void TConsoleWindow::Show()
{
    // What was written before shows in the first paint.
    FView->TakeLines();
    // A console already visible stays where the user put it.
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
    // Margins of all zeros count as not yet known.
    return known.isNull() ? kLikelyFrame : known;
}

void TConsoleWindow::PlaceBeside(const QWidget* Other)
{
    TPlaceRequest request = PlacementBeside(Other);
    if (request.Screen.isEmpty())
        return;
    FOwnerWindow = Other;
    FPlacedWithFrame = FrameMargins();
    const TConsolePlace place = PlaceConsole(request, FPlacedWithFrame, Cells());
    // The placed rectangle includes the frame, but resize() excludes it: 800 wide with side
    // margins of 1 gives 798. move() does count the frame.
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
            // Cleared first because PlaceBeside moves and resizes, which can re-enter here. It
            // also sets FOwnerWindow again, hence the second clearing below.
            const QPointer<const QWidget> owner = std::exchange(FOwnerWindow, nullptr);
            if (known != FPlacedWithFrame) {
                PlaceBeside(owner);
                FOwnerWindow = nullptr;
            }
        }
    }
    return QWidget::event(event);
}

void TConsoleWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Hide() sends no close event, so it doesn't run this handler.
    if (FOnClose)
        GuardHandler(this, [&] { FOnClose(this); });
}

void TConsoleWindow::MakeStatusLine()
{
    // Row, label and button are made together, so one check covers all three.
    if (FStatusLine)
        return;
    FStatusLine = new QWidget(this);
    auto* line = new QHBoxLayout(FStatusLine);
    FStatus = new QLabel(FStatusLine);
    FButton = new QPushButton(FStatusLine);
    FButton->setAutoDefault(false);
    FButton->hide();
    QObject::connect(FButton, &QPushButton::clicked, this, [this] {
        // Looked up at each click, so SetButton can replace the handler without reconnecting.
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
