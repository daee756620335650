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
    Q_PROPERTY(TPicture* UpArrow_Up READ UpArrow_Up WRITE SetUpArrow_Up)
    Q_PROPERTY(TPicture* UpArrow_Down READ UpArrow_Down WRITE SetUpArrow_Down)
    Q_PROPERTY(TPicture* DownArrow_Down READ DownArrow_Down WRITE SetDownArrow_Down)
    Q_PROPERTY(TPicture* DownArrow_Up READ DownArrow_Up WRITE SetDownArrow_Up)
    Q_PROPERTY(TPicture* ElevatorUpPart READ ElevatorUpPart WRITE SetElevatorUpPart)
    Q_PROPERTY(TPicture* ElevatorDownPart READ ElevatorDownPart WRITE SetElevatorDownPart)
    Q_PROPERTY(TPicture* ElevatorMiddlePart READ ElevatorMiddlePart WRITE SetElevatorMiddlePart)
    Q_PROPERTY(TPicture* ScrollBackground READ ScrollBackground WRITE SetScrollBackground)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE SetFixedRows)
    Q_PROPERTY(TFont* FixedFont READ FixedFont WRITE SetFixedFont)
    Q_PROPERTY(TColor FixedColor READ FixedColor WRITE SetFixedColor)
    Q_PROPERTY(TColor NormalColor READ NormalColor WRITE SetNormalColor)
    Q_PROPERTY(TFont* NormalFont READ NormalFont WRITE SetNormalFont)
    Q_PROPERTY(TColor GridColor READ GridColor WRITE SetGridColor)
    Q_PROPERTY(int GridWidth READ GridWidth WRITE SetGridWidth)
    Q_PROPERTY(int RowHeight READ RowHeight WRITE SetRowHeight)
    Q_CLASSINFO("default:FixedRows", "0")
    Q_CLASSINFO("default:FixedColor", "clBlack")
    Q_CLASSINFO("default:NormalColor", "clBlack")
    Q_CLASSINFO("default:GridColor", "clBlack")
    Q_CLASSINFO("default:GridWidth", "0")
    Q_CLASSINFO("default:RowHeight", "0")
public:
    using TRow = QStringList;

    explicit TImageStringGrid(TComponent* AOwner);
    ~TImageStringGrid() override;

    TPicture* UpArrow_Up() const { return FUpArrow_Up.get(); }
    TPicture* UpArrow_Down() const { return FUpArrow_Down.get(); }
    TPicture* DownArrow_Down() const { return FDownArrow_Down.get(); }
    TPicture* DownArrow_Up() const { return FDownArrow_Up.get(); }
    TPicture* ElevatorUpPart() const { return FElevatorUpPart.get(); }
    TPicture* ElevatorDownPart() const { return FElevatorDownPart.get(); }
    TPicture* ElevatorMiddlePart() const { return FElevatorMiddlePart.get(); }
    TPicture* ScrollBackground() const { return FScrollBackground.get(); }
    void SetUpArrow_Up(TPicture* Value) { AssignPicture(*FUpArrow_Up, Value); }
    void SetUpArrow_Down(TPicture* Value) { AssignPicture(*FUpArrow_Down, Value); }
    void SetDownArrow_Down(TPicture* Value) { AssignPicture(*FDownArrow_Down, Value); }
    void SetDownArrow_Up(TPicture* Value) { AssignPicture(*FDownArrow_Up, Value); }
    void SetElevatorUpPart(TPicture* Value) { AssignPicture(*FElevatorUpPart, Value); }
    void SetElevatorDownPart(TPicture* Value) { AssignPicture(*FElevatorDownPart, Value); }
    void SetElevatorMiddlePart(TPicture* Value) { AssignPicture(*FElevatorMiddlePart, Value); }
    void SetScrollBackground(TPicture* Value) { AssignPicture(*FScrollBackground, Value); }

    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int Value) { StoreInt(FFixedRows, Value); }
    TFont* FixedFont() const { return FFixedFont.get(); }
    void SetFixedFont(TFont* Value);
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor Value) { StoreColor(FFixedColor, Value); }
    TColor NormalColor() const { return FNormalColor; }
    void SetNormalColor(TColor Value) { StoreColor(FNormalColor, Value); }
    TFont* NormalFont() const { return FNormalFont.get(); }
    void SetNormalFont(TFont* Value);
    TColor GridColor() const { return FGridColor; }
    void SetGridColor(TColor Value) { StoreColor(FGridColor, Value); }
    int GridWidth() const { return FGridWidth; }
    void SetGridWidth(int Value) { StoreInt(FGridWidth, Value); }
    int RowHeight() const { return FRowHeight; }
    void SetRowHeight(int Value) { StoreInt(FRowHeight, Value); }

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
    // Draws the bar on the canvas; drawing happens only while the grid paints, so the owner asks
    // for it with ShowScrollBar, or a descendant calls it from its Paint.
    void PaintScrollBar();
    // False at first: the grid paints its rows only, across its whole width.
    bool ShowScrollBar() const { return FShowScrollBar; }
    void SetShowScrollBar(bool Value);

protected:
    void Paint() override;

private:
    void AssignPicture(TPicture& Owned, const TPicture* Value);
    void StoreInt(int& Field, int Value);
    void StoreColor(TColor& Field, TColor Value);
    int FixedRowCount() const;
    int VisibleRows() const;
    PictureScrollBar::TPictures ScrollBarPictures() const;
    PictureScrollBar::TElevator Elevator() const;
    void KeepTopRowInRange();
    void PaintRows();
    // Paints one row with its top at Y and moves Y to the next row's top, past the line under it.
    void PaintRow(const TRow& Row, std::int64_t& Y, const TFont& Font, TColor Color, int LineEnd);

    std::unique_ptr<TPicture> FUpArrow_Up;
    std::unique_ptr<TPicture> FUpArrow_Down;
    std::unique_ptr<TPicture> FDownArrow_Down;
    std::unique_ptr<TPicture> FDownArrow_Up;
    std::unique_ptr<TPicture> FElevatorUpPart;
    std::unique_ptr<TPicture> FElevatorDownPart;
    std::unique_ptr<TPicture> FElevatorMiddlePart;
    std::unique_ptr<TPicture> FScrollBackground;
    std::unique_ptr<TFont> FFixedFont;
    std::unique_ptr<TFont> FNormalFont;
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
    // Which arrow the bar shows pressed; nothing in the grid presses one, so it stays 0.
    std::uint8_t FPressedPart = 0;
    bool FShowScrollBar = false;
};

// The unit's registration on the form designer's palette; the program itself never calls it.
namespace ImageStringGrid {
void Register();
}
