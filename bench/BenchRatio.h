#pragma once
// What every benchmark reports, under the same names, so that scripts/bench reads them all
// alike: the mean time of what is measured ("ours"), of its baseline measured in the same loop,
// their ratio (total over total) and, when given, the median of the ratios of each pair.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace BenchRatio {

inline double Seconds(std::chrono::steady_clock::duration Elapsed)
{
    return std::chrono::duration<double>(Elapsed).count();
}

inline double Median(std::vector<double> Values)
{
    if (Values.empty())
        return 0;
    std::sort(Values.begin(), Values.end());
    const size_t Middle = Values.size() / 2;
    return Values.size() % 2 ? Values[Middle] : (Values[Middle - 1] + Values[Middle]) / 2;
}

// Ours and Baseline are the totals over the State's iterations, in seconds.
inline void Report(benchmark::State& State, double Ours, double Baseline, const std::vector<double>& PairRatios = {})
{
    const double Iterations = double(std::max<benchmark::IterationCount>(State.iterations(), 1));
    State.counters["ours_ms"] = Ours * 1e3 / Iterations;
    State.counters["baseline_ms"] = Baseline * 1e3 / Iterations;
    State.counters["ratio"] = Baseline > 0 ? Ours / Baseline : 0;
    if (!PairRatios.empty())
        State.counters["ratio_median"] = Median(PairRatios);
}

}
