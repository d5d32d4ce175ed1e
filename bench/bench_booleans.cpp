// Booleans and offsets of polygons with holes through CBooleanOps::Execute and
// CDPolygonWithHoles::Offset, each beside the bare clipper call on the same input already in
// integer form (Clipper::Execute for booleans, ClipperOffset with the same round-join density
// for offsets), for inputs of 1,000 to 100,000 vertices. The difference between the two is what
// the program's layer costs: the conversion to and from integers, the result tree turned into
// polygons and their re-orientation, and for offsets the simplicity test and the raw offsets.
//
// Inputs: a star-like ring (twelve rounded points) against the same ring turned a little, and a
// text-like plate: a wavy outline holding many small wobbly counters, like a line of lettering,
// against the same plate moved by a fraction of the counters' pitch.
#include "geometry/booleanops.h"
#include "geometry/clipperbridge.h"
#include "geometry/point2darray.h"
#include "geometry/polygonwithholes.h"
#include "vertexcount.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kDecimals = CDPoint2DArray::CLIPPER_DECIMALS;
constexpr double kScale = 1e6;
constexpr double kOffsetTolerance = 0.01;
// The star is offset by 0.5; the plate by 0.1, so that its counters grow or shrink without
// closing or meeting.
constexpr double kStarDistance = 0.5;
constexpr double kTextDistance = 0.1;
// Points per counter of the text-like plate.
constexpr std::int64_t kCounterPoints = 32;

// r(θ) = 100 (1 + 0.3 cos 12θ) turned by `turn`, counter-clockwise.
CDPoint2DArray StarRing(std::int64_t count, double turn)
{
    CDPoint2DArray ring;
    ring.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const double angle = 2.0 * kPi * static_cast<double>(i) / static_cast<double>(count);
        const double radius = 100.0 * (1.0 + 0.3 * std::cos(12.0 * angle));
        ring.emplace_back(radius * std::cos(angle + turn), radius * std::sin(angle + turn));
    }
    return ring;
}

CPolygonObjectsArray Star(std::int64_t count, double turn)
{
    CPolygonObjectsArray polygons(1);
    polygons.front().GetOuter().GetPoints() = StarRing(count, turn);
    return polygons;
}

// A plate of about `count` vertices: a quarter on a wavy outline around a strip of counters,
// the rest on the counters (clockwise wobbly rings of kCounterPoints points, 1 across, on a
// pitch of 1.5), moved by (dx, dy).
CPolygonObjectsArray TextPlate(std::int64_t count, double dx, double dy)
{
    const std::int64_t counters = std::max<std::int64_t>(1, 3 * count / 4 / kCounterPoints);
    const auto rows = static_cast<std::int64_t>(std::ceil(std::sqrt(counters / 8.0)));
    const std::int64_t columns = (counters + rows - 1) / rows;
    const double width = 1.5 * static_cast<double>(columns) + 1.0;
    const double height = 1.5 * static_cast<double>(rows) + 1.0;

    CPolygonObjectsArray polygons(1);
    CDPolygonWithHoles& plate = polygons.front();
    // The outline: a rectangle whose sides wave by 0.2 with the counters' pitch.
    const std::int64_t outlinePoints = std::max<std::int64_t>(8, count - counters * kCounterPoints);
    const double perimeter = 2.0 * (width + height);
    CDPoint2DArray& outline = plate.GetOuter().GetPoints();
    outline.reserve(static_cast<std::size_t>(outlinePoints));
    for (std::int64_t i = 0; i < outlinePoints; ++i) {
        double s = perimeter * static_cast<double>(i) / static_cast<double>(outlinePoints);
        const double wave = 0.2 * std::sin(2.0 * kPi * s / 1.5);
        CDPoint2D p;
        if (s < width) {
            p.Set(s, -wave);
        } else if ((s -= width) < height) {
            p.Set(width + wave, s);
        } else if ((s -= height) < width) {
            p.Set(width - s, height + wave);
        } else {
            s -= width;
            p.Set(-wave, height - s);
        }
        outline.emplace_back(p.x + dx, p.y + dy);
    }
    for (std::int64_t c = 0; c < counters; ++c) {
        const double cx = 1.25 + 1.5 * static_cast<double>(c / rows);
        const double cy = 1.25 + 1.5 * static_cast<double>(c % rows);
        CDPoint2DArray& hole = plate.AddHole().GetPoints();
        hole.reserve(kCounterPoints);
        for (std::int64_t i = kCounterPoints; i > 0; --i) {
            const double angle = 2.0 * kPi * static_cast<double>(i) / kCounterPoints;
            const double r = 0.5 * (1.0 + 0.15 * std::sin(3.0 * angle));
            hole.emplace_back(cx + dx + r * std::cos(angle), cy + dy + 1.2 * r * std::sin(angle));
        }
    }
    return polygons;
}

// The operand's rings in integer form, outlines and holes alike, as the layer hands them on.
ClipperLib::Paths ToPaths(const CPolygonObjectsArray& polygons)
{
    CClipperExPolygons records;
    if (!ToClipper(polygons, records, true, true, kDecimals)) return {};
    ClipperLib::Paths paths;
    for (CClipperExPolygon& record : records) {
        paths.push_back(std::move(record.outer));
        for (ClipperLib::Path& hole : record.holes)
            paths.push_back(std::move(hole));
    }
    return paths;
}

// ---- booleans -------------------------------------------------------------------------------

void BooleanLayer(benchmark::State& state, const CPolygonObjectsArray& first,
                  const CPolygonObjectsArray& second, int operation)
{
    CPolygonObjectsArray result;
    for (auto _ : state) {
        const bool done = CBooleanOps().Execute(operation, first, second, result, true);
        benchmark::DoNotOptimize(done);
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["vertices"] = static_cast<double>(VertexCount(first) + VertexCount(second));
    state.counters["results"] = static_cast<double>(result.size());
}

void BooleanDirect(benchmark::State& state, const CPolygonObjectsArray& first,
                   const CPolygonObjectsArray& second, ClipperLib::ClipType clipType)
{
    const ClipperLib::Paths subject = ToPaths(first);
    const ClipperLib::Paths clip = ToPaths(second);
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(subject, ClipperLib::ptSubject, true);
        clipper.AddPaths(clip, ClipperLib::ptClip, true);
        ClipperLib::PolyTree solution;
        const bool done =
            clipper.Execute(clipType, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        benchmark::DoNotOptimize(done);
        benchmark::DoNotOptimize(solution.Total());
    }
    state.counters["vertices"] = static_cast<double>(VertexCount(first) + VertexCount(second));
}

// The stars turned by half a lobe against each other cross 24 times.
constexpr double kStarTurn = kPi / 24.0;

void BM_IntersectStars_Layer(benchmark::State& state)
{
    BooleanLayer(state, Star(state.range(0) / 2, 0.0), Star(state.range(0) / 2, kStarTurn),
                 CBooleanOps::OPERATION_INTERSECTION);
}

void BM_IntersectStars_Direct(benchmark::State& state)
{
    BooleanDirect(state, Star(state.range(0) / 2, 0.0), Star(state.range(0) / 2, kStarTurn),
                  ClipperLib::ctIntersection);
}

void BM_SubtractText_Layer(benchmark::State& state)
{
    BooleanLayer(state, TextPlate(state.range(0) / 2, 0.0, 0.0),
                 TextPlate(state.range(0) / 2, 0.45, 0.3), CBooleanOps::OPERATION_SUBTRACT);
}

void BM_SubtractText_Direct(benchmark::State& state)
{
    BooleanDirect(state, TextPlate(state.range(0) / 2, 0.0, 0.0),
                  TextPlate(state.range(0) / 2, 0.45, 0.3), ClipperLib::ctDifference);
}

void BM_AddText_Layer(benchmark::State& state)
{
    BooleanLayer(state, TextPlate(state.range(0) / 2, 0.0, 0.0),
                 TextPlate(state.range(0) / 2, 0.45, 0.3), CBooleanOps::OPERATION_ADD);
}

void BM_AddText_Direct(benchmark::State& state)
{
    BooleanDirect(state, TextPlate(state.range(0) / 2, 0.0, 0.0),
                  TextPlate(state.range(0) / 2, 0.45, 0.3), ClipperLib::ctUnion);
}

// ---- offsets --------------------------------------------------------------------------------

void OffsetLayer(benchmark::State& state, const CPolygonObjectsArray& input, double distance,
                 bool inward)
{
    const CDPolygonWithHoles& polygon = input.front();
    CPolygonObjectsArray out;
    for (auto _ : state) {
        const bool done = polygon.Offset(out, distance, inward, kOffsetTolerance, false);
        benchmark::DoNotOptimize(done);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["vertices"] = static_cast<double>(VertexCount(input));
    state.counters["results"] = static_cast<double>(out.size());
}

// ClipperOffset with round joins as dense as the layer's: the layer puts join points
// asin(tolerance / distance) apart, the clipper 2 acos(1 - arcTolerance / distance).
void OffsetDirect(benchmark::State& state, const CPolygonObjectsArray& input, double distance,
                  bool inward)
{
    const ClipperLib::Paths paths = ToPaths(input);
    const double delta = distance * kScale;
    const double step = std::asin(kOffsetTolerance / distance);
    for (auto _ : state) {
        ClipperLib::ClipperOffset offset;
        offset.ArcTolerance = delta * (1.0 - std::cos(step / 2.0));
        offset.AddPaths(paths, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::PolyTree solution;
        offset.Execute(solution, inward ? -delta : delta);
        benchmark::DoNotOptimize(solution.Total());
    }
    state.counters["vertices"] = static_cast<double>(VertexCount(input));
}

void BM_OffsetStarOutward_Layer(benchmark::State& state)
{
    OffsetLayer(state, Star(state.range(0), 0.0), kStarDistance, false);
}

void BM_OffsetStarOutward_Direct(benchmark::State& state)
{
    OffsetDirect(state, Star(state.range(0), 0.0), kStarDistance, false);
}

void BM_OffsetStarInward_Layer(benchmark::State& state)
{
    OffsetLayer(state, Star(state.range(0), 0.0), kStarDistance, true);
}

void BM_OffsetStarInward_Direct(benchmark::State& state)
{
    OffsetDirect(state, Star(state.range(0), 0.0), kStarDistance, true);
}

void BM_OffsetTextInward_Layer(benchmark::State& state)
{
    OffsetLayer(state, TextPlate(state.range(0), 0.0, 0.0), kTextDistance, true);
}

void BM_OffsetTextInward_Direct(benchmark::State& state)
{
    OffsetDirect(state, TextPlate(state.range(0), 0.0, 0.0), kTextDistance, true);
}

void BM_OffsetTextOutward_Layer(benchmark::State& state)
{
    OffsetLayer(state, TextPlate(state.range(0), 0.0, 0.0), kTextDistance, false);
}

void BM_OffsetTextOutward_Direct(benchmark::State& state)
{
    OffsetDirect(state, TextPlate(state.range(0), 0.0, 0.0), kTextDistance, false);
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_IntersectStars_Layer)->Apply(Sizes);
BENCHMARK(BM_IntersectStars_Direct)->Apply(Sizes);
BENCHMARK(BM_SubtractText_Layer)->Apply(Sizes);
BENCHMARK(BM_SubtractText_Direct)->Apply(Sizes);
BENCHMARK(BM_AddText_Layer)->Apply(Sizes);
BENCHMARK(BM_AddText_Direct)->Apply(Sizes);
BENCHMARK(BM_OffsetStarOutward_Layer)->Apply(Sizes);
BENCHMARK(BM_OffsetStarOutward_Direct)->Apply(Sizes);
BENCHMARK(BM_OffsetStarInward_Layer)->Apply(Sizes);
BENCHMARK(BM_OffsetStarInward_Direct)->Apply(Sizes);
BENCHMARK(BM_OffsetTextInward_Layer)->Apply(Sizes);
BENCHMARK(BM_OffsetTextInward_Direct)->Apply(Sizes);
BENCHMARK(BM_OffsetTextOutward_Layer)->Apply(Sizes);
BENCHMARK(BM_OffsetTextOutward_Direct)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
