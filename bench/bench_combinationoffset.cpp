// Advanced > Offset of a combination of many holes, and the part file that holds the offset: a
// 47 x 47 in rectangle minus a drill grid of 30 x 30 holes of 0.25 in, 1.25 in apart, offset
// 0.1 in outside with the test services' curve approximation of 0.001 in (a typical machine
// setting); and the same with 100 x 50 holes (the most an offset takes) in a rectangle large
// enough for them.
// - Offset: the combination's offset copy as the command makes it (CCombinedCut::Offset).
// - OffsetCommand: Offset as the user gets it: the command done on the document, and the offset
//   combination's area (its outline and the area the cut list shows).
// - Save: the text of a part document holding the combination and its offset (SaveToXml).
// Counters: the segments of the offset's line cuts, those of one hole's ring on average, the peak
// resident memory of a round, and the saved file's size in megabytes. The goals: a hole's ring a
// few dozen segments, and a file of a few megabytes, far within the 256 MB a part file may hold.
//
// Release build, load about 3 on 8 processors: the Offset of 100 x 50 holes took 4.6 s at a
// 903 MB peak while its area went through the clipper's sweep hole by hole, twice (coarse for the
// outline, at the machine's approximation for the offset); with the holes put in without the
// sweep it takes 1.8 s at 361 MB, and as the command with the offset's area the same.
#include "commands/offsetcutcommand.h"
#include "cuts/combinedcut.h"
#include "cuts/linecut.h"
#include "cuts/parts/registerparts.h"
#include "document/documentservices.h"
#include "document/mirvexdoc.h"
#include "heappolicybenchmain.h"
#include "residentmemory.h"
#include "support/patterncuts.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr double kSpacing = 1.25;
constexpr double kHoleDiameter = 0.25;
constexpr double kSide = 47.0;
constexpr double kDistance = 0.1;
constexpr double kMegabyte = 1024.0 * 1024.0;

// The rectangle minus the grid of columns x rows holes, about the grid's centre, in a 48 x 48 in
// part.
void FillDocument(CMirvexDoc& document, int columns, int rows)
{
    SetSquarePart(document, 48.0);
    const CSharedPointerWContainer grid =
        MakePatternGrid({columns, rows, kSpacing, kHoleDiameter, true, "Grid"});
    const CSharedPointerWContainer sheet = MakePatternSheet(
        grid->GetCut()->GetAxisAlignedRect().GetCenter(), std::max(kSide, (columns + 8) * kSpacing),
        std::max(kSide, (rows + 8) * kSpacing));
    CSharedPointerWContainer holder(std::unique_ptr<CBaseCut>{});
    CCombinedCut& combination =
        CCombinedCut::CreateIn(holder, {sheet}, {grid}, CBooleanOps::OPERATION_SUBTRACT);
    combination.AssignNewGUID();
    document.AddCut(holder, -1);
}

const CBaseCut& OnlyCut(const CMirvexDoc& document)
{
    return *document.GetCutList().front()->GetCut();
}

// The segments of every line cut among the cuts and their members.
int SegmentsOf(const CCutArray& cuts)
{
    int segments = 0;
    for (const CSharedPointerWContainer& cut : cuts) {
        CCutArray all{cut};
        cut->GetCut()->GetChildren(all, true);
        for (const CSharedPointerWContainer& each : all)
            if (const auto* line = dynamic_cast<const CLineCut*>(each->GetCut()))
                segments += line->GetSegmentCount();
    }
    return segments;
}

void Offset(benchmark::State& state)
{
    CMirvexDoc document;
    const CScopedDocumentServices active(document);
    FillDocument(document, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CCutArray out;
    CPeakRound round;
    double peak = 0.0;
    for (auto _ : state) {
        out.clear();
        if (!round.Start(state)) break;
        benchmark::DoNotOptimize(OnlyCut(document).Offset(out, kDistance, false));
        peak = round.End();
    }
    state.counters["peakMB"] = peak;
    const auto* offset =
        out.empty() ? nullptr : dynamic_cast<const CCombinedCut*>(out.front()->GetCut());
    if (offset == nullptr || offset->GetClips().empty()) {
        state.SkipWithError("the offset is not a combination with holes");
        return;
    }
    state.counters["segments"] = SegmentsOf(out);
    state.counters["segments_per_hole"] = static_cast<double>(SegmentsOf(offset->GetClips())) /
                                          static_cast<double>(offset->GetClips().size());
}

// A document holding the combination, bound as the active document while it lives.
struct COffsetDocument
{
    COffsetDocument(int columns, int rows) : active(document)
    {
        FillDocument(document, columns, rows);
    }

    CMirvexDoc document;
    CScopedDocumentServices active;
};

void OffsetCommand(benchmark::State& state)
{
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    MeasureFreshRounds(
        state, "area", [columns, rows] { return std::make_unique<COffsetDocument>(columns, rows); },
        [&state](COffsetDocument& made) -> std::optional<double> {
            CMirvexDoc& document = made.document;
            const bool offset = document.GetCommandManager().DoCommand(
                std::make_unique<UNDO::CCreateOffsetCutCommand>(
                    document, CCutArray{document.GetCutList().front()}, UNDO::EOffsetSide::Outside,
                    kDistance),
                false);
            if (!offset) {
                state.SkipWithError("no offset");
                return std::nullopt;
            }
            return document.GetCutList().back()->GetCut()->GetArea();
        });
}

void Save(benchmark::State& state)
{
    CMirvexDoc document;
    const CScopedDocumentServices active(document);
    FillDocument(document, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CCutArray out;
    if (!OnlyCut(document).Offset(out, kDistance, false) || out.empty()) {
        state.SkipWithError("no offset");
        return;
    }
    out.front()->GetCut()->AssignNewGUID();
    document.AddCut(out.front(), -1);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text;
        benchmark::DoNotOptimize(document.SaveToXml(text));
        bytes = text.size();
    }
    state.counters["file_MB"] = static_cast<double>(bytes) / kMegabyte;
}

// Columns and rows of holes.
void Grids(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({30, 30})->Args({100, 50})->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(Offset)->Apply(Grids);
BENCHMARK(OffsetCommand)->Apply(Grids);
BENCHMARK(Save)->Apply(Grids);

}  // namespace

int main(int argc, char** argv)
{
    RegisterPartFileClasses();
    return RunBenchmarksWithHeapPolicy(argc, argv);
}
