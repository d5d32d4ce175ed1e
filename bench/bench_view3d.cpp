// The 3D view's computation for a 10 × 10 × 1 in part at High quality (the 1001 × 1001 grid),
// pocketed by a zig-zag of a 1/4" flat end mill over its middle half and grooved by a profile:
// - ToFirstMesh: from the document snapshot and its tool-path groups to the mesh the view draws
//   first (the coarse one): laying out, cutting, stamping, merging, the lines and BuildMesh(0).
//   Goal: with the upload and the first frame, under 2 s on two cores.
// - ToFineMesh: the same run on to the fine mesh that replaces it.
// - FirstMeshOf200Cuts/cores: a 10 × 10 in part holding 200 mixed cuts (bench/mixedcuts.h) from
//   its shapes to the first mesh, the tool paths generated and cut by the parallel workers,
//   planned for 1, 2, 4 and 8 cores (the argument; the counter Threads is the calling thread
//   with its helpers). Goal: under 1 s on 8 cores; the rows give the speed-up. Run it on its own
//   with --benchmark_filter=FirstMeshOf200Cuts; the CPU column is the whole process's.
#include "cuts/parts/registerparts.h"
#include "document/documentservices.h"
#include "mixedcuts.h"
#include "support/view3dfixture.h"

#include <benchmark/benchmark.h>

namespace {

void Run(benchmark::State& state, bool fine)
{
    CScopedTestServices services;
    AddView3DFixtureTool(*services);
    const C3DViewInput input = MakeView3DFixtureInput(10, 10, 2);
    for (auto _ : state) {
        C3DViewComputation computation(input);
        computation.CutStock();
        const C3DViewMesh coarse = computation.BuildMesh(0, true);
        benchmark::DoNotOptimize(coarse.mesh.indices.data());
        state.counters["Triangles"] = coarse.mesh.GetTriangleCount();
        if (!fine) continue;
        const C3DViewMesh mesh = computation.BuildMesh(2, false);
        benchmark::DoNotOptimize(mesh.mesh.indices.data());
        state.counters["Triangles"] = mesh.mesh.GetTriangleCount();
    }
}

void ToFirstMesh(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(ToFirstMesh)->Unit(benchmark::kMillisecond);

void ToFineMesh(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(ToFineMesh)->Unit(benchmark::kMillisecond);

void FirstMeshOf200Cuts(benchmark::State& state)
{
    CMirvexDoc document;
    const CScopedDocumentServices active(document);
    AddMixedCutTools();
    FillWithMixedCuts(document, 10.0, 10.0, 200, 15, 0.35);
    const auto cores = static_cast<unsigned>(state.range(0));
    const C3DViewInput input = MakeMixedCutsView3DInput(document, cores);
    MeasureFirstMesh(state, input);
    state.counters["Threads"] =
        static_cast<double>(Get3DViewToolPathHelpers(cores, input.source.GetShapes().size()) + 1);
}
BENCHMARK(FirstMeshOf200Cuts)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv)
{
    SetApplicationServices(&TestApplicationServices());
    RegisterPartFileClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    SetApplicationServices(nullptr);
    return 0;
}
