// Bold text drawn through the canvas, in the faces the layouts name: visibly heavier than the same
// text in regular, and still inside the box the canvas measures for it.
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "tests/support/TestSupport.h"
#include <QPainter>

namespace {

const QString kText = QStringLiteral("Graphisme : Orvalune (l'équipe) OK Version : 1.0.0.0");

struct TDrawn {
    QImage Image;
    QRect Measured; // where the canvas says the text lies
};

TDrawn Draw(const QString& Name, int Height, TFont::TFontStyles Style)
{
    TDrawn drawn;
    drawn.Image = QImage(520, 80, QImage::Format_RGB32);
    drawn.Image.fill(Qt::white);
    TCanvas canvas(nullptr);
    canvas.Font()->SetName(Name);
    canvas.Font()->SetHeight(Height);
    canvas.Font()->SetStyle(Style);
    canvas.Font()->SetColor(clBlack);
    canvas.Brush().Style = TBrushStyle::bsClear;
    QPainter painter(&drawn.Image);
    canvas.BeginPaint(&painter);
    const QPoint at(10, 20);
    canvas.TextOut(at.x(), at.y(), kText);
    drawn.Measured = QRect(at, QSize(canvas.TextWidth(kText), canvas.TextHeight(kText)));
    canvas.EndPaint();
    return drawn;
}

// In pixels' worth of black.
qint64 InkOf(const QImage& Image)
{
    qint64 ink = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            ink += 255 - qGray(Image.pixel(x, y));
    return ink / 255;
}

// The smallest rectangle holding every pixel darker than white.
QRect InkedArea(const QImage& Image)
{
    QRect area;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (qGray(Image.pixel(x, y)) < 255)
                area |= QRect(x, y, 1, 1);
    return area;
}

}

class TestBoldText : public QObject {
    Q_OBJECT
private slots:
    void boldIsHeavierWithinTheMeasuredBox_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("cell"); // the line's height as the layouts were designed; 0: any
        QTest::newRow("MS Sans Serif 8 pt") << "MS Sans Serif" << -11 << 13;
        QTest::newRow("Tahoma 8 pt") << "Tahoma" << -11 << 13;
        QTest::newRow("Tahoma cell 11") << "Tahoma" << 11 << 11;
        QTest::newRow("DejaVu Sans 8 pt") << "DejaVu Sans" << -11 << 0;
        QTest::newRow("DejaVu Sans 12 pt") << "DejaVu Sans" << -16 << 0;
    }

    void boldIsHeavierWithinTheMeasuredBox()
    {
        QFETCH(QString, name);
        QFETCH(int, height);
        QFETCH(int, cell);
        const TDrawn regular = Draw(name, height, {});
        const TDrawn bold = Draw(name, height, TFont::fsBold);

        const qint64 regularInk = InkOf(regular.Image);
        const qint64 boldInk = InkOf(bold.Image);
        QVERIFY2(regularInk > 100, qPrintable(QString::number(regularInk)));
        QVERIFY2(boldInk * 100 >= regularInk * 125,
                 qPrintable(QStringLiteral("bold %1, regular %2").arg(boldInk).arg(regularInk)));

        // The line keeps its designed height, and what is drawn stays where it was measured
        // (a pixel of slack on either side for the glyphs' overhang).
        if (cell)
            QCOMPARE(bold.Measured.height(), cell);
        const QRect inked = InkedArea(bold.Image);
        QVERIFY2(bold.Measured.adjusted(-1, 0, 1, 0).contains(inked),
                 qPrintable(QStringLiteral("ink (%1,%2 %3x%4) outside the measured box (%5,%6 %7x%8)")
                                .arg(inked.x())
                                .arg(inked.y())
                                .arg(inked.width())
                                .arg(inked.height())
                                .arg(bold.Measured.x())
                                .arg(bold.Measured.y())
                                .arg(bold.Measured.width())
                                .arg(bold.Measured.height())));
    }
};

ORVALUNE_TEST_MAIN(TestBoldText)
#include "tst_boldtext.moc"
