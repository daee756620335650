// The string grid's paint with 10^6 rows against the same grid with 10 (the baseline), and its
// column widths against Qt's own text measuring; each baseline is measured in the same loop, and
// "ratio" is the measured / baseline.
#include "bench/BenchRatio.h"
#include "controls/ImageStringGrid.h"
#include <QFontMetrics>
#include <QImage>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using BenchRatio::Seconds;

// A grid 200 pixels high showing ten rows (one fixed, rows at Y 0, 20, 42 ... 196) alike in
// every part of the grid, of two
// columns whose widths were computed over the first ten rows; the rows after those only add to
// what the grid holds.
struct TGridUnderTest {
    QWidget Parent;
    TImageStringGrid* Grid;

    TGridUnderTest(int Rows, int TopRow) : Grid(new TImageStringGrid(nullptr))
    {
        Parent.resize(320, 240);
        Grid->SetParent(&Parent);
        Grid->SetBounds(0, 0, 300, 200);
        Grid->SetFixedRows(1);
        Grid->SetRowHeight(20);
        Grid->SetGridWidth(2);
        Grid->SetFixedColor(RGBColor(200, 200, 200));
        Grid->SetNormalColor(RGBColor(250, 250, 250));
        Grid->SetGridColor(clGray);
        const QString name = QStringLiteral("Nom du fichier");
        *Grid->AddRow() << QStringLiteral("Entrée") << QStringLiteral("Taille");
        for (int i = 1; i < Rows; ++i) {
            *Grid->AddRow() << name << QString::number(i % 10);
            if (i == 9)
                Grid->ComputeColWidths();
        }
        Grid->SetTopRow(TopRow);
    }
};

void Paint(TImageStringGrid* Grid, QImage& Image)
{
    Grid->render(&Image);
    benchmark::DoNotOptimize(Image.constBits());
}

void BM_StringGridPaint(benchmark::State& State)
{
    const TGridUnderTest small(10, 0);
    const TGridUnderTest big(1000000, int(State.range(0)));
    QImage image(300, 200, QImage::Format_RGB32);
    double bigSeconds = 0, smallSeconds = 0;
    bool bigFirst = true;
    for (auto _ : State) {
        // Taking turns at going first, so that neither grid pays for what the other warmed.
        const auto timed = [&](TImageStringGrid* Grid) {
            const auto start = std::chrono::steady_clock::now();
            Paint(Grid, image);
            return Seconds(std::chrono::steady_clock::now() - start);
        };
        const double first = timed(bigFirst ? big.Grid : small.Grid);
        const double second = timed(bigFirst ? small.Grid : big.Grid);
        const double bigTime = bigFirst ? first : second;
        bigSeconds += bigTime;
        smallSeconds += bigFirst ? second : first;
        bigFirst = !bigFirst;
        State.SetIterationTime(bigTime);
    }
    BenchRatio::Report(State, bigSeconds, smallSeconds);
    State.SetLabel(QStringLiteral("10^6 rows from TopRow %1 vs 10 rows").arg(big.Grid->TopRow()).toStdString());
}

BENCHMARK(BM_StringGridPaint)->Arg(0)->Arg(500000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_StringGridColWidths(benchmark::State& State)
{
    const int rows = int(State.range(0));
    TGridUnderTest grid(rows, 0);
    const QFontMetrics metrics(grid.Grid->NormalFont()->ToQFont());
    double oursSeconds = 0, qtSeconds = 0;
    for (auto _ : State) {
        const auto start = std::chrono::steady_clock::now();
        grid.Grid->ComputeColWidths();
        const auto middle = std::chrono::steady_clock::now();
        // The least any measuring can cost: one font's metrics, every cell.
        int widest = 0;
        for (int r = 0; r < rows; ++r)
            for (const QString& cell : *grid.Grid->GetRow(r))
                widest = std::max(widest, metrics.horizontalAdvance(cell));
        benchmark::DoNotOptimize(widest);
        const auto end = std::chrono::steady_clock::now();
        oursSeconds += Seconds(middle - start);
        qtSeconds += Seconds(end - middle);
        State.SetIterationTime(Seconds(middle - start));
    }
    BenchRatio::Report(State, oursSeconds, qtSeconds);
    State.SetLabel(QStringLiteral("%1 rows of 2 cells").arg(rows).toStdString());
}

BENCHMARK(BM_StringGridColWidths)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
