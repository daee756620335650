#include "platform/widgets/WindowPlacement.h"
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

enum Side { Below, Above, Right, Left };
constexpr Side kSides[] = {Below, Above, Right, Left};

// Along one axis: centred on the owner, kept within the screen (at its start when too long).
int Centred(int OwnerStart, int OwnerLength, int Length, int ScreenStart, int ScreenLength)
{
    const int wanted = OwnerStart + (OwnerLength - Length) / 2;
    return std::max(ScreenStart, std::min(wanted, ScreenStart + ScreenLength - Length));
}

// The room on one side of Owner, within the screen.
QRect RoomOn(Side On, const QRect& Screen, const QRect& Owner, int Gap)
{
    switch (On) {
    case Below: return QRect(QPoint(Screen.left(), Owner.bottom() + 1 + Gap), Screen.bottomRight()).intersected(Screen);
    case Above: return QRect(Screen.topLeft(), QPoint(Screen.right(), Owner.top() - 1 - Gap)).intersected(Screen);
    case Right: return QRect(QPoint(Owner.right() + 1 + Gap, Screen.top()), Screen.bottomRight()).intersected(Screen);
    case Left: break;
    }
    return QRect(Screen.topLeft(), QPoint(Owner.left() - 1 - Gap, Screen.bottom())).intersected(Screen);
}

QRect PlaceOn(Side On, const QRect& Screen, const QRect& Owner, QSize Size, int Gap)
{
    const QRect room = RoomOn(On, Screen, Owner, Gap);
    const int x = Centred(Owner.left(), Owner.width(), Size.width(), Screen.left(), Screen.width());
    const int y = Centred(Owner.top(), Owner.height(), Size.height(), Screen.top(), Screen.height());
    switch (On) {
    case Below: return QRect(QPoint(x, room.top()), Size);
    case Above: return QRect(QPoint(x, room.bottom() + 1 - Size.height()), Size);
    case Right: return QRect(QPoint(room.left(), y), Size);
    case Left: break;
    }
    return QRect(QPoint(room.right() + 1 - Size.width(), y), Size);
}

QSize FitIn(const TWindowWish& Wish, QSize Room)
{
    return Wish.Fit ? Wish.Fit(Room) : Wish.Wanted.boundedTo(Room);
}

// The best side of Owner: whole width first, then the most area beyond what is fixed.
std::optional<QRect> Beside(const QRect& Screen, const QRect& Owner, const TWindowWish& Wish, int Gap)
{
    std::optional<QRect> best;
    std::pair<bool, qint64> bestScore {false, -1};
    for (const Side side : kSides) {
        const QRect room = RoomOn(side, Screen, Owner, Gap);
        if (room.isEmpty())
            continue;
        const QSize size = FitIn(Wish, room.size());
        if (size.width() < Wish.Least.width() || size.height() < Wish.Least.height() || size.width() > room.width()
            || size.height() > room.height())
            continue;
        const QSize content = (size - Wish.Fixed).expandedTo(QSize(0, 0));
        const std::pair<bool, qint64> score {size.width() >= Wish.Wanted.width(),
                                             qint64(content.width()) * content.height()};
        if (score <= bestScore)
            continue;
        bestScore = score;
        best = PlaceOn(side, Screen, Owner, size, Gap);
    }
    return best;
}

QRect CentredOn(const QRect& Screen, QSize Size)
{
    return QRect(QPoint(Centred(Screen.left(), Screen.width(), Size.width(), Screen.left(), Screen.width()),
                        Centred(Screen.top(), Screen.height(), Size.height(), Screen.top(), Screen.height())),
                 Size);
}

}

TPlaceResult PlaceWindow(const TPlaceRequest& Request)
{
    const QRect& screen = Request.Screen;
    const TWindowWish& wish = Request.Wish;
    if (Request.Keep.isEmpty()) {
        if (Request.Beside.isEmpty())
            return {CentredOn(screen, FitIn(wish, screen.size())), {}, true};
        if (const std::optional<QRect> place = Beside(screen, Request.Beside, wish, Request.Gap))
            return {*place, {}, true};
        return {CentredOn(screen, FitIn(wish, screen.size())), {}, true};
    }
    for (const QRect& owner : {Request.Beside.isEmpty() ? Request.Keep : Request.Beside, Request.Keep})
        if (const std::optional<QRect> place = Beside(screen, owner, wish, Request.Gap))
            return {*place, {}, true};

    // The owner moves: the window at the screen's centre, the owner's frame beside it, where
    // Keep, within that frame, stays clear of the window.
    if (!Request.MovableOwner.isEmpty()) {
        const QRect window = CentredOn(screen, FitIn(wish, screen.size()));
        if (window.width() >= wish.Least.width() && window.height() >= wish.Least.height()) {
            if (const std::optional<QRect> owner
                = Beside(screen, window, TWindowWish::OfSize(Request.MovableOwner.size()), Request.Gap)) {
                const QPoint moved = owner->topLeft() - Request.MovableOwner.topLeft();
                return {window, moved, true};
            }
        }
    }

    // No room anywhere: the least size (smaller where the screen is smaller still), where it
    // covers the least of Keep.
    const QSize size = FitIn(wish, wish.Least.boundedTo(screen.size()));
    TPlaceResult best;
    qint64 leastCovered = -1;
    for (const Side side : kSides) {
        QRect place = PlaceOn(side, screen, Request.Keep, size, Request.Gap);
        place.moveTo(std::max(screen.left(), std::min(place.left(), screen.right() + 1 - size.width())),
                     std::max(screen.top(), std::min(place.top(), screen.bottom() + 1 - size.height())));
        const QRect covered = place.intersected(Request.Keep);
        const qint64 area = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (leastCovered < 0 || area < leastCovered) {
            leastCovered = area;
            best = {place, {}, area == 0};
        }
    }
    return best;
}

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

}

QSize ConsoleClientSize(const TConsoleCells& Cells, int Columns, int Rows)
{
    return {int(std::ceil(Cells.CellWidth * Columns)) + Cells.Padding.width(),
            Cells.LineHeight * Rows + Cells.Padding.height()};
}

TConsolePlace PlaceConsole(TPlaceRequest Request, const QMargins& FrameMargins, const TConsoleCells& Cells)
{
    // Whole cells, at least one of each even on a screen smaller than the least.
    const auto shownIn = [&](QSize Room) {
        const QSize shown = CellsIn(Room, FrameMargins, Cells);
        return QSize(std::max(1, shown.width()), std::max(1, shown.height()));
    };
    Request.Wish.Wanted = FrameSize(Cells, QSize(Cells.Columns, Cells.Rows), FrameMargins);
    Request.Wish.Least = FrameSize(Cells, QSize(Cells.LeastColumns, Cells.LeastRows), FrameMargins);
    Request.Wish.Fixed = FrameSize(Cells, QSize(0, 0), FrameMargins);
    Request.Wish.Fit = [&](QSize Room) { return FrameSize(Cells, shownIn(Room), FrameMargins); };
    Request.MovableOwner = QRect();
    const TPlaceResult place = PlaceWindow(Request);
    const QSize shown = shownIn(place.Frame.size());
    return {place.Frame, shown.width(), shown.height()};
}
