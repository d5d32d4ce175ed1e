// The simple-polygon test on simple rings of 1,000, 10,000 and 100,000 points, beside
// Boost.Geometry's self-intersection test of the same ring. A simple ring is the worst case:
// no early answer.
//
// - The lobed ring (twelve rounded points, as the offset benchmarks use) is star-shaped about
//   the mean of its points, as the outlines of circles, ellipses, rectangles and the like are:
//   the test answers it in linear time without the sweep.
// - The spiky ring (random radii at evenly spread angles) is star-shaped only about a tiny
//   neighbourhood of the origin, so the sweep handles every event; any vertical line crosses
//   many of its spikes, so the sweep line holds a good share of all edges at once. The
//   vertical order must still cost log n per edge: the fitted complexity should come out as
//   n log n.
#include "geometry/simplepolygon.h"

#include <benchmark/benchmark.h>
#include <boost/geometry/algorithms/intersects.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/ring.hpp>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace {

namespace bg = boost::geometry;
using CBoostRing = bg::model::ring<bg::model::d2::point_xy<double>, false, false>;

// r(θ) = 100 (1 + 0.3 cos 12θ), counter-clockwise.
CDPoint2DArray LobedRing(std::int64_t points)
{
    CDPoint2DArray ring;
    ring.reserve(static_cast<std::size_t>(points));
    for (std::int64_t i = 0; i < points; ++i) {
        const double angle =
            2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(points);
        const double radius = 100.0 * (1.0 + 0.3 * std::cos(12.0 * angle));
        ring.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return ring;
}

CDPoint2DArray SpikyRing(std::int64_t points)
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

CBoostRing ToBoost(const CDPoint2DArray& ring)
{
    CBoostRing boost;
    for (const CDPoint2D& p : ring)
        boost.push_back({p.x, p.y});
    return boost;
}

void Program(benchmark::State& state, const CDPoint2DArray& ring)
{
    if (!IsSimplePolygon(ring)) state.SkipWithError("the ring should be simple");
    for (auto _ : state)
        benchmark::DoNotOptimize(IsSimplePolygon(ring));
    state.SetComplexityN(static_cast<std::int64_t>(ring.size()));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ring.size()));
}

void Boost(benchmark::State& state, const CDPoint2DArray& ring)
{
    const CBoostRing boost = ToBoost(ring);
    if (bg::intersects(boost)) state.SkipWithError("Boost finds the ring not simple");
    for (auto _ : state)
        benchmark::DoNotOptimize(bg::intersects(boost));
    state.SetComplexityN(static_cast<std::int64_t>(ring.size()));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ring.size()));
}

void BM_Lobed_Program(benchmark::State& state)
{
    Program(state, LobedRing(state.range(0)));
}

void BM_Lobed_Boost(benchmark::State& state)
{
    Boost(state, LobedRing(state.range(0)));
}

void BM_Spiky_Program(benchmark::State& state)
{
    Program(state, SpikyRing(state.range(0)));
}

void BM_Spiky_Boost(benchmark::State& state)
{
    Boost(state, SpikyRing(state.range(0)));
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Lobed_Program)->Apply(Sizes)->Complexity(benchmark::oN);
BENCHMARK(BM_Lobed_Boost)->Apply(Sizes)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_Spiky_Program)->Apply(Sizes)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_Spiky_Boost)->Apply(Sizes)->Complexity(benchmark::oNLogN);

BENCHMARK_MAIN();
