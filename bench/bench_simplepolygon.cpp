// The simple-polygon test on simple rings of 1,000, 10,000 and 100,000 points. A simple ring is
// the worst case: no early answer, every event is handled. The ring is a star with random radii
// at evenly spread angles, so that any vertical line crosses many of its spikes and the sweep
// line holds a good share of all edges at once; the vertical order must still cost log n per
// edge, and the fitted complexity should come out as n log n.
#include "geometry/simplepolygon.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace {

CDPoint2DArray StarRing(std::int64_t points)
{
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> radius(10.0, 100.0);
    CDPoint2DArray ring;
    ring.reserve(static_cast<std::size_t>(points));
    for (std::int64_t i = 0; i < points; ++i) {
        const double angle =
            2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(points);
        const double r = radius(random);
        ring.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return ring;
}

void BM_IsSimplePolygonStar(benchmark::State& state)
{
    const CDPoint2DArray ring = StarRing(state.range(0));
    if (!IsSimplePolygon(ring)) state.SkipWithError("the star ring should be simple");
    for (auto _ : state)
        benchmark::DoNotOptimize(IsSimplePolygon(ring));
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_IsSimplePolygonStar)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
