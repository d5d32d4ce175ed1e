// The whole tool-path job on a 48 by 24 inch panel holding 200 mixed cuts in a grid: outside
// profiles with holding tabs, closed line cuts on the line, inside profiles of rounded
// rectangles, circles, pocketed ellipses and drill holes, with two tools, written as one G-code
// program into a temporary folder. The cuts are generated on all cores and written in order; the
// goal is well under a second in a release build. WholeJobOfCuts grows the panel from 100 to
// 3,000 cuts: time, CPU of all threads and page faults should all grow linearly. Preparing the job
// (the copies and the representations, on the user-interface thread) is measured on its own.
//
// ReportedDepthJob makes the program of a reported part (tests/data/document) whose cut k3 goes a
// million millimetres deep, the largest length a part file holds, with the tool library it came
// with: the job refuses that cut before it makes any of its passes, so the memory it takes stays
// that of the other cuts. Its counter peak_mb is how far the process's peak resident memory rose
// in a job (the peak is reset before each); the cut once took 15 GB within a minute, and 2 GB
// before a 6 GB address space ran out. Goal: a few megabytes.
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
#include <fstream>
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

// The process's resident memory in megabytes as /proc/self/status gives it: field "VmRSS:" now,
// "VmHWM:" its peak. 0 when it cannot be read.
double ResidentMegabytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field))
            return std::strtod(line.c_str() + field.size(), nullptr) / 1024;
    return 0.0;
}

// Lowers the peak resident memory to the memory resident now (Linux: "5" to clear_refs), so that
// the peak that follows is the work's own; false when the system does not allow it.
bool ResetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

void ReportedDepthJob(benchmark::State& state)
{
    const fs::path data = fs::path(MIRVEX_TEST_DATA_DIR) / "document";
    CMirvexDoc document;
    const CScopedDocumentServices active(document);
    if (!TestServices().toolLibrary.Load(data / "finish-depth-1e6.tools").Succeeded() ||
        !document.OnOpenDocument(data / "finish-depth-1e6.MirvexPart")) {
        state.SkipWithError("the reported part did not open");
        return;
    }
    const fs::path folder =
        fs::temp_directory_path() / ("mirvex-bench-depth-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    CToolPathOptions options;
    options.SetDefaults(CMillMachineConfiguration());
    options.FileName = folder / "reported.nc";
    options.Units = ELengthUnit::Millimetres;
    const CToolPathJobInput input =
        PrepareToolPathJob(document, options,
                           {std::make_shared<const CMillMachineConfiguration>(),
                            TestServices().GetToolLibrarySnapshot(),
                            std::make_shared<const CMaterial>(TestServices().materials)});
    double peak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!ResetPeakResident()) {
            state.SkipWithError("the peak resident memory cannot be reset");
            break;
        }
        const double before = ResidentMegabytes("VmRSS:");
        state.ResumeTiming();
        const CToolPathJobOutcome outcome = RunToolPathJob(input, CCancelToken());
        benchmark::DoNotOptimize(outcome.Files.size());
        peak = std::max(peak, ResidentMegabytes("VmHWM:") - before);
    }
    state.counters["peak_mb"] = peak;
    fs::remove_all(folder);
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
BENCHMARK(ReportedDepthJob)->Unit(benchmark::kMillisecond)->UseRealTime();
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
