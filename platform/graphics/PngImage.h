#pragma once
// A PNG picture; it keeps the bytes it was given and writes them back unchanged.
#include "platform/graphics/Graphic.h"
#include <QImage>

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
