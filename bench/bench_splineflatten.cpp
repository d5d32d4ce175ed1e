// Flattening a long chain of cubic splines (a glyph-sized wave repeated thousands of times, the
// kind of outline text and imported drawings give the tool-path generator) at each tolerance
// kind, joined into one polyline with append. Reports the points produced per second; the time
// should grow linearly with the number of splines.
#include "core/applicationservices.h"
#include "geometry/cubicspline.h"
#include "geometry/point2darray.h"
#include "support/testservices.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// count splines, each an S-shaped wave 1 unit long and 0.8 high, chained end to start with
// smooth joints, so every spline bends both ways.
std::vector<CDCubicSpline> WaveChain(std::int64_t count)
{
    std::vector<CDCubicSpline> splines;
    splines.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(i);
        splines.emplace_back(CDPoint2D(x, 0.0), CDPoint2D(x + 0.3, 0.8), CDPoint2D(x + 0.7, -0.8),
                             CDPoint2D(x + 1.0, 0.0), true, true);
    }
    return splines;
}

void BM_FlattenSplineChain(benchmark::State& state)
{
    const auto kind = static_cast<EToleranceKind>(state.range(0));  // the kind's number
    const std::vector<CDCubicSpline> chain = WaveChain(state.range(1));
    CDPoint2DArray points;
    std::int64_t produced = 0;
    for (auto _ : state) {
        points.clear();
        for (const CDCubicSpline& spline : chain)
            spline.GetPolygon(points, kind, ELengthUnit::Inches, true);
        produced += static_cast<std::int64_t>(points.size());
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
    state.counters["points"] =
        benchmark::Counter(static_cast<double>(produced), benchmark::Counter::kIsRate);
    state.counters["points/spline"] =
        static_cast<double>(points.size()) / static_cast<double>(chain.size());
}

BENCHMARK(BM_FlattenSplineChain)
    ->ArgNames({"kind", "splines"})
    ->ArgsProduct({{0, 1, 2}, {1000, 10000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The test fixture's answers: a machine curve approximation of 0.001 inch for kind 2.
    SetApplicationServices(&TestApplicationServices());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetApplicationServices(nullptr);
    return 0;
}
