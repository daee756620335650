#pragma once
// JPEG files made on the spot through libjpeg's compressor, for tests and benchmarks.
#include <QByteArray>
#include <QImage>

struct TJpegOptions {
    bool Progressive = false;
    bool Grayscale = false;
    int Quality = 95;
    // When above zero: a progressive picture of that many scans (at most 11 + 693 per component),
    // each coefficient refined bit by bit, as no encoder would write it but any decoder must read.
    int Scans = 0;
};

QByteArray EncodeJpeg(const QImage& Source, TJpegOptions Options = {});
