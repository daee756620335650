#include "platform/widgets/ConsolePlacement.h"
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The most columns and rows whose window, frame included, fits in Room, up to those wanted.
QSize CellsIn(QSize Room, const QMargins& Frame, const TConsoleCells& Cells)
{
    const int width = Room.width() - Frame.left() - Frame.right() - Cells.Padding.width();
    const int height = Room.height() - Frame.top() - Frame.bottom() - Cells.Padding.height();
    const int columns = width > 0 ? int(std::floor(width / std::max<qreal>(1, Cells.CellWidth))) : 0;
    const int rows = height > 0 ? height / std::max(1, Cells.LineHeight) : 0;
    return {std::min(columns, Cells.Columns), std::min(rows, Cells.Rows)};
}

QSize FrameSize(const TConsoleCells& Cells, QSize Shown, const QMargins& Frame)
{
    return ConsoleClientSize(Cells, Shown.width(), Shown.height()).grownBy(Frame);
}

// Along one axis: centred on the owner, kept within the screen (at its start when too long).
int Centred(int OwnerStart, int OwnerLength, int Length, int ScreenStart, int ScreenLength)
{
    const int wanted = OwnerStart + (OwnerLength - Length) / 2;
    return std::max(ScreenStart, std::min(wanted, ScreenStart + ScreenLength - Length));
}

}

QSize ConsoleClientSize(const TConsoleCells& Cells, int Columns, int Rows)
{
    return {int(std::ceil(Cells.CellWidth * Columns)) + Cells.Padding.width(),
            Cells.LineHeight * Rows + Cells.Padding.height()};
}

TConsolePlace PlaceConsole(const QRect& Screen, const QRect& Owner, const QMargins& FrameMargins,
                           const TConsoleCells& Cells, int Gap)
{
    enum Side { Below, Above, Right, Left };
    // The room on each side of the owner, within the screen.
    const QRect rooms[] = {
        QRect(QPoint(Screen.left(), Owner.bottom() + 1 + Gap), Screen.bottomRight()),
        QRect(Screen.topLeft(), QPoint(Screen.right(), Owner.top() - 1 - Gap)),
        QRect(QPoint(Owner.right() + 1 + Gap, Screen.top()), Screen.bottomRight()),
        QRect(Screen.topLeft(), QPoint(Owner.left() - 1 - Gap, Screen.bottom())),
    };
    const auto placeOn = [&](Side On, QSize Frame) {
        const QRect room = rooms[On];
        const int x = Centred(Owner.left(), Owner.width(), Frame.width(), Screen.left(), Screen.width());
        const int y = Centred(Owner.top(), Owner.height(), Frame.height(), Screen.top(), Screen.height());
        switch (On) {
        case Below: return QRect(QPoint(x, room.top()), Frame);
        case Above: return QRect(QPoint(x, room.bottom() + 1 - Frame.height()), Frame);
        case Right: return QRect(QPoint(room.left(), y), Frame);
        case Left: break;
        }
        return QRect(QPoint(room.right() + 1 - Frame.width(), y), Frame);
    };

    // Whole lines first: a side that shows every column wanted beats one that shows more cells
    // in narrower rows.
    TConsolePlace best;
    std::pair<bool, qint64> bestScore {false, 0};
    for (const Side side : {Below, Above, Right, Left}) {
        const QRect room = rooms[side].intersected(Screen);
        if (room.isEmpty())
            continue;
        const QSize shown = CellsIn(room.size(), FrameMargins, Cells);
        const std::pair<bool, qint64> score {shown.width() == Cells.Columns, qint64(shown.width()) * shown.height()};
        if (shown.width() < Cells.LeastColumns || shown.height() < Cells.LeastRows || score <= bestScore)
            continue;
        bestScore = score;
        best = {placeOn(side, FrameSize(Cells, shown, FrameMargins)), shown.width(), shown.height()};
    }
    if (bestScore.second > 0)
        return best;

    // No side has room: the least cells (fewer where the screen is smaller still), where they
    // cover the least of the owner.
    const QSize fits = CellsIn(Screen.size(), FrameMargins, Cells);
    const QSize shown(std::max(1, std::min(Cells.LeastColumns, fits.width())),
                      std::max(1, std::min(Cells.LeastRows, fits.height())));
    const QSize frame = FrameSize(Cells, shown, FrameMargins);
    qint64 leastCovered = -1;
    for (const Side side : {Below, Above, Right, Left}) {
        QRect place = placeOn(side, frame);
        place.moveTo(std::max(Screen.left(), std::min(place.left(), Screen.right() + 1 - frame.width())),
                     std::max(Screen.top(), std::min(place.top(), Screen.bottom() + 1 - frame.height())));
        const QRect covered = place.intersected(Owner);
        const qint64 area = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (leastCovered < 0 || area < leastCovered) {
            leastCovered = area;
            best = {place, shown.width(), shown.height()};
        }
    }
    return best;
}
