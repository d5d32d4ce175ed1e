/*
 * Builds tool paths for drilled holes and circles and checks the resulting runs point by point:
 * depths, flags, ring radii, peck retracts and the messages left behind. A test fills in a
 * CGenerationTool first, builds a CGenerationWorld from it, takes a configuration from that world
 * and passes a shape to Generate. The groups that come back hold the cut in regularRuns and
 * finalRuns, while warnings and errors are read from world.pather after the Generate call they
 * belong to. Depth is a positive z that grows downwards, so a larger z is a deeper point.
 */
#include "generationfixture.h"
#include "support/rs274judge.h"
#include "writerfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using P = CToolPathPoint;
// On the line, the tool centre follows the geometry itself, so expected positions need no offset
// for the tool's radius: a circle of radius 1.0 round x 0.5 starts at x 1.5.
constexpr int kOn = CCutToolPathConfig::LOCATION_ON_LINE;

std::shared_ptr<CCutSingularPointRep> Holes(const CCutToolPathConfig& config,
                                            const CDPoint2DArray& points)
{
    auto rep = std::make_shared<CCutSingularPointRep>(config, "Holes");
    rep->Points = points;
    return rep;
}

std::shared_ptr<CCutCircleRep> Circle(const CCutToolPathConfig& config, const CDPoint2D& centre,
                                      double radius)
{
    auto rep = std::make_shared<CCutCircleRep>(config, "Circle");
    rep->Circle = CDCircle(centre, radius);
    return rep;
}

// The radii of the full circles of a run, in order (the points announcing a circle).
std::vector<double> CircleRadii(const CToolPathPointsArray& run, const CDPoint2D& centre)
{
    std::vector<double> radii;
    // Stops one short because a circle takes two points, the one announcing it and its centre.
    // Written as i + 1 < size, an empty run gives no iterations, where size() - 1 would wrap
    // round.
    for (std::size_t i = 0; i + 1 < run.size(); ++i) {
        // Masks the direction bits because an announcing point can carry a style flag as well, as
        // in STYLE_SLOT | CIRCLE_CCW.
        if ((run[i].GetFlags() & (P::CIRCLE_CW | P::CIRCLE_CCW)) == 0) continue;
        // EXPECT rather than ASSERT: this function returns a value, and the fatal assertions
        // compile only in functions returning void.
        EXPECT_EQ(run[i + 1].GetFlags(), P::CENTRE | P::FEED);
        EXPECT_EQ(run[i + 1].x, centre.x);
        EXPECT_EQ(run[i + 1].y, centre.y);
        EXPECT_EQ(run[i + 1].z, run[i].z);
        // The announcing point lies on the circle, so its distance from the centre is the radius.
        radii.push_back(std::hypot(run[i].x - centre.x, run[i].y - centre.y));
    }
    return radii;
}

// ---- drills --------------------------------------------------------------------------------

TEST(Drill, EachHoleIsOneFinalPlunge)
{
    CGenerationWorld world;
    const CDPoint2DArray points{{0, 0}, {1, 0.5}, {-2, 1}};
    // The last two arguments are the bottom and the start depth, in that order: the runs expected
    // below go from z 0.1 down to 0.4.
    const auto groups = world.Generate(Holes(world.Config(kOn, 0.4, 0.1), points));
    ASSERT_EQ(groups.size(), 1U);
    EXPECT_TRUE(groups[0].regularRuns.empty());
    ASSERT_EQ(groups[0].finalRuns.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        // A run is two points: the first stands at the start depth and carries the plunge flags,
        // the second is the bottom and carries none. The flag thus sits on the point where the
        // plunge begins.
        const CToolPathPointsArray expected{
            P(points[i].x, points[i].y, 0.1, P::PLUNGE | P::STYLE_SLOT),
            P(points[i].x, points[i].y, 0.4)};
        EXPECT_EQ(groups[0].finalRuns[i].points, expected);
        EXPECT_EQ(groups[0].finalRuns[i].points[0].GetFlags(), expected[0].GetFlags());
    }
}

class DrillPecks : public ::testing::TestWithParam<int>
{};

// Chip clearing, and ramps (which a hole has no path for): equal pecks, each followed by a rapid
// retract to the start depth and a rapid return to the approach clearance above the depth reached.
TEST_P(DrillPecks, PecksRetractToTheTopAndComeBackAboveTheDepthReached)
{
    CGenerationTool tool;
    // The plunge type has to be set before the world is built, as the world takes the tool in its
    // constructor.
    tool.plungeType = GetParam();
    CGenerationWorld world(tool);
    // Two and a half diameters of a 0.25 inch tool, 0.625 inch, chosen so that the depth is not a
    // whole number of pecks.
    const double depth = 2.5 * 0.25;
    const auto groups = world.Generate(Holes(world.Config(kOn, depth), {{1, 1}}));
    ASSERT_EQ(groups.size(), 1U);
    ASSERT_EQ(groups[0].finalRuns.size(), 1U);
    const CToolPathPointsArray& run = groups[0].finalRuns[0].points;
    const double h = world.pather->GetApproachClearance();
    ASSERT_FALSE(run.empty());
    EXPECT_EQ(run.front().z, 0.0);
    EXPECT_EQ(run.front().GetFlags(), P::PLUNGE | P::STYLE_SLOT);
    std::vector<double> reached;
    for (std::size_t i = 1; i < run.size(); ++i) {
        EXPECT_EQ(run[i].x, 1.0);
        EXPECT_EQ(run[i].y, 1.0);
        // A point flagged RAPID and nothing else is the bottom of a peck, where the retract
        // begins. The comparison is exact on purpose: if the point at the top had the same flags,
        // its depth of 0 would be taken for a peck as well.
        if (run[i].GetFlags() != P::RAPID) continue;
        reached.push_back(run[i].z);
        // Fatal, because the next lines read the two points that follow: the top of the hole and
        // the point where the next plunge begins.
        ASSERT_LT(i + 2, run.size());
        EXPECT_EQ(run[i + 1].z, 0.0) << "retract to the top";
        EXPECT_EQ(run[i + 2].GetFlags(), P::PLUNGE);
        // Above the depth reached means a smaller z, hence the subtraction.
        EXPECT_NEAR(run[i + 2].z, run[i].z - h, 1e-12);
    }
    // The last peck ends at exactly the full depth, with no retract after it in the run.
    EXPECT_EQ(run.back().z, depth);
    // A fifth of 0.25 is 0.05, and 0.625 / 0.05 = 12.5 is rounded up to 13 equal pecks of about
    // 0.048 inch. The last one has no retract, which leaves 12 depths in the list.
    ASSERT_EQ(reached.size(), 12U) << "13 pecks of a fifth of the diameter";
    for (std::size_t i = 0; i < reached.size(); ++i)
        EXPECT_NEAR(reached[i], (i + 1) * depth / 13, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Drill, DrillPecks,
                         ::testing::Values(CMillToolGeometry::PLUNGE_CHIP_CLEAR,
                                           CMillToolGeometry::PLUNGE_RAMP));

TEST(Drill, ADragToolStillPlungesAndIsWarnedAbout)
{
    CGenerationTool tool;
    tool.endType = CMillToolGeometry::END_DRAG;
    CGenerationWorld world(tool);
    const auto groups = world.Generate(Holes(world.Config(kOn, 0.1, 0.1), {{0, 0}}));
    ASSERT_EQ(groups.size(), 1U);
    EXPECT_EQ(groups[0].finalRuns.size(), 1U);
    // The whole list is compared, so a second warning fails the test just as a missing one does.
    EXPECT_EQ(world.pather->GetCutMessages().GetWarnings(),
              std::vector<std::string>{
                  "Using a drag or scratch tool in a drill type motion, rarely used."});
}

// ---- circles -------------------------------------------------------------------------------

TEST(Circle, AnOpenCircleRepeatsPlungeArcAndCentrePerPass)
{
    CGenerationWorld world;  // depth of cut 0.1
    const CDPoint2D centre(0.5, -0.5);
    const auto groups = world.Generate(Circle(world.Config(kOn, 0.3), centre, 1.0));
    ASSERT_EQ(groups.size(), 1U);
    ASSERT_EQ(groups[0].regularRuns.size(), 1U);
    const CToolPathPointsArray& run = groups[0].regularRuns[0].points;
    // Three passes of 0.1 inch reach 0.3, and a pass takes three points: where the plunge begins,
    // where the arc begins, and the centre.
    ASSERT_EQ(run.size(), 9U);
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        // The last pass is checked against 0.3 itself, since 0.1 * 3 in doubles comes out slightly
        // above it.
        const double z = j == 2 ? 0.3 : 0.1 * (j + 1);
        EXPECT_EQ(run[3 * j].x, 1.5);
        EXPECT_EQ(run[3 * j].y, -0.5);
        // A pass plunges from the floor of the one before: the second starts at z 0.1 and goes
        // down to 0.2.
        EXPECT_NEAR(run[3 * j].z, 0.1 * j, 1e-12);
        EXPECT_EQ(run[3 * j].GetFlags(), P::PLUNGE | P::STYLE_SLOT);
        EXPECT_NEAR(run[3 * j + 1].z, z, 1e-12);
        EXPECT_EQ(run[3 * j + 1].x, 1.5);
        EXPECT_EQ(run[3 * j + 1].GetFlags(), P::STYLE_SLOT | P::CIRCLE_CCW);
        EXPECT_EQ(run[3 * j + 2].GetFlags(), P::CENTRE | P::FEED);
    }
    EXPECT_EQ(run.back().z, 0.3);
}

TEST(Circle, ClimbRunsCounterClockwiseAndConventionalClockwise)
{
    for (const auto direction :
         {TOOL_CONSTANTS::DIRECTION_TYPE::CLIMB, TOOL_CONSTANTS::DIRECTION_TYPE::CONVENTIONAL}) {
        CGenerationTool tool;
        tool.boundary = direction;
        CGenerationWorld world(tool);
        const auto groups = world.Generate(Circle(world.Config(kOn, 0.1), {0, 0}, 1.0));
        ASSERT_EQ(groups.size(), 1U);
        const int expected =
            direction == TOOL_CONSTANTS::DIRECTION_TYPE::CLIMB ? P::CIRCLE_CCW : P::CIRCLE_CW;
        // Point 0 begins the plunge and point 1 announces the arc, so the direction is read from
        // point 1, with its style flag masked off.
        EXPECT_EQ(groups[0].regularRuns[0].points[1].GetFlags() & (P::CIRCLE_CW | P::CIRCLE_CCW),
                  expected);
    }
}

TEST(Circle, RingsOfAFilledCircleStepInByTheStepover)
{
    CGenerationWorld world;
    CCutToolPathConfig config = world.Config(kOn, 0.1);
    config.SetFilled(true);
    config.SetUseStepover(true);
    config.SetStepover(0.2);
    const CDPoint2D centre(-1, 1);
    const auto groups = world.Generate(Circle(config, centre, 1.0));
    ASSERT_EQ(groups.size(), 1U);
    std::vector<double> radii;
    // Rings are gathered across the sequences in order, so the test does not depend on how they
    // are divided into runs.
    for (const CToolPathSequence& sequence : groups[0].regularRuns)
        for (const double r : CircleRadii(sequence.points, centre))
            radii.push_back(r);
    // From the radius inwards in steps of 0.2. The fifth ring has radius 0.2, and one more step
    // would leave a radius of 0.
    const std::vector<double> expected{1.0, 0.8, 0.6, 0.4, 0.2};
    ASSERT_EQ(radii.size(), expected.size());
    for (std::size_t i = 0; i < radii.size(); ++i)
        EXPECT_NEAR(radii[i], expected[i], 1e-12);
}

TEST(Circle, APocketWidensConcentricRingsOutToTheRadiusAtEveryLevel)
{
    CGenerationTool tool;
    tool.edgeWOC = 40;  // 0.1 inch
    tool.edgeDOC = 40;
    CGenerationWorld world(tool);
    CCutToolPathConfig config = world.Config(kOn, 0.3);
    config.SetFilled(true);
    config.SetUseConnectedPaths(true);
    // With the stepover off, the rings are spaced by the tool's edgeWOC, a percentage of the
    // diameter: 40 percent of 0.25 is the 0.1 inch checked below.
    config.SetUseStepover(false);
    const CDPoint2D centre(0.25, 0.5);
    const double radius = 1.0;
    const auto groups = world.Generate(Circle(config, centre, radius));
    ASSERT_EQ(groups.size(), 1U);
    const auto& runs = groups[0].regularRuns;
    ASSERT_GE(runs.size(), 2U);
    // The centre ring first: a polygon of 0.75 of the cut width across, cut down to the floor.
    const double centreRing = 0.75 * 0.125;
    for (const P& point : runs[0].points)
        EXPECT_NEAR(std::hypot(point.x - centre.x, point.y - centre.y), centreRing, 1e-6);
    EXPECT_EQ(runs[0].points.back().z, 0.3);
    // Then one run per level: rings from the centre ring out to the radius, a width apart.
    std::vector<double> levels;
    for (std::size_t i = 1; i < runs.size(); ++i) {
        const std::vector<double> radii = CircleRadii(runs[i].points, centre);
        ASSERT_FALSE(radii.empty());
        // The run's first point is already at its level, unlike an open circle's, which begins at
        // the depth of the pass before.
        levels.push_back(runs[i].points.front().z);
        // The first ring is measured against the centre ring, so no uncut band may be left between
        // them. From 0.09375 out to 1.0 in steps of at most 0.1 takes at least ten rings.
        double previous = centreRing;
        for (const double r : radii) {
            EXPECT_GT(r, previous);
            EXPECT_LE(r - previous, 0.1 + 1e-12);
            previous = r;
        }
        EXPECT_NEAR(radii.back(), radius, 1e-12);
    }
    ASSERT_EQ(levels.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(levels[i], 0.1 * static_cast<double>(i + 1), 1e-12);
    EXPECT_EQ(levels.back(), 0.3);
}

TEST(Circle, ADragToolConnectsItsRingsAndIsWarnedAbout)
{
    CGenerationTool tool;
    tool.endType = CMillToolGeometry::END_DRAG;
    tool.stepover = 0.3;
    CGenerationWorld world(tool);
    CCutToolPathConfig config = world.Config(kOn, 0.01);
    config.SetFilled(true);
    config.SetUseConnectedPaths(true);
    const CDPoint2D centre(0, 0);
    const auto groups = world.Generate(Circle(config, centre, 1.0));
    ASSERT_EQ(groups.size(), 1U);
    // Connected rings share a single run; the radii below are read from that run alone.
    ASSERT_EQ(groups[0].regularRuns.size(), 1U);
    const std::vector<double> radii = CircleRadii(groups[0].regularRuns[0].points, centre);
    // Radii 1.0, 0.7, 0.4 and 0.1: a fifth ring would need a negative radius.
    ASSERT_EQ(radii.size(), 4U);
    for (std::size_t i = 0; i < radii.size(); ++i)
        EXPECT_NEAR(radii[i], 1.0 - 0.3 * static_cast<double>(i), 1e-12);
    EXPECT_EQ(world.pather->GetCutMessages().GetWarnings(),
              std::vector<std::string>{
                  "Using a drag tool with connected toolpaths, this is an uncommon choice."});
}

// A circle's arcs are cut with a tool of any width (a fine end mill, a V-bit engraving shallow),
// whatever the circle's pattern, where a polygon of the same cut refuses a tool narrower than the
// smallest cut width. Only a tool of no width at all (a library file may hold a diameter of 0) is
// refused, with the warning a polygon gets, before any entry move is worked out.
TEST(Circle, ANarrowToolCutsTheCircleAndOnlyAToolOfNoWidthIsRefused)
{
    constexpr const char* kTooNarrow = "ToolPath was set at a depth that would make the tool "
                                       "diameter too small to have an effect.  It was skipped.";
    const struct
    {
        // The expected results put the polygon's limit at 0.02 inch, with the limit itself
        // accepted: 0.019 is refused and 0.02 is cut.
        const char* name;
        double diameter;
        bool circleRefused;
        bool polygonRefused;
    } cases[] = {
        {"NoDiameter", 0.0, true, true},    {"ATiny", 0.001, false, true},
        {"A64th", 1.0 / 64, false, true},   {"BelowTheLimit", 0.019, false, true},
        {"AtTheLimit", 0.02, false, false},
    };
    for (const auto& c : cases) {
        for (const bool filled : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (filled ? " pocket" : " ring"));
            CGenerationTool tool;
            tool.diameter = c.diameter;
            tool.plungeType = CMillToolGeometry::PLUNGE_RAMP;
            tool.useFinish = true;
            // Steps of a twentieth of an inch, whatever the diameter.
            const double percent = c.diameter > 0 ? 5.0 / c.diameter : 0.0;
            tool.slotDOC = tool.slotFinishDOC = tool.edgeDOC = percent;
            tool.slotWOC = tool.edgeWOC = percent;
            CGenerationWorld world(tool);
            CCutToolPathConfig config = world.Config(kOn, 0.3);
            config.SetFilled(filled);
            config.SetUseConnectedPaths(true);
            const auto circle = world.Generate(Circle(config, {0, 0}, 0.5));
            // Copied before the polygon is generated on the same pather, because the messages read
            // after that call are the polygon's.
            const CResultWMessages circleMessages = world.pather->GetCutMessages();
            EXPECT_TRUE(circleMessages.GetErrors().empty());
            const auto polygon = world.Generate(CGenerationWorld::Profile(
                config, CDPoint2DArray{{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}, true));
            const std::vector<std::string> polygonWarnings =
                world.pather->GetCutMessages().GetWarnings();
            EXPECT_EQ(polygonWarnings, c.polygonRefused ? std::vector<std::string>{kTooNarrow}
                                                        : std::vector<std::string>{});
            if (c.circleRefused) {
                EXPECT_TRUE(circle.empty());
                EXPECT_EQ(circleMessages.GetWarnings(), std::vector<std::string>{kTooNarrow});
                // A refused circle has no points, so there is no depth or program to check.
                continue;
            }
            ASSERT_FALSE(circle.empty());
            // Counts this one text instead of asking for an empty list, so other warnings about
            // such a narrow tool are allowed.
            EXPECT_EQ(std::count(circleMessages.GetWarnings().begin(),
                                 circleMessages.GetWarnings().end(), kTooNarrow),
                      0);
            double deepest = 0.0;
            for (const P& point : AllPoints(circle))
                deepest = std::max(deepest, point.z);
            EXPECT_DOUBLE_EQ(deepest, 0.3);
            EXPECT_TRUE(
                AcceptedByRs274(WriteProgram(*world.pather, EProgramDialect::GCode, circle), {1}));
        }
    }
}

// A peck is a fifth of the tool's diameter but never finer than the point tolerance, as no depth
// of cut is: the holes of a 0.0001 inch tool 0.5 inch deep are pecked in steps of the point
// tolerance, and its circle (stepping down 0.001 inch a pass) is cut, rather than both refused
// for 25,000 passes.
TEST(Circle, PecksOfAFineToolAreNoFinerThanThePointTolerance)
{
    CGenerationTool fine;
    fine.diameter = 0.0001;
    // 1000 percent of 0.0001 inch is a depth of cut of 0.001 inch. The peck would be far finer, a
    // fifth of the diameter or 0.00002 inch, which is where 25,000 pecks for 0.5 inch come from.
    fine.slotDOC = fine.slotFinishDOC = fine.edgeDOC = 1000.0;
    fine.slotWOC = fine.edgeWOC = 1000.0;
    fine.plungeType = CMillToolGeometry::PLUNGE_CHIP_CLEAR;
    CGenerationWorld world(fine);
    const double tolerance = world.pather->GetPointTolerance();
    const CCutToolPathConfig config = world.Config(kOn, 0.5);
    for (const bool holes : {false, true}) {
        SCOPED_TRACE(holes ? "holes" : "a circle");
        const auto groups = holes ? world.Generate(Holes(config, {{0, 0}, {1, 0}}))
                                  : world.Generate(Circle(config, {0, 0}, 0.5));
        EXPECT_TRUE(world.pather->GetCutMessages().GetErrors().empty())
            << testing::PrintToString(world.pather->GetCutMessages().GetErrors());
        ASSERT_FALSE(groups.empty());
        // Every peck short of the bottom ends in a rapid retract: a run that goes 0.5 inch down
        // in pecks of at least the point tolerance retracts at most 0.5 / 0.0005 times.
        std::size_t retracts = 0;
        // Both kinds of run are searched, as one loop serves the holes and the circle alike.
        for (const CToolPathGroup& group : groups)
            for (const auto* runs : {&group.regularRuns, &group.finalRuns})
                for (const CToolPathSequence& sequence : *runs) {
                    const auto inRun = static_cast<std::size_t>(
                        std::count_if(sequence.points.begin(), sequence.points.end(),
                                      [](const P& point) { return point.GetFlags() == P::RAPID; }));
                    EXPECT_LE(static_cast<double>(inRun), 0.5 / tolerance);
                    retracts += inRun;
                }
        if (holes) {
            // Without this, a hole cut in one plunge would satisfy the upper limit with no pecks
            // at all. The circle is not held to it.
            EXPECT_GT(retracts, 0U) << "the holes are pecked";
        }
        EXPECT_TRUE(
            AcceptedByRs274(WriteProgram(*world.pather, EProgramDialect::GCode, groups), {1}));
    }
}

TEST(Circle, AWidthOfCutOfZeroIsAnError)
{
    CGenerationTool tool;
    // With no width of cut there is no distance to step between the rings of a pocket. This is
    // reported as an error with no groups made, whereas a tool of no width gets a warning.
    tool.edgeWOC = 0;
    CGenerationWorld world(tool);
    CCutToolPathConfig config = world.Config(kOn, 0.3);
    config.SetFilled(true);
    config.SetUseConnectedPaths(true);
    EXPECT_TRUE(world.Generate(Circle(config, {0, 0}, 1.0)).empty());
    EXPECT_EQ(world.pather->GetCutMessages().GetErrors().size(), 1U);
}

}  // namespace
