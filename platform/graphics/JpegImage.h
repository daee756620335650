#pragma once
// A JPEG picture decoded by libjpeg itself; it keeps the bytes it was given, so saving it
// writes them back untouched instead of re-encoding with a loss.
#include "platform/graphics/Graphic.h"
#include <QImage>

class TJPEGImage : public TGraphic {
public:
    // Beyond these the header is refused before anything is allocated for the pixels.
    static constexpr quint64 MaxSide = 16384;
    static constexpr quint64 MaxPixels = 64ull * 1024 * 1024;
    static bool DimensionsAllowed(quint64 Width, quint64 Height)
    {
        return Width <= MaxSide && Height <= MaxSide && Width * Height <= MaxPixels;
    }

    QString ClassName() const override { return QStringLiteral("TJPEGImage"); }
    int Width() const override { return FImage.width(); }
    int Height() const override { return FImage.height(); }
    void Draw(QPainter& Painter, int X, int Y) const override;
    void LoadFromData(const QByteArray& Data) override;
    QByteArray SaveToData() const override { return FData; }
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TJPEGImage>(*this); }

    const QImage& Image() const { return FImage; }
    int SourceComponents() const { return FSourceComponents; }
    bool Progressive() const { return FProgressive; }

private:
    QByteArray FData;
    QImage FImage;
    int FSourceComponents = 0;
    bool FProgressive = false;
};
