/*
 * Holds a bitmap as a decoded image, the bytes it was loaded from and, while transparent, a masked
 * copy for drawing. SetImage, LoadFromData and SetTransparent each end in UpdateMasked, which
 * keeps that copy in step with the image and the flag.
 */
#include "platform/graphics/Bitmap.h"
#include <QBuffer>
#include <QPainter>

namespace {

// A copy of Image where every pixel of Key's colour is fully transparent; alpha is ignored in
// the comparison because the key is a colour, not a pixel value.
QImage WithColourCleared(const QImage& Image, QRgb Key)
{
    // This format gives one unpremultiplied 32-bit value per pixel, which is what lets the scan
    // line be read as QRgb.
    QImage Result = Image.convertToFormat(QImage::Format_ARGB32);
    const QRgb KeyColour = Key & RGB_MASK;
    for (int Y = 0; Y < Result.height(); ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Result.scanLine(Y));
        for (int X = 0; X < Result.width(); ++X)
            if ((Line[X] & RGB_MASK) == KeyColour)
                Line[X] = 0;
    }
    return Result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

TBitmap::TBitmap(const QImage& Image)
{
    SetImage(Image);
}

void TBitmap::SetImage(const QImage& Image)
{
    FImage = Image;
    // Old bytes left here would be returned by SaveToData in place of the new image.
    FData.clear();
    UpdateMasked();
}

void TBitmap::LoadFromData(const QByteArray& Data)
{
    // Decoding into a local keeps the current bitmap unchanged when the load throws.
    QImage Loaded;
    if (!DecodeWithinLimits(Data, "BMP", QStringLiteral("bitmap"), Loaded))
        throw EInvalidGraphic(QStringLiteral("Image bitmap invalide"));
    FImage = Loaded;
    FData = Data;
    UpdateMasked();
}

QByteArray TBitmap::SaveToData() const
{
    if (!FData.isEmpty() || FImage.isNull())
        return FData;
    QByteArray Encoded;
    QBuffer Buffer(&Encoded);
    Buffer.open(QIODevice::WriteOnly);
    if (!FImage.save(&Buffer, "BMP"))
        throw EInvalidGraphic(QStringLiteral("Impossible d'enregistrer le bitmap"));
    return Encoded;
}

void TBitmap::SetTransparent(bool Value)
{
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    UpdateMasked();
}

void TBitmap::UpdateMasked()
{
    // Row height - 1 is the bottom one: a 16 by 16 image takes its key from pixel (0, 15). The
    // null test comes first because a null image has no such pixel.
    FMasked
        = FTransparent && !FImage.isNull() ? WithColourCleared(FImage, FImage.pixel(0, FImage.height() - 1)) : QImage();
}

void TBitmap::Draw(QPainter& Painter, int X, int Y) const
{
    const QImage& Shown = FMasked.isNull() ? FImage : FMasked;
    if (!Shown.isNull())
        Painter.drawImage(X, Y, Shown);
}
