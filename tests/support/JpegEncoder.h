#pragma once
// JPEG files made on the spot through libjpeg's compressor, for tests and benchmarks.
#include <QByteArray>
#include <QImage>

struct TJpegOptions {
    bool Progressive = false;
    bool Grayscale = false;
    int Quality = 95;
};

QByteArray EncodeJpeg(const QImage& Source, TJpegOptions Options = {});
