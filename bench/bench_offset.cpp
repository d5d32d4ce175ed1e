// Offsets of a star-like ring (twelve rounded points) sampled with 1,000 to 100,000 vertices,
// outward with round joins and inward with a loop at every corner that turns more than the
// tolerance allows:
// - OffsetPolygon, the loop-free offset of a point array: the raw offset is linear and the
//   clipper's union should grow as n log n. (A ring with a sharp spike at every other vertex is
//   a poor model of a flattened outline: its n/2 local minima make the clipper merge partial
//   rings over and over, which is quadratic.)
// - CDPolygonWithHoles::Offset of the ring as an outline without holes (_Program), which tests
//   the outline for simplicity before every offset, beside ClipperOffset called directly on the
//   same ring already in integer form, with round joins as dense as the program's (_Direct).
//   The program should take at most 1.05 times as long as the direct call at every size.
#include "geometry/point2darray.h"
#include "geometry/polygonwithholes.h"

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

constexpr double kDistance = 0.5;
constexpr double kTolerance = 0.01;
// The program's integer scale for the clipper: six decimals.
constexpr double kScale = 1e6;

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
        const bool done = ring.OffsetPolygon(out, kDistance, inward, kTolerance);
        benchmark::DoNotOptimize(done);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetComplexityN(state.range(0));
}

void OffsetProgram(benchmark::State& state, bool inward)
{
    CDPolygonWithHoles outline;
    outline.GetOuter().GetPoints() = StarRing(state.range(0));
    CPolygonObjectsArray out;
    for (auto _ : state) {
        const bool done = outline.Offset(out, kDistance, inward, kTolerance, false);
        benchmark::DoNotOptimize(done);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["results"] = static_cast<double>(out.size());
}

// The program puts join points asin(tolerance / distance) apart, the clipper
// 2 acos(1 - arcTolerance / distance): the arc tolerance below makes them equal.
void OffsetDirect(benchmark::State& state, bool inward)
{
    ClipperLib::Path path;
    for (const CDPoint2D& p : StarRing(state.range(0)))
        path.emplace_back(std::llround(p.x * kScale), std::llround(p.y * kScale));
    const double delta = kDistance * kScale;
    const double step = std::asin(kTolerance / kDistance);
    for (auto _ : state) {
        ClipperLib::ClipperOffset offset;
        offset.ArcTolerance = delta * (1.0 - std::cos(step / 2.0));
        offset.AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::PolyTree solution;
        offset.Execute(solution, inward ? -delta : delta);
        benchmark::DoNotOptimize(solution.Total());
    }
}

void BM_OffsetPolygonOutward(benchmark::State& state)
{
    OffsetStar(state, false);
}

void BM_OffsetPolygonInward(benchmark::State& state)
{
    OffsetStar(state, true);
}

void BM_OffsetOutward_Program(benchmark::State& state)
{
    OffsetProgram(state, false);
}

void BM_OffsetOutward_Direct(benchmark::State& state)
{
    OffsetDirect(state, false);
}

void BM_OffsetInward_Program(benchmark::State& state)
{
    OffsetProgram(state, true);
}

void BM_OffsetInward_Direct(benchmark::State& state)
{
    OffsetDirect(state, true);
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_OffsetPolygonOutward)->Apply(Sizes)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_OffsetPolygonInward)->Apply(Sizes)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_OffsetOutward_Program)->Apply(Sizes);
BENCHMARK(BM_OffsetOutward_Direct)->Apply(Sizes);
BENCHMARK(BM_OffsetInward_Program)->Apply(Sizes);
BENCHMARK(BM_OffsetInward_Direct)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
