// Convert to lines and Export AI of a drill grid, the way the window runs them: the conversion
// as the command on a document holding the grid (every hole a line cut of its own), the export
// as the file written from such a document (every hole a path). The grids: a pegboard of 4 x 8
// feet, 64 x 128 holes of 1/4 inch 3/4 inch apart (8,192 holes); the reported pegboard of 96 x 90
// holes 1/2 inch apart (8,640 holes); and 200 x 100, 250 x 200 and 300 x 300 holes (20,000, as
// many as Convert to lines takes, 50,000, as many as Export AI takes, and 90,000, more than
// either), to show how the cost grows with the holes.
//
// Counters: converted or exported (1 when the command ran or the file was written, 0 when it was
// refused), peak_mb (the rise of the process's peak resident memory in a round), and what the
// result costs afterwards: for the conversion file_mb, the part file of the converted document
// (which a part file must hold, and open again), for the export ai_mb, the drawing's file.
// Measured with these, the roads' limits are set in cuts/drillholelimits.cpp.
//
// Release build, load about 8 on 8 processors. Both roads once took at most 5,000 holes, the
// limit of a combination, and refused both pegboards; with that limit lifted, a group took its
// members with a search of those it held, so converting grew with the square of the holes: 0.36 s
// for the pegboard, 1.9 s for 20,000 holes, 10.8 s for 50,000 (exporting the same). Now the
// pegboard converts in 0.15 s at a 29 MB peak into a part file of 36 MB (the reported one 0.16 s,
// 33 MB, 38 MB) and exports in 0.13 s at 24 MB into 2.6 MB; 20,000 holes, the most Convert to
// lines takes, convert in 0.39 s at 74 MB into 92 MB, and 50,000, the most Export AI takes, export
// in 0.63 s at 105 MB into 16 MB; past that each is refused at once.
#include "commands/linecommands.h"
#include "cuts/parts/simplepart.h"
#include "document/documentservices.h"
#include "document/mirvexdoc.h"
#include "filters/aioutput.h"
#include "heappolicybenchmain.h"
#include "residentmemory.h"
#include "support/patterncuts.h"
#include "support/tempfolder.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct CGrid
{
    int columns;
    int rows;
    double spacing;
};

// The rows' grids, by the benchmark's argument.
constexpr std::array<CGrid, 5> kGrids{{
    {64, 128, 0.75},
    {96, 90, 0.5},
    {200, 100, 0.3},
    {250, 200, 0.3},
    {300, 300, 0.3},
}};

// A document of a part as large as the grid and the grid on it, bound as the active document
// while it lives (new cuts take its ids).
struct CGridDocument
{
    explicit CGridDocument(const CGrid& grid) : active(document)
    {
        auto part = std::make_unique<CRectangularPart>();
        CRectangularPart::CConfig config;
        config.Width = grid.columns * grid.spacing;
        config.Height = grid.rows * grid.spacing;
        (void)part->ApplyConfig(config);
        document.SetPart(std::move(part));
        pattern = MakePatternGrid({grid.columns, grid.rows, grid.spacing, 0.25, true, "Pegboard"});
        pattern->GetCut()->SetLayer(1);
        document.AddCut(pattern, -1);
    }

    CMirvexDoc document;
    CScopedDocumentServices active;
    CSharedPointerWContainer pattern;
};

constexpr double kMegabyte = 1024.0 * 1024.0;

void BM_ConvertPattern(benchmark::State& state)
{
    const CGrid& grid = kGrids.at(static_cast<std::size_t>(state.range(0)));
    CPeakRound round;
    double peak = 0.0;
    double converted = 0.0;
    double fileBytes = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto made = std::make_unique<CGridDocument>(grid);
        state.ResumeTiming();
        if (!round.Start(state)) break;
        converted = made->document.GetCommandManager().DoCommand(
                        std::make_unique<UNDO::CConvertCutToLinesCommand>(made->document,
                                                                          CCutArray{made->pattern}),
                        false)
                        ? 1.0
                        : 0.0;
        peak = round.End();
        state.PauseTiming();
        std::string text;
        (void)made->document.SaveToXml(text);
        fileBytes = static_cast<double>(text.size());
        made.reset();
        state.ResumeTiming();
    }
    state.counters["holes"] = grid.columns * grid.rows;
    state.counters["converted"] = converted;
    state.counters["peak_mb"] = peak;
    state.counters["file_mb"] = fileBytes / kMegabyte;
}

BENCHMARK(BM_ConvertPattern)
    ->ArgName("grid")
    ->DenseRange(0, static_cast<int>(kGrids.size()) - 1)
    ->Unit(benchmark::kMillisecond);

void BM_ExportPattern(benchmark::State& state)
{
    const CGrid& grid = kGrids.at(static_cast<std::size_t>(state.range(0)));
    const CGridDocument made(grid);
    const CTempFolder folder;
    const std::filesystem::path path = folder / "pattern.ai";
    CPeakRound round;
    double peak = 0.0;
    double exported = 0.0;
    for (auto _ : state) {
        if (!round.Start(state)) break;
        exported = CAIOutput(made.document).Export(path).Succeeded() ? 1.0 : 0.0;
        peak = round.End();
    }
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    state.counters["holes"] = grid.columns * grid.rows;
    state.counters["exported"] = exported;
    state.counters["peak_mb"] = peak;
    state.counters["ai_mb"] = error ? 0.0 : static_cast<double>(bytes) / kMegabyte;
}

BENCHMARK(BM_ExportPattern)
    ->ArgName("grid")
    ->DenseRange(0, static_cast<int>(kGrids.size()) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithHeapPolicy(argc, argv);
}
