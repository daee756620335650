// A track bar's paint over 4e9 steps against the same track bar over 10 steps, interleaved in
// the same loop so that both see the same machine state; ten steps is the baseline, and the
// "ratio" counter is huge / ten.
// A range of more steps than pixels must cost about what a small one does.
#include "bench/BenchRatio.h"
#include "controls/ImageTrackBar.h"
#include "platform/graphics/Bitmap.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Form.h"
#include <QImage>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>

namespace {

std::unique_ptr<TPicture> SolidPicture(int Width, int Height, QColor Color)
{
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(Color);
    auto Picture = std::make_unique<TPicture>();
    Picture->SetGraphic(std::make_unique<TBitmap>(Image));
    return Picture;
}

TImageTrackBar* PlacedTrackBar(TForm* Host, int Min, int Max)
{
    auto* Bar = new TImageTrackBar(Host);
    Bar->SetParent(Host);
    Bar->SetBounds(0, 0, 200, 40);
    Bar->SetLine(SolidPicture(200, 4, Qt::black).get());
    Bar->SetTrack(SolidPicture(20, 10, Qt::darkGreen).get());
    Bar->SetEnabled(true);
    Bar->SetMax(Max);
    Bar->SetMin(Min);
    Bar->SetPos(Min);
    return Bar;
}

using BenchRatio::Seconds;

void BM_TrackBarPaint(benchmark::State& State)
{
    TForm Host(nullptr);
    Host.SetClientWidth(200);
    Host.SetClientHeight(40);
    TImageTrackBar* Ten = PlacedTrackBar(&Host, 0, 10);
    TImageTrackBar* Huge = PlacedTrackBar(&Host, -2000000000, 2000000000);
    QImage Surface(200, 40, QImage::Format_ARGB32_Premultiplied);

    double TenSeconds = 0, HugeSeconds = 0;
    for (auto _ : State) {
        const auto Start = std::chrono::steady_clock::now();
        Ten->render(&Surface);
        const auto Middle = std::chrono::steady_clock::now();
        Huge->render(&Surface);
        const auto End = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Surface.constBits());

        TenSeconds += Seconds(Middle - Start);
        HugeSeconds += Seconds(End - Middle);
        State.SetIterationTime(Seconds(End - Middle));
    }
    BenchRatio::Report(State, HugeSeconds, TenSeconds);
    State.SetLabel("200 px wide: 4e9 steps against 10 steps");
}

BENCHMARK(BM_TrackBarPaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Painted into an image: no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TQtApplication QtApp(argc, argv);
    TApplication App;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
