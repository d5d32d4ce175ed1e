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
// in a job (before each, what the last one freed goes back to the system and the peak is reset);
// the cut once took 15 GB within a minute, and 2 GB before a 6 GB address space ran out. Goal: a
// few megabytes.
//
// ReportedPassesJob does the same for a reported zig-zag pocket of a circle 3 inches in radius
// with a 0.02 inch tool whose depth and width of cut are 0.001 inch, 10 inches deep as reported
// (argument 100: exactly the 10,000 depth steps a cut may take) and 1 inch deep (10), and
// ReportedPassesEndMillJob for the same pocket cut with a 1/8 inch end mill at a depth of cut of
// 1 % with a finish pass, 12.5 inches deep. Each would make far more moves than a job can hold and
// is refused before any is made; made, the pocket 1 inch deep wrote 15 million lines at a peak of
// 1 GB, and the others ran out of memory. Goal: a few megabytes.
//
// ReportedStarJob, ReportedTabsJob and ReportedManyCutsJob make the programs of three reported
// parts at the edge of what a job holds: an inside contour pocket of a 500-point star (radii 10 and
// 6 inches) with a 1/16 inch tool 2 inches deep at a depth of cut of 5 %; an outside profile of a
// 47 inch square 2.5 inches deep with 1,000 holding tabs; 25 zig-zag pockets of 9 inch squares,
// each under the moves one cut may take. Before the moves were counted as they were made and the
// program written to its file as it was made, the star ran out of memory at 3 GB, the tabs made
// 10 million moves unchecked, and the 25 pockets ran out of memory at 2.4 GB with no program.
// Goal: every peak within about a gigabyte, whatever is refused refused by name.
// ReportedTabsJobThatFits makes the program of the same square and tabs with the tool's depth of
// cut at 10 % of its diameter: 400 passes, the 312 below the tabs' tops each carrying all 1,000
// tabs, some 1.4 million moves. Raising a pass's tabs once shifted the pass's later points at every
// tab and rescanned the pass from its start for each: quadratic in the tabs of a pass. Now each
// pass is raised in one walk along it (toolpath/passeditor.h). RelWithDebInfo, median of three,
// load below 1 on 8 processors: the reported tabs, stopped by the move meter, 5.86 s before and
// 1.16 s after (what is left is making the 10 million moves the meter lets through); the tabs that
// fit, 0.86 s before and 0.37 s after (mostly the program's 1.44 million lines). In the debug
// build, 26.1 s and 5.7 s before, 2.5 s and 2.6 s after.
//
// DrillGridJob makes the program of the reported drill grid (drill-grid-million-holes: a 1/8 inch
// tool, holes 0.03 inch apart) made 1,000 by 1,000 holes, plunged (argument 0) and cut round at
// the reported diameter of 1/4 inch (argument 1), with the job's preparation (the copies and the
// representations, made on the user-interface thread) inside the measure: peak_mb is the peak
// resident memory of both. Before the holes were held as their pattern, every hole had a polygon
// and a representation of its own: the round holes ended in std::bad_alloc in the preparation,
// before any cut was made (at 3 GB after 45 s under a 3 GB address space, at 9 GB after 210 s under
// 9 GB); and each run carried a copy of the cut's settings, so the plunged holes were refused,
// past 666,666 holes, after 8.5 s at a 236 MB peak. Goal: within about a gigabyte, the round
// holes refused by name in a moment (measured: 2 ms, 0.6 MB), the plunged ones written (5 million
// lines in 4 s at a 115 MB peak).
//
// View3DFirstMesh takes the same panel through the 3D view's computation at High quality up to
// its first (coarse) mesh, planned for 2 and for 8 cores (the argument): the tool-path helpers
// generate and cut the shapes in parallel. Goal: under 1 s on 8 cores; the two runs give the
// speed-up.
#include "cuts/drillcut.h"
#include "cuts/parts/registerparts.h"
#include "cuts/parts/simplepart.h"
#include "document/documentservices.h"
#include "document/mirvexdoc.h"
#include "document/toolpathjob.h"
#include "document/toolpathroute.h"
#include "document/view3dcomputation.h"
#include "mixedcuts.h"
#include "residentmemory.h"
#include "support/testservices.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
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

// Whether the job's preparation is measured with it.
enum class EPreparation
{
    Before,
    Measured,
};

// The peak resident memory (megabytes above what was resident before) of the job of a part of the
// test data with its tool library, the part's cuts first changed by `change`, and the lines of the
// program it wrote (0 when it wrote none).
void MeasureReportedJob(benchmark::State& state, const std::string& name, ELengthUnit units,
                        const std::function<void(CMirvexDoc&)>& change = {},
                        EPreparation preparation = EPreparation::Before)
{
    const fs::path data = fs::path(MIRVEX_TEST_DATA_DIR) / "document";
    CMirvexDoc document;
    const CScopedDocumentServices active(document);
    if (!TestServices().toolLibrary.Load(data / (name + ".tools")).Succeeded() ||
        !document.OnOpenDocument(data / (name + ".MirvexPart"))) {
        state.SkipWithError("the reported part did not open");
        return;
    }
    if (change) change(document);
    const fs::path folder =
        fs::temp_directory_path() / ("mirvex-bench-reported-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    CToolPathOptions options;
    options.SetDefaults(CMillMachineConfiguration());
    options.FileName = folder / "reported.nc";
    options.Units = units;
    const auto prepare = [&] {
        return PrepareToolPathJob(document, options,
                                  {std::make_shared<const CMillMachineConfiguration>(),
                                   TestServices().GetToolLibrarySnapshot(),
                                   std::make_shared<const CMaterial>(TestServices().materials)});
    };
    std::optional<CToolPathJobInput> prepared;
    if (preparation == EPreparation::Before) prepared.emplace(prepare());
    CPeakRound round;
    double peak = 0.0;
    double lines = 0.0;
    std::string said;
    for (auto _ : state) {
        if (!round.Start(state)) break;
        const CToolPathJobOutcome outcome = prepared ? RunToolPathJob(*prepared, CCancelToken())
                                                     : RunToolPathJob(prepare(), CCancelToken());
        benchmark::DoNotOptimize(outcome.Files.size());
        // What the job said first: why no program was written, or the first cut refused.
        said.clear();
        for (const CResultWMessages& result : outcome.Results)
            if (said.empty() && !result.GetErrors().empty())
                said = result.GetTitle() + ": " + result.GetErrors().front();
        peak = round.End();
        lines = 0.0;
        for (const fs::path& file : outcome.Files) {
            std::ifstream program(file);
            lines += static_cast<double>(std::count(std::istreambuf_iterator<char>(program),
                                                    std::istreambuf_iterator<char>(), '\n'));
        }
    }
    state.counters["peak_mb"] = peak;
    state.counters["lines"] = lines;
    state.SetLabel(said.substr(0, 120));
    fs::remove_all(folder);
}

void ReportedDepthJob(benchmark::State& state)
{
    MeasureReportedJob(state, "finish-depth-1e6", ELengthUnit::Millimetres);
}

// The cut of the part, changed as a user could change it.
void ChangeCut(CMirvexDoc& document, const std::function<void(CCutToolPathConfig&)>& change)
{
    CBaseCut& cut = *document.GetCutList().front()->GetCut();
    CCutToolPathConfig config = cut.GetToolPathConfig();
    change(config);
    cut.SetToolPathConfig(config, false);
}

// A zig-zag pocket of a circle 3 inches in radius with a 0.02 inch tool whose depth and width of
// cut are 0.001 inch, as reported (10 inches deep: 10,000 depth steps) and 1 inch deep.
void ReportedPassesJob(benchmark::State& state)
{
    const double depth = static_cast<double>(state.range(0)) / 10;
    MeasureReportedJob(
        state, "pocket-10000-fine-steps", ELengthUnit::Inches, [depth](CMirvexDoc& document) {
            ChangeCut(document,
                      [depth](CCutToolPathConfig& config) { config.SetFinishDepth(depth); });
        });
}

// The same pocket cut with an ordinary 1/8 inch end mill at a depth of cut of 1 % (0.00125
// inch) with a finish pass, 12.5 inches deep: 10,000 depth steps.
void ReportedPassesEndMillJob(benchmark::State& state)
{
    MeasureReportedJob(
        state, "pocket-10000-fine-steps", ELengthUnit::Inches, [](CMirvexDoc& document) {
            CMillToolConfiguration& tool = TestServices().toolLibrary.GetTools()[0];
            tool.GetGeometry().SetMainDiameter(0.125);
            for (CMillToolConfigurationGeneric& settings : tool.GetConfigurations())
                for (const auto style :
                     {TOOL_CONSTANTS::STYLE_TYPE::EDGE, TOOL_CONSTANTS::STYLE_TYPE::SLOT}) {
                    settings.SetDOC(1.0, style, true);
                    settings.SetDOC(1.0, style, false);
                    settings.SetWOC(40.0, style, true);
                    settings.SetWOC(40.0, style, false);
                    settings.SetUseFinish(true, style);
                }
            ChangeCut(document, [](CCutToolPathConfig& config) { config.SetFinishDepth(12.5); });
        });
}

void ReportedStarJob(benchmark::State& state)
{
    MeasureReportedJob(state, "star-pocket-passes-bound", ELengthUnit::Inches);
}

void ReportedTabsJob(benchmark::State& state)
{
    MeasureReportedJob(state, "many-tabs-past-bound", ELengthUnit::Inches);
}

// The same square and tabs with the tool's depth of cut at 10 % of its diameter (0.00625 inch),
// within what a cut may make.
void ReportedTabsJobThatFits(benchmark::State& state)
{
    MeasureReportedJob(state, "many-tabs-past-bound", ELengthUnit::Inches,
                       [](CMirvexDoc& /*document*/) {
                           for (CMillToolConfigurationGeneric& settings :
                                TestServices().toolLibrary.GetTools()[0].GetConfigurations())
                               settings.SetDOC(10.0, TOOL_CONSTANTS::STYLE_TYPE::SLOT, true);
                       });
}

void ReportedManyCutsJob(benchmark::State& state)
{
    MeasureReportedJob(state, "many-cuts-job-memory", ELengthUnit::Inches);
}

// The reported grid of drill holes made 1,000 by 1,000, plunged (0) or cut round (1).
void DrillGridJob(benchmark::State& state)
{
    const bool round = state.range(0) != 0;
    MeasureReportedJob(
        state, "drill-grid-million-holes", ELengthUnit::Inches,
        [round](CMirvexDoc& document) {
            auto* drill = dynamic_cast<CDrillCut*>(document.GetCutList().front()->GetCut());
            DrillCutData::COptions options = drill->GetOptions();
            options.Grid.SetColumnCount(1000);
            options.Grid.SetRowCount(1000);
            options.UseSpecified = round;
            drill->SetOptions(options);
        },
        EPreparation::Measured);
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
BENCHMARK(ReportedPassesJob)->Arg(100)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReportedPassesEndMillJob)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReportedStarJob)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ReportedTabsJob)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ReportedTabsJobThatFits)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ReportedManyCutsJob)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(DrillGridJob)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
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
