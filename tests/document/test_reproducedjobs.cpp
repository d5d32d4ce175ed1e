// Part files whose programs were once reported to drive the tool through uncut stock, kept as
// regression inputs (tests/data/document, each with the tool library it was made with): opened
// as the user opens them with that library installed, machined with the options of the report,
// and judged as every program is, by rs274 and by the stock its own feed moves have cut. Beside
// them, a part whose depth no job can hold.
#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "cuts/drillcut.h"
#include "cuts/ellipsecut.h"
#include "cuts/rectanglecut.h"
#include "cuts/regularpolygoncut.h"
#include "document/toolpathjob.h"
#include "documentfixture.h"
#include "support/allocatedbytes.h"
#include "support/clearedstock.h"
#include "support/rs274judge.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace DOCUMENT_TEST {
namespace {

namespace fs = std::filesystem;

struct CReproducedJob
{
    const char* name;
    ELengthUnit units;
    EAxesRotation rotation;
    bool toolChanger;
};

void PrintTo(const CReproducedJob& c, std::ostream* os)
{
    *os << c.name;
}

// The cutter of a library tool, in the program's unit.
CCutterShape CutterOf(const CMillToolGeometry& geometry, ELengthUnit units)
{
    CCutterShape cutter;
    cutter.radius = geometry.GetMainDiameterIn(units) / 2;
    switch (geometry.GetEndType()) {
    case CMillToolGeometry::END_BALL:
        cutter.end = CCutterShape::EEnd::Ball;
        break;
    case CMillToolGeometry::END_VBIT:
        cutter.end = CCutterShape::EEnd::V;
        // The angle is the flank's over the horizontal.
        cutter.halfAngle = (90 - geometry.GetAngle()) * std::numbers::pi / 180;
        break;
    default:
        EXPECT_EQ(geometry.GetEndType(), CMillToolGeometry::END_FLAT) << "a cutter the judge knows";
        break;
    }
    return cutter;
}

class ReproducedJob : public CDocumentTest, public ::testing::WithParamInterface<CReproducedJob>
{};

TEST_P(ReproducedJob, RapidsOnlyThroughCutStock)
{
    const CReproducedJob& c = GetParam();
    const fs::path data = fs::path(MIRVEX_TEST_DATA_DIR) / "document";
    ASSERT_TRUE(services->toolLibrary.Load(data / (std::string(c.name) + ".tools")).Succeeded());
    ASSERT_TRUE(document.OnOpenDocument(data / (std::string(c.name) + ".MirvexPart")));

    const CTempFolder folder;
    CToolPathOptions options;
    options.SetDefaults(CMillMachineConfiguration());
    options.Dialect = EProgramDialect::GCode;
    options.FileName = folder / "program.nc";
    options.Units = c.units;
    options.XYRotation = c.rotation;
    options.SpindleControl = true;
    options.ToolChanger = c.toolChanger;
    const CToolPathJobOutcome outcome = RunToolPathJob(
        PrepareToolPathJob(document, options, GetToolPatherLibraries(*services)), CCancelToken());
    ASSERT_EQ(outcome.Files.size(), 1U) << Describe(outcome.Results);
    const std::string program = ReadFileText(outcome.Files.front());

    CCutterTable cutters;
    std::vector<int> numbers;
    for (const CMillToolConfiguration& tool : services->toolLibrary.GetTools()) {
        const int number = std::stoi(tool.GetGeneralInfo().GetToolNumber());
        cutters[number] = CutterOf(tool.GetGeometry(), c.units);
        numbers.push_back(number);
    }
    if (!c.toolChanger) {
        ASSERT_TRUE(cutters.contains(FirstToolOfProgram(program))) << "the first tool is named";
        cutters[0] = cutters[FirstToolOfProgram(program)];
    }
    // Every cut of these parts starts at the top of the part.
    const CBasePart& part = *document.GetPart();
    const double top = part.GetZOrigin() == 1
                           ? CUnits::ConvertLength(part.GetThickness(), part.GetUnits(), c.units)
                           : 0.0;
    std::vector<CRs274Move> moves;
    ASSERT_TRUE(InterpretWithRs274(program, numbers, moves));
    EXPECT_TRUE(RapidsStayInClearedStock(
        moves, cutters, top, CUnits::ConvertLength(0.002, ELengthUnit::Inches, c.units)));
}

const CReproducedJob kReproducedJobs[] = {
    {"rapid-700328", ELengthUnit::Millimetres, EAxesRotation::None, true},
    {"rapid-701100", ELengthUnit::Inches, EAxesRotation::Minus90, false},
    {"tiny-zigzag-rapid", ELengthUnit::Inches, EAxesRotation::None, true},
    {"zigzag-finish-rapids", ELengthUnit::Millimetres, EAxesRotation::None, true},
    {"zigzag-finish-tiny-entry", ELengthUnit::Inches, EAxesRotation::None, true},
    {"text-contour-edge-rapid", ELengthUnit::Inches, EAxesRotation::None, true},
};

INSTANTIATE_TEST_SUITE_P(Documents, ReproducedJob, ::testing::ValuesIn(kReproducedJobs),
                         [](const auto& test) {
                             std::string name = test.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A part whose cut k3 was reported to take every byte of memory: its final depth is a million
// millimetres, the largest length a part file holds, and a start depth a million above the part
// does the same. The job refuses that cut by name before it makes anything of it, and writes no
// program; the other cuts are made as ever.
class ReproducedDepth : public CDocumentTest
{};

TEST_F(ReproducedDepth, ADepthNoJobCanHoldIsRefusedByNameBeforeAnythingIsMade)
{
    const fs::path data = fs::path(MIRVEX_TEST_DATA_DIR) / "document";
    ASSERT_TRUE(services->toolLibrary.Load(data / "finish-depth-1e6.tools").Succeeded());
    const CTempFolder folder;
    CToolPathOptions options;
    options.SetDefaults(CMillMachineConfiguration());
    options.FileName = folder / "program.nc";
    options.Units = ELengthUnit::Millimetres;
    const std::string refused = "The cut would take ";
    for (const bool startAbove : {false, true}) {
        SCOPED_TRACE(startAbove ? "a start a million above the part" : "as reported");
        ASSERT_TRUE(document.OnOpenDocument(data / "finish-depth-1e6.MirvexPart"));
        const auto k3 = std::find_if(document.GetCutList().begin(), document.GetCutList().end(),
                                     [](const CSharedPointerWContainer& cut) {
                                         return cut->GetCut()->GetName(false) == "k3";
                                     });
        ASSERT_NE(k3, document.GetCutList().end());
        if (startAbove) {
            CCutToolPathConfig config = (*k3)->GetCut()->GetToolPathConfig();
            config.SetFinishDepth(10.0);
            config.SetStartDepth(-1e6);
            (*k3)->GetCut()->SetToolPathConfig(config, false);
        }
        const CToolPathJobInput input =
            PrepareToolPathJob(document, options, GetToolPatherLibraries(*services));

        // Judged before anything is made: a generation cancelled at once names it already.
        const auto shape =
            std::find_if(input.Source.GetShapes().begin(), input.Source.GetShapes().end(),
                         [](const auto& rep) { return rep->Name == "k3"; });
        ASSERT_NE(shape, input.Source.GetShapes().end());
        {
            const CScopedThreadServices workerServices(input.Source.GetServices().GetServices());
            const std::unique_ptr<CToolPather> pather =
                CToolPather::Create(options.Units, input.Source.GetPart(), nullptr,
                                    options.XYRotation, input.Source.GetLibraries());
            CCancelSource cancelled;
            cancelled.Cancel();
            CToolPathGroupArray groups;
            pather->GenerateToolPathGroups(*shape, groups, true, cancelled.GetToken());
            EXPECT_TRUE(groups.empty());
            const std::vector<std::string>& errors = pather->GetCutMessages().GetErrors();
            ASSERT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& error) {
                return error.starts_with(refused);
            })) << testing::PrintToString(errors);
        }

        const CToolPathJobOutcome outcome = RunToolPathJob(input, CCancelToken());
        EXPECT_TRUE(outcome.Files.empty());
        EXPECT_FALSE(fs::exists(options.FileName));
        std::vector<std::string> refusedCuts;
        for (const CResultWMessages& result : outcome.Results)
            for (const std::string& error : result.GetErrors())
                if (error.starts_with(refused)) refusedCuts.push_back(result.GetTitle());
        EXPECT_EQ(refusedCuts, std::vector<std::string>{"Cut k3"}) << Describe(outcome.Results);
    }
}

// ---- the edges of what a job makes --------------------------------------------------------------

// Parts reported at the edges of what a job builds, each opened with its tool library, changed
// as a user could, and machined in inches.
class ReproducedEdge : public CDocumentTest
{
  protected:
    CToolPathJobOutcome
    RunJob(const std::string& name, const std::function<void(CMirvexDoc&)>& change = {},
           std::size_t moveLimit = static_cast<std::size_t>(CToolPather::MAX_CUT_MOVES),
           const std::function<void(CToolPathOptions&)>& choose = {})
    {
        const fs::path data = fs::path(MIRVEX_TEST_DATA_DIR) / "document";
        EXPECT_TRUE(services->toolLibrary.Load(data / (name + ".tools")).Succeeded());
        EXPECT_TRUE(document.OnOpenDocument(data / (name + ".MirvexPart")));
        if (change) change(document);
        CToolPathOptions options;
        options.SetDefaults(CMillMachineConfiguration());
        options.FileName = folder / "program.nc";
        options.Units = ELengthUnit::Inches;
        if (choose) choose(options);
        CToolPathJobInput input =
            PrepareToolPathJob(document, options, GetToolPatherLibraries(*services));
        input.MoveLimit = moveLimit;
        return RunToolPathJob(input, CCancelToken());
    }

    // A change of the first cut's final depth.
    static std::function<void(CMirvexDoc&)> FinalDepth(double depth)
    {
        return [depth](CMirvexDoc& changed) {
            CBaseCut& cut = *changed.GetCutList().front()->GetCut();
            CCutToolPathConfig config = cut.GetToolPathConfig();
            config.SetFinishDepth(depth);
            cut.SetToolPathConfig(config, false);
        };
    }

    // The messages of the first cut's result (both cuts of these parts are named "c").
    static std::vector<std::string> FirstCutMessages(const CToolPathJobOutcome& outcome,
                                                     bool errors)
    {
        for (const CResultWMessages& result : outcome.Results)
            if (result.GetTitle() == GetResourceString(474) + " c")
                return errors ? result.GetErrors() : result.GetWarnings();
        return {};
    }

    // The errors of the results about the whole program.
    static std::vector<std::string> GeneralErrors(const CToolPathJobOutcome& outcome)
    {
        if (outcome.Results.empty() || outcome.Results[0].GetTitle() != GetResourceString(514))
            return {};
        return outcome.Results[0].GetErrors();
    }

    CTempFolder folder;
};

// A circle scratched by a drag tool (free length 1 inch) at its own final depth, deeper than the
// part (10 inches thick): the press through the part is told, and past the tool's free length it
// is an error that keeps the program from being written. An ordinary press changes nothing.
TEST_F(ReproducedEdge, ADragToolPressedThroughThePartIsTold)
{
    const std::string part = GetResourceString(1120);
    const std::string free = GetResourceString(1122);
    for (const double depth : {1e6, 12.5}) {
        SCOPED_TRACE(depth);
        const CToolPathJobOutcome outcome = RunJob("drag-through-part-1e6", FinalDepth(depth));
        EXPECT_TRUE(outcome.Files.empty());
        EXPECT_EQ(FirstCutMessages(outcome, false), std::vector<std::string>{part})
            << Describe(outcome.Results);
        EXPECT_EQ(FirstCutMessages(outcome, true), std::vector<std::string>{free});
        EXPECT_EQ(GeneralErrors(outcome), std::vector<std::string>{GetResourceString(1250)});
    }
    const CToolPathJobOutcome pressed = RunJob("drag-through-part-1e6", FinalDepth(0.01));
    ASSERT_EQ(pressed.Files.size(), 1U) << Describe(pressed.Results);
    EXPECT_TRUE(pressed.Results.empty()) << Describe(pressed.Results);
}

// A zig-zag pocket of a circle 3 inches in radius cut 10 inches deep in steps and widths of
// 0.001 inch: exactly as many depth steps as a cut may take, and far more moves than a job can
// hold. It is refused by name before any of it is made (it once ran out of memory after more than
// a minute): the ends of its lines alone, at every layer, are more than a cut may take. The same
// pocket an inch deep is refused by name too, once the count of its moves as they are made passes
// the limit (a tenth of it here, to keep the test short): what is sure of it beforehand is not.
TEST_F(ReproducedEdge, APocketOfMoreMovesThanAJobHoldsIsRefusedByName)
{
    const auto limit = static_cast<std::size_t>(CToolPather::MAX_CUT_MOVES / 10);
    const struct
    {
        double depth;
        std::size_t limit;
        std::string refusal;  // how the error begins
    } cases[] = {
        {10.0, static_cast<std::size_t>(CToolPather::MAX_CUT_MOVES),
         "The cut would take at least "},
        {1.0, limit, GetResourceStringWithArguments(1264, {std::to_string(limit)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        const CToolPathJobOutcome outcome =
            RunJob("pocket-10000-fine-steps", FinalDepth(c.depth), c.limit);
        EXPECT_TRUE(outcome.Files.empty());
        const std::vector<std::string> errors = FirstCutMessages(outcome, true);
        ASSERT_EQ(errors.size(), 1U) << Describe(outcome.Results);
        EXPECT_TRUE(errors.front().starts_with(c.refusal)) << errors.front();
        // Refused for its numbers only, and said so rather than that the cuts give nothing.
        EXPECT_EQ(GeneralErrors(outcome), std::vector<std::string>{GetResourceString(1251)});
    }
}

// A circle cut with a 0.0001 inch tool pecked 0.5 inch deep is judged by the depth steps it
// takes with pecks no finer than the point tolerance, as its depths of cut are: it is no longer
// refused for 25,000 passes; its depth of cut (0.0001 inch) is what refuses it, by name.
TEST_F(ReproducedEdge, ANarrowToolPeckedDeepIsJudgedByItsDepthOfCut)
{
    const CToolPathJobOutcome outcome = RunJob("circle-narrow-tool-pecked-deep");
    EXPECT_EQ(FirstCutMessages(outcome, true), std::vector<std::string>{GetResourceString(1242)})
        << Describe(outcome.Results);
    EXPECT_EQ(GeneralErrors(outcome), std::vector<std::string>{GetResourceString(1251)});
}

// An inside circle no wider than its tool gives nothing to cut: beside another cut the program is
// written and the circle is named as every cut that gives no tool path is; alone, the job says
// that the cuts give no tool path and names it too.
TEST_F(ReproducedEdge, AnInsideCircleNarrowerThanItsToolIsNamed)
{
    const std::vector<std::string> noToolPath{GetResourceString(1241)};
    const CToolPathJobOutcome beside = RunJob("inside-circle-narrower-than-tool");
    ASSERT_EQ(beside.Files.size(), 1U) << Describe(beside.Results);
    EXPECT_EQ(FirstCutMessages(beside, false), noToolPath) << Describe(beside.Results);

    const CToolPathJobOutcome alone =
        RunJob("inside-circle-narrower-than-tool",
               [](CMirvexDoc& changed) { changed.RemoveCut(changed.GetCutList().back()); });
    EXPECT_TRUE(alone.Files.empty());
    EXPECT_EQ(GeneralErrors(alone), std::vector<std::string>{GetResourceString(1340)});
    EXPECT_EQ(FirstCutMessages(alone, false), noToolPath) << Describe(alone.Results);
}

// An inside contour pocket of a 500-point star and an outside profile of a 47 inch square with a
// thousand holding tabs were judged by an estimate far below what they make: the star ran out of
// memory within seconds, the tabs made more moves than a cut may take without a word. Both are
// refused by name, as cuts of their numbers only, and no program is written. Neither is sure to
// pass the limit by what is known before it is made (the star's rings keep its many corners only
// as their offsets do, and the tabs make a few hundredths more than a cut may), so both are stopped
// by the count of their moves as they are made: under a tenth of the limit, so that the test makes
// a tenth of the moves.
TEST_F(ReproducedEdge, CutsThatWouldMakeMoreMovesThanTheirEstimateAreRefusedByName)
{
    const auto limit = static_cast<std::size_t>(CToolPather::MAX_CUT_MOVES / 10);
    const std::string pastTheLimit = GetResourceStringWithArguments(1264, {std::to_string(limit)});
    for (const char* name : {"star-pocket-passes-bound", "many-tabs-past-bound"}) {
        SCOPED_TRACE(name);
        const CToolPathJobOutcome outcome = RunJob(name, {}, limit);
        EXPECT_TRUE(outcome.Files.empty());
        EXPECT_EQ(GeneralErrors(outcome), std::vector<std::string>{GetResourceString(1251)})
            << Describe(outcome.Results);
        std::vector<std::string> refusals;
        for (const CResultWMessages& result : outcome.Results)
            if (result.GetErrors() == std::vector<std::string>{pastTheLimit})
                refusals.push_back(result.GetTitle());
        EXPECT_EQ(refusals.size(), 1U) << Describe(outcome.Results);
        EXPECT_EQ(folder.ListNames(), "");
    }
}

// ---- shapes too small to be one
// ------------------------------------------------------------------

// The warning of a shape too small to be one, with its sizes as the job's messages give lengths.
std::string TooSmall(const std::string& sizes)
{
    return GetResourceStringWithArguments(1355, {sizes});
}

std::string RadiusOf(const char* radius)
{
    return GetResourceStringWithArguments(1356, {radius});
}

std::string SidesOf(const char* width, const char* height)
{
    return GetResourceStringWithArguments(1357, {width, height});
}

// The titles of the results that give a warning, and the warnings, in result order.
std::vector<std::pair<std::string, std::string>> TitledWarnings(const CToolPathJobOutcome& outcome)
{
    std::vector<std::pair<std::string, std::string>> warnings;
    for (const CResultWMessages& result : outcome.Results)
        for (const std::string& warning : result.GetWarnings())
            warnings.emplace_back(result.GetTitle(), warning);
    return warnings;
}

std::string CutTitle(const std::string& name)
{
    return GetResourceString(474) + " " + name;
}

// Puts shape, set where the document's first cut (the small circle) stands and with its
// settings, in that cut's place under name.
void ReplaceFirstCut(CMirvexDoc& document, std::unique_ptr<CShapeCut> shape,
                     const std::string& name)
{
    const CSharedPointerWContainer first = document.GetCutList().front();
    const auto& circle = dynamic_cast<const CCircleCut&>(*first->GetCut());
    shape->SetToolPathConfig(circle.GetToolPathConfig(), false);
    shape->SetName(name);
    shape->AssignNewGUID();
    document.AddCut(CSharedPointerWContainer(std::move(shape)), 0);
    document.RemoveCut(first);
}

// The reproduction's circle of radius 0.01 inch (the largest a circle may not have) beside an
// ordinary circle, and other shapes put in its place at or below their kinds' smallest sizes: each
// stands where it was drawn but is too small to be a shape, and the job says so with its sizes
// in the part's unit rather than that the cut gives no tool path. The program is written and
// passes the interpreter; alone, the job says that the cuts give no tool path and names it too.
TEST_F(ReproducedEdge, AShapeTooSmallToBeOneIsNamedWithItsSizes)
{
    const struct
    {
        const char* name;
        std::function<void(CMirvexDoc&)> change;
        std::string title;
        std::string sizes;
    } cases[] = {
        {"a circle of radius 0.01", {}, "circle", RadiusOf("0.010 in")},
        {"a circle of radius 0.005",
         [](CMirvexDoc& changed) {
             auto& circle = dynamic_cast<CCircleCut&>(*changed.GetCutList().front()->GetCut());
             circle.SetRadius(0.005);
         },
         "circle", RadiusOf("0.005 in")},
        {"a rectangle of 0.0005 by 0.001",
         [](CMirvexDoc& changed) {
             auto rectangle = std::make_unique<CRectangleCut>();
             rectangle->SetCenter({0, 0});
             rectangle->SetWidth(0.0005);
             rectangle->SetHeight(0.001);
             ReplaceFirstCut(changed, std::move(rectangle), "rectangle");
         },
         "rectangle", SidesOf("0.0005 in", "0.001 in")},
        {"an ellipse a side of which is below its smallest",
         [](CMirvexDoc& changed) {
             auto ellipse = std::make_unique<CEllipseCut>();
             ellipse->SetCenter({0, 0});
             ellipse->SetWidth(1.0);
             ellipse->SetHeight(0.03);
             ReplaceFirstCut(changed, std::move(ellipse), "ellipse");
         },
         "ellipse", SidesOf("1.000 in", "0.030 in")},
        {"a polygon of radius 0.02",
         [](CMirvexDoc& changed) {
             auto polygon = std::make_unique<CRegularPolygonCut>();
             polygon->SetCenter({0, 0});
             polygon->SetRadius(0.02);
             ReplaceFirstCut(changed, std::move(polygon), "polygon");
         },
         "polygon", RadiusOf("0.020 in")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::pair<std::string, std::string>> named{
            {CutTitle(c.title), TooSmall(c.sizes)}};
        const CToolPathJobOutcome beside = RunJob("tiny-circle-dropped", c.change);
        ASSERT_EQ(beside.Files.size(), 1U) << Describe(beside.Results);
        EXPECT_EQ(TitledWarnings(beside), named) << Describe(beside.Results);
        EXPECT_TRUE(AcceptedByRs274(ReadFileText(beside.Files.front()), {1}));
    }

    const CToolPathJobOutcome alone = RunJob("tiny-circle-dropped", [](CMirvexDoc& changed) {
        changed.RemoveCut(changed.GetCutList().back());
    });
    EXPECT_TRUE(alone.Files.empty());
    EXPECT_EQ(GeneralErrors(alone), std::vector<std::string>{GetResourceString(1340)});
    const std::vector<std::pair<std::string, std::string>> named{
        {CutTitle("circle"), TooSmall(RadiusOf("0.010 in"))}};
    EXPECT_EQ(TitledWarnings(alone), named) << Describe(alone.Results);
}

// The group of the reproduction: a circle of radius 0.008 inch and one of radius 1 inch. The
// small one is named as it is on its own, whichever settings cut the members and however deep
// the group lies in other groups, also once saved and opened again; the large one is cut, and it
// alone (every move that cuts lies on it). Alone in its group, the small one is named beside the
// job's word that the cuts give no tool path.
TEST_F(ReproducedEdge, ATinyCircleInAGroupIsNamedAsOnItsOwn)
{
    const auto group = [](CMirvexDoc& changed) -> CGroupCut& {
        return dynamic_cast<CGroupCut&>(*changed.GetCutList().front()->GetCut());
    };
    // Puts the document's group into a new group of its own, at the top of the list.
    const auto wrap = [](CMirvexDoc& changed) -> CGroupCut& {
        const CSharedPointerWContainer inner = changed.GetCutList().front();
        changed.RemoveCut(inner);
        const CSharedPointerWContainer outer = MakeGroup({inner}, "outer");
        changed.AddCut(outer, -1);
        return dynamic_cast<CGroupCut&>(*outer->GetCut());
    };
    const fs::path saved = folder / "saved.MirvexPart";
    const struct
    {
        const char* name;
        std::function<void(CMirvexDoc&)> change;
    } cases[] = {
        {"each member on its own settings", {}},
        {"the members on the group's settings",
         [&](CMirvexDoc& changed) { group(changed).SetUseMemberToolPaths(false); }},
        {"a group in a group", [&](CMirvexDoc& changed) { wrap(changed); }},
        {"a group in a group on the outer group's settings",
         [&](CMirvexDoc& changed) { wrap(changed).SetUseMemberToolPaths(false); }},
        {"saved and opened again",
         [&](CMirvexDoc& changed) {
             ASSERT_TRUE(changed.OnSaveDocument(saved));
             ASSERT_TRUE(changed.OnOpenDocument(saved));
         }},
    };
    const std::vector<std::pair<std::string, std::string>> named{
        {CutTitle("circle"), TooSmall(RadiusOf("0.008 in"))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CToolPathJobOutcome outcome = RunJob("tiny-circle-in-group", c.change);
        ASSERT_EQ(outcome.Files.size(), 1U) << Describe(outcome.Results);
        EXPECT_EQ(TitledWarnings(outcome), named) << Describe(outcome.Results);

        std::vector<CRs274Move> moves;
        ASSERT_TRUE(InterpretWithRs274(ReadFileText(outcome.Files.front()), {1}, moves));
        const auto arc = std::find_if(moves.begin(), moves.end(), [](const CRs274Move& move) {
            return move.kind == CRs274Move::EKind::Arc;
        });
        ASSERT_NE(arc, moves.end()) << "the large circle is cut by arcs";
        // The part's top lies at its thickness, 1 inch.
        std::size_t cutting = 0;
        for (const CRs274Move& move : moves) {
            if (move.kind == CRs274Move::EKind::Rapid || move.z > 1.0 - 1e-6) continue;
            ++cutting;
            EXPECT_NEAR(std::hypot(move.x - arc->cx, move.y - arc->cy), 1.0, 1e-3)
                << move.x << ", " << move.y << ", " << move.z;
        }
        EXPECT_GT(cutting, 0U);
    }

    const CToolPathJobOutcome alone = RunJob("tiny-circle-in-group", [&](CMirvexDoc& changed) {
        CGroupCut& members = group(changed);
        CACutPosition large(1);
        large.front().Cut = members.GetMembers().back();
        members.RemoveChildren(large, true);
    });
    EXPECT_TRUE(alone.Files.empty());
    EXPECT_EQ(GeneralErrors(alone), std::vector<std::string>{GetResourceString(1340)});
    EXPECT_EQ(TitledWarnings(alone), named) << Describe(alone.Results);
}

// A job whose only cut is refused for its numbers (the reported pocket cut 11 inches deep takes
// more depth steps than a cut may take) says why no program was written, not that the cuts give
// no tool path.
TEST_F(ReproducedEdge, AJobWhoseOnlyCutIsRefusedSaysWhy)
{
    const CToolPathJobOutcome outcome = RunJob("pocket-10000-fine-steps", FinalDepth(11.0));
    EXPECT_TRUE(outcome.Files.empty());
    const std::vector<std::string> errors = FirstCutMessages(outcome, true);
    ASSERT_EQ(errors.size(), 1U) << Describe(outcome.Results);
    EXPECT_TRUE(errors.front().starts_with("The cut would take 11000 passes")) << errors.front();
    EXPECT_EQ(GeneralErrors(outcome), std::vector<std::string>{GetResourceString(1251)});
}

// Three tools, each cutting a circle, the second one's circle too small to be one (radius 0.005
// inch): one file per tool once stopped the program while writing. It writes a part for each of
// the two tools that cut, byte for byte as the job without the small circle writes them, with the
// tool changer and without, names the small circle, and leaves nothing else.
TEST_F(ReproducedEdge, OneFilePerToolLeavesOutAToolThatCutsNothing)
{
    const std::vector<std::string> parts = {"program (Part 1 of 2).nc", "program (Part 2 of 2).nc"};
    const std::vector<std::string> tooSmall{TooSmall(RadiusOf("0.005 in"))};
    for (const bool changer : {false, true}) {
        SCOPED_TRACE(changer ? "tool changer" : "no tool changer");
        const auto perTool = [changer](CToolPathOptions& options) {
            options.Dialect = EProgramDialect::GCode;
            options.SeparateFiles = true;
            options.ToolChanger = changer;
        };
        const CToolPathJobOutcome outcome =
            RunJob("split-third-tool-cuts-nothing", {},
                   static_cast<std::size_t>(CToolPather::MAX_CUT_MOVES), perTool);
        ASSERT_EQ(outcome.Files.size(), parts.size()) << Describe(outcome.Results);
        EXPECT_EQ(folder.ListNames(), parts[0] + " " + parts[1]);
        std::vector<std::string> programs;
        for (std::size_t f = 0; f < parts.size(); ++f) {
            EXPECT_EQ(outcome.Files[f], folder / parts[f]);
            programs.push_back(ReadFileText(outcome.Files[f]));
            EXPECT_TRUE(AcceptedByRs274(programs.back(), {1, 2, 3}));
        }
        std::size_t named = 0;
        for (const CResultWMessages& result : outcome.Results)
            named += result.GetWarnings() == tooSmall ? 1 : 0;
        EXPECT_EQ(named, 1U) << Describe(outcome.Results);

        const CToolPathJobOutcome without = RunJob(
            "split-third-tool-cuts-nothing",
            [](CMirvexDoc& changed) {
                changed.RemoveCut(*std::next(changed.GetCutList().begin()));
            },
            static_cast<std::size_t>(CToolPather::MAX_CUT_MOVES), perTool);
        ASSERT_EQ(without.Files.size(), parts.size()) << Describe(without.Results);
        for (std::size_t f = 0; f < parts.size(); ++f)
            EXPECT_EQ(ReadFileText(without.Files[f]), programs[f]) << parts[f];
        EXPECT_EQ(folder.ListNames(), parts[0] + " " + parts[1]);
    }
}

// The reported grid of 1,500 by 1,500 holes 0.03 inch apart, cut round by a 1/8 inch tool, ended
// the program in std::bad_alloc while its job was prepared, before any cut was made: every hole
// had a polygon and a representation of its own. Held as its pattern, a grid of millions of holes
// is prepared in well under a megabyte, plunged or cut round, up to the largest the layout allows,
// and one of more holes than a cut may take is refused by name in holes, not in depths of cut and
// stepovers, which do not make its moves.
TEST_F(ReproducedEdge, AGridOfMillionsOfHolesIsPreparedAsItsPatternAndRefusedInHoles)
{
    const struct
    {
        int side;
        bool round;
        // Empty: the job is not run (a million plunged holes are made, which takes its time).
        std::string refused;
    } cases[] = {
        {1500, true, "The cut would drill 2250000 holes, more than the "},
        {1000, true, "The cut would drill 1000000 holes, more than the "},
        {5000, true, "The cut would drill 25000000 holes, more than the "},
        {5000, false, "The cut would drill 25000000 holes, more than the "},
        {1000, false, ""},
    };
    const fs::path data = fs::path(MIRVEX_TEST_DATA_DIR) / "document";
    ASSERT_TRUE(services->toolLibrary.Load(data / "drill-grid-million-holes.tools").Succeeded());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << (c.round ? " round" : " plunged"));
        ASSERT_TRUE(document.OnOpenDocument(data / "drill-grid-million-holes.MirvexPart"));
        auto* drill = dynamic_cast<CDrillCut*>(document.GetCutList().front()->GetCut());
        ASSERT_NE(drill, nullptr);
        DrillCutData::COptions options = drill->GetOptions();
        options.Grid.SetColumnCount(c.side);
        options.Grid.SetRowCount(c.side);
        options.UseSpecified = c.round;
        drill->SetOptions(options);
        EXPECT_FALSE(drill->GetBoundingRect().GetAxisAlignedRect().GetWidth() <= 0);

        CToolPathOptions job;
        job.SetDefaults(CMillMachineConfiguration());
        job.FileName = folder / "program.nc";
        job.Units = ELengthUnit::Inches;
        const std::size_t before = AllocatedBytes();
        const CToolPathJobInput input =
            PrepareToolPathJob(document, job, GetToolPatherLibraries(*services));
        EXPECT_LT(AllocatedBytes() - before, std::size_t{1} << 20);
        if (c.refused.empty()) continue;

        const CToolPathJobOutcome outcome = RunToolPathJob(input, CCancelToken());
        EXPECT_TRUE(outcome.Files.empty());
        EXPECT_EQ(GeneralErrors(outcome), std::vector<std::string>{GetResourceString(1251)})
            << Describe(outcome.Results);
        ASSERT_EQ(outcome.Results.size(), 2U) << Describe(outcome.Results);
        EXPECT_EQ(outcome.Results[1].GetTitle(), GetResourceString(474) + " drill");
        ASSERT_EQ(outcome.Results[1].GetErrors().size(), 1U) << Describe(outcome.Results);
        EXPECT_TRUE(outcome.Results[1].GetErrors().front().starts_with(c.refused))
            << outcome.Results[1].GetErrors().front();
    }
}

// The reported grid of 560 by 560 holes of the tool's size, 0.082 inch apart, pecked a quarter
// inch deep: its holes all fit within the moves one cut may take, but the room their runs kept
// beyond their points, counted after the last hole, passed the limit, and the cut was refused as
// though a hole had been left unmade. The program is written with every hole pecked to its depth.
// Its nine million lines take the interpreter longer than the judge allows, so the judge reads
// the program of the same part with a corner of its grid (40 by 40 holes).
TEST_F(ReproducedEdge, APeckedGridWhoseHolesAllFitIsWritten)
{
    const auto gcode = [](CToolPathOptions& options) { options.Dialect = EProgramDialect::GCode; };
    const auto limit = static_cast<std::size_t>(CToolPather::MAX_CUT_MOVES);
    const CToolPathJobOutcome outcome =
        RunJob("drill-grid-stopped-after-its-last-hole", {}, limit, gcode);
    ASSERT_EQ(outcome.Files.size(), 1U) << Describe(outcome.Results);
    for (const CResultWMessages& result : outcome.Results)
        EXPECT_TRUE(result.GetErrors().empty()) << Describe(outcome.Results);
    // Each hole's last peck feeds down to its final depth, a quarter inch into the inch-thick part.
    std::ifstream program(outcome.Files.front());
    std::size_t deepest = 0;
    for (std::string line; std::getline(program, line);) {
        if (line.ends_with('\r')) line.pop_back();
        deepest += line.starts_with("G01 ") && line.ends_with(" Z0.750") ? 1 : 0;
    }
    EXPECT_EQ(deepest, 560U * 560U);

    const CToolPathJobOutcome corner = RunJob(
        "drill-grid-stopped-after-its-last-hole",
        [](CMirvexDoc& changed) {
            auto& drill = dynamic_cast<CDrillCut&>(*changed.GetCutList().front()->GetCut());
            DrillCutData::COptions options = drill.GetOptions();
            options.Grid.SetColumnCount(40);
            options.Grid.SetRowCount(40);
            drill.SetOptions(options);
        },
        limit, gcode);
    ASSERT_EQ(corner.Files.size(), 1U) << Describe(corner.Results);
    EXPECT_TRUE(AcceptedByRs274(ReadFileText(corner.Files.front()), {1}));
}

// A pattern refused for passing the limit as its holes are made says how many it made: fewer than
// it has, plunged or cut round, pecked or plunged in one, at the smallest limits and at every limit
// just below the least that makes it whole, where the last hole and what the holes keep beside
// their points meet the limit.
TEST_F(ReproducedEdge, APatternRefusedInHolesMadeFewerThanItHas)
{
    constexpr int kSide = 2;
    // More moves than the runs of the pattern keep beyond their points.
    constexpr std::size_t kWindow = 256;
    const std::string holes = std::to_string(kSide * kSide);
    // The texts the refusal may give: each number of holes made below the pattern's.
    std::vector<std::string> fewer;
    for (int made = 0; made < kSide * kSide; ++made)
        fewer.push_back(GetResourceStringWithArguments(1351, {holes, std::to_string(made)}));
    for (const bool round : {false, true}) {
        for (const int plunge :
             {CMillToolGeometry::PLUNGE_CHIP_CLEAR, CMillToolGeometry::PLUNGE_SIMPLE}) {
            SCOPED_TRACE(testing::Message() << (round ? "round " : "plunged ") << plunge);
            const auto pattern = [round, plunge](CMirvexDoc& changed) {
                auto& drill = dynamic_cast<CDrillCut&>(*changed.GetCutList().front()->GetCut());
                DrillCutData::COptions options = drill.GetOptions();
                options.Grid.SetColumnCount(kSide);
                options.Grid.SetRowCount(kSide);
                options.UseSpecified = round;
                drill.SetOptions(options);
                CCutToolPathConfig config = drill.GetToolPathConfig();
                config.SetPlungeType(plunge);
                drill.SetToolPathConfig(config, false);
            };
            // Whether the job makes the pattern within the limit; a refusal must say fewer holes.
            const auto makes = [&](std::size_t limit) {
                const CToolPathJobOutcome outcome =
                    RunJob("drill-grid-stopped-after-its-last-hole", pattern, limit);
                if (!outcome.Files.empty()) return true;
                const auto cut = std::find_if(
                    outcome.Results.begin(), outcome.Results.end(), [](const auto& result) {
                        return result.GetTitle() == GetResourceString(474) + " drill";
                    });
                const std::vector<std::string> errors =
                    cut == outcome.Results.end() ? std::vector<std::string>{} : cut->GetErrors();
                EXPECT_EQ(errors.size(), 1U) << "at a limit of " << limit << "\n"
                                             << Describe(outcome.Results);
                if (!errors.empty()) {
                    EXPECT_NE(std::find(fewer.begin(), fewer.end(), errors.front()), fewer.end())
                        << "at a limit of " << limit << ": " << errors.front();
                }
                return false;
            };
            // The least limit that makes it whole, found by halving.
            std::size_t refused = 0;
            std::size_t whole = static_cast<std::size_t>(CToolPather::MAX_CUT_MOVES);
            while (whole - refused > 1) {
                const std::size_t middle = refused + (whole - refused) / 2;
                (makes(middle) ? whole : refused) = middle;
            }
            for (std::size_t limit = 1; limit < std::min(whole, kWindow); ++limit)
                EXPECT_FALSE(makes(limit));
            for (std::size_t limit = whole > kWindow ? whole - kWindow : 1; limit < whole; ++limit)
                EXPECT_FALSE(makes(limit)) << limit;
        }
    }
}

// ---- counts as the user reads them
// ---------------------------------------------------------------

// The text with every whole number in it (no part of a decimal) grouped as a locale of that
// separator groups counts.
std::string Grouped(const std::string& text, const std::string& separator)
{
    const auto digit = [&text](std::size_t i) {
        return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    };
    std::string grouped;
    for (std::size_t i = 0; i < text.size();) {
        if (!digit(i)) {
            grouped += text[i++];
            continue;
        }
        std::size_t end = i;
        while (digit(end))
            ++end;
        const bool decimal = (i > 0 && text[i - 1] == '.') || (text[end] == '.' && digit(end + 1));
        const std::string digits = text.substr(i, end - i);
        grouped += decimal ? digits : CTestCountFormat(separator).Format(std::stoull(digits));
        i = end;
    }
    return grouped;
}

// The counts in the job's messages are written as the user's locale writes counts, grouped
// ("1,000,000" in English, "1.000.000" in German): the holes of a pattern refused at once and as
// they are made, the depth steps, the moves counted before and the limit they are stopped at.
// The program a job writes keeps its numbers as ever.
TEST_F(ReproducedEdge, TheCountsOfTheJobsMessagesAreGroupedAsTheUserReadsThem)
{
    const auto grid = [](int side, bool round) {
        return [side, round](CMirvexDoc& changed) {
            auto& drill = dynamic_cast<CDrillCut&>(*changed.GetCutList().front()->GetCut());
            DrillCutData::COptions options = drill.GetOptions();
            options.Grid.SetColumnCount(side);
            options.Grid.SetRowCount(side);
            options.UseSpecified = round;
            drill.SetOptions(options);
        };
    };
    const auto limit = static_cast<std::size_t>(CToolPather::MAX_CUT_MOVES);
    const struct
    {
        const char* name;
        const char* part;
        std::function<void(CMirvexDoc&)> change;
        std::size_t limit;
    } cases[] = {
        {"holes refused at once", "drill-grid-million-holes", grid(1000, true), limit},
        {"holes refused as they are made", "drill-grid-stopped-after-its-last-hole", {}, 123'456},
        {"depth steps", "pocket-10000-fine-steps", FinalDepth(11.0), limit},
        {"moves counted before", "pocket-10000-fine-steps", FinalDepth(10.0), limit},
        {"moves past the limit", "pocket-10000-fine-steps", FinalDepth(1.0), 12'345},
    };
    const auto gcode = [](CToolPathOptions& options) { options.Dialect = EProgramDialect::GCode; };
    const auto errors = [](const CToolPathJobOutcome& outcome) {
        std::vector<std::string> all;
        for (const CResultWMessages& result : outcome.Results)
            all.insert(all.end(), result.GetErrors().begin(), result.GetErrors().end());
        return all;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services->countFormat = std::make_shared<CTestCountFormat>();
        const std::vector<std::string> plain = errors(RunJob(c.part, c.change, c.limit));
        ASSERT_FALSE(plain.empty());
        for (const std::string separator : {",", "."}) {
            SCOPED_TRACE(separator);
            services->countFormat = std::make_shared<CTestCountFormat>(separator);
            std::vector<std::string> expected;
            for (const std::string& error : plain)
                expected.push_back(Grouped(error, separator));
            EXPECT_NE(expected, plain) << "a count of four digits or more to group";
            EXPECT_EQ(errors(RunJob(c.part, c.change, c.limit)), expected);
        }
    }

    std::vector<std::string> programs;
    for (const std::string separator : {"", ",", "."}) {
        services->countFormat = std::make_shared<CTestCountFormat>(separator);
        const CToolPathJobOutcome outcome =
            RunJob("drill-grid-stopped-after-its-last-hole", grid(40, false), limit, gcode);
        ASSERT_EQ(outcome.Files.size(), 1U) << Describe(outcome.Results);
        programs.push_back(ReadFileText(outcome.Files.front()));
    }
    EXPECT_NE(programs.front().find("18000"), std::string::npos) << "numbers past a thousand";
    EXPECT_EQ(programs[1], programs[0]);
    EXPECT_EQ(programs[2], programs[0]);
}

}  // namespace
}  // namespace DOCUMENT_TEST
