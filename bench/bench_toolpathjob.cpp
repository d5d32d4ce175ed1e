// The whole tool-path job on a 48 by 24 inch panel holding 200 mixed cuts in a grid: outside
// profiles with holding tabs, closed line cuts on the line, inside profiles of rounded
// rectangles, circles, pocketed ellipses and drill holes, with two tools, written as one G-code
// program into a temporary folder. The cuts are generated on all cores and written in order; the
// goal is well under a second in a release build. WholeJobOfCuts grows the panel from 100 to
// 3,000 cuts: time, CPU of all threads and page faults should all grow linearly. Preparing the job
// (the copies and the representations, on the user-interface thread) is measured on its own.
//
// View3DFirstMesh takes the same panel through the 3D view's computation at High quality up to
// its first (coarse) mesh, planned for 2 and for 8 cores (the argument): the tool-path helpers
// generate and cut the shapes in parallel. Goal: under 1 s on 8 cores; the two runs give the
// speed-up.
#include "cuts/parts/registerparts.h"
#include "cuts/parts/simplepart.h"
#include "document/documentservices.h"
#include "document/mirvexdoc.h"
#include "document/toolpathjob.h"
#include "document/toolpathroute.h"
#include "document/view3dcomputation.h"
#include "mixedcuts.h"
#include "support/testservices.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
constexpr int kCuts = 200;
constexpr int kColumns = 20;
constexpr double kPitch = 2.3;  // inches between cut centres

struct CWorld
{
    explicit CWorld(int cuts = kCuts) : active(document)
    {
        AddMixedCutTools();
        auto part = std::make_unique<CRectangularPart>();
        CRectangularPart::CConfig config;
        config.Width = 48.0;
        config.Height = std::max(24.0, (cuts / kColumns + 5) * kPitch / 2);
        config.Thickness = 0.75;
        config.DefaultToolID = "1";
        static_cast<void>(part->ApplyConfig(config));
        document.SetPart(std::move(part));
        for (int i = 0; i < cuts; ++i) {
            const CDPoint2D centre(-(kColumns - 1) * kPitch / 2 + (i % kColumns) * kPitch,
                                   -4.5 * kPitch / 2 + (i / kColumns) * (kPitch / 2));
            document.AddCut(CSharedPointerWContainer(MakeMixedCut(i, centre, 1.0)), -1);
        }
        folder = fs::temp_directory_path() / ("mirvex-bench-job-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        options.FileName = folder / "panel.nc";
        options.SpindleControl = true;
        options.ToolChanger = true;
    }
    ~CWorld() { fs::remove_all(folder); }
    CWorld(const CWorld&) = delete;
    CWorld& operator=(const CWorld&) = delete;

    [[nodiscard]] CToolPathJobInput Input() const
    {
        return PrepareToolPathJob(document, options,
                                  {std::make_shared<const CMillMachineConfiguration>(),
                                   TestServices().GetToolLibrarySnapshot(),
                                   std::make_shared<const CMaterial>(TestServices().materials)});
    }

    CMirvexDoc document;
    CScopedDocumentServices active;
    CToolPathOptions options;
    fs::path folder;
};

void Prepare(benchmark::State& state)
{
    const CWorld world;
    for (auto _ : state)
        benchmark::DoNotOptimize(world.Input());
}

void WholeJob(benchmark::State& state)
{
    const CWorld world;
    const CToolPathJobInput input = world.Input();
    for (auto _ : state) {
        const CToolPathJobOutcome outcome = RunToolPathJob(input, CCancelToken());
        if (outcome.Files.size() != 1) {
            state.SkipWithError("the job wrote no program");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(world.options.FileName));
}

// The CPU time of all the process's threads and its page faults so far: the generation runs on
// every core, and on a loaded machine the wall time says little, while first touches of fresh
// memory show as faults and system time.
struct CProcessUsage
{
    double cpuSeconds = 0.0;
    double faults = 0.0;

    static CProcessUsage Now()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto seconds = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
        };
        return {seconds(usage.ru_utime) + seconds(usage.ru_stime),
                static_cast<double>(usage.ru_minflt + usage.ru_majflt)};
    }
};

// The same panel grown to the argument's number of cuts: the time should grow no faster than
// the cuts (the program's text is written once, in place). CPU and faults are per job, over all
// threads.
void WholeJobOfCuts(benchmark::State& state)
{
    const CWorld world(static_cast<int>(state.range(0)));
    const CToolPathJobInput input = world.Input();
    const CProcessUsage start = CProcessUsage::Now();
    for (auto _ : state) {
        const CToolPathJobOutcome outcome = RunToolPathJob(input, CCancelToken());
        if (outcome.Files.size() != 1) {
            state.SkipWithError("the job wrote no program");
            break;
        }
    }
    const CProcessUsage end = CProcessUsage::Now();
    const auto jobs = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = 1000.0 * (end.cpuSeconds - start.cpuSeconds) / jobs;
    state.counters["faults"] = (end.faults - start.faults) / jobs;
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = static_cast<double>(fs::file_size(world.options.FileName));
}

void View3DFirstMesh(benchmark::State& state)
{
    const CWorld world;
    const C3DViewInput input =
        MakeMixedCutsView3DInput(world.document, static_cast<unsigned>(state.range(0)));
    MeasureFirstMesh(state, input);
}

BENCHMARK(Prepare)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeJob)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WholeJobOfCuts)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(View3DFirstMesh)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    SetApplicationServices(&TestApplicationServices());
    RegisterPartFileClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
