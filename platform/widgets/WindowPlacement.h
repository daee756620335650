#pragma once
// Where a window of the program goes on the screen: never over what of the main window must stay
// visible (its fields and buttons), wholly on the screen, beside the windows it had rather leave
// uncovered where the screen has room, and no bigger than the room it is given (a console shows
// fewer rows or columns). Plain arithmetic over rectangles, with no window in sight.
//
// What gives way when the screen is too small, in this order: first the other windows (Beside),
// which the window may cover; then the main window's picture margins around Keep; then the main
// window's place, when the caller lets it move (the window goes to the screen's centre and the
// main window beside it); and only when even that finds no room (a screen far smaller than the
// common ones), Keep itself, of which the window covers the least it can.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

// What a window frame of a window manager adds, until the window's own is known: a title bar and
// thin borders, on the generous side.
inline constexpr QMargins kLikelyFrame(6, 40, 6, 6);

// The size a window wants, frame included, and how it may shrink.
struct TWindowWish {
    QSize Wanted;
    // Never smaller, unless the screen itself is.
    QSize Least;
    // The largest size it takes within a room, at most Wanted; none given: Wanted bounded by the room.
    std::function<QSize(QSize Room)> Fit;
    // What does not grow with its content (frame, margins): sides are weighed by the rest's area.
    QSize Fixed;
    // A window of one size only.
    static TWindowWish OfSize(QSize Size) { return {Size, Size, {}, {}}; }
};

struct TPlaceRequest {
    // The screen's available area.
    QRect Screen;
    // Never covered while the screen has room: the main window's fields and buttons. Empty: none.
    QRect Keep;
    // Had rather be left uncovered too: Keep's whole window and the windows beside it. Empty: Keep.
    QRect Beside;
    // The frame of Keep's window, when it may move to make room (empty: it stays).
    QRect MovableOwner;
    TWindowWish Wish;
    int Gap = 8;
};

struct TPlaceResult {
    // The window with its frame, on the screen.
    QRect Frame;
    // How far Keep's window moves to make room (only with MovableOwner).
    QPoint OwnerMovedBy;
    // False only when Keep could not be kept clear.
    bool Apart = true;
};

// Below, above, right or left of Beside, Gap pixels away, else of Keep: of the sides that give the
// window its whole width, the one that gives it the most area, else the side that gives it the
// most area (less Fixed); the first of them on a tie; centred on what it stands beside along that
// side, kept within the screen.
TPlaceResult PlaceWindow(const TPlaceRequest& Request);

// The console's text cells and what it wants of them.
struct TConsoleCells {
    // One character's advance (fractional) and one line's height, in pixels.
    qreal CellWidth = 8;
    int LineHeight = 16;
    // What the window adds around its cells: margins, scroll bar.
    QSize Padding;
    // Shown when the screen has room; never fewer than the least, unless the screen itself is
    // smaller.
    int Columns = 100;
    int Rows = 25;
    int LeastColumns = 40;
    int LeastRows = 5;
};

struct TConsolePlace {
    // The window with its frame, on the screen.
    QRect Frame;
    int Columns = 0;
    int Rows = 0;
};

// The client size that shows Columns x Rows cells.
QSize ConsoleClientSize(const TConsoleCells& Cells, int Columns, int Rows);

// A console placed by PlaceWindow, in whole cells: every column wanted before more rows, as many
// rows as the room holds. FrameMargins are what the window system adds around the client area.
TConsolePlace PlaceConsole(TPlaceRequest Request, const QMargins& FrameMargins, const TConsoleCells& Cells);
