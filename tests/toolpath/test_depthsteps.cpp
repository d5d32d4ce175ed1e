// The bounds on what one cut may make. Every layer, peck or lap of a ramp is a copy of the cut's
// path, so a cut whose depths would take more steps than a job can hold (a final depth of a
// million, a start a million above the part) is refused by an error before any step is made, on
// every road; a deep cut within the bound is cut as asked. Within the steps, the passes across
// each layer are bounded too: a cut that would make more moves of the tool than a job can hold
// (a pocket of a fine width of cut, many layers deep) is refused the same way, while the large
// cuts of real parts are made.
//
// The refusal must come before anything of the cut is made: a generation cancelled from the start
// still names it, so that these tests never build the steps they refuse.
#include "allocationcount.h"
#include "cuts/cutrepresentation.h"
#include "generationfixture.h"
#include "support/testservices.h"
#include "toolpath/adjustmentsurface.h"
#include "toolpath/movemeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kOn = CCutToolPathConfig::LOCATION_ON_LINE;
constexpr int kInside = CCutToolPathConfig::LOCATION_INSIDE;

constexpr const char* kRefusedStart = "The cut would take ";
constexpr const char* kTooManyMovesStart = "The cut would take at least ";

// The shape of one road, cut with the configuration.
using CRoadShape =
    std::function<std::shared_ptr<const CCutRepresentationBase>(const CCutToolPathConfig&)>;

struct CRoad
{
    const char* name;
    CRoadShape shape;
    // Cut down in layers of the tool's depth of cut; a drill plunges each hole in one.
    bool layered = true;
};

std::shared_ptr<const CCutRepresentationBase> ClosedProfile(const CCutToolPathConfig& config)
{
    return CGenerationWorld::Profile(config, Rectangle(-1, -1, 1, 1), true);
}

std::shared_ptr<const CCutRepresentationBase> OpenLine(const CCutToolPathConfig& config)
{
    return CGenerationWorld::Profile(config, CDPoint2DArray{{-1, 0}, {0, 0.5}, {1, 0}}, false);
}

std::shared_ptr<const CCutRepresentationBase> Pocket(CCutToolPathConfig config, EPocketType type)
{
    config.SetLocationType(kInside);
    return CGenerationWorld::Pocket(config, type, Rectangle(-0.5, -0.5, 0.5, 0.5));
}

std::shared_ptr<const CCutRepresentationBase> Circle(const CCutToolPathConfig& config)
{
    auto rep = std::make_shared<CCutCircleRep>(config, "Circle");
    rep->Circle = CDCircle(CDPoint2D(0, 0), 1.0);
    return rep;
}

std::shared_ptr<const CCutRepresentationBase> Holes(const CCutToolPathConfig& config)
{
    auto rep = std::make_shared<CCutSingularPointRep>(config, "Holes");
    rep->Points = {{0, 0}, {1, 0.5}};
    return rep;
}

const std::vector<CRoad> kRoads{
    {"a closed profile", &ClosedProfile},
    {"an open line", &OpenLine},
    {"a contour pocket",
     [](const CCutToolPathConfig& config) { return Pocket(config, EPocketType::Contour); }},
    {"a zig-zag pocket",
     [](const CCutToolPathConfig& config) { return Pocket(config, EPocketType::ZigZag); }},
    {"a circle", &Circle},
    {"drill holes", &Holes, false},
};

// The refusals among the cut messages.
std::vector<std::string> Refusals(CToolPather& pather)
{
    std::vector<std::string> refusals;
    for (const std::string& error : pather.GetCutMessages().GetErrors())
        if (error.starts_with(kRefusedStart)) refusals.push_back(error);
    return refusals;
}

struct CDepths
{
    const char* name;
    double finish;
    double start;
    int plungeType;
};

TEST(DepthSteps, ACutOfMoreStepsThanAJobHoldsIsRefusedBeforeAnyIsMade)
{
    // The tool (0.25 inch) steps down 0.1 inch, pecks 0.05 inch at a time.
    const double pastTheBound = (CToolPather::MAX_DEPTH_STEPS + 1) * 0.1;
    const CDepths depths[] = {
        {"a final depth of a million", 1e6, 0.0, CMillToolGeometry::PLUNGE_SIMPLE},
        {"a start a million above the part", 0.5, -1e6, CMillToolGeometry::PLUNGE_SIMPLE},
        {"ramped down a million", 1e6, 0.0, CMillToolGeometry::PLUNGE_RAMP},
        {"pecked down a million", 1e6, 0.0, CMillToolGeometry::PLUNGE_CHIP_CLEAR},
        {"one step past the bound", pastTheBound, 0.0, CMillToolGeometry::PLUNGE_SIMPLE},
    };
    CGenerationWorld world;
    CCancelSource cancelled;
    cancelled.Cancel();
    for (const CRoad& road : kRoads) {
        SCOPED_TRACE(road.name);
        for (const CDepths& c : depths) {
            SCOPED_TRACE(c.name);
            CCutToolPathConfig config = world.Config(kOn, c.finish, c.start);
            config.SetPlungeType(c.plungeType);
            const auto rep = road.shape(config);
            if (!road.layered && c.plungeType == CMillToolGeometry::PLUNGE_SIMPLE) {
                // One straight plunge a hole, however deep.
                EXPECT_FALSE(world.Generate(rep).empty());
                EXPECT_TRUE(Refusals(*world.pather).empty());
                continue;
            }
            // Nothing of the cut is made before it is judged.
            EXPECT_TRUE(world.Generate(rep, cancelled.GetToken()).empty());
            ASSERT_EQ(Refusals(*world.pather).size(), 1U)
                << testing::PrintToString(world.pather->GetCutMessages().GetErrors());

            EXPECT_TRUE(world.Generate(rep).empty());
            EXPECT_EQ(world.pather->GetCutMessages().GetErrors(), Refusals(*world.pather));
            EXPECT_EQ(Refusals(*world.pather).size(), 1U);
        }
    }

    // The refusal names the steps, the depths and the bound.
    static_cast<void>(world.Generate(ClosedProfile(world.Config(kOn, pastTheBound))));
    EXPECT_EQ(Refusals(*world.pather),
              std::vector<std::string>{
                  "The cut would take 10001 passes to go from a depth of 0.000 in to 1000.100 in, "
                  "more than the 10000 one cut may take: check its start and final depths and its "
                  "tool's depth of cut.  The cut was skipped."});
}

TEST(DepthSteps, ACutAsDeepAsTheBoundAllowsIsCut)
{
    // Steps of 0.0006 inch, just above the finest the generator takes, down 6 inches: as many
    // passes as one cut may take, with a tool long enough to reach.
    CGenerationTool fine;
    fine.slotDOC = fine.slotFinishDOC = fine.edgeDOC = 0.24;
    const double deepest = CToolPather::MAX_DEPTH_STEPS * 0.0006;
    CGenerationWorld world(fine);
    world.tools = CMillToolLibrary();
    CMillToolConfiguration tool = CGenerationWorld::MakeTool(fine);
    tool.GetGeometry().SetFreeLength(10.0);
    tool.GetGeometry().SetCuttingLength(8.0);
    world.tools.AddTool(tool);
    world.pather = world.MakePather();
    for (const CRoadShape& shape : {CRoadShape(&ClosedProfile), CRoadShape(&OpenLine)}) {
        const auto groups = world.Generate(shape(world.Config(kOn, deepest)));
        EXPECT_TRUE(world.pather->GetCutMessages().GetErrors().empty())
            << testing::PrintToString(world.pather->GetCutMessages().GetErrors());
        std::vector<double> levels;
        for (const CToolPathPoint& point : AllPoints(groups))
            levels.push_back(point.z);
        std::sort(levels.begin(), levels.end());
        levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
        ASSERT_FALSE(levels.empty());
        EXPECT_DOUBLE_EQ(levels.back(), deepest);
        EXPECT_GE(levels.size(), static_cast<std::size_t>(CToolPather::MAX_DEPTH_STEPS));
    }

    // A drag tool scratches in one pass, however deep it is set.
    CGenerationTool drag;
    drag.endType = CMillToolGeometry::END_DRAG;
    CGenerationWorld scratching(drag);
    EXPECT_FALSE(scratching.Generate(ClosedProfile(scratching.Config(kOn, 1e6))).empty());
    EXPECT_TRUE(Refusals(*scratching.pather).empty());
}

// The refusals among the cut messages that name the moves of the tool.
std::vector<std::string> MoveRefusals(CToolPather& pather)
{
    std::vector<std::string> refusals;
    for (const std::string& error : pather.GetCutMessages().GetErrors())
        if (error.starts_with(kTooManyMovesStart)) refusals.push_back(error);
    return refusals;
}

// A fine tool (0.02 inch) whose depth and width of cut are 5 % (0.001 inch): 10 inches deep is
// exactly as many depth steps as a cut may take, so only the passes across each layer tell the
// cuts below from a cut a job can hold.
CGenerationTool FineTool()
{
    CGenerationTool fine;
    fine.diameter = 0.02;
    fine.slotDOC = fine.slotFinishDOC = fine.edgeDOC = 5.0;
    fine.slotWOC = fine.edgeWOC = 5.0;
    fine.stepover = 0.001;
    return fine;
}

std::shared_ptr<const CCutRepresentationBase> Disc(CCutToolPathConfig config, double radius)
{
    config.SetFilled(true);
    config.SetUseConnectedPaths(true);
    auto rep = std::make_shared<CCutCircleRep>(config, "Disc");
    rep->Circle = CDCircle(CDPoint2D(0, 0), radius);
    return rep;
}

TEST(CutSize, ACutOfMoreMovesThanAJobHoldsIsRefusedBeforeAnyIsMade)
{
    const double deep = CToolPather::MAX_DEPTH_STEPS * 0.001;
    // A star of a thousand spikes: no point of it is straight on.
    CDPoint2DArray star;
    for (int i = 0; i < 2000; ++i) {
        const double radius = i % 2 == 0 ? 1.0 : 0.9;
        star.push_back({radius * std::cos(i * 0.00314159), radius * std::sin(i * 0.00314159)});
    }
    CDPoint2DArray holes;
    for (int i = 0; i < 2000; ++i)
        holes.push_back({-2.0 + i * 0.002, 0.0});
    const struct
    {
        const char* name;
        std::function<std::shared_ptr<const CCutRepresentationBase>(CCutToolPathConfig)> shape;
    } cases[] = {
        {"a zig-zag pocket of a circle 3 inches in radius",
         [](CCutToolPathConfig config) {
             config.SetPocketType(EPocketType::ZigZag);
             return Disc(config, 3.0);
         }},
        {"a contour pocket of the same circle",
         [](CCutToolPathConfig config) {
             config.SetPocketType(EPocketType::Contour);
             return Disc(config, 3.0);
         }},
        {"the rings of the same circle",
         [](CCutToolPathConfig config) {
             config.SetPocketType(EPocketType::Contour);
             config.SetUseConnectedPaths(false);
             config.SetUseStepover(true);
             config.SetStepover(0.001);
             config.SetFilled(true);
             auto rep = std::make_shared<CCutCircleRep>(config, "Rings");
             rep->Circle = CDCircle(CDPoint2D(0, 0), 3.0);
             return std::shared_ptr<const CCutRepresentationBase>(rep);
         }},
        {"a profile of a star of two thousand points",
         [&star](const CCutToolPathConfig& config) {
             return std::shared_ptr<const CCutRepresentationBase>(
                 CGenerationWorld::Profile(config, star, true));
         }},
        {"two thousand holes pecked",
         [&holes](CCutToolPathConfig config) {
             config.SetPlungeType(CMillToolGeometry::PLUNGE_CHIP_CLEAR);
             auto rep = std::make_shared<CCutSingularPointRep>(config, "Holes");
             rep->Points = holes;
             return std::shared_ptr<const CCutRepresentationBase>(rep);
         }},
    };
    CGenerationWorld world(FineTool());
    CCancelSource cancelled;
    cancelled.Cancel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rep = c.shape(world.Config(kOn, deep));
        EXPECT_GT(world.pather->EstimateMoves(*rep, true), CToolPather::MAX_CUT_MOVES);
        // Nothing of the cut is made before it is judged, and within the depth steps it is the
        // moves that refuse it.
        EXPECT_TRUE(world.Generate(rep, cancelled.GetToken()).empty());
        EXPECT_TRUE(Refusals(*world.pather).size() == MoveRefusals(*world.pather).size());
        ASSERT_EQ(MoveRefusals(*world.pather).size(), 1U)
            << testing::PrintToString(world.pather->GetCutMessages().GetErrors());
        EXPECT_TRUE(world.pather->CutErrorsRefusePassesOnly());
    }

    // The refusal names the moves and the bound; the reported pocket takes 30 times the bound.
    static_cast<void>(
        world.Generate(cases[0].shape(world.Config(kOn, deep)), cancelled.GetToken()));
    const std::string refusal = MoveRefusals(*world.pather).at(0);
    EXPECT_TRUE(refusal.ends_with(" moves of the tool, more than the 10000000 one cut may take: "
                                  "check its depths and its tool's depth of cut, width of cut and "
                                  "stepover.  The cut was skipped."))
        << refusal;
}

// The same check sees the tool that cuts: on an adjustment surface a pocket is cut with the ball
// end mill that stands in for its flat one, whose depth and width of cut count, and whose runs
// are divided to follow the surface.
TEST(CutSize, APocketOnASurfaceIsJudgedWithTheBallEndThatCutsIt)
{
    auto hemisphere = std::make_shared<CAdjustmentSurface>();
    ASSERT_TRUE(hemisphere->SetHemisphere(4.0).Succeeded());
    const std::shared_ptr<const CAdjustmentSurface> surface = hemisphere;
    const struct
    {
        const char* name;
        double ballDOC;  // per cent of the quarter inch
        double ballWOC;
        double depth;
        const char* refusal;
    } cases[] = {
        {"the ball's depth of cut takes more depth steps", 0.25, 10.0, 7.0, kRefusedStart},
        {"the ball's widths and depths of cut take more moves", 1.0, 0.5, 1.5, kTooManyMovesStart},
    };
    CCancelSource cancelled;
    cancelled.Cancel();
    for (const auto& c : cases) {
        for (const EPocketType kind : {EPocketType::Contour, EPocketType::ZigZag}) {
            SCOPED_TRACE(std::string(c.name) +
                         (kind == EPocketType::Contour ? ", contour" : ", zig-zag"));
            CGenerationWorld world;
            CGenerationTool ballTool;
            ballTool.endType = CMillToolGeometry::END_BALL;
            ballTool.slotDOC = ballTool.slotFinishDOC = ballTool.edgeDOC = c.ballDOC;
            ballTool.slotWOC = ballTool.edgeWOC = c.ballWOC;
            CMillToolConfiguration ball = CGenerationWorld::MakeTool(ballTool);
            ball.GetGeneralInfo().SetToolID("2");
            ball.GetGeneralInfo().SetToolNumber("2");
            ball.GetGeneralInfo().SetDescription("Ball tool");
            ball.GetGeometry().SetFreeLength(10.0);
            world.tools.AddTool(ball);
            const CScopedTestServices services;
            services->toolLibrary = world.tools;
            CCutToolPathConfig config = world.Config(CCutToolPathConfig::LOCATION_INSIDE, c.depth);
            config.SetFilled(true);
            config.SetPocketType(kind);
            auto rep = CGenerationWorld::Profile(config, Rectangle(-1, -1, 1, 1), true);
            rep->Polygons.front().SetClosedFilled(true, true);

            // The flat tool alone takes neither.
            world.pather = world.MakePather();
            EXPECT_TRUE(world.Generate(rep, cancelled.GetToken()).empty());
            EXPECT_TRUE(world.pather->GetCutMessages().GetErrors().empty());

            world.pather = world.MakePather(surface);
            EXPECT_TRUE(world.Generate(rep, cancelled.GetToken()).empty());
            const std::vector<std::string>& errors = world.pather->GetCutMessages().GetErrors();
            ASSERT_EQ(errors.size(), 1U) << testing::PrintToString(errors);
            EXPECT_TRUE(errors.front().starts_with(c.refusal)) << errors.front();
        }
    }
}

// Large cuts of real parts are well within the bound: a 24 by 48 inch sheet pocketed 3/4 inch
// deep with a 1/8 inch end mill (widths of cut of 40 %, depths of 50 %), either kind, with a
// finish pass, and its outline cut round.
TEST(CutSize, ASheetPocketedWithAnEighthInchToolIsMade)
{
    CGenerationTool eighth;
    eighth.diameter = 0.125;
    eighth.slotDOC = eighth.slotFinishDOC = eighth.edgeDOC = 50.0;
    eighth.slotWOC = eighth.edgeWOC = 40.0;
    eighth.useFinish = true;
    eighth.plungeType = CMillToolGeometry::PLUNGE_CHIP_CLEAR;
    CGenerationWorld world(eighth);
    const CDPoint2DArray sheet = Rectangle(-24, -12, 24, 12);
    for (const EPocketType kind : {EPocketType::Contour, EPocketType::ZigZag}) {
        SCOPED_TRACE(kind == EPocketType::Contour ? "contour" : "zig-zag");
        CCutToolPathConfig config = world.Config(CCutToolPathConfig::LOCATION_INSIDE, 0.75);
        config.SetFilled(true);
        config.SetPocketType(kind);
        auto rep = CGenerationWorld::Profile(config, sheet, true);
        rep->Polygons.front().SetClosedFilled(true, true);
        const double estimate = world.pather->EstimateMoves(*rep, true);
        EXPECT_LT(estimate, CToolPather::MAX_CUT_MOVES / 10);
        const auto groups = world.Generate(rep);
        EXPECT_TRUE(world.pather->GetCutMessages().GetErrors().empty())
            << testing::PrintToString(world.pather->GetCutMessages().GetErrors());
        const double moves = static_cast<double>(AllPoints(groups).size());
        EXPECT_GT(moves, 0.0);
        EXPECT_LE(estimate, moves) << "the count before is never above what is made";
    }
}

// ---- the moves counted as they are made -----------------------------------------------------

constexpr const char* kPastLimitStart = "The cut takes more than the ";

// The errors of the cut that say it made more moves than it may.
std::vector<std::string> PastLimit(CToolPather& pather)
{
    std::vector<std::string> refusals;
    for (const std::string& error : pather.GetCutMessages().GetErrors())
        if (error.starts_with(kPastLimitStart)) refusals.push_back(error);
    return refusals;
}

struct CCountedCut
{
    const char* name;
    CGenerationTool tool;
    std::function<std::shared_ptr<const CCutRepresentationBase>(const CGenerationWorld&)> shape;
    // The surface the runs are lifted onto, where there is one.
    bool onSurface = false;
};

CGenerationTool Tool(int plungeType, bool useFinish = false,
                     int endType = CMillToolGeometry::END_FLAT)
{
    CGenerationTool tool;
    tool.plungeType = plungeType;
    tool.useFinish = useFinish;
    tool.endType = endType;
    tool.rampAngle = 10;
    return tool;
}

// A tool whose finish passes are narrower than its roughing ones.
CGenerationTool FinishOfItsOwn(int plungeType, int endType = CMillToolGeometry::END_FLAT)
{
    CGenerationTool tool = Tool(plungeType, true, endType);
    tool.slotFinishWOC = 30.0;
    return tool;
}

std::shared_ptr<const CCutRepresentationBase> WithTabs(CCutToolPathConfig config, int type)
{
    config.SetUseTabs(true, true);
    CToolPathTabHolders& tabs = config.GetTabHolders();
    tabs.SetHeight(0.25);
    tabs.SetLength(0.3);
    tabs.SetType(type);
    for (const double position : {10.0, 35.0, 60.0, 85.0})
        tabs.AddPosition(0, 0, position);
    return CGenerationWorld::Profile(config, Rectangle(-1.5, -1, 1.5, 1), true);
}

std::shared_ptr<const CCutRepresentationBase> Round(CCutToolPathConfig config, bool filled,
                                                    double radius = 1.0)
{
    config.SetFilled(filled);
    config.SetUseConnectedPaths(true);
    auto rep = std::make_shared<CCutCircleRep>(config, "Circle");
    rep->Circle = CDCircle(CDPoint2D(0, 0), radius);
    return rep;
}

// Every road, with each kind of entry, tabs, finish and edge passes and the projection onto a
// surface, so that every place that puts points into a run is passed through.
std::vector<CCountedCut> CountedCuts()
{
    constexpr int kSimple = CMillToolGeometry::PLUNGE_SIMPLE;
    constexpr int kRamp = CMillToolGeometry::PLUNGE_RAMP;
    constexpr int kPecks = CMillToolGeometry::PLUNGE_CHIP_CLEAR;
    const CDPoint2DArray square = Rectangle(-1, -1, 1, 1);
    return {
        {"a closed profile on its line", Tool(kSimple),
         [](const CGenerationWorld& w) { return ClosedProfile(w.Config(kOn, 0.75)); }},
        {"a closed profile inside, ramped down as a helix", Tool(kRamp),
         [](const CGenerationWorld& w) { return ClosedProfile(w.Config(kInside, 0.75)); }},
        {"a closed profile pecked down in layers", Tool(kPecks, true),
         [](const CGenerationWorld& w) { return ClosedProfile(w.Config(kInside, 0.75)); }},
        {"an open line ramped, with a finish pass", Tool(kRamp, true),
         [](const CGenerationWorld& w) { return OpenLine(w.Config(kOn, 0.75)); }},
        {"flat holding tabs", Tool(kSimple),
         [](const CGenerationWorld& w) { return WithTabs(w.Config(kOn, 0.75), 0); }},
        {"ramped holding tabs with a finish pass", Tool(kRamp, true),
         [](const CGenerationWorld& w) { return WithTabs(w.Config(kOn, 0.75), 1); }},
        {"a contour pocket with a finish pass", Tool(kRamp, true),
         [square](const CGenerationWorld& w) {
             return CGenerationWorld::Pocket(w.Config(kInside, 0.75), EPocketType::Contour, square);
         }},
        {"a contour pocket whose finish pass has a width of its own", FinishOfItsOwn(kSimple),
         [square](const CGenerationWorld& w) {
             return CGenerationWorld::Pocket(w.Config(kInside, 0.75), EPocketType::Contour, square);
         }},
        {"a contour pocket without a finish pass", Tool(kSimple),
         [square](const CGenerationWorld& w) {
             return CGenerationWorld::Pocket(w.Config(kInside, 0.75), EPocketType::Contour, square);
         }},
        {"a contour pocket of separate rings", Tool(kPecks),
         [square](const CGenerationWorld& w) {
             CCutToolPathConfig config = w.Config(kInside, 0.75);
             config.SetUseConnectedPaths(false);
             config.SetUseStepover(true);
             config.SetStepover(0.3);
             return CGenerationWorld::Pocket(config, EPocketType::Contour, square);
         }},
        {"a zig-zag pocket with its boundary and an extra edge pass", Tool(kRamp, true),
         [square](const CGenerationWorld& w) {
             CCutToolPathConfig config = w.Config(kInside, 0.75);
             config.SetZigZagBoundary(true);
             config.SetExtraEdgeFinishPass(true);
             return CGenerationWorld::Pocket(config, EPocketType::ZigZag, square);
         }},
        {"a crosshatched zig-zag pocket", Tool(kPecks),
         [square](const CGenerationWorld& w) {
             CCutToolPathConfig config = w.Config(kInside, 0.75);
             config.SetZigZagCrosshatch(true);
             return CGenerationWorld::Pocket(config, EPocketType::ZigZag, square);
         }},
        {"a circle", Tool(kRamp, true),
         [](const CGenerationWorld& w) { return Round(w.Config(kOn, 0.75), false); }},
        {"a circle's rings a stepover apart", Tool(kPecks),
         [](const CGenerationWorld& w) {
             CCutToolPathConfig config = w.Config(kOn, 0.75);
             config.SetUseStepover(true);
             config.SetStepover(0.2);
             config.SetUseConnectedPaths(false);
             config.SetFilled(true);
             auto rep = std::make_shared<CCutCircleRep>(config, "Rings");
             rep->Circle = CDCircle(CDPoint2D(0, 0), 1.0);
             return std::shared_ptr<const CCutRepresentationBase>(rep);
         }},
        {"a circular pocket with its wall and floor finished", Tool(kRamp, true),
         [](const CGenerationWorld& w) { return Round(w.Config(kOn, 0.75), true); }},
        {"holes plunged", Tool(kSimple),
         [](const CGenerationWorld& w) { return Holes(w.Config(kOn, 0.75)); }},
        {"holes pecked", Tool(kPecks),
         [](const CGenerationWorld& w) { return Holes(w.Config(kOn, 0.75)); }},
        {"a profile lifted onto a surface", Tool(kSimple, false, CMillToolGeometry::END_BALL),
         [](const CGenerationWorld& w) { return ClosedProfile(w.Config(kOn, 0.3)); }, true},
        {"a pocket lifted onto a surface", Tool(kSimple, false, CMillToolGeometry::END_BALL),
         [square](const CGenerationWorld& w) {
             return CGenerationWorld::Pocket(w.Config(kInside, 0.3), EPocketType::ZigZag, square);
         },
         true},
    };
}

// Every move a cut makes is counted once, as it is made, on every road, and so is the record of
// every run it makes, with what the generation holds beside them: allowed exactly the most it
// counted at once, a cut is made as ever; allowed one move fewer, it stops there, keeps nothing
// and is refused by name, as a cut of its numbers only.
TEST(CutSize, EveryRoadCountsTheMovesItMakesAndStopsAtTheLimit)
{
    auto hemisphere = std::make_shared<CAdjustmentSurface>();
    ASSERT_TRUE(hemisphere->SetHemisphere(6.0).Succeeded());
    for (const CCountedCut& c : CountedCuts()) {
        SCOPED_TRACE(c.name);
        CGenerationWorld world(c.tool);
        if (c.onSurface) world.pather = world.MakePather(hemisphere);
        const auto rep = c.shape(world);
        const auto free = world.Generate(rep);
        // Every point, and every run's record at the weight of its memory, is among what was
        // counted.
        std::size_t points = AllPoints(free).size();
        for (const CToolPathGroup& group : free)
            points += (group.regularRuns.size() + group.finalRuns.size()) * CMoveMeter::RUN_WEIGHT;
        const std::size_t made = world.pather->GetCountedPeak();
        ASSERT_GT(points, 2U);
        ASSERT_GE(made, points);
        ASSERT_TRUE(world.pather->GetCutMessages().GetErrors().empty())
            << testing::PrintToString(world.pather->GetCutMessages().GetErrors());

        world.pather->SetMoveLimit(made);
        EXPECT_EQ(AllPoints(world.Generate(rep)).size(), AllPoints(free).size());
        EXPECT_TRUE(PastLimit(*world.pather).empty());

        world.pather->SetMoveLimit(made - 1);
        EXPECT_TRUE(world.Generate(rep).empty());
        ASSERT_EQ(PastLimit(*world.pather).size(), 1U)
            << testing::PrintToString(world.pather->GetCutMessages().GetErrors());
        EXPECT_EQ(PastLimit(*world.pather).front(),
                  "The cut takes more than the " + std::to_string(made - 1) +
                      " moves of the tool one cut may take: check its depths and its tool's "
                      "depth of cut, width of cut and stepover.  The cut was skipped.");
        EXPECT_TRUE(world.pather->CutErrorsRefusePassesOnly());
    }
}

// ---- the memory a cut's generation takes ---------------------------------------------------

// A generation's peak may pass what its meter counted by this factor (the allocator's own keeping,
// memory taken for a moment inside one step of the work: an offset, the linking of a level's
// rings) and by what does not grow with its moves (the configurations, the pieces, a circle's
// polygon at the machine's tolerance, made to judge the cut before any of it is made).
constexpr double kMemoryFactor = 3.0;
constexpr std::size_t kMemoryFixed = 512 * 1024;
// A cut that counts less than this makes nothing large that does not grow with its moves (a
// circle's polygon is larger): its peak passes the factor of its count by no more than this.
constexpr double kSmallCountBytes = 64 * 1024;
constexpr std::size_t kSmallMemoryFixed = 16 * 1024;

// The memory of rings and runs counts their points: a list of rings (a vector of a class derived
// from a vector of points) holds the points of every ring beside the rings' own records.
TEST(CutSize, TheMemoryOfAListOfRingsCountsTheirPoints)
{
    constexpr std::size_t kPoints = 1000;
    CToolPathPointsArrayArray rings(3);
    rings[1].resize(kPoints);
    EXPECT_GE(HeapBytes(rings),
              kPoints * sizeof(CToolPathPoint) + 3 * sizeof(CToolPathPointsArray));
    std::vector<std::vector<CToolPathPoint>> lists(3);
    lists[1].resize(kPoints);
    EXPECT_GE(HeapBytes(lists), kPoints * sizeof(CToolPathPoint) + 3 * sizeof(lists[0]));
    // Rings of rings, as a plan of levels holds them.
    std::vector<CToolPathPointsArrayArray> levels(2);
    levels[0] = rings;
    EXPECT_GE(HeapBytes(levels), HeapBytes(rings) + 2 * sizeof(CToolPathPointsArrayArray));
}

// Pockets larger than the table's, 1/8 in tool at 20 % depth and width of cut, so that what
// grows with the cut is most of what it takes.
std::vector<CCountedCut> LargePockets()
{
    const auto tool = [](bool finishOfItsOwn, int endType) {
        CGenerationTool wanted;
        wanted.diameter = 0.125;
        wanted.endType = endType;
        wanted.slotDOC = wanted.slotFinishDOC = wanted.edgeDOC = 20.0;
        wanted.slotWOC = wanted.edgeWOC = 20.0;
        if (finishOfItsOwn) wanted.slotFinishWOC = 30.0;
        wanted.useFinish = true;
        return wanted;
    };
    const auto pocket = [](EPocketType kind, double depth = 0.5,
                           const CDPoint2DArray& outline = Rectangle(-2.5, -2.5, 2.5, 2.5),
                           bool connected = true) {
        return [kind, depth, outline, connected](const CGenerationWorld& w) {
            CCutToolPathConfig config = w.Config(kInside, depth);
            config.SetUseConnectedPaths(connected);
            return std::shared_ptr<const CCutRepresentationBase>(
                CGenerationWorld::Pocket(config, kind, outline));
        };
    };
    const auto disc = [](double radius) {
        CDPoint2DArray outline;
        CDCircle(CDPoint2D(0, 0), radius)
            .GetPolygon(outline, EToleranceKind::Machine, ELengthUnit::Inches, false);
        return outline;
    };
    constexpr int kFlat = CMillToolGeometry::END_FLAT;
    constexpr int kBall = CMillToolGeometry::END_BALL;
    return {
        {"a large contour pocket with a finish pass", tool(false, kFlat),
         pocket(EPocketType::Contour)},
        {"a large contour pocket whose finish pass has a width of its own", tool(true, kFlat),
         pocket(EPocketType::Contour)},
        {"a large ball-end contour pocket whose finish pass has a width of its own",
         tool(true, kBall), pocket(EPocketType::Contour)},
        {"a large zig-zag pocket with a finish pass", tool(false, kFlat),
         pocket(EPocketType::ZigZag)},
        // A disc one finish step deep, its rings cut apart: the plan of round rings holds about
        // as many points as the runs.
        {"a large round contour pocket one finish step deep", tool(true, kFlat),
         pocket(EPocketType::Contour, 0.025, disc(2.5), false)},
        // Large discs one finish step deep, their rings linked into runs: the linking holds its
        // tree of the rings and the runs it makes beside the rings.
        {"a round contour pocket of radius 10 in one finish step deep, its rings linked",
         tool(false, kFlat), pocket(EPocketType::Contour, 0.025, disc(10))},
        {"a round contour pocket of radius 20 in one finish step deep, its rings linked",
         tool(false, kFlat), pocket(EPocketType::Contour, 0.025, disc(20))},
        {"a round contour pocket of radius 40 in one finish step deep, its rings linked",
         tool(false, kFlat), pocket(EPocketType::Contour, 0.025, disc(40))},
    };
}

// On every road, the most a cut's generation holds at once, as the allocator counts it, stays
// within a few times what its meter counted: whatever grows with the cut (its moves, its runs'
// records and the room of their vectors, a pocket's plan of rings or lines and its floor) is
// counted, so the limit of a cut's moves bounds its memory.
TEST(CutSize, EveryRoadHoldsNoMoreMemoryThanItsMeterCounted)
{
    auto hemisphere = std::make_shared<CAdjustmentSurface>();
    ASSERT_TRUE(hemisphere->SetHemisphere(6.0).Succeeded());
    std::vector<CCountedCut> cuts = CountedCuts();
    for (CCountedCut& large : LargePockets())
        cuts.push_back(std::move(large));
    for (const CCountedCut& c : cuts) {
        SCOPED_TRACE(c.name);
        CGenerationWorld world(c.tool);
        if (c.onSurface) world.pather = world.MakePather(hemisphere);
        const auto rep = c.shape(world);
        // Whatever a generator keeps from one cut to the next is made by a first one.
        static_cast<void>(world.Generate(rep));
        world.pather->ClearCutMessages();
        CToolPathGroupArray groups;
        std::size_t taken = 0;
        {
            const CAllocationCount count;
            world.pather->GenerateToolPathGroups(rep, groups, true, CCancelToken());
            taken = count.GetPeak();
        }
        ASSERT_FALSE(groups.empty());
        ASSERT_TRUE(world.pather->GetCutMessages().GetErrors().empty())
            << testing::PrintToString(world.pather->GetCutMessages().GetErrors());
        const double counted =
            static_cast<double>(world.pather->GetCountedPeak() * sizeof(CToolPathPoint));
        const std::size_t fixed = counted < kSmallCountBytes ? kSmallMemoryFixed : kMemoryFixed;
        EXPECT_LE(static_cast<double>(taken), kMemoryFactor * counted + static_cast<double>(fixed))
            << "taken " << taken << " bytes, counted " << counted;
    }
}

}  // namespace
