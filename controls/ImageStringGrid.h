#pragma once
// A read-only grid of texts drawn from fonts and colours: the first FixedRows rows in the fixed
// style, the others in the normal style, with a line of GridColor under every row. It carries the
// pack's picture scroll bar, fed with its own rows (pitch RowHeight + GridWidth, every row
// counted, TopRow as the first visible entry). The owner decides where the normal rows start
// (TopRow) and whether the bar is drawn over the rows' right end (ShowScrollBar); the grid takes
// no mouse or keyboard input.
//
// Rows and column widths change only through the operations below, none of which repaints: after
// changing them the owner calls Invalidate. Column widths come from ComputeColWidths only.
//
// Lenient by design: a negative FixedRows counts as 0, a cell beyond the computed widths is
// 0 pixels wide, and a row shorter than the first reads its missing cells as empty texts.
#include "controls/PictureScrollBar.h"
#include "controls/PublishedProperty.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/widgets/GraphicControl.h"
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class TImageStringGrid : public TGraphicControl {
    Q_OBJECT
    PACK_PLAIN_PICTURE(UpArrow_Up, upArrow_Up)
    PACK_PLAIN_PICTURE(UpArrow_Down, upArrow_Down)
    PACK_PLAIN_PICTURE(DownArrow_Down, downArrow_Down)
    PACK_PLAIN_PICTURE(DownArrow_Up, downArrow_Up)
    PACK_PLAIN_PICTURE(ElevatorUpPart, elevatorUpPart)
    PACK_PLAIN_PICTURE(ElevatorDownPart, elevatorDownPart)
    PACK_PLAIN_PICTURE(ElevatorMiddlePart, elevatorMiddlePart)
    PACK_PLAIN_PICTURE(ScrollBackground, scrollBackground)
    PACK_VALUE(int, FixedRows, fixedRows, "0")
    PACK_PLAIN_FONT(FixedFont, fixedFont)
    PACK_COLOR(Fixed, fixed, "clBlack")
    PACK_COLOR(Normal, normal, "clBlack")
    PACK_PLAIN_FONT(NormalFont, normalFont)
    PACK_COLOR(Grid, grid, "clBlack")
    PACK_VALUE(int, GridWidth, gridWidth, "0")
    PACK_VALUE(int, RowHeight, rowHeight, "0")
    // Last, so that uic's code measures the columns with the fonts it has written.
    Q_PROPERTY(QStringList cells READ cells WRITE setCells)
public:
    using TRow = QStringList;

    explicit TImageStringGrid(TOwnerOrParent Creator);
    ~TImageStringGrid() override;

    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int Value) { StoreChanged(FFixedRows, Value); }
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor Value) { StoreChanged(FFixedColor, Value); }
    TColor NormalColor() const { return FNormalColor; }
    void SetNormalColor(TColor Value) { StoreChanged(FNormalColor, Value); }
    TColor GridColor() const { return FGridColor; }
    void SetGridColor(TColor Value) { StoreChanged(FGridColor, Value); }
    int GridWidth() const { return FGridWidth; }
    void SetGridWidth(int Value) { StoreChanged(FGridWidth, Value); }
    int RowHeight() const { return FRowHeight; }
    void SetRowHeight(int Value) { StoreChanged(FRowHeight, Value); }

    // The new, empty row, appended; the caller fills its cells. Valid until that row is deleted.
    TRow* AddRow();
    // Null when Index is out of range.
    TRow* GetRow(int Index) const;
    // False, changing nothing, when Index is out of range.
    bool DeleteRow(int Index);
    int RowCount() const { return int(FRows.size()); }
    // Leaves only the fixed rows (none when FixedRows is 0 or negative).
    void ClearNormalRows();
    // Widest text of each column of the first row, plus 4; each row measured in its own style's
    // font, the canvas keeping the last one. Needs a parent window, as text measuring does.
    void ComputeColWidths();
    // The computed widths, in column order; empty before the first ComputeColWidths.
    const std::vector<int>& ColWidths() const { return FColWidths; }

    // Normal rows scrolled past, kept within 0 .. max(0, rows - visible rows); writing it
    // repaints when the shown position changes. Removing rows or growing the grid pulls it back.
    int TopRow() const;
    void SetTopRow(int Value);

    // The bar's elevator for the grid's rows and TopRow: its top Y and its length.
    void GetElevator(int& Top, int& Length) const;
    // The scroll position the elevator's place stands for, within 0 .. max(0, rows - visible rows).
    int TopRowFromElevator() const;
    // Draws the bar on the canvas, both arrows released since the grid takes no presses; drawing
    // happens only while the grid paints, so the owner asks for it with ShowScrollBar, or a
    // descendant calls it from its Paint.
    void PaintScrollBar();
    // False at first: the grid paints its rows only, across its whole width.
    bool ShowScrollBar() const { return FShowScrollBar; }
    void SetShowScrollBar(bool Value);

    // The rows as Qt's tools see them, one string a row, its cells separated by tabs (a row of
    // no cell reads back as one empty cell). Writing them replaces every row, then computes the
    // column widths when the grid has a window to measure in, and repaints.
    QStringList cells() const;
    void setCells(const QStringList& Value);
    // One row as cells writes it, and the row such a string stands for.
    static QString CellsOf(const TRow& Row) { return Row.join(QLatin1Char('\t')); }
    static TRow RowOf(const QString& Cells) { return Cells.split(QLatin1Char('\t')); }

    // Room for a few rows and columns.
    QSize sizeHint() const override { return {200, 120}; }

protected:
    void Paint() override;

private:
    int FixedRowCount() const;
    int VisibleRows() const;
    PictureScrollBar::TPictures ScrollBarPictures() const;
    PictureScrollBar::TElevator Elevator() const;
    void KeepTopInReach();
    void PaintRows();
    // Paints one row with its top at Y and moves Y to the next row's top, past the line under it.
    void PaintRow(const TRow& Row, std::int64_t& Y, const TFont& Font, TColor Color, int LineEnd);

    int FFixedRows = 0;
    TColor FFixedColor = clBlack;
    TColor FNormalColor = clBlack;
    TColor FGridColor = clBlack;
    int FGridWidth = 0;
    int FRowHeight = 0;
    // Each row on its own, so that a row handed out stays where it is while others come and go.
    std::vector<std::unique_ptr<TRow>> FRows;
    std::vector<int> FColWidths;
    int FTopRow = 0;
    bool FShowScrollBar = false;
};
