#include "platform/graphics/PngImage.h"
#include <QPainter>

void TPngImage::Draw(QPainter& Painter, int X, int Y) const
{
    if (!FImage.isNull())
        Painter.drawImage(X, Y, FImage);
}

void TPngImage::LoadFromData(const QByteArray& Data)
{
    QImage Loaded;
    if (!DecodeWithinLimits(Data, "PNG", QStringLiteral("PNG"), Loaded))
        throw EInvalidGraphic(QStringLiteral("Image PNG invalide"));
    FImage = Loaded;
    FData = Data;
}
