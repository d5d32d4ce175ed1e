// A combination's bounds from a file: the part file of a 48 inch sheet minus a grid of side x side
// drill holes (0.125 inch, 0.2 inch apart) is read, and the combination's box asked for, as the
// window asks it for its first paint of an opened part. Grids of 70 x 70 holes (4,900, within what
// one combination holds: its area is made), 100 x 100 and 200 x 200 (10,000 and 40,000, past it:
// drawn as its members, never made). Reports the peak resident memory of a round.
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

}  // namespace

int main(int argc, char** argv)
{
    RegisterPartFileClasses();
    return RunBenchmarksWithHeapPolicy(argc, argv);
}
