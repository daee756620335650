#pragma once
// A PNG picture decoded by libpng itself; it keeps the bytes it was given and writes them back
// unchanged. A picture beyond the limits of platform/core/Limits.h (size, pixels, the decoder's
// memory) is refused before anything is allocated for it.
#include "platform/core/Limits.h"
#include "platform/graphics/Graphic.h"
#include <QImage>

// What became of PNG data: its pixels in Qt's 32-bit layout (Format_ARGB32, or Format_RGB32 when
// the picture has no transparency), or why not.
struct TPngDecoded {
    enum TStatus { Decoded, Invalid, TooLarge, OutOfMemory };
    TStatus Status = Invalid;
    qint64 Width = 0; // from the header, once it was read
    qint64 Height = 0;
    QImage Image;
};

// Decodes Data, refusing as TooLarge a picture beyond the side limit or of more than MaxPixels
// pixels before its pixels are allocated. Chunks other than the image's own are skipped unread.
TPngDecoded DecodePng(const QByteArray& Data, qint64 MaxPixels = Limits::PicturePixels);

class TPngImage : public TGraphic {
public:
    QString ClassName() const override { return QStringLiteral("TPngImage"); }
    int Width() const override { return FImage.width(); }
    int Height() const override { return FImage.height(); }
    void Draw(QPainter& Painter, int X, int Y) const override;
    void LoadFromData(const QByteArray& Data) override;
    QByteArray SaveToData() const override { return FData; }
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TPngImage>(*this); }

    const QImage& Image() const { return FImage; }

private:
    QByteArray FData;
    QImage FImage;
};
