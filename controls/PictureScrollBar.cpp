#include "controls/PictureScrollBar.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Picture.h"
#include "platform/widgets/GraphicControl.h"
#include <algorithm>
#include <climits>
#include <cmath>

namespace PictureScrollBar {

namespace {

using Wide = long long;

// Truncation toward zero, kept within int: a converted double out of range would be undefined.
int Truncated(double Value)
{
    if (std::isnan(Value))
        return 0;
    return int(std::clamp(std::trunc(Value), double(INT_MIN), double(INT_MAX)));
}

Wide TrackLength(int Height, int ArrowHeight)
{
    return Wide(Height) - 2 * Wide(ArrowHeight);
}

int HeightOf(const TPicture* Picture)
{
    return Picture ? Picture->Height() : 0;
}

int WidthOf(const TPicture* Picture)
{
    return Picture ? Picture->Width() : 0;
}

// A piece wholly above or below the bar is left out: it would be cut off, and coordinates far
// out of range are not handed to the canvas.
void DrawAt(TCanvas* Canvas, int X, Wide Y, int Height, const TPicture* Picture)
{
    if (!Picture || Y >= Height || Y + Picture->Height() <= 0)
        return;
    Canvas->Draw(X, int(Y), Picture->Graphic());
}

}

int VisibleRows(int Height, int RowPitch)
{
    if (RowPitch <= 0)
        return 0;
    return int(std::floor(double(Height) / double(RowPitch)));
}

TElevator GetElevator(int Height, int ArrowHeight, int Count, int VisibleRows, int TopIndex)
{
    if (Count <= 0)
        return {0, 0};
    if (Count <= VisibleRows)
        return {ArrowHeight, 0};
    const Wide track = TrackLength(Height, ArrowHeight);
    const int length = Truncated(double(VisibleRows) / double(Count) * double(track));
    const Wide hidden = Wide(Count) - VisibleRows; // above 0 here
    const Wide room = track - length;
    const int offset = Truncated(double(TopIndex) / double(hidden) * double(room));
    return {TGraphicControl::ClampToInt(Wide(ArrowHeight) + offset), length};
}

int PieceCount(int Length, int PieceHeight)
{
    if (PieceHeight <= 0)
        return 0;
    return Length / PieceHeight;
}

THit HitTest(int Y, int Height, int ArrowHeight, int DownArrowHeight, TElevator Elevator)
{
    if (Y <= ArrowHeight)
        return THit::UpArrow;
    if (Wide(Y) >= Wide(Height) - DownArrowHeight)
        return THit::DownArrow;
    if (Elevator.Top <= Y && Wide(Y) <= Wide(Elevator.Top) + Elevator.Length)
        return THit::Elevator;
    if (Y < Elevator.Top)
        return THit::PageUp;
    return THit::PageDown;
}

int TopIndexAfterPress(THit Hit, int Count, int VisibleRows, int TopIndex)
{
    const Wide n = Count, v = VisibleRows, f = TopIndex;
    switch (Hit) {
    case THit::Nothing:
    case THit::ItemArea: return TopIndex;
    case THit::UpArrow: return f > 0 ? TGraphicControl::ClampToInt(f - 1) : TopIndex;
    case THit::DownArrow: return n - v > f ? TGraphicControl::ClampToInt(f + 1) : TopIndex;
    case THit::Elevator: return TopIndex;
    case THit::PageUp: return f > v ? TGraphicControl::ClampToInt(f - v) : 0;
    case THit::PageDown: return TGraphicControl::ClampToInt(std::max<Wide>(n - f >= 2 * v ? f + v : n - v, 0));
    }
    return TopIndex;
}

bool PressRepaints(THit Hit, int OldTopIndex, int NewTopIndex)
{
    switch (Hit) {
    case THit::Nothing:
    case THit::ItemArea: return false;
    case THit::UpArrow:
    case THit::DownArrow: return OldTopIndex != NewTopIndex;
    case THit::Elevator: return false;
    case THit::PageUp:
    case THit::PageDown: return true;
    }
    return false;
}

int TopIndexFromElevator(TElevator Elevator, int Height, int ArrowHeight, int Count, int VisibleRows)
{
    const Wide room = TrackLength(Height, ArrowHeight) - Elevator.Length;
    if (room == 0)
        return 0;
    const double share = double(Wide(Elevator.Top) - ArrowHeight) / double(room);
    return Truncated(share * double(Wide(Count) - VisibleRows));
}

int TopIndexAtElevator(int ElevatorTop, int Height, int ArrowHeight, int Count, int VisibleRows)
{
    if (Count <= 0 || Count <= VisibleRows)
        return 0;
    const TElevator first = GetElevator(Height, ArrowHeight, Count, VisibleRows, 0);
    if (TrackLength(Height, ArrowHeight) - first.Length <= 0 || ElevatorTop < first.Top)
        return 0;
    // The placement grows with the row, so the last row placed at or above ElevatorTop is
    // found by halving, exactly as GetElevator rounds.
    int low = 0;
    int high = TGraphicControl::ClampToInt(Wide(Count) - VisibleRows);
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (GetElevator(Height, ArrowHeight, Count, VisibleRows, middle).Top <= ElevatorTop)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

int TopIndexAfterLines(int Count, int VisibleRows, int TopIndex, int Lines)
{
    const Wide f = TopIndex;
    if (Lines < 0)
        return f > 0 ? TGraphicControl::ClampToInt(std::max<Wide>(f + Lines, 0)) : TopIndex;
    const Wide last = Wide(Count) - VisibleRows;
    if (Lines > 0 && last > f)
        return TGraphicControl::ClampToInt(std::min<Wide>(f + Lines, last));
    return TopIndex;
}

int ArrowHeight(const TPictures& Pictures)
{
    return HeightOf(Pictures.UpArrow_Up);
}

int DownArrowHeight(const TPictures& Pictures)
{
    return HeightOf(Pictures.DownArrow_Up);
}

void Paint(TCanvas* Canvas, const TPictures& Pictures, int Width, int Height, int Count, int VisibleRows, int TopIndex,
           THit PressedPart)
{
    const int x = Width - WidthOf(Pictures.UpArrow_Up);
    const int arrow = ArrowHeight(Pictures);
    const int downArrow = DownArrowHeight(Pictures);
    const int pieceHeight = HeightOf(Pictures.ElevatorUpPart);
    const int middleHeight = HeightOf(Pictures.ElevatorMiddlePart);
    const int tileHeight = HeightOf(Pictures.ScrollBackground);
    const TElevator elevator = GetElevator(Height, arrow, Count, VisibleRows, TopIndex);
    const int pieces = PieceCount(elevator.Length, pieceHeight);

    // Track tiles from Y while Y < End. A tile of no height would never advance; tiles above the
    // top edge are skipped whole, keeping their phase, and none is drawn at or below the bottom edge.
    auto tile = [&](Wide& Y, Wide End) {
        if (tileHeight <= 0)
            return;
        if (Y < -Wide(tileHeight))
            Y += (-Y / tileHeight) * tileHeight;
        End = std::min<Wide>(End, Height);
        for (; Y < End; Y += tileHeight)
            DrawAt(Canvas, x, Y, Height, Pictures.ScrollBackground);
    };

    DrawAt(Canvas, x, 0, Height, PressedPart == THit::UpArrow ? Pictures.UpArrow_Down : Pictures.UpArrow_Up);

    Wide y = arrow;
    tile(y, elevator.Top);

    DrawAt(Canvas, x, elevator.Top, Height, Pictures.ElevatorUpPart);
    y = Wide(elevator.Top) + pieceHeight;
    for (int i = 0; i < pieces - 2 && y < Height; ++i) {
        DrawAt(Canvas, x, y, Height, Pictures.ElevatorMiddlePart);
        y += middleHeight;
    }
    DrawAt(Canvas, x, y, Height, Pictures.ElevatorDownPart);
    // The step after the bottom piece is the top piece's height; with an empty top piece the
    // track below would cover the bottom piece, so it steps by the bottom piece instead.
    y += pieceHeight > 0 ? pieceHeight : HeightOf(Pictures.ElevatorDownPart);

    tile(y, Wide(Height) - downArrow);

    DrawAt(Canvas, x, Wide(Height) - downArrow, Height,
           PressedPart == THit::DownArrow ? Pictures.DownArrow_Down : Pictures.DownArrow_Up);
}

}
