// Writes the fuzzers' seed files and the small reproducers of the faults they must never find
// again into <folder>/<target>/. Large reproducers are not written: the hostile-input test makes
// them on the spot.
#include "platform/core/Limits.h"
#include "tests/support/HostileInputs.h"
#include "tests/support/JarMaker.h"
#include "tests/support/JpegEncoder.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

QString Root;

void Put(const char* Target, const char* Name, const QByteArray& Bytes)
{
    const QString folder = Root + u'/' + QLatin1String(Target);
    QDir().mkpath(folder);
    QFile file(folder + u'/' + QLatin1String(Name));
    if (!file.open(QIODevice::WriteOnly) || file.write(Bytes) != Bytes.size())
        std::fprintf(stderr, "cannot write %s/%s\n", Target, Name);
}

QByteArray Encoded(const QImage& Image, const char* Format)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, Format);
    return Bytes;
}

QImage Picture(int Width, int Height)
{
    QImage Image(Width, Height, QImage::Format_ARGB32);
    Image.fill(Qt::transparent);
    QPainter Painter(&Image);
    Painter.fillRect(0, 0, Width / 2, Height, QColor(200, 30, 30));
    Painter.fillRect(Width / 2, Height / 2, Width - Width / 2, Height - Height / 2, QColor(20, 90, 200, 128));
    return Image;
}

void Append16(QByteArray& Out, quint16 Value)
{
    Out.append(char(Value & 0xff)).append(char(Value >> 8));
}

void Append32(QByteArray& Out, quint32 Value)
{
    Append16(Out, quint16(Value & 0xffff));
    Append16(Out, quint16(Value >> 16));
}

// An icon of these images, each in its directory entry, PNG or device-independent as given.
QByteArray Icon(const QList<QByteArray>& Images)
{
    QByteArray Out;
    Append16(Out, 0);
    Append16(Out, 1);
    Append16(Out, quint16(Images.size()));
    quint32 Offset = quint32(6 + 16 * Images.size());
    for (const QByteArray& Image : Images) {
        Out.append(4, '\0');
        Append16(Out, 1);
        Append16(Out, 32);
        Append32(Out, quint32(Image.size()));
        Append32(Out, Offset);
        Offset += quint32(Image.size());
    }
    for (const QByteArray& Image : Images)
        Out += Image;
    return Out;
}

// A 16 x 16 image of 32 bits with its mask, as icons store them: the bitmap without its file
// header, twice as high as the image.
QByteArray Dib32()
{
    const QImage Image = Picture(16, 16);
    QByteArray Out;
    Append32(Out, 40);
    Append32(Out, 16);
    Append32(Out, 32);
    Append16(Out, 1);
    Append16(Out, 32);
    Out.append(24, '\0');
    for (int Y = 15; Y >= 0; --Y)
        for (int X = 0; X < 16; ++X) {
            const QRgb P = Image.pixel(X, Y);
            Out.append(char(qBlue(P))).append(char(qGreen(P))).append(char(qRed(P))).append(char(qAlpha(P)));
        }
    return Out + QByteArray(16 * 4, '\0');
}

// A 4096 x 4096 one-bit PNG: the largest picture allowed, in a few kilobytes.
QByteArray LargestPng(bool Set)
{
    QImage Image(4096, 4096, QImage::Format_Mono);
    Image.fill(Set ? 1 : 0);
    return Encoded(Image, "PNG");
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    Root = QString::fromLocal8Bit(argv[1]);
    using namespace HostileInputs;

    const QByteArray Bitmap = Encoded(Picture(8, 6).convertToFormat(QImage::Format_RGB888), "BMP");
    Put("fuzz_formfile", "seed-controls.txt",
        QStringLiteral("object Fiche: TForm\n"
                       "  Left = 10\n  Top = 20\n  BorderStyle = bsNone\n  Caption = 'Fen'#234'tre'#10'l''autre'\n"
                       "  ClientHeight = 120\n  ClientWidth = 200\n  Color = clBlack\n"
                       "  Font.Height = -11\n  Font.Name = 'Tahoma'\n  Font.Style = [fsBold, fsItalic]\n"
                       "  Position = poScreenCenter\n"
                       "  object Image1: TImage\n    Left = 4\n    Top = 4\n    AutoSize = True\n"
                       "    Transparent = True\n    Picture = TBitmap {%1}\n  end\n"
                       "  object Label1: TLabel\n    Left = 8\n    Caption = 'Texte'\n    ParentFont = False\n"
                       "    Font.Color = clRed\n    WordWrap = True\n  end\n"
                       "  object Edit1: TEdit\n    Left = 8\n    Top = 40\n    Width = 100\n    Text = 'abc'\n  end\n"
                       "  object SpeedButton1: TSpeedButton\n    Left = 8\n    Top = 70\n    Flat = True\n"
                       "    Glyph = TBitmap {%1}\n  end\n"
                       "  object OpenDialog1: TOpenDialog\n    Filter = 'Cartes|*.bsp'\n    Title = 'Ouvrir'\n  end\n"
                       "end\n")
            .arg(QString::fromLatin1(Bitmap.toHex()))
            .toUtf8());
    Put("fuzz_formfile", "repro-nested-objects.txt", NestedForm(Limits::FormDepth + 1, false).toUtf8());
    Put("fuzz_formfile", "repro-nested-pictures.txt", NestedForm(Limits::FormDepth + 1, true).toUtf8());
    Put("fuzz_formfile", "repro-lowest-values.txt",
        LabelForm(QStringLiteral("Left = -2147483648\n    Top = -2147483648\n    ParentFont = False\n"
                                 "    Font.Height = -2147483648"))
            .toUtf8());
    Put("fuzz_formfile", "repro-highest-values.txt",
        LabelForm(QStringLiteral("AutoSize = False\n    Left = 2147483647\n    Top = 2147483647\n"
                                 "    Width = 2147483647\n    Height = 2147483647\n    ParentFont = False\n"
                                 "    Font.Height = 2147483647"))
            .toUtf8());
    Put("fuzz_formfile", "repro-picture-dev-zero.txt", PictureFileForm(QStringLiteral("/dev/zero")).toUtf8());
    Put("fuzz_formfile", "repro-hex-picture.txt", HexPictureForm(4096).toUtf8());
    Put("fuzz_formfile", "repro-hex-odd-digits.txt",
        "object Fiche: TForm\n  object I: TImage\n    Picture = TBitmap {424D0}\n  end\nend\n");
    Put("fuzz_formfile", "repro-blank-lines.txt", FloodedForm(2000, QString()).toUtf8());
    Put("fuzz_formfile", "repro-comment-lines.txt", FloodedForm(500, QStringLiteral("// remarque")).toUtf8());

    const QImage Photo = Picture(24, 16);
    Put("fuzz_jpeg", "seed-baseline.jpg", EncodeJpeg(Photo));
    Put("fuzz_jpeg", "seed-progressive.jpg", EncodeJpeg(Photo, {.Progressive = true, .Quality = 80}));
    Put("fuzz_jpeg", "seed-grey.jpg", EncodeJpeg(Photo, {.Progressive = true, .Grayscale = true}));
    Put("fuzz_jpeg", "repro-2090-scans.jpg", ManyScanJpeg(8, 8, 2090));
    Put("fuzz_jpeg", "repro-scans-by-pixels.jpg", WithFrameSize(ManyScanJpeg(8, 8, 30), 4096, 4096));
    Put("fuzz_jpeg", "repro-huge-frame.jpg", WithFrameSize(EncodeJpeg(Photo), 65500, 65500));

    Put("fuzz_bitmap", "seed-24bit.bmp", Bitmap);
    Put("fuzz_bitmap", "seed-8bit.bmp", Encoded(Picture(8, 6).convertToFormat(QImage::Format_Indexed8), "BMP"));
    Put("fuzz_bitmap", "seed-32bit.bmp", Encoded(Picture(8, 6), "BMP"));
    Put("fuzz_bitmap", "repro-14x2097166.bmp", TallBitmap());

    Put("fuzz_png", "seed-alpha.png", Encoded(Picture(8, 6), "PNG"));
    Put("fuzz_png", "seed-grey.png", Encoded(Picture(8, 6).convertToFormat(QImage::Format_Grayscale8), "PNG"));
    Put("fuzz_png", "repro-100000x100000.png", PngClaiming(100000, 100000));
    Put("fuzz_png", "seed-palette-interlaced.png",
        PngOfKind(9, 7, 4, 3, true, QByteArray("\0\0\0\xff\0\0\0\xff\0\0\0\xff", 12), QByteArray("\x80", 1)));
    Put("fuzz_png", "seed-grey16-interlaced.png", PngOfKind(9, 7, 16, 0, true));
    Put("fuzz_png", "seed-rgb-transparent.png", PngOfKind(9, 7, 8, 2, false, {}, QByteArray("\0\0\0\x07\0\x0f", 6)));
    Put("fuzz_png", "repro-text-claiming-2GiB.png", PngChunkClaiming("tEXt", 0x7fffffff));
    Put("fuzz_png", "repro-ztxt-claiming-2GiB.png", PngChunkClaiming("zTXt", 0x7fffffff));
    Put("fuzz_png", "repro-iccp-claiming-2GiB.png", PngChunkClaiming("iCCP", 0x7fffffff));
    Put("fuzz_png", "repro-unknown-claiming-1.2GiB.png", PngChunkClaiming("zzZz", 0x4ccccccd));
    Put("fuzz_png", "repro-ztxt-inflating-1MiB.png", PngCompressedChunk("zTXt", 1 << 20));
    Put("fuzz_png", "repro-16384x1024-64bit-no-data.png", PngWithoutPixels(16384, 1024, 16, 6, false));
    Put("fuzz_png", "repro-4096x4096-48bit-interlaced-no-data.png", PngWithoutPixels(4096, 4096, 16, 2, true));

    Put("fuzz_icon", "seed-dib-and-png.ico", Icon({Dib32(), Encoded(Picture(32, 32), "PNG")}));
    Put("fuzz_icon", "repro-one-image-1000-entries.ico", IconOfOneImage(1000, 1024));
    Put("fuzz_icon", "repro-beyond-the-pixels.ico", Icon({LargestPng(false), LargestPng(true)}));
    Put("fuzz_icon", "repro-png-text-claiming-2GiB.ico", IconHolding(PngChunkClaiming("tEXt", 0x7fffffff)));

    Put("fuzz_store", "seed-values.txt",
        "# Valeurs d'une cl\xc3\xa9 : nom=type:donn\xc3\xa9"
        "e, une par ligne\n"
        "vmex_path=REG_SZ:/opt/vmex/vmex.jar\n"
        "autre=REG_EXPAND_SZ:%HOME%\\\\x\\n\\0fin\n"
        "nombre=REG_DWORD:0x0000002a\n"
        "octets=REG_BINARY:00,01,ff\n"
        "\\x23di\\x3ese=REG_SZ:\\u00e9\\ud800\n");
    Put("fuzz_store", "seed-crlf.txt", "vmex_path=REG_SZ:C:\\\\vmex\\\\vmex.jar\r\nVMEX_PATH=REG_NONE:\r\n");

    const auto jar = [](bool Deflated, bool Zip64, const QByteArray& Before) {
        JarMaker::TArchive archive;
        archive.Entries.push_back({"META-INF/MANIFEST.MF", JarMaker::Manifest("org.carte.Principale"), Deflated});
        archive.Entries.push_back({"org/carte/Principale.class", JarMaker::ClassHead(66), Deflated});
        archive.Zip64 = Zip64;
        archive.Before = Before;
        return JarMaker::Zip(archive);
    };
    Put("fuzz_jar", "seed-deflated.jar", jar(true, false, {}));
    Put("fuzz_jar", "seed-stored.jar", jar(false, false, {}));
    Put("fuzz_jar", "seed-zip64-after-a-stub.jar", jar(true, true, "#!/bin/sh\nexec java -jar \"$0\" \"$@\"\n"));
    Put("fuzz_jar", "repro-manifest-claiming-1GiB.jar", JarMaker::ClaimingManifest(quint64(1) << 30));
    Put("fuzz_jar", "repro-manifest-inflating-4MiB.jar", JarMaker::InflatingManifest(qint64(4) << 20));
    Put("fuzz_journal", "seed-journal.txt",
        "# Orvalune : fichiers mis de c\xc3\xb4t\xc3\xa9\n"
        "/cartes/niveau_d.vmf\t/cartes/niveau_d.vmf.orvalune-0123abcd\n"
        "/cartes/nom\\tà\\nlignes\\\\_d.vmf\t/cartes/nom\\tà\\nlignes\\\\_d.vmf.orvalune-ffff0000\n"
        "C:/cartes/carte_d.vmf\tC:/cartes/carte_d.vmf.orvalune-89abcdef\n");
    Put("fuzz_journal", "seed-foreign.txt",
        "/a\t/b\nrelatif\trelatif.orvalune-00000000\n/x\t/x.orvalune-0000000G\n\t\n\xff\t\\");
    return 0;
}
