/*
 * Checks the arithmetic and the painting of a scroll bar put together from pictures, without
 * opening a window. The number tests take their cases from data tables; the painting tests draw
 * through Bar into an in-memory image and compare single pixels. Press handling is tested as a
 * chain: the elevator's place decides which part was hit, the part decides the new first row, and
 * both decide whether to repaint. Many expected figures come from one worked bar, 200 high with
 * arrows of 16, 20 rows and 8 visible, so a change to the placement formula shows up in several
 * tests at once.
 */
#include "controls/PictureScrollBar.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Picture.h"
#include "tests/support/TestSupport.h"
#include <QPainter>
#include <climits>

using TestSupport::SolidPicture;

using PictureScrollBar::TElevator;
using PictureScrollBar::THit;

// Lets THit be the type of a test data column and be read back with QFETCH. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(PictureScrollBar::THit)

namespace {

// Fills the image before painting, so a pixel that still has this colour was not drawn on. The
// picture colours differ from it and from each other, which lets one pixel tell which picture was
// painted last at that spot.
const QColor kBeneath(40, 40, 40);
const QColor kUp(255, 0, 0);
const QColor kUpPressed(128, 0, 0);
const QColor kDown(0, 0, 255);
const QColor kDownPressed(0, 0, 128);
const QColor kTopPiece(0, 255, 0);
const QColor kMiddlePiece(0, 160, 0);
const QColor kBottomPiece(0, 96, 0);
const QColor kTileFirstRow(200, 200, 0);
const QColor kTile(255, 255, 0);

// A track tile whose first row stands out, so that the place of every tile shows.
std::unique_ptr<TPicture> Tile(int w, int h)
{
    // A zero width or height leaves the picture without a graphic, which is how the tests get a
    // tile of no size.
    auto picture = std::make_unique<TPicture>();
    if (w > 0 && h > 0) {
        QImage image(w, h, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the fill has to come before the first row is
        // recoloured.
        image.fill(kTile);
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, 0, kTileFirstRow);
        picture->SetGraphic(std::make_unique<TBitmap>(image));
    }
    return picture;
}

// The worked bar: arrows 20 x 16, elevator pieces 8 high, track tiles 10 high.
struct Bar {
    // Bar owns the pictures. A test may replace one before calling Render to try another height or
    // an empty picture; each test builds its own Bar, so such a change doesn't reach the others.
    std::unique_ptr<TPicture> upArrowUp = SolidPicture(20, 16, kUp);
    std::unique_ptr<TPicture> upArrowDown = SolidPicture(20, 16, kUpPressed);
    std::unique_ptr<TPicture> downArrowUp = SolidPicture(20, 16, kDown);
    std::unique_ptr<TPicture> downArrowDown = SolidPicture(20, 16, kDownPressed);
    std::unique_ptr<TPicture> topPiece = SolidPicture(20, 8, kTopPiece);
    std::unique_ptr<TPicture> middlePiece = SolidPicture(20, 8, kMiddlePiece);
    std::unique_ptr<TPicture> bottomPiece = SolidPicture(20, 8, kBottomPiece);
    std::unique_ptr<TPicture> tile = Tile(20, 10);

    PictureScrollBar::TPictures Pictures() const
    {
        // The values are matched by position, so their order must follow the fields of TPictures.
        // The pointers don't own anything and are good only while this Bar lives.
        return {upArrowUp.get(), upArrowDown.get(), downArrowUp.get(), downArrowDown.get(),
                topPiece.get(),  middlePiece.get(), bottomPiece.get(), tile.get()};
    }

    QImage Render(int width, int height, int count, int visible, int top, int pressed = 0) const
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(kBeneath);
        QPainter painter(&image);
        // The canvas starts with no target and is lent a painter on the image, so Paint's output
        // lands in memory. BeginPaint and EndPaint have to enclose the call to Paint.
        TCanvas canvas(nullptr);
        canvas.BeginPaint(&painter);
        // The pressed part comes in as a plain number, so tests can also pass 0 and 1, which stand
        // for no arrow here.
        PictureScrollBar::Paint(&canvas, Pictures(), width, height, count, visible, top, THit(pressed));
        canvas.EndPaint();
        return image;
    }
};

// The colour of column x from row y on, one entry per row, for readable failures.
QList<QColor> Column(const QImage& image, int x, int from, int to)
{
    // Both ends are included: rows 184 to 199 give 16 entries, the full height of an arrow.
    QList<QColor> colours;
    for (int y = from; y <= to; ++y)
        colours << image.pixelColor(x, y);
    return colours;
}

}

// Qt Test runs the private slots as tests and fills the table for a slot from the one with the
// same name plus _data. The column names and types there must match the QFETCH lines, or the test
// stops at run time.
class TestPictureScrollBar : public QObject {
    Q_OBJECT

private slots:
    void visibleRows_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("pitch");
        QTest::addColumn<int>("expected");
        // Only whole rows count: 200 / 24 is 8.33, which gives 8. The zero and negative pitches
        // further down must give 0 rather than divide.
        QTest::newRow("worked bar") << 200 << 24 << 8;
        QTest::newRow("list box 100 high") << 100 << 24 << 4;
        QTest::newRow("exactly five rows") << 120 << 24 << 5;
        QTest::newRow("lower than one row") << 23 << 24 << 0;
        QTest::newRow("no height") << 0 << 24 << 0;
        QTest::newRow("row pitch 0") << 200 << 0 << 0;
        QTest::newRow("negative pitch") << 200 << -3 << 0;
        QTest::newRow("one-pixel rows") << INT_MAX << 1 << INT_MAX;
    }

    void visibleRows()
    {
        QFETCH(int, height);
        QFETCH(int, pitch);
        QFETCH(int, expected);
        QCOMPARE(PictureScrollBar::VisibleRows(height, pitch), expected);
    }

    void elevator_data()
    {
        // In the row names N is count, V is visible, F is first and T is the track left between
        // the two arrows, the height less twice the arrow.
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("arrow");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("length");
        // Height 200, arrows 16, P 24: V 8, T 168; N 20 gives trunc(67.2).
        QTest::newRow("worked F 0") << 200 << 16 << 20 << 8 << 0 << 16 << 67;
        // Length is trunc(V / N * T), here 67, which leaves 168 - 67 = 101 pixels to move in. Top
        // is the arrow plus F / (N - V) of that room: 16 + trunc(6 / 12 * 101) = 16 + 50 = 66. At
        // F 12 the whole 101 is used, and 117 + 67 = 184 is where the down arrow starts.
        QTest::newRow("worked F 6") << 200 << 16 << 20 << 8 << 6 << 66 << 67;
        QTest::newRow("worked F 12 = N - V, end meets the arrow") << 200 << 16 << 20 << 8 << 12 << 117 << 67;
        QTest::newRow("F past N - V lies lower") << 200 << 16 << 20 << 8 << 15 << 142 << 67;
        QTest::newRow("N = V") << 200 << 16 << 8 << 8 << 0 << 16 << 0;
        QTest::newRow("N < V, F left high") << 200 << 16 << 3 << 8 << 5 << 16 << 0;
        // With no rows at all both values are 0, whereas a list that has rows but fits completely
        // keeps its top at the arrow's height.
        QTest::newRow("N = 0") << 200 << 16 << 0 << 8 << 0 << 0 << 0;
        QTest::newRow("N < 0") << 200 << 16 << -1 << 8 << 0 << 0 << 0;
        // Height 20, arrows 16: T = -12 and no visible row.
        QTest::newRow("negative track, V 0, F 0") << 20 << 16 << 3 << 0 << 0 << 16 << 0;
        // A negative track moves the elevator upwards as the list scrolls: 16 + trunc(1 / 3 * -12)
        // = 12.
        QTest::newRow("negative track, V 0, F 1") << 20 << 16 << 3 << 0 << 1 << 12 << 0;
        // Height 30, arrows 16, P 10: V 3, T = -2, Length trunc(-1).
        QTest::newRow("negative track, V 3") << 30 << 16 << 6 << 3 << 3 << 15 << -1;
        QTest::newRow("no room (T 0)") << 32 << 16 << 20 << 1 << 7 << 16 << 0;
        // The grid's own example: P 20, V 10, arrows 20, track 160.
        QTest::newRow("grid 40 rows, top") << 200 << 20 << 40 << 10 << 0 << 20 << 40;
        QTest::newRow("grid 40 rows, end") << 200 << 20 << 40 << 10 << 30 << 140 << 40;
        QTest::newRow("grid 10 rows") << 200 << 20 << 10 << 10 << 0 << 20 << 0;
        QTest::newRow("grid no row") << 200 << 20 << 0 << 10 << 0 << 0 << 0;
        // Without arrows the track is the full height, so row 2 of 5 lies at 2 / 5 * 100 = 40.
        QTest::newRow("no pictures, no rows fit") << 100 << 0 << 5 << 0 << 2 << 40 << 0;
        QTest::newRow("far more rows than pixels") << 200 << 16 << INT_MAX << 8 << INT_MAX << 184 << 0;
        // Unclamped, 16 + INT_MAX / 12 * 101 would be about 18 thousand million, far outside int,
        // so the result has to be limited before it is converted.
        QTest::newRow("F far past N - V is kept within int") << 200 << 16 << 20 << 8 << INT_MAX << INT_MAX << 67;
    }

    void elevator()
    {
        QFETCH(int, height);
        QFETCH(int, arrow);
        QFETCH(int, count);
        QFETCH(int, visible);
        QFETCH(int, first);
        QFETCH(int, top);
        QFETCH(int, length);
        // The parentheses around the braces are needed: the preprocessor would otherwise take the
        // comma inside them as a separator between macro arguments.
        QCOMPARE(PictureScrollBar::GetElevator(height, arrow, count, visible, first), (TElevator {top, length}));
    }

    void pieceCount_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("pieceHeight");
        QTest::addColumn<int>("expected");
        QTest::newRow("worked, 67 / 8") << 67 << 8 << 8;
        QTest::newRow("no length") << 0 << 8 << 0;
        QTest::newRow("shorter than a piece") << 7 << 8 << 0;
        // Division rounds toward zero, so -9 / 8 is -1 and not -2. A piece height of 0 gives 0
        // instead of a division by zero.
        QTest::newRow("negative length truncates toward zero") << -9 << 8 << -1;
        QTest::newRow("empty top piece") << 67 << 0 << 0;
    }

    void pieceCount()
    {
        QFETCH(int, length);
        QFETCH(int, pieceHeight);
        QFETCH(int, expected);
        QCOMPARE(PictureScrollBar::PieceCount(length, pieceHeight), expected);
    }

    void press_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("y");
        QTest::addColumn<THit>("hit");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("repaints");
        // Arrows 16 high (A = D = 16) on every row.
        QTest::newRow("up arrow at the top: no scroll, no repaint")
            << 200 << 20 << 8 << 0 << 10 << THit::UpArrow << 0 << false;
        // Both arrow edges belong to the arrows: Y up to and including 16 is the up arrow, and Y
        // from 200 - 16 = 184 on is the down arrow.
        QTest::newRow("Y = A is still the up arrow") << 200 << 20 << 8 << 3 << 16 << THit::UpArrow << 2 << true;
        QTest::newRow("down arrow") << 200 << 20 << 8 << 0 << 190 << THit::DownArrow << 1 << true;
        QTest::newRow("Y = Height - D is the down arrow") << 200 << 20 << 8 << 0 << 184 << THit::DownArrow << 1 << true;
        QTest::newRow("down arrow at the end") << 200 << 20 << 8 << 12 << 190 << THit::DownArrow << 12 << false;
        QTest::newRow("elevator top") << 200 << 20 << 8 << 0 << 17 << THit::Elevator << 0 << false;
        QTest::newRow("elevator end, Top + Length included")
            << 200 << 20 << 8 << 0 << 83 << THit::Elevator << 0 << false;
        // For F 0 the elevator spans 16 to 16 + 67 = 83 with both ends included, so 84 is the
        // first pixel that pages down.
        QTest::newRow("just below the elevator") << 200 << 20 << 8 << 0 << 84 << THit::PageDown << 8 << true;
        QTest::newRow("page down, whole page") << 200 << 20 << 8 << 0 << 170 << THit::PageDown << 8 << true;
        // A page moves by the visible rows but stops at N - V: 8 + 8 = 16 is cut to 20 - 8 = 12.
        QTest::newRow("page down, to the end") << 200 << 20 << 8 << 8 << 170 << THit::PageDown << 12 << true;
        QTest::newRow("page up") << 200 << 20 << 8 << 12 << 30 << THit::PageUp << 4 << true;
        QTest::newRow("page up to 0") << 200 << 20 << 8 << 4 << 30 << THit::PageUp << 0 << true;
        QTest::newRow("page up from 1 to 0") << 200 << 20 << 8 << 1 << 20 << THit::PageUp << 0 << true;
        // N <= V: no bar is drawn, but the strip still takes presses.
        QTest::newRow("N <= V pages down to 0") << 200 << 5 << 8 << 0 << 100 << THit::PageDown << 0 << true;
        QTest::newRow("N <= V brings F back to 0") << 200 << 5 << 8 << 3 << 100 << THit::PageDown << 0 << true;
        QTest::newRow("N <= V, down arrow scrolls nothing")
            << 200 << 5 << 8 << 0 << 190 << THit::DownArrow << 0 << false;
        QTest::newRow("N = 0") << 200 << 0 << 8 << 0 << 100 << THit::PageDown << 0 << true;
        // Height 116, five entries of P 24: V 4, no bar drawn, the down arrow still scrolls.
        QTest::newRow("content as high as the box") << 116 << 5 << 4 << 0 << 100 << THit::DownArrow << 1 << true;
        // F 15 past N - V = 12: the elevator lies at 142 to 209.
        QTest::newRow("F past N - V, elevator") << 200 << 20 << 8 << 15 << 150 << THit::Elevator << 15 << false;
        QTest::newRow("F past N - V, page up") << 200 << 20 << 8 << 15 << 100 << THit::PageUp << 7 << true;
        // The down arrow leaves a row already past N - V where it is and doesn't pull it back to
        // 12.
        QTest::newRow("F past N - V, down arrow") << 200 << 20 << 8 << 15 << 190 << THit::DownArrow << 15 << false;
        QTest::newRow("F past N - V, up arrow") << 200 << 20 << 8 << 15 << 0 << THit::UpArrow << 14 << true;
        // No visible row (row pitch 0, or a box lower than one row).
        QTest::newRow("V 0, page down") << 200 << 20 << 0 << 3 << 100 << THit::PageDown << 3 << true;
        QTest::newRow("V 0, down arrow") << 200 << 20 << 0 << 3 << 190 << THit::DownArrow << 4 << true;
        // Height 32, arrows 16: no room for the elevator to move; every press is on an arrow.
        QTest::newRow("no room, upper half") << 32 << 20 << 1 << 7 << 16 << THit::UpArrow << 6 << true;
        QTest::newRow("no room, lower half") << 32 << 20 << 1 << 7 << 17 << THit::DownArrow << 8 << true;
        // Height 20, arrows 16: every press is on an arrow.
        QTest::newRow("negative track, low press") << 20 << 20 << 0 << 3 << 17 << THit::DownArrow << 4 << true;
        QTest::newRow("huge F, page up") << 200 << INT_MAX << 8 << INT_MAX - 8 << 30 << THit::PageUp << INT_MAX - 16
                                         << true;
    }

    void press()
    {
        QFETCH(int, height);
        QFETCH(int, count);
        QFETCH(int, visible);
        QFETCH(int, first);
        QFETCH(int, y);
        QFETCH(THit, hit);
        QFETCH(int, after);
        QFETCH(bool, repaints);
        // The order matters: the hit depends on the elevator for the old first row, and the
        // repaint check compares the old row with the new one.
        const TElevator elevator = PictureScrollBar::GetElevator(height, 16, count, visible, first);
        QCOMPARE(PictureScrollBar::HitTest(y, height, 16, 16, elevator), hit);
        const int scrolled = PictureScrollBar::TopIndexAfterPress(hit, count, visible, first);
        QCOMPARE(scrolled, after);
        QCOMPARE(PictureScrollBar::PressRepaints(hit, first, scrolled), repaints);
    }

    void pressedPartBytes()
    {
        // Paint is also given these parts as plain numbers, so the values are fixed here;
        // renumbering the enum would change which arrow picture a number selects.
        QCOMPARE(int(THit::UpArrow), 2);
        QCOMPARE(int(THit::DownArrow), 3);
        QCOMPARE(int(THit::Elevator), 4);
    }

    // The worked example, press after press: 0 -> 8 -> 12 -> 4 -> 0.
    void pagePressesWalkTheList()
    {
        int first = 0;
        QList<int> seen {first};
        for (int y : {170, 170, 30, 30}) {
            // The elevator has to be worked out again after each press because it moves. With F 4
            // it starts at 16 + trunc(4 / 12 * 101) = 49, so the last press at 30 is above it and
            // pages to 0.
            const TElevator elevator = PictureScrollBar::GetElevator(200, 16, 20, 8, first);
            first = PictureScrollBar::TopIndexAfterPress(PictureScrollBar::HitTest(y, 200, 16, 16, elevator), 20, 8,
                                                         first);
            seen << first;
        }
        QCOMPARE(seen, QList<int>({0, 8, 12, 4, 0}));
    }

    void topIndexFromElevator_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("expected");
        QTest::newRow("at the top") << 200 << 20 << 8 << 16 << 67 << 0;
        // This conversion truncates as the placement does, so a round trip may lose a row: (66 -
        // 16) / 101 * 12 = 5.94 gives 5. One pixel lower, 51 / 101 * 12 = 6.06 gives 6.
        QTest::newRow("row 6's place truncates to 5") << 200 << 20 << 8 << 66 << 67 << 5;
        QTest::newRow("one pixel lower") << 200 << 20 << 8 << 67 << 67 << 6;
        QTest::newRow("at the end") << 200 << 20 << 8 << 117 << 67 << 12;
        QTest::newRow("no room to move") << 32 << 20 << 1 << 16 << 0 << 0;
        QTest::newRow("N <= V") << 200 << 5 << 8 << 16 << 0 << 0;
        // The top isn't held to the track here, so the scaled row would exceed int and is limited
        // to INT_MAX.
        QTest::newRow("far below, kept within int") << 200 << INT_MAX << 0 << INT_MAX << 0 << INT_MAX;
    }

    void topIndexFromElevator()
    {
        QFETCH(int, height);
        QFETCH(int, count);
        QFETCH(int, visible);
        QFETCH(int, top);
        QFETCH(int, length);
        QFETCH(int, expected);
        QCOMPARE(PictureScrollBar::TopIndexFromElevator({top, length}, height, 16, count, visible), expected);
    }

    void topIndexAtElevator_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("expected");
        // Unlike TopIndexFromElevator, this returns the last row placed at the given pixel, so 66
        // gives 6. The result is kept within 0 and N - V, even for tops far outside the track.
        QTest::newRow("row 6's place is row 6") << 200 << 20 << 8 << 66 << 6;
        QTest::newRow("a pixel above is row 5") << 200 << 20 << 8 << 65 << 5;
        QTest::newRow("at the top") << 200 << 20 << 8 << 16 << 0;
        QTest::newRow("above the track") << 200 << 20 << 8 << 0 << 0;
        QTest::newRow("far above") << 200 << 20 << 8 << INT_MIN << 0;
        QTest::newRow("at the end") << 200 << 20 << 8 << 117 << 12;
        QTest::newRow("below the track stops at N - V") << 200 << 20 << 8 << 500 << 12;
        QTest::newRow("N <= V") << 200 << 5 << 8 << 100 << 0;
        QTest::newRow("N = 0") << 200 << 0 << 8 << 100 << 0;
        QTest::newRow("no room to move") << 32 << 20 << 1 << 16 << 0;
        QTest::newRow("negative track") << 20 << 20 << 0 << 10 << 0;
        // With 999992 first rows over 168 pixels, many share a place. Offset 84 holds rows up to
        // just under 85 / 168 * 999992 = 505948.3, hence 505948.
        QTest::newRow("far more rows than pixels") << 200 << 1000000 << 8 << 100 << 505948;
    }

    void topIndexAtElevator()
    {
        QFETCH(int, height);
        QFETCH(int, count);
        QFETCH(int, visible);
        QFETCH(int, top);
        QFETCH(int, expected);
        QCOMPARE(PictureScrollBar::TopIndexAtElevator(top, height, 16, count, visible), expected);
    }

    // Dragging never jumps: every row's elevator place stands for that row again, and where
    // rows outnumber pixels, for the last row drawn at the same place.
    void topIndexAtElevatorInvertsThePlacement_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("visible");
        QTest::newRow("worked bar") << 200 << 20 << 8;
        QTest::newRow("grid") << 200 << 40 << 10;
        QTest::newRow("one row hidden") << 200 << 9 << 8;
        // Length is trunc(8 / 5000 * 168) = 0, so 4992 steps share 168 pixels, roughly 30 rows to
        // each.
        QTest::newRow("more rows than pixels") << 200 << 5000 << 8;
    }

    void topIndexAtElevatorInvertsThePlacement()
    {
        QFETCH(int, height);
        QFETCH(int, count);
        QFETCH(int, visible);
        for (int first = 0; first <= count - visible; ++first) {
            const int top = PictureScrollBar::GetElevator(height, 16, count, visible, first).Top;
            const int back = PictureScrollBar::TopIndexAtElevator(top, height, 16, count, visible);
            // The row that comes back may be later than the one put in but not earlier, and the
            // next check demands that both lie at the same pixel.
            QVERIFY2(back >= first, qPrintable(QStringLiteral("row %1 came back as %2").arg(first).arg(back)));
            QCOMPARE(PictureScrollBar::GetElevator(height, 16, count, visible, back).Top, top);
            // Shows that back is the last row at this place, as the next one lies lower. At N - V
            // there is no next row to compare with.
            if (back < count - visible)
                QVERIFY(PictureScrollBar::GetElevator(height, 16, count, visible, back + 1).Top > top);
        }
    }

    void topIndexAfterLines_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("expected");
        QTest::newRow("down three") << 20 << 8 << 0 << 3 << 3;
        QTest::newRow("down stops at N - V") << 20 << 8 << 11 << 3 << 12;
        QTest::newRow("up three") << 20 << 8 << 5 << -3 << 2;
        QTest::newRow("up stops at 0") << 20 << 8 << 2 << -3 << 0;
        QTest::newRow("up at 0") << 20 << 8 << 0 << -3 << 0;
        QTest::newRow("no lines") << 20 << 8 << 5 << 0 << 5;
        // Scrolling down doesn't move a row that is already past N - V, not even back to 12, while
        // scrolling up counts from where it stands: 15 - 3 = 12.
        QTest::newRow("down past N - V stays") << 20 << 8 << 15 << 3 << 15;
        QTest::newRow("up past N - V") << 20 << 8 << 15 << -3 << 12;
        QTest::newRow("N <= V") << 5 << 8 << 0 << 3 << 0;
        QTest::newRow("huge lines down") << 20 << 8 << 0 << INT_MAX << 12;
        // INT_MIN has no positive counterpart in int, so the line count can't simply be negated to
        // get a distance.
        QTest::newRow("huge lines up") << 20 << 8 << 12 << INT_MIN << 0;
    }

    void topIndexAfterLines()
    {
        QFETCH(int, count);
        QFETCH(int, visible);
        QFETCH(int, first);
        QFETCH(int, lines);
        QFETCH(int, expected);
        QCOMPARE(PictureScrollBar::TopIndexAfterLines(count, visible, first, lines), expected);
    }

    // Width 30: the bar's pictures are 20 wide, so the bar lies from X 10; Height 200, N 20, V 8.
    void drawsTheWorkedBarAtTheTop()
    {
        const Bar bar;
        const QImage image = bar.Render(30, 200, 20, 8, 0);
        // The column just left of the bar must stay untouched; 30 - 20 = 10 is the first one
        // painted.
        QCOMPARE(image.pixelColor(9, 100), kBeneath);
        QCOMPARE(image.pixelColor(10, 0), kUp);
        QCOMPARE(image.pixelColor(29, 15), kUp);
        // Six middle pieces between the top and bottom pieces: 64 pixels, not the 67 of Length.
        QCOMPARE(image.pixelColor(15, 16), kTopPiece);
        QCOMPARE(image.pixelColor(15, 23), kTopPiece);
        QCOMPARE(image.pixelColor(15, 24), kMiddlePiece);
        // PieceCount gives 67 / 8 = 8 pieces including top and bottom. The six middle ones fill 24
        // to 71, and the bottom piece follows at 72.
        QCOMPARE(image.pixelColor(15, 71), kMiddlePiece);
        QCOMPARE(image.pixelColor(15, 72), kBottomPiece);
        QCOMPARE(image.pixelColor(15, 79), kBottomPiece);
        // Tiles from 80 on, every 10 pixels; the last one, at 180, runs under the down arrow.
        for (int y = 80; y <= 180; y += 10) {
            QCOMPARE(image.pixelColor(15, y), kTileFirstRow);
            QCOMPARE(image.pixelColor(15, y + 1), kTile);
        }
        // The tile at 180 would reach 189, but the down arrow is painted later and covers it from
        // 184.
        QCOMPARE(image.pixelColor(15, 183), kTile);
        QCOMPARE(Column(image, 15, 184, 199), QList<QColor>(16, kDown));
    }

    void drawsTheTrackAboveAndTheEnd()
    {
        const Bar bar;
        // F 6: the elevator at 66; tiles above at 16 ... 56.
        QImage image = bar.Render(30, 200, 20, 8, 6);
        for (int y = 16; y <= 56; y += 10)
            QCOMPARE(image.pixelColor(15, y), kTileFirstRow);
        // Five tiles fill the 50 pixels from 16 to 65 exactly, so the tile's plain colour comes
        // right before the elevator.
        QCOMPARE(image.pixelColor(15, 65), kTile);
        QCOMPARE(image.pixelColor(15, 66), kTopPiece);
        QCOMPARE(image.pixelColor(15, 129), kBottomPiece);
        QCOMPARE(image.pixelColor(15, 130), kTileFirstRow);
        // F 12: the last tile above reaches under the elevator, drawn after it.
        image = bar.Render(30, 200, 20, 8, 12);
        QCOMPARE(image.pixelColor(15, 116), kTileFirstRow);
        QCOMPARE(image.pixelColor(15, 117), kTopPiece);
        QCOMPARE(image.pixelColor(15, 180), kBottomPiece);
        // Below the elevator the tiles start afresh at its drawn end, 117 + 64 = 181, and don't
        // continue the spacing from above.
        QCOMPARE(image.pixelColor(15, 181), kTileFirstRow);
        QCOMPARE(image.pixelColor(15, 184), kDown);
    }

    void pressedPartPicksTheArrowPictures_data()
    {
        QTest::addColumn<int>("pressed");
        QTest::addColumn<QColor>("upArrow");
        QTest::addColumn<QColor>("downArrow");
        QTest::newRow("nothing") << 0 << kUp << kDown;
        QTest::newRow("item area") << 1 << kUp << kDown;
        QTest::newRow("up arrow") << 2 << kUpPressed << kDown;
        QTest::newRow("down arrow") << 3 << kUp << kDownPressed;
        QTest::newRow("elevator") << 4 << kUp << kDown;
    }

    void pressedPartPicksTheArrowPictures()
    {
        QFETCH(int, pressed);
        QFETCH(QColor, upArrow);
        QFETCH(QColor, downArrow);
        // The temporary Bar lives until the end of this statement, which is enough because the
        // returned image has its own pixels.
        const QImage image = Bar().Render(30, 200, 20, 8, 0, pressed);
        QCOMPARE(image.pixelColor(15, 8), upArrow);
        QCOMPARE(image.pixelColor(15, 192), downArrow);
    }

    // After the bottom piece the track goes on one top-piece height lower, whatever the
    // bottom piece's height; middle pieces step by their own height.
    void piecesStepByTheirHeights()
    {
        Bar bar;
        bar.middlePiece = SolidPicture(20, 4, kMiddlePiece);
        bar.bottomPiece = SolidPicture(20, 12, kBottomPiece);
        // The piece count still comes from the top piece, 67 / 8 = 8, so six middle pieces of 4
        // fill 24 to 47. The bottom piece starts at 48, and the track goes on at 48 + 8 = 56 over
        // its last four rows.
        const QImage image = bar.Render(30, 200, 20, 8, 0);
        QCOMPARE(image.pixelColor(15, 24), kMiddlePiece);
        QCOMPARE(image.pixelColor(15, 47), kMiddlePiece);
        QCOMPARE(image.pixelColor(15, 48), kBottomPiece);
        QCOMPARE(image.pixelColor(15, 55), kBottomPiece);
        QCOMPARE(image.pixelColor(15, 56), kTileFirstRow);
    }

    void shortElevatorShowsTopAndBottom()
    {
        // N 200: Length trunc(8/200*168) = 6, less than one piece: top and bottom only.
        const QImage image = Bar().Render(30, 200, 200, 8, 0);
        QCOMPARE(image.pixelColor(15, 16), kTopPiece);
        // 6 / 8 gives 0 pieces, so taking off top and bottom leaves a negative number of middle
        // pieces, which must draw none. The elevator then shows 16 pixels although Length is 6.
        QCOMPARE(image.pixelColor(15, 24), kBottomPiece);
        QCOMPARE(image.pixelColor(15, 31), kBottomPiece);
        QCOMPARE(image.pixelColor(15, 32), kTileFirstRow);
    }

    void noPicturesDrawNothing()
    {
        QImage image(30, 200, QImage::Format_RGB32);
        image.fill(kBeneath);
        const QImage before = image;
        {
            QPainter painter(&image);
            TCanvas canvas(nullptr);
            canvas.BeginPaint(&painter);
            // The empty braces set all picture pointers to null, so Paint has to cope with each
            // one missing, the pressed up arrow included.
            PictureScrollBar::Paint(&canvas, {}, 30, 200, 20, 8, 3, THit::UpArrow);
            canvas.EndPaint();
        }
        QCOMPARE(image, before);
    }

    // Zero sizes: each draws what is there and finishes.
    void emptyTrackTileLeavesTheTrackBare()
    {
        Bar bar;
        // A tile of height 0 gives no step forward, so a loop over tiles would never reach the end
        // of the track; the tiles have to be left out while the elevator and arrows are still
        // drawn.
        bar.tile = Tile(0, 0);
        const QImage image = bar.Render(30, 200, 20, 8, 6);
        QCOMPARE(image.pixelColor(15, 30), kBeneath);
        QCOMPARE(image.pixelColor(15, 66), kTopPiece);
        QCOMPARE(image.pixelColor(15, 150), kBeneath);
        QCOMPARE(image.pixelColor(15, 190), kDown);
    }

    void emptyTopPieceLeavesTheBottomPieceAtTheTop()
    {
        Bar bar;
        bar.topPiece = SolidPicture(0, 0, kTopPiece);
        const QImage image = bar.Render(30, 200, 20, 8, 0);
        // With a top height of 0 PieceCount is 0 and there are no middle pieces, so the bottom
        // piece moves up to 16. The track then starts below the bottom piece's own 8 rows, at 24.
        QCOMPARE(image.pixelColor(15, 16), kBottomPiece);
        QCOMPARE(image.pixelColor(15, 23), kBottomPiece);
        QCOMPARE(image.pixelColor(15, 24), kTileFirstRow);
        QCOMPARE(image.pixelColor(15, 190), kDown);
    }

    void trackWithoutRoomShowsTheArrows()
    {
        // Height 32: the arrows touch; the elevator's top piece lies under the down arrow.
        const QImage image = Bar().Render(30, 32, 20, 1, 7);
        QCOMPARE(Column(image, 15, 0, 15), QList<QColor>(16, kUp));
        // The elevator's top and bottom pieces cover 16 to 31 as well, so these rows show the
        // arrow only if it is painted after the elevator.
        QCOMPARE(Column(image, 15, 16, 31), QList<QColor>(16, kDown));
    }

    void negativeTrackFarScrolledFinishes()
    {
        // Height 20: T = -12; a far scroll position puts the elevator millions of pixels above
        // the bar, and one-pixel tiles then run from there down to the down arrow.
        Bar bar;
        bar.tile = Tile(20, 1);
        // The elevator's top is 16 + 1000000000 / 1000 * -12, about twelve million pixels above
        // the bar.
        const QImage image = bar.Render(30, 20, 1000, 0, 1000000000);
        // Row 2 also belongs to the up arrow, so the tile's colour here means that the track below
        // the elevator is painted after that arrow. The down arrow starts at 20 - 16 = 4.
        QCOMPARE(image.pixelColor(15, 2), kTileFirstRow);
        QCOMPARE(Column(image, 15, 4, 19), QList<QColor>(16, kDown));
    }

    void elevatorFarBelowFinishes()
    {
        Bar bar;
        bar.tile = Tile(20, 1);
        // The elevator's top is limited to INT_MAX. One-pixel tiles all the way down to it would
        // take about two thousand million steps, so the run has to end near the bar's visible
        // part.
        const QImage image = bar.Render(30, 200, 20, 8, INT_MAX);
        QCOMPARE(image.pixelColor(15, 100), kTileFirstRow);
        QCOMPARE(image.pixelColor(15, 190), kDown);
    }

    void oneRowHighShowsTheDownArrowLast()
    {
        // The down arrow starts at 1 - 16 = -15, so its last row falls on row 0, where the up
        // arrow's first row also lies. The later one painted wins.
        const QImage image = Bar().Render(30, 1, 20, 0, 0);
        QCOMPARE(image.pixelColor(15, 0), kDown);
    }
};

// The .moc file has to be included after the class because Q_OBJECT is used in a source file here
// and not in a header.
ORVALUNE_TEST_MAIN(TestPictureScrollBar)
#include "tst_picturescrollbar.moc"
