// The G-code writer's speed: one run of 1,000,000 feed moves (a raster at one depth, stepping
// down every 1000 points, so most lines are "G01 X.. Y.." and some carry Z) written to a sink that
// takes the text as a file would and counts it, beside the bare cost of printing the same two
// coordinates per line with std::to_chars into memory. The writer transforms every point, compares
// the printed depth, drops repeated lines and keeps its statistics; the goal is at least 1 million
// lines per second in a release build (about a third of the bare rate or better).
#include "cuts/parts/basepart.h"
#include "cuts/parts/simplepart.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"
#include "support/testservices.h"
#include "toolpath/toolpather.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace {

constexpr int kMoves = 1'000'000;
constexpr int kRowLength = 1000;

CToolPathPointsArray MakeRun()
{
    CToolPathPointsArray run;
    run.reserve(kMoves);
    for (int i = 0; i < kMoves; ++i) {
        const int row = i / kRowLength;
        const int column = row % 2 == 0 ? i % kRowLength : kRowLength - 1 - i % kRowLength;
        run.emplace_back(column * 0.0037 - 1.8, row * 0.0011 - 0.5, 0.01 * (1 + row / 100));
    }
    run.front().SetFlags(CToolPathPoint::FEED | CToolPathPoint::STYLE_SLOT);
    return run;
}

struct CWorld
{
    CWorld()
    {
        part = std::make_shared<CBasePartContainer>();
        auto rectangle = std::make_unique<CRectangularPart>();
        rectangle->ApplyConfig(CRectangularPart::CConfig(
            6, 10, 0.75, 0.1, 2, 0, ELengthUnit::Inches, 11, "1", CDPoint2D(), false, "Bench"));
        part->SetPart(std::move(rectangle));
        CMillToolConfiguration tool;
        tool.GetGeneralInfo().SetToolID("1");
        tool.GetGeometry().SetMainDiameter(0.25);
        tools.AddTool(tool);
        group.regularRuns.emplace_back();
        group.regularRuns.back().points = MakeRun();
        auto config = std::make_shared<CCutToolPathConfig>();
        config->SetPart(part);
        group.regularRuns.back().config = std::move(config);
    }

    std::shared_ptr<CBasePartContainer> part;
    CMillToolLibrary tools;
    CToolPathGroup group;
};

// Takes the program text as a file would and counts it.
class CCountingBuffer : public std::streambuf
{
  public:
    std::streamsize written = 0;

  protected:
    std::streamsize xsputn(const char* /*text*/, std::streamsize count) override
    {
        written += count;
        return count;
    }
    int_type overflow(int_type c) override
    {
        ++written;
        return c;
    }
};

void WriteMoves(benchmark::State& state)
{
    const CWorld world;
    const CToolPatherLibraries libraries{std::make_shared<const CMillMachineConfiguration>(),
                                         std::make_shared<const CMillToolLibrary>(world.tools),
                                         std::make_shared<const CMaterial>()};
    for (auto _ : state) {
        CToolPather pather(ELengthUnit::Inches, world.part, nullptr, EAxesRotation::None,
                           libraries);
        CCountingBuffer sink;
        std::ostream program(&sink);
        pather.WriteHeader(program);
        pather.WriteSequence(program, world.group);
        benchmark::DoNotOptimize(sink.written);
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(WriteMoves)->Unit(benchmark::kMillisecond);

// The same coordinates printed as "G01 X.. Y.." lines with nothing else done.
void BareToChars(benchmark::State& state)
{
    const CToolPathPointsArray run = MakeRun();
    for (auto _ : state) {
        std::string text;
        text.reserve(static_cast<std::size_t>(kMoves) * 24);
        std::array<char, 64> buffer;
        for (const CToolPathPoint& point : run) {
            text.append("G01 X");
            auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), point.x,
                                     std::chars_format::fixed, 3)
                           .ptr;
            text.append(buffer.data(), end);
            text.append(" Y");
            end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), point.y,
                                std::chars_format::fixed, 3)
                      .ptr;
            text.append(buffer.data(), end);
            text.append("\r\n");
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BareToChars)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    SetApplicationServices(&TestApplicationServices());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
