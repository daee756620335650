#include "platform/graphics/Icon.h"
#include "platform/core/Limits.h"
#include "platform/graphics/PngImage.h"
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <cstring>

namespace {

const int MaxDibSide = 1024; // the format's own limit is 256; anything far beyond is damage

quint16 U16(const uchar* P)
{
    return quint16(P[0] | (P[1] << 8));
}

quint32 U32(const uchar* P)
{
    return quint32(P[0]) | (quint32(P[1]) << 8) | (quint32(P[2]) << 16) | (quint32(P[3]) << 24);
}

[[noreturn]] void Refuse(const QString& Reason)
{
    throw EInvalidGraphic(QStringLiteral("Icône invalide : %1").arg(Reason));
}

qint64 RowBytes(qint64 Width, int BitsPerPixel)
{
    return (Width * BitsPerPixel + 31) / 32 * 4;
}

// The palette index of pixel X in a row of 1, 4 or 8 bits per pixel, leftmost pixel in the
// high bits.
int PaletteIndex(const uchar* Row, int X, int BitsPerPixel)
{
    const int PerByte = 8 / BitsPerPixel;
    const int Shift = 8 - BitsPerPixel * (X % PerByte + 1);
    return (Row[X / PerByte] >> Shift) & ((1 << BitsPerPixel) - 1);
}

bool MaskBit(const uchar* Row, int X)
{
    return (Row[X / 8] >> (7 - X % 8)) & 1;
}

// Takes the pixels of one more image from what the whole icon may hold, refusing beyond it.
void Spend(qint64& Budget, qint64 Width, qint64 Height, int Number)
{
    if (Width < 1 || Height < 1 || Width > Limits::PictureSide || Height > Limits::PictureSide
        || Width * Height > Budget)
        Refuse(QStringLiteral("l'image %1 (%2 x %3) dépasse la limite de %4 pixels pour toutes les images")
                   .arg(Number)
                   .arg(Width)
                   .arg(Height)
                   .arg(Limits::PicturePixels));
    Budget -= Width * Height;
}

TIcon::TEntry DecodeIconPng(const uchar* Data, qint64 Size, int Number, qint64& Budget)
{
    const TPngDecoded Png
        = DecodePng(QByteArray::fromRawData(reinterpret_cast<const char*>(Data), qsizetype(Size)), Budget);
    switch (Png.Status) {
    case TPngDecoded::Decoded: break;
    case TPngDecoded::TooLarge: Spend(Budget, Png.Width, Png.Height, Number); break; // refuses
    case TPngDecoded::Invalid: Refuse(QStringLiteral("image %1 PNG illisible").arg(Number));
    case TPngDecoded::OutOfMemory: Refuse(QStringLiteral("mémoire insuffisante pour l'image %1").arg(Number));
    }
    Spend(Budget, Png.Width, Png.Height, Number);
    // Opaque pictures come as Format_RGB32, whose filler byte is already an opaque alpha.
    QImage Image = Png.Image;
    Image.reinterpretAsFormat(QImage::Format_ARGB32);
    return {Image, 32};
}

TIcon::TEntry DecodeDib(const uchar* Data, qint64 Size, int Number, qint64& Budget)
{
    if (Size < 40 || U32(Data) < 40 || U32(Data) > quint64(Size))
        Refuse(QStringLiteral("en-tête de l'image %1 incorrect").arg(Number));
    const qint64 HeaderSize = U32(Data);
    const qint32 Width = qint32(U32(Data + 4));
    const qint32 DoubleHeight = qint32(U32(Data + 8)); // colour rows, then as many mask rows
    const int Depth = U16(Data + 14);
    const quint32 Compression = U32(Data + 16);
    const quint32 ColoursUsed = U32(Data + 32);
    const qint32 Height = DoubleHeight / 2;
    if (Width < 1 || Width > MaxDibSide || Height < 1 || Height > MaxDibSide)
        Refuse(QStringLiteral("dimensions de l'image %1 incorrectes (%2 x %3)").arg(Number).arg(Width).arg(Height));
    if (Compression != 0 || (Depth != 1 && Depth != 4 && Depth != 8 && Depth != 24 && Depth != 32))
        Refuse(QStringLiteral("format de l'image %1 non pris en charge (%2 bits, compression %3)")
                   .arg(Number)
                   .arg(Depth)
                   .arg(Compression));

    const qint64 PaletteSize = Depth <= 8 ? (ColoursUsed ? qint64(ColoursUsed) : qint64(1) << Depth) : 0;
    if (PaletteSize > (qint64(1) << Depth) && Depth <= 8)
        Refuse(QStringLiteral("palette de l'image %1 incorrecte").arg(Number));
    const qint64 PixelsAt = HeaderSize + PaletteSize * 4;
    const qint64 ColourStride = RowBytes(Width, Depth);
    const qint64 MaskAt = PixelsAt + ColourStride * Height;
    const qint64 MaskStride = RowBytes(Width, 1);
    const bool HasMask = MaskAt + MaskStride * Height <= Size;
    if (MaskAt > Size || (Depth < 32 && !HasMask))
        Refuse(QStringLiteral("image %1 tronquée").arg(Number));
    Spend(Budget, Width, Height, Number);

    QImage Image(Width, Height, QImage::Format_ARGB32);
    if (Image.isNull())
        Refuse(QStringLiteral("mémoire insuffisante pour l'image %1").arg(Number));
    bool AnyAlpha = false;
    const uchar* Palette = Data + HeaderSize;
    for (int Y = 0; Y < Height; ++Y) {
        const uchar* Row = Data + PixelsAt + (Height - 1 - Y) * ColourStride; // stored bottom-up
        auto* Out = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int X = 0; X < Width; ++X) {
            if (Depth == 32) {
                const uchar* P = Row + X * 4;
                Out[X] = qRgba(P[2], P[1], P[0], P[3]);
                AnyAlpha = AnyAlpha || P[3] != 0;
            } else if (Depth == 24) {
                const uchar* P = Row + X * 3;
                Out[X] = qRgb(P[2], P[1], P[0]);
            } else {
                const int Index = PaletteIndex(Row, X, Depth);
                const uchar* P = Palette + Index * 4;
                Out[X] = Index < PaletteSize ? qRgb(P[2], P[1], P[0]) : qRgb(0, 0, 0);
            }
        }
    }

    // 32-bit images carry their own alpha; only older ones (or 32-bit ones with an empty alpha
    // channel) rely on the mask.
    if (!AnyAlpha && HasMask) {
        for (int Y = 0; Y < Height; ++Y) {
            const uchar* Row = Data + MaskAt + (Height - 1 - Y) * MaskStride;
            auto* Out = reinterpret_cast<QRgb*>(Image.scanLine(Y));
            for (int X = 0; X < Width; ++X)
                Out[X] = MaskBit(Row, X) ? 0 : (Out[X] | 0xff000000u);
        }
    } else if (!AnyAlpha) {
        // No usable alpha and no mask: showing the colours beats showing nothing.
        for (int Y = 0; Y < Height; ++Y) {
            auto* Out = reinterpret_cast<QRgb*>(Image.scanLine(Y));
            for (int X = 0; X < Width; ++X)
                Out[X] |= 0xff000000u;
        }
    }
    return {Image, Depth};
}

bool Better(const TIcon::TEntry& A, const TIcon::TEntry& B)
{
    return A.Depth > B.Depth;
}

qint64 Area(const QImage& Image)
{
    return qint64(Image.width()) * Image.height();
}

int LargestIndex(const std::vector<TIcon::TEntry>& Images)
{
    int Best = -1;
    for (int I = 0; I < int(Images.size()); ++I) {
        if (Best < 0 || Area(Images[I].Image) > Area(Images[Best].Image)
            || (Area(Images[I].Image) == Area(Images[Best].Image) && Better(Images[I], Images[Best])))
            Best = I;
    }
    return Best;
}

// The deepest image exactly Size pixels square, or -1.
int ExactIndex(const std::vector<TIcon::TEntry>& Images, int Size)
{
    int Best = -1;
    for (int I = 0; I < int(Images.size()); ++I) {
        const QImage& Image = Images[I].Image;
        if (Image.width() == Size && Image.height() == Size && (Best < 0 || Better(Images[I], Images[Best])))
            Best = I;
    }
    return Best;
}

// The narrowest image wider than Size (scaling down looks better than up), or -1.
int NextLargerIndex(const std::vector<TIcon::TEntry>& Images, int Size)
{
    int Best = -1;
    for (int I = 0; I < int(Images.size()); ++I) {
        const int Width = Images[I].Image.width();
        if (Width > Size
            && (Best < 0 || Width < Images[Best].Image.width()
                || (Width == Images[Best].Image.width() && Better(Images[I], Images[Best]))))
            Best = I;
    }
    return Best;
}

std::vector<TIcon::TEntry> ParseIcon(const QByteArray& Bytes)
{
    const auto* Data = reinterpret_cast<const uchar*>(Bytes.constData());
    const qint64 Size = Bytes.size();
    if (Size < 6 || U16(Data) != 0 || U16(Data + 2) != 1)
        Refuse(QStringLiteral("ce n'est pas un fichier icône"));
    const int Count = U16(Data + 4);
    if (Count == 0)
        Refuse(QStringLiteral("aucune image"));
    if (6 + 16 * qint64(Count) > Size)
        Refuse(QStringLiteral("répertoire des images tronqué"));

    // Entries may all point at the same image: each distinct one is decoded once and shared, and
    // all of them together stay within the pixels of one picture.
    std::vector<TIcon::TEntry> Images;
    Images.reserve(Count);
    QHash<QPair<qint64, qint64>, size_t> Decoded;
    qint64 Budget = Limits::PicturePixels;
    for (int I = 0; I < Count; ++I) {
        const uchar* Entry = Data + 6 + 16 * I;
        const qint64 Length = U32(Entry + 8);
        const qint64 Offset = U32(Entry + 12);
        const int Number = I + 1;
        if (Length < 8 || Offset + Length > Size)
            Refuse(QStringLiteral("image %1 hors du fichier").arg(Number));
        const auto Seen = Decoded.constFind({Offset, Length});
        if (Seen != Decoded.constEnd()) {
            Images.push_back(Images[*Seen]);
            continue;
        }
        static const uchar PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        const uchar* Image = Data + Offset;
        Decoded.insert({Offset, Length}, Images.size());
        Images.push_back(std::memcmp(Image, PngSignature, 8) == 0 ? DecodeIconPng(Image, Length, Number, Budget)
                                                                  : DecodeDib(Image, Length, Number, Budget));
    }
    return Images;
}

} // namespace

int TIcon::Width() const
{
    return FMain < 0 ? 0 : FImages[FMain].Image.width();
}

int TIcon::Height() const
{
    return FMain < 0 ? 0 : FImages[FMain].Image.height();
}

void TIcon::Draw(QPainter& Painter, int X, int Y) const
{
    if (FMain >= 0)
        Painter.drawImage(X, Y, FImages[FMain].Image);
}

void TIcon::LoadFromData(const QByteArray& Data)
{
    std::vector<TEntry> Images = ParseIcon(Data);
    const int Exact = ExactIndex(Images, LargeSize);
    FMain = Exact >= 0 ? Exact : LargestIndex(Images);
    FImages = std::move(Images);
    FData = Data;
}

QImage TIcon::ImageAt(int Index) const
{
    return Index >= 0 && Index < ImageCount() ? FImages[Index].Image : QImage();
}

QImage TIcon::ImageForSize(int Size) const
{
    int Index = ExactIndex(FImages, Size);
    if (Index < 0)
        Index = NextLargerIndex(FImages, Size);
    if (Index < 0)
        Index = LargestIndex(FImages);
    return ImageAt(Index);
}

QIcon TIcon::ToQIcon() const
{
    QIcon Result;
    QSet<qint64> Added;
    for (const TEntry& Entry : FImages)
        if (!Added.contains(Entry.Image.cacheKey())) {
            Added.insert(Entry.Image.cacheKey());
            Result.addPixmap(QPixmap::fromImage(Entry.Image));
        }
    return Result;
}
