// The minimum-area rectangle of 10,000 to 1,000,000 random points (uniform in a turned,
// stretched square): the sort of the convex hull dominates, so the time should grow as
// n log n; the caliper sweep itself only walks the hull.
#include "geometry/boundingrect.h"
#include "geometry/point2darray.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>

namespace {

CDPoint2DArray RandomPoints(std::int64_t count)
{
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const double turn = 0.3;
    CDPoint2DArray points;
    points.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const double x = 300.0 * unit(random);
        const double y = 100.0 * unit(random);
        points.push_back(
            {x * std::cos(turn) - y * std::sin(turn), x * std::sin(turn) + y * std::cos(turn)});
    }
    return points;
}

void BM_MinimumAreaRectangle(benchmark::State& state)
{
    const CDPoint2DArray points = RandomPoints(state.range(0));
    for (auto _ : state) {
        CDBoundingRect rect(points);
        benchmark::DoNotOptimize(rect);
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_MinimumAreaRectangle)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace

BENCHMARK_MAIN();
