#include "controls/ImageStringGrid.h"
#include <algorithm>

TImageStringGrid::TImageStringGrid(TOwnerOrParent Creator) : TGraphicControl(Creator)
{
}

TImageStringGrid::~TImageStringGrid() = default;

int TImageStringGrid::FixedRowCount() const
{
    // A negative FixedRows means no fixed row, so that ClearNormalRows always ends.
    return std::clamp(FFixedRows, 0, RowCount());
}

TImageStringGrid::TRow* TImageStringGrid::AddRow()
{
    FRows.push_back(std::make_unique<TRow>());
    return FRows.back().get();
}

TImageStringGrid::TRow* TImageStringGrid::GetRow(int Index) const
{
    if (Index < 0 || Index >= RowCount())
        return nullptr;
    return FRows[std::size_t(Index)].get();
}

bool TImageStringGrid::DeleteRow(int Index)
{
    if (Index < 0 || Index >= RowCount())
        return false;
    FRows.erase(FRows.begin() + Index);
    KeepTopInReach();
    return true;
}

void TImageStringGrid::ClearNormalRows()
{
    // The same rows go as when deleting the first normal row until none is left, in one step.
    FRows.erase(FRows.begin() + FixedRowCount(), FRows.end());
    KeepTopInReach();
}

QStringList TImageStringGrid::cells() const
{
    QStringList cells;
    for (const auto& row : FRows)
        cells << CellsOf(*row);
    return cells;
}

void TImageStringGrid::setCells(const QStringList& Value)
{
    FRows.clear();
    for (const QString& row : Value)
        FRows.push_back(std::make_unique<TRow>(RowOf(row)));
    KeepTopInReach();
    if (Parent())
        ComputeColWidths();
    Invalidate();
}

void TImageStringGrid::ComputeColWidths()
{
    if (FRows.empty())
        return;
    FColWidths.clear();
    const int fixedRows = FixedRowCount();
    const qsizetype columns = FRows.front()->size();
    TCanvas* canvas = Canvas();
    const TFont* canvasFont = nullptr;
    for (qsizetype c = 0; c < columns; ++c) {
        int widest = 0;
        for (int r = 0; r < RowCount(); ++r) {
            const TFont* font = r < fixedRows ? FFixedFont.get() : FNormalFont.get();
            if (font != canvasFont) {
                canvas->Font()->Assign(font);
                canvasFont = font;
            }
            const TRow& row = *FRows[std::size_t(r)];
            // A row shorter than the first reads its missing cells as empty texts.
            widest = std::max(widest, canvas->TextWidth(c < row.size() ? row[c] : QString()));
        }
        FColWidths.push_back(widest + 4);
    }
}

int TImageStringGrid::VisibleRows() const
{
    const std::int64_t pitch = std::int64_t(FRowHeight) + FGridWidth;
    return PictureScrollBar::VisibleRows(Height(), ClampToInt(pitch));
}

int TImageStringGrid::TopRow() const
{
    // Read against the current rows and height, which may have changed since it was written.
    const int last = std::max(0, RowCount() - VisibleRows());
    return std::clamp(FTopRow, 0, last);
}

void TImageStringGrid::SetTopRow(int Value)
{
    const int shown = TopRow();
    FTopRow = std::clamp(Value, 0, std::max(0, RowCount() - VisibleRows()));
    if (FTopRow != shown)
        Invalidate();
}

void TImageStringGrid::KeepTopInReach()
{
    // Rows added later do not bring back a position that was out of range.
    FTopRow = TopRow();
}

PictureScrollBar::TPictures TImageStringGrid::ScrollBarPictures() const
{
    PictureScrollBar::TPictures pictures;
    pictures.UpArrow_Up = FUpArrow_Up.get();
    pictures.UpArrow_Down = FUpArrow_Down.get();
    pictures.DownArrow_Up = FDownArrow_Up.get();
    pictures.DownArrow_Down = FDownArrow_Down.get();
    pictures.ElevatorUpPart = FElevatorUpPart.get();
    pictures.ElevatorMiddlePart = FElevatorMiddlePart.get();
    pictures.ElevatorDownPart = FElevatorDownPart.get();
    pictures.ScrollBackground = FScrollBackground.get();
    return pictures;
}

PictureScrollBar::TElevator TImageStringGrid::Elevator() const
{
    return PictureScrollBar::GetElevator(Height(), PictureScrollBar::ArrowHeight(ScrollBarPictures()), RowCount(),
                                         VisibleRows(), TopRow());
}

void TImageStringGrid::GetElevator(int& Top, int& Length) const
{
    const PictureScrollBar::TElevator elevator = Elevator();
    Top = elevator.Top;
    Length = elevator.Length;
}

int TImageStringGrid::TopRowFromElevator() const
{
    const int topRow = PictureScrollBar::TopIndexFromElevator(
        Elevator(), Height(), PictureScrollBar::ArrowHeight(ScrollBarPictures()), RowCount(), VisibleRows());
    // With no row the elevator lies at 0, above the track, which would stand for a row that is
    // not there.
    return std::clamp(topRow, 0, std::max(0, RowCount() - VisibleRows()));
}

void TImageStringGrid::PaintScrollBar()
{
    PictureScrollBar::Paint(Canvas(), ScrollBarPictures(), Width(), Height(), RowCount(), VisibleRows(), TopRow(),
                            PictureScrollBar::THit::Nothing);
}

void TImageStringGrid::SetShowScrollBar(bool Value)
{
    if (Value == FShowScrollBar)
        return;
    FShowScrollBar = Value;
    Invalidate();
}

void TImageStringGrid::PaintRow(const TRow& Row, std::int64_t& Y, const TFont& Font, TColor Color, int LineEnd)
{
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(&Font);
    canvas->Brush().Color = Color;
    canvas->Pen().Color = Color;
    canvas->Pen().Width = 1;
    std::int64_t x = FGridWidth;
    for (qsizetype c = 0; c < Row.size(); ++c) {
        // A cell beyond the computed widths is 0 wide: no rectangle, its text written from X + 1.
        const int width = c < qsizetype(FColWidths.size()) ? FColWidths[std::size_t(c)] : 0;
        const QString& text = Row[c];
        canvas->Rectangle(ClampToInt(x), ClampToInt(Y), ClampToInt(x + width), ClampToInt(Y + FRowHeight));
        const int textWidth = canvas->TextWidth(text);
        const int textHeight = canvas->TextHeight(text);
        const std::int64_t textX = textWidth < width - 1 ? x + (width - textWidth) / 2 : x + 1;
        const std::int64_t textY
            = textHeight < std::int64_t(FRowHeight) - 1 ? Y + (std::int64_t(FRowHeight) - textHeight) / 2 : Y + 1;
        canvas->TextOut(ClampToInt(textX), ClampToInt(textY), text);
        x += std::int64_t(width) + FGridWidth;
    }
    Y += FRowHeight;
    canvas->Pen().Color = FGridColor;
    canvas->Pen().Width = FGridWidth;
    const int lineY = ClampToInt(Y + FGridWidth / 2);
    canvas->MoveTo(0, lineY);
    canvas->LineTo(LineEnd, lineY);
    Y += FGridWidth;
}

void TImageStringGrid::Paint()
{
    PaintRows();
    if (FShowScrollBar)
        PaintScrollBar();
}

void TImageStringGrid::PaintRows()
{
    TCanvas* canvas = Canvas();
    std::int64_t sum = 0;
    for (const int width : FColWidths)
        sum += width;
    canvas->Brush().Style = TBrushStyle::bsSolid;
    canvas->Pen().Style = TPenStyle::psSolid;

    // While rows go downward, a row whose top lies at or below the bottom edge draws nothing
    // that shows, and neither do the rows after it. Only the line under a row of no height can
    // reach one pixel above the row's top.
    const bool rowsGoDown = FRowHeight >= 0 && FGridWidth >= 0;
    const int reachAbove = FRowHeight > 0 ? 0 : 1;
    const auto hidden = [&](std::int64_t Y) { return rowsGoDown && Y - reachAbove >= Height(); };

    std::int64_t y = 0;
    const int fixedRows = FixedRowCount();
    for (int r = 0; r < fixedRows; ++r) {
        if (hidden(y))
            return;
        PaintRow(*FRows[std::size_t(r)], y, *FFixedFont, FFixedColor, Width());
    }
    // The first normal row covers the line under the last fixed row; with no fixed row it starts
    // above the top edge.
    y -= FGridWidth;
    for (std::int64_t r = std::int64_t(fixedRows) + TopRow(); r < RowCount(); ++r) {
        if (hidden(y))
            return;
        PaintRow(*FRows[std::size_t(r)], y, *FNormalFont, FNormalColor, ClampToInt(sum));
    }
}
