#include "tests/support/HostileInputs.h"
#include "tests/support/JpegEncoder.h"
#include <QBuffer>
#include <QImage>
#include <QtEndian>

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
