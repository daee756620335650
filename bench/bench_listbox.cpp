// The picture list box with many entries. Adding entries is measured against appending new
// entries to a bare vector (the baseline; "ratio" = ours / vector). One paint of a list box with 10^6
// entries is measured against one with 10 entries, interleaved in the same loop, both showing
// the same rows and the bar: the small one is the baseline, "ratio" = large / small, which stays near 1 when the paint
// visits only the visible rows.
#include "bench/BenchRatio.h"
#include "controls/ImageListBox.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"
#include <QImage>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kManyEntries = 1000000;

using BenchRatio::Seconds;

std::unique_ptr<TPicture> Solid(int Width, int Height, QColor Color)
{
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(Color);
    auto Picture = std::make_unique<TPicture>();
    Picture->SetGraphic(std::make_unique<TBitmap>(Image));
    return Picture;
}

void FillEntry(TImageListBoxEntry& Entry, int Index)
{
    Entry.MainText = QStringLiteral("Carte numéro %1").arg(Index);
    Entry.SubText = QStringLiteral("de_dust%1.bsp").arg(Index % 7);
    Entry.IconIndex = Index % 2;
    Entry.Checked = Index % 3 == 0;
}

void BM_ListBoxAddItem(benchmark::State& State)
{
    double Ours = 0, Vector = 0;
    for (auto _ : State) {
        auto List = std::make_unique<TImageListBox>(nullptr);
        std::vector<std::unique_ptr<TImageListBoxEntry>> Bare;
        const auto Start = std::chrono::steady_clock::now();
        for (int I = 0; I < kManyEntries; ++I)
            benchmark::DoNotOptimize(List->AddItem());
        const auto Middle = std::chrono::steady_clock::now();
        for (int I = 0; I < kManyEntries; ++I)
            Bare.push_back(std::make_unique<TImageListBoxEntry>());
        const auto End = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(List->GetCount());
        benchmark::DoNotOptimize(Bare.size());
        Ours += Seconds(Middle - Start);
        Vector += Seconds(End - Middle);
        State.SetIterationTime(Seconds(Middle - Start));
    }
    BenchRatio::Report(State, Ours, Vector);
    State.SetLabel("10^6 entries");
}

// A list box 200 high with rows of 24 pixels: eight rows and the bar show, whatever the count.
struct DressedList {
    std::unique_ptr<TImageList> Icons = std::make_unique<TImageList>(nullptr);
    std::unique_ptr<TImageListBox> List = std::make_unique<TImageListBox>(nullptr);

    explicit DressedList(int Count)
    {
        Icons->Add(Solid(16, 16, QColor(0, 160, 255)).get());
        Icons->Add(Solid(16, 16, QColor(255, 160, 0)).get());
        List->resize(220, 200);
        List->SetBackground(Solid(200, 20, QColor(240, 230, 200)).get());
        List->SetIcons(Icons.get());
        List->SetIconSpacingBorder(2);
        List->SetMainTextPosX(24);
        List->SetSubTextPosX(24);
        List->SetSubTextPosY(10);
        List->SetCaseChecked(Solid(12, 12, QColor(0, 128, 0)).get());
        List->SetCaseNotChecked(Solid(12, 12, QColor(128, 0, 0)).get());
        List->SetCasePosX(180);
        List->SetCasePosY(4);
        List->SetArrowSelectedItem(Solid(8, 8, QColor(0, 0, 0)).get());
        List->SetArrowPosX(170);
        List->SetUpArrow_Up(Solid(16, 16, QColor(255, 0, 0)).get());
        List->SetDownArrow_Up(Solid(16, 16, QColor(0, 0, 255)).get());
        List->SetElevatorUpPart(Solid(16, 8, QColor(0, 255, 0)).get());
        List->SetElevatorMiddlePart(Solid(16, 8, QColor(0, 200, 0)).get());
        List->SetElevatorDownPart(Solid(16, 8, QColor(0, 150, 0)).get());
        List->SetScrollBackground(Solid(16, 10, QColor(255, 255, 0)).get());
        for (int I = 0; I < Count; ++I)
            FillEntry(*List->AddItem(), I);
    }
};

void BM_ListBoxPaint(benchmark::State& State)
{
    DressedList Small(10);
    DressedList Large(kManyEntries);
    QImage Target(220, 200, QImage::Format_ARGB32_Premultiplied);
    // One paint of each first, so that fonts and glyphs are ready for both.
    Small.List->render(&Target);
    Large.List->render(&Target);

    double SmallTime = 0, LargeTime = 0;
    for (auto _ : State) {
        const auto Start = std::chrono::steady_clock::now();
        Small.List->render(&Target);
        const auto Middle = std::chrono::steady_clock::now();
        Large.List->render(&Target);
        const auto End = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Target.constBits());
        SmallTime += Seconds(Middle - Start);
        LargeTime += Seconds(End - Middle);
        State.SetIterationTime(Seconds(End - Middle));
    }
    BenchRatio::Report(State, LargeTime, SmallTime);
    State.SetLabel("10^6 entries against 10, 8 rows shown");
}

}

BENCHMARK(BM_ListBoxAddItem)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListBoxPaint)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
