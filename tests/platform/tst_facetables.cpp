// A face's Windows line measures read from its file's tables: the same as read from the face Qt
// loads, so a font sized by its cell height gets the same pixel size and draws the same pixels.
#include "platform/graphics/Canvas.h"
#include "platform/graphics/FaceTables.h"
#include "platform/graphics/Font.h"
#include "tests/support/TestSupport.h"
#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QPainter>
#include <QRawFont>
#include <QtEndian>

namespace {

const QString kWineFonts = QStringLiteral("/usr/share/wine/fonts/");

void PutWord(QByteArray& Data, int At, int Value)
{
    qToBigEndian<quint16>(quint16(Value), Data.data() + At);
}

void PutLong(QByteArray& Data, int At, quint32 Value)
{
    qToBigEndian<quint32>(Value, Data.data() + At);
}

QByteArray Os2(int WinAscent, int WinDescent, int Weight = 400, int Selection = 0x40, int Size = 96)
{
    QByteArray table(Size, '\0');
    if (Size >= 6)
        PutWord(table, 4, Weight);
    if (Size >= 64)
        PutWord(table, 62, Selection);
    if (Size >= 78) {
        PutWord(table, 74, WinAscent);
        PutWord(table, 76, WinDescent);
    }
    return table;
}

QByteArray Head(int UnitsPerEm, int MacStyle = 0)
{
    QByteArray table(54, '\0');
    PutWord(table, 18, UnitsPerEm);
    PutWord(table, 44, MacStyle);
    return table;
}

// A font file of the given tables, in the given order, after a directory of them.
QByteArray FontFile(const QList<QPair<QByteArray, QByteArray>>& Tables, quint32 Version = 0x00010000)
{
    QByteArray file(12 + 16 * Tables.size(), '\0');
    PutLong(file, 0, Version);
    PutWord(file, 4, int(Tables.size()));
    for (int i = 0; i < Tables.size(); ++i) {
        const int record = 12 + 16 * i;
        file.replace(record, 4, Tables[i].first);
        PutLong(file, record + 8, quint32(file.size()));
        PutLong(file, record + 12, quint32(Tables[i].second.size()));
        file += Tables[i].second;
    }
    return file;
}

TFaceTables Read(const QByteArray& File)
{
    QByteArray data = File;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return ReadFaceTables(buffer);
}

} // namespace

class TestFaceTables : public QObject {
    Q_OBJECT
private slots:
    void readFromTheFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("measured");
        QTest::addColumn<qreal>("ascent");
        QTest::addColumn<qreal>("descent");
        QTest::addColumn<bool>("regular");
        const QByteArray os2 = Os2(2049, 423), head = Head(2048);
        QTest::newRow("tahoma-like") << FontFile({{"OS/2", os2}, {"head", head}}) << true << 2049 / 2048.0
                                     << 423 / 2048.0 << true;
        QTest::newRow("tables in any order, among others")
            << FontFile({{"cmap", QByteArray(40, 'x')}, {"head", head}, {"glyf", QByteArray(9, 'y')}, {"OS/2", os2}})
            << true << 2049 / 2048.0 << 423 / 2048.0 << true;
        QTest::newRow("CFF outlines") << FontFile({{"OS/2", os2}, {"head", head}}, 0x4F54544F) << true << 2049 / 2048.0
                                      << 423 / 2048.0 << true;
        QTest::newRow("bold by weight") << FontFile({{"OS/2", Os2(1000, 200, 700)}, {"head", Head(1000)}}) << true
                                        << 1.0 << 0.2 << false;
        QTest::newRow("bold by selection")
            << FontFile({{"OS/2", Os2(1000, 200, 400, 0x20)}, {"head", Head(1000)}}) << true << 1.0 << 0.2 << false;
        QTest::newRow("italic by style") << FontFile({{"OS/2", Os2(1000, 200)}, {"head", Head(1000, 2)}}) << true << 1.0
                                         << 0.2 << false;
        QTest::newRow("no Windows line") << FontFile({{"OS/2", Os2(0, 0)}, {"head", head}}) << false << 0.0 << 0.0
                                         << true;
        QTest::newRow("OS/2 too short for it")
            << FontFile({{"OS/2", Os2(2049, 423, 400, 0x40, 70)}, {"head", head}}) << false << 0.0 << 0.0 << true;
        QTest::newRow("no OS/2") << FontFile({{"head", head}}) << false << 0.0 << 0.0 << false;
        QTest::newRow("no head") << FontFile({{"OS/2", os2}}) << false << 0.0 << 0.0 << false;
        QTest::newRow("no units per em") << FontFile({{"OS/2", os2}, {"head", Head(0)}}) << false << 0.0 << 0.0 << true;
        QTest::newRow("collection") << FontFile({{"OS/2", os2}, {"head", head}}, 0x74746366) << false << 0.0 << 0.0
                                    << false;
        QTest::newRow("empty") << QByteArray() << false << 0.0 << 0.0 << false;
        QByteArray cut = FontFile({{"OS/2", os2}, {"head", head}});
        cut.truncate(30);
        QTest::newRow("directory cut short") << cut << false << 0.0 << 0.0 << false;
        QByteArray beyond = FontFile({{"OS/2", os2}, {"head", head}});
        PutLong(beyond, 12 + 8, 0x7FFFFFF0);
        QTest::newRow("table beyond the end") << beyond << false << 0.0 << 0.0 << false;
        QByteArray many = FontFile({{"OS/2", os2}, {"head", head}});
        PutWord(many, 4, 65535);
        QTest::newRow("more tables than there are") << many << false << 0.0 << 0.0 << false;
    }

    void readFromTheFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, measured);
        QFETCH(qreal, ascent);
        QFETCH(qreal, descent);
        QFETCH(bool, regular);
        const TFaceTables tables = Read(file);
        const auto metrics = WindowsMetricsFromTables(tables.Os2, tables.Head);
        QCOMPARE(metrics.has_value(), measured);
        if (metrics) {
            QCOMPARE(metrics->Ascent, ascent);
            QCOMPARE(metrics->Descent, descent);
        }
        QCOMPARE(IsRegularFace(tables.Os2, tables.Head), regular);
    }

    // The very bytes the face Qt loads from the file gives.
    void sameAsTheLoadedFace_data()
    {
        QTest::addColumn<QString>("file");
        for (const char* name : {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"})
            QTest::newRow(name) << kWineFonts + QLatin1String(name);
    }

    void sameAsTheLoadedFace()
    {
        QFETCH(QString, file);
        QFile face(file);
        if (!face.open(QIODevice::ReadOnly))
            QSKIP("Wine's fonts are not installed");
        const TFaceTables tables = ReadFaceTables(face);
        const QRawFont loaded(file, 100);
        QVERIFY(loaded.isValid());
        const QByteArray os2 = loaded.fontTable("OS/2"), head = loaded.fontTable("head");
        QVERIFY(!tables.Os2.isEmpty());
        QVERIFY(!tables.Head.isEmpty());
        QCOMPARE(tables.Os2, os2.left(tables.Os2.size()));
        QCOMPARE(tables.Head, head.left(tables.Head.size()));
        QCOMPARE(WindowsMetricsFromTables(tables.Os2, tables.Head).has_value(),
                 WindowsMetricsFromTables(os2, head).has_value());
    }

    // A font given by its cell height, in the faces registered at start: its size and the pixels
    // of its text are those the measures of the face Qt loads give.
    void cellHeightSizesAsTheLoadedFace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("cell");
        for (const char* name : {"Tahoma", "MS Sans Serif"})
            for (int cell : {8, 11, 13, 16, 24})
                QTest::addRow("%s %d", name, cell) << QString::fromLatin1(name) << cell;
    }

    void cellHeightSizesAsTheLoadedFace()
    {
        QFETCH(QString, name);
        QFETCH(int, cell);
        if (!QFile::exists(kWineFonts + QStringLiteral("tahoma.ttf")))
            QSKIP("Wine's fonts are not installed");
        TFont font;
        font.SetName(name);
        font.SetHeight(cell);
        const QFont made = font.ToQFont();
        QCOMPARE(made.family(), name);
        // The face itself, not a stand-in the configuration picks for the name.
        QCOMPARE(QFontInfo(made).family(), name);

        QFont probe(name);
        probe.setPixelSize(100);
        const QRawFont loaded = QRawFont::fromFont(probe);
        const auto perEm = WindowsMetricsFromTables(loaded.fontTable("OS/2"), loaded.fontTable("head"));
        QVERIFY(perEm.has_value());
        const int expected = std::max(1, int(std::lround(cell / (perEm->Ascent + perEm->Descent))));
        QCOMPARE(made.pixelSize(), expected);
        QCOMPARE(font.CellHeight(), cell);
        QCOMPARE(font.CellAscent(), int(std::lround(expected * perEm->Ascent)));

        // Drawn through the canvas as by the font Qt makes of the same request.
        QImage ours(200, 40, QImage::Format_RGB32), theirs(200, 40, QImage::Format_RGB32);
        ours.fill(Qt::white);
        theirs.fill(Qt::white);
        {
            TCanvas canvas(nullptr);
            canvas.Font()->Assign(&font);
            canvas.Font()->SetColor(clBlack);
            canvas.Brush().Style = TBrushStyle::bsClear;
            QPainter painter(&ours);
            canvas.BeginPaint(&painter);
            canvas.TextOut(4, 4, QStringLiteral("Fichier source :"));
            canvas.EndPaint();
        }
        {
            QFont direct(name);
            direct.setStyleStrategy(QFont::PreferAntialias);
            direct.setPixelSize(expected);
            QPainter painter(&theirs);
            painter.setFont(direct);
            painter.setPen(Qt::black);
            painter.drawText(4, 4 + int(std::lround(expected * perEm->Ascent)), QStringLiteral("Fichier source :"));
        }
        QVERIFY(ours != QImage(200, 40, QImage::Format_RGB32));
        QCOMPARE(ours, theirs);
    }
};

ORVALUNE_TEST_MAIN(TestFaceTables)
#include "tst_facetables.moc"
