// A combination is bounded however its holes come in. Every road that puts cuts or holes into a
// combination (Paste Into, Import Into, a member's options or position, a move into it) counts
// the holes the combinations around would hold and refuses past the limit by name, the document
// as it was to the byte. A combination past the limit read from a file opens, is named once, is
// saved back as it was read, and is drawn, bounded, picked and measured without being built, at
// any step of its history; the job names it with the reason. A boolean operation that fails
// inside a combination is named on every road that needs its area, never taken for an empty one,
// and an outline whose making ran out of memory is not made again until the combination changes.
#include "../filters/importsupport.h"
#include "allocationcount.h"
#include "commandfixture.h"
#include "commands/attributecommands.h"
#include "commands/cutcommands.h"
#include "commands/drillcutcommands.h"
#include "commands/groupcommands.h"
#include "commands/linecommands.h"
#include "commands/offsetcutcommand.h"
#include "commands/removesmallcutscommand.h"
#include "commands/toolpathcommands.h"
#include "commands/transformcommands.h"
#include "core/countformat.h"
#include "cuts/combinationholes.h"
#include "cuts/combinedcut.h"
#include "cuts/drillholelimits.h"
#include "document/documentsnapshot.h"
#include "document/libraryimpact.h"
#include "document/toolpathjob.h"
#include "document/view3dcomputation.h"
#include "filters/aioutput.h"
#include "filters/importcutscommand.h"
#include "geometry/axisalignedrect.h"
#include "geometry/clipperbridge.h"
#include "geometry/matrix3dslow.h"
#include "support/patterncuts.h"
#include "support/recordingcanvas.h"
#include "support/rs274judge.h"
#include "support/tempfolder.h"
#include "support/view3dfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace DOCUMENT_TEST {
namespace {

namespace fs = std::filesystem;

// What a road may take for a combination it does not build: its members' outlines, a few
// drawing calls, a refusal's words. A combination of a few thousand holes built takes tens of
// megabytes.
constexpr std::size_t kNotBuiltBytes = std::size_t{1} << 20;

std::size_t Limit()
{
    return HoleRoadRow(EHoleRoad::Combine).limit;
}

// Fifty rows of holes, one column more than a combination holds.
CSharedPointerWContainer GridPastTheLimit()
{
    return MakePatternGrid({static_cast<int>(Limit() / 50) + 1, 50, 0.35, 0.3, true, "Big"});
}

std::size_t HolesPastTheLimit()
{
    return (Limit() / 50 + 1) * 50;
}

// The sheet minus cut, as a file's reader makes it: no command counted its holes.
CSharedPointerWContainer MakePanel(const CSharedPointerWContainer& cut,
                                   int type = CBooleanOps::OPERATION_SUBTRACT)
{
    CSharedPointerWContainer holder(std::unique_ptr<CBaseCut>{});
    CCombinedCut& combination = CCombinedCut::CreateIn(holder, {MakePatternSheet()}, {cut}, type);
    combination.SetName("Panel");
    combination.AssignNewGUID();
    return holder;
}

const CCombinedCut& AsCombination(const CSharedPointerWContainer& cut)
{
    return dynamic_cast<const CCombinedCut&>(*cut->GetCut());
}

// The message of a combination that would pass the limit, counts grouped as the fixture's
// services group them.
std::string WouldHold(std::size_t holes)
{
    return "The combination Panel would hold drill patterns of " + FormatUserCount(holes) +
           " holes, more than the " + FormatUserCount(Limit()) +
           " that one combination can hold. Nothing was changed.";
}

// Public: the roads of the tables reach the fixture through a reference.
class CombinationRoads : public CDocumentTest
{
  public:
    using CDocumentTest::document;
    using CDocumentTest::services;

    CombinationRoads()
    {
        services->countFormat = std::make_shared<CTestCountFormat>(",");
        // The fixture's tool reaches through the part, for the jobs.
        CMillToolConfiguration tool;
        EXPECT_TRUE(services->toolLibrary.GetToolByID(kPartTool, tool));
        tool.GetGeometry().SetFreeLength(3.0);
        tool.GetGeometry().SetCuttingLength(2.0);
        services->toolLibrary.RemoveTool(kPartTool);
        services->toolLibrary.AddTool(tool);
        document.SetPart(MakePart(48.0, 48.0));
    }

    bool Do(std::unique_ptr<UNDO::CCommand> command)
    {
        return document.GetCommandManager().DoCommand(std::move(command), false);
    }

    // The Tool Library accepted with change made to it, as the window takes it: the cuts whose
    // tools changed are made again, and a combination it turns past the limit is named once.
    void ChangeToolLibrary(const std::function<void(CMillToolLibrary&)>& change)
    {
        const CMillToolLibrary before = services->toolLibrary;
        const CCombinationsPastHoleLimit past = document.TakeCombinationsPastHoleLimit();
        change(services->toolLibrary);
        const CToolChangeImpact impact =
            ToolLibraryChangeImpact(document, before, services->toolLibrary);
        if (!impact.machined.empty())
            document.ToolsChanged(past, impact, EViewHint::CutsChanged, kToolLibraryTitle);
    }

    // Empties the document and its history.
    void StartAgain()
    {
        document.GetCommandManager().Clear();
        while (!document.GetCutList().empty())
            document.RemoveCut(document.GetCutList().front());
        services->reportedResults.clear();
        services->shownErrors.clear();
    }

    // The one combination at the top level.
    [[nodiscard]] CSharedPointerWContainer TopCombination() const
    {
        for (const CSharedPointerWContainer& cut : document.GetCutList())
            if (dynamic_cast<const CCombinedCut*>(cut->GetCut()) != nullptr) return cut;
        ADD_FAILURE() << "no combination";
        return {};
    }

    // "Tool Library", the title of what its dialog tells.
    static constexpr unsigned kToolLibraryTitle = 2800;

    // The design text of cut, as the clipboard or a design file holds it; the document is left
    // as it was.
    std::string DesignOf(const CSharedPointerWContainer& cut)
    {
        document.AddCut(cut, -1);
        std::string design;
        EXPECT_TRUE(document.ExportCuts(design, {cut}).Succeeded());
        document.RemoveCut(cut);
        return design;
    }

    bool Paste(const std::string& design, const CSharedPointerWContainer& target)
    {
        CXmlMarkup clipboard;
        clipboard.SetDocument(design);
        FILTER_TEST::CScriptedImportContext context;
        return Do(std::make_unique<UNDO::CImportCutsCommand>(document, target, clipboard, context));
    }

    bool Import(const std::string& design, const CSharedPointerWContainer& target)
    {
        const fs::path path = folder.Write("cuts.MirvexDesign", design);
        FILTER_TEST::CScriptedImportContext context;
        return Do(std::make_unique<UNDO::CImportCutsCommand>(document, target, path, context));
    }

    // The options command giving drill the grid of the big one.
    bool EnlargeTo(const CSharedPointerWContainer& drill, const CSharedPointerWContainer& like)
    {
        const auto& pattern = dynamic_cast<const CDrillCut&>(*like->GetCut());
        return Do(std::make_unique<UNDO::CDrillCutOptionsCommand>(
            document, drill, drill->GetCut()->GetToolPathConfig(), pattern.GetOptions()));
    }

    // What a paint of the part at 10 pixels an inch draws of cut: holes 0.3 across read as the
    // area they cover.
    [[nodiscard]] static CRecordingCanvas Paint(const CBaseCut& cut)
    {
        const CDAxisAlignedRect part(CDPoint2D(-24, -24), CDPoint2D(24, 24));
        CMatrix3DSlow view;
        view.SetScale(10.0, -10.0, 1.0);
        view.m[3][0] = 240.0;
        view.m[3][1] = 240.0;
        CRecordingCanvas canvas;
        EXPECT_TRUE(cut.Draw(&canvas, CCanvasPen(), view, part));
        return canvas;
    }

    // The options of a G-code program of every cut, written into the fixture's folder.
    [[nodiscard]] CToolPathOptions ProgramOptions() const
    {
        CToolPathOptions options;
        options.SetDefaults(CMillMachineConfiguration());
        options.FileName = folder / "program.nc";
        options.Units = ELengthUnit::Inches;
        return options;
    }

    // The program of every cut, made as Make ToolPath makes it; a program written is judged by
    // rs274.
    CToolPathJobOutcome MakeProgram()
    {
        CToolPathJobOutcome outcome = RunToolPathJob(
            PrepareToolPathJob(document, ProgramOptions(), GetToolPatherLibraries(*services)),
            CCancelToken());
        for (const fs::path& file : outcome.Files)
            EXPECT_TRUE(AcceptedByRs274(ReadFileText(file)));
        return outcome;
    }

    // What the services were told, as the window lists it.
    std::string Told() const
    {
        return Describe(
            CAResultWMessages(services->reportedResults.begin(), services->reportedResults.end()));
    }

    // The errors the services were told, one per result.
    std::vector<std::string> ToldErrors() const
    {
        std::vector<std::string> errors;
        for (const CResultWMessages& result : services->reportedResults)
            errors.insert(errors.end(), result.GetErrors().begin(), result.GetErrors().end());
        return errors;
    }

    // Saves the document as name in the fixture's folder without a word, and reads it back
    // without one: the same cuts, at every depth, and the same text as the document.
    void ExpectKeptThroughSaveAndReopen(const std::string& name)
    {
        services->reportedResults.clear();
        ASSERT_TRUE(document.OnSaveDocument(folder / name));
        EXPECT_TRUE(services->reportedResults.empty()) << Told();
        const CCutArray held = AllCutsOf(document);
        const std::string saved = XmlOf(document);
        CMirvexDoc reopened;
        const CScopedDocumentServices reading(reopened);
        ASSERT_TRUE(reopened.OnOpenDocument(folder / name));
        EXPECT_TRUE(services->reportedResults.empty()) << Told();
        const CCutArray cuts = AllCutsOf(reopened);
        EXPECT_EQ(NamesOf(CCutList(cuts.begin(), cuts.end())),
                  NamesOf(CCutList(held.begin(), held.end())));
        EXPECT_TRUE(SameText(XmlOf(reopened), saved));
    }

    CTempFolder folder;
};

// ---------------------------------------------------------------------------------------------
// Roads into a combination

// Each road with a combination of a hundred holes in the document, and a second pattern past
// the limit (or the same member raised past it) coming in: refused by name, counting the holes
// the combination would hold, before anything changed; with a small pattern instead the road
// goes as before.
TEST_F(CombinationRoads, EveryRoadIntoACombinationCountsItsHolesFirst)
{
    struct CCase
    {
        const char* name;
        // Puts the combination into the document; answers the cut the road works on: the
        // combination or a parent inside it to put cuts into, or the member to change.
        std::function<CSharedPointerWContainer(CombinationRoads&)> place;
        // Runs the road with incoming (a pattern the road brings in, or gives its layout).
        std::function<bool(CombinationRoads&, const CSharedPointerWContainer& at,
                           const CSharedPointerWContainer& incoming)>
            run;
        // Whether the road adds the incoming holes to the hundred, or replaces them.
        bool adds;
        // Whether the incoming pattern stands in the document before the road takes it.
        bool inDocument = false;
    };
    const auto combination = [](CombinationRoads& test) {
        const CSharedPointerWContainer panel = MakePanel(MakePatternGrid({10, 10}));
        test.document.AddCut(panel, -1);
        return panel;
    };
    const auto groupInside = [](CombinationRoads& test) {
        const CSharedPointerWContainer group = MakeGroup({MakePatternGrid({10, 10})}, "Holes");
        test.document.AddCut(MakePanel(group), -1);
        return group;
    };
    const auto memberOf = [](CombinationRoads& test) {
        const CSharedPointerWContainer grid = MakePatternGrid({10, 10});
        test.document.AddCut(MakePanel(grid), -1);
        return grid;
    };
    const auto memberInAGroupOf = [](CombinationRoads& test) {
        const CSharedPointerWContainer grid = MakePatternGrid({10, 10});
        test.document.AddCut(MakePanel(MakeGroup({grid}, "Holes")), -1);
        return grid;
    };
    const auto paste = [](CombinationRoads& test, const CSharedPointerWContainer& at,
                          const CSharedPointerWContainer& incoming) {
        return test.Paste(test.DesignOf(incoming), at);
    };
    const CCase cases[] = {
        {"paste into the combination", combination, paste, true},
        {"paste into a group inside the combination", groupInside, paste, true},
        {"import into the combination", combination,
         [](CombinationRoads& test, const CSharedPointerWContainer& at,
            const CSharedPointerWContainer& incoming) {
             return test.Import(test.DesignOf(incoming), at);
         },
         true},
        {"a member's options", memberOf,
         [](CombinationRoads& test, const CSharedPointerWContainer& at,
            const CSharedPointerWContainer& incoming) { return test.EnlargeTo(at, incoming); },
         false},
        {"the options of a member in a group inside the combination", memberInAGroupOf,
         [](CombinationRoads& test, const CSharedPointerWContainer& at,
            const CSharedPointerWContainer& incoming) { return test.EnlargeTo(at, incoming); },
         false},
        {"a move into the combination", combination,
         [](CombinationRoads& test, const CSharedPointerWContainer& at,
            const CSharedPointerWContainer& incoming) {
             return test.Do(std::make_unique<UNDO::CChangeParentCommand>(test.document, at,
                                                                         CCutArray{incoming}));
         },
         true, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool past : {true, false}) {
            SCOPED_TRACE(past ? "past the limit" : "within it");
            const CSharedPointerWContainer at = c.place(*this);
            const CSharedPointerWContainer incoming =
                past ? GridPastTheLimit() : MakePatternGrid({3, 3});
            if (c.inDocument) document.AddCut(incoming, -1);
            const std::string before = XmlOf(document);
            services->reportedResults.clear();
            const bool done = c.run(*this, at, incoming);
            EXPECT_NE(done, past);
            if (past) {
                EXPECT_EQ(ToldErrors(), std::vector<std::string>{
                                            WouldHold((c.adds ? 100 : 0) + HolesPastTheLimit())});
                EXPECT_TRUE(SameText(XmlOf(document), before));
                EXPECT_FALSE(document.GetCommandManager().CanUndo());
            } else {
                EXPECT_TRUE(ToldErrors().empty());
                EXPECT_EQ(document.GetCutList().front()->GetCut()->GetName(true), "Panel");
            }
            document.GetCommandManager().Clear();
            while (!document.GetCutList().empty())
                document.RemoveCut(document.GetCutList().front());
        }
    }
}

// Placing an unplaced pattern of a combination (the drill editor's click) gives it its holes:
// counted first, refused past the limit.
TEST_F(CombinationRoads, PlacingAMemberPatternCountsItsHoles)
{
    const CSharedPointerWContainer big = GridPastTheLimit();
    auto& pattern = dynamic_cast<CDrillCut&>(*big->GetCut());
    pattern.SetReferencePoint({0, 0}, true);
    ASSERT_FALSE(pattern.IsDefined());
    document.AddCut(MakePanel(big), -1);
    const std::string before = XmlOf(document);
    EXPECT_FALSE(
        Do(std::make_unique<UNDO::CDrillCutPositionCommand>(document, big, CDPoint2D(1, 1))));
    EXPECT_EQ(ToldErrors(), std::vector<std::string>{WouldHold(HolesPastTheLimit())});
    EXPECT_TRUE(SameText(XmlOf(document), before));
}

// ---------------------------------------------------------------------------------------------
// A member pattern's tool

// The library tool of the rows below whose holes a pattern may be given: a flat end mill of
// width across, or a V-bit whose width follows the depth.
constexpr const char* kNarrowTool = "N";
constexpr const char* kVBit = "V";

// Puts the flat end mill tool of that width into library in place of the one it held.
void SetToolWidth(CMillToolLibrary& library, const char* tool, double width)
{
    library.RemoveTool(tool);
    library.AddTool(MakeTestTool(tool, CMillToolGeometry::END_FLAT, width));
}

// A pattern of the given size whose holes, specified, are too small for the part's tool: it
// holds none until a narrower tool makes them.
CSharedPointerWContainer GridOfHolesTooSmall(int columns, int rows, double diameter = 0.2)
{
    return MakePatternGrid({columns, rows, 0.35, diameter, true, "Holes"});
}

// The configuration of cut with the library tool, at depth when one is given.
CCutToolPathConfig WithTool(const CSharedPointerWContainer& cut, const char* tool,
                            std::optional<double> depth = std::nullopt)
{
    CCutToolPathConfig config = cut->GetCut()->GetToolPathConfig();
    config.SetLibraryToolToUse(tool);
    if (depth) {
        config.SetOverrideDefault(true);
        config.SetFinishDepth(*depth);
    }
    return config;
}

// A member pattern's tool, its depth, or any setting of its configuration decides whether its
// holes are made: the ToolPath settings count the holes the combinations around would hold,
// as its layout is counted, and refuse past the limit by name with nothing changed. Within the
// limit the change goes, and the combination holds the holes. A group's own configuration does
// not reach its members' holes: its Use member tools goes, whatever the group holds.
TEST_F(CombinationRoads, AMembersToolIsCountedAsItsLayoutIs)
{
    services->toolLibrary.AddTool(MakeTestTool(kNarrowTool, CMillToolGeometry::END_FLAT, 0.125));
    CMillToolConfiguration vBit = MakeTestTool(kVBit, CMillToolGeometry::END_VBIT, 0.5);
    vBit.GetGeometry().SetAngle(45);
    services->toolLibrary.AddTool(vBit);
    struct CCase
    {
        const char* name;
        // The grid, as a member of a combination named Panel in the document, holding no hole.
        std::function<CSharedPointerWContainer(CombinationRoads&, int columns, int rows)> place;
        // Runs the change on the grid.
        std::function<bool(CombinationRoads&, const CSharedPointerWContainer& grid)> run;
        // Whether the change gives the grid its holes.
        bool makesHoles = true;
    };
    const auto member = [](CombinationRoads& test, int columns, int rows) {
        const CSharedPointerWContainer grid = GridOfHolesTooSmall(columns, rows);
        test.document.AddCut(MakePanel(grid), -1);
        return grid;
    };
    const auto memberInAGroup = [](CombinationRoads& test, int columns, int rows) {
        const CSharedPointerWContainer grid = GridOfHolesTooSmall(columns, rows);
        test.document.AddCut(MakePanel(MakeGroup({grid}, "Drilling")), -1);
        return grid;
    };
    const auto narrowerTool = [](CombinationRoads& test, const CSharedPointerWContainer& grid) {
        return test.Do(std::make_unique<UNDO::CChangeCutToolPathCommand>(
            test.document, grid, WithTool(grid, kNarrowTool),
            UNDO::CChangeCutToolPathCommand::CHANGE_TOOL));
    };
    const CCase cases[] = {
        {"a narrower tool", member, narrowerTool},
        {"a narrower tool of a member in a group inside the combination", memberInAGroup,
         narrowerTool},
        {"a V-bit's depth where it cuts narrower",
         [](CombinationRoads& test, int columns, int rows) {
             // Holes between what the V-bit cuts at the part's depth and at half of it.
             const CSharedPointerWContainer probe = GridOfHolesTooSmall(1, 1);
             const double deep = WithTool(probe, kVBit).GetToolCutWidth();
             const double shallow = WithTool(probe, kVBit, 0.05).GetToolCutWidth();
             EXPECT_LT(shallow, deep);
             const CSharedPointerWContainer grid =
                 GridOfHolesTooSmall(columns, rows, (deep + shallow) / 2);
             grid->GetCut()->SetToolPathConfig(WithTool(grid, kVBit), false);
             test.document.AddCut(MakePanel(grid), -1);
             return grid;
         },
         [](CombinationRoads& test, const CSharedPointerWContainer& grid) {
             return test.Do(std::make_unique<UNDO::CChangeCutToolPathCommand>(
                 test.document, grid, WithTool(grid, kVBit, 0.05),
                 UNDO::CChangeCutToolPathCommand::CHANGE_DEPTH));
         }},
        {"the group's Use member tools", memberInAGroup,
         [](CombinationRoads& test, const CSharedPointerWContainer& grid) {
             const CSharedPointerWContainer group = grid->GetCut()->GetParent();
             return test.Do(std::make_unique<UNDO::CChangeGroupCutChildToolPathCommand>(
                 test.document, group, WithTool(group, kNarrowTool), false));
         },
         false},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The sheet less a grid of 100 x 100 holes, and less one of 3 x 3.
        for (const int side : {100, 3}) {
            SCOPED_TRACE(side);
            const bool past = c.makesHoles && side == 100;
            const CSharedPointerWContainer grid = c.place(*this, side, side);
            const CSharedPointerWContainer panel = document.GetCutList().front();
            ASSERT_EQ(CountCombinationHoles(*panel->GetCut()), 0U);
            ASSERT_EQ(panel->GetCut()->GetName(true), "Panel");
            const std::string before = XmlOf(document);
            services->reportedResults.clear();
            EXPECT_NE(c.run(*this, grid), past);
            if (past) {
                EXPECT_EQ(ToldErrors(), std::vector<std::string>{WouldHold(10'000)});
                EXPECT_TRUE(SameText(XmlOf(document), before));
                EXPECT_FALSE(document.GetCommandManager().CanUndo());
            } else {
                EXPECT_TRUE(ToldErrors().empty());
                EXPECT_EQ(CountCombinationHoles(*panel->GetCut()),
                          c.makesHoles ? std::size_t(side * side) : 0U);
            }
            EXPECT_EQ(panel->GetCut()->GetName(true), "Panel");
            document.GetCommandManager().Clear();
            document.RemoveCut(panel);
        }
    }
}

// A change that no command makes, and so none can refuse — a tool of the library made narrower,
// the part's default tool — names each combination it turned past the limit once, as it is
// made, and the combination is not combined from then on; a combination past the limit before
// is not named again, nor is one the next change leaves past it.
TEST_F(CombinationRoads, AToolChangedWithoutACommandNamesTheCombinationItTurnedPastOnce)
{
    const std::string turned = "The combination Panel now holds drill patterns of 10,000 holes, "
                               "more than the 5,000 that one combination can hold: it is not "
                               "combined, its cuts are drawn dashed, and it gives no tool path. "
                               "Take holes out of its patterns, or uncombine it.";
    const auto narrowTool = [](CombinationRoads& test, double width) {
        SetToolWidth(test.services->toolLibrary, kNarrowTool, width);
    };
    // The library's dialog accepted with the narrow tool 1/8 in wide.
    const auto libraryChanged = [](CombinationRoads& test) {
        test.ChangeToolLibrary(
            [](CMillToolLibrary& library) { SetToolWidth(library, kNarrowTool, 0.125); });
    };
    struct CCase
    {
        const char* name;
        // Gives the grid a tool too wide for its holes.
        std::function<void(CombinationRoads&, const CSharedPointerWContainer& grid)> prepare;
        // Makes that tool narrower, as the window does.
        std::function<void(CombinationRoads&)> narrow;
        const char* title;
    };
    const CCase cases[] = {
        {"the library's tool made narrower",
         [&narrowTool](CombinationRoads& test, const CSharedPointerWContainer& grid) {
             narrowTool(test, 0.3);
             grid->GetCut()->SetToolPathConfig(WithTool(grid, kNarrowTool), false);
         },
         libraryChanged, "Tool Library"},
        {"the part's default tool",
         [&narrowTool](CombinationRoads& test, const CSharedPointerWContainer&) {
             narrowTool(test, 0.125);
         },
         [](CombinationRoads& test) {
             test.services->partAnswer = [] {
                 auto part = std::make_unique<CRectangularPart>();
                 CRectangularPart::CConfig config;
                 config.Width = 48.0;
                 config.Height = 48.0;
                 config.Thickness = 0.75;
                 config.DefaultCutDepth = 0.1;
                 config.Material = kPartMaterial;
                 config.DefaultToolID = kNarrowTool;
                 EXPECT_TRUE(part->ApplyConfig(config));
                 return part;
             };
             test.document.SetSelectMode(true);
             EXPECT_TRUE(test.document.OnPartOptions());
             test.document.SetSelectMode(false);
         },
         "Part Setup"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        document.SetPart(MakePart(48.0, 48.0));
        // Another combination past the limit already, as a file may hold one.
        const CSharedPointerWContainer read = MakePanel(GridPastTheLimit());
        read->GetCut()->SetName("Read");
        document.AddCut(read, -1);
        const CSharedPointerWContainer grid = GridOfHolesTooSmall(100, 100);
        c.prepare(*this, grid);
        const CSharedPointerWContainer panel = MakePanel(grid);
        document.AddCut(panel, -1);
        ASSERT_EQ(panel->GetCut()->GetName(true), "Panel");
        services->reportedResults.clear();
        c.narrow(*this);
        ASSERT_EQ(services->reportedResults.size(), 1U);
        EXPECT_EQ(services->reportedResults.front().GetTitle(), c.title);
        EXPECT_EQ(services->reportedResults.front().GetWarnings(),
                  std::vector<std::string>{turned});
        EXPECT_EQ(panel->GetCut()->GetName(true), "Panel (not combined)");
        services->reportedResults.clear();
        libraryChanged(*this);
        EXPECT_TRUE(services->reportedResults.empty()) << "named once";
        while (!document.GetCutList().empty())
            document.RemoveCut(document.GetCutList().front());
    }
}

// ---------------------------------------------------------------------------------------------
// Steps redone after a change that no command makes

// The options of a grid of holes too small for its tool, at a new size.
DrillCutData::COptions GridOptions(int columns, int rows)
{
    return dynamic_cast<const CDrillCut&>(*GridOfHolesTooSmall(columns, rows)->GetCut())
        .GetOptions();
}

// Every road into a combination counts on its first run and is done within the limit (the grid's
// holes too small for the narrow tool, which makes none); a Rename follows. The library's narrow
// tool made 1/8 in across then gives the grid its 71 x 71 holes, past the limit. Both steps
// undone and redone again: each is redone as it was done, nothing leaves either list, nothing is
// refused, the document is the one before the undo to the byte, and the combination is not
// combined, as the job and the 3D view then say.
TEST_F(CombinationRoads, AStepIsRedoneAsItWasDoneWhateverTheLibraryDidSince)
{
    struct CCase
    {
        const char* name;
        // Puts what the step works on into the document; answers the cut it works on.
        std::function<CSharedPointerWContainer(CombinationRoads&)> place;
        std::function<std::unique_ptr<UNDO::CCommand>(CombinationRoads&,
                                                      const CSharedPointerWContainer& cut)>
            step;
    };
    // The grid of 71 x 71 holes 0.2 in across, on the narrow tool (0.3 in across): no hole yet.
    const auto bigGrid = [] {
        const CSharedPointerWContainer grid = GridOfHolesTooSmall(71, 71);
        grid->GetCut()->SetToolPathConfig(WithTool(grid, kNarrowTool), false);
        return grid;
    };
    const auto inPanel = [&bigGrid](CombinationRoads& test) {
        const CSharedPointerWContainer grid = bigGrid();
        test.document.AddCut(MakePanel(grid), -1);
        return grid;
    };
    const CCase cases[] = {
        {"a member's options: 70 x 70 made 71 x 71",
         [](CombinationRoads& test) {
             const CSharedPointerWContainer grid = GridOfHolesTooSmall(70, 70);
             grid->GetCut()->SetToolPathConfig(WithTool(grid, kNarrowTool), false);
             test.document.AddCut(MakePanel(grid), -1);
             return grid;
         },
         [](CombinationRoads& test, const CSharedPointerWContainer& grid) {
             return std::make_unique<UNDO::CDrillCutOptionsCommand>(
                 test.document, grid, grid->GetCut()->GetToolPathConfig(), GridOptions(71, 71));
         }},
        {"a member's tool",
         [](CombinationRoads& test) {
             const CSharedPointerWContainer grid = GridOfHolesTooSmall(71, 71);
             test.document.AddCut(MakePanel(grid), -1);
             return grid;
         },
         [](CombinationRoads& test, const CSharedPointerWContainer& grid) {
             return std::make_unique<UNDO::CChangeCutToolPathCommand>(
                 test.document, grid, WithTool(grid, kNarrowTool),
                 UNDO::CChangeCutToolPathCommand::CHANGE_TOOL);
         }},
        {"placing a member pattern",
         [&inPanel](CombinationRoads& test) {
             const CSharedPointerWContainer grid = inPanel(test);
             dynamic_cast<CDrillCut&>(*grid->GetCut()).SetReferencePoint({0, 0}, true);
             return grid;
         },
         [](CombinationRoads& test, const CSharedPointerWContainer& grid) {
             return std::make_unique<UNDO::CDrillCutPositionCommand>(test.document, grid,
                                                                     CDPoint2D(1, 1));
         }},
        {"a move into the combination",
         [&bigGrid](CombinationRoads& test) {
             test.document.AddCut(MakePanel(MakePatternGrid({2, 2, 1.0, 0.25, true, "Few"})), -1);
             const CSharedPointerWContainer grid = bigGrid();
             test.document.AddCut(grid, -1);
             return grid;
         },
         [](CombinationRoads& test, const CSharedPointerWContainer& grid) {
             return std::make_unique<UNDO::CChangeParentCommand>(
                 test.document, test.TopCombination(), CCutArray{grid});
         }},
        {"Combine",
         [&bigGrid](CombinationRoads& test) {
             const CSharedPointerWContainer grid = bigGrid();
             test.document.AddCut(MakePatternSheet(), -1);
             test.document.AddCut(grid, -1);
             return grid;
         },
         [](CombinationRoads& test, const CSharedPointerWContainer& grid) {
             return std::make_unique<UNDO::CCombineCutsCommand>(
                 test.document, CCutArray{test.document.GetCutList().front()}, CCutArray{grid},
                 CBooleanOps::OPERATION_SUBTRACT);
         }},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgain();
        SetToolWidth(services->toolLibrary, kNarrowTool, 0.3);
        const CSharedPointerWContainer cut = c.place(*this);
        ASSERT_TRUE(Do(c.step(*this, cut)));
        const CSharedPointerWContainer panel = TopCombination();
        ASSERT_TRUE(Do(std::make_unique<UNDO::CRenameCutCommand>(document, panel, "Front")));
        ASSERT_EQ(panel->GetCut()->GetName(true), "Front");

        ChangeToolLibrary(
            [](CMillToolLibrary& library) { SetToolWidth(library, kNarrowTool, 0.125); });
        EXPECT_EQ(panel->GetCut()->GetName(true), "Front (not combined)");
        // The file holds what the cuts' tools are now.
        const std::string done = XmlOf(document);
        document.UndoRedo(true, 2);
        ASSERT_EQ(document.GetCommandManager().GetRedoCount(), 2);
        services->reportedResults.clear();
        services->shownErrors.clear();
        document.UndoRedo(false, 2);
        EXPECT_EQ(document.GetCommandManager().GetUndoCount(), 2);
        EXPECT_EQ(document.GetCommandManager().GetRedoCount(), 0);
        EXPECT_TRUE(services->reportedResults.empty()) << Told();
        EXPECT_TRUE(services->shownErrors.empty());
        EXPECT_TRUE(SameText(XmlOf(document), done));
        EXPECT_EQ(CountCombinationHoles(*panel->GetCut()), 71U * 71U);
        EXPECT_EQ(panel->GetCut()->GetName(true), "Front (not combined)");
        EXPECT_EQ(AsCombination(panel).GetMade(), CCombinedCut::EMade::PastHoleLimit);
    }
}

// A combination a library change left past the limit (a sheet less 71 x 71 holes that the narrow
// tool now makes) takes every change that gives it no hole more: one that keeps its holes or
// takes some away goes, on its first run and its redo; one that adds holes is refused by name.
TEST_F(CombinationRoads, ACombinationPastTheLimitTakesChangesThatAddNoHole)
{
    services->toolLibrary.AddTool(MakeTestTool(kNarrowTool, CMillToolGeometry::END_FLAT, 0.3));
    struct CCase
    {
        const char* name;
        std::function<std::unique_ptr<UNDO::CCommand>(CombinationRoads&,
                                                      const CSharedPointerWContainer& grid)>
            change;
        // The holes the combination holds after the change, or none when it is refused.
        std::optional<std::size_t> holes;
    };
    const auto options = [](int columns, int rows) {
        return [columns,
                rows](CombinationRoads& test,
                      const CSharedPointerWContainer& grid) -> std::unique_ptr<UNDO::CCommand> {
            return std::make_unique<UNDO::CDrillCutOptionsCommand>(
                test.document, grid, grid->GetCut()->GetToolPathConfig(),
                GridOptions(columns, rows));
        };
    };
    const CCase cases[] = {
        {"the member's depth",
         [](CombinationRoads& test, const CSharedPointerWContainer& grid) {
             return std::make_unique<UNDO::CChangeCutToolPathCommand>(
                 test.document, grid, WithTool(grid, kNarrowTool, 0.05),
                 UNDO::CChangeCutToolPathCommand::CHANGE_DEPTH);
         },
         71U * 71U},
        {"fewer holes, within the limit again", options(70, 70), 70U * 70U},
        // 5,040: one fewer than the 71 x 71 the pattern held, and 40 past the limit.
        {"fewer holes, still past the limit", options(70, 72), 70U * 72U},
        {"a cut without holes moved in",
         [](CombinationRoads& test, const CSharedPointerWContainer& grid) {
             const CSharedPointerWContainer circle = MakeCircle(-2, 1, 0.5, "Dot");
             test.document.AddCut(circle, -1);
             return std::make_unique<UNDO::CChangeParentCommand>(
                 test.document, grid->GetCut()->GetParent(), CCutArray{circle});
         },
         71U * 71U},
        {"more holes", options(72, 71), std::nullopt},
    };
    // Each row reaches the case it is named for.
    ASSERT_TRUE(PassesCombinationHoleLimit(71U * 71U));
    ASSERT_FALSE(PassesCombinationHoleLimit(70U * 70U));
    ASSERT_TRUE(PassesCombinationHoleLimit(70U * 72U));
    ASSERT_LT(70U * 72U, 71U * 71U);
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgain();
        SetToolWidth(services->toolLibrary, kNarrowTool, 0.3);
        const CSharedPointerWContainer grid = GridOfHolesTooSmall(71, 71);
        grid->GetCut()->SetToolPathConfig(WithTool(grid, kNarrowTool), false);
        const CSharedPointerWContainer panel = MakePanel(grid);
        document.AddCut(panel, -1);
        ChangeToolLibrary(
            [](CMillToolLibrary& library) { SetToolWidth(library, kNarrowTool, 0.125); });
        ASSERT_EQ(panel->GetCut()->GetName(true), "Panel (not combined)");
        std::unique_ptr<UNDO::CCommand> change = c.change(*this, grid);
        const std::string before = XmlOf(document);
        services->reportedResults.clear();

        const bool done = Do(std::move(change));
        ASSERT_EQ(done, c.holes.has_value());
        if (!done) {
            EXPECT_EQ(ToldErrors(), std::vector<std::string>{WouldHold(72U * 71U)});
            EXPECT_TRUE(SameText(XmlOf(document), before));
            EXPECT_FALSE(document.GetCommandManager().CanUndo());
            continue;
        }
        EXPECT_TRUE(ToldErrors().empty());
        EXPECT_EQ(CountCombinationHoles(*panel->GetCut()), *c.holes);
        EXPECT_EQ(AsCombination(panel).GetMade() == CCombinedCut::EMade::Combined,
                  !PassesCombinationHoleLimit(*c.holes));
        const std::string after = XmlOf(document);
        document.UndoRedo(true, 1);
        EXPECT_TRUE(SameText(XmlOf(document), before));
        document.UndoRedo(false, 1);
        EXPECT_TRUE(SameText(XmlOf(document), after));
        EXPECT_EQ(document.GetCommandManager().GetUndoCount(), 1);
        EXPECT_TRUE(ToldErrors().empty());
    }
}

// A tool library edit makes again only the cuts whose shapes read what it changed: a combination
// whose members machine with other tools keeps the area it made, and so does one whose tool
// changed only in what its machining reads (a comment, a feed rate), though the views hear of it,
// since what they show of its machining follows the edit.
TEST_F(CombinationRoads, ALibraryEditRemakesOnlyTheCutsItTouched)
{
    struct CCase
    {
        const char* name;
        std::function<void(CMillToolLibrary&)> change;
        bool remade;
    };
    const auto everyNarrowTool = [](const std::function<void(CMillToolConfiguration&)>& change) {
        return [change](CMillToolLibrary& library) {
            for (CMillToolConfiguration& tool : library.GetTools())
                if (tool.GetGeneralInfo().GetToolID() == kNarrowTool) change(tool);
        };
    };
    const CCase cases[] = {
        {"its tool's width",
         [](CMillToolLibrary& library) { SetToolWidth(library, kNarrowTool, 0.2); }, true},
        {"its tool's comment", everyNarrowTool([](CMillToolConfiguration& tool) {
             tool.GetGeneralInfo().SetComments("resharpened");
         }),
         false},
        {"its tool's feed rate", everyNarrowTool([](CMillToolConfiguration& tool) {
             for (CMillToolConfigurationGeneric& settings : tool.GetConfigurations())
                 settings.SetFeedRate(settings.GetFeedRate(TOOL_CONSTANTS::STYLE_TYPE::EDGE, true) +
                                          10.0,
                                      TOOL_CONSTANTS::STYLE_TYPE::EDGE, true);
         }),
         false},
    };
    const auto areaMakings = [](const CSharedPointerWContainer& cut) {
        const CClipperWork work;
        static_cast<void>(cut->GetCut()->GetOutline());
        return work.GetRuns();
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgain();
        // The holes, 0.3 across, are plunged by this tool, as by the one of the width row.
        SetToolWidth(services->toolLibrary, kNarrowTool, 0.125);
        const CSharedPointerWContainer touched = MakePanel(MakePatternGrid({10, 10}));
        touched->GetCut()->SetName("Touched");
        for (const CSharedPointerWContainer& each : CutWithMembers(touched))
            each->GetCut()->SetToolPathConfig(WithTool(each, kNarrowTool), false);
        const CSharedPointerWContainer kept = MakePanel(MakePatternGrid({10, 10}));
        document.AddCut(touched, -1);
        document.AddCut(kept, -1);
        ASSERT_GT(areaMakings(touched), 0U);
        ASSERT_GT(areaMakings(kept), 0U);
        ASSERT_EQ(areaMakings(touched) + areaMakings(kept), 0U) << "made once";
        view.hints.clear();
        view.cutCounts.clear();

        ChangeToolLibrary(c.change);
        EXPECT_EQ(areaMakings(kept), 0U);
        EXPECT_EQ(areaMakings(touched) > 0U, c.remade);
        EXPECT_EQ(view.hints, std::vector<int>{HintNumber(EViewHint::CutsChanged)});
        EXPECT_EQ(view.cutCounts, std::vector<int>{1});
        EXPECT_TRUE(services->reportedResults.empty());
    }
}

// A combination whose members earlier steps took away is not written, as a parent with nothing
// to write never is, and the save names it among its warnings rather than leave it out unsaid.
TEST_F(CombinationRoads, AnEmptiedCombinationIsNamedWhenItIsLeftOutOfTheFile)
{
    struct CCase
    {
        const char* name;
        std::function<std::unique_ptr<UNDO::CCommand>(CombinationRoads&, const CCutArray& members)>
            empty;
    };
    const CCase cases[] = {
        {"Delete",
         [](CombinationRoads& test, const CCutArray& members) {
             return std::make_unique<UNDO::CDeleteCutCommand>(test.document, members);
         }},
        {"Change Group",
         [](CombinationRoads& test, const CCutArray& members) {
             return std::make_unique<UNDO::CChangeParentCommand>(
                 test.document, CSharedPointerWContainer(), members);
         }},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgain();
        const CCutArray members{MakeCircle(0, 0, 1, "Left"), MakeCircle(1, 0, 1, "Right")};
        CSharedPointerWContainer panel(std::unique_ptr<CBaseCut>{});
        CCombinedCut& combination =
            CCombinedCut::CreateIn(panel, members, {}, CBooleanOps::OPERATION_ADD);
        combination.SetName("Panel");
        combination.AssignNewGUID();
        document.AddCut(panel, -1);
        ASSERT_TRUE(Do(c.empty(*this, members)));
        ASSERT_EQ(panel->GetCut()->GetName(true), "Panel (Empty)");
        services->reportedResults.clear();
        ASSERT_TRUE(document.OnSaveDocument(folder / "emptied.MirvexPart"));
        ASSERT_EQ(services->reportedResults.size(), 1U) << Told();
        EXPECT_EQ(
            services->reportedResults.front().GetWarnings(),
            std::vector<std::string>{"A cut without geometry was left out of the file: Panel"});
    }
}

// ---------------------------------------------------------------------------------------------
// Holes made too small for the tool

// A member pattern whose holes are given a size its tool cannot make (a sheet less 2 x 2 holes
// of 0.25 in, the holes set to 0.1 in with a 1/8 in tool) gives the combination nothing, as a
// pattern at the top level gives no holes: the change goes, the pattern is kept in the file and
// read back, and the job and the 3D view name it with the reason while the sheet is machined.
TEST_F(CombinationRoads, HolesMadeTooSmallForTheToolAreKeptAndNamed)
{
    const std::string reason =
        "The holes of this drill pattern are 0.100 in across, too small for its tool, which cuts "
        "0.125 in: it gives no holes and no tool path. Make its holes larger, give it a narrower "
        "tool, or delete it.";
    services->toolLibrary.AddTool(MakeTestTool(kNarrowTool, CMillToolGeometry::END_FLAT, 0.125));
    const CSharedPointerWContainer grid = MakePatternGrid({2, 2, 1.0, 0.25, true, "Holes"});
    grid->GetCut()->SetToolPathConfig(WithTool(grid, kNarrowTool), false);
    const CSharedPointerWContainer panel = MakePanel(grid);
    panel->GetCut()->SetFilled(true);
    document.AddCut(panel, -1);
    const auto& pattern = dynamic_cast<const CDrillCut&>(*grid->GetCut());
    DrillCutData::COptions smaller = pattern.GetOptions();
    smaller.Diameter = 0.1;
    ASSERT_TRUE(Do(std::make_unique<UNDO::CDrillCutOptionsCommand>(
        document, grid, pattern.GetToolPathConfig(), smaller)));
    EXPECT_TRUE(ToldErrors().empty());
    EXPECT_NEAR(panel->GetCut()->GetArea(), 6 * 4, 1e-6) << "the bare sheet";

    // Saved without a word, and read back with the pattern.
    const CCutArray held = AllCutsOf(document);
    ASSERT_EQ(NamesOf(CCutList(held.begin(), held.end())),
              (std::vector<std::string>{"Panel", "Sheet", "Holes"}));
    ASSERT_NO_FATAL_FAILURE(ExpectKeptThroughSaveAndReopen("panel.MirvexPart"));

    // The job machines the sheet and names the pattern under the combination.
    const CToolPathJobOutcome outcome = MakeProgram();
    ASSERT_EQ(outcome.Files.size(), 1U) << Describe(outcome.Results);
    ASSERT_EQ(outcome.Results.size(), 1U) << Describe(outcome.Results);
    EXPECT_EQ(outcome.Results.front().GetTitle(), "Cut Panel");
    EXPECT_EQ(outcome.Results.front().GetWarnings(),
              std::vector<std::string>{"The cut Holes is left out of this combination. " + reason});

    // The 3D view shows the sheet's path and names the pattern as a cut it does not show.
    C3DViewComputation computation(MakeDocumentView3DInput(document, *services));
    ASSERT_TRUE(computation.CutStock());
    EXPECT_FALSE(computation.GetToolPathLines().strips.empty());
    EXPECT_EQ(computation.GetNotice().withoutToolPath, (C3DViewNotice::CCuts{1, "Holes"}));
    EXPECT_EQ(computation.GetNotice().firstReason, reason);
}

// A drill pattern not placed yet (its grid given, no position) that a road puts into a group or a
// combination is kept in the file and read back where it was, as at the top level: the save says
// nothing, and the document reopened is the one saved.
TEST_F(CombinationRoads, AnUnplacedPatternInAParentIsKeptInTheFile)
{
    struct CCase
    {
        const char* name;
        // Puts the pattern, outside the document, into a parent beside the panel or into it.
        std::function<bool(CombinationRoads&, const CSharedPointerWContainer& pattern,
                           const CSharedPointerWContainer& panel)>
            road;
    };
    const CCase cases[] = {
        {"Group",
         [](CombinationRoads& test, const CSharedPointerWContainer& pattern,
            const CSharedPointerWContainer& panel) {
             test.document.AddCut(pattern, -1);
             return test.Do(std::make_unique<UNDO::CGroupCutsCommand>(test.document,
                                                                      CCutArray{panel, pattern}));
         }},
        {"Change Group into a combination",
         [](CombinationRoads& test, const CSharedPointerWContainer& pattern,
            const CSharedPointerWContainer& panel) {
             test.document.AddCut(pattern, -1);
             return test.Do(std::make_unique<UNDO::CChangeParentCommand>(test.document, panel,
                                                                         CCutArray{pattern}));
         }},
        {"Paste Into a combination",
         [](CombinationRoads& test, const CSharedPointerWContainer& pattern,
            const CSharedPointerWContainer& panel) {
             return test.Paste(test.DesignOf(pattern), panel);
         }},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CSharedPointerWContainer panel =
            MakePanel(MakePatternGrid({2, 2, 1.0, 0.25, true, "Holes"}));
        document.AddCut(panel, -1);
        const CSharedPointerWContainer pattern = MakePatternGrid({3, 2, 0.5, 0.25, true, "Later"});
        dynamic_cast<CDrillCut&>(*pattern->GetCut()).SetReferencePoint(CDPoint2D(), true);
        ASSERT_FALSE(pattern->GetCut()->IsDefined());
        ASSERT_TRUE(c.road(*this, pattern, panel));
        const CCutArray held = AllCutsOf(document);
        ASSERT_EQ(std::count_if(held.begin(), held.end(),
                                [](const CSharedPointerWContainer& cut) {
                                    return cut->GetCut()->GetName(false) == "Later" &&
                                           !cut->GetCut()->GetParent().IsNull();
                                }),
                  1)
            << "the pattern is a member";

        ASSERT_NO_FATAL_FAILURE(ExpectKeptThroughSaveAndReopen("later.MirvexPart"));
        document.GetCommandManager().Clear();
        while (!document.GetCutList().empty())
            document.RemoveCut(document.GetCutList().front());
    }
}

// Paste of a combination past the limit at the top level (copied from a file that holds one) is
// refused as well: no command brings one in.
TEST_F(CombinationRoads, APastedCombinationPastTheLimitIsRefused)
{
    const std::string design = DesignOf(MakePanel(GridPastTheLimit()));
    const std::string before = XmlOf(document);
    EXPECT_FALSE(Paste(design, {}));
    EXPECT_EQ(ToldErrors(), std::vector<std::string>{WouldHold(HolesPastTheLimit())});
    EXPECT_TRUE(SameText(XmlOf(document), before));
}

// ---------------------------------------------------------------------------------------------
// A combination past the limit read from a file

class CombinationFromAFile : public CombinationRoads
{
  protected:
    // Writes the panel of a grid past the limit beside a circle as a part file, as the program
    // writes it, and opens it.
    void OpenPanelFile()
    {
        {
            CMirvexDoc writer;
            writer.SetPart(MakePart(48.0, 48.0));
            const CScopedDocumentServices writing(writer);
            writer.AddCut(MakePanel(GridPastTheLimit()), -1);
            writer.AddCut(MakeCircle(-10, -10, 1, "Dot"), -1);
            ASSERT_TRUE(writer.OnSaveDocument(folder / "panel.MirvexPart"));
        }
        services->reportedResults.clear();
        ASSERT_TRUE(document.OnOpenDocument(folder / "panel.MirvexPart"));
    }
    const CCombinedCut& Panel() const { return AsCombination(document.GetCutList().front()); }

    // Bounds, drawing, pick and area of the panel, each asked twice as repaints do, within what
    // a combination not built takes; the drawing is its members', dashed.
    void ExpectAskedWithoutBuilding()
    {
        std::size_t peak = 0;
        {
            const CAllocationCount count;
            for (int ask = 0; ask < 2; ++ask) {
                const CDAxisAlignedRect box = Panel().GetAxisAlignedRect();
                // The grid runs from its first hole at the origin to the right and down.
                EXPECT_NEAR(box.GetEdge(CDAxisAlignedRect::EDGE_LEFT), -3, 1e-9);
                EXPECT_NEAR(box.GetEdge(CDAxisAlignedRect::EDGE_RIGHT),
                            (static_cast<double>(Limit() / 50)) * 0.35 + 0.15, 1e-3);
                const CRecordingCanvas canvas = Paint(Panel());
                EXPECT_FALSE(canvas.calls.empty());
                EXPECT_LT(canvas.calls.size(), 64U);
                // Every line dashed; a pattern's area is shaded beneath its lines, with no pen.
                for (const CCanvasCall& call : canvas.calls) {
                    if (call.kind != CCanvasCall::EKind::FillContours) {
                        EXPECT_EQ(call.pen.dash, ECanvasDash::Dash);
                    }
                }
                // On the sheet between holes, and far from everything.
                EXPECT_TRUE(Panel().IsPicked(CDPoint2D(-2, 1), 0.01));
                EXPECT_FALSE(Panel().IsPicked(CDPoint2D(-20, 20), 0.01));
                EXPECT_EQ(Panel().GetArea(), 0.0);
            }
            peak = count.GetPeak();
        }
        EXPECT_LT(peak, kNotBuiltBytes);
        EXPECT_EQ(Panel().GetName(true), "Panel (not combined)");
    }
};

// Opened: named once among the file's problems, with its holes and the limit; saved, the same
// bytes as the file read.
TEST_F(CombinationFromAFile, OpensNamedOnceAndIsSavedAsItWasRead)
{
    OpenPanelFile();
    ASSERT_EQ(services->reportedResults.size(), 1U);
    EXPECT_TRUE(services->reportedResults.front().Succeeded());
    EXPECT_EQ(services->reportedResults.front().GetWarnings(),
              std::vector<std::string>{
                  "The combination Panel holds drill patterns of " +
                  FormatUserCount(HolesPastTheLimit()) + " holes, more than the " +
                  FormatUserCount(Limit()) +
                  " that one combination can hold: it is kept as it was read and its cuts are "
                  "drawn dashed, but it is not combined and gives no tool path. Take holes out "
                  "of its patterns, or uncombine it."});
    ExpectAskedWithoutBuilding();
    ASSERT_TRUE(document.OnSaveDocument(folder / "saved.MirvexPart"));
    EXPECT_TRUE(SameText(ReadFileText(folder / "saved.MirvexPart"),
                         ReadFileText(folder / "panel.MirvexPart")));
}

// The reported part of a 200 x 200 grid: opened, named once, and saved the same when opened
// again.
TEST_F(CombinationFromAFile, TheReportedPartOpensAndSavesAgainAsItWasRead)
{
    const fs::path data = fs::path(MIRVEX_TEST_DATA_DIR) / "document";
    ASSERT_TRUE(
        services->toolLibrary.Load(data / "combination-holding-grid-40000.tools").Succeeded());
    ASSERT_TRUE(document.OnOpenDocument(data / "combination-holding-grid-40000.MirvexPart"));
    ASSERT_EQ(services->reportedResults.size(), 1U);
    ASSERT_EQ(services->reportedResults.front().GetWarnings().size(), 1U);
    EXPECT_EQ(services->reportedResults.front().GetWarnings().front().rfind(
                  "The combination combined holds drill patterns of 40,000 holes", 0),
              0U);
    const CAllocationCount count;
    ASSERT_TRUE(document.OnSaveDocument(folder / "saved.MirvexPart"));
    services->reportedResults.clear();
    CMirvexDoc reopened;
    const CScopedDocumentServices reading(reopened);
    ASSERT_TRUE(reopened.OnOpenDocument(folder / "saved.MirvexPart"));
    EXPECT_EQ(services->reportedResults.size(), 1U);
    ASSERT_TRUE(reopened.OnSaveDocument(folder / "again.MirvexPart"));
    EXPECT_LT(count.GetPeak(), 4 * kNotBuiltBytes);
    EXPECT_TRUE(SameText(ReadFileText(folder / "again.MirvexPart"),
                         ReadFileText(folder / "saved.MirvexPart")));
}

// Uncombined, undone and redone: at every step the drawing, bounds, pick and area cost what the
// members hold, and undone it is the combination that was read, not combined.
TEST_F(CombinationFromAFile, UndoAndRedoGiveItBackNotCombined)
{
    OpenPanelFile();
    const std::string read = XmlOf(document);
    const CSharedPointerWContainer panel = document.GetCutList().front();
    const auto step = [](const std::function<void()>& run) {
        const CAllocationCount count;
        run();
        EXPECT_LT(count.GetPeak(), kNotBuiltBytes);
    };
    step([&] { ASSERT_TRUE(Do(std::make_unique<UNDO::CUnCombineCutCommand>(document, panel))); });
    step([&] { document.UndoRedo(true, 1); });
    ExpectAskedWithoutBuilding();
    EXPECT_TRUE(SameText(XmlOf(document), read));
    step([&] { document.UndoRedo(false, 1); });
    step([&] { document.UndoRedo(true, 1); });
    ExpectAskedWithoutBuilding();
}

// The job leaves the combination out with the reason, naming it, and machines the rest.
TEST_F(CombinationFromAFile, TheJobNamesItWithTheReason)
{
    OpenPanelFile();
    const CToolPathJobOutcome outcome = MakeProgram();
    ASSERT_EQ(outcome.Files.size(), 1U) << Describe(outcome.Results);
    bool named = false;
    for (const CResultWMessages& result : outcome.Results) {
        if (result.GetTitle() != "Cut Panel") continue;
        named = true;
        EXPECT_EQ(result.GetWarnings(),
                  std::vector<std::string>{
                      "The combination Panel is not combined: its drill patterns have " +
                      FormatUserCount(HolesPastTheLimit()) + " holes, more than the " +
                      FormatUserCount(Limit()) +
                      " that one combination can hold. Take holes out of its patterns, or "
                      "uncombine it. It gives no tool path."});
    }
    EXPECT_TRUE(named) << Describe(outcome.Results);
}

// Offset, Clean Cuts, Convert to lines and Export AI each refuse it by its name, changing
// nothing, and build none of its holes.
TEST_F(CombinationFromAFile, EveryRoadThatNeedsItsAreaRefusesItByName)
{
    OpenPanelFile();
    const CSharedPointerWContainer panel = document.GetCutList().front();
    const std::vector<std::pair<const char*, std::function<bool()>>> roads{
        {"offset",
         [&] {
             return Do(std::make_unique<UNDO::CCreateOffsetCutCommand>(
                 document, CCutArray{panel}, UNDO::EOffsetSide::Outside, 0.1));
         }},
        {"clean cuts",
         [&] { return Do(std::make_unique<UNDO::CRemoveSmallCutsCommand>(document, 0.01)); }},
        {"convert to lines",
         [&] {
             return Do(
                 std::make_unique<UNDO::CConvertCutToLinesCommand>(document, CCutArray{panel}));
         }},
        {"export AI",
         [&] {
             const CResultWMessages written = CAIOutput(document).Export(folder / "drawing.ai");
             if (written.Failed()) services->ReportResult(written);
             return written.Succeeded();
         }},
    };
    const std::string before = XmlOf(document);
    for (const auto& [name, run] : roads) {
        SCOPED_TRACE(name);
        services->reportedResults.clear();
        std::size_t peak = 0;
        {
            const CAllocationCount count;
            EXPECT_FALSE(run());
            peak = count.GetPeak();
        }
        EXPECT_LT(peak, kNotBuiltBytes);
        const std::vector<std::string> told = ToldErrors();
        ASSERT_EQ(told.size(), 1U);
        EXPECT_NE(told.front().find("Panel"), std::string::npos) << told.front();
        EXPECT_TRUE(SameText(XmlOf(document), before));
        EXPECT_FALSE(document.GetCommandManager().CanUndo());
    }
}

// The 3D view shows the circle and names the combination with the reason.
TEST_F(CombinationFromAFile, TheThreeDViewNamesItWithTheReason)
{
    OpenPanelFile();
    C3DViewComputation computation(MakeDocumentView3DInput(document, *services));
    ASSERT_TRUE(computation.CutStock());
    const C3DViewLineStrips& lines = computation.GetToolPathLines();
    EXPECT_EQ(std::set<int>(lines.cutNumbers.begin(), lines.cutNumbers.end()), std::set<int>{2});
    const C3DViewNotice& notice = computation.GetNotice();
    EXPECT_EQ(notice.withoutToolPath, (C3DViewNotice::CCuts{1, "Panel"}));
    EXPECT_EQ(notice.firstReason.rfind("The combination Panel is not combined: ", 0), 0U);
}

// ---------------------------------------------------------------------------------------------
// A boolean operation that fails

// A member reaching beyond every coordinate the boolean operation can take: it answers false,
// as it does when the clipping library runs out of memory.
CSharedPointerWContainer FarMember()
{
    return MakeLine({CDPoint2D(0, 0), CDPoint2D(1e13, 0), CDPoint2D(0, 1)}, true, "Far");
}

constexpr const char* kFailed =
    "The combination Panel could not be combined: the boolean operation on its cuts failed. "
    "Close other programs, and try again; a cut far outside the part can make it fail too.";

// Every road that needs the area of a combination whose boolean operation fails names it and
// the reason, and changes nothing: none takes it for an empty area.
TEST_F(CombinationRoads, AFailedBooleanIsNamedOnEveryRoad)
{
    struct CCase
    {
        const char* name;
        std::function<bool(CombinationRoads&, const CSharedPointerWContainer& panel)> run;
    };
    const CCase cases[] = {
        {"offset",
         [](CombinationRoads& test, const CSharedPointerWContainer& panel) {
             return test.Do(std::make_unique<UNDO::CCreateOffsetCutCommand>(
                 test.document, CCutArray{panel}, UNDO::EOffsetSide::Outside, 0.1));
         }},
        {"convert to lines",
         [](CombinationRoads& test, const CSharedPointerWContainer& panel) {
             return test.Do(std::make_unique<UNDO::CConvertCutToLinesCommand>(test.document,
                                                                              CCutArray{panel}));
         }},
        {"clean cuts",
         [](CombinationRoads& test, const CSharedPointerWContainer&) {
             return test.Do(std::make_unique<UNDO::CRemoveSmallCutsCommand>(test.document, 0.01));
         }},
        {"export AI",
         [](CombinationRoads& test, const CSharedPointerWContainer&) {
             const CResultWMessages written =
                 CAIOutput(test.document).Export(test.folder / "drawing.ai");
             if (written.Failed()) test.services->ReportResult(written);
             return written.Succeeded();
         }},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CSharedPointerWContainer panel = MakePanel(FarMember(), CBooleanOps::OPERATION_ADD);
        panel->GetCut()->SetFilled(true);
        document.AddCut(panel, -1);
        const std::string before = XmlOf(document);
        services->reportedResults.clear();
        EXPECT_FALSE(c.run(*this, panel));
        EXPECT_EQ(ToldErrors(),
                  std::vector<std::string>{std::string(kFailed) + " Nothing was changed."});
        EXPECT_TRUE(SameText(XmlOf(document), before));
        EXPECT_FALSE(fs::exists(folder / "drawing.ai"));
        document.GetCommandManager().Clear();
        document.RemoveCut(panel);
    }
}

// Combine says the real reason rather than that the cuts may not have overlapped.
TEST_F(CombinationRoads, CombineSaysWhyTheBooleanFailed)
{
    const CSharedPointerWContainer sheet = MakePatternSheet();
    sheet->GetCut()->SetName("Panel");
    const CSharedPointerWContainer far = FarMember();
    document.AddCut(sheet, -1);
    document.AddCut(far, -1);
    const std::string before = XmlOf(document);
    EXPECT_FALSE(Do(std::make_unique<UNDO::CCombineCutsCommand>(
        document, CCutArray{sheet}, CCutArray{far}, CBooleanOps::OPERATION_ADD)));
    EXPECT_EQ(ToldErrors(),
              std::vector<std::string>{std::string(kFailed) + " Nothing was changed."});
    EXPECT_TRUE(services->shownErrors.empty()) << "not the message of an empty combination";
    EXPECT_TRUE(SameText(XmlOf(document), before));
}

// The job: the combination is named with the reason, the circle beside it machined.
TEST_F(CombinationRoads, TheJobNamesAFailedBoolean)
{
    document.AddCut(MakePanel(FarMember(), CBooleanOps::OPERATION_ADD), -1);
    document.AddCut(MakeCircle(-10, -10, 1, "Dot"), -1);
    const CToolPathJobOutcome outcome = MakeProgram();
    ASSERT_EQ(outcome.Files.size(), 1U) << Describe(outcome.Results);
    EXPECT_NE(Describe(outcome.Results)
                  .find("Cut Panel: warning: " + std::string(kFailed) + " It gives no tool path."),
              std::string::npos)
        << Describe(outcome.Results);
}

// An outline whose making runs out of memory falls back to the members' drawing, and is not made
// again on the next asks: only after a change of the combination.
TEST_F(CombinationRoads, AnOutlineThatRanOutOfMemoryIsNotMadeAgainUntilAChange)
{
    const CSharedPointerWContainer grid = MakePatternGrid({20, 20});
    const CSharedPointerWContainer panel = MakePanel(grid);
    document.AddCut(panel, -1);
    const CBaseCut& cut = *panel->GetCut();
    {
        // Far less than 400 flattened holes take.
        const CAllocationFailure failure(64 * 1024);
        EXPECT_NO_THROW(static_cast<void>(cut.GetAxisAlignedRect()));
        ASSERT_TRUE(failure.HasFailed());
    }
    {
        const CAllocationCount count;
        for (int ask = 0; ask < 3; ++ask) {
            static_cast<void>(cut.GetBoundingRect());
            EXPECT_TRUE(cut.IsPicked(CDPoint2D(-2, 1), 0.01));
            EXPECT_FALSE(Paint(cut).calls.empty());
        }
        EXPECT_LT(count.GetTaken(), kNotBuiltBytes) << "no hole was built again";
    }
    EXPECT_EQ(cut.GetName(true), "Panel (not combined)");
    // A change of a member makes it again, with the memory there is.
    grid->GetCut()->Translate(CDDelta2D(0.1, 0), false);
    EXPECT_EQ(cut.GetName(true), "Panel");
}

// Memory that runs out inside the boolean operation while the job makes the program of the
// reported part (a rectangle minus 4,900 holes beside a circle): however far the making got,
// the combination is named, never left out in silence or taken for a cut without a path, and a
// program written is judged as every program is.
TEST_F(CombinationRoads, AJobShortOfMemoryNamesTheCombination)
{
    const fs::path data = fs::path(MIRVEX_TEST_DATA_DIR) / "document";
    ASSERT_TRUE(services->toolLibrary.Load(data / "combination-short-of-memory.tools").Succeeded());
    ASSERT_TRUE(document.OnOpenDocument(data / "combination-short-of-memory.MirvexPart"));
    const CToolPathOptions options = ProgramOptions();
    const CToolPatherLibraries libraries = GetToolPatherLibraries(*services);
    // The job's copies, their outlines made as the window had made the document's: what the
    // preparation makes of the combination is its area for the machine.
    const auto snapshot = [this] {
        std::shared_ptr<const CDocumentSnapshot> taken = document.TakeSnapshot(false);
        for (const CSharedPointerWContainer& cut : taken->Cuts)
            static_cast<void>(cut->GetCut()->GetAxisAlignedRect());
        return taken;
    };
    // The most the combination's preparation (the first cut's) holds at once.
    std::size_t peak = 0;
    {
        std::optional<CAllocationCount> count;
        const CToolPathSource source = TakeToolPathSource(snapshot(), EToleranceKind::Machine,
                                                          libraries, [&](std::size_t cut) {
                                                              if (cut == 0) count.emplace();
                                                              if (cut == 1) {
                                                                  peak = count->GetPeak();
                                                                  count.reset();
                                                              }
                                                          });
        ASSERT_EQ(source.GetShapes().size(), 2U);
        ASSERT_GT(peak, 0U);
    }
    // A sixteenth of it runs out while the holes are collected or handed to the clipping library;
    // near the peak, inside the library's boolean operation, which catches it itself: the bridge
    // tells it as memory running out all the same, so the job names the combination as too large
    // for the memory there is.
    bool memory = false;
    for (const std::size_t sixteenths : {1, 12, 13, 14, 15}) {
        SCOPED_TRACE(sixteenths);
        std::optional<CAllocationFailure> failure;
        CToolPathJobInput input{options,
                                TakeToolPathSource(snapshot(), EToleranceKind::Machine, libraries,
                                                   [&](std::size_t cut) {
                                                       if (cut == 0)
                                                           failure.emplace(peak * sixteenths / 16);
                                                   }),
                                {}};
        ASSERT_TRUE(failure.has_value() && failure->HasFailed());
        failure.reset();
        const CToolPathJobOutcome outcome = RunToolPathJob(input, CCancelToken());
        const std::string told = Describe(outcome.Results);
        EXPECT_NE(told.find("Cut combined: "), std::string::npos) << told;
        EXPECT_EQ(told.find("This cut gives no tool path"), std::string::npos) << told;
        memory =
            memory || told.find("too large to make in the memory there is") != std::string::npos;
        for (const fs::path& file : outcome.Files)
            EXPECT_TRUE(AcceptedByRs274(ReadFileText(file)));
    }
    EXPECT_TRUE(memory) << "memory that ran out is named as such at least once";
}

// A combination collects a pattern's holes as the one circle moved onto each, without a
// representation and its copy of the settings a hole: the polygons of the raw representations,
// in what the polygons alone hold; and the area they cut out of a sheet is theirs.
TEST_F(CombinationRoads, TheHolesOfACombinationAreCollectedAsTheirPolygonsAlone)
{
    const CSharedPointerWContainer grid = MakePatternGrid({static_cast<int>(Limit() / 50), 50});
    const auto& drill = dynamic_cast<const CDrillCut&>(*grid->GetCut());
    std::vector<CCutPolygonRep> representations;
    drill.GetPolygonRepresentations(representations, EToleranceKind::Coarse, true);
    ASSERT_EQ(representations.size(), Limit());
    const std::size_t points =
        representations.front().Polygons.front().GetOuter().GetPoints().size();
    CPolygonObjectsArray polygons;
    {
        const CAllocationCount count;
        drill.AppendRawHolePolygons(polygons, EToleranceKind::Coarse, true);
        // Each hole's points, and the little each polygon keeps beside them.
        EXPECT_LT(count.GetPeak(), Limit() * (points * sizeof(CDPoint2D) + 256));
    }
    ASSERT_EQ(polygons.size(), representations.size());
    for (std::size_t i = 0; i < polygons.size(); i += 997) {
        SCOPED_TRACE(i);
        EXPECT_EQ(polygons[i].GetOuter().GetPoints(),
                  representations[i].Polygons.front().GetOuter().GetPoints());
        EXPECT_TRUE(polygons[i].IsFilled());
    }

    // A column of ten holes 0.6 apart from the sheet's middle: four lie on the sheet, each taking
    // its own area out of it, the others off it.
    const CSharedPointerWContainer column = MakePatternGrid({1, 10, 0.6});
    const CSharedPointerWContainer panel = MakePanel(column);
    panel->GetCut()->SetFilled(true);
    document.AddCut(panel, -1);
    const double hole = dynamic_cast<const CDrillCut&>(*column->GetCut()).GetArea() / 10;
    EXPECT_NEAR(panel->GetCut()->GetArea(), 6 * 4 - 4 * hole, 1e-5);
}

}  // namespace
}  // namespace DOCUMENT_TEST
