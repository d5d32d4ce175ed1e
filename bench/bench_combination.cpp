// A 47 inch sheet minus a grid of side x side drill holes (0.125 inch, 0.2 inch apart), each hole
// apart from every other and inside the sheet:
// - BM_CombinationBoundsFromFile: the part file of the combination is read, and the combination's
//   box asked for, as the window asks it for its first paint of an opened part. Grids of 70 x 70
//   holes (4,900, within what one combination holds: its area is made), 100 x 100 and 200 x 200
//   (10,000 and 40,000, past it: drawn as its members, never made).
// - BM_CombineSeparateHoles: Combine of the sheet and the grid as the user gets it: the command
//   done, the area the cut list shows, the command undone and redone, and the area again. 70 x 70
//   holes.
// Each reports the peak resident memory of a round.
//
// Release build, load about 3 on 8 processors: the Combine of 70 x 70 holes took 3.9 s at a
// 605 MB peak while the command, the outline and the area each made the area again, every hole
// through the clipper's sweep; made once per change (and once more on the redo), its holes put
// into the sheet without the sweep, it takes 0.63 s at 157 MB. Release build, load 2-3: 0.65 s at
// 157 MB while the members' polygons were held until the area had been built; released once the
// clipper has read them (the area then takes their memory), 0.51-0.52 s at 118 MB.
#include "commands/groupcommands.h"
#include "core/xmlmarkup.h"
#include "cuts/combinedcut.h"
#include "cuts/drillcut.h"
#include "cuts/parts/registerparts.h"
#include "document/documentservices.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "heappolicybenchmain.h"
#include "residentmemory.h"
#include "support/patterncuts.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace {

// The part file's text of the sheet minus the grid.
std::string PanelFile(int side)
{
    CMirvexDoc document;
    const CScopedDocumentServices active(document);
    SetSquarePart(document, 48.0);

    const CSharedPointerWContainer grid = MakePatternGrid({side, side, 0.2, 0.125, true, "Grid"});
    dynamic_cast<CDrillCut&>(*grid->GetCut()).SetReferencePoint({-20, 20}, false);

    CSharedPointerWContainer combination(std::unique_ptr<CBaseCut>{});
    CCombinedCut::CreateIn(combination, {MakePatternSheet({0, 0}, 47, 47)}, {grid},
                           CBooleanOps::OPERATION_SUBTRACT);
    combination->GetCut()->AssignNewGUID();
    document.AddCut(combination, -1);
    std::string text;
    (void)document.SaveToXml(text);
    return text;
}

void BM_CombinationBoundsFromFile(benchmark::State& state)
{
    const std::string text = PanelFile(static_cast<int>(state.range(0)));
    CPeakRound round;
    double peak = 0.0;
    for (auto _ : state) {
        if (!round.Start(state)) break;
        CXmlMarkup markup;
        (void)markup.SetDocument(text);
        CMirvexDoc document;
        const CScopedDocumentServices active(document);
        (void)document.LoadFromXml(markup);
        benchmark::DoNotOptimize(
            document.GetCutList().front()->GetCut()->GetAxisAlignedRect().GetWidth());
        peak = round.End();
    }
    state.counters["peakMB"] = peak;
}

BENCHMARK(BM_CombinationBoundsFromFile)
    ->ArgName("side")
    ->Arg(70)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond);

// A document holding the sheet and the grid side by side, bound as the active document while it
// lives.
struct CPanelDocument
{
    explicit CPanelDocument(int side) : active(document)
    {
        SetSquarePart(document, 48.0);
        sheet = MakePatternSheet({0, 0}, 47, 47);
        grid = MakePatternGrid({side, side, 0.2, 0.125, true, "Grid"});
        dynamic_cast<CDrillCut&>(*grid->GetCut()).SetReferencePoint({-20, 20}, false);
        document.AddCut(sheet, -1);
        document.AddCut(grid, -1);
    }

    CMirvexDoc document;
    CScopedDocumentServices active;
    CSharedPointerWContainer sheet;
    CSharedPointerWContainer grid;
};

void BM_CombineSeparateHoles(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    MeasureFreshRounds(
        state, "area", [side] { return std::make_unique<CPanelDocument>(side); },
        [&state](CPanelDocument& made) -> std::optional<double> {
            CMirvexDoc& document = made.document;
            UNDO::CCommandManager& commands = document.GetCommandManager();
            const bool combined =
                commands.DoCommand(std::make_unique<UNDO::CCombineCutsCommand>(
                                       document, CCutArray{made.sheet}, CCutArray{made.grid},
                                       CBooleanOps::OPERATION_SUBTRACT),
                                   false);
            if (!combined) {
                state.SkipWithError("the sheet and the grid were not combined");
                return std::nullopt;
            }
            const double first = document.GetCutList().front()->GetCut()->GetArea();
            benchmark::DoNotOptimize(first);
            commands.Undo(false);
            commands.Redo(false);
            return document.GetCutList().front()->GetCut()->GetArea();
        });
}

BENCHMARK(BM_CombineSeparateHoles)->ArgName("side")->Arg(70)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    RegisterPartFileClasses();
    return RunBenchmarksWithHeapPolicy(argc, argv);
}
