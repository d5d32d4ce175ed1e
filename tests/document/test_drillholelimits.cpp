// The roads that build every hole of a drill pattern count the holes first: a pattern past a
// road's limit is refused by name, with its count and the limit, before anything is built, and
// the document stays as it was; a pattern within it goes the road as before. And a command that
// runs out of memory halfway leaves the document as it was.
#include "allocationcount.h"
#include "commandfixture.h"
#include "commands/groupcommands.h"
#include "commands/linecommands.h"
#include "commands/offsetcutcommand.h"
#include "commands/removesmallcutscommand.h"
#include "commands/toolpathcommands.h"
#include "core/stringtable.h"
#include "cuts/combinedcut.h"
#include "cuts/drillholelimits.h"
#include "filters/aioutput.h"
#include "support/patterncuts.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

// A refusal counts the holes and formats a few numbers, and one hole built is one flattened
// circle with its settings: far below what a pattern's holes built would take.
constexpr std::size_t kFewBytes = 256 * 1024;

// The rectangle minus the grid, made as a file's reader makes it: no command counted its holes.
CSharedPointerWContainer MakeCombination(const CSharedPointerWContainer& grid)
{
    CSharedPointerWContainer holder(std::unique_ptr<CBaseCut>{});
    CCombinedCut& combination = CCombinedCut::CreateIn(holder, {MakePatternSheet()}, {grid},
                                                       CBooleanOps::OPERATION_SUBTRACT);
    combination.SetName("Panel");
    combination.AssignNewGUID();
    return holder;
}

// Public: the roads of the table reach the fixture through a reference.
class DrillHoleLimits : public CDocumentTest
{
  public:
    using CDocumentTest::document;
    using CDocumentTest::services;

    bool Do(std::unique_ptr<UNDO::CCommand> command)
    {
        return document.GetCommandManager().DoCommand(std::move(command), false);
    }
    // Adds the cuts at the top level and answers them.
    CCutArray Add(const CCutArray& cuts)
    {
        for (const CSharedPointerWContainer& cut : cuts)
            document.AddCut(cut, -1);
        return cuts;
    }

    // Takes every cut out of the document.
    void RemoveAll()
    {
        while (!document.GetCutList().empty())
            document.RemoveCut(document.GetCutList().front());
    }

    CTempFolder folder;
};

// Each road, with the pattern where the road builds its holes: Combine and the conversions take
// a pattern itself; Offset builds the holes of a combination (a pattern alone is offset as a
// pattern); Clean Cuts the holes in a combination (whose area comes from its raw polygons; a
// group's is its members').
TEST_F(DrillHoleLimits, ARoadRefusesAPatternPastItsLimitByNameBeforeBuilding)
{
    struct CCase
    {
        const char* name;
        EHoleRoad road;
        // Puts the grid into the document as the road takes it; answers the cuts the road is
        // given.
        std::function<CCutArray(DrillHoleLimits&, const CSharedPointerWContainer&)> place;
        // Runs the road on them: whether it made its change. A refusal is reported to the
        // services, as the window reports it.
        std::function<bool(DrillHoleLimits&, const CCutArray&)> run;
        // How the refusal begins: the grid itself, or the cut that holds it.
        const char* named;
    };
    const auto alone = [](DrillHoleLimits& test, const CSharedPointerWContainer& grid) {
        return test.Add({grid});
    };
    const CCase cases[] = {
        {"combine", EHoleRoad::Combine,
         [](DrillHoleLimits& test, const CSharedPointerWContainer& grid) {
             return test.Add({MakePatternSheet(), grid});
         },
         [](DrillHoleLimits& test, const CCutArray& cuts) {
             return test.Do(std::make_unique<UNDO::CCombineCutsCommand>(
                 test.document, CCutArray{cuts[0]}, CCutArray{cuts[1]},
                 CBooleanOps::OPERATION_SUBTRACT));
         },
         "The drill pattern Grid has"},
        {"offset", EHoleRoad::Offset,
         [](DrillHoleLimits& test, const CSharedPointerWContainer& grid) {
             return test.Add({MakeCombination(grid)});
         },
         [](DrillHoleLimits& test, const CCutArray& cuts) {
             return test.Do(std::make_unique<UNDO::CCreateOffsetCutCommand>(
                 test.document, cuts, UNDO::EOffsetSide::Outside, 0.1));
         },
         "The cut Panel holds drill patterns of"},
        {"clean cuts", EHoleRoad::CleanCuts,
         [](DrillHoleLimits& test, const CSharedPointerWContainer& grid) {
             // A filled speck beside the combination, for the cleaning to remove.
             const CSharedPointerWContainer speck = MakeCircle(4, 3, 0.01, "Speck");
             speck->GetCut()->SetFilled(true);
             return test.Add({MakeCombination(grid), speck});
         },
         [](DrillHoleLimits& test, const CCutArray& /*cuts*/) {
             return test.Do(std::make_unique<UNDO::CRemoveSmallCutsCommand>(test.document, 0.01));
         },
         "The cut Panel holds drill patterns of"},
        {"convert to lines", EHoleRoad::ConvertToLines, alone,
         [](DrillHoleLimits& test, const CCutArray& cuts) {
             return test.Do(std::make_unique<UNDO::CConvertCutToLinesCommand>(test.document, cuts));
         },
         "The drill pattern Grid has"},
        {"export AI", EHoleRoad::ExportAI, alone,
         [](DrillHoleLimits& test, const CCutArray& /*cuts*/) {
             const CResultWMessages written =
                 CAIOutput(test.document).Export(test.folder / "drawing.ai");
             if (written.Failed()) test.services->ReportResult(written);
             return written.Succeeded();
         },
         "The drill pattern Grid has"},
    };
    const std::size_t limit = HoleRoadRow(EHoleRoad::Combine).limit;
    // Fifty rows of holes, one column more than the limit takes.
    const int columns = static_cast<int>(limit / 50) + 1;
    const std::string holes = std::to_string(columns * 50);
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(HoleRoadRow(c.road).limit, limit);
        {
            const CCutArray cuts = c.place(*this, MakePatternGrid({columns, 50}));
            const std::string before = XmlOf(document);
            services->reportedResults.clear();
            bool done = true;
            std::size_t peak = 0;
            {
                const CAllocationCount count;
                done = c.run(*this, cuts);
                peak = count.GetPeak();
            }
            EXPECT_FALSE(done);
            EXPECT_EQ(services->reportedResults.size(), 1U);
            if (!services->reportedResults.empty()) {
                EXPECT_EQ(services->reportedResults.front().GetErrors(),
                          std::vector<std::string>{
                              std::string(c.named) + " " + holes + " holes, more than the " +
                              std::to_string(limit) + " that " +
                              GetResourceString(HoleRoadRow(c.road).commandName) +
                              " can take. Nothing was changed."});
            }
            EXPECT_LT(peak, kFewBytes) << "nothing was built";
            EXPECT_TRUE(SameText(XmlOf(document), before));
            EXPECT_FALSE(document.GetCommandManager().CanUndo());
        }
        RemoveAll();
        {
            // Within the limit the road goes as before.
            const CCutArray cuts = c.place(*this, MakePatternGrid({3, 3}));
            services->reportedResults.clear();
            EXPECT_TRUE(c.run(*this, cuts));
            EXPECT_TRUE(services->reportedResults.empty());
        }
        document.GetCommandManager().Clear();
        RemoveAll();
    }
}

// The cuts of one command share its memory: patterns each within the limit are refused
// together when their holes pass it.
TEST_F(DrillHoleLimits, PatternsOfOneCommandCountTogether)
{
    const std::size_t limit = HoleRoadRow(EHoleRoad::Combine).limit;
    const int columns = static_cast<int>(limit / 100) + 1;
    const CCutArray grids = Add({MakePatternGrid({columns, 50}), MakePatternGrid({columns, 50})});
    const std::string before = XmlOf(document);
    EXPECT_FALSE(Do(std::make_unique<UNDO::CCombineCutsCommand>(
        document, CCutArray{grids[0]}, CCutArray{grids[1]}, CBooleanOps::OPERATION_ADD)));
    ASSERT_EQ(services->reportedResults.size(), 1U);
    EXPECT_EQ(services->reportedResults.front().GetErrors(),
              std::vector<std::string>{"The cuts hold drill patterns of " +
                                       std::to_string(2 * columns * 50) +
                                       " holes in all, more than the " + std::to_string(limit) +
                                       " that Combine can take. Nothing was changed."});
    EXPECT_TRUE(SameText(XmlOf(document), before));
}

// Tabs sit on a cut's first polygon representation: for a pattern, alone or the first member of
// a group, the polygon of its first hole, made alone, whatever the pattern's size.
TEST_F(DrillHoleLimits, TabsAreLaidOnTheFirstHoleAlone)
{
    const int columns = static_cast<int>(HoleRoadRow(EHoleRoad::Combine).limit / 50) + 1;
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped ? "in a group" : "alone");
        const CSharedPointerWContainer grid = MakePatternGrid({columns, 50});
        const CSharedPointerWContainer cut = grouped ? MakeGroup({grid}, "Drilling") : grid;
        Add({cut});
        bool done = false;
        std::size_t peak = 0;
        {
            const CAllocationCount count;
            done = Do(
                std::make_unique<UNDO::CChangeCutToolPathTabHoldersCommand>(document, cut, true));
            peak = count.GetPeak();
        }
        EXPECT_TRUE(done);
        EXPECT_LT(peak, kFewBytes) << "one hole's polygon, not the pattern's";
        EXPECT_EQ(cut->GetCut()->GetToolPathConfig().GetTabHolders().GetPositionArrays().GetSize(),
                  1);
        document.GetCommandManager().Clear();
        RemoveAll();
    }
}

// A combination that runs out of memory while its area is made, after its cuts left the cut
// list for it, puts them back: the document's file is the same to the byte, its cut list holds
// the same cuts in the same order, nothing enters the history, and the user is told which
// command ran out.
TEST_F(DrillHoleLimits, ACombinationThatRunsOutOfMemoryLeavesTheDocumentAsItWas)
{
    const CCutArray cuts =
        Add({MakePatternSheet(), MakePatternGrid({20, 20}), MakeCircle(4, 3, 0.5, "Dot")});
    const std::string before = XmlOf(document);
    const CCutList list = document.GetCutList();
    bool done = true;
    bool failed = false;
    {
        // Far less than 400 flattened holes take, far more than the checks before take.
        const CAllocationFailure failure(64 * 1024);
        done = Do(std::make_unique<UNDO::CCombineCutsCommand>(
            document, CCutArray{cuts[0]}, CCutArray{cuts[1]}, CBooleanOps::OPERATION_SUBTRACT));
        failed = failure.HasFailed();
    }
    ASSERT_TRUE(failed) << "the combination was made within the memory given";
    EXPECT_FALSE(done);
    EXPECT_TRUE(SameText(XmlOf(document), before));
    EXPECT_EQ(document.GetCutList(), list);
    for (const CSharedPointerWContainer& cut : cuts)
        EXPECT_TRUE(cut->GetCut()->GetParent().IsNull());
    EXPECT_FALSE(document.GetCommandManager().CanUndo());
    ASSERT_EQ(services->shownErrors.size(), 1U);
    EXPECT_EQ(services->shownErrors.front().instruction,
              "There was not enough memory for \"Sheet - Grid\".");
    // The document works on: the same combination within the memory there is.
    EXPECT_TRUE(Do(std::make_unique<UNDO::CCombineCutsCommand>(
        document, CCutArray{cuts[0]}, CCutArray{cuts[1]}, CBooleanOps::OPERATION_SUBTRACT)));
}

}  // namespace
