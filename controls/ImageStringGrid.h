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
#include "controls/SystemColors.h"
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
    Q_PROPERTY(TPicture* UpArrow_Up READ UpArrow_Up WRITE SetUpArrow_Up DESIGNABLE false)
    Q_PROPERTY(TPicture* UpArrow_Down READ UpArrow_Down WRITE SetUpArrow_Down DESIGNABLE false)
    Q_PROPERTY(TPicture* DownArrow_Down READ DownArrow_Down WRITE SetDownArrow_Down DESIGNABLE false)
    Q_PROPERTY(TPicture* DownArrow_Up READ DownArrow_Up WRITE SetDownArrow_Up DESIGNABLE false)
    Q_PROPERTY(TPicture* ElevatorUpPart READ ElevatorUpPart WRITE SetElevatorUpPart DESIGNABLE false)
    Q_PROPERTY(TPicture* ElevatorDownPart READ ElevatorDownPart WRITE SetElevatorDownPart DESIGNABLE false)
    Q_PROPERTY(TPicture* ElevatorMiddlePart READ ElevatorMiddlePart WRITE SetElevatorMiddlePart DESIGNABLE false)
    Q_PROPERTY(TPicture* ScrollBackground READ ScrollBackground WRITE SetScrollBackground DESIGNABLE false)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE SetFixedRows DESIGNABLE false)
    Q_PROPERTY(TFont* FixedFont READ FixedFont WRITE SetFixedFont DESIGNABLE false)
    Q_PROPERTY(TColor FixedColor READ FixedColor WRITE SetFixedColor DESIGNABLE false)
    Q_PROPERTY(TColor NormalColor READ NormalColor WRITE SetNormalColor DESIGNABLE false)
    Q_PROPERTY(TFont* NormalFont READ NormalFont WRITE SetNormalFont DESIGNABLE false)
    Q_PROPERTY(TColor GridColor READ GridColor WRITE SetGridColor DESIGNABLE false)
    Q_PROPERTY(int GridWidth READ GridWidth WRITE SetGridWidth DESIGNABLE false)
    Q_PROPERTY(int RowHeight READ RowHeight WRITE SetRowHeight DESIGNABLE false)
    Q_CLASSINFO("default:FixedRows", "0")
    Q_CLASSINFO("default:FixedColor", "clBlack")
    Q_CLASSINFO("default:NormalColor", "clBlack")
    Q_CLASSINFO("default:GridColor", "clBlack")
    Q_CLASSINFO("default:GridWidth", "0")
    Q_CLASSINFO("default:RowHeight", "0")
    // Qt-typed views of the published properties, for Qt Designer and uic; form files never see them.
    Q_PROPERTY(QPixmap upArrow_Up READ upArrow_Up WRITE setUpArrow_Up)
    Q_PROPERTY(QPixmap upArrow_Down READ upArrow_Down WRITE setUpArrow_Down)
    Q_PROPERTY(QPixmap downArrow_Down READ downArrow_Down WRITE setDownArrow_Down)
    Q_PROPERTY(QPixmap downArrow_Up READ downArrow_Up WRITE setDownArrow_Up)
    Q_PROPERTY(QPixmap elevatorUpPart READ elevatorUpPart WRITE setElevatorUpPart)
    Q_PROPERTY(QPixmap elevatorDownPart READ elevatorDownPart WRITE setElevatorDownPart)
    Q_PROPERTY(QPixmap elevatorMiddlePart READ elevatorMiddlePart WRITE setElevatorMiddlePart)
    Q_PROPERTY(QPixmap scrollBackground READ scrollBackground WRITE setScrollBackground)
    Q_PROPERTY(int fixedRows READ fixedRows WRITE setFixedRows)
    Q_PROPERTY(QFont fixedFont READ fixedFont WRITE setFixedFont)
    Q_PROPERTY(QColor fixedFontColor READ fixedFontColor WRITE setFixedFontColor)
    Q_PROPERTY(SystemColors::TSystemColor fixedFontSystemColor READ fixedFontSystemColor WRITE setFixedFontSystemColor)
    Q_PROPERTY(QColor fixedColor READ fixedColor WRITE setFixedColor)
    Q_PROPERTY(SystemColors::TSystemColor fixedSystemColor READ fixedSystemColor WRITE setFixedSystemColor)
    Q_PROPERTY(QColor normalColor READ normalColor WRITE setNormalColor)
    Q_PROPERTY(SystemColors::TSystemColor normalSystemColor READ normalSystemColor WRITE setNormalSystemColor)
    Q_PROPERTY(QFont normalFont READ normalFont WRITE setNormalFont)
    Q_PROPERTY(QColor normalFontColor READ normalFontColor WRITE setNormalFontColor)
    Q_PROPERTY(
        SystemColors::TSystemColor normalFontSystemColor READ normalFontSystemColor WRITE setNormalFontSystemColor)
    Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor)
    Q_PROPERTY(SystemColors::TSystemColor gridSystemColor READ gridSystemColor WRITE setGridSystemColor)
    Q_PROPERTY(int gridWidth READ gridWidth WRITE setGridWidth)
    Q_PROPERTY(int rowHeight READ rowHeight WRITE setRowHeight)
public:
    using TRow = QStringList;

    explicit TImageStringGrid(TOwnerOrParent Creator);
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
    void SetFixedRows(int Value) { StoreChanged(FFixedRows, Value); }
    TFont* FixedFont() const { return FFixedFont.get(); }
    void SetFixedFont(TFont* Value);
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor Value) { StoreChanged(FFixedColor, Value); }
    TColor NormalColor() const { return FNormalColor; }
    void SetNormalColor(TColor Value) { StoreChanged(FNormalColor, Value); }
    TFont* NormalFont() const { return FNormalFont.get(); }
    void SetNormalFont(TFont* Value);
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

    // The views' readers and writers, each going through the published property's own.
    QPixmap upArrow_Up() const { return PixmapOf(UpArrow_Up()); }
    void setUpArrow_Up(const QPixmap& Value) { SetUpArrow_Up(PictureOf(Value).get()); }
    QPixmap upArrow_Down() const { return PixmapOf(UpArrow_Down()); }
    void setUpArrow_Down(const QPixmap& Value) { SetUpArrow_Down(PictureOf(Value).get()); }
    QPixmap downArrow_Down() const { return PixmapOf(DownArrow_Down()); }
    void setDownArrow_Down(const QPixmap& Value) { SetDownArrow_Down(PictureOf(Value).get()); }
    QPixmap downArrow_Up() const { return PixmapOf(DownArrow_Up()); }
    void setDownArrow_Up(const QPixmap& Value) { SetDownArrow_Up(PictureOf(Value).get()); }
    QPixmap elevatorUpPart() const { return PixmapOf(ElevatorUpPart()); }
    void setElevatorUpPart(const QPixmap& Value) { SetElevatorUpPart(PictureOf(Value).get()); }
    QPixmap elevatorDownPart() const { return PixmapOf(ElevatorDownPart()); }
    void setElevatorDownPart(const QPixmap& Value) { SetElevatorDownPart(PictureOf(Value).get()); }
    QPixmap elevatorMiddlePart() const { return PixmapOf(ElevatorMiddlePart()); }
    void setElevatorMiddlePart(const QPixmap& Value) { SetElevatorMiddlePart(PictureOf(Value).get()); }
    QPixmap scrollBackground() const { return PixmapOf(ScrollBackground()); }
    void setScrollBackground(const QPixmap& Value) { SetScrollBackground(PictureOf(Value).get()); }
    int fixedRows() const { return FixedRows(); }
    void setFixedRows(int Value) { SetFixedRows(Value); }
    QFont fixedFont() const { return QFontOf(FixedFont()); }
    void setFixedFont(const QFont& Value) { SetFixedFont(FontOf(Value, FixedFont()->Color()).get()); }
    QColor fixedFontColor() const { return QColorOf(FixedFont()->Color()); }
    void setFixedFontColor(const QColor& Value) { SetFixedFont(FontWithColor(FixedFont(), ColorOf(Value)).get()); }
    SystemColors::TSystemColor fixedFontSystemColor() const { return SystemColors::NameOf(FixedFont()->Color()); }
    void setFixedFontSystemColor(SystemColors::TSystemColor Value)
    {
        SetFixedFont(FontWithColor(FixedFont(), SystemColors::Choose(FixedFont()->Color(), Value)).get());
    }
    QColor fixedColor() const { return QColorOf(FixedColor()); }
    void setFixedColor(const QColor& Value) { SetFixedColor(ColorOf(Value)); }
    SystemColors::TSystemColor fixedSystemColor() const { return SystemColors::NameOf(FixedColor()); }
    void setFixedSystemColor(SystemColors::TSystemColor Value)
    {
        SetFixedColor(SystemColors::Choose(FixedColor(), Value));
    }
    QColor normalColor() const { return QColorOf(NormalColor()); }
    void setNormalColor(const QColor& Value) { SetNormalColor(ColorOf(Value)); }
    SystemColors::TSystemColor normalSystemColor() const { return SystemColors::NameOf(NormalColor()); }
    void setNormalSystemColor(SystemColors::TSystemColor Value)
    {
        SetNormalColor(SystemColors::Choose(NormalColor(), Value));
    }
    QFont normalFont() const { return QFontOf(NormalFont()); }
    void setNormalFont(const QFont& Value) { SetNormalFont(FontOf(Value, NormalFont()->Color()).get()); }
    QColor normalFontColor() const { return QColorOf(NormalFont()->Color()); }
    void setNormalFontColor(const QColor& Value) { SetNormalFont(FontWithColor(NormalFont(), ColorOf(Value)).get()); }
    SystemColors::TSystemColor normalFontSystemColor() const { return SystemColors::NameOf(NormalFont()->Color()); }
    void setNormalFontSystemColor(SystemColors::TSystemColor Value)
    {
        SetNormalFont(FontWithColor(NormalFont(), SystemColors::Choose(NormalFont()->Color(), Value)).get());
    }
    QColor gridColor() const { return QColorOf(GridColor()); }
    void setGridColor(const QColor& Value) { SetGridColor(ColorOf(Value)); }
    SystemColors::TSystemColor gridSystemColor() const { return SystemColors::NameOf(GridColor()); }
    void setGridSystemColor(SystemColors::TSystemColor Value)
    {
        SetGridColor(SystemColors::Choose(GridColor(), Value));
    }
    int gridWidth() const { return GridWidth(); }
    void setGridWidth(int Value) { SetGridWidth(Value); }
    int rowHeight() const { return RowHeight(); }
    void setRowHeight(int Value) { SetRowHeight(Value); }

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
    bool FShowScrollBar = false;
};
