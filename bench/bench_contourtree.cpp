// The start search of pocket chains: nested wavy rings 0.1 apart (the argument is the number of
// rings, each of 600 vertices), one chain.
// - ChainStart_Search: CContourTree::FindChainStart, the shortest run's start vertex found from
//   the link of each segment searched once, where a run starts or leaves, and remembered run
//   lengths.
// - ChainStart_EveryRunBuilt: the same choice made by building the run from every start vertex
//   of the outer ring (ChainPathLength per vertex), which grows with the vertices times the
//   whole chain. The counters give the chosen vertex and length, equal in both.
// - ChainStart_SearchAgain: the search once more after all the above, the larger first.
// - ChainStart_Growth: the search of 20 rings against that of 5, a tree of each in turn, with the
//   ratio of their times as counters (wall and thread CPU).
// The goal: Search/20 over Search/5 in one run at most 5, the search growing with the rings as
// its work does, whatever ran before. Release build, six runs side by side on a loaded machine
// (median, range):
// - before (every segment of a contour searched when the search first reached it, four arrays
//   a contour): 3.3 ms at /5, 17.5 ms at /20, a ratio of 5.0 (3.7-6.2); EveryRunBuilt/20 3.3 s.
// - after: 3.2 ms and 4.9 ms, a ratio of 1.6 (1.4-1.9); EveryRunBuilt/20 75 ms. The same start
//   (108) and length (1139.34).
// Counted in instructions (callgrind), a tree built, arranged and searched took 10.9 million
// before and 7.6 after at /5, 44.8 and 32.6 million at /20: the work grows 4.3 times.
// That ratio of 1.6 was not the work's: it depended on what the process had done before. glibc
// sets its heap's thresholds from the largest block freed so far; until then every tree handed
// its memory back to the system when it was destroyed and the next one faulted it in again, so
// /5 ran at 3.3 ms where its work takes 0.6, and /20 paid or not by the blocks freed before it.
// Run whole with ten repetitions, one run gave Search/20 11.7 ms and EveryRunBuilt/20 3.3 s, the
// next 5.6 ms and 78 ms. The program now fixes the thresholds at start (core/heappolicy.h), and
// the runs remember a segment's run length beside it and take their room once. Seven runs side
// by side, load 9 to 27 on 8 processors (median, range):
// - before: Search/20 over /5 1.44 (1.21-5.98), SearchAgain 5.12 (3.78-18.0), Growth 4.49
//   (4.04-18.0); /5 2.9 ms, EveryRunBuilt/20 64 ms (53 ms-3.16 s).
// - after: Search 4.85 (3.12-6.43), SearchAgain 4.85 (4.11-6.62), Growth 4.32 (4.28-4.39);
//   /5 0.77 ms, EveryRunBuilt/20 49 ms (44-54). The same starts and lengths.
// Search and SearchAgain time the two sizes half a second apart, and a loaded machine's speed
// drifts by more than their difference; Growth, which times them in turn, gives the ratio of the
// work.
// Why the work grows 4.3 times where the vertices grow 3.64: links are searched only on contours
// with one inside them, so the innermost ring never is, and it holds a fifth of the vertices at
// /5 against a twentieth at /20: 2,358 segments to search against 10,203, 4.33 times. No step
// looks at more than the segments it is given: each segment's link is searched at most once, and
// the part of a segment after a run's entry point once per entry (a quarter as many again at
// both sizes). The runs reach 55 % of an inner ring's segments at /5 and 73 % at /20, so the link
// searches grow 4.7 times (2,102 to 9,877), the runs' walk 4.3 and the tree's building 3.7;
// callgrind counts 4.35 times the instructions of FindChainStart and 4.29 for the whole tree.
// On the wall clock the search grows more, 4.7-4.9 times with the two sizes in turn (load 10 on
// 8 processors): the tree of 5 rings stays in a core's own cache from one repetition to the next
// and that of 20 does not. Simulated with a 512 KB cache, a tree of 5 misses 1.8 thousand lines
// and one of 20 58 thousand; beyond that cache a loaded machine's processors share one.
#include "heappolicybenchmain.h"
#include "toolpath/contourtree.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <numbers>
#include <time.h>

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

// A tree of the rings built, arranged and searched for its chain's start.
CContourTree::CChainStart SearchedStart(const CToolPathPointsArrayArray& rings)
{
    CContourTree tree(rings, 0.1);
    tree.ArrangeChains({});
    return tree.FindChainStart(0, {}).value_or(CContourTree::CChainStart{});
}

void ChainStart_Search(benchmark::State& state)
{
    const CToolPathPointsArrayArray rings = Rings(static_cast<int>(state.range(0)));
    CContourTree::CChainStart start;
    for (auto _ : state) {
        start = SearchedStart(rings);
        benchmark::DoNotOptimize(start);
    }
    state.counters["start"] = static_cast<double>(start.index);
    state.counters["length"] = start.length;
}

// The thread's CPU time, in seconds.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The search of 20 rings against that of 5, one of each in turn: a loaded machine's speed drifts
// between two benchmarks run half a second apart, not between two trees built one after the
// other. The counters give the ratio of their times, on the wall clock and in thread CPU.
void ChainStart_Growth(benchmark::State& state)
{
    const CToolPathPointsArrayArray small = Rings(5);
    const CToolPathPointsArrayArray large = Rings(20);
    std::array<double, 2> wall{};
    std::array<double, 2> cpu{};
    for (auto _ : state) {
        for (std::size_t i = 0; i < 2; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const double startCpu = ThreadSeconds();
            benchmark::DoNotOptimize(SearchedStart(i == 0 ? small : large));
            cpu[i] += ThreadSeconds() - startCpu;
            wall[i] +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    state.counters["ratio"] = wall[1] / wall[0];
    state.counters["ratio_cpu"] = cpu[1] / cpu[0];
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

// The search again after everything above, the larger first: a process that has done other work
// must give the same figures as one that has just started.
void ChainStart_SearchAgain(benchmark::State& state)
{
    ChainStart_Search(state);
}

}  // namespace

BENCHMARK(ChainStart_Search)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(ChainStart_EveryRunBuilt)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(ChainStart_SearchAgain)->Arg(20)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(ChainStart_Growth)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarksWithHeapPolicy(argc, argv);
}
