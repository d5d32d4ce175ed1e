// Bezier fitting of 100,000 points, the size of a dense boolean outline: a long closed wavy
// curve without corners (one whole-loop run, split recursively), and an open polyline of
// curved teeth whose roots are corners (one run per tooth). Both passes are linear in the point
// count per split level, so the time should grow about linearly with the points.
#include "geometry/pointsequence.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// The longest smooth edge the combined cut asks for: 0.1 in single precision.
const double kMaxEdge = static_cast<double>(0.1F);

// A closed wavy curve whose size grows with the point count so that edges stay about 0.007
// long and waves about 10 long and 3 high: at 100,000 points a radius of 100 with 60 waves.
CDPointSequence WavyLoop(std::int64_t count)
{
    const double radius = 100.0 * static_cast<double>(count) / 100000.0;
    const double waves = std::round(60.0 * static_cast<double>(count) / 100000.0);
    std::vector<CDPoint2D> points;
    points.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const double angle =
            2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count);
        const double r = radius + 3.0 * std::sin(waves * angle);
        points.emplace_back(r * std::cos(angle), r * std::sin(angle));
    }
    return {points, true, false};
}

// Teeth of width 4 with round crests and sharp roots, 1,000 points each.
CDPointSequence CurvedTeeth(std::int64_t count)
{
    constexpr std::int64_t kPointsPerTooth = 1000;
    std::vector<CDPoint2D> points;
    points.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t tooth = i / kPointsPerTooth;
        const double s =
            static_cast<double>(i % kPointsPerTooth) / static_cast<double>(kPointsPerTooth);
        // Up the first flank for s < 0.5, down the second after it, along a sine arch.
        const double along = s < 0.5 ? 2.0 * s : 2.0 * (1.0 - s);
        const double height = 3.0 * std::sin(along * std::numbers::pi / 2.0);
        points.emplace_back(4.0 * static_cast<double>(tooth) + 4.0 * s, height);
    }
    return {points, false, false};
}

void Fit(benchmark::State& state, const CDPointSequence& sequence)
{
    std::vector<std::unique_ptr<CDPath2D>> out;
    for (auto _ : state) {
        out.clear();
        sequence.FitBezierCurves(out, false, kMaxEdge);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["splines"] = static_cast<double>(out.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

void BM_FitWavyLoop(benchmark::State& state)
{
    Fit(state, WavyLoop(state.range(0)));
}

void BM_FitCurvedTeeth(benchmark::State& state)
{
    Fit(state, CurvedTeeth(state.range(0)));
}

BENCHMARK(BM_FitWavyLoop)
    ->RangeMultiplier(10)
    ->Range(10000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_FitCurvedTeeth)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
