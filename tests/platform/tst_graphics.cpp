// Pictures as the forms load them: real files written to a temporary folder, JPEGs encoded by
// libjpeg here, icons and bitmaps assembled byte by byte, and the pixels they draw.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngImage.h"
#include "tests/support/HostileInputs.h"
#include "tests/support/JpegEncoder.h"
#include "tests/support/TestSupport.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cstdio>
#include <cstdlib>

namespace {

// Four flat quarters, so that the centre of each survives compression nearly unchanged.
QImage Quarters(int Width, int Height, const QList<QColor>& Colours)
{
    QImage Image(Width, Height, QImage::Format_RGB32);
    QPainter Painter(&Image);
    const int HalfW = Width / 2, HalfH = Height / 2;
    Painter.fillRect(0, 0, HalfW, HalfH, Colours[0]);
    Painter.fillRect(HalfW, 0, Width - HalfW, HalfH, Colours[1]);
    Painter.fillRect(0, HalfH, HalfW, Height - HalfH, Colours[2]);
    Painter.fillRect(HalfW, HalfH, Width - HalfW, Height - HalfH, Colours[3]);
    return Image;
}

QImage Filled(int Width, int Height, QColor Colour)
{
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(Colour);
    return Image;
}

// What a canvas draws onto a white image.
QImage DrawnWith(int Width, int Height, const std::function<void(TCanvas&)>& Draw)
{
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    TCanvas Canvas(nullptr);
    Canvas.BeginPaint(&Painter);
    Draw(Canvas);
    Canvas.EndPaint();
    return Image;
}

// Pixels as letters: w white, r red, g green, b blue, ? anything else.
QStringList Rows(const QImage& Image)
{
    QStringList rows;
    for (int Y = 0; Y < Image.height(); ++Y) {
        QString row;
        for (int X = 0; X < Image.width(); ++X) {
            const QRgb P = Image.pixel(X, Y) & 0xFFFFFF;
            row += P == 0xFFFFFF ? u'w' : P == 0xFF0000 ? u'r' : P == 0x00FF00 ? u'g' : P == 0x0000FF ? u'b' : u'?';
        }
        rows << row;
    }
    return rows;
}

QList<QPoint> QuarterCentres(int Width, int Height)
{
    return {{Width / 4, Height / 4},
            {3 * Width / 4, Height / 4},
            {Width / 4, 3 * Height / 4},
            {3 * Width / 4, 3 * Height / 4}};
}

QByteArray Encoded(const QImage& Image, const char* Format)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, Format);
    return Bytes;
}

QByteArray EncodePng(const QImage& Image)
{
    return Encoded(Image, "PNG");
}

QByteArray EncodeBmp(const QImage& Image)
{
    return Encoded(Image, "BMP");
}

// Rewrites the size in the frame header, leaving the rest of a valid file as it is.
QByteArray WithFrameSize(QByteArray Jpeg, quint16 Width, quint16 Height)
{
    const qsizetype Frame = Jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    Q_ASSERT(Frame > 0);
    qToBigEndian(Height, Jpeg.data() + Frame + 5);
    qToBigEndian(Width, Jpeg.data() + Frame + 7);
    return Jpeg;
}

// The refusal of a picture beyond the size limits, as a file load reports it.
QString TooLarge(const char* Kind, int Width, int Height)
{
    return QStringLiteral("Image %1 trop grande : %2 x %3 pixels (au plus 16384 pixels de côté et 16777216 pixels en "
                          "tout) (fichier {file})")
        .arg(QLatin1String(Kind))
        .arg(Width)
        .arg(Height);
}

void Append16(QByteArray& Out, quint16 Value)
{
    char Bytes[2];
    qToLittleEndian(Value, Bytes);
    Out.append(Bytes, 2);
}

void Append32(QByteArray& Out, quint32 Value)
{
    char Bytes[4];
    qToLittleEndian(Value, Bytes);
    Out.append(Bytes, 4);
}

QByteArray DibHeader(int Width, int Height, int Depth, int PaletteSize)
{
    QByteArray Out;
    Append32(Out, 40);
    Append32(Out, quint32(Width));
    Append32(Out, quint32(Height * 2));
    Append16(Out, 1);
    Append16(Out, quint16(Depth));
    Append32(Out, 0);
    Append32(Out, 0);
    Append32(Out, 0);
    Append32(Out, 0);
    Append32(Out, quint32(PaletteSize));
    Append32(Out, 0);
    return Out;
}

// Rows bottom-up, each padded to four bytes, as in a BMP.
QByteArray MaskRows(int Width, int Height, const std::function<bool(int, int)>& Hidden)
{
    const int Stride = (Width + 31) / 32 * 4;
    QByteArray Out(qsizetype(Stride) * Height, '\0');
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            if (Hidden(X, Y))
                Out[(Height - 1 - Y) * Stride + X / 8] |= char(0x80 >> (X % 8));
    return Out;
}

QByteArray Dib32(const QImage& Source)
{
    const QImage Image = Source.convertToFormat(QImage::Format_ARGB32);
    QByteArray Out = DibHeader(Image.width(), Image.height(), 32, 0);
    for (int Y = Image.height() - 1; Y >= 0; --Y)
        for (int X = 0; X < Image.width(); ++X) {
            const QRgb P = Image.pixel(X, Y);
            Out.append(char(qBlue(P))).append(char(qGreen(P))).append(char(qRed(P))).append(char(qAlpha(P)));
        }
    return Out + MaskRows(Image.width(), Image.height(), [](int, int) { return false; });
}

// Four bits per pixel: colour 1 everywhere, the top-left quarter hidden by the mask.
QByteArray Dib4HalfMasked(int Size, QRgb Colour)
{
    QByteArray Out = DibHeader(Size, Size, 4, 2);
    Append32(Out, 0);
    Append32(Out, quint32(qBlue(Colour) | (qGreen(Colour) << 8) | (qRed(Colour) << 16)));
    const int Stride = (Size * 4 + 31) / 32 * 4;
    for (int Y = 0; Y < Size; ++Y) {
        QByteArray Row(Stride, '\0');
        for (int X = 0; X < Size; ++X)
            Row[X / 2] = char(Row[X / 2] | (X % 2 ? 0x01 : 0x10));
        Out += Row;
    }
    return Out + MaskRows(Size, Size, [Size](int X, int Y) { return X < Size / 2 && Y < Size / 2; });
}

QByteArray IcoFile(const QList<std::pair<int, QByteArray>>& Images)
{
    QByteArray Out;
    Append16(Out, 0);
    Append16(Out, 1);
    Append16(Out, quint16(Images.size()));
    quint32 Offset = quint32(6 + 16 * Images.size());
    for (const auto& [Size, Data] : Images) {
        Out.append(char(Size >= 256 ? 0 : Size)).append(char(Size >= 256 ? 0 : Size)).append('\0').append('\0');
        Append16(Out, 1);
        Append16(Out, 32);
        Append32(Out, quint32(Data.size()));
        Append32(Out, Offset);
        Offset += quint32(Data.size());
    }
    for (const auto& Image : Images)
        Out += Image.second;
    return Out;
}

QImage Filled(int Size, QColor Colour)
{
    QImage Image(Size, Size, QImage::Format_ARGB32);
    Image.fill(Colour);
    return Image;
}

// The 32 px image is blue, its top-left quarter half see-through; the others each have their
// colour.
QByteArray FourSizeIcon()
{
    QImage Large = Filled(32, Qt::blue);
    for (int Y = 0; Y < 16; ++Y)
        for (int X = 0; X < 16; ++X)
            Large.setPixel(X, Y, qRgba(0, 0, 255, 128));
    return IcoFile({{72, EncodePng(Filled(72, Qt::red))},
                    {48, Dib32(Filled(48, Qt::green))},
                    {32, Dib32(Large)},
                    {16, Dib4HalfMasked(16, qRgb(255, 255, 0))}});
}

bool Near(QRgb Actual, QColor Expected, int Tolerance)
{
    return qAbs(qRed(Actual) - Expected.red()) <= Tolerance && qAbs(qGreen(Actual) - Expected.green()) <= Tolerance
           && qAbs(qBlue(Actual) - Expected.blue()) <= Tolerance;
}

QString Describe(QRgb Pixel)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(qRed(Pixel)).arg(qGreen(Pixel)).arg(qBlue(Pixel)).arg(qAlpha(Pixel));
}

QImage DrawnOnto(const TGraphic& Graphic, int Width, int Height, QColor Background, QPoint At = {})
{
    QImage Canvas(Width, Height, QImage::Format_RGB32);
    Canvas.fill(Background);
    QPainter Painter(&Canvas);
    Graphic.Draw(Painter, At.x(), At.y());
    return Canvas;
}

enum class TErrorKind { InvalidGraphic, StreamError };

} // namespace

Q_DECLARE_METATYPE(TErrorKind)

class TestGraphics : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

    QString Write(const QString& Name, const QByteArray& Bytes)
    {
        const QString Path = FDir.filePath(Name);
        QFile File(Path);
        if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size())
            qFatal("cannot write %s", qPrintable(Path));
        return Path;
    }

private slots:
    // One canvas measures in its font as it is now, however it changed since the last text:
    // each width is the one a canvas made for that font alone gives.
    void canvasMeasuresInItsFontAsItIsNow()
    {
        struct TState {
            const char* Name;
            int Height;
            TFont::TFontStyles Style;
        };
        // Each differs from the one before in one thing only.
        const TState states[] = {{"Tahoma", -11, {}},
                                 {"Tahoma", -22, {}},
                                 {"MS Sans Serif", -22, {}},
                                 {"MS Sans Serif", -22, TFont::fsBold},
                                 {"MS Sans Serif", -22, TFont::fsItalic},
                                 {"MS Sans Serif", -11, TFont::fsItalic},
                                 {"Tahoma", -11, TFont::fsItalic},
                                 {"Tahoma", -11, {}}};
        const QString text = QStringLiteral("Fichier source : niveau_d.vmf");
        TCanvas kept(nullptr);
        QList<int> widths;
        for (const TState& state : states) {
            kept.Font()->SetName(QString::fromLatin1(state.Name));
            kept.Font()->SetHeight(state.Height);
            kept.Font()->SetStyle(state.Style);
            TCanvas fresh(nullptr);
            fresh.Font()->Assign(kept.Font());
            QCOMPARE(kept.TextWidth(text), fresh.TextWidth(text));
            widths << kept.TextWidth(text);
        }
        QCOMPARE(widths.back(), widths.front());
    }
    void initTestCase() { QVERIFY(FDir.isValid()); }

    void jpegDecodes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<bool>("grayscale");
        QTest::addColumn<QList<QColor>>("colours");
        const QList<QColor> Colours {QColor(220, 30, 30), QColor(30, 200, 40), QColor(20, 40, 210),
                                     QColor(240, 240, 240)};
        const QList<QColor> Grays {QColor(0, 0, 0), QColor(80, 80, 80), QColor(170, 170, 170), QColor(255, 255, 255)};
        QTest::newRow("baseline") << QSize(64, 48) << false << false << Colours;
        QTest::newRow("odd size") << QSize(77, 35) << false << false << Colours;
        QTest::newRow("progressive") << QSize(64, 48) << true << false << Colours;
        QTest::newRow("grayscale") << QSize(48, 32) << false << true << Grays;
    }

    void jpegDecodes()
    {
        QFETCH(QSize, size);
        QFETCH(bool, progressive);
        QFETCH(bool, grayscale);
        QFETCH(QList<QColor>, colours);
        const QByteArray Bytes = EncodeJpeg(Quarters(size.width(), size.height(), colours), {progressive, grayscale});

        TPicture Picture;
        Picture.LoadFromFile(Write(QStringLiteral("photo.jpg"), Bytes));

        const auto* Jpeg = dynamic_cast<const TJPEGImage*>(Picture.Graphic());
        QVERIFY(Jpeg);
        QCOMPARE(QSize(Picture.Width(), Picture.Height()), size);
        QCOMPARE(Jpeg->Image().size(), size);
        QCOMPARE(Jpeg->SourceComponents(), grayscale ? 1 : 3);
        QCOMPARE(Jpeg->Progressive(), progressive);
        QCOMPARE(Picture.Data(), Bytes);
        const QList<QPoint> Centres = QuarterCentres(size.width(), size.height());
        const QImage Drawn = DrawnOnto(*Jpeg, size.width(), size.height(), Qt::magenta);
        for (int I = 0; I < 4; ++I) {
            const QRgb Decoded = Jpeg->Image().pixel(Centres[I]);
            QVERIFY2(Near(Decoded, colours[I], 8), qPrintable(Describe(Decoded)));
            QCOMPARE(Drawn.pixel(Centres[I]), Decoded);
        }
    }

    // Every kind of PNG decodes to the pixels Qt's own reader makes of it (its colour profile and
    // gamma, which Qt keeps beside the pixels and never draws with, aside), in the 32-bit layout
    // drawn without a conversion, with an alpha channel only where the file has transparency.
    void pngDecodesAsQtReadsIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("alpha");
        QByteArray Palette;
        for (int I = 0; I < 200; ++I)
            Palette.append(char(I)).append(char(255 - I)).append(char(I * 7));
        using HostileInputs::PngOfKind;
        for (const bool Interlaced : {false, true}) {
            const char* const How = Interlaced ? ", interlaced" : "";
            for (const int Depth : {1, 2, 4, 8, 16})
                QTest::addRow("grey %d bits%s", Depth, How) << PngOfKind(13, 11, Depth, 0, Interlaced) << false;
            QTest::addRow("grey 4 bits, one shade transparent%s", How)
                << PngOfKind(13, 11, 4, 0, Interlaced, {}, QByteArray("\0\x05", 2)) << true;
            for (const int Depth : {8, 16}) {
                QTest::addRow("RGB %d bits%s", Depth, How) << PngOfKind(13, 11, Depth, 2, Interlaced) << false;
                QTest::addRow("grey and alpha %d bits%s", Depth, How)
                    << PngOfKind(13, 11, Depth, 4, Interlaced) << true;
                QTest::addRow("RGBA %d bits%s", Depth, How) << PngOfKind(13, 11, Depth, 6, Interlaced) << true;
            }
            // The colour of the top left pixel.
            QTest::addRow("RGB 8 bits, one colour transparent%s", How)
                << PngOfKind(13, 11, 8, 2, Interlaced, {}, QByteArray("\0\0\0\x07\0\x0f", 6)) << true;
            for (const int Depth : {1, 4, 8})
                QTest::addRow("palette %d bits%s", Depth, How)
                    << PngOfKind(13, 11, Depth, 3, Interlaced, Palette.left(3 << std::min(Depth, 7))) << false;
            QTest::addRow("palette with transparency%s", How)
                << PngOfKind(13, 11, 8, 3, Interlaced, Palette, QByteArray("\x00\x80\xff\x10", 4)) << true;
            QTest::addRow("one pixel%s", How) << PngOfKind(1, 1, 8, 6, Interlaced) << true;
        }
        QTest::newRow("written by Qt") << EncodePng(Quarters(9, 7, {Qt::red, Qt::green, Qt::blue, Qt::white})) << false;
    }

    void pngDecodesAsQtReadsIt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, alpha);
        // Premultiplied, as drawn: what a fully transparent pixel would have been does not show.
        const QImage Expected = QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY(!Expected.isNull());
        TPngImage Png;
        Png.LoadFromData(bytes);
        QCOMPARE(Png.Image().format(), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        const QImage Decoded = Png.Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(Decoded.size(), Expected.size());
        // Qt premultiplies sixteen-bit samples before it rounds them to eight: one step apart.
        const int Tolerance = quint8(bytes[24]) == 16 && alpha ? 1 : 0;
        for (int Y = 0; Y < Expected.height(); ++Y)
            for (int X = 0; X < Expected.width(); ++X)
                if (const QRgb A = Decoded.pixel(X, Y), B = Expected.pixel(X, Y);
                    qAbs(qAlpha(A) - qAlpha(B)) > Tolerance || !Near(A, B, Tolerance))
                    QFAIL(qPrintable(QStringLiteral("(%1, %2): %3 instead of %4")
                                         .arg(X)
                                         .arg(Y)
                                         .arg(Decoded.pixel(X, Y), 8, 16)
                                         .arg(Expected.pixel(X, Y), 8, 16)));
        QCOMPARE(Png.SaveToData(), bytes);
    }

    // A file cut short anywhere, or with a damaged header, is refused and leaves the picture as it
    // was; one whose text or colour profile is damaged is read, as those are never used.
    void pngRefusesDamageToItsPixels()
    {
        const QByteArray Good = HostileInputs::PngOfKind(40, 30, 8, 6, true);
        TPngImage Png;
        Png.LoadFromData(Good);
        const QImage Before = Png.Image();
        for (qsizetype Cut = 0; Cut < Good.size(); Cut += 7) {
            QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, Png.LoadFromData(Good.left(Cut)));
            QCOMPARE(Png.Image(), Before);
        }
        QByteArray BadHeader = Good;
        BadHeader[20] = char(BadHeader[20] ^ 1); // the height, under its check value
        QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, Png.LoadFromData(BadHeader));
        // A text chunk whose check value is wrong, before the pixels.
        QByteArray BadText = HostileInputs::PngChunk("tEXt", QByteArray("k\0v", 3));
        BadText[BadText.size() - 1] = char(BadText[BadText.size() - 1] ^ 0xff);
        TPngImage WithBadText;
        WithBadText.LoadFromData(Good.left(33) + BadText + Good.mid(33));
        QCOMPARE(WithBadText.Image(), Before);
    }

    // A picture built into the program knows its size at once and decodes, to the same pixels,
    // only when first drawn; a copy made before then decodes on its own.
    void builtInJpegDecodesWhenFirstDrawn_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        const QList<QColor> Colours {QColor(220, 30, 30), QColor(30, 200, 40), QColor(20, 40, 210),
                                     QColor(240, 240, 240)};
        QTest::newRow("baseline") << EncodeJpeg(Quarters(77, 35, Colours)) << QSize(77, 35);
        QTest::newRow("progressive") << EncodeJpeg(Quarters(64, 48, Colours), {true, false}) << QSize(64, 48);
        QTest::newRow("grayscale") << EncodeJpeg(Quarters(48, 32, Colours), {false, true}) << QSize(48, 32);
    }

    void builtInJpegDecodesWhenFirstDrawn()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        TJPEGImage Loaded;
        Loaded.LoadFromData(bytes);

        TPicture Picture;
        Picture.SetBuiltInData(QStringLiteral("TJPEGImage"), bytes);
        const auto* Jpeg = dynamic_cast<const TJPEGImage*>(Picture.Graphic());
        QVERIFY(Jpeg);
        QCOMPARE(QSize(Picture.Width(), Picture.Height()), size);
        QCOMPARE(Jpeg->SourceComponents(), Loaded.SourceComponents());
        QCOMPARE(Jpeg->Progressive(), Loaded.Progressive());
        QCOMPARE(Picture.Data(), bytes);
        TPicture Copy;
        Copy.Assign(&Picture);

        const QImage Expected = DrawnOnto(Loaded, size.width() + 2, size.height() + 2, Qt::magenta, {1, 1});
        QCOMPARE(DrawnOnto(*Jpeg, size.width() + 2, size.height() + 2, Qt::magenta, {1, 1}), Expected);
        QCOMPARE(Jpeg->Image(), Loaded.Image());
        // The screen's own layout, which is drawn without a conversion.
        QCOMPARE(Jpeg->Image().format(), QImage::Format_RGB32);
        QCOMPARE(DrawnOnto(*Copy.Graphic(), size.width() + 2, size.height() + 2, Qt::magenta, {1, 1}), Expected);
    }

    // What the headers show is refused at once, as from any file; a fault further in, which the
    // program's own pictures cannot have, leaves a picture of the right size that draws nothing.
    void builtInJpegRefusesWhatItsHeadersShow_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray Jpeg = EncodeJpeg(Quarters(64, 64, {Qt::red, Qt::green, Qt::blue, Qt::white}));
        QTest::newRow("empty") << QByteArray() << "Fichier JPEG vide";
        QTest::newRow("png") << EncodePng(Filled(8, Qt::red))
                             << "Image JPEG invalide : Not a JPEG file: starts with 0x89 0x50";
        QTest::newRow("too large") << WithFrameSize(Jpeg, 20000, 8)
                                   << QString(TooLarge("JPEG", 20000, 8)).remove(QStringLiteral(" (fichier {file})"));
        QTest::newRow("truncated") << Jpeg.left(Jpeg.size() - 40) << QString();
    }

    void builtInJpegRefusesWhatItsHeadersShow()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        TJPEGImage Jpeg;
        QString Raised;
        try {
            Jpeg.LoadFromBuiltInData(bytes);
        } catch (const EInvalidGraphic& E) {
            Raised = E.Message();
        }
        QCOMPARE(Raised, message);
        if (!message.isEmpty())
            return;
        QCOMPARE(QSize(Jpeg.Width(), Jpeg.Height()), QSize(64, 64));
        QVERIFY(Jpeg.Image().isNull());
        const QImage Drawn = DrawnOnto(Jpeg, 64, 64, Qt::magenta);
        QCOMPARE(Drawn.pixel(10, 10), QColor(Qt::magenta).rgb());
        QCOMPARE(Drawn.pixel(50, 50), QColor(Qt::magenta).rgb());
    }

    // Every refused file leaves the picture as it was: same graphic, same size, same data.
    void refusedFilesLeavePictureUnchanged_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TErrorKind>("kind");
        QTest::addColumn<QString>("message");
        const QByteArray Jpeg = EncodeJpeg(Quarters(64, 64, {Qt::red, Qt::green, Qt::blue, Qt::white}));
        const auto Invalid = TErrorKind::InvalidGraphic;
        QTest::newRow("truncated jpeg") << "cut.jpg" << Jpeg.left(Jpeg.size() / 2) << Invalid
                                        << "Image JPEG invalide : Premature end of JPEG file (fichier {file})";
        QTest::newRow("zero-byte jpeg") << "empty.jpg" << QByteArray() << Invalid
                                        << "Fichier JPEG vide (fichier {file})";
        QTest::newRow("png named .jpg")
            << "renamed.jpg" << EncodePng(Filled(8, Qt::red)) << Invalid
            << "Image JPEG invalide : Not a JPEG file: starts with 0x89 0x50 (fichier {file})";
        QTest::newRow("absurd jpeg size")
            << "huge.jpg" << WithFrameSize(Jpeg, 60000, 60000) << Invalid << TooLarge("JPEG", 60000, 60000);
        QTest::newRow("jpeg too wide") << "wide.jpg" << WithFrameSize(Jpeg, 20000, 8) << Invalid
                                       << TooLarge("JPEG", 20000, 8);
        QTest::newRow("jpeg too many pixels")
            << "square.jpg" << WithFrameSize(Jpeg, 9000, 9000) << Invalid << TooLarge("JPEG", 9000, 9000);
        QTest::newRow("unknown extension")
            << "photo.gif" << Jpeg << Invalid << "Extension de fichier image inconnue (.gif)";
        QTest::newRow("no extension") << "photo" << Jpeg << Invalid << "Extension de fichier image inconnue (.)";
        QTest::newRow("bad bitmap") << "bad.bmp" << Jpeg << Invalid << "Image bitmap invalide (fichier {file})";
        QTest::newRow("bad png") << "bad.png" << Jpeg << Invalid << "Image PNG invalide (fichier {file})";
        QTest::newRow("not an icon") << "bad.ico" << Jpeg << Invalid
                                     << "Icône invalide : ce n'est pas un fichier icône (fichier {file})";
        QTest::newRow("icon entry outside file")
            << "cut.ico" << IcoFile({{16, Dib32(Filled(16, Qt::red))}, {32, Dib32(Filled(32, Qt::red))}}).chopped(100)
            << Invalid << "Icône invalide : image 2 hors du fichier (fichier {file})";
        QTest::newRow("missing file") << "" << QByteArray() << TErrorKind::StreamError
                                      << "Impossible d'ouvrir le fichier {file}";
    }

    void refusedFilesLeavePictureUnchanged()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(TErrorKind, kind);
        QFETCH(QString, message);
        const QString Path = name.isEmpty() ? FDir.filePath("absent.jpg") : Write(name, bytes);
        const QByteArray Original = EncodePng(Filled(5, Qt::darkCyan));
        TPicture Picture;
        Picture.LoadFromFile(Write(QStringLiteral("original.png"), Original));
        const TGraphic* Before = Picture.Graphic();

        QString Raised;
        try {
            Picture.LoadFromFile(Path);
        } catch (const EInvalidGraphic& E) {
            QVERIFY(kind == TErrorKind::InvalidGraphic);
            Raised = E.Message();
        } catch (const EStreamError& E) {
            QVERIFY(kind == TErrorKind::StreamError);
            Raised = E.Message();
        }
        // The path as the system writes it.
        QCOMPARE(Raised, QString(message).replace(QStringLiteral("{file}"), QDir::toNativeSeparators(Path)));
        QCOMPARE(Picture.Graphic(), Before);
        QCOMPARE(Picture.GraphicClassName(), QStringLiteral("TPngImage"));
        QCOMPARE(QSize(Picture.Width(), Picture.Height()), QSize(5, 5));
        QCOMPARE(Picture.Data(), Original);
    }

    void extensionChoosesKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("className");
        const QImage Image = Filled(16, Qt::gray);
        QTest::newRow("JPG") << "A.JPG" << EncodeJpeg(Image) << "TJPEGImage";
        QTest::newRow("jpeg") << "a.jpeg" << EncodeJpeg(Image) << "TJPEGImage";
        QTest::newRow("Png") << "a.Png" << EncodePng(Image) << "TPngImage";
        QTest::newRow("bmp") << "a.bmp" << EncodeBmp(Image) << "TBitmap";
        QTest::newRow("ICO") << "a.ICO" << IcoFile({{16, Dib32(Image)}}) << "TIcon";
    }

    void extensionChoosesKind()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, className);
        TPicture Picture;
        Picture.LoadFromFile(Write(name, bytes));
        QCOMPARE(Picture.GraphicClassName(), className);
        QCOMPARE(QSize(Picture.Width(), Picture.Height()), QSize(16, 16));
        QCOMPARE(Picture.Data(), bytes);
    }

    // The form-file form: class name plus data in, the same bytes back out.
    void dataRoundTrip_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QByteArray>("bytes");
        const QImage Image = Quarters(12, 10, {Qt::red, Qt::green, Qt::blue, Qt::white});
        QTest::newRow("TJPEGImage") << "TJPEGImage" << EncodeJpeg(Image);
        QTest::newRow("TPngImage") << "TPngImage" << EncodePng(Image);
        QTest::newRow("TBitmap") << "TBitmap" << EncodeBmp(Image);
        QTest::newRow("TIcon") << "TIcon" << IcoFile({{12, Dib32(Image)}});
    }

    void dataRoundTrip()
    {
        QFETCH(QString, className);
        QFETCH(QByteArray, bytes);
        TPicture Picture;
        Picture.SetData(className, bytes);
        QCOMPARE(Picture.GraphicClassName(), className);
        QCOMPARE(QSize(Picture.Width(), Picture.Height()), QSize(12, 10));
        QCOMPARE(Picture.Data(), bytes);

        QBuffer Stream;
        Stream.setData(bytes);
        Stream.open(QIODevice::ReadOnly);
        TPicture FromStream;
        FromStream.LoadFromStream(Stream, className);
        QCOMPARE(FromStream.GraphicClassName(), className);
        QCOMPARE(FromStream.Data(), bytes);

        QString Raised;
        try {
            Picture.SetData(QStringLiteral("TGIFImage"), bytes);
        } catch (const EInvalidGraphic& E) {
            Raised = E.Message();
        }
        QCOMPARE(Raised, QStringLiteral("Classe de graphique inconnue : TGIFImage"));
        QCOMPARE(Picture.GraphicClassName(), className);

        Picture.SetData(QString(), QByteArray());
        QVERIFY(Picture.Empty());
    }

    void emptyPictureIsZeroByZero()
    {
        TPicture Picture;
        QVERIFY(Picture.Empty());
        QCOMPARE(QSize(Picture.Width(), Picture.Height()), QSize(0, 0));
        QCOMPARE(Picture.GraphicClassName(), QString());
        QVERIFY(Picture.Data().isEmpty());
    }

    void assignCopiesIndependently()
    {
        const QByteArray Jpeg = EncodeJpeg(Filled(20, Qt::red));
        TPicture Source;
        Source.SetData(QStringLiteral("TJPEGImage"), Jpeg);
        TPicture Copy;
        Copy.Assign(&Source);
        QVERIFY(Copy.Graphic() && Copy.Graphic() != Source.Graphic());
        QCOMPARE(Copy.Data(), Jpeg);

        Source.SetData(QStringLiteral("TPngImage"), EncodePng(Filled(7, Qt::blue)));
        Source.Assign(nullptr);
        QVERIFY(Source.Empty());
        QCOMPARE(QSize(Source.Width(), Source.Height()), QSize(0, 0));
        QCOMPARE(Copy.GraphicClassName(), QStringLiteral("TJPEGImage"));
        QCOMPARE(QSize(Copy.Width(), Copy.Height()), QSize(20, 20));
        QCOMPARE(Copy.Data(), Jpeg);
        const QImage Drawn = DrawnOnto(*Copy.Graphic(), 20, 20, Qt::white);
        QVERIFY2(Near(Drawn.pixel(10, 10), Qt::red, 8), qPrintable(Describe(Drawn.pixel(10, 10))));

        Copy.Assign(&Source);
        QVERIFY(Copy.Empty());
    }

    // The bottom-left pixel's colour is see-through wherever it appears, and only when asked.
    void bitmapTransparency_data()
    {
        QTest::addColumn<QColor>("key");
        QTest::addColumn<bool>("transparent");
        QTest::newRow("magenta key, transparent") << QColor(Qt::magenta) << true;
        QTest::newRow("blue key, transparent") << QColor(Qt::blue) << true;
        QTest::newRow("magenta key, opaque") << QColor(Qt::magenta) << false;
    }

    void bitmapTransparency()
    {
        QFETCH(QColor, key);
        QFETCH(bool, transparent);
        QImage Image(6, 4, QImage::Format_RGB32);
        Image.fill(Qt::blue);
        for (int X = 0; X < 6; X += 2)
            Image.setPixel(X, 1, QColor(Qt::magenta).rgb());
        Image.setPixel(0, 3, key.rgb());
        TPicture Picture;
        Picture.LoadFromFile(Write(QStringLiteral("mask.bmp"), EncodeBmp(Image)));
        Picture.Graphic()->SetTransparent(transparent);

        const QColor Background(Qt::yellow);
        const QPoint At(3, 2);
        const QImage Drawn = DrawnOnto(*Picture.Graphic(), 12, 8, Background, At);
        for (int Y = 0; Y < Drawn.height(); ++Y)
            for (int X = 0; X < Drawn.width(); ++X) {
                const QPoint Source = QPoint(X, Y) - At;
                QRgb Expected = Background.rgb();
                if (Image.rect().contains(Source) && !(transparent && Image.pixel(Source) == key.rgb()))
                    Expected = Image.pixel(Source);
                QVERIFY2(Drawn.pixel(X, Y) == Expected,
                         qPrintable(QStringLiteral("at %1,%2: %3").arg(X).arg(Y).arg(Describe(Drawn.pixel(X, Y)))));
            }
    }

    void iconReportsLargeSizeElseLargest_data()
    {
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<int>("reported");
        QTest::newRow("72 48 32 16") << QList<int> {72, 48, 32, 16} << 32;
        QTest::newRow("48 16") << QList<int> {48, 16} << 48;
        QTest::newRow("16 64") << QList<int> {16, 64} << 64;
        QTest::newRow("16 only") << QList<int> {16} << 16;
    }

    void iconReportsLargeSizeElseLargest()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(int, reported);
        QList<std::pair<int, QByteArray>> Images;
        for (int Size : sizes)
            Images.append({Size, Dib32(Filled(Size, Qt::green))});
        TIcon Icon;
        Icon.LoadFromData(IcoFile(Images));
        QCOMPARE(Icon.ImageCount(), sizes.size());
        QCOMPARE(QSize(Icon.Width(), Icon.Height()), QSize(reported, reported));
    }

    void iconKeepsEveryImageAndDrawsWithAlpha()
    {
        const QByteArray Bytes = FourSizeIcon();
        TPicture Picture;
        Picture.LoadFromFile(Write(QStringLiteral("four.ico"), Bytes));
        const auto* Icon = dynamic_cast<const TIcon*>(Picture.Graphic());
        QVERIFY(Icon);
        QCOMPARE(QSize(Picture.Width(), Picture.Height()), QSize(32, 32));
        QCOMPARE(Picture.Data(), Bytes);
        QCOMPARE(Icon->ImageCount(), 4);
        const QList<int> Sizes {72, 48, 32, 16};
        for (int I = 0; I < 4; ++I)
            QCOMPARE(Icon->ImageAt(I).size(), QSize(Sizes[I], Sizes[I]));

        const QImage Drawn = DrawnOnto(*Icon, 40, 40, Qt::white);
        QVERIFY2(Near(Drawn.pixel(4, 4), QColor(127, 127, 255), 2), qPrintable(Describe(Drawn.pixel(4, 4))));
        QCOMPARE(Drawn.pixel(28, 4), QColor(Qt::blue).rgb());
        QCOMPARE(Drawn.pixel(4, 28), QColor(Qt::blue).rgb());
        QCOMPARE(Drawn.pixel(36, 36), QColor(Qt::white).rgb());

        // The four-bit image: its mask hides the top-left quarter.
        const QImage Small = Icon->ImageForSize(16);
        QCOMPARE(Small.size(), QSize(16, 16));
        QCOMPARE(qAlpha(Small.pixel(3, 3)), 0);
        QCOMPARE(Small.pixel(3, 12), qRgb(255, 255, 0));
        QCOMPARE(Small.pixel(12, 3), qRgb(255, 255, 0));
        QCOMPARE(Icon->ImageForSize(72).pixel(36, 36), QColor(Qt::red).rgb());
        QCOMPARE(Icon->ImageForSize(40).size(), QSize(48, 48));
        QCOMPARE(Icon->ImageForSize(100).size(), QSize(72, 72));
    }

    // Images of one size: a larger picture is cut from its top-left, a smaller one padded with
    // nothing; an index out of range draws nothing.
    void imageListHoldsImagesOfOneSize()
    {
        TImageList List(nullptr);
        List.SetWidth(4);
        List.SetHeight(3);
        TPicture Wide;
        Wide.SetData(QStringLiteral("TPngImage"), EncodePng(Filled(6, 2, Qt::red)));
        TPicture Narrow;
        Narrow.SetData(QStringLiteral("TPngImage"), EncodePng(Filled(2, 3, Qt::blue)));
        QCOMPARE(List.Add(&Wide), 0);
        QCOMPARE(List.Add(&Narrow), 1);
        QCOMPARE(List.Count(), 2);

        const QImage Drawn = DrawnWith(12, 5, [&](TCanvas& Canvas) {
            List.Draw(&Canvas, 1, 1, 0);
            List.Draw(&Canvas, 6, 1, 1);
            List.Draw(&Canvas, 0, 0, 2);
            List.Draw(&Canvas, 0, 0, -1);
        });
        QCOMPARE(Rows(Drawn),
                 QStringList({"wwwwwwwwwwww", "wrrrrwbbwwww", "wrrrrwbbwwww", "wwwwwwbbwwww", "wwwwwwwwwwww"}));

        // A new size empties the list, as the window library's does; a size below 1 is refused.
        List.SetWidth(0);
        QCOMPARE(List.Count(), 2);
        List.SetHeight(5);
        QCOMPARE(List.Count(), 0);
    }

    void imageListDrawsGreyedWhenDisabled()
    {
        TImageList List(nullptr);
        List.SetWidth(2);
        List.SetHeight(2);
        TPicture Red;
        Red.SetData(QStringLiteral("TPngImage"), EncodePng(Filled(2, 2, Qt::red)));
        List.Add(&Red);
        const QImage Drawn = DrawnWith(2, 2, [&](TCanvas& Canvas) { List.Draw(&Canvas, 0, 0, 0, false); });
        const QRgb Pixel = Drawn.pixel(1, 1);
        QVERIFY2(qRed(Pixel) == qGreen(Pixel) && qGreen(Pixel) == qBlue(Pixel), qPrintable(Describe(Pixel)));
        QVERIFY2(qRed(Pixel) > 100 && qRed(Pixel) < 255, qPrintable(Describe(Pixel)));
    }

    // The strip a form file stores gives back the same images.
    void imageListStripRoundTrip()
    {
        TImageList List(nullptr);
        List.SetWidth(3);
        List.SetHeight(2);
        for (const QColor Colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
            TPicture Picture;
            Picture.SetData(QStringLiteral("TPngImage"), EncodePng(Filled(3, 2, Colour)));
            List.Add(&Picture);
        }
        QCOMPARE(QSize(List.Images()->Width(), List.Images()->Height()), QSize(9, 2));
        TImageList Copy(nullptr);
        Copy.SetWidth(3);
        Copy.SetHeight(2);
        Copy.SetImages(List.Images());
        QCOMPARE(Copy.Count(), 3);
        const auto Draw = [](const TImageList& Images) {
            return DrawnWith(9, 2, [&](TCanvas& Canvas) {
                for (int I = 0; I < Images.Count(); ++I)
                    Images.Draw(&Canvas, 3 * I, 0, I);
            });
        };
        QCOMPARE(Rows(Draw(Copy)), QStringList({"rrrgggbbb", "rrrgggbbb"}));
        QCOMPARE(Draw(Copy), Draw(List));
        TImageList Empty(nullptr);
        QVERIFY(Empty.Images()->Empty());
    }

    // Scans are counted from the markers, before anything is decoded; a segment's content is
    // skipped, whatever bytes it holds.
    void jpegScansAreCountedFromTheMarkers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("scans");
        const QImage Image = Quarters(48, 40, {Qt::red, Qt::green, Qt::blue, Qt::white});
        const QByteArray Baseline = EncodeJpeg(Image);
        QTest::newRow("baseline") << Baseline << 1;
        QTest::newRow("progressive colour") << EncodeJpeg(Image, {.Progressive = true}) << 10;
        QTest::newRow("progressive grey") << EncodeJpeg(Image, {.Progressive = true, .Grayscale = true}) << 6;
        // An application segment holding a start-of-scan marker, as a thumbnail would.
        QByteArray WithSegment = Baseline;
        WithSegment.insert(2, QByteArray("\xFF\xE5\x00\x08\xFF\xDA\x00\x02\xFF\xDA", 10));
        QTest::newRow("marker inside a segment") << WithSegment << 1;
        QTest::newRow("cut in a segment length") << Baseline.left(5) << 0;
        QTest::newRow("nothing after the start") << Baseline.left(2) << 0;
    }
    void jpegScansAreCountedFromTheMarkers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, scans);
        QCOMPARE(TJPEGImage::CountScans(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size()), scans);
    }

    // Entries that point at the same image share it: it is decoded once, and drawn from one copy.
    void iconEntriesSharingAnImageDecodeItOnce()
    {
        QByteArray Bytes = IcoFile({{32, Dib32(Filled(32, Qt::green))}, {16, Dib32(Filled(16, Qt::red))}});
        // A third entry, the first's twin, added to the directory.
        Bytes[4] = 3;
        for (int Entry = 0; Entry < 2; ++Entry)
            qToLittleEndian(qFromLittleEndian<quint32>(Bytes.constData() + 6 + 16 * Entry + 12) + 16,
                            Bytes.data() + 6 + 16 * Entry + 12);
        QByteArray Twin = Bytes.mid(6, 16);
        Bytes.insert(6 + 32, Twin);
        TIcon Icon;
        Icon.LoadFromData(Bytes);
        QCOMPARE(Icon.ImageCount(), 3);
        QCOMPARE(Icon.ImageAt(2).size(), QSize(32, 32));
        QCOMPARE(Icon.ImageAt(2).cacheKey(), Icon.ImageAt(0).cacheKey());
        QVERIFY(Icon.ImageAt(1).cacheKey() != Icon.ImageAt(0).cacheKey());
        QCOMPARE(Icon.ImageAt(1).pixel(8, 8), QColor(Qt::red).rgb());
    }
};

ORVALUNE_TEST_MAIN(TestGraphics)
#include "tst_graphics.moc"
