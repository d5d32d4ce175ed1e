// The profile road's speed: a closed outline of 10,000 vertices with eight holding tabs, cut down
// in ten depth passes. On the line the outline is a fine gear, so that no vertex is straight
// through and simplified away and every pass carries all of them; outside it is a finely
// polygonised circle (a gear's offset would measure the clipper's work on thousands of
// overlapping tooth loops, not the profile). The goal is under 50 ms for the whole profile in a
// release build; placing the tabs and raising a pass over them each walk the contour once, so
// doubling the vertices about doubles the time. The Scaling benchmarks show it from 1,000 to
// 100,000 vertices, ten passes each: the gear on the line with its tabs, and without them, when its
// passes are cut as one contour run. (An offset outline keeps only the vertices its curve needs, so
// it cannot show the cost per vertex.) The growth from 64,000 to 100,000 vertices (the slope: the
// log of the time ratio over the log of 1.5625) should stay at most 1.2 with tabs and without, each
// pass carrying every vertex. It had risen to 2.9-3.2, differing from one repetition to the next:
// glibc sets its heap's thresholds from the largest block freed so far, so the 32 MB of passes of
// the largest profile were mapped fresh and faulted in, or served from memory a run before had
// freed, by what ran before them. The program now fixes the thresholds at start
// (core/heappolicy.h). Seven runs of the whole Scaling families side by side, load 9 to 27 on 8
// processors (time ratio 100k over 64k, median and range, then the slope of the median):
// - before: tabbed 2.09 (1.63-9.39), slope 1.65; without tabs 2.43 (1.79-2.77), slope 1.99.
// - after: tabbed 1.55 (1.18-1.66), slope 0.98; without tabs 1.64 (1.39-2.25), slope 1.11. The
//   100,000-vertex profiles take 20.5 ms (was 36.9) and 8.2 ms (was 15.2).
// What varies now is the machine, not the process: the page faults of a run are the same in every
// repetition, and the largest profile's passes no longer fit the shared cache.
// ThousandTabs: a fine gear 30 inches across with 1,000 tabs that stay apart, on the line at 10,000
// and 100,000 vertices and outside at 10,000 (most of the last is the offset). Raising a pass's
// tabs once shifted its later points and rescanned it from the start at every tab, placing them
// walked the outline from its start for every tab end, and an offset path was searched whole for
// each tab; each is now one walk, or a search among the segments near the tab. RelWithDebInfo,
// median of three, load below 1: 89 ms, 770 ms and 353 ms before; 2.1 ms, 18 ms and 16 ms after.
// Cancel_Tabbed100k: how quickly the generator returns once cancelled while it cuts the largest of
// them, the 100,000-vertex tabbed gear on the line, and the same outline outside: many cancels at
// moments spread over the run (cancellatency.h), the worst return counting. The goal is a return
// within 0.1 s.
#include "generationcancels.h"
#include "heappolicybenchmain.h"
#include "toolpath/generationfixture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

CDPoint2DArray Outline(int vertices, bool gear)
{
    CDPoint2DArray points;
    points.reserve(static_cast<std::size_t>(vertices));
    for (int i = 0; i < vertices; ++i) {
        const double angle = 2 * std::numbers::pi * i / vertices;
        const double radius = gear && i % 2 == 1 ? 1.98 : 2.0;
        points.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return points;
}

std::shared_ptr<const CCutRepresentationBase> TabbedGear(CGenerationWorld& world, int location,
                                                         int vertices)
{
    // Ten passes of 0.07 down to 0.7; tab tops at 0.55.
    CCutToolPathConfig config = world.Config(location, 0.7);
    config.SetUseTabs(true, true);
    config.GetTabHolders().SetHeight(0.2);
    config.GetTabHolders().SetLength(0.4);
    for (int i = 0; i < 8; ++i)
        config.GetTabHolders().AddPosition(0, 0, 12.5 * i + 3);
    return CGenerationWorld::Profile(
        config, Outline(vertices, location == CCutToolPathConfig::LOCATION_ON_LINE), true);
}

CGenerationTool BenchTool()
{
    CGenerationTool tool;
    tool.slotDOC = 28;  // 0.07 inch
    return tool;
}

void Profile(benchmark::State& state, int location)
{
    CGenerationWorld world(BenchTool());
    const auto rep = TabbedGear(world, location, 10'000);
    CToolPathGroupArray groups;
    for (auto _ : state) {
        groups = world.Generate(rep);
        benchmark::DoNotOptimize(groups.data());
    }
    state.counters["points"] = static_cast<double>(AllPoints(groups).size());
}

void ProfileOnTheLine(benchmark::State& state)
{
    Profile(state, CCutToolPathConfig::LOCATION_ON_LINE);
}
BENCHMARK(ProfileOnTheLine)->Unit(benchmark::kMillisecond);

void ProfileOutside(benchmark::State& state)
{
    Profile(state, CCutToolPathConfig::LOCATION_OUTSIDE);
}
BENCHMARK(ProfileOutside)->Unit(benchmark::kMillisecond);

// Time against the number of vertices, tabs and passes fixed: linear, not quadratic.
void Scaling(benchmark::State& state, const std::shared_ptr<const CCutRepresentationBase>& rep,
             CGenerationWorld& world)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(world.Generate(rep));
    state.counters["points"] = static_cast<double>(AllPoints(world.Generate(rep)).size());
    state.SetComplexityN(state.range(0));
}

void ScalingTabbedOnTheLine(benchmark::State& state)
{
    CGenerationWorld world(BenchTool());
    Scaling(
        state,
        TabbedGear(world, CCutToolPathConfig::LOCATION_ON_LINE, static_cast<int>(state.range(0))),
        world);
}

void ScalingOnTheLineWithoutTabs(benchmark::State& state)
{
    CGenerationWorld world(BenchTool());
    const CCutToolPathConfig config = world.Config(CCutToolPathConfig::LOCATION_ON_LINE, 0.7);
    Scaling(
        state,
        CGenerationWorld::Profile(config, Outline(static_cast<int>(state.range(0)), true), true),
        world);
}

// A fine gear 30 inches across (beyond the bench's part, which only warns) with 1,000 holding tabs
// that stay apart, cut with a 1/32 inch tool in seven passes, five of them below the tabs' tops;
// the arguments are the gear's vertices and the cut's location. Each raised pass carries every
// vertex and four points or more per tab, and placing the tabs inserts 2,000 vertices.
void ThousandTabs(benchmark::State& state)
{
    CGenerationTool tool;
    tool.diameter = 0.03125;
    tool.slotDOC = 100;
    CGenerationWorld world(tool);
    // Tab tops at 0.05, the cut 0.2 deep.
    CCutToolPathConfig config = world.Config(static_cast<int>(state.range(1)), 0.2);
    config.SetUseTabs(true, true);
    config.GetTabHolders().SetHeight(0.7);
    config.GetTabHolders().SetLength(0.05);
    for (int i = 0; i < 1'000; ++i)
        config.GetTabHolders().AddPosition(0, 0, 0.1 * i + 0.05);
    // Teeth 0.005 deep, so that no vertex is straight through and simplified away.
    const int vertices = static_cast<int>(state.range(0));
    CDPoint2DArray outline;
    for (int i = 0; i < vertices; ++i) {
        const double angle = 2 * std::numbers::pi * i / vertices;
        const double radius = i % 2 == 1 ? 14.995 : 15.0;
        outline.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    Scaling(state, CGenerationWorld::Profile(config, outline, true), world);
}
BENCHMARK(ThousandTabs)
    ->Args({10'000, CCutToolPathConfig::LOCATION_ON_LINE})
    ->Args({100'000, CCutToolPathConfig::LOCATION_ON_LINE})
    ->Args({10'000, CCutToolPathConfig::LOCATION_OUTSIDE})
    ->Unit(benchmark::kMillisecond);

// Sizes from 1,000 to 100,000 vertices, doubling.
void Sizes(benchmark::internal::Benchmark* benchmark)
{
    for (const int vertices : {1'000, 2'000, 4'000, 8'000, 10'000, 16'000, 32'000, 64'000, 100'000})
        benchmark->Arg(vertices);
}
void Cancel_Tabbed100k(benchmark::State& state)
{
    CGenerationWorld world(BenchTool());
    const auto rep = TabbedGear(world, static_cast<int>(state.range(0)), 100'000);
    MeasureGenerationCancels(state, world, rep, 40);
}
BENCHMARK(Cancel_Tabbed100k)
    ->Arg(CCutToolPathConfig::LOCATION_ON_LINE)
    ->Arg(CCutToolPathConfig::LOCATION_OUTSIDE)
    ->Apply(CANCEL_LATENCY::Settings);

BENCHMARK(ScalingTabbedOnTheLine)->Apply(Sizes)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(ScalingOnTheLineWithoutTabs)->Apply(Sizes)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithHeapPolicy(argc, argv);
}
