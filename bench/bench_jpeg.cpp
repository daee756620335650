// Decoding a JPEG through TJPEGImage against Qt's own JPEG reader (the baseline), interleaved in
// the same loop so that both see the same machine state; "ratio" is ours / Qt's.
#include "bench/BenchRatio.h"
#include "platform/graphics/JpegImage.h"
#include "tests/support/JpegEncoder.h"
#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <malloc.h>
#include <vector>

namespace {

// Smooth gradients, a few hard edges and some noise: roughly the work a photograph gives.
QImage Generated(int Width, int Height)
{
    QImage Image(Width, Height, QImage::Format_RGB888);
    quint32 Seed = 12345;
    for (int Y = 0; Y < Height; ++Y) {
        uchar* Line = Image.scanLine(Y);
        for (int X = 0; X < Width; ++X) {
            Seed = Seed * 1664525u + 1013904223u;
            const int Noise = int(Seed >> 28) - 8;
            const bool Band = ((X / 37) + (Y / 23)) % 5 == 0;
            Line[X * 3] = uchar(qBound(0, 128 + int(100 * std::sin(X * 0.02)) + Noise, 255));
            Line[X * 3 + 1] = uchar(qBound(0, Y * 255 / Height + Noise, 255));
            Line[X * 3 + 2] = uchar(Band ? 230 : qBound(0, 60 + int(50 * std::cos((X + Y) * 0.05)) + Noise, 255));
        }
    }
    return Image;
}

void BM_JpegDecode(benchmark::State& State)
{
    const QByteArray Jpeg = EncodeJpeg(Generated(int(State.range(0)), int(State.range(1))), {.Quality = 90});
    QImage Check;
    if (!Check.loadFromData(Jpeg, "JPG")) {
        State.SkipWithError("Qt's JPEG reader is not installed");
        return;
    }

    // Each picture is decoded and freed in a scope of its own, the two in turn going first, so
    // that neither decodes into pages the other has just warmed: both pay for fresh pages alike.
    const auto TimedOurs = [&] {
        const auto Start = std::chrono::steady_clock::now();
        TJPEGImage Image;
        Image.LoadFromData(Jpeg);
        benchmark::DoNotOptimize(Image.Image().constBits());
        return BenchRatio::Seconds(std::chrono::steady_clock::now() - Start);
    };
    const auto TimedQt = [&] {
        const auto Start = std::chrono::steady_clock::now();
        QImage Baseline;
        Baseline.loadFromData(Jpeg, "JPG");
        benchmark::DoNotOptimize(Baseline.constBits());
        return BenchRatio::Seconds(std::chrono::steady_clock::now() - Start);
    };
    double Ours = 0, Qt = 0;
    std::vector<double> Ratios;
    bool OursFirst = true;
    for (auto _ : State) {
        double OursTime, QtTime;
        if (OursFirst) {
            OursTime = TimedOurs();
            QtTime = TimedQt();
        } else {
            QtTime = TimedQt();
            OursTime = TimedOurs();
        }
        OursFirst = !OursFirst;
        Ours += OursTime;
        Qt += QtTime;
        Ratios.push_back(OursTime / QtTime);
        State.SetIterationTime(OursTime);
    }
    BenchRatio::Report(State, Ours, Qt, Ratios);
    State.SetLabel(
        QStringLiteral("%1 x %2, %3 bytes").arg(State.range(0)).arg(State.range(1)).arg(Jpeg.size()).toStdString());
}

BENCHMARK(BM_JpegDecode)->Args({320, 182})->Args({1920, 1080})->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A fixed threshold: every picture lands on fresh pages and pays their faults, as a picture
    // decoded once at start does, instead of on pages the heap kept from the previous one.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv); // Qt finds its image plugins through the application
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
