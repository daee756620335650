/*
 * Keeps a list of equally sized transparent images and converts it to and from one horizontal
 * strip. Adding draws a picture into a fresh cell, and drawing paints one cell on a canvas.
 * Reading the strip joins the cells into a PNG held by the list's own picture; writing it cuts a
 * picture back into cells. A size change empties the list, so the size has to be set before the
 * images.
 */
#include "platform/graphics/ImageList.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Picture.h"
#include <QBuffer>
#include <QPainter>

TImageList::TImageList(TComponent* AOwner) : TComponentObject(AOwner), FStrip(std::make_unique<TPicture>())
{
}

TImageList::~TImageList() = default;

void TImageList::SetWidth(int Value)
{
    // Setting the current size again keeps the images.
    if (Value < 1 || Value == FWidth)
        return;
    FWidth = Value;
    Clear();
}

void TImageList::SetHeight(int Value)
{
    if (Value < 1 || Value == FHeight)
        return;
    FHeight = Value;
    Clear();
}

int TImageList::Add(const TPicture* Picture)
{
    QImage image(FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (Picture && !Picture->Empty()) {
        QPainter painter(&image);
        Picture->Graphic()->Draw(painter, 0, 0);
    }
    FImages.push_back(std::move(image));
    return Count() - 1;
}

void TImageList::Clear()
{
    FImages.clear();
}

void TImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) const
{
    if (!Canvas || Index < 0 || Index >= Count())
        return;
    const QImage& image = FImages[size_t(Index)];
    if (Enabled) {
        Canvas->DrawImage(X, Y, image);
        return;
    }
    // Greyed as a disabled image: the lightness kept, the colour and half the opacity dropped.
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int g = qGray(line[x]);
            // The pixels are not premultiplied here, so alpha can be halved without rescaling the
            // colour: 255 becomes 127.
            line[x] = qRgba(g, g, g, qAlpha(line[x]) / 2);
        }
    }
    Canvas->DrawImage(X, Y, grey);
}

TPicture* TImageList::Images() const
{
    // Emptied first, so that an empty list does not hand out the previous strip.
    FStrip->Assign(nullptr);
    if (FImages.empty())
        return FStrip.get();
    QImage strip(FWidth * Count(), FHeight, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    {
        QPainter painter(&strip);
        for (int i = 0; i < Count(); ++i)
            painter.drawImage(i * FWidth, 0, FImages[size_t(i)]);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    strip.save(&buffer, "PNG");
    FStrip->SetData(QStringLiteral("TPngImage"), png);
    return FStrip.get();
}

void TImageList::SetImages(TPicture* Value)
{
    // FStrip is left alone, so the picture returned by Images() can be passed back in.
    Clear();
    if (!Value || Value->Empty())
        return;
    QImage strip(Value->Width(), Value->Height(), QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    {
        QPainter painter(&strip);
        Value->Graphic()->Draw(painter, 0, 0);
    }
    // Only whole cells are taken: a strip 50 wide with 16-wide cells gives three, and the last two
    // columns are dropped.
    for (int x = 0; x + FWidth <= strip.width(); x += FWidth) {
        QImage image(FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, strip, x, 0, FWidth, std::min(FHeight, strip.height()));
        // The painter must let go of the image before it is moved into the list.
        painter.end();
        FImages.push_back(std::move(image));
    }
}
