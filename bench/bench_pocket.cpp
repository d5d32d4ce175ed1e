// Pockets of large, dense regions through the generator's own entry (one depth pass, so the time
// is the pocket's, not the depth passes'):
// - Contour_WavyCircle: a closed curve of 20,000 vertices, a circle of radius 10 in whose radius
//   waves by 0.05 in forty times round, pocketed by contours 0.1 in apart (about a hundred
//   rings), linked into runs. Offsetting the dense curve once per ring would take minutes; the
//   pocket thins the curve within the tolerance and offsets each ring from the last, and should
//   stay under 0.5 s in a release build.
//   Beside the time it counts the cut length and the rapid length (x and y) of the program, so a
//   change in how the rings are linked shows in the travel as well as in the time.
// - Contour_OffCentreIslands: a 20 by 12 in rectangle with round and oval islands off the
//   rectangle's centre line, contours 0.1 in apart linked into chains: each chain's start vertex
//   is chosen for the shortest run, which the counters show; the time includes that search.
// - ZigZag_Islands: a 100 by 100 in square with 50 round islands, zig-zag passes 0.125 in apart
//   linked along the edges, with the boundary pass. The islands break the passes into thousands
//   of runs; the rapid length counter shows how far the tool travels between them.
// - Contour_Finest100k/10 and /20: a wavy circle of 100,000 vertices of radius 10 or 20 in
//   pocketed by contours at the smallest stepover the generator accepts (5% of the 1/4 in tool:
//   0.0125 in, some 800 or 1,600 rings), linked into runs: the largest pocket the cancel cases
//   below interrupt.
// - ZigZag_IslandsFinest: the island square zig-zagged at that stepover, some 8,000 passes
//   linked into one run of 70,000 points that crosses the whole pocket.
// - Cancel_Contour100k/10 and /20: how quickly the generator returns once cancelled while it
//   makes the pockets of Contour_Finest100k; Cancel_ZigZagIslands the same for
//   ZigZag_IslandsFinest. Many cancels come at moments spread over the whole run
//   (cancellatency.h), and the worst return counts. The cancel token reaches the offsets, the
//   contour tree and the linking, so the goal is a return within 0.1 s wherever the generator is
//   when the cancel comes.
//   The zig-zag's own goal: a cancel never costs more than finishing (no late return, at any
//   moment), and the worst return within 10 ms. Touching fresh memory in one step (a long run
//   copying itself as it grows, or copied whole into a pass) took longer than a cancel may wait,
//   and work went on after a cancel only to be thrown away. So the linked run's room is reserved
//   before it grows and a long run moves out rather than being copied, a pass is written a share
//   at a time between reads of the cancel, and a cancelled fill is neither handed on nor copied.
//   Side by side in one run (release build, shared machine, six rounds of 40 cancels each):
//   worst return 14-29 ms (median 17), 12-22 ms of the worker's CPU, 13 late returns, the latest
//   14 ms after the run would have ended; now 6-16 ms (median 9), 3-9 ms of CPU, one late return
//   by 0.3 ms. The uncancelled run (ZigZag_IslandsFinest) took 104-161 ms (median 130), now
//   51-89 ms (median 82).
//   Each cancelled run is now paired with a run left to finish, watched from the same point of
//   its work (cancellatency.h): a cancel may not cost more than that, in thread CPU above all,
//   since on a loaded machine a thread waits for a processor for tens of milliseconds, cancelled
//   or not. Cancelled near the end, the zig-zag returned 36-80 ms after the run would have ended
//   while its thread spent 2.5 ms: its worker faulted its memory in afresh each run (glibc's heap
//   thresholds follow the largest block freed before; the program now fixes them, see
//   core/heappolicy.h), which on a loaded machine stretched the last 30 % of the run to 260 ms
//   (39 ms of CPU); and lateness was measured against a run timed at another moment. Side by
//   side, release build, rounds of 40 cancels:
//   - load 37, two rounds: before, the run took 372-399 ms; after 46-50 ms, no cancel cost more
//     CPU than finishing, and 2-3 a round returned later than their pair finished on the wall
//     clock (by 20-25 ms, each with under 2 ms of CPU: waits for a processor).
//   - load 9 to 27, eleven rounds: before, 0-4 cancels a round cost more than finishing on the
//     wall clock (by up to 16 ms) and 0-1 in CPU (up to 0.45 ms); after, 0-2 on the wall clock
//     (up to 3 ms) and none in CPU. Near the end a cancel returns in 0.22 ms (median, 0.22 ms of
//     CPU) where finishing takes 3.3 ms (3.1 ms of CPU).
// - The run lengths of the contour pockets: Cancel_Contour100k/20 over /10 (run_ms, the runs on
//   a thread of their own) grows with the pocket, 2.0 before the last changes; it had risen to
//   3.0 (a slope of 1.52). A worker thread's heap grows in blocks of 64 MB that are handed back
//   whole when freed, and the radius-20 pocket took 77 MB at its peak (a chain's run doubling as
//   it grew, room for a link and its run length on every segment of every contour, the contours'
//   inside tests kept to the end, a copy of each run per pass), so each of its runs faulted a
//   fresh block in: with the heap's thresholds fixed and nothing else, some 2,400 page faults a
//   run where radius 10 took 190. Now it peaks at 61 MB and takes 240. Eleven rounds side by side,
//   load 9 to 27: before 2.22 (1.83-2.76; 2.32 in thread CPU), after 1.82 (1.53-1.88; 1.85 in CPU),
//   each run more than twice as fast (radius 20: 256 ms, was 680).
// - Contour_FullSheet/depth/finish: a 46 by 94 in inside contour pocket on a full sheet (48 by 96
//   in, 1.75 in thick), connected paths, 1/8 in tool at 20 % depth and width of cut for both the
//   roughing and the finish pass, 0.7 in (argument 7) or 1.5 in (15) deep, without (0) and with
//   (1) the tool's finish pass. peak_mb is how far the process's peak resident memory rose while
//   the pocket was made (what earlier rounds freed handed back to the system first). The finish
//   pass should cost about what one roughing level costs: with it the pocket makes one level more,
//   so time and peak should be close to those without it.
// - Contour_LinkedEllipse/approximation: a 94 by 93 in ellipse pocketed one level deep with a
//   1/16 in tool at 20 % depth and width of cut, some 3,700 rings linked into runs, at the
//   machine's curve approximation in ten-thousandths of an inch (100: the default 0.01 in).
//   peak_mb as above; counted is the most the cut's meter counted at once (moves and held
//   memory, in moves), which the move limit bounds. Linking held the rings, a copy of them in
//   the contour tree, the tree's search records (room for a link on every segment), each
//   segment's box and edge, and the runs, and counted the rings only: 234 MB at its peak, 1.85 M
//   counted for 920,064 points. The tree now takes the rings over, reads segments from them
//   instead of copying their boxes and edges, lets go of a chain's search before it makes the
//   chain's run and of each ring once the run has passed it, and counts all it holds: 136 MB,
//   1.87 M counted. The count stays about two per point, what the cut itself counts (the rings
//   beside the moves made from them): what the linking holds refuses no pocket the cut would
//   not refuse.
#include "generationcancels.h"
#include "geometry/ellipse.h"
#include "heappolicybenchmain.h"
#include "residentmemory.h"
#include "toolpath/generationfixture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Cancels per cancel-latency benchmark.
constexpr int kCancels = 40;

std::shared_ptr<CCutPolygonRep> Pocket(const CCutToolPathConfig& config,
                                       const CDPoint2DArray& outline,
                                       const std::vector<CDPoint2DArray>& islands)
{
    auto rep = CGenerationWorld::Profile(config, outline, true, islands);
    rep->Polygons.front().SetClosedFilled(true, true);
    return rep;
}

CDPoint2DArray Circle(double cx, double cy, double radius, int count, double wave)
{
    CDPoint2DArray ring;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * std::numbers::pi * i / count;
        const double r = radius + wave * std::sin(40 * a);
        ring.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return ring;
}

// The x-y length of the cutting moves and of the rapid moves: within a run, and from the end of
// one run to the start of the next (the writer travels there at the clearance height).
void CountTravel(benchmark::State& state, const CToolPathGroupArray& groups)
{
    double cut = 0.0;
    double rapid = 0.0;
    const CToolPathPoint* last = nullptr;
    for (const CToolPathGroup& group : groups) {
        for (const auto* runs : {&group.regularRuns, &group.finalRuns}) {
            for (const CToolPathSequence& sequence : *runs) {
                for (const CToolPathPoint& point : sequence.points) {
                    if (last != nullptr) {
                        const double step = last->GetDistanceXY(point);
                        const bool travel = &point == &sequence.points.front() ||
                                            (point.GetFlags() & CToolPathPoint::RAPID) != 0;
                        (travel ? rapid : cut) += step;
                    }
                    last = &point;
                }
            }
        }
    }
    state.counters["cut_length"] = cut;
    state.counters["rapid_length"] = rapid;
}

// The smallest stepover the generator accepts for the 1/4 in tool: 5% of its diameter.
constexpr double kSmallestStepover = 0.0125;

// A contour pocket of the wavy circle of `count` vertices and the radius, rings `stepover` apart,
// linked into runs.
std::shared_ptr<CCutPolygonRep> WavyContourPocket(const CGenerationWorld& world, int count,
                                                  double radius = 10.0, double stepover = 0.1)
{
    CCutToolPathConfig config = world.Config(CCutToolPathConfig::LOCATION_INSIDE, 0.1);
    config.SetFilled(true);
    config.SetUseConnectedPaths(true);
    config.SetUseStepover(true);
    config.SetStepover(stepover);
    return Pocket(config, Circle(0, 0, radius, count, 0.05), {});
}

// The square with 50 round islands, zig-zagged with the boundary pass, passes `stepover` apart
// (the width of cut when none is given).
std::shared_ptr<CCutPolygonRep> IslandZigZag(const CGenerationWorld& world,
                                             std::optional<double> stepover = {})
{
    CCutToolPathConfig config = world.Config(CCutToolPathConfig::LOCATION_INSIDE, 0.1);
    config.SetFilled(true);
    config.SetPocketType(EPocketType::ZigZag);
    config.SetZigZagBoundary(true);
    if (stepover) {
        config.SetUseStepover(true);
        config.SetStepover(*stepover);
    }
    std::vector<CDPoint2DArray> islands;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 5; ++j) {
            CDPoint2DArray island = Circle(-45 + 10 * i, -40 + 20 * j, 3, 64, 0);
            island.Reverse();
            islands.push_back(island);
        }
    }
    return Pocket(config, Rectangle(-50, -50, 50, 50), islands);
}

// The generation of the representation timed, with the count of the points it makes.
void TimeGeneration(benchmark::State& state, CGenerationWorld& world,
                    const std::shared_ptr<const CCutRepresentationBase>& rep)
{
    std::size_t points = 0;
    for (auto _ : state) {
        const CToolPathGroupArray groups = world.Generate(rep);
        points = AllPoints(groups).size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}

void Contour_WavyCircle(benchmark::State& state)
{
    CGenerationWorld world;
    const auto rep = WavyContourPocket(world, 20000);
    TimeGeneration(state, world, rep);
    CountTravel(state, world.Generate(rep));
}

void Contour_OffCentreIslands(benchmark::State& state)
{
    CGenerationWorld world;
    CCutToolPathConfig config = world.Config(CCutToolPathConfig::LOCATION_INSIDE, 0.1);
    config.SetFilled(true);
    config.SetUseConnectedPaths(true);
    config.SetUseStepover(true);
    config.SetStepover(0.1);
    std::vector<CDPoint2DArray> islands;
    for (int i = 0; i < 4; ++i) {
        CDPoint2DArray island = Circle(-7 + 4.5 * i, 1.5 * (i % 2) - 0.5, 0.8 + 0.3 * i, 96, 0);
        island.Reverse();
        islands.push_back(island);
    }
    const auto rep = Pocket(config, Rectangle(-10, -6, 10, 6), islands);
    CToolPathGroupArray groups;
    for (auto _ : state) {
        groups = world.Generate(rep);
        benchmark::DoNotOptimize(groups);
    }
    CountTravel(state, groups);
}

void ZigZag_Islands(benchmark::State& state)
{
    CGenerationWorld world;
    const auto rep = IslandZigZag(world);
    TimeGeneration(state, world, rep);
    CountTravel(state, world.Generate(rep));
}

void ZigZag_IslandsFinest(benchmark::State& state)
{
    CGenerationWorld world;
    const auto rep = IslandZigZag(world, kSmallestStepover);
    TimeGeneration(state, world, rep);
}

void Contour_Finest100k(benchmark::State& state)
{
    CGenerationWorld world;
    const auto rep =
        WavyContourPocket(world, 100000, static_cast<double>(state.range(0)), kSmallestStepover);
    TimeGeneration(state, world, rep);
}

void Cancel_Contour100k(benchmark::State& state)
{
    CGenerationWorld world;
    MeasureGenerationCancels(
        state, world,
        WavyContourPocket(world, 100000, static_cast<double>(state.range(0)), kSmallestStepover),
        kCancels);
}

// A tool of the diameter at 20 % depth and width of cut for the roughing and the finish pass, on
// a sheet `height` by `width` in and 1.75 in thick.
CGenerationWorld SheetWorld(double diameter, bool useFinish, double height, double width)
{
    CGenerationTool tool;
    tool.diameter = diameter;
    tool.slotDOC = tool.slotFinishDOC = tool.edgeDOC = 20.0;
    tool.slotWOC = tool.edgeWOC = 20.0;
    tool.useFinish = useFinish;
    CGenerationWorld world(tool);
    auto sheet = std::make_unique<CRectangularPart>();
    static_cast<void>(sheet->ApplyConfig(
        CRectangularPart::CConfig(height, width, 1.75, 0.1, 2, 0, ELengthUnit::Inches, 11,
                                  CGenerationWorld::TOOL_ID, CDPoint2D(), false, "Sheet")));
    world.part->SetPart(std::move(sheet));
    world.pather = world.MakePather();
    return world;
}

// The representation generated round by round, with the points it makes, the peak resident
// memory of a round, and the first error said, if any.
void MeasurePeak(benchmark::State& state, CGenerationWorld& world,
                 const std::shared_ptr<const CCutRepresentationBase>& rep)
{
    CPeakRound round;
    double peak = 0.0;
    std::size_t points = 0;
    for (auto _ : state) {
        if (!round.Start(state)) break;
        {
            const CToolPathGroupArray groups = world.Generate(rep);
            points = AllPoints(groups).size();
        }
        peak = round.End();
    }
    state.counters["points"] = static_cast<double>(points);
    state.counters["peak_mb"] = peak;
    // The most the cut's meter counted at once, in moves.
    state.counters["counted"] = static_cast<double>(world.pather->GetCountedPeak());
    const CResultWMessages& said = world.pather->GetCutMessages();
    if (!said.GetErrors().empty()) state.SetLabel(said.GetErrors().front().substr(0, 120));
}

// The full sheet's pocket (see the top of the file): depth in tenths of an inch, and whether the
// tool's finish pass is used.
void Contour_FullSheet(benchmark::State& state)
{
    CGenerationWorld world = SheetWorld(0.125, state.range(1) != 0, 96, 48);
    CCutToolPathConfig config =
        world.Config(CCutToolPathConfig::LOCATION_INSIDE, static_cast<double>(state.range(0)) / 10);
    config.SetUseConnectedPaths(true);
    MeasurePeak(
        state, world,
        CGenerationWorld::Pocket(config, EPocketType::Contour, Rectangle(-23, -47, 23, 47)));
}

// The ellipse's pocket (see the top of the file), one level deep, at the machine's curve
// approximation in ten-thousandths of an inch.
void Contour_LinkedEllipse(benchmark::State& state)
{
    constexpr double kDiameter = 0.0625;
    CGenerationWorld world = SheetWorld(kDiameter, false, 96, 96);
    world.machine.SetCurveApproximation(static_cast<double>(state.range(0)) / 10000);
    world.pather = world.MakePather();
    CCutToolPathConfig config = world.Config(CCutToolPathConfig::LOCATION_INSIDE, 0.2 * kDiameter);
    config.SetUseConnectedPaths(true);
    CDPoint2DArray outline;
    CDEllipse(CDPoint2D(0, 0), 94, 93, 0)
        .GetPolygon(outline, EToleranceKind::Machine, ELengthUnit::Inches, false);
    MeasurePeak(state, world, CGenerationWorld::Pocket(config, EPocketType::Contour, outline));
}

void Cancel_ZigZagIslands(benchmark::State& state)
{
    CGenerationWorld world;
    MeasureGenerationCancels(state, world, IslandZigZag(world, kSmallestStepover), kCancels);
}

}  // namespace

BENCHMARK(Contour_WavyCircle)->Unit(benchmark::kMillisecond);
BENCHMARK(Contour_OffCentreIslands)->Unit(benchmark::kMillisecond);
BENCHMARK(ZigZag_Islands)->Unit(benchmark::kMillisecond);
BENCHMARK(ZigZag_IslandsFinest)->Unit(benchmark::kMillisecond);
BENCHMARK(Contour_Finest100k)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(Cancel_Contour100k)->Arg(10)->Arg(20)->Apply(CANCEL_LATENCY::Settings);
BENCHMARK(Cancel_ZigZagIslands)->Apply(CANCEL_LATENCY::Settings);
BENCHMARK(Contour_FullSheet)
    ->ArgsProduct({{7, 15}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Contour_LinkedEllipse)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return RunBenchmarksWithHeapPolicy(argc, argv);
}
