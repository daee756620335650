#pragma once
// The picture scroll bar that the list box and the string grid carry along their right edge:
// an up and a down arrow (each with a released and a pressed picture), a track tiled downward
// from one picture, and an elevator made of a top piece, repeated middle pieces and a bottom
// piece. The bar keeps no state of its own: its owner hands in its bounds, rows, scroll
// position and pressed part, and stores what a press answers.
//
// Names used below, all in pixels or rows:
//   Height           the owner's height
//   ArrowHeight  A   height of UpArrow_Up; the length of both arrows for the track
//   DownArrowHeight  D  height of DownArrow_Up; the down arrow lies at Height - D
//   track length T   Height - 2A; negative when the owner is lower than two arrows
//   Count        N   number of rows (entries)
//   VisibleRows  V   rows that fit, from VisibleRows(Height, RowPitch)
//   TopIndex     F   the first visible row, the scroll position
// Integer divisions truncate toward zero; floating-point results are truncated toward zero
// and kept within the range of int. No function divides by zero or loops without end, whatever
// the inputs.
#include <cstdint>

class TCanvas;
class TPicture;

namespace PictureScrollBar {

// What a press hits, and the pressed part an owner stores and hands back to Paint, as the bytes
// the pack stores: Nothing before any press and after a release, ItemArea a press beside the bar
// (the owner's own), then the bar's parts. The page presses leave the stored part as it was, so
// only UpArrow, DownArrow and Elevator are ever stored from the bar.
enum class THit : std::uint8_t {
    Nothing = 0,
    ItemArea = 1,
    UpArrow = 2,
    DownArrow = 3,
    Elevator = 4,
    PageUp = 5,
    PageDown = 6
};

struct TElevator {
    int Top = 0;    // Y of the elevator's top
    int Length = 0; // the visible share of the track, in pixels; what presses use
    friend bool operator==(const TElevator&, const TElevator&) = default;
};

// floor(Height / RowPitch). A row pitch of 0 or less counts no visible row, as an owner lower
// than one row does.
int VisibleRows(int Height, int RowPitch);

// The elevator's place and length:
//   N <= 0: Top 0, Length 0;  N <= V: Top A, Length 0;
//   otherwise Length = trunc(V / N * T), Top = A + trunc(F / (N - V) * (T - Length)),
//   in floating point, each division before its multiplication.
TElevator GetElevator(int Height, int ArrowHeight, int Count, int VisibleRows, int TopIndex);

// How many pieces of height PieceHeight (the top piece's height E) fill Length: Length / E.
// An empty top piece (E = 0) gives 0: the elevator is then drawn as its bottom piece alone.
int PieceCount(int Length, int PieceHeight);

// The bar's part under a press at Y (never Nothing or ItemArea), the first matching case: Y <= A up arrow; Y >= Height
// - D down arrow; Top <= Y <= Top + Length elevator; Y < Top page up; otherwise page down.
THit HitTest(int Y, int Height, int ArrowHeight, int DownArrowHeight, TElevator Elevator);

// The first visible row after a press on Hit:
//   UpArrow   F - 1 while F > 0            DownArrow  F + 1 while N - V > F
//   Elevator  F (nothing scrolls)          PageUp     F - V when F > V, else 0
//   PageDown  F + V when N - F >= 2V, else N - V; never below 0.
//   Nothing and ItemArea leave F.
int TopIndexAfterPress(THit Hit, int Count, int VisibleRows, int TopIndex);

// Whether the owner repaints after that press: an arrow only when it scrolled, the elevator
// never, a page press always.
bool PressRepaints(THit Hit, int OldTopIndex, int NewTopIndex);

// The first visible row that the elevator's place stands for:
// trunc((Top - A) / (T - Length) * (N - V)) in floating point. A track with no room for the
// elevator to move (T - Length = 0) stands for row 0.
int TopIndexFromElevator(TElevator Elevator, int Height, int ArrowHeight, int Count, int VisibleRows);

// The inverse placement used while dragging: the last row, from 0 to max(0, N - V), whose
// elevator (GetElevator) lies at or above ElevatorTop. It agrees with GetElevator both ways,
// so that an elevator dragged back to where it was pressed scrolls nothing, which the
// truncating TopIndexFromElevator does not promise (66 stands for 5 there, not 6, in a bar where
// row 6 places the elevator at 66). Gives 0 when N <= V or when the elevator has no room to move.
int TopIndexAtElevator(int ElevatorTop, int Height, int ArrowHeight, int Count, int VisibleRows);

// The first visible row after Lines presses on an arrow: up for Lines < 0, down for Lines > 0,
// with the arrows' bounds (up stops at 0, down stops at N - V and never moves F up). The mouse
// wheel scrolls this way.
int TopIndexAfterLines(int Count, int VisibleRows, int TopIndex, int Lines);

// The eight pictures of the bar; a null picture is drawn as an empty one (nothing, 0 x 0).
struct TPictures {
    const TPicture* UpArrow_Up = nullptr;
    const TPicture* UpArrow_Down = nullptr;
    const TPicture* DownArrow_Up = nullptr;
    const TPicture* DownArrow_Down = nullptr;
    const TPicture* ElevatorUpPart = nullptr;
    const TPicture* ElevatorMiddlePart = nullptr;
    const TPicture* ElevatorDownPart = nullptr;
    const TPicture* ScrollBackground = nullptr;
};

// Heights the bar reads from its pictures.
int ArrowHeight(const TPictures& Pictures);     // A, height of UpArrow_Up
int DownArrowHeight(const TPictures& Pictures); // D, height of DownArrow_Up

// Draws the bar on Canvas (bound to a painter, inside the owner's Paint), every piece at its
// natural size with its left edge at X = Width - width of UpArrow_Up, in this order: the up
// arrow at (X, 0), UpArrow_Down when PressedPart is UpArrow; the track tiles from A down to the
// elevator's top; the elevator (top piece at Top, PieceCount - 2 middle pieces, bottom piece,
// then a step of E); the track tiles down to Height - D; the down arrow at (X, Height - D),
// DownArrow_Down when PressedPart is DownArrow. A track tile of height 0 draws no track; pieces wholly
// above or below the bar's height are left out, being cut off anyway.
void Paint(TCanvas* Canvas, const TPictures& Pictures, int Width, int Height, int Count, int VisibleRows, int TopIndex,
           THit PressedPart);

}
