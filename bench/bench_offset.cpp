// The loop-free offset of a star-like ring (twelve rounded points) sampled with 1,000 to 100,000
// vertices, outward with round joins and inward with a loop at every corner that turns more than
// the tolerance allows: the raw offset is linear and the clipper's union should grow as n log n.
// (A ring with a sharp spike at every other vertex is a poor model of a flattened outline: its
// n/2 local minima make the clipper merge partial rings over and over, which is quadratic.)
#include "geometry/point2darray.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// r(θ) = 100 (1 + 0.3 cos 12θ), counter-clockwise.
CDPoint2DArray StarRing(std::int64_t count)
{
    CDPoint2DArray ring;
    ring.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const double angle =
            2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count);
        const double radius = 100.0 * (1.0 + 0.3 * std::cos(12.0 * angle));
        ring.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return ring;
}

void OffsetStar(benchmark::State& state, bool inward)
{
    const CDPoint2DArray ring = StarRing(state.range(0));
    std::vector<CDPoint2DArray> out;
    for (auto _ : state) {
        const bool done = ring.OffsetPolygon(out, 0.5, inward, 0.01);
        benchmark::DoNotOptimize(done);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetComplexityN(state.range(0));
}

void BM_OffsetPolygonOutward(benchmark::State& state)
{
    OffsetStar(state, false);
}

void BM_OffsetPolygonInward(benchmark::State& state)
{
    OffsetStar(state, true);
}

BENCHMARK(BM_OffsetPolygonOutward)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_OffsetPolygonInward)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace

BENCHMARK_MAIN();
