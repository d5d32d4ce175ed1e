// A rectangle (1, 1)-(3, 2) combined by Add with a dense drill ring: 5,000 holes of 0.25 inch on
// a radius of 4 inches about (7, 7), each overlapping about fifty of its neighbours on either
// side, the most holes a combination takes. Measured: the combination's area as the window builds
// it after Combine (its outline, coarse) and as the tool path, Offset and Convert build it
// (machine tolerance); the Offset of the combination by 0.1 inch outside; and its Convert to
// lines. Reports the vertices of the area built and, for Offset and Convert, the segments of the
// line cuts made; the area's row also the peak resident memory of a round.
//
// Release build, load about 3 on 8 processors: the coarse area 0.80 s at 70 MB (once made for the
// outline and kept for the area: 1.3 s when each made it), at the machine's approximation 1.75 s
// at 107 MB, the Offset 1.5 s and the Convert 1.4 s.
#include "cuts/combinedcut.h"
#include "cuts/groupcut.h"
#include "cuts/linecut.h"
#include "heappolicybenchmain.h"
#include "residentmemory.h"
#include "support/patterncuts.h"
#include "vertexcount.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

constexpr int kRingHoles = 5000;
constexpr double kRingRadius = 4.0;
constexpr double kHoleDiameter = 0.25;
constexpr double kOffsetDistance = 0.1;

// The rectangle and the ring combined by Add, the combination in a holder of its own.
CSharedPointerWContainer MakeCombination()
{
    CSharedPointerWContainer holder(std::unique_ptr<CBaseCut>{});
    CCombinedCut::CreateIn(holder, {MakePatternSheet({2, 1.5}, 2, 1)},
                           {MakePatternRing({.count = kRingHoles,
                                             .radius = kRingRadius,
                                             .diameter = kHoleDiameter,
                                             .centre = {7, 7}})},
                           CBooleanOps::OPERATION_ADD);
    return holder;
}

const CCombinedCut& AsCombination(const CSharedPointerWContainer& holder)
{
    return dynamic_cast<const CCombinedCut&>(*holder->GetCut());
}

// The segments of every line cut in the cut and below it.
std::int64_t SegmentCount(const CBaseCut& cut)
{
    if (const auto* line = dynamic_cast<const CLineCut*>(&cut)) return line->GetSegmentCount();
    std::int64_t n = 0;
    CCutArray children;
    cut.GetChildren(children, false);
    for (const CSharedPointerWContainer& child : children)
        if (const CBaseCut* member = child->PeekCut()) n += SegmentCount(*member);
    return n;
}

// The area at the tolerance kind of the argument: 0 coarse (the outline), 1 machine.
void BM_CombineDenseRing(benchmark::State& state)
{
    const CSharedPointerWContainer holder = MakeCombination();
    const EToleranceKind kind =
        state.range(0) == 0 ? EToleranceKind::Coarse : EToleranceKind::Machine;
    CPolygonObjectsArray polygons;
    CPeakRound round;
    double peak = 0.0;
    for (auto _ : state) {
        if (!round.Start(state)) break;
        AsCombination(holder).BuildPolygons(polygons, kind);
        benchmark::DoNotOptimize(polygons.data());
        peak = round.End();
    }
    state.counters["vertices"] = static_cast<double>(VertexCount(polygons));
    state.counters["peakMB"] = peak;
}

void BM_OffsetDenseRing(benchmark::State& state)
{
    const CSharedPointerWContainer holder = MakeCombination();
    std::int64_t segments = 0;
    for (auto _ : state) {
        CCutArray out;
        const bool made = AsCombination(holder).Offset(out, kOffsetDistance, false);
        benchmark::DoNotOptimize(made);
        segments = 0;
        for (const CSharedPointerWContainer& cut : out)
            segments += SegmentCount(*cut->GetCut());
    }
    state.counters["segments"] = static_cast<double>(segments);
}

void BM_ConvertDenseRing(benchmark::State& state)
{
    std::int64_t segments = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const CSharedPointerWContainer holder = MakeCombination();
        state.ResumeTiming();
        holder->GetCut()->ConvertToLineCuts();
        segments = SegmentCount(*holder->GetCut());
    }
    state.counters["segments"] = static_cast<double>(segments);
}

BENCHMARK(BM_CombineDenseRing)
    ->ArgName("machine")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK(BM_OffsetDenseRing)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ConvertDenseRing)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithHeapPolicy(argc, argv);
}
