#pragma once
// Where a console window goes beside its owner window and how many rows and columns it shows:
// never over the owner, wholly on the screen, with fewer rows (and columns, on a narrow screen)
// where the screen has no room for all. Plain arithmetic, with no window in sight.
#include <QMargins>
#include <QRect>
#include <QSize>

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

// Below, above, right or left of Owner (its frame), Gap pixels away, within Screen (the screen's
// available area): of the sides that show every column wanted, the one that shows the most rows,
// else the side that shows the most cells; the first of them on a tie; centred on the owner along
// that side. When no side has room for the least cells, the console shows the
// least and goes where it covers the least of the owner. FrameMargins are what the window system
// adds around the client area.
TConsolePlace PlaceConsole(const QRect& Screen, const QRect& Owner, const QMargins& FrameMargins,
                           const TConsoleCells& Cells, int Gap = 8);
