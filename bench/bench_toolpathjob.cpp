// The whole tool-path job on a 48 by 24 inch panel holding 200 mixed cuts in a grid: outside
// profiles with holding tabs, closed line cuts on the line, inside profiles of rounded
// rectangles, circles, pocketed ellipses and drill holes, with two tools, written as one G-code
// program into a temporary folder. The cuts are generated on all cores and written in order; the
// goal is well under a second in a release build. WholeJobOfCuts grows the panel from 100 to
// 3,000 cuts: time, CPU of all threads and page faults should all grow linearly. Preparing the job (the copies and the
// representations, on the user-interface thread) is measured on its own.
//
// View3DFirstMesh takes the same panel through the 3D view's computation at High quality up to
// its first (coarse) mesh, planned for 2 and for 8 cores (the argument): the tool-path helpers
// generate and cut the shapes in parallel. Goal: under 1 s on 8 cores; the two runs give the
// speed-up.
#include "cuts/circlecut.h"
#include "cuts/drillcut.h"
#include "cuts/ellipsecut.h"
#include "cuts/linecut.h"
#include "cuts/parts/registerparts.h"
#include "cuts/parts/simplepart.h"
#include "cuts/rectanglecut.h"
#include "cuts/registercuts.h"
#include "cuts/roundedrectanglecut.h"
#include "document/documentservices.h"
#include "document/mirvexdoc.h"
#include "document/toolpathjob.h"
#include "document/toolpathroute.h"
#include "document/view3dcomputation.h"
#include "geometry/line2d.h"
#include "geometry/registergeometry.h"
#include "support/testservices.h"
#include "toolpath/generationfixture.h"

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

void Configure(CBaseCut& cut, int index, const char* tool, int location, double depth)
{
    cut.SetName("Cut " + std::to_string(index));
    cut.AssignNewGUID();
    CCutToolPathConfig& config = cut.GetToolPathConfig();
    config.SetLibraryToolToUse(tool);
    config.SetOverrideDefault(true);
    config.SetLocationType(location);
    config.SetStartDepth(0.0);
    config.SetFinishDepth(depth);
}

std::unique_ptr<CBaseCut> MakeCut(int index, const CDPoint2D& centre)
{
    switch (index % 6) {
    case 0: {
        auto cut = std::make_unique<CRectangleCut>();
        cut->SetCenter(centre);
        cut->SetWidth(1.6);
        cut->SetHeight(1.2);
        Configure(*cut, index, "1", CCutToolPathConfig::LOCATION_OUTSIDE, 0.75);
        CCutToolPathConfig& config = cut->GetToolPathConfig();
        config.SetUseTabs(true, true);
        config.GetTabHolders().SetHeight(0.2);
        config.GetTabHolders().SetLength(0.3);
        for (const double position : {10.0, 60.0})
            config.GetTabHolders().AddPosition(0, 0, position);
        return cut;
    }
    case 1: {
        auto cut = std::make_unique<CLineCut>();
        const CDPoint2D corners[] = {centre + CDPoint2D(-0.8, -0.6), centre + CDPoint2D(0.8, -0.6),
                                     centre + CDPoint2D(0.0, 0.7)};
        for (int i = 0; i < 3; ++i)
            static_cast<void>(
                cut->AddSegment(CDLine2D(corners[i], corners[(i + 1) % 3]), false, false));
        cut->SetClosed(true);
        Configure(*cut, index, "2", CCutToolPathConfig::LOCATION_ON_LINE, 0.2);
        return cut;
    }
    case 2: {
        auto cut = std::make_unique<CRoundedRectangleCut>();
        cut->SetCenter(centre);
        cut->SetWidth(1.5);
        cut->SetHeight(1.0);
        cut->SetRounding(0.3);
        Configure(*cut, index, "2", CCutToolPathConfig::LOCATION_INSIDE, 0.3);
        return cut;
    }
    case 3: {
        auto cut = std::make_unique<CCircleCut>();
        cut->SetCenter(centre);
        cut->SetRadius(0.7);
        Configure(*cut, index, "1", CCutToolPathConfig::LOCATION_ON_LINE, 0.4);
        return cut;
    }
    case 4: {
        auto cut = std::make_unique<CEllipseCut>();
        cut->SetCenter(centre);
        cut->SetWidth(1.6);
        cut->SetHeight(1.0);
        cut->GetToolPathConfig().SetFilled(true);
        Configure(*cut, index, "1", CCutToolPathConfig::LOCATION_ON_LINE, 0.2);
        return cut;
    }
    default: {
        auto cut = std::make_unique<CDrillCut>();
        cut->SetReferencePoint(centre, false);
        Configure(*cut, index, "1", CCutToolPathConfig::LOCATION_ON_LINE, 0.5);
        return cut;
    }
    }
}

struct CWorld
{
    explicit CWorld(int cuts = kCuts) : active(document)
    {
        TestServices().toolLibrary.AddTool(Tool("1", 0.25));
        TestServices().toolLibrary.AddTool(Tool("2", 0.125));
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
            document.AddCut(CSharedPointerWContainer(MakeCut(i, centre)), -1);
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

    static CMillToolConfiguration Tool(const char* id, double diameter)
    {
        CGenerationTool wanted;
        wanted.diameter = diameter;
        CMillToolConfiguration tool = CGenerationWorld::MakeTool(wanted);
        tool.GetGeneralInfo().SetToolID(id);
        tool.GetGeneralInfo().SetToolNumber(id);
        return tool;
    }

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
    const CBasePart& part = *world.document.GetPart();
    C3DViewInput input;
    input.snapshot = world.document.TakeSnapshot();
    input.stock = part.GetStock(EToleranceKind::Coarse);
    input.quality = 2;
    input.coreCount = static_cast<unsigned>(state.range(0));
    input.source =
        TakeToolPathSource(input.snapshot, EToleranceKind::Coarse,
                           {std::make_shared<const CMillMachineConfiguration>(),
                            TestServices().GetToolLibrarySnapshot(),
                            std::make_shared<const CMaterial>(TestServices().materials)});
    for (auto _ : state) {
        C3DViewComputation computation(input);
        computation.CutStock();
        const C3DViewMesh coarse = computation.BuildMesh(0, false);
        benchmark::DoNotOptimize(coarse.mesh.indices.data());
        state.counters["Triangles"] = coarse.mesh.GetTriangleCount();
    }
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
    SetApplicationServices(&TestServices());
    RegisterGeometryClasses();
    RegisterCutClasses();
    RegisterPartClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
