// The start search of pocket chains: nested wavy rings 0.1 apart (the argument is the number of
// rings, each of 600 vertices), one chain.
// - ChainStart_Search: CContourTree::FindChainStart, the shortest run's start vertex found from
//   the link of each segment searched once, where a run starts or leaves, and remembered run
//   lengths.
// - ChainStart_EveryRunBuilt: the same choice made by building the run from every start vertex
//   of the outer ring (ChainPathLength per vertex), which grows with the vertices times the
//   whole chain. The counters give the chosen vertex and length, equal in both.
// The goal: Search/20 over Search/5 in one run at most 5, the search growing with the rings as
// its work does. Release build, six runs side by side on a loaded machine (median, range):
// - before (every segment of a contour searched when the search first reached it, four arrays
//   a contour): 3.3 ms at /5, 17.5 ms at /20, a ratio of 5.0 (3.7-6.2); EveryRunBuilt/20 3.3 s.
// - after: 3.2 ms and 4.9 ms, a ratio of 1.6 (1.4-1.9); EveryRunBuilt/20 75 ms. The same start
//   (108) and length (1139.34).
// Most of the old /20 time was memory each tree handed back to the system and the next one
// faulted in again. Counted in instructions (callgrind), a tree built, arranged and searched
// took 10.9 million before and 7.6 after at /5, 44.8 and 32.6 million at /20.
#include "toolpath/contourtree.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

constexpr int kVertices = 600;

CToolPathPointsArrayArray Rings(int count)
{
    CToolPathPointsArrayArray rings;
    for (int r = 0; r < count; ++r) {
        CToolPathPointsArray& ring = rings.emplace_back();
        const double radius = 10.0 - 0.1 * r;
        const int vertices = kVertices - 7 * r;
        for (int i = 0; i < vertices; ++i) {
            const double a = 2 * std::numbers::pi * i / vertices + 0.01 * r;
            const double wave = 0.04 * std::sin(7 * a) * (1.0 - r / (2.0 * count));
            ring.emplace_back((radius + wave) * std::cos(a) + 0.005 * r,
                              (radius + wave) * std::sin(a), 0.0);
        }
    }
    return rings;
}

void ChainStart_Search(benchmark::State& state)
{
    const CToolPathPointsArrayArray rings = Rings(static_cast<int>(state.range(0)));
    CContourTree::CChainStart start;
    for (auto _ : state) {
        CContourTree tree(rings, 0.1);
        tree.ArrangeChains({});
        start = tree.FindChainStart(0, {}).value_or(CContourTree::CChainStart{});
        benchmark::DoNotOptimize(start);
    }
    state.counters["start"] = static_cast<double>(start.index);
    state.counters["length"] = start.length;
}

void ChainStart_EveryRunBuilt(benchmark::State& state)
{
    const CToolPathPointsArrayArray rings = Rings(static_cast<int>(state.range(0)));
    CContourTree::CChainStart start;
    for (auto _ : state) {
        CContourTree tree(rings, 0.1);
        tree.ArrangeChains({});
        start = {};
        for (std::size_t s = 0; s < rings[0].size(); ++s) {
            const double length = tree.ChainPathLength(0, s, {}).value_or(-1.0);
            if (length > 0 && (start.length < 0 || length < start.length * (1 - 1e-9)))
                start = {s, length};
        }
        benchmark::DoNotOptimize(start);
    }
    state.counters["start"] = static_cast<double>(start.index);
    state.counters["length"] = start.length;
}

}  // namespace

BENCHMARK(ChainStart_Search)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(ChainStart_EveryRunBuilt)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
