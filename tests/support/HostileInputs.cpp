#include "tests/support/HostileInputs.h"
#include "tests/support/JpegEncoder.h"
#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <algorithm>

namespace HostileInputs {

namespace {

const QString FormHead = QStringLiteral("object Fiche: TForm\n  Caption = 'Fiche'\n");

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

QByteArray Encoded(const QImage& Image, const char* Format)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, Format);
    return Bytes;
}

QByteArray IconOf(const QList<QByteArray>& Images, int Entries)
{
    QByteArray Out;
    Append16(Out, 0);
    Append16(Out, 1);
    Append16(Out, quint16(Entries));
    quint32 Offset = quint32(6 + 16 * Entries);
    QList<quint32> Offsets;
    for (const QByteArray& Image : Images) {
        Offsets << Offset;
        Offset += quint32(Image.size());
    }
    for (int I = 0; I < Entries; ++I) {
        const int Which = I % int(Images.size());
        Out.append(4, '\0');
        Append16(Out, 1);
        Append16(Out, 32);
        Append32(Out, quint32(Images[Which].size()));
        Append32(Out, Offsets[Which]);
    }
    for (const QByteArray& Image : Images)
        Out += Image;
    return Out;
}

}

QString NestedForm(int Depth, bool WithPictures)
{
    const QString Picture = WithPictures ? QStringLiteral("    Picture = TBitmap {")
                                               + QString::fromLatin1(SmallBitmap().toHex()) + QStringLiteral("}\n")
                                         : QString();
    QString Text = FormHead;
    Text.reserve(Depth * (40 + Picture.size()));
    for (int I = 0; I < Depth; ++I)
        Text += QStringLiteral("  object I%1: TImage\n").arg(I) + (WithPictures ? Picture : QString());
    for (int I = 0; I < Depth; ++I)
        Text += QStringLiteral("  end\n");
    return Text + QStringLiteral("end\n");
}

QString SiblingForm(int Count)
{
    QString Text = FormHead;
    Text.reserve(Count * 48);
    for (int I = 0; I < Count; ++I)
        Text += QStringLiteral("  object I%1: TImage\n    Left = %2\n  end\n").arg(I).arg(I % 1000);
    return Text + QStringLiteral("end\n");
}

QString LabelForm(const QString& Lines)
{
    return FormHead + QStringLiteral("  object L: TLabel\n    Caption = 'Texte'\n") + Lines
           + QStringLiteral("\n  end\nend\n");
}

QString PictureFileForm(const QString& Path)
{
    QString Quoted = Path;
    Quoted.replace(u'\'', QStringLiteral("''"));
    return FormHead + QStringLiteral("  object I: TImage\n    Picture = TBitmap '") + Quoted
           + QStringLiteral("'\n  end\nend\n");
}

QByteArray SmallBitmap()
{
    QImage Image(4, 4, QImage::Format_RGB32);
    Image.fill(Qt::red);
    return Encoded(Image, "BMP");
}

QByteArray TallBitmap()
{
    QByteArray Out("BM");
    Append32(Out, 80);
    Append32(Out, 0);
    Append32(Out, 62); // the pixels follow the two colours
    Append32(Out, 40);
    Append32(Out, 14);
    Append32(Out, 2097166);
    Append16(Out, 1);
    Append16(Out, 1); // one bit per pixel
    Append32(Out, 0);
    Append32(Out, 0);
    Append32(Out, 2835);
    Append32(Out, 2835);
    Append32(Out, 2);
    Append32(Out, 0);
    Append32(Out, 0x00000000);
    Append32(Out, 0x00ffffff);
    return Out + QByteArray(80 - Out.size(), '\x55');
}

QByteArray PngClaiming(quint32 Width, quint32 Height)
{
    QByteArray Png = PlainPng(1);
    // The header chunk is the first: 8 bytes of signature, 8 of chunk length and type.
    qToBigEndian(Width, Png.data() + 16);
    qToBigEndian(Height, Png.data() + 20);
    // Its check value covers the type and the data.
    quint32 Crc = 0xffffffffu;
    for (int I = 12; I < 29; ++I) {
        Crc ^= quint8(Png[I]);
        for (int Bit = 0; Bit < 8; ++Bit)
            Crc = (Crc >> 1) ^ (0xedb88320u & (0u - (Crc & 1u)));
    }
    qToBigEndian(~Crc, Png.data() + 29);
    return Png;
}

QByteArray PngChunk(const char* Type, const QByteArray& Data, qint64 Claimed)
{
    QByteArray Out(4, '\0');
    qToBigEndian(quint32(Claimed < 0 ? Data.size() : Claimed), Out.data());
    const QByteArray Checked = QByteArray(Type, 4) + Data;
    Out += Checked;
    quint32 Crc = 0xffffffffu;
    for (const char Byte : Checked) {
        Crc ^= quint8(Byte);
        for (int Bit = 0; Bit < 8; ++Bit)
            Crc = (Crc >> 1) ^ (0xedb88320u & (0u - (Crc & 1u)));
    }
    char Check[4];
    qToBigEndian(~Crc, Check);
    return Out.append(Check, 4);
}

QByteArray PngStart(quint32 Width, quint32 Height, int Depth, int ColourType, bool Interlaced)
{
    QByteArray Header(13, '\0');
    qToBigEndian(Width, Header.data());
    qToBigEndian(Height, Header.data() + 4);
    Header[8] = char(Depth);
    Header[9] = char(ColourType);
    Header[12] = char(Interlaced ? 1 : 0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", Header);
}

namespace {
// A zlib stream of what Data compresses to, as PNG chunks hold it.
QByteArray Zlib(const QByteArray& Data)
{
    return qCompress(Data, 9).mid(4); // qCompress puts the length first
}

QByteArray OnePixelEnd()
{
    return PngChunk("IDAT", Zlib(QByteArray(5, '\0'))) + PngChunk("IEND", {});
}
}

QByteArray PngOfKind(int Width, int Height, int Depth, int ColourType, bool Interlaced, const QByteArray& Palette,
                     const QByteArray& Transparency)
{
    const int Channels = ColourType == 2 ? 3 : ColourType == 4 ? 2 : ColourType == 6 ? 4 : 1;
    const int Colours = int(Palette.size() / 3);
    const auto Sample = [&](int X, int Y, int Channel) {
        const quint32 Mixed = (quint32(X) * 2654435761u) ^ (quint32(Y) * 40503u) ^ (quint32(Channel) * 977u);
        const quint32 Value = (Mixed >> 7) ^ (Mixed >> 19);
        return ColourType == 3 ? Value % quint32(Colours) : Value & ((1u << Depth) - 1u);
    };
    // One filter byte (none) before each row, samples packed from the high bits.
    const auto Rows = [&](int X0, int Y0, int DX, int DY) {
        QByteArray Out;
        for (int Y = Y0; Y < Height; Y += DY) {
            Out.append('\0');
            quint32 Bits = 0;
            int Held = 0;
            for (int X = X0; X < Width; X += DX)
                for (int Channel = 0; Channel < Channels; ++Channel) {
                    Bits = (Bits << Depth) | Sample(X, Y, Channel);
                    for (Held += Depth; Held >= 8; Held -= 8)
                        Out.append(char(Bits >> (Held - 8)));
                }
            if (Held > 0)
                Out.append(char(Bits << (8 - Held)));
        }
        return Out;
    };
    QByteArray Raw;
    if (!Interlaced) {
        Raw = Rows(0, 0, 1, 1);
    } else {
        static const int Passes[7][4]
            = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& Pass : Passes)
            if (Pass[0] < Width && Pass[1] < Height) // an empty pass has no rows at all
                Raw += Rows(Pass[0], Pass[1], Pass[2], Pass[3]);
    }
    QByteArray Png = PngStart(quint32(Width), quint32(Height), Depth, ColourType, Interlaced);
    if (!Palette.isEmpty())
        Png += PngChunk("PLTE", Palette);
    if (!Transparency.isEmpty())
        Png += PngChunk("tRNS", Transparency);
    return Png + PngChunk("IDAT", Zlib(Raw)) + PngChunk("IEND", {});
}

QByteArray PngChunkClaiming(const char* Type, quint32 Claimed)
{
    return PngStart(1, 1) + PngChunk(Type, QByteArray("k\0v", 3), Claimed);
}

QByteArray PngCompressedChunk(const char* Type, qint64 Inflated)
{
    const QByteArray Compressed = Zlib(QByteArray(Inflated, 'x'));
    // Keyword, then what each kind puts between it and the compressed data.
    const QByteArray Head = qstrcmp(Type, "iTXt") == 0 ? QByteArray("k\0\1\0\0\0", 6) : QByteArray("k\0\0", 3);
    return PngStart(1, 1) + PngChunk(Type, Head + Compressed) + OnePixelEnd();
}

QByteArray PngWithTexts(int Count, int Size)
{
    QByteArray Out = PngStart(1, 1);
    const QByteArray Text = PngChunk("tEXt", QByteArray("k\0", 2) + QByteArray(Size, 'v'));
    Out.reserve(Out.size() + qsizetype(Count) * Text.size() + 64);
    for (int I = 0; I < Count; ++I)
        Out += Text;
    return Out + OnePixelEnd();
}

QByteArray PngWithoutPixels(quint32 Width, quint32 Height, int Depth, int ColourType, bool Interlaced)
{
    return PngStart(Width, Height, Depth, ColourType, Interlaced) + PngChunk("IDAT", QByteArray("\x78\x9c\0\0", 4));
}

QByteArray IconHolding(const QByteArray& Image)
{
    return IconOf({Image}, 1);
}

QString HexPictureForm(qint64 Bytes)
{
    QString Text = FormHead + QStringLiteral("  object I: TImage\n    Picture = TBitmap {");
    Text.reserve(Text.size() + Bytes * 2 + Bytes / 32 * 7 + 32);
    for (qint64 At = 0; At < Bytes; At += 32)
        Text += QStringLiteral("\n      ") + QString(2 * std::min<qint64>(32, Bytes - At), u'0');
    return Text + QStringLiteral("}\n  end\nend\n");
}

QString FloodedForm(qint64 Lines, const QString& Line)
{
    QString Text;
    Text.reserve((Line.size() + 1) * Lines + FormHead.size() + 8);
    for (qint64 I = 0; I < Lines; ++I)
        Text += Line + u'\n';
    return Text + FormHead + QStringLiteral("end\n");
}

QByteArray PlainPng(int Side, int Shade)
{
    QImage Image(Side, Side, QImage::Format_ARGB32);
    Image.fill(qRgba(Shade, 255 - Shade, 128, 255));
    return Encoded(Image, "PNG");
}

QByteArray IconOfOneImage(int Entries, int Side)
{
    return IconOf({PlainPng(Side)}, Entries);
}

QByteArray IconOfDistinctImages(int Count, int Side)
{
    QList<QByteArray> Images;
    for (int I = 0; I < Count; ++I)
        Images << PlainPng(Side, I % 256);
    return IconOf(Images, Count);
}

QByteArray ManyScanJpeg(int Width, int Height, int Scans)
{
    QImage Image(Width, Height, QImage::Format_RGB32);
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            Image.setPixel(X, Y, qRgb(X * 7 & 255, Y * 5 & 255, (X ^ Y) & 255));
    TJpegOptions Options;
    Options.Scans = Scans;
    return EncodeJpeg(Image, Options);
}

QByteArray WithFrameSize(QByteArray Jpeg, quint16 Width, quint16 Height)
{
    for (const char Kind : {'\xC0', '\xC2'}) {
        const qsizetype Frame = Jpeg.indexOf(QByteArray("\xFF", 1) + Kind);
        if (Frame > 0) {
            qToBigEndian(Height, Jpeg.data() + Frame + 5);
            qToBigEndian(Width, Jpeg.data() + Frame + 7);
            break;
        }
    }
    return Jpeg;
}

}
