#pragma once
// A JPEG picture decoded by libjpeg itself; it keeps the bytes it was given, so saving it
// writes them back untouched instead of re-encoding with a loss. A picture beyond the limits of
// platform/core/Limits.h (size, scans, decoding work, memory) is refused before it is decoded.
#include "platform/graphics/Graphic.h"
#include <QImage>

class TJPEGImage : public TGraphic {
public:
    // Scans of a JPEG file, counted from its markers without decoding anything.
    static int CountScans(const unsigned char* Data, qint64 Size);

    QString ClassName() const override { return QStringLiteral("TJPEGImage"); }
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    void Draw(QPainter& Painter, int X, int Y) const override;
    void LoadFromData(const QByteArray& Data) override;
    // Reads the headers and refuses what LoadFromData refuses from them; the pixels are decoded
    // when first drawn or asked for.
    void LoadFromBuiltInData(const QByteArray& Data) override;
    QByteArray SaveToData() const override { return FData; }
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TJPEGImage>(*this); }

    // Null when pixels loaded from built-in data do not decode after all.
    const QImage& Image() const;
    int SourceComponents() const { return FSourceComponents; }
    bool Progressive() const { return FProgressive; }

private:
    QByteArray FData;
    mutable QImage FImage;
    mutable bool FPending = false;
    int FWidth = 0;
    int FHeight = 0;
    int FSourceComponents = 0;
    bool FProgressive = false;
};
