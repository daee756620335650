#pragma once
// A device-independent bitmap. When transparent, the colour of its bottom-left pixel is drawn
// as see-through, as the window library's bitmaps do.
#include "platform/graphics/Graphic.h"
#include <QImage>

class TBitmap : public TGraphic {
public:
    TBitmap() = default;
    explicit TBitmap(const QImage& Image);

    QString ClassName() const override { return QStringLiteral("TBitmap"); }
    int Width() const override { return FImage.width(); }
    int Height() const override { return FImage.height(); }
    void Draw(QPainter& Painter, int X, int Y) const override;
    void LoadFromData(const QByteArray& Data) override;
    // The bytes it was loaded from; a bitmap built in code is written as a BMP file.
    QByteArray SaveToData() const override;
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TBitmap>(*this); }
    void SetTransparent(bool Value) override;

    const QImage& Image() const { return FImage; }
    void SetImage(const QImage& Image);

private:
    void UpdateMasked();

    QByteArray FData;
    QImage FImage;
    QImage FMasked; // FImage with the transparent colour cleared; null unless Transparent()
};
