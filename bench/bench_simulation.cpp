// The stock simulation on a 10 × 10 × 1 in block at the highest quality (a 1001 × 1001 grid),
// pocketed by a zig-zag of a 1/4" flat end mill (stepover 0.1 in, 0.5 in deep) over 9 × 9 in:
// - Stamp/threads: ApplyToolMap alone. Its rate counts every footprint cell visited (the side
//   squared per tip cell); the goal is at least 1e9 a second (the memory bandwidth allows about
//   3e9, a stamp without vectorised rows about 0.3e9).
// - PocketToFineMesh: the whole computation from a new mesher to the fine mesh, stamping on two
//   threads: layout, rasterising, stamping, merging and BuildMesh(2). Goal: under 2 s on two
//   cores, with peak memory (PeakMB, the process's resident high-water mark) under 512 MB.
// - Mesh/quality: BuildMesh alone on the pocketed stock, coarse (0) and fine (2).
// - Cancel_PocketToFineMesh: how quickly the whole computation, on one thread as the 3D view runs
//   it, returns once cancelled: many cancels at moments spread over it (cancellatency.h), the
//   worst return counting. The goal is a return within 0.1 s.
#include "cancellatency.h"
#include "simulation/3dmesher.h"
#include "support/zigzagruns.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <utility>
#include <vector>

namespace {

constexpr double kDiameter = 0.25;

CMillToolGeometry::CToolHeadZMap FlatFootprint(double cellsPerUnit)
{
    CMillToolGeometry tool;
    tool.SetEndType(CMillToolGeometry::END_FLAT);
    tool.SetMainDiameter(kDiameter);
    CMillToolGeometry::CToolHeadZMap map;
    tool.BuildToolHeadZMap(map, cellsPerUnit, ELengthUnit::Inches);
    return map;
}

const std::vector<CToolPathPoint>& PocketRun()
{
    static const std::vector<CToolPathPoint> run = ZigZagRun(-4.5, -4.5, 4.5, 4.5, 0.1, 0.5);
    return run;
}

C3DMesher LaidOutBlock()
{
    C3DMesher mesher(10.0, 10.0, 1.0, 2, 1);
    mesher.LayOutStock(C3DMesher::EStockSolid::Block);
    return mesher;
}

void CutPocket(C3DMesher& mesher)
{
    const int map = mesher.AddToolMap(0, "flat", FlatFootprint(mesher.GetCellsPerUnit()));
    mesher.CutRun(PocketRun(), 0, map, 1);
}

// The tip cells of the pocket: the cells a one-cell footprint lowers.
double TipCells()
{
    C3DMesher mesher = LaidOutBlock();
    CMillToolGeometry::CToolHeadZMap point;
    point.Reset(1);
    point.Cell(0, 0) = {true, 0.0};
    const int map = mesher.AddToolMap(0, "point", point);
    mesher.CutRun(PocketRun(), 0, map, 1);
    mesher.ApplyToolMap(0);
    mesher.MergeStocks();
    double cells = 0;
    const int half = mesher.GetColumns() / 2;
    for (int gy = -half; gy <= half; ++gy)
        for (int gx = -half; gx <= half; ++gx)
            cells += mesher.GetStockCell(gx, gy).height == 32768 ? 1 : 0;
    return cells;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Stamp(benchmark::State& state)
{
    const auto threads = static_cast<int>(state.range(0));
    const C3DMesher block = LaidOutBlock();
    const int side = FlatFootprint(block.GetCellsPerUnit()).GetSize();
    const double updates = TipCells() * side * side;
    C3DMesher mesher = block;
    for (auto _ : state) {
        state.PauseTiming();
        mesher = block;
        CutPocket(mesher);
        state.ResumeTiming();
        mesher.ApplyToolMap(0, {}, threads);
        benchmark::DoNotOptimize(mesher.GetStockCell(0, 0));
    }
    state.counters["CellUpdates"] =
        benchmark::Counter(updates, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(Stamp)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void PocketToFineMesh(benchmark::State& state)
{
    std::uint32_t triangles = 0;
    for (auto _ : state) {
        C3DMesher mesher = LaidOutBlock();
        CutPocket(mesher);
        mesher.ApplyToolMap(0, {}, 2);
        mesher.MergeStocks();
        CStockMesh mesh;
        mesher.BuildMesh(2, mesh, 1.0f);
        triangles = mesh.GetTriangleCount();
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["Triangles"] = triangles;
    state.counters["PeakMB"] = PeakMegabytes();
}
BENCHMARK(PocketToFineMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

void Cancel_PocketToFineMesh(benchmark::State& state)
{
    CANCEL_LATENCY::Measure(
        state,
        [](CCancelToken cancel) {
            C3DMesher mesher(10.0, 10.0, 1.0, 2, 1);
            mesher.LayOutStock(C3DMesher::EStockSolid::Block, cancel);
            const int map = mesher.AddToolMap(0, "flat", FlatFootprint(mesher.GetCellsPerUnit()));
            mesher.CutRun(PocketRun(), 0, map, 1, cancel);
            mesher.ApplyToolMap(0, cancel);
            mesher.MergeStocks(cancel);
            CStockMesh mesh;
            mesher.BuildMesh(2, mesh, 1.0f, C3DMesher::TRIANGLE_BUDGET, {}, cancel);
            return std::pair(std::move(mesher), std::move(mesh));
        },
        40);
}
BENCHMARK(Cancel_PocketToFineMesh)->Apply(CANCEL_LATENCY::Settings);

void Mesh(benchmark::State& state)
{
    C3DMesher mesher = LaidOutBlock();
    CutPocket(mesher);
    mesher.ApplyToolMap(0, {}, 2);
    mesher.MergeStocks();
    std::uint32_t triangles = 0;
    for (auto _ : state) {
        CStockMesh mesh;
        mesher.BuildMesh(static_cast<int>(state.range(0)), mesh, 1.0f);
        triangles = mesh.GetTriangleCount();
    }
    state.counters["Triangles"] = triangles;
}
BENCHMARK(Mesh)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    SetApplicationServices(&TestApplicationServices());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
