/*
 * Exercises the moves that bring a tool down into the material: plunges, ramps, pecks, and the
 * layers or helix of a contour cut. A test sets up its tool first, builds a CGenerationWorld from
 * it, takes a config for the wanted depth and calls the generator through world.Plan() on a small
 * hand-made path. The result comes back in the point array handed in, and a fallback to another
 * entry shows as a warning in world.pather. Depth is positive z, so a larger z lies deeper.
 */
#include "generationfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using P = CToolPathPoint;
constexpr TOOL_CONSTANTS::STYLE_TYPE kSlot = TOOL_CONSTANTS::STYLE_TYPE::SLOT;
// Rounded: pi/180 is 0.01745329252, about 3e-8 away in relative terms. The ramp test allows a
// relative error of 1e-9, so it passes only while the generator converts degrees with this same
// rounded factor; adding digits here alone would make it fail.
constexpr double kDegree = 0.017453293;

// A straight path along x at depth z.
CToolPathPointsArray Line(double length, double z)
{
    // The last leg turns one unit along y, so an entry that strayed past the first segment would
    // show up as a y other than 0.
    return {P(0, 0, z, P::FEED), P(length, 0, z), P(length, 1, z)};
}

// The steepest descent of the run while it moves sideways.
double SteepestDescent(const CToolPathPointsArray& run)
{
    double steepest = 0.0;
    for (std::size_t i = 1; i < run.size(); ++i) {
        const double xy = run[i - 1].GetDistanceXY(run[i]);
        // Vertical moves have no slope and would divide by zero, so they are skipped. A drop of
        // 0.1 over 0.5 sideways gives 0.2, the tangent of the ramp angle; climbs are negative and
        // never beat the starting 0.
        if (xy > 1e-9) steepest = std::max(steepest, (run[i].z - run[i - 1].z) / xy);
    }
    return steepest;
}

// The path lies 0.00005 below the top at 0.2, a difference small enough to count as none: the run
// is a single point, marked as a ramp although a simple plunge was asked for.
TEST(EntryMoves, APathNoDeeperThanTheTopNeedsNoPlunge)
{
    CGenerationWorld world;
    const CCutToolPathConfig config = world.Config(CCutToolPathConfig::LOCATION_ON_LINE, 0.3);
    CToolPathPointsArray out;
    world.Plan().GeneratePlunge(CMillToolGeometry::PLUNGE_SIMPLE, config, 0.2,
                                Line(2, 0.2 + 0.00005), out, false, kSlot, {});
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0].GetFlags(), P::RAMP | P::STYLE_SLOT);
}

// The angle set on the tool, and the angle the finished run must show once the limits have been
// applied.
struct CRampCase
{
    const char* name;
    int degrees;
    double expectedDegrees;  // 0: a straight plunge
};

class RampAngles : public ::testing::TestWithParam<CRampCase>
{};

TEST_P(RampAngles, RampsKeepWithinFiveToSeventyDegreesAndSteeperOnesPlunge)
{
    const CRampCase& c = GetParam();
    CGenerationTool tool;
    tool.rampAngle = c.degrees;
    CGenerationWorld world(tool);
    const CCutToolPathConfig config = world.Config(CCutToolPathConfig::LOCATION_ON_LINE, 0.3);
    CToolPathPointsArray out;
    const CToolPathPointsArray path = Line(2, 0.3);
    world.Plan().GeneratePlunge(CMillToolGeometry::PLUNGE_RAMP, config, 0.0, path, out, true, kSlot,
                                {});
    ASSERT_GE(out.size(), 2U);
    // The entry has to end exactly where the path begins, or the cut would start with a jump.
    EXPECT_EQ(out.back(), path.front());
    // A straight plunge is just its top and bottom points. The slope check below can't serve here,
    // because SteepestDescent skips vertical moves and would return 0.
    if (c.expectedDegrees == 0) {
        ASSERT_EQ(out.size(), 2U);
        EXPECT_EQ(out[0].GetFlags(), P::PLUNGE | P::STYLE_SLOT);
        return;
    }
    EXPECT_EQ(out[0].GetFlags(), P::RAMP | P::STYLE_SLOT);
    // At 10 degrees the tangent is about 0.176, so going down 0.3 takes about 1.7 of travel. That
    // is more than the 1.0 the ramp may use, so it has to turn back on itself.
    const double limit = std::tan(c.expectedDegrees * kDegree);
    EXPECT_NEAR(SteepestDescent(out), limit, limit * 1e-9);
    // Back and forth along at most four diameters of the path.
    for (const P& point : out) {
        // 0.25 stands for the diameter of the tool, which this test leaves at its default; the
        // bound is 1.0 on a segment 2 long.
        EXPECT_LE(point.x, 4 * 0.25 + 1e-12);
        EXPECT_EQ(point.y, 0.0);
        EXPECT_LE(point.z, 0.3);
    }
}

// One angle within the limits, one raised to the lower limit, one lowered to the upper limit, and
// one steep enough to give up ramping. Where between 75 and 85 the change to a plunge happens is
// not pinned down here.
const CRampCase kRampCases[] = {
    {"Ten", 10, 10}, {"Three", 3, 5}, {"SeventyFive", 75, 70}, {"EightyFive", 85, 0}};

// The case name becomes part of the test's name, so GoogleTest needs it to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(EntryMoves, RampAngles, ::testing::ValuesIn(kRampCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(EntryMoves, APathTooShortToRampOnIsPeckedWithAWarning)
{
    CGenerationTool tool;
    tool.plungeType = CMillToolGeometry::PLUNGE_RAMP;
    CGenerationWorld world(tool);
    const CCutToolPathConfig config = world.Config(CCutToolPathConfig::LOCATION_ON_LINE, 0.3);
    CToolPathPointsArray out;
    const CToolPathPointsArray path{P(0, 0, 0.3), P(0.1, 0, 0.3)};
    world.Plan().GeneratePlunge(CMillToolGeometry::PLUNGE_RAMP, config, 0.0, path, out, true, kSlot,
                                {});
    for (const P& point : out) {
        EXPECT_EQ(point.x, 0.0);
        EXPECT_EQ(point.y, 0.0);
    }
    // A plain plunge would have two points; more of them at one x and y mean the tool goes down in
    // several moves.
    EXPECT_GT(out.size(), 2U);
    EXPECT_EQ(world.pather->GetCutMessages().GetWarnings(),
              std::vector<std::string>{
                  "Unable to ramp start of toolpath, using peck plunge start instead."});
}

// A ramp runs to and fro along at most four diameters of its path: a tool of no diameter has no
// stretch to ramp on, and a tiny one would need more passes than a cut may take steps. Either goes
// straight down at the path's start instead, with the warning a path too short to ramp on gives.
TEST(EntryMoves, ARampWithoutRoomForItsPassesIsPeckedWithAWarning)
{
    // With 0.000002 the ramp has 0.000008 to run along. Even at 70 degrees, 0.3 of depth takes
    // about 0.109 of travel, which is more than 13,000 passes.
    for (const double diameter : {0.0, 0.000002}) {
        SCOPED_TRACE(diameter);
        CGenerationTool tool;
        tool.diameter = diameter;
        tool.plungeType = CMillToolGeometry::PLUNGE_RAMP;
        CGenerationWorld world(tool);
        const CCutToolPathConfig config = world.Config(CCutToolPathConfig::LOCATION_ON_LINE, 0.3);
        CToolPathPointsArray out;
        const CToolPathPointsArray path = Line(2, 0.3);
        world.Plan().GeneratePlunge(CMillToolGeometry::PLUNGE_RAMP, config, 0.0, path, out, true,
                                    kSlot, {});
        const CToolPathPointsArray expected{P(0, 0, 0, P::PLUNGE | P::STYLE_SLOT), path.front()};
        EXPECT_EQ(out, expected);
        ASSERT_FALSE(out.empty());
        // Checked apart from the comparison above, so the test does not depend on whether point
        // equality looks at flags.
        EXPECT_EQ(out.front().GetFlags(), P::PLUNGE | P::STYLE_SLOT);
        EXPECT_EQ(world.pather->GetCutMessages().GetWarnings(),
                  std::vector<std::string>{
                      "Unable to ramp start of toolpath, using peck plunge start instead."});
    }
}

TEST(EntryMoves, ASlantedPeckIsWarnedAboutOncePerGenerator)
{
    CGenerationWorld world;
    const CCutToolPathConfig config = world.Config(CCutToolPathConfig::LOCATION_ON_LINE, 0.3);
    CToolPathPointsArray out;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Clearing the messages makes the count below that of this round alone. The second round
        // must stay silent, so the fact that the warning was given has to be remembered somewhere
        // other than in the message list.
        world.pather->ClearCutMessages();
        world.Plan().GenerateChipClearPlunge(config, CDPoint3D(0, 0, 0), CDPoint3D(0.5, 0, 1), out,
                                             kSlot, {});
        EXPECT_EQ(world.pather->GetCutMessages().GetWarnings().size(), i == 0 ? 1U : 0U);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back(), P(0.5, 0, 1));
    }
}

struct CPassCase
{
    const char* name;
    CMillToolGeometry::PLUNGE_TYPE plungeType;
    double zBottom;
};

class ContourPasses : public ::testing::TestWithParam<CPassCase>
{};

// A 2 x 2 square cut from 0 down to zBottom with a depth of cut of 0.1.
TEST_P(ContourPasses, LayersOrAHelixReachTheBottomInEqualSteps)
{
    const CPassCase& c = GetParam();
    CGenerationTool tool;
    tool.rampAngle = 10;
    CGenerationWorld world(tool);
    const CCutToolPathConfig config = world.Config(CCutToolPathConfig::LOCATION_ON_LINE, c.zBottom);
    // The ring is both input and output: its z values are replaced by those of the passes. It is
    // closed by repeating the first corner, which makes a lap 8 long.
    CToolPathPointsArray ring{P(-1, -1, 0), P(1, -1, 0), P(1, 1, 0), P(-1, 1, 0), P(-1, -1, 0)};
    world.Plan().GenerateContourPasses(config, c.plungeType, ring, 0.1, 0.0, c.zBottom, kSlot,
                                       10 * kDegree, {});
    ASSERT_FALSE(ring.empty());
    EXPECT_EQ(ring.back().z, c.zBottom);
    // For 0.15 this gives 2 passes of 0.075, not one of 0.1 and one of 0.05; for 0.3 it gives 3 of
    // 0.1. The 1e-7 keeps a quotient rounded to just above a whole number from adding a pass.
    const int passes = static_cast<int>(std::ceil((c.zBottom - 1e-7) / 0.1));
    const double step = c.zBottom / passes;
    // Every lap at one depth (8 units of travel) lies at a multiple of the step.
    double level = 0.0;
    double travelled = 0.0;
    int laps = 0;
    for (std::size_t i = 1; i < ring.size(); ++i) {
        const double xy = ring[i - 1].GetDistanceXY(ring[i]);
        EXPECT_LE(ring[i].z, c.zBottom);
        // Only level, sideways moves count towards a lap; entries, pecks and the sloping parts of
        // a helix are passed over.
        if (std::abs(ring[i].z - ring[i - 1].z) < 1e-12 && xy > 0) {
            if (std::abs(ring[i].z - level) > 1e-12) {
                level = ring[i].z;
                travelled = 0;
            }
            travelled += xy;
            // Travel at one depth only grows, so a depth yields at most one lap. A lap at the top,
            // z 0, would be counted as the first and then fail against one step.
            if (std::abs(travelled - 8) < 1e-9) {
                ++laps;
                EXPECT_NEAR(level, laps * step, 1e-12);
            }
        }
    }
    EXPECT_EQ(laps, passes);
    if (c.plungeType == CMillToolGeometry::PLUNGE_RAMP) {
        EXPECT_NEAR(SteepestDescent(ring), std::tan(10 * kDegree), 1e-9);
    }
}

const CPassCase kPassCases[] = {
    {"LayersOneAndAHalfSteps", CMillToolGeometry::PLUNGE_SIMPLE, 0.15},
    {"PeckedLayers", CMillToolGeometry::PLUNGE_CHIP_CLEAR, 0.3},
    {"HelixOneAndAHalfSteps", CMillToolGeometry::PLUNGE_RAMP, 0.15},
    {"HelixThreeSteps", CMillToolGeometry::PLUNGE_RAMP, 0.3},
};

INSTANTIATE_TEST_SUITE_P(EntryMoves, ContourPasses, ::testing::ValuesIn(kPassCases),
                         [](const auto& test) { return std::string(test.param.name); });

// With top and bottom both at 0.2 there is nothing to descend: the open three-point ring is moved
// to that depth and closed with its first point, and it starts with a feed, not an entry move.
TEST(EntryMoves, OneLevelIsAClosedRingAtTheBottom)
{
    CGenerationWorld world;
    const CCutToolPathConfig config = world.Config(CCutToolPathConfig::LOCATION_ON_LINE, 0.2);
    CToolPathPointsArray ring{P(0, 0, 0), P(1, 0, 0), P(1, 1, 0)};
    world.Plan().GenerateContourPasses(config, CMillToolGeometry::PLUNGE_SIMPLE, ring, 0.1, 0.2,
                                       0.2, kSlot, 0.5, {});
    const CToolPathPointsArray expected{P(0, 0, 0.2), P(1, 0, 0.2), P(1, 1, 0.2), P(0, 0, 0.2)};
    EXPECT_EQ(ring, expected);
    EXPECT_EQ(ring.front().GetFlags(), P::FEED | P::STYLE_SLOT);
}

}  // namespace
