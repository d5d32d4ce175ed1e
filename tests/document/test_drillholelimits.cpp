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
#include "cuts/linecut.h"
#include "document/partfile.h"
#include "filters/aioutput.h"
#include "support/patterncuts.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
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
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t limit = HoleRoadRow(c.road).limit;
        // Fifty rows of holes, one column more than the road's limit takes.
        const int columns = static_cast<int>(limit / 50) + 1;
        const std::string holes = std::to_string(columns * 50);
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

// The two roads that turn every hole into lines, run as the window runs them.
enum class ELineRoad
{
    Convert,
    Export,
};

constexpr ELineRoad kLineRoads[] = {ELineRoad::Convert, ELineRoad::Export};

const char* NameOf(ELineRoad road)
{
    return road == ELineRoad::Convert ? "convert to lines" : "export AI";
}

// Convert to lines and Export AI take patterns far larger than a combination does: a
// conversion's hole is a line cut of four curves, an export's a path of four, both a few
// kilobytes, and what they make is cheap to keep. So a 4 x 8 ft pegboard of 64 x 128 holes
// 3/4 in apart, and the reported one of 96 x 90 holes 1/2 in apart, convert (undone to the byte,
// saved well within what a part file holds and opened again) and export (a path a hole), each
// within the memory the allocator counts for it.
TEST_F(DrillHoleLimits, APegboardConvertsAndExports)
{
    // What a hole may take on these roads at its peak, over its share of the result: a few
    // kilobytes, against the tens that a hole built for a combination takes.
    constexpr std::size_t kBytesAHole = 16 * 1024;
    // The part file of a converted pegboard stays well within what a part file may hold.
    constexpr std::uintmax_t kFileShare = PART_FILE::MAX_FILE_BYTES / 4;
    const struct
    {
        const char* name;
        // Puts the pegboard into the document; answers it.
        std::function<CSharedPointerWContainer(DrillHoleLimits&)> place;
        std::size_t holes;
    } cases[] = {
        {"64 x 128 holes at 3/4 in",
         [](DrillHoleLimits& test) {
             test.document.SetPart(MakePart(48, 96));
             return test.Add({MakePatternGrid({64, 128, 0.75, 0.25, false, "Pegboard"})}).front();
         },
         64 * 128},
        {"the reported 96 x 90 holes at 1/2 in",
         [](DrillHoleLimits& test) {
             const std::filesystem::path data =
                 std::filesystem::path(MIRVEX_TEST_DATA_DIR) / "document";
             EXPECT_TRUE(
                 test.services->toolLibrary.Load(data / "pegboard-8640-holes.tools").Succeeded());
             EXPECT_TRUE(test.document.OnOpenDocument(data / "pegboard-8640-holes.MirvexPart"));
             return test.document.GetCutList().front();
         },
         96 * 90},
    };
    for (const auto& c : cases) {
        for (const ELineRoad road : kLineRoads) {
            SCOPED_TRACE(std::string(c.name) + ", " + NameOf(road));
            RemoveAll();
            const CSharedPointerWContainer pegboard = c.place(*this);
            ASSERT_TRUE(pegboard->GetCut()->IsDefined());
            document.GetCommandManager().Clear();
            const std::string before = XmlOf(document);
            services->reportedResults.clear();
            if (road == ELineRoad::Convert) {
                bool done = false;
                std::size_t peak = 0;
                {
                    const CAllocationCount count;
                    done = Do(std::make_unique<UNDO::CConvertCutToLinesCommand>(
                        document, CCutArray{pegboard}));
                    peak = count.GetPeak();
                }
                ASSERT_TRUE(done) << testing::PrintToString(
                    services->reportedResults.empty()
                        ? std::vector<std::string>{}
                        : services->reportedResults.front().GetErrors());
                EXPECT_LT(peak, c.holes * kBytesAHole);
                ASSERT_EQ(document.GetCutList().size(), 1U);
                CCutArray lines;
                document.GetCutList().front()->GetCut()->GetChildren(lines, false);
                ASSERT_EQ(lines.size(), c.holes);
                for (const CSharedPointerWContainer& line : lines) {
                    const auto* each = dynamic_cast<const CLineCut*>(line->GetCut());
                    ASSERT_TRUE(each != nullptr && each->IsClosed());
                }
                const std::string converted = XmlOf(document);
                EXPECT_LT(converted.size(), kFileShare);
                EXPECT_TRUE(SameText(SavedAfterReading(converted), converted));
                ASSERT_TRUE(document.GetCommandManager().CanUndo());
                document.UndoRedo(true, 1);
                EXPECT_TRUE(SameText(XmlOf(document), before));
            } else {
                CResultWMessages written;
                std::size_t peak = 0;
                {
                    const CAllocationCount count;
                    written = CAIOutput(document).Export(folder / "pegboard.ai");
                    peak = count.GetPeak();
                }
                ASSERT_TRUE(written.Succeeded()) << testing::PrintToString(written.GetErrors());
                EXPECT_LT(peak, c.holes * kBytesAHole);
                std::ifstream file(folder / "pegboard.ai", std::ios::binary);
                std::size_t paths = 0;
                for (std::string line; std::getline(file, line);)
                    paths += line.ends_with(" m\r") ? 1 : 0;
                EXPECT_EQ(paths, c.holes);
                EXPECT_TRUE(SameText(XmlOf(document), before));
            }
            EXPECT_TRUE(services->reportedResults.empty());
        }
    }
}

// A drill pattern inside a combination is built for the combination's boolean operation on every
// road, so Convert to lines and Export AI take it by the combination's limit, alone (also past
// the road's own limit: the combination's binds first), in a group, and summed over several
// combinations; a pattern as large in a plain group is only turned into lines, and goes.
// Refused, the message names what combines too many holes, and nothing was built.
TEST_F(DrillHoleLimits, APatternInACombinationCountsByTheCombinationsLimit)
{
    const std::size_t combined = HoleRoadRow(EHoleRoad::Combine).limit;
    // Fifty rows of holes, one column more than a combination takes.
    const int columns = static_cast<int>(combined / 50) + 1;
    const std::string holes = std::to_string(columns * 50);
    const std::string limit = std::to_string(combined);
    const auto grid = [columns] { return MakePatternGrid({columns, 50}); };
    // Two combinations within the limit each, past it together.
    const auto halves = [&] {
        const int half = static_cast<int>(combined / 100) + 1;
        return CCutArray{MakeCombination(MakePatternGrid({half, 50})),
                         MakeCombination(MakePatternGrid({half, 50}))};
    };
    const std::string halvesHoles = std::to_string(2 * (static_cast<int>(combined / 100) + 1) * 50);
    // Past what Convert to lines takes of any holes too: the combination's limit binds first.
    const int linesPast = static_cast<int>(HoleRoadRow(EHoleRoad::ConvertToLines).limit / 50) + 1;
    const std::string linesPastHoles = std::to_string(linesPast * 50);
    const struct
    {
        const char* name;
        std::function<CCutArray()> make;
        // Empty when the road goes.
        std::string refused;
    } cases[] = {
        {"a combination", [&] { return CCutArray{MakeCombination(grid())}; },
         "The cut Panel combines drill patterns of " + holes + " holes, more than the " + limit},
        {"a combination past the road's own limit too",
         [&] {
             return CCutArray{MakeCombination(MakePatternGrid({linesPast, 50}))};
         },
         "The cut Panel combines drill patterns of " + linesPastHoles + " holes, more than the " +
             limit},
        {"a combination in a group",
         [&] { return CCutArray{MakeGroup({MakeCombination(grid())}, "Drilling")}; },
         "The cut Drilling combines drill patterns of " + holes + " holes, more than the " + limit},
        {"combinations together", halves,
         "The cuts combine drill patterns of " + halvesHoles + " holes in all, more than the " +
             limit},
        {"a pattern in a group", [&] { return CCutArray{MakeGroup({grid()}, "Drilling")}; }, ""},
    };
    for (const ELineRoad road : kLineRoads) {
        const std::string command = road == ELineRoad::Convert ? "Convert to lines" : "Export AI";
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + NameOf(road));
            RemoveAll();
            document.GetCommandManager().Clear();
            const CCutArray cuts = Add(c.make());
            const std::string before = XmlOf(document);
            services->reportedResults.clear();
            bool done = false;
            std::size_t peak = 0;
            {
                const CAllocationCount count;
                if (road == ELineRoad::Convert) {
                    done = Do(std::make_unique<UNDO::CConvertCutToLinesCommand>(document, cuts));
                } else {
                    const CResultWMessages written =
                        CAIOutput(document).Export(folder / "drawing.ai");
                    if (written.Failed()) services->ReportResult(written);
                    done = written.Succeeded();
                }
                peak = count.GetPeak();
            }
            if (c.refused.empty()) {
                EXPECT_TRUE(done);
                EXPECT_TRUE(services->reportedResults.empty());
                continue;
            }
            EXPECT_FALSE(done);
            ASSERT_EQ(services->reportedResults.size(), 1U);
            EXPECT_EQ(services->reportedResults.front().GetErrors(),
                      std::vector<std::string>{c.refused + " that " + command +
                                               " can take in a combination. Nothing was changed."});
            EXPECT_LT(peak, kFewBytes) << "nothing was built";
            EXPECT_TRUE(SameText(XmlOf(document), before));
            EXPECT_FALSE(document.GetCommandManager().CanUndo());
        }
    }
}

// The counts of a refusal are written as the user's locale groups counts ("50,050" in English,
// "50.050" in German), whichever cut or cuts pass the limit.
TEST_F(DrillHoleLimits, TheRefusalsCountHolesAsTheUserReadsThem)
{
    const std::size_t lines = HoleRoadRow(EHoleRoad::ConvertToLines).limit;
    const std::size_t combined = HoleRoadRow(EHoleRoad::Combine).limit;
    const int past = static_cast<int>(lines / 50) + 1;
    const int half = static_cast<int>(lines / 100) + 1;
    const int combinedPast = static_cast<int>(combined / 50) + 1;
    const struct
    {
        const char* name;
        std::function<CCutArray()> make;
        // The message, %1 and %2 the holes and the limit as the user reads them.
        const char* message;
        std::size_t holes;
        std::size_t limit;
    } cases[] = {
        {"a pattern",
         [&] {
             return CCutArray{MakePatternGrid({past, 50})};
         },
         "The drill pattern Grid has %1 holes, more than the %2 that Convert to lines can take.",
         std::size_t(past) * 50, lines},
        {"a group",
         [&] {
             return CCutArray{MakeGroup({MakePatternGrid({past, 50})}, "Drilling")};
         },
         "The cut Drilling holds drill patterns of %1 holes, more than the %2 that Convert to "
         "lines can take.",
         std::size_t(past) * 50, lines},
        {"patterns together",
         [&] {
             return CCutArray{MakePatternGrid({half, 50}), MakePatternGrid({half, 50})};
         },
         "The cuts hold drill patterns of %1 holes in all, more than the %2 that Convert to lines "
         "can take.",
         std::size_t(half) * 100, lines},
        {"a combination",
         [&] {
             return CCutArray{MakeCombination(MakePatternGrid({combinedPast, 50}))};
         },
         "The cut Panel combines drill patterns of %1 holes, more than the %2 that Convert to "
         "lines can take in a combination.",
         std::size_t(combinedPast) * 50, combined},
    };
    for (const std::string separator : {",", "."}) {
        services->countFormat = std::make_shared<CTestCountFormat>(separator);
        const CTestCountFormat grouped(separator);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + separator);
            RemoveAll();
            const CCutArray cuts = Add(c.make());
            services->reportedResults.clear();
            EXPECT_FALSE(Do(std::make_unique<UNDO::CConvertCutToLinesCommand>(document, cuts)));
            ASSERT_EQ(services->reportedResults.size(), 1U);
            std::string expected = c.message;
            expected.replace(expected.find("%1"), 2, grouped.Format(c.holes));
            expected.replace(expected.find("%2"), 2, grouped.Format(c.limit));
            EXPECT_EQ(services->reportedResults.front().GetErrors(),
                      std::vector<std::string>{expected + " Nothing was changed."});
        }
    }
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
