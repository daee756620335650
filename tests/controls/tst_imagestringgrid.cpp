#include "controls/ImageStringGrid.h"
#include "controls/Pack.h"
#include "platform/formfiles/ComponentRegistry.h"
#include "platform/formfiles/FormReader.h"
#include "platform/formfiles/FormWriter.h"
#include "platform/graphics/Bitmap.h"
#include "platform/widgets/Form.h"
#include "tests/support/TestSupport.h"
#include <QApplication>
#include <QWheelEvent>
#include <functional>

using TestSupport::SolidPicture;

namespace {

const QColor kBackground(200, 200, 200);
const QColor kFixed(200, 0, 0);
const QColor kNormal(0, 0, 200);
const QColor kGrid(0, 150, 0);
const QPoint kGridAt(10, 10);

TColor ToColor(QColor Color)
{
    return RGBColor(Color.red(), Color.green(), Color.blue());
}

// A font every machine of the project has, so that widths are the same wherever the tests run.
std::unique_ptr<TFont> TestFont(int Height, TColor Color = clWhite)
{
    auto font = std::make_unique<TFont>();
    font->SetName(QStringLiteral("DejaVu Sans"));
    font->SetHeight(Height);
    font->SetColor(Color);
    return font;
}

// Draws whatever a test asks: the expected picture of a cell, made of the same canvas
// operations the grid is asked to make, at the coordinates the test expects.
class TProbe : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    std::function<void(TCanvas*)> Draw;

protected:
    void Paint() override
    {
        if (Draw)
            Draw(Canvas());
    }
};

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* W) { W->installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject*, QEvent* E) override
    {
        if (E->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Run lengths of colour codes down one pixel column: {{'F', 20}, {'G', 2}} is "F20 G2".
QString Runs(const QString& Codes)
{
    QStringList runs;
    for (int i = 0; i < Codes.size();) {
        int j = i;
        while (j < Codes.size() && Codes[j] == Codes[i])
            ++j;
        runs << QStringLiteral("%1%2").arg(Codes[i]).arg(j - i);
        i = j;
    }
    return runs.join(QLatin1Char(' '));
}

QChar CodeOf(QColor Color)
{
    if (Color == kBackground)
        return QLatin1Char('B');
    if (Color == kFixed)
        return QLatin1Char('F');
    if (Color == kNormal)
        return QLatin1Char('N');
    if (Color == kGrid)
        return QLatin1Char('G');
    return QLatin1Char('?');
}

QString ColumnCodes(const QImage& Image, int X)
{
    QString codes;
    for (int y = 0; y < Image.height(); ++y)
        codes += CodeOf(QColor(Image.pixel(X, y)));
    return Runs(codes);
}

}

class TGridHost : public TForm {
    Q_OBJECT
public:
    explicit TGridHost(TComponent* AOwner = nullptr) : TForm(AOwner)
    {
        SetClientWidth(320);
        SetClientHeight(320);
        SetColor(ToColor(kBackground));
    }
};

class TestImageStringGrid : public QObject {
    Q_OBJECT
    std::unique_ptr<TGridHost> host;
    TImageStringGrid* grid = nullptr;

    // The grid as the screen shows it, in its own coordinates.
    QImage Shot() { return TestSupport::Grab(grid); }

    void Style(int FixedRows, int RowHeight, int GridWidth)
    {
        grid->SetFixedRows(FixedRows);
        grid->SetRowHeight(RowHeight);
        grid->SetGridWidth(GridWidth);
    }

    // Rows of the given cells, one list per row.
    void Fill(const QList<QStringList>& Rows)
    {
        for (const QStringList& cells : Rows)
            *grid->AddRow() = cells;
    }

    // What a probe of the grid's bounds on a host like the grid's shows in Area.
    QImage Expected(const QRect& Area, std::function<void(TCanvas*)> Draw)
    {
        TGridHost other;
        auto* probe = new TProbe(&other);
        probe->SetParent(&other);
        probe->SetBounds(kGridAt.x(), kGridAt.y(), grid->Width(), grid->Height());
        probe->Draw = std::move(Draw);
        return TestSupport::Grab(probe).copy(Area);
    }

    // A text measuring exactly Width pixels in Font, found among a few families of strings.
    QString TextOfWidth(const TFont* Font, int Width)
    {
        TGridHost other;
        TProbe measurer(&other);
        measurer.SetParent(&other);
        measurer.Canvas()->Font()->Assign(Font);
        for (int wide = 0; wide <= 12; ++wide)
            for (int middle = 0; middle <= 12; ++middle)
                for (int narrow = 0; narrow <= 12; ++narrow) {
                    const QString text = QString(wide, QLatin1Char('W')) + QString(middle, QLatin1Char('n'))
                                         + QString(narrow, QLatin1Char('i'));
                    if (measurer.Canvas()->TextWidth(text) == Width)
                        return text;
                }
        return {};
    }

private slots:
    void init()
    {
        host = std::make_unique<TGridHost>();
        grid = new TImageStringGrid(host.get());
        grid->SetParent(host.get());
        grid->SetBounds(kGridAt.x(), kGridAt.y(), 200, 100);
        grid->SetFixedColor(ToColor(kFixed));
        grid->SetNormalColor(ToColor(kNormal));
        grid->SetGridColor(ToColor(kGrid));
        grid->SetFixedFont(TestFont(-12).get());
        grid->SetNormalFont(TestFont(-12).get());
    }

    void cleanup() { host.reset(); }

    void newGridHoldsTheDefaultsAndPaintsNothing()
    {
        TGridHost form;
        auto* fresh = new TImageStringGrid(&form);
        fresh->SetParent(&form);
        fresh->SetBounds(0, 0, 100, 50);
        QCOMPARE(fresh->FixedRows(), 0);
        QCOMPARE(fresh->FixedColor(), clBlack);
        QCOMPARE(fresh->NormalColor(), clBlack);
        QCOMPARE(fresh->GridColor(), clBlack);
        QCOMPARE(fresh->GridWidth(), 0);
        QCOMPARE(fresh->RowHeight(), 0);
        QCOMPARE(fresh->RowCount(), 0);
        QCOMPARE(fresh->TopRow(), 0);
        QVERIFY(fresh->ColWidths().empty());
        for (const TPicture* picture : {fresh->UpArrow_Up(), fresh->UpArrow_Down(), fresh->DownArrow_Down(),
                                        fresh->DownArrow_Up(), fresh->ElevatorUpPart(), fresh->ElevatorDownPart(),
                                        fresh->ElevatorMiddlePart(), fresh->ScrollBackground()})
            QVERIFY(picture->Empty());
        const TFont standard;
        for (const TFont* font : {fresh->FixedFont(), fresh->NormalFont()}) {
            QCOMPARE(font->Name(), standard.Name());
            QCOMPARE(font->Height(), standard.Height());
            QCOMPARE(font->Color(), standard.Color());
        }
        QVERIFY(fresh->FixedFont() != fresh->NormalFont());
        const QImage shot = TestSupport::Grab(fresh);
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                QCOMPARE(QColor(shot.pixel(x, y)), kBackground);
    }

    void writersCopyTheirObjects()
    {
        auto picture = SolidPicture(7, 9, kGrid);
        grid->SetScrollBackground(picture.get());
        picture.reset();
        QCOMPARE(grid->ScrollBackground()->Height(), 9);
        grid->SetScrollBackground(nullptr);
        QVERIFY(grid->ScrollBackground()->Empty());
        auto font = TestFont(-20, clRed);
        grid->SetNormalFont(font.get());
        font->SetHeight(-5);
        QCOMPARE(grid->NormalFont()->Height(), -20);
        QCOMPARE(grid->NormalFont()->Color(), clRed);
        QVERIFY(grid->NormalFont() != font.get());
    }

    void rowOperations()
    {
        TImageStringGrid::TRow* first = grid->AddRow();
        QVERIFY(first->isEmpty());
        *first << QStringLiteral("a") << QStringLiteral("b");
        Fill({{"c"}, {"d", "e", "f"}});
        // A row handed out stays valid while others are added and removed.
        for (int i = 0; i < 1000; ++i)
            grid->AddRow();
        QVERIFY(grid->DeleteRow(500));
        QCOMPARE(grid->RowCount(), 1002);
        QCOMPARE(grid->GetRow(0), first);
        QCOMPARE(*grid->GetRow(0), QStringList({"a", "b"}));
        QVERIFY(!grid->GetRow(-1));
        QVERIFY(!grid->GetRow(grid->RowCount()));
        QVERIFY(!grid->DeleteRow(grid->RowCount()));
        QVERIFY(!grid->DeleteRow(-1));
        QCOMPARE(grid->RowCount(), 1002);
        // The rows after a deleted one move up by one.
        QVERIFY(grid->DeleteRow(1));
        QCOMPARE(*grid->GetRow(1), QStringList({"d", "e", "f"}));
        QCOMPARE(grid->RowCount(), 1001);
    }

    void rowOperationsNeverRepaint()
    {
        host->Show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        Fill({{"a"}, {"b"}});
        QTest::qWait(30);
        PaintCounter paints(grid);
        Fill({{"c"}});
        grid->DeleteRow(0);
        grid->ComputeColWidths();
        grid->ClearNormalRows();
        QTest::qWait(30);
        QCOMPARE(paints.count, 0);
    }

    void clearNormalRowsLeavesTheFixedRows_data()
    {
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("left");
        QTest::newRow("two fixed of five") << 2 << 5 << 2;
        QTest::newRow("no fixed row") << 0 << 5 << 0;
        QTest::newRow("negative counts as none") << -3 << 5 << 0;
        QTest::newRow("more fixed than rows") << 7 << 5 << 5;
        QTest::newRow("empty grid") << 2 << 0 << 0;
    }

    void clearNormalRowsLeavesTheFixedRows()
    {
        QFETCH(int, fixedRows);
        QFETCH(int, rows);
        QFETCH(int, left);
        grid->SetFixedRows(fixedRows);
        for (int i = 0; i < rows; ++i)
            *grid->AddRow() << QString::number(i);
        grid->ClearNormalRows();
        QCOMPARE(grid->RowCount(), left);
        for (int i = 0; i < left; ++i)
            QCOMPARE(grid->GetRow(i)->first(), QString::number(i));
    }

    void columnWidthIsTheWidestTextPlusFour()
    {
        Style(1, 20, 2);
        const QString fifty = TextOfWidth(grid->NormalFont(), 50);
        QVERIFY(!fifty.isEmpty());
        Fill({{"n", ""}, {fifty, ""}, {"nn", ""}});
        grid->ComputeColWidths();
        QCOMPARE(grid->ColWidths(), std::vector<int>({54, 4}));

        // The text then starts 2 pixels from the cell's left edge.
        const QRect cell(2, 20, 54, 20);
        const QImage expected = Expected(cell, [&](TCanvas* Canvas) {
            Canvas->Brush().Color = ToColor(kNormal);
            Canvas->Pen().Color = ToColor(kNormal);
            Canvas->Rectangle(2, 20, 56, 40);
            Canvas->Font()->Assign(grid->NormalFont());
            Canvas->TextOut(2 + 2, 20 + (20 - Canvas->TextHeight(fifty)) / 2, fifty);
        });
        QCOMPARE(Shot().copy(cell), expected);
    }

    void columnWidthsMeasureEachRowInItsStyle()
    {
        grid->SetFixedFont(TestFont(-24).get());
        grid->SetFixedRows(1);
        Fill({{"Titre", "x"}, {"Titre"}, {"Titre", "", "ignored"}});
        TGridHost other;
        TProbe measurer(&other);
        measurer.SetParent(&other);
        measurer.Canvas()->Font()->Assign(grid->FixedFont());
        const int fixedWidth = measurer.Canvas()->TextWidth(QStringLiteral("Titre"));
        measurer.Canvas()->Font()->Assign(grid->NormalFont());
        QVERIFY(fixedWidth > measurer.Canvas()->TextWidth(QStringLiteral("Titre")));
        measurer.Canvas()->Font()->Assign(grid->FixedFont());
        const int xWidth = measurer.Canvas()->TextWidth(QStringLiteral("x"));

        grid->ComputeColWidths();
        // Two columns, as the first row has; the short second row reads its cell as empty, the
        // third row's extra cell has no column.
        QCOMPARE(grid->ColWidths(), std::vector<int>({fixedWidth + 4, xWidth + 4}));
        // The canvas keeps the last font set: the normal font, for the last row.
        QCOMPARE(grid->Canvas()->Font()->Height(), -12);

        grid->ClearNormalRows();
        grid->ComputeColWidths();
        QCOMPARE(grid->Canvas()->Font()->Height(), -24);
    }

    void columnWidthsWithoutRowsKeepTheOldOnes()
    {
        Fill({{"abc", "d"}});
        grid->ComputeColWidths();
        const std::vector<int> before = grid->ColWidths();
        QCOMPARE(before.size(), std::size_t(2));
        grid->DeleteRow(0);
        grid->ComputeColWidths();
        QCOMPARE(grid->ColWidths(), before);
        // A first row without cells gives no column at all.
        Fill({{}, {"abc"}});
        grid->ComputeColWidths();
        QVERIFY(grid->ColWidths().empty());
    }

    // Qt's view of the rows: one string a row, tabs between the cells; written, it replaces the
    // rows and measures the columns as ComputeColWidths does.
    void cellsViewReplacesTheRowsAndMeasuresThem()
    {
        grid->SetFixedFont(TestFont(-24).get());
        grid->SetFixedRows(1);
        Fill({{"ancienne"}});
        const QStringList cells {"Nom\tTaille", "carte\t12", "", "seule"};
        QVERIFY(grid->setProperty("cells", cells));
        QCOMPARE(grid->RowCount(), 4);
        QCOMPARE(*grid->GetRow(0), (QStringList {"Nom", "Taille"}));
        QCOMPARE(*grid->GetRow(2), QStringList {QString()});
        QCOMPARE(*grid->GetRow(3), QStringList {"seule"});
        QCOMPARE(grid->property("cells").toStringList(), cells);
        const std::vector<int> measured = grid->ColWidths();
        QCOMPARE(measured.size(), std::size_t(2));
        grid->ComputeColWidths();
        QCOMPARE(grid->ColWidths(), measured);

        // Without a window to measure in, the rows are taken and the widths left as they were.
        TImageStringGrid orphan(nullptr);
        orphan.setCells(cells);
        QCOMPARE(orphan.RowCount(), 4);
        QVERIFY(orphan.ColWidths().empty());
        orphan.setCells({});
        QCOMPARE(orphan.RowCount(), 0);
    }

    void measuringWithoutParentWindowIsAnError()
    {
        TImageStringGrid orphan(nullptr);
        orphan.SetName(QStringLiteral("G_Orphelin"));
        *orphan.AddRow() << QStringLiteral("a");
        try {
            orphan.ComputeColWidths();
            QFAIL("no error");
        } catch (const EInvalidOperation& e) {
            QCOMPARE(e.Message(), QStringLiteral("Le contrôle 'G_Orphelin' n'a pas de fenêtre parente"));
        }
    }

    // Which colour each pixel row shows, down one pixel column of the grid: in the left margin,
    // on the first cell's left edge (never reached by text) and at the right, past every cell.
    void rowGeometry_data()
    {
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("right");
        // Rows at Y 0, 20, 42: the line under the fixed row (20 and 21) is covered inside the
        // cells, and shows in the margin and to the grid's width; normal lines end at the sum
        // of the widths.
        QTest::newRow("one fixed row") << 1 << 20 << 2 << 3 << 100 << "B20 G2 B18 G2 B20 G2 B36"
                                       << "F20 N20 G2 N20 G2 B36"
                                       << "B20 G2 B78";
        QTest::newRow("no fixed row starts at -2") << 0 << 20 << 2 << 3 << 100 << "B18 G2 B20 G2 B20 G2 B36"
                                                   << "N18 G2 N20 G2 N20 G2 B36"
                                                   << "B100";
        QTest::newRow("rows past the bottom edge") << 0 << 20 << 2 << 50 << 50 << "B18 G2 B20 G2 B8"
                                                   << "N18 G2 N20 G2 N8"
                                                   << "B50";
        QTest::newRow("a row starting on the last pixel row") << 0 << 20 << 2 << 5 << 43 << "B18 G2 B20 G2 B1"
                                                              << "N18 G2 N20 G2 N1"
                                                              << "B43";
        QTest::newRow("negative fixed rows count as none") << -1 << 20 << 2 << 2 << 60 << "B18 G2 B20 G2 B18"
                                                           << "N18 G2 N20 G2 B18"
                                                           << "B60";
        QTest::newRow("fixed rows only") << 2 << 10 << 2 << 2 << 40 << "B10 G2 B10 G2 B16"
                                         << "F10 G2 F10 G2 B16"
                                         << "B10 G2 B10 G2 B16";
        QTest::newRow("thick lines") << 1 << 10 << 4 << 3 << 60 << "B10 G4 B6 G4 B10 G4 B22"
                                     << "F10 N10 G4 N10 G4 B22"
                                     << "B10 G4 B46";
        QTest::newRow("grid width 0 draws one-pixel lines") << 1 << 10 << 0 << 3 << 40 << "B10 G1 B9 G1 B9 G1 B9"
                                                            << "F10 N20 G1 B9"
                                                            << "B10 G1 B29";
    }

    void rowGeometry()
    {
        QFETCH(int, fixedRows);
        QFETCH(int, rowHeight);
        QFETCH(int, gridWidth);
        QFETCH(int, rows);
        QFETCH(int, height);
        QFETCH(QString, margin);
        QFETCH(QString, cell);
        QFETCH(QString, right);
        grid->SetHeight(height);
        Style(fixedRows, rowHeight, gridWidth);
        for (int i = 0; i < rows; ++i)
            *grid->AddRow() << QStringLiteral("ab") << QStringLiteral("c");
        grid->ComputeColWidths();
        const QImage shot = Shot();
        if (gridWidth > 0)
            QCOMPARE(ColumnCodes(shot, 0), margin);
        QCOMPARE(ColumnCodes(shot, gridWidth), cell);
        QCOMPARE(ColumnCodes(shot, grid->Width() - 2), right);
    }

    // Where a cell's text lies: centred while it is narrower than W - 1 and lower than
    // RowHeight - 1, else one pixel in from the cell's left or top edge. The widest text of the
    // column is "nnnn"; the text under test is added after the widths are computed.
    void textPlacement_data()
    {
        QTest::addColumn<int>("widthBelowColumn"); // W - width of the text under test
        QTest::addColumn<int>("heightBelowRow");   // RowHeight - height of the text
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("narrower by 2: centred") << 2 << 8 << 1 << 4;
        QTest::newRow("W - 1 wide: at +1, not centred at 0") << 1 << 8 << 1 << 4;
        QTest::newRow("narrower by 4: centred at +2") << 4 << 8 << 2 << 4;
        QTest::newRow("narrower by 5: +2, truncated") << 5 << 9 << 2 << 4;
        QTest::newRow("as wide as the cell: +1") << 0 << 8 << 1 << 4;
        QTest::newRow("wider than the cell: +1") << -9 << 8 << 1 << 4;
        QTest::newRow("RowHeight - 1 high: +1") << 4 << 1 << 2 << 1;
        QTest::newRow("lower by 2: centred at +1") << 4 << 2 << 2 << 1;
        QTest::newRow("higher than the row: +1") << 4 << -3 << 2 << 1;
    }

    void textPlacement()
    {
        QFETCH(int, widthBelowColumn);
        QFETCH(int, heightBelowRow);
        QFETCH(int, dx);
        QFETCH(int, dy);
        const TFont* font = grid->NormalFont();
        TGridHost other;
        TProbe measurer(&other);
        measurer.SetParent(&other);
        measurer.Canvas()->Font()->Assign(font);
        const int columnWidth = measurer.Canvas()->TextWidth(QStringLiteral("nnnn")) + 4;
        const QString text = TextOfWidth(font, columnWidth - widthBelowColumn);
        QVERIFY2(!text.isEmpty(), "no text of that width");
        const int rowHeight = measurer.Canvas()->TextHeight(text) + heightBelowRow;

        Style(0, rowHeight, 2);
        Fill({{"nnnn"}});
        grid->ComputeColWidths();
        Fill({{text}});
        QCOMPARE(grid->ColWidths(), std::vector<int>({columnWidth}));
        // The second row: X = GridWidth, Y = -2 + RowHeight + 2.
        const QRect cell(2, rowHeight, columnWidth, rowHeight);
        const QImage expected = Expected(cell, [&](TCanvas* Canvas) {
            Canvas->Brush().Color = ToColor(kNormal);
            Canvas->Pen().Color = ToColor(kNormal);
            Canvas->Rectangle(cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1);
            Canvas->Font()->Assign(font);
            Canvas->TextOut(cell.left() + dx, cell.top() + dy, text);
        });
        QCOMPARE(Shot().copy(cell), expected);
    }

    // Cells beyond the computed widths are 0 wide: no rectangle, their text written from X + 1
    // on the cell colour; the missing cells of a short row draw nothing.
    void missingWidthsAndCells()
    {
        Style(0, 20, 2);
        Fill({{"nn", "nn"}, {"nn"}, {"nn", "nn", "WWW"}});
        // Before any ComputeColWidths no cell has a width: no rectangle anywhere, and no line,
        // the widths summing to 0; only the texts, from X + 1 on the cell colour.
        QImage shot = Shot();
        QCOMPARE(ColumnCodes(shot, 2), QStringLiteral("B100"));
        QVERIFY(ColumnCodes(shot, 3).contains(QLatin1Char('N')));

        grid->ComputeColWidths();
        const int w = grid->ColWidths()[0];
        shot = Shot();
        // The short row's second cell is the parent's background.
        const int secondCell = 2 + w + 2;
        QCOMPARE(QColor(shot.pixel(secondCell + w / 2, 30)), kBackground);
        // The long row's third text: at X + 1 past the gap, with no rectangle behind it.
        const int third = secondCell + w + 2;
        QCOMPARE(QColor(shot.pixel(third, 50)), kBackground);
        const QRect area(third, 42, 60, 20);
        const QImage expected = Expected(area, [&](TCanvas* Canvas) {
            Canvas->Brush().Color = ToColor(kNormal);
            Canvas->Font()->Assign(grid->NormalFont());
            Canvas->TextOut(third + 1, 42 + (20 - Canvas->TextHeight("WWW")) / 2, QStringLiteral("WWW"));
        });
        QCOMPARE(shot.copy(area), expected);
    }

    void zeroSizesNeitherFailNorHang()
    {
        // A new grid's sizes: every row at Y 0, no rectangle, one-pixel lines at 0 to the sum.
        Style(0, 0, 0);
        for (int i = 0; i < 1000; ++i)
            *grid->AddRow() << QStringLiteral("a");
        grid->ComputeColWidths();
        const QImage shot = Shot();
        QCOMPARE(ColumnCodes(shot, 0), QStringLiteral("G1 B99"));
        QCOMPARE(ColumnCodes(shot, grid->Width() - 2), QStringLiteral("B100"));
        // With a pitch of 0 no row counts as visible: every row may be scrolled past.
        grid->SetTopRow(2000);
        QCOMPARE(grid->TopRow(), 1000);
        QCOMPARE(ColumnCodes(Shot(), 0), QStringLiteral("B100"));
    }

    void sizesPastTheCoordinatesRange()
    {
        // RowHeight + GridWidth overflows 32 bits: the cells start far to the right and the
        // lines lie far below, so nothing shows, and nothing overflows on the way.
        Style(0, 2000000000, 2000000000);
        Fill({{"a"}, {"b"}, {"c"}});
        grid->ComputeColWidths();
        QCOMPARE(ColumnCodes(Shot(), 2000000000 % 200), QStringLiteral("B100"));
        Style(1, 2000000000, 4);
        QCOMPARE(ColumnCodes(Shot(), 4), QStringLiteral("F100"));
        grid->SetTopRow(5);
        QCOMPARE(grid->TopRow(), 3);
        int top = -1, length = -1;
        grid->GetElevator(top, length);
        QCOMPARE(length, 0);
    }

    // The grid's own example: Height 200, RowHeight 18, GridWidth 2 (P = 20, V = 10), arrows 20
    // high, so the track is 160 long.
    void ScrollBarExample(int Rows)
    {
        grid->SetHeight(200);
        Style(0, 18, 2);
        grid->SetUpArrow_Up(SolidPicture(12, 20, kFixed).get());
        grid->SetDownArrow_Up(SolidPicture(12, 20, kFixed).get());
        for (int i = 0; i < Rows; ++i)
            *grid->AddRow() << QString::number(i);
    }

    void elevatorFollowsTheRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("topRow");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("length");
        QTest::newRow("40 rows at the top") << 40 << 18 << 2 << 0 << 0 << 20 << 40;
        QTest::newRow("40 rows half way") << 40 << 18 << 2 << 15 << 15 << 80 << 40;
        QTest::newRow("40 rows at N - V: ends on the down arrow") << 40 << 18 << 2 << 30 << 30 << 140 << 40;
        QTest::newRow("past N - V is kept at N - V") << 40 << 18 << 2 << 31 << 30 << 140 << 40;
        QTest::newRow("negative is kept at 0") << 40 << 18 << 2 << -4 << 0 << 20 << 40;
        QTest::newRow("10 rows fit") << 10 << 18 << 2 << 3 << 0 << 20 << 0;
        QTest::newRow("one row") << 1 << 18 << 2 << 0 << 0 << 20 << 0;
        QTest::newRow("no row") << 0 << 18 << 2 << 1 << 0 << 0 << 0;
        // A pitch of 0 fits no row: every row is a hidden one and the elevator has no length.
        QTest::newRow("zero pitch") << 5 << 0 << 0 << 5 << 5 << 180 << 0;
        QTest::newRow("negative pitch") << 5 << 2 << -4 << 2 << 2 << 84 << 0;
    }

    void elevatorFollowsTheRows()
    {
        QFETCH(int, rows);
        QFETCH(int, rowHeight);
        QFETCH(int, gridWidth);
        QFETCH(int, written);
        QFETCH(int, topRow);
        QFETCH(int, top);
        QFETCH(int, length);
        ScrollBarExample(rows);
        Style(0, rowHeight, gridWidth);
        grid->SetTopRow(written);
        QCOMPARE(grid->TopRow(), topRow);
        int elevatorTop = -1, elevatorLength = -1;
        grid->GetElevator(elevatorTop, elevatorLength);
        QCOMPARE(elevatorTop, top);
        QCOMPARE(elevatorLength, length);
        QCOMPARE(grid->TopRowFromElevator(), topRow);
    }

    void elevatorWithoutArrowsOrRoom()
    {
        // No pictures at all: the track is the whole height.
        grid->SetHeight(200);
        Style(0, 18, 2);
        for (int i = 0; i < 40; ++i)
            grid->AddRow();
        grid->SetTopRow(30);
        int top = -1, length = -1;
        grid->GetElevator(top, length);
        QCOMPARE(length, 50);
        QCOMPARE(top, 150);
        QCOMPARE(grid->TopRowFromElevator(), 30);
        // Lower than two arrows: a negative track, the elevator placed upward.
        grid->SetUpArrow_Up(SolidPicture(12, 120, kFixed).get());
        grid->GetElevator(top, length);
        QCOMPARE(length, -10);
        QCOMPARE(top, 90);
        QCOMPARE(grid->TopRowFromElevator(), 30);
        // Exactly two arrows high: no track, so no room for the elevator to move; its place then
        // stands for the first row.
        grid->SetUpArrow_Up(SolidPicture(12, 100, kFixed).get());
        grid->GetElevator(top, length);
        QCOMPARE(length, 0);
        QCOMPARE(top, 100);
        QCOMPARE(grid->TopRowFromElevator(), 0);
    }

    // The bar over the rows' right end: up arrow, track, elevator of top, middle and bottom
    // pieces, track, down arrow, at X = Width - width of the up arrow.
    void scrollBarDrawing_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("topRow");
        QTest::addColumn<QString>("bar");
        QTest::newRow("not shown: the rows run under it")
            << false << 0 << "N16 G2 N18 G2 N18 G2 N18 G2 N18 G2 N18 G2 N18 G2 N18 G2 N18 G2 N18 G2 N2";
        QTest::newRow("at the top") << true << 0 << "U20 E10 M20 D10 T120 A20";
        QTest::newRow("at N - V") << true << 30 << "U20 T120 E10 M20 D10 A20";
        QTest::newRow("half way") << true << 15 << "U20 T60 E10 M20 D10 T60 A20";
    }

    void scrollBarDrawing()
    {
        QFETCH(bool, shown);
        QFETCH(int, topRow);
        QFETCH(QString, bar);
        ScrollBarExample(40);
        const QColor up(250, 0, 0), pressedUp(0, 250, 250), down(250, 250, 0), pressedDown(250, 0, 250);
        const QColor top(10, 10, 10), middle(60, 60, 60), bottom(110, 110, 110), track(160, 160, 160);
        grid->SetUpArrow_Up(SolidPicture(12, 20, up).get());
        grid->SetUpArrow_Down(SolidPicture(12, 20, pressedUp).get());
        grid->SetDownArrow_Up(SolidPicture(12, 20, down).get());
        grid->SetDownArrow_Down(SolidPicture(12, 20, pressedDown).get());
        grid->SetElevatorUpPart(SolidPicture(12, 10, top).get());
        grid->SetElevatorMiddlePart(SolidPicture(12, 10, middle).get());
        grid->SetElevatorDownPart(SolidPicture(12, 10, bottom).get());
        grid->SetScrollBackground(SolidPicture(12, 8, track).get());
        // A second column wider than the grid, its texts in the cell colour: rows and their lines
        // run to the right edge, under the bar.
        for (int i = 0; i < grid->RowCount(); ++i)
            *grid->GetRow(i) << QString(40, QLatin1Char('W'));
        grid->SetNormalFont(TestFont(-12, ToColor(kNormal)).get());
        grid->ComputeColWidths();
        QVERIFY(grid->ColWidths()[1] > grid->Width());
        grid->SetShowScrollBar(shown);
        grid->SetTopRow(topRow);
        const QImage shot = Shot();
        const QHash<QRgb, QChar> codes
            = {{up.rgb(), 'U'},      {pressedUp.rgb(), 'u'}, {down.rgb(), 'A'},       {pressedDown.rgb(), 'a'},
               {top.rgb(), 'E'},     {middle.rgb(), 'M'},    {bottom.rgb(), 'D'},     {track.rgb(), 'T'},
               {kNormal.rgb(), 'N'}, {kGrid.rgb(), 'G'},     {kBackground.rgb(), 'B'}};
        for (const int x : {grid->Width() - 12, grid->Width() - 1}) {
            QString column;
            for (int y = 0; y < shot.height(); ++y)
                column += codes.value(shot.pixel(x, y), QLatin1Char('?'));
            QCOMPARE(Runs(column), bar);
        }
        // Nothing of the bar left of its X.
        QCOMPARE(QColor(shot.pixel(grid->Width() - 13, 30)), kNormal);
    }

    void topRowScrollsTheNormalRows()
    {
        grid->SetHeight(200);
        Style(2, 18, 2);
        for (int i = 0; i < 40; ++i)
            *grid->AddRow() << QStringLiteral("ligne %1").arg(i) << QString(i % 7, QLatin1Char('W'));
        grid->ComputeColWidths();
        grid->SetTopRow(5);
        const QImage scrolled = Shot();
        // The fixed rows stay; the normal rows start five further, as if five had gone.
        grid->SetTopRow(0);
        QVERIFY(Shot() != scrolled);
        for (int i = 0; i < 5; ++i)
            grid->DeleteRow(2);
        QCOMPARE(Shot(), scrolled);
    }

    void topRowIsPulledBackWhenRowsGo()
    {
        ScrollBarExample(40);
        grid->SetTopRow(30);
        grid->DeleteRow(0);
        QCOMPARE(grid->TopRow(), 29);
        // Growing the grid shows more rows, so fewer are scrolled past.
        grid->SetHeight(400);
        QCOMPARE(grid->TopRow(), 19);
        grid->SetHeight(200);
        QCOMPARE(grid->TopRow(), 29);
        grid->ClearNormalRows();
        QCOMPARE(grid->TopRow(), 0);
        // Rows added afterwards show from the first normal row.
        for (int i = 0; i < 40; ++i)
            grid->AddRow();
        QCOMPARE(grid->TopRow(), 0);
    }

    void topRowRepaintsOnlyWhenItChanges()
    {
        ScrollBarExample(40);
        host->Show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        QTest::qWait(30);
        PaintCounter paints(grid);
        grid->SetTopRow(0);
        grid->SetTopRow(-3);
        QTest::qWait(30);
        QCOMPARE(paints.count, 0);
        grid->SetTopRow(99);
        QTest::qWait(30);
        QCOMPARE(paints.count, 1);
        QCOMPARE(grid->TopRow(), 30);
        grid->SetTopRow(31);
        grid->SetShowScrollBar(false);
        QTest::qWait(30);
        QCOMPARE(paints.count, 1);
        grid->SetShowScrollBar(true);
        QTest::qWait(30);
        QCOMPARE(paints.count, 2);
    }

    void takesNoMouseInput()
    {
        ScrollBarExample(40);
        grid->SetShowScrollBar(true);
        host->Show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        QTest::qWait(30);
        PaintCounter paints(grid);
        for (const QPoint at : {QPoint(195, 5), QPoint(195, 195), QPoint(195, 100), QPoint(20, 50)}) {
            QTest::mouseClick(grid, Qt::LeftButton, {}, at);
            QTest::mouseClick(grid, Qt::RightButton, {}, at);
            QTest::mouseDClick(grid, Qt::LeftButton, {}, at);
        }
        QWheelEvent wheel(QPointF(100, 100), grid->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid, &wheel);
        QTest::qWait(30);
        QCOMPARE(grid->TopRow(), 0);
        QCOMPARE(paints.count, 0);
    }

    void registersOnThePalettePagePerso()
    {
        RegisterPack();
        QCOMPARE(TComponentRegistry::PageOf(QStringLiteral("TImageStringGrid")), QStringLiteral("Perso"));
    }

    void formFileRoundTrip()
    {
        RegisterPack();
        TGridHost source;
        source.SetName(QStringLiteral("Hote"));
        auto* g = new TImageStringGrid(&source);
        g->SetName(QStringLiteral("SG_Essai"));
        g->SetParent(&source);
        g->SetBounds(3, 4, 150, 90);
        const QString defaults = TFormWriter::WriteComponent(&source);
        for (const char* name : {"UpArrow", "DownArrow", "Elevator", "ScrollBackground", "FixedRows", "FixedColor",
                                 "NormalColor", "GridColor", "GridWidth", "RowHeight"})
            QVERIFY2(!defaults.contains(QLatin1String(name)), name);

        int height = 5;
        for (auto setter : {&TImageStringGrid::SetUpArrow_Up, &TImageStringGrid::SetUpArrow_Down,
                            &TImageStringGrid::SetDownArrow_Down, &TImageStringGrid::SetDownArrow_Up,
                            &TImageStringGrid::SetElevatorUpPart, &TImageStringGrid::SetElevatorDownPart,
                            &TImageStringGrid::SetElevatorMiddlePart, &TImageStringGrid::SetScrollBackground})
            (g->*setter)(SolidPicture(12, height++, kGrid).get());
        g->SetFixedRows(1);
        g->SetFixedFont(TestFont(-14, clNavy).get());
        g->SetFixedColor(clSilver);
        g->SetNormalColor(RGBColor(1, 2, 3));
        g->SetNormalFont(TestFont(-10, clRed).get());
        g->SetGridColor(clGray);
        g->SetGridWidth(2);
        g->SetRowHeight(18);
        *g->AddRow() << QStringLiteral("jamais écrit");
        const QString text = TFormWriter::WriteComponent(&source);

        const QStringList order = {"UpArrow_Up =",
                                   "UpArrow_Down =",
                                   "DownArrow_Down =",
                                   "DownArrow_Up =",
                                   "ElevatorUpPart =",
                                   "ElevatorDownPart =",
                                   "ElevatorMiddlePart =",
                                   "ScrollBackground =",
                                   "FixedRows = 1",
                                   "FixedFont.Height = -14",
                                   "FixedColor = clSilver",
                                   "NormalColor = 197121",
                                   "NormalFont.Height = -10",
                                   "GridColor = clGray",
                                   "GridWidth = 2",
                                   "RowHeight = 18"};
        qsizetype at = 0;
        for (const QString& line : order) {
            const qsizetype found = text.indexOf(line);
            QVERIFY2(found > at, qPrintable(line + QLatin1String("\n") + text));
            at = found;
        }
        QVERIFY(!text.contains(QStringLiteral("jamais")));

        TGridHost copy;
        TFormReader::ReadRootComponent(text, &copy);
        auto* c = dynamic_cast<TImageStringGrid*>(copy.FindComponent(QStringLiteral("SG_Essai")));
        QVERIFY(c);
        QCOMPARE(c->geometry(), QRect(3, 4, 150, 90));
        QCOMPARE(c->UpArrow_Up()->Height(), 5);
        QCOMPARE(c->ScrollBackground()->Height(), 12);
        QCOMPARE(c->FixedRows(), 1);
        QCOMPARE(c->FixedFont()->Color(), clNavy);
        QCOMPARE(c->NormalFont()->Height(), -10);
        QCOMPARE(c->FixedColor(), clSilver);
        QCOMPARE(c->NormalColor(), RGBColor(1, 2, 3));
        QCOMPARE(c->GridColor(), clGray);
        QCOMPARE(c->GridWidth(), 2);
        QCOMPARE(c->RowHeight(), 18);
        QCOMPARE(c->RowCount(), 0);
        QCOMPARE(TFormWriter::WriteComponent(&copy), text);
    }

    void writersRepaintOnlyOnChange()
    {
        host->Show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        QTest::qWait(30);
        PaintCounter paints(grid);
        grid->SetGridWidth(grid->GridWidth());
        grid->SetRowHeight(grid->RowHeight());
        grid->SetFixedRows(grid->FixedRows());
        grid->SetFixedColor(grid->FixedColor());
        grid->SetNormalColor(grid->NormalColor());
        grid->SetGridColor(grid->GridColor());
        QTest::qWait(30);
        QCOMPARE(paints.count, 0);
        grid->SetGridWidth(3);
        QTest::qWait(30);
        QCOMPARE(paints.count, 1);
        // Pictures and fonts repaint whenever written.
        grid->SetNormalFont(grid->NormalFont());
        QTest::qWait(30);
        QCOMPARE(paints.count, 2);
        grid->SetUpArrow_Down(nullptr);
        QTest::qWait(30);
        QCOMPARE(paints.count, 3);
    }
};

ORVALUNE_TEST_MAIN(TestImageStringGrid)
#include "tst_imagestringgrid.moc"
