// Flattening 10,000 mixed closed shapes — the outlines every shape cut hands the tool-path
// generator — at each tolerance kind, each shape into its own array as the cuts do. The mix is
// built from a table of shape makers, so a further kind is one line in kShapeMakers. Reports
// the points produced per second.
//
// Picking a drill cut of a grid of 1000 by 1000 holes, upright and turned, as a click in the
// design view does: on a hole's line, inside a hole and between holes. Reports picks per second.
//
// What the design view asks of a drill pattern besides: the bounds of a group holding a grid (its
// outline built anew), the pattern's area (Remove Small Cuts), and a paint of the pattern at the
// scale that fits a 48 inch part into 1,000 pixels, on a canvas that only counts its calls; each
// for grids of 100 by 100 and 1,000 by 1,000 holes 0.046 inch apart and a ring of 5,000 holes.
// Reports the peak resident memory of a round and, for the paint, the drawing calls.
#include "core/applicationservices.h"
#include "core/canvas.h"
#include "cuts/drillcut.h"
#include "cuts/groupcut.h"
#include "geometry/axisalignedrect.h"
#include "geometry/circle.h"
#include "geometry/ellipse.h"
#include "geometry/matrix3dslow.h"
#include "geometry/oval.h"
#include "geometry/point2darray.h"
#include "geometry/primative2d.h"
#include "geometry/rect.h"
#include "geometry/rectrounded.h"
#include "geometry/regularpolygon.h"
#include "residentmemory.h"
#include "support/testservices.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A shape of design size (0.1 to 4 inches) at a random place and turn.
struct CShapeSize
{
    CDPoint2D centre;
    double width;
    double height;
    double rotation;
};

using ShapeMaker = std::unique_ptr<CDPrimative2D> (*)(const CShapeSize& s);

// One line per kind of shape in the mix.
constexpr std::array<ShapeMaker, 6> kShapeMakers = {
    [](const CShapeSize& s) -> std::unique_ptr<CDPrimative2D> {
        return std::make_unique<CDCircle>(s.centre, s.width / 2);
    },
    [](const CShapeSize& s) -> std::unique_ptr<CDPrimative2D> {
        return std::make_unique<CDRect>(s.centre, s.width, s.height, s.rotation);
    },
    [](const CShapeSize& s) -> std::unique_ptr<CDPrimative2D> {
        return std::make_unique<CDEllipse>(s.centre, s.width, s.height, s.rotation);
    },
    [](const CShapeSize& s) -> std::unique_ptr<CDPrimative2D> {
        return std::make_unique<CDOval>(s.centre, s.width, s.height, s.rotation);
    },
    [](const CShapeSize& s) -> std::unique_ptr<CDPrimative2D> {
        return std::make_unique<CDRectRounded>(s.centre, s.width, s.height, s.height / 4,
                                               s.rotation);
    },
    // 3 to 10 sides with rounded corners.
    [](const CShapeSize& s) -> std::unique_ptr<CDPrimative2D> {
        auto polygon = std::make_unique<CDRegularPolygon>(
            s.centre, s.width / 2, 3 + static_cast<int>(s.height * 10.0) % 8);
        polygon->SetCornerRadius(s.width / 10);
        polygon->SetRotation(s.rotation);
        return polygon;
    },
};

constexpr std::int64_t kShapeCount = 10000;

std::vector<std::unique_ptr<CDPrimative2D>> MixedShapes(std::int64_t count)
{
    std::mt19937 random(20240611U);
    std::uniform_real_distribution<double> place(-50.0, 50.0);
    std::uniform_real_distribution<double> size(0.1, 4.0);
    std::uniform_real_distribution<double> turn(-3.0, 3.0);
    std::vector<std::unique_ptr<CDPrimative2D>> shapes;
    shapes.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const CShapeSize s{CDPoint2D(place(random), place(random)), size(random), size(random),
                           turn(random)};
        shapes.push_back(kShapeMakers[static_cast<std::size_t>(i) % kShapeMakers.size()](s));
    }
    return shapes;
}

void BM_FlattenMixedShapes(benchmark::State& state)
{
    const auto kind = static_cast<EToleranceKind>(state.range(0));  // the kind's number
    const std::vector<std::unique_ptr<CDPrimative2D>> shapes = MixedShapes(kShapeCount);
    CDPoint2DArray points;
    std::int64_t produced = 0;
    for (auto _ : state) {
        for (const std::unique_ptr<CDPrimative2D>& shape : shapes) {
            points.clear();
            shape->GetPolygon(points, kind, ELengthUnit::Inches, false);
            produced += static_cast<std::int64_t>(points.size());
            benchmark::DoNotOptimize(points.data());
        }
        benchmark::ClobberMemory();
    }
    state.counters["points"] =
        benchmark::Counter(static_cast<double>(produced), benchmark::Counter::kIsRate);
    state.counters["shapes"] = benchmark::Counter(
        static_cast<double>(kShapeCount * state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_FlattenMixedShapes)
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

// The clicks of a pick, about a hole in the middle of the grid: on its line (the design view's
// reach of a few pixels), inside it and between it and its neighbours.
void BM_PickDrillGrid(benchmark::State& state)
{
    constexpr int kSide = 1000;
    constexpr double kReach = 0.005;
    CDrillCut drill;
    DrillCutData::COptions options = drill.GetOptions();
    options.LayoutStyle = EDrillLayoutStyle::Grid;
    options.Grid.SetColumnCount(kSide);
    options.Grid.SetRowCount(kSide);
    options.Grid.SetAngle(state.range(0) == 0 ? 0.0 : 0.3);
    options.UseSpecified = true;
    options.Diameter = 0.5;
    drill.SetOptions(options);
    drill.SetReferencePoint(CDPoint2D(0, 0), false);
    const CDPoint2D hole = drill.GetHoles().GetHole(std::size_t{kSide / 2} * kSide + kSide / 2);
    const std::array clicks = {hole + CDPoint2D(0.254, 0), hole + CDPoint2D(0.1, 0.1),
                               hole + CDPoint2D(0.5, 0.5)};
    // The outline is built once, as the view's first drawing does.
    benchmark::DoNotOptimize(drill.GetOutline().GetPrimitiveCount());
    std::int64_t picked = 0;
    for (auto _ : state) {
        for (const CDPoint2D& click : clicks)
            picked += drill.IsPicked(click, kReach) ? 1 : 0;
        benchmark::DoNotOptimize(picked);
    }
    state.counters["picks"] = benchmark::Counter(
        static_cast<double>(clicks.size() * state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_PickDrillGrid)->ArgName("turned")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The patterns of the rows: 0 a grid of 100 by 100 holes, 1 a grid of 1,000 by 1,000, 2 a ring of
// 5,000; holes of 0.125 inch, as the reported parts have them (specified: the benchmarks have no
// part and so no tool).
void MakePattern(CDrillCut& drill, std::int64_t pattern)
{
    DrillCutData::COptions options = drill.GetOptions();
    if (pattern == 2) {
        options.LayoutStyle = EDrillLayoutStyle::Radial;
        options.Radial.SetCount(5000);
        options.Radial.SetRadius(9.0);
    } else {
        const int side = pattern == 0 ? 100 : 1000;
        options.LayoutStyle = EDrillLayoutStyle::Grid;
        options.Grid.SetColumnCount(side);
        options.Grid.SetRowCount(side);
        options.Grid.SetColumnSpacing(0.046);
        options.Grid.SetRowSpacing(0.046);
    }
    options.UseSpecified = true;
    options.Diameter = 0.125;
    drill.SetOptions(options);
    drill.SetReferencePoint(CDPoint2D(0, 0), false);
}

void PatternArgs(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("pattern")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
}

void BM_GroupedPatternBounds(benchmark::State& state)
{
    const CSharedPointerWContainer group(std::make_unique<CGroupCut>());
    const CSharedPointerWContainer drill(std::make_unique<CDrillCut>());
    MakePattern(dynamic_cast<CDrillCut&>(*drill->GetCut()), state.range(0));
    dynamic_cast<CGroupCut&>(*group->GetCut()).AddChild(drill);
    CPeakRound round;
    double peak = 0.0;
    for (auto _ : state) {
        if (!round.Start(state)) break;
        group->GetCut()->SetValid(false);
        benchmark::DoNotOptimize(group->GetCut()->GetAxisAlignedRect().GetWidth());
        peak = round.End();
    }
    state.counters["peakMB"] = peak;
}

BENCHMARK(BM_GroupedPatternBounds)->Apply(PatternArgs);

void BM_PatternArea(benchmark::State& state)
{
    CDrillCut drill;
    MakePattern(drill, state.range(0));
    CPeakRound round;
    double peak = 0.0;
    for (auto _ : state) {
        if (!round.Start(state)) break;
        benchmark::DoNotOptimize(drill.GetArea());
        peak = round.End();
    }
    state.counters["peakMB"] = peak;
}

BENCHMARK(BM_PatternArea)->Apply(PatternArgs);

// A canvas that counts its calls and draws nothing.
class CCountingCanvas final : public CCanvas
{
  public:
    bool DrawLine(const CCanvasPen&, CCanvasPoint, CCanvasPoint) override { return Count(); }
    bool DrawLines(const CCanvasPen&, const std::vector<CCanvasPoint>&) override { return Count(); }
    bool DrawBeziers(const CCanvasPen&, const std::vector<CCanvasPoint>&) override
    {
        return Count();
    }
    bool DrawEllipse(const CCanvasPen&, int, int, int, int) override { return Count(); }
    bool FillRectangle(const CCanvasBrush&, int, int, int, int) override { return Count(); }
    bool FillContours(const CCanvasBrush&, const std::vector<std::vector<CCanvasPoint>>&) override
    {
        return Count();
    }

    std::int64_t calls = 0;

  private:
    bool Count()
    {
        ++calls;
        return true;
    }
};

void BM_PaintPattern(benchmark::State& state)
{
    CDrillCut drill;
    MakePattern(drill, state.range(0));
    // 48 inches into 1,000 pixels, y down, the part's centre in the middle.
    constexpr double kPixelsPerInch = 1000.0 / 48.0;
    CMatrix3DSlow view;
    view.SetScale(kPixelsPerInch, -kPixelsPerInch, 1.0);
    view.m[3][0] = 500.0;
    view.m[3][1] = 500.0;
    const CDAxisAlignedRect visible(CDPoint2D(-24, -24), CDPoint2D(24, 24));
    // The outline is built once, as the view's first drawing does.
    benchmark::DoNotOptimize(drill.GetOutline().GetPrimitiveCount());
    CCountingCanvas canvas;
    CPeakRound round;
    double peak = 0.0;
    std::int64_t calls = 0;
    for (auto _ : state) {
        if (!round.Start(state)) break;
        canvas.calls = 0;
        benchmark::DoNotOptimize(drill.Draw(&canvas, CCanvasPen(), view, visible));
        calls = canvas.calls;
        peak = round.End();
    }
    state.counters["peakMB"] = peak;
    state.counters["calls"] = static_cast<double>(calls);
}

BENCHMARK(BM_PaintPattern)->Apply(PatternArgs);

}  // namespace

int main(int argc, char** argv)
{
    // The test fixture's answers: a machine curve approximation of 0.001 inch for kind 2.
    SetApplicationServices(&TestApplicationServices());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetApplicationServices(nullptr);
    return 0;
}
