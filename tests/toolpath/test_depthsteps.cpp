// The bound on the depth steps of one cut: every layer, peck or lap of a ramp is a copy of the
// cut's path, so a cut whose depths would take more steps than a job can hold (a final depth of a
// million, a start a million above the part) is refused by an error before any step is made, on
// every road; a deep cut within the bound is cut as asked.
//
// The refusal must come before anything of the cut is made: a generation cancelled from the start
// still names it, so that these tests never build the steps they refuse.
#include "cuts/cutrepresentation.h"
#include "generationfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kOn = CCutToolPathConfig::LOCATION_ON_LINE;
constexpr int kInside = CCutToolPathConfig::LOCATION_INSIDE;

constexpr const char* kRefusedStart = "The cut would take ";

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
    config.SetFilled(true);
    config.SetPocketType(type);
    auto rep = CGenerationWorld::Profile(config, Rectangle(-0.5, -0.5, 0.5, 0.5), true);
    rep->Polygons.front().SetClosedFilled(true, true);
    return rep;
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

}  // namespace
