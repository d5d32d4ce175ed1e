/*
 * Drives the profile generator with small outlines and checks the runs of points and the messages
 * it gives back. Most tests take the same road: a CGenerationWorld is built, Config and Profile
 * make a representation, Generate turns it into groups, and the groups' regularRuns and finalRuns
 * are read together with the cut messages of the world's pather. Messages are therefore read after
 * Generate, from the same world. Depth is a positive z, so a larger z is a deeper point. The side,
 * direction and depth suites take their rows from tables, and the single tests cover refusals,
 * depth checks, simplification and group members.
 */
#include "cuts/groupcut.h"
#include "cuts/rectanglecut.h"
#include "generationfixture.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using P = CToolPathPoint;
constexpr int kOn = CCutToolPathConfig::LOCATION_ON_LINE;
constexpr int kInside = CCutToolPathConfig::LOCATION_INSIDE;
constexpr int kOutside = CCutToolPathConfig::LOCATION_OUTSIDE;

// ---- the side of the line ------------------------------------------------------------------

enum class EShape
{
    Square,                // convex, closed
    LShape,                // concave, closed
    SquareWithHole,        // closed outline with a clockwise hole
    OpenClockwiseTriangle  // an open outline drawn clockwise, closed by the offset
};

// One row of the side table. The shape is drawn in multiples of the world's scale, so the same row
// layout serves both units.
struct CSideCase
{
    const char* name;
    EShape shape;
    int location;
    ELengthUnit units;
};

class ProfileSide : public ::testing::TestWithParam<CSideCase>
{};

// Two checks are needed for each point. The distance to the contours shows that the offset has the
// right size, but it is the same on both sides of a line, so the side is tested separately with
// InsideRing.
TEST_P(ProfileSide, EveryToolCentreLiesAtTheToolRadiusOnTheAskedSide)
{
    const CSideCase& c = GetParam();
    CGenerationWorld world({}, c.units);
    // Every coordinate and the pass depth below are multiplied by this, so one set of numbers
    // describes the shape in inches and in millimetres.
    const double s = world.scale;
    CDPoint2DArray outline;
    std::vector<CDPoint2DArray> holes;
    bool closed = true;
    switch (c.shape) {
    case EShape::Square:
        outline = Rectangle(-1 * s, -1 * s, 1 * s, 1 * s);
        break;
    case EShape::LShape:
        // A 4 by 4 square without its upper right quarter. The concave corner is at the origin,
        // where an inside path has to go round the corner and an outside path has to stop short in
        // it.
        outline = {{-2 * s, -2 * s}, {2 * s, -2 * s}, {2 * s, 0},
                   {0, 0},           {0, 2 * s},      {-2 * s, 2 * s}};
        break;
    case EShape::SquareWithHole:
        outline = Rectangle(-2 * s, -2 * s, 2 * s, 2 * s);
        // Reversed so that the hole runs against the outline. The material between the two is 1.25
        // wide, which leaves room for the tool beside both contours on the inside.
        holes.push_back(Rectangle(-0.75 * s, -0.75 * s, 0.75 * s, 0.75 * s).Reverse());
        break;
    case EShape::OpenClockwiseTriangle:
        // The base, from the last point back to the first, is not drawn. The checks below take the
        // three points as a ring, so the base counts as an edge for the distance and for the side.
        outline = {{-1.5 * s, -1 * s}, {0, 1.5 * s}, {1.5 * s, -1 * s}};
        closed = false;
        break;
    }
    const auto groups = world.Generate(
        CGenerationWorld::Profile(world.Config(c.location, 0.3 * s), outline, closed, holes));
    ASSERT_FALSE(groups.empty()) << "no runs";
    std::vector<CDPoint2DArray> rings{outline};
    rings.insert(rings.end(), holes.begin(), holes.end());
    const double radius = world.ToolRadius();
    // Curves are made of short straight pieces, so a point may miss the exact radius by the curve
    // approximation. The small scaled term is for rounding.
    const double tolerance = world.pather->GetCurveApproximation() + 1e-6 * s;
    // The distance check would still pass if one contour were left out, because the other
    // contour's points are all at the right distance. This records which contours have at least
    // one point beside them.
    std::vector<bool> ringReached(rings.size(), false);
    for (const P& point : AllPoints(groups)) {
        EXPECT_NEAR(DistanceToRings(point.x, point.y, rings), radius, tolerance)
            << point.x << ", " << point.y;
        // Material is what lies inside the outline and outside each hole. With the 1.5 wide hole
        // in inches and a radius of 0.125, a centre at (0.625, 0) is inside the outline but also
        // inside the hole, so it is not in material and belongs to an outside cut.
        bool inMaterial = InsideRing(point.x, point.y, outline);
        for (const CDPoint2DArray& hole : holes)
            inMaterial = inMaterial && !InsideRing(point.x, point.y, hole);
        // An equality covers both sides at once: inside rows need every point in material, outside
        // rows need none. It has no answer for a cut on the line, so the table holds no such row.
        EXPECT_EQ(inMaterial, c.location == kInside) << point.x << ", " << point.y;
        for (std::size_t i = 0; i < rings.size(); ++i)
            if (DistanceToRings(point.x, point.y, {rings[i]}) <= radius + tolerance)
                ringReached[i] = true;
    }
    for (std::size_t i = 0; i < rings.size(); ++i)
        EXPECT_TRUE(ringReached[i]) << "contour " << i << " has no run beside it";
}

// The clockwise triangle rows matter because a side taken from the drawn direction alone would
// come out reversed there.
const CSideCase kSideCases[] = {
    {"SquareInsideInches", EShape::Square, kInside, ELengthUnit::Inches},
    {"SquareOutsideInches", EShape::Square, kOutside, ELengthUnit::Inches},
    {"SquareOutsideMillimetres", EShape::Square, kOutside, ELengthUnit::Millimetres},
    {"LShapeInsideInches", EShape::LShape, kInside, ELengthUnit::Inches},
    {"LShapeOutsideMillimetres", EShape::LShape, kOutside, ELengthUnit::Millimetres},
    {"LShapeInsideMillimetres", EShape::LShape, kInside, ELengthUnit::Millimetres},
    {"HoleInsideInches", EShape::SquareWithHole, kInside, ELengthUnit::Inches},
    {"HoleOutsideInches", EShape::SquareWithHole, kOutside, ELengthUnit::Inches},
    {"HoleInsideMillimetres", EShape::SquareWithHole, kInside, ELengthUnit::Millimetres},
    {"OpenClockwiseInside", EShape::OpenClockwiseTriangle, kInside, ELengthUnit::Inches},
    {"OpenClockwiseOutside", EShape::OpenClockwiseTriangle, kOutside, ELengthUnit::Millimetres},
};

// The name becomes part of the test's name, so it must be unique within the table and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Profiles, ProfileSide, ::testing::ValuesIn(kSideCases),
                         [](const auto& test) { return std::string(test.param.name); });

// On the line there is no offset, so the runs must lie on the contours themselves. The outline's
// run is expected first and the hole's second, and the loop relies on that order.
TEST(Profile, OnTheLineFollowsTheOutlineAndEachHoleAsDrawn)
{
    CGenerationWorld world;
    const CDPoint2DArray outline = Rectangle(-2, -2, 2, 2);
    const CDPoint2DArray hole = CDPoint2DArray(Rectangle(-1, -1, 1, 1)).Reverse();
    const auto groups =
        world.Generate(CGenerationWorld::Profile(world.Config(kOn, 0.2), outline, true, {hole}));
    ASSERT_EQ(groups.size(), 1U);
    // One multi-depth run per contour, each closed and on its contour, in the drawn direction.
    ASSERT_EQ(groups[0].regularRuns.size(), 2U);
    for (std::size_t i = 0; i < 2; ++i) {
        const CToolPathPointsArray& run = groups[0].regularRuns[i].points;
        const CDPoint2DArray& ring = i == 0 ? outline : hole;
        for (const P& point : run)
            EXPECT_NEAR(DistanceToRings(point.x, point.y, {ring}), 0.0, 1e-9);
        // A positive signed area means counter-clockwise. The outline is drawn that way and the
        // reversed hole is not, so the sign has to be positive for run 0 and negative for run 1.
        EXPECT_EQ(SignedArea(run) > 0, i == 0);
        EXPECT_DOUBLE_EQ(run.back().z, 0.2);
    }
}

// Half of this diameter, 0.000005, would be the offset. The generator gives no groups and tells
// why in its one warning.
TEST(Profile, AnOffsetNoWiderThanAPointIsOnTheLine)
{
    CGenerationTool tool;
    tool.diameter = 0.00001;
    CGenerationWorld world(tool);
    const auto rep =
        CGenerationWorld::Profile(world.Config(kOutside, 0.2), Rectangle(-1, -1, 1, 1), true);
    const CToolPathGroupArray groups = world.Generate(rep);
    // Too narrow a tool is refused before any offset.
    EXPECT_TRUE(groups.empty());
    ASSERT_EQ(world.pather->GetCutMessages().GetWarnings().size(), 1U);
    EXPECT_EQ(world.pather->GetCutMessages().GetWarnings()[0],
              "ToolPath was set at a depth that would make the tool diameter too small to have an "
              "effect.  It was skipped.");
}

// ---- cutting direction ---------------------------------------------------------------------

struct CDirectionCase
{
    const char* name;
    int location;
    TOOL_CONSTANTS::DIRECTION_TYPE direction;
    // The expected turn of the run, compared with the sign of its area.
    bool counterClockwise;
};

class ProfileDirection : public ::testing::TestWithParam<CDirectionCase>
{};

// With a clockwise spindle, climb milling keeps the wall being cut on the right of the travel.
TEST_P(ProfileDirection, ClimbAndConventionalRunOppositeWays)
{
    const CDirectionCase& c = GetParam();
    CGenerationTool tool;
    tool.boundary = c.direction;
    CGenerationWorld world(tool);
    const auto groups = world.Generate(
        CGenerationWorld::Profile(world.Config(c.location, 0.2), Rectangle(-1, -1, 1, 1), true));
    ASSERT_EQ(groups.size(), 1U);
    ASSERT_EQ(groups[0].regularRuns.size(), 1U);
    EXPECT_EQ(SignedArea(groups[0].regularRuns[0].points) > 0, c.counterClockwise);
}

using TOOL_CONSTANTS::DIRECTION_TYPE;
// Take the bottom wall of the square. From inside, travel to the right has the wall on its right
// hand, which is counter-clockwise, so inside climb is true. From outside, travel to the left has
// it on the right hand, which is clockwise, so outside climb is false. With either direction
// allowed, the run is expected to go counter-clockwise, as Rectangle draws it.
const CDirectionCase kDirectionCases[] = {
    {"InsideClimb", kInside, DIRECTION_TYPE::CLIMB, true},
    {"InsideConventional", kInside, DIRECTION_TYPE::CONVENTIONAL, false},
    {"OutsideClimb", kOutside, DIRECTION_TYPE::CLIMB, false},
    {"OutsideConventional", kOutside, DIRECTION_TYPE::CONVENTIONAL, true},
    {"OutsideEither", kOutside, DIRECTION_TYPE::EITHER, true},
};

INSTANTIATE_TEST_SUITE_P(Profiles, ProfileDirection, ::testing::ValuesIn(kDirectionCases),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- depth passes and entries --------------------------------------------------------------

struct CDepthCase
{
    const char* name;
    bool closed;
    double start;
    double finish;
    double slotDOC;  // per cent of the 0.25 diameter
    bool useFinish;
    int plungeType;
    // In degrees. The test expects values outside 5 to 70 to be held to that range.
    int rampAngle;
};

class ProfileDepth : public ::testing::TestWithParam<CDepthCase>
{};

// The exact passes are left open here. What is fixed is that no point leaves the range from start
// to finish, that the finish is reached, that ramps keep to their angle and that no level takes
// more than one depth of cut.
TEST_P(ProfileDepth, PassesStayAboveTheCutDepthReachItAndRampWithinTheLimits)
{
    const CDepthCase& c = GetParam();
    CGenerationTool tool;
    tool.slotDOC = c.slotDOC;
    tool.useFinish = c.useFinish;
    tool.plungeType = c.plungeType;
    tool.rampAngle = c.rampAngle;
    CGenerationWorld world(tool);
    const CDPoint2DArray outline =
        c.closed ? Rectangle(-1, -1, 1, 1) : CDPoint2DArray{{-2, 0}, {0, 0.5}, {2, 0}};
    const auto groups = world.Generate(
        CGenerationWorld::Profile(world.Config(kOn, c.finish, c.start), outline, c.closed));
    ASSERT_EQ(groups.size(), 1U);
    // 40 per cent of 0.25 gives 0.1, and 60 per cent gives 0.15.
    const double step = c.slotDOC / 100 * 0.25;
    // The angle is held to 5 to 70 degrees and turned into radians. A row with 3 is judged as 5
    // degrees, about 0.087 down for each unit of travel, and rows with 75 and 85 are judged as 70
    // degrees, about 2.75 down.
    const double angle = std::clamp(static_cast<double>(c.rampAngle), 5.0, 70.0) * 0.017453293;
    const double maxSlope = std::tan(angle) * (1 + 1e-7);
    // Above any allowed depth, so a result without points fails the comparison with the finish
    // depth.
    double deepest = -1;
    // A set keeps the levels in ascending order, which the gap check below depends on. Two values
    // that differ by rounding stay as two levels and do no harm, since the gap between them is
    // tiny.
    std::set<double> levels;
    // Both kinds of run are read, because with a finish pass the last depth is cut by the final
    // runs and the regular ones end above it.
    for (const auto* runs : {&groups[0].regularRuns, &groups[0].finalRuns}) {
        for (const CToolPathSequence& sequence : *runs) {
            const CToolPathPointsArray& run = sequence.points;
            for (std::size_t i = 0; i < run.size(); ++i) {
                EXPECT_LE(run[i].z, c.finish + 1e-12);
                EXPECT_GE(run[i].z, c.start - 1e-12);
                deepest = std::max(deepest, run[i].z);
                // The first point has no predecessor within its run. The way from one run to the
                // next is not a cut, so it is not measured.
                if (i == 0) continue;
                const double xy = run[i - 1].GetDistanceXY(run[i]);
                const double down = run[i].z - run[i - 1].z;
                // A straight plunge has no travel in the plane and would divide by zero, so it is
                // left out. Moves upwards are not limited, and the other plunge types have no
                // angle to keep.
                if (xy > 1e-9 && down > 1e-12 && c.plungeType == CMillToolGeometry::PLUNGE_RAMP) {
                    EXPECT_LE(down / xy, maxSlope) << "a ramp steeper than its angle";
                }
                // Only level travel makes a level. Points passed during a plunge or ramp are not
                // counted, or a long descent would hide a step that is too deep.
                if (xy > 1e-9 && std::abs(down) < 1e-12) levels.insert(run[i].z);
            }
        }
    }
    EXPECT_DOUBLE_EQ(deepest, c.finish);
    // The levels along which the tool travels are never more than a depth of cut apart.
    double previous = c.start;
    // The first gap is measured from the start depth, so the first pass is limited too. From 0.05
    // to 0.33 there is 0.28 to remove at 0.1 a step, so fewer than three levels down to 0.33 would
    // fail here.
    for (const double level : levels) {
        EXPECT_LE(level - previous, step + 1e-9) << "level " << level;
        previous = level;
    }
}

// The ramp rows with 3, 75 and 85 degrees lie outside the angle range on purpose. Several cut
// depths are not whole multiples of the step, so the last pass must be allowed to be shallower or
// the steps evened out.
const CDepthCase kDepthCases[] = {
    {"ClosedSimple", true, 0.0, 0.3, 40, false, CMillToolGeometry::PLUNGE_SIMPLE, 30},
    {"ClosedFromBelowTheTop", true, 0.05, 0.33, 40, false, CMillToolGeometry::PLUNGE_SIMPLE, 30},
    {"ClosedWithFinishPass", true, 0.0, 0.3, 40, true, CMillToolGeometry::PLUNGE_SIMPLE, 30},
    {"ClosedPecked", true, 0.0, 0.3, 40, false, CMillToolGeometry::PLUNGE_CHIP_CLEAR, 30},
    {"ClosedHelix10", true, 0.0, 0.3, 40, false, CMillToolGeometry::PLUNGE_RAMP, 10},
    {"ClosedHelix3", true, 0.0, 0.25, 40, false, CMillToolGeometry::PLUNGE_RAMP, 3},
    {"ClosedSteepRamp", true, 0.0, 0.3, 40, false, CMillToolGeometry::PLUNGE_RAMP, 75},
    {"ClosedStraight85", true, 0.0, 0.3, 40, false, CMillToolGeometry::PLUNGE_RAMP, 85},
    {"OpenSimple", false, 0.0, 0.3, 40, false, CMillToolGeometry::PLUNGE_SIMPLE, 30},
    {"OpenRamped", false, 0.0, 0.3, 40, false, CMillToolGeometry::PLUNGE_RAMP, 20},
    {"OpenRampedFinish", false, 0.0, 0.5, 60, true, CMillToolGeometry::PLUNGE_RAMP, 8},
};

INSTANTIATE_TEST_SUITE_P(Profiles, ProfileDepth, ::testing::ValuesIn(kDepthCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A closed contour takes all its depths in one run, but an open line gets one run for each depth.
// With 0.3 to remove at 0.1 a step that makes three.
TEST(Profile, AnOpenLineIsCutInStepsEachWithItsOwnEntry)
{
    CGenerationTool tool;
    tool.slotDOC = 40;  // 0.1 inch
    CGenerationWorld world(tool);
    const auto groups = world.Generate(
        CGenerationWorld::Profile(world.Config(kOn, 0.3), CDPoint2DArray{{-2, 0}, {2, 0}}, false));
    ASSERT_EQ(groups.size(), 1U);
    const auto& runs = groups[0].regularRuns;
    ASSERT_EQ(runs.size(), 3U);
    const double depths[] = {0.1, 0.2, 0.3};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CToolPathPointsArray& run = runs[i].points;
        // Entry: down from the previous depth at the line's first point; then the two points.
        ASSERT_EQ(run.size(), 3U);
        // The entries start at 0, 0.1 and 0.2, which is where the pass before ended. The
        // subtraction rounds, so the comparison has a tolerance.
        EXPECT_NEAR(run[0].z, depths[i] - 0.1, 1e-12);
        // The plunge flag is on the point where the descent starts, and the feed flag is on the
        // point where it ends and the cut along the line begins.
        EXPECT_EQ(run[0].GetFlags(), P::PLUNGE | P::STYLE_SLOT);
        EXPECT_EQ(run[1].GetFlags(), P::FEED | P::STYLE_SLOT);
        EXPECT_EQ(run[1].x, -2.0);
        EXPECT_EQ(run[2].x, 2.0);
        EXPECT_DOUBLE_EQ(run[2].z, depths[i]);
    }
    // Exact on purpose: adding 0.1 three times gives slightly more than 0.3 in doubles, so the
    // last pass must use the finish depth itself and not a running sum.
    EXPECT_EQ(runs[2].points[2].z, 0.3);
}

// The finish pass takes 200 per cent of 0.25, which is 0.5 and more than the whole cut of 0.3.
// Nothing remains for regular passes, so the one final run has to reach the full depth alone.
TEST(Profile, AFinishPassAsDeepAsTheCutLeavesNoDepthPasses)
{
    CGenerationTool tool;
    tool.useFinish = true;
    tool.slotFinishDOC = 200;  // half an inch
    CGenerationWorld world(tool);
    const auto groups = world.Generate(
        CGenerationWorld::Profile(world.Config(kOn, 0.3), Rectangle(-1, -1, 1, 1), true));
    ASSERT_EQ(groups.size(), 1U);
    EXPECT_TRUE(groups[0].regularRuns.empty());
    ASSERT_EQ(groups[0].finalRuns.size(), 1U);
    EXPECT_EQ(groups[0].finalRuns[0].points.back().z, 0.3);
}

// ---- messages and refusals -----------------------------------------------------------------

TEST(Profile, ADepthOfCutOfZeroIsAnErrorNotAnEndlessLoop)
{
    CGenerationTool tool;
    // The step becomes 0 per cent of the diameter, so a loop that adds it would never get deeper.
    // The generator has to notice this first and report an error with no groups.
    tool.slotDOC = 0;
    CGenerationWorld world(tool);
    const auto groups = world.Generate(
        CGenerationWorld::Profile(world.Config(kOn, 0.3), Rectangle(-1, -1, 1, 1), true));
    EXPECT_TRUE(groups.empty());
    ASSERT_EQ(world.pather->GetCutMessages().GetErrors().size(), 1U);
    EXPECT_NE(world.pather->GetCutMessages().GetErrors()[0].find("too small"), std::string::npos);
}

// The rectangle is 0.2 wide and the tool 0.25. Moving in by 0.125 from both sides leaves a width
// below zero, so the offset is empty, and the user is told with a warning.
TEST(Profile, ACutThatGivesNothingSaysSo)
{
    CGenerationWorld world;
    // Narrower than the tool: an inside profile has no room.
    const auto groups = world.Generate(
        CGenerationWorld::Profile(world.Config(kInside, 0.3), Rectangle(-0.1, -1, 0.1, 1), true));
    EXPECT_TRUE(groups.empty());
    ASSERT_EQ(world.pather->GetCutMessages().GetWarnings().size(), 1U);
    EXPECT_NE(world.pather->GetCutMessages().GetWarnings()[0].find("no tool path"),
              std::string::npos);
}

// Two points enclose no area, so there is no inside or outside to offset to. The same line is
// still a valid cut when the tool runs on it, which the last check shows.
TEST(Profile, AStraightLineHasNoSides)
{
    CGenerationWorld world;
    const CDPoint2DArray line{{-1, 0}, {1, 0}};
    EXPECT_TRUE(world.Generate(CGenerationWorld::Profile(world.Config(kOutside, 0.3), line, false))
                    .empty());
    // The whole list is compared, so a second warning would fail as well.
    EXPECT_EQ(
        world.pather->GetCutMessages().GetWarnings(),
        std::vector<std::string>{"Tried to make a filled cut from a line or point, ignored."});
    EXPECT_FALSE(
        world.Generate(CGenerationWorld::Profile(world.Config(kOn, 0.3), line, false)).empty());
}

// A depth with the two tool lengths it is judged by, and the full lists of messages expected for
// it.
struct CDepthCheckCase
{
    const char* name;
    double finish;
    double freeLength;
    double cuttingLength;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

// The texts of the depth check.
const std::string kDeeperThanPart =
    "Cut is deeper than the part's thickness.  It may hit machine's bed.";
const std::string kDeeperThanFlutes =
    "Cut is deeper than the tool's cutting flute length.  The tool's "
    "non cutting areas may touch the part.";
const std::string kDeeperThanFreeLength =
    "Cut is deeper than the tool's free length.  The spindle may contact the part.";

// The world's one tool replaced by the wanted one with the case's lengths.
void UseToolLengths(CGenerationWorld& world, const CGenerationTool& wanted,
                    const CDepthCheckCase& c)
{
    // An empty library first, so that the tool added below is the only one in it.
    world.tools = CMillToolLibrary();
    CMillToolConfiguration tool = CGenerationWorld::MakeTool(wanted);
    tool.GetGeometry().SetFreeLength(c.freeLength);
    tool.GetGeometry().SetCuttingLength(c.cuttingLength);
    world.tools.AddTool(tool);
    // Made last, once the library holds the new tool, so that the pather is built with the case's
    // lengths in place.
    world.pather = world.MakePather();
}

TEST(Profile, TheDeepestPointIsCheckedAgainstThePartAndTheTool)
{
    // The part is 0.75 thick, and a cut of exactly that depth gives no warning, so the limit
    // itself is allowed. In the last row 0.5 is past both the flutes at 0.4 and the free length at
    // 0.45, yet only the error is expected: it takes the place of the flute warning.
    const CDepthCheckCase cases[] = {
        {"shallow", 0.3, 3, 2, {}, {}},
        {"exactly the thickness", 0.75, 3, 2, {}, {}},
        {"past the thickness", 0.76, 3, 2, {kDeeperThanPart}, {}},
        {"past the flutes", 0.5, 3, 0.4, {kDeeperThanFlutes}, {}},
        {"past the free length", 0.5, 0.45, 0.4, {}, {kDeeperThanFreeLength}},
    };
    for (const CDepthCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps the tool and the messages of one row out of the next.
        CGenerationWorld world;
        UseToolLengths(world, {}, c);
        const auto groups = world.Generate(
            CGenerationWorld::Profile(world.Config(kOn, c.finish), Rectangle(-1, -1, 1, 1), true));
        // The depth check only reports. The path is still made, even when there is an error.
        EXPECT_FALSE(groups.empty());
        EXPECT_EQ(world.pather->GetCutMessages().GetWarnings(), c.warnings);
        EXPECT_EQ(world.pather->GetCutMessages().GetErrors(), c.errors);
    }
}

// A drag tool's press is checked as any tool's depth is, on every road: pressed through the part
// (0.75 thick) it is told, pressed past its free length (3) it is an error; its point has no
// flutes, so no flute length is ever named, and an ordinary press on the surface says nothing.
TEST(Profile, ADragToolPressedThroughThePartIsToldOnEveryRoad)
{
    // Keeps just the three depth texts, in their order. Other messages that a road may give for
    // its own reasons do not count in this test.
    const auto depthMessages = [](const std::vector<std::string>& messages) {
        std::vector<std::string> named;
        for (const std::string& message : messages)
            if (message == kDeeperThanPart || message == kDeeperThanFlutes ||
                message == kDeeperThanFreeLength)
                named.push_back(message);
        return named;
    };
    // Takes the configuration by value, since it changes it for the pocket while the caller's
    // stays as it was. Filling is set twice, on the configuration and on the polygon.
    const auto pocket = [](CCutToolPathConfig config, EPocketType type) {
        config.SetFilled(true);
        config.SetPocketType(type);
        auto rep = CGenerationWorld::Profile(config, Rectangle(-1, -1, 1, 1), true);
        rep->Polygons.front().SetClosedFilled(true, true);
        return std::shared_ptr<const CCutRepresentationBase>(rep);
    };
    using CShape =
        std::function<std::shared_ptr<const CCutRepresentationBase>(const CCutToolPathConfig&)>;
    // Each road builds its shape from a configuration it is given, so every depth case can be run
    // through all of them unchanged.
    const std::pair<const char*, CShape> roads[] = {
        {"a circle",
         [](const CCutToolPathConfig& config) {
             auto rep = std::make_shared<CCutCircleRep>(config, "Circle");
             rep->Circle = CDCircle(CDPoint2D(0, 0), 1.0);
             return std::shared_ptr<const CCutRepresentationBase>(rep);
         }},
        {"a closed profile",
         [](const CCutToolPathConfig& config) {
             return std::shared_ptr<const CCutRepresentationBase>(
                 CGenerationWorld::Profile(config, Rectangle(-1, -1, 1, 1), true));
         }},
        {"a zig-zag pocket",
         [&](const CCutToolPathConfig& config) { return pocket(config, EPocketType::ZigZag); }},
        {"a contour pocket",
         [&](const CCutToolPathConfig& config) { return pocket(config, EPocketType::Contour); }},
        {"drill holes",
         [](const CCutToolPathConfig& config) {
             auto rep = std::make_shared<CCutSingularPointRep>(config, "Holes");
             rep->Points = {{0, 0}, {1, 0.5}};
             return std::shared_ptr<const CCutRepresentationBase>(rep);
         }},
    };
    // The cutting length is 0 in every row, so even the press of 0.01 is deeper than the flutes,
    // and a flute check that did not leave out drag tools would show at once. The last row is past
    // the part and past the free length, and expects both messages because they are judged
    // separately.
    const CDepthCheckCase cases[] = {
        {"an ordinary press", 0.01, 3, 0, {}, {}},
        {"exactly through the part", 0.75, 3, 0, {}, {}},
        {"through the part", 12.5, 13, 0, {kDeeperThanPart}, {}},
        {"past the free length", 1e6, 3, 0, {kDeeperThanPart}, {kDeeperThanFreeLength}},
    };
    CGenerationTool drag;
    drag.endType = CMillToolGeometry::END_DRAG;
    for (const CDepthCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGenerationWorld world(drag);
        // The drag tool is passed again because this call builds the tool anew. Without it the end
        // type would fall back to the default.
        UseToolLengths(world, drag, c);
        for (const auto& [name, shape] : roads) {
            SCOPED_TRACE(name);
            const auto groups = world.Generate(shape(world.Config(kOn, c.finish)));
            ASSERT_FALSE(groups.empty());
            double deepest = 0.0;
            for (const CToolPathPoint& point : AllPoints(groups))
                deepest = std::max(deepest, point.z);
            // The depth is not cut back to the part or to the tool, not even at 1e6, where an
            // error is given.
            EXPECT_DOUBLE_EQ(deepest, c.finish) << "the press goes as deep as asked";
            // The roads of one case share the world, so each Generate has to begin without old
            // messages. If they were kept, the second road would find the warning twice.
            EXPECT_EQ(depthMessages(world.pather->GetCutMessages().GetWarnings()), c.warnings);
            EXPECT_EQ(depthMessages(world.pather->GetCutMessages().GetErrors()), c.errors);
        }
    }
}

// Start and finish are both 0.2, so there is no depth to cut and the section is skipped.
TEST(Profile, AProfileAboveThePartIsSkipped)
{
    CGenerationWorld world;
    const auto rep =
        CGenerationWorld::Profile(world.Config(kOn, 0.2, 0.2), Rectangle(-1, -1, 1, 1), true);
    // A second polygon with the same depths. The list below still holds the warning once, so it is
    // not repeated for each polygon.
    rep->Polygons.push_back(rep->Polygons.front());
    EXPECT_TRUE(world.Generate(rep).empty());
    EXPECT_EQ(world.pather->GetCutMessages().GetWarnings(),
              std::vector<std::string>{"ToolPath section was set at a depth above the part or on "
                                       "the part surface, it was skipped."});
}

// ---- simplification ------------------------------------------------------------------------

TEST(Profile, SimplificationDropsClosePointsAndStraightRunsButKeepsTurnsBack)
{
    // In the turning back row all points are on one line, but dropping (1, 0) would lose the
    // stretch from 0.5 to 1. The closed rows also look across the seam: a repeated first point
    // goes, and (0, 0.5) goes because it lies on the way from (0, 1) to the start. Two points
    // cannot close a contour, so that row ends empty.
    CGenerationWorld world;
    struct
    {
        const char* name;
        CDPoint2DArray in;
        bool closed;
        CDPoint2DArray out;
    } const cases[] = {
        {"close point", {{0, 0}, {0.0001, 0}, {1, 0}, {1, 1}}, false, {{0, 0}, {1, 0}, {1, 1}}},
        {"straight through", {{0, 0}, {0.5, 0}, {1, 0}, {1, 1}}, false, {{0, 0}, {1, 0}, {1, 1}}},
        {"turning back", {{0, 0}, {1, 0}, {0.5, 0}}, false, {{0, 0}, {1, 0}, {0.5, 0}}},
        {"closing repeat", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, true, {{0, 0}, {1, 0}, {1, 1}}},
        {"straight into the start",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.5}},
         true,
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"too short", {{0, 0}, {1, 0}}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because SimplifyContour changes the array it is given.
        CDPoint2DArray points = c.in;
        world.Plan().SimplifyContour(points, c.closed);
        EXPECT_EQ(points, c.out);
    }
}

// The orientation must be the same whether or not the first point is repeated at the end, as
// closed runs do.
TEST(Profile, OrientationOfARunIgnoresItsClosingPoint)
{
    CToolPathPointsArray square{P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)};
    EXPECT_EQ(square.GetOrientation(), CToolPathPointsArray::COUNTER_CLOCKWISE);
    square.push_back(square.front());
    EXPECT_EQ(square.GetOrientation(), CToolPathPointsArray::COUNTER_CLOCKWISE);
    // SetOrientation returns the orientation found before the change, so the result here is the
    // old one and the next check reads the new one.
    EXPECT_EQ(square.SetOrientation(CToolPathPointsArray::CLOCKWISE),
              CToolPathPointsArray::COUNTER_CLOCKWISE);
    EXPECT_EQ(square.GetOrientation(), CToolPathPointsArray::CLOCKWISE);
    // Points on one line enclose no area and have no orientation. Asking for one must report that
    // and leave their order alone.
    CToolPathPointsArray line{P(0, 0, 0), P(1, 1, 0), P(2, 2, 0)};
    const CToolPathPointsArray before = line;
    EXPECT_EQ(line.SetOrientation(CToolPathPointsArray::CLOCKWISE),
              CToolPathPointsArray::UNDETERMINED);
    EXPECT_EQ(line, before);
}

// A group machined with its own configuration hands its members over already offset for its
// tool; the profile must not offset them again.
TEST(Profile, AGroupsMembersAreOffsetOnce)
{
    CScopedTestServices services;
    CGenerationWorld world;
    // The group is not handed the world, so the services are given the same part and tools that
    // Generate works with.
    services->partContainer = world.part;
    services->toolLibrary = world.tools;
    auto rectangle = std::make_unique<CRectangleCut>();
    rectangle->SetCenter({0.5, -0.5});
    rectangle->SetWidth(2);
    rectangle->SetHeight(2);
    rectangle->SetFilled(false);
    const CSharedPointerWContainer member(std::move(rectangle));
    const CSharedPointerWContainer holder(std::make_unique<CGroupCut>());
    // The holder owns the group and has to outlive this reference. The cast throws if the cut is
    // of another type.
    auto& group = dynamic_cast<CGroupCut&>(*holder->GetCut());
    ASSERT_TRUE(group.AddChild(member));
    // From here on the group's own configuration is used for its members, so the tool, side and
    // depth are set on the group and not on the rectangle.
    group.SetUseMemberToolPaths(false);
    CCutToolPathConfig config = group.GetToolPathConfig();
    config.SetLibraryToolToUse(CGenerationWorld::TOOL_ID);
    config.SetLocationType(kOutside);
    config.SetOverrideDefault(true);
    config.SetFinishDepth(0.2);
    group.SetToolPathConfig(config, false);

    CCutRepresentationArray representations;
    group.GetToolPathRepresentations(representations, EToleranceKind::Machine);
    ASSERT_EQ(representations.size(), 1U);
    // The rectangle as drawn, before any offset: 2 by 2 around (0.5, -0.5).
    const CDPoint2DArray square = Rectangle(-0.5, -1.5, 1.5, 0.5);
    const auto groups = world.Generate(representations.front());
    ASSERT_FALSE(groups.empty());
    for (const P& point : AllPoints(groups)) {
        // One offset puts the centres 0.125 from the square. A second one would put them at 0.25,
        // far beyond the tolerance.
        EXPECT_NEAR(DistanceToRings(point.x, point.y, {square}), world.ToolRadius(),
                    world.pather->GetCurveApproximation());
        EXPECT_FALSE(InsideRing(point.x, point.y, square));
    }
}

// A cut that comes out empty by itself gives a warning, but a cancelled one must stay silent,
// since the missing path is no fault of the cut. The source is cancelled before Generate starts,
// so the result does not depend on timing.
TEST(Profile, ACancelledCutGivesNothingAndSaysNothing)
{
    CGenerationWorld world;
    CCancelSource cancel;
    cancel.Cancel();
    const auto groups = world.Generate(
        CGenerationWorld::Profile(world.Config(kOutside, 0.3), Rectangle(-1, -1, 1, 1), true),
        cancel.GetToken());
    EXPECT_TRUE(groups.empty());
    EXPECT_FALSE(world.pather->GetCutMessages().HasMessages());
}

}  // namespace
