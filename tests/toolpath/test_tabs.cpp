/*
 * Generates tool paths for contours with holding tabs and checks the points that come back,
 * without writing a program first. A contour and a tabbed configuration go into a
 * CGenerationWorld, and the tests then walk the resulting runs or read the warnings. Along turns a
 * tool position into a distance along the drawn contour, which can be compared with the tabs'
 * centres, given as hundredths of the contour's length. Here z grows downwards, so a raised tool
 * has the smaller z. Tab heights count up from the bottom of a part 0.75 thick: a tab 0.25 high
 * has its top at 0.5.
 */
#include "generationfixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using P = CToolPathPoint;
constexpr int kOn = CCutToolPathConfig::LOCATION_ON_LINE;
constexpr double kPi = 3.141592653589793;

// Where a point lies along a contour: the distance from the contour's start of the nearest
// point on it, and how far from the contour the point is.
struct CAlong
{
    double s;
    double off;
};

// Projects the point onto one edge after another, clamps the foot to the edge's ends and keeps the
// closest. The contour must have at least one point, since an open one takes size() - 1 edges.
CAlong Along(const CDPoint2DArray& contour, bool closed, double x, double y)
{
    CAlong best{0.0, std::numeric_limits<double>::max()};
    double walked = 0.0;
    // A closed contour does not repeat its first point, so the modulo below adds the edge from the
    // last point back to the first. An open one has one edge fewer than points: the wave's 81
    // points make 80.
    const std::size_t segments = closed ? contour.size() : contour.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const CDPoint2D& a = contour[i];
        const CDPoint2D& b = contour[(i + 1) % contour.size()];
        const double length = a.GetDistance(b);
        // A repeated point makes an edge of length zero; t stays 0 there instead of dividing by
        // zero.
        double t = length > 0
                       ? ((x - a.x) * (b.x - a.x) + (y - a.y) * (b.y - a.y)) / length / length
                       : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double off = std::hypot(x - (a.x + t * (b.x - a.x)), y - (a.y + t * (b.y - a.y)));
        // The small margin lets the earlier edge win a tie. The start of a closed contour lies on
        // both the first and the last edge and is therefore reported as 0, not as the full length;
        // ManyTabs relies on this at the end of a pass.
        if (off < best.off - 1e-12) best = {walked + t * length, off};
        walked += length;
    }
    return best;
}

// The distance from s to the tab centred at c along a contour of length L.
double FromCentre(double s, double c, double length, bool closed)
{
    double d = std::abs(s - c);
    // On a closed contour the shorter way round counts. With a length of 16, a point at 15.9 is
    // 0.1 from a tab centred at 0, not 15.9.
    if (closed) d = std::min(d, length - d);
    return d;
}

enum class EContour
{
    Square,  // straight edges
    Circle,  // a closed curve of short chords
    Wave,    // an open curve
    Gear,    // a closed curve of many vertices, none straight through, cut in many passes
};

struct CTabCase
{
    // Becomes part of the test's name, so it must be unique in its table and consist of letters,
    // digits and underscores.
    const char* name;
    EContour contour;
    int tabType;
    int plungeType;
    // Tab centres in hundredths of the contour's length: on the square, 16 round, 12.5 is 2 along,
    // the middle of the first side.
    std::vector<double> positions;
};

class HoldingTabs : public ::testing::TestWithParam<CTabCase>
{};

// Walks all runs of the group, shallow passes included, and judges points for depth and distance
// from the line, and segments for slope and for what they do over a tab. Two findings are
// collected on the way and checked at the end, so that a path which never reaches the finish depth
// or never runs along a tab's top cannot pass.
TEST_P(HoldingTabs, TabsStandAtTheirPositionsAndHeightsAndNoPassCutsIntoThem)
{
    const CTabCase& c = GetParam();
    CGenerationTool tool;
    tool.plungeType = c.plungeType;
    tool.rampAngle = 20;
    CGenerationWorld world(tool);
    CDPoint2DArray contour;
    bool closed = true;
    switch (c.contour) {
    case EContour::Square:
        contour = Rectangle(-2, -2, 2, 2);
        break;
    case EContour::Circle:
        for (int i = 0; i < 120; ++i)
            contour.emplace_back(2 * std::cos(i * kPi / 60), 2 * std::sin(i * kPi / 60));
        break;
    case EContour::Wave:
        closed = false;
        for (int i = 0; i <= 80; ++i)
            contour.emplace_back(-4 + i * 0.1, std::sin(i * 0.1 * 1.5));
        break;
    case EContour::Gear:
        for (int i = 0; i < 1200; ++i) {
            // Alternating radii make teeth 0.02 high, so the path turns at each of the 1200
            // vertices and no two edges can be merged as one straight line.
            const double radius = i % 2 == 0 ? 2.0 : 1.98;
            contour.emplace_back(radius * std::cos(i * kPi / 600),
                                 radius * std::sin(i * kPi / 600));
        }
        break;
    }
    const double finish = 0.75;
    // The part's thickness less the tab's height. It does not follow from the finish depth, which
    // only happens to be 0.75 as well.
    const double tabDepth = 0.75 - 0.25;
    CCutToolPathConfig config = world.Config(kOn, finish);
    config.SetUseTabs(true, true);
    CToolPathTabHolders& tabs = config.GetTabHolders();
    tabs.SetHeight(0.25);
    tabs.SetLength(0.5);
    tabs.SetType(c.tabType);
    for (const double position : c.positions)
        tabs.AddPosition(0, 0, position);
    const auto groups = world.Generate(CGenerationWorld::Profile(config, contour, closed));
    ASSERT_EQ(groups.size(), 1U);

    const double length = ContourLength(contour, closed);
    // The raised stretch is longer than the tab by the cutter's width, because the tool's edge
    // reaches a radius ahead of its centre: 0.25 + 0.125 = 0.375 to either side of the tab's
    // centre.
    const double half = 0.5 / 2 + 0.25 / 2;
    // The steepest descent allowed, as depth per distance: tan 20 degrees is about 0.364. The
    // limits 5 and 70 have no effect at 20, and the last factor leaves room for rounding. Climbs
    // are not held to it.
    const double maxSlope = std::tan(std::clamp(20.0, 5.0, 70.0) * 0.017453293) * (1 + 1e-9);
    std::vector<int> raisedAtTab(c.positions.size(), 0);
    bool reachedFinishBetweenTabs = false;
    // Segments are judged by their middles: one whose middle lies over a tab top must run at
    // or above the top (a simplified curve may lie a little off the drawn line).
    for (const CToolPathSequence& sequence : groups[0].regularRuns) {
        const CToolPathPointsArray& run = sequence.points;
        for (std::size_t i = 0; i < run.size(); ++i) {
            const P& point = run[i];
            EXPECT_LE(point.z, finish);
            EXPECT_LT(Along(contour, closed, point.x, point.y).off, 0.005) << "off the line";
            if (i == 0) continue;
            const P& previous = run[i - 1];
            const double xy = previous.GetDistanceXY(point);
            const double down = point.z - previous.z;
            // Straight plunges have no xy length and so no slope; only descents that also move
            // sideways must keep to the ramp angle.
            if (xy > 1e-9 && down > 1e-12) {
                EXPECT_LE(down / xy, maxSlope) << "descends steeper than the ramp angle";
            }
            // A vertical move onto or off a flat tab stands right at the edge of the raised
            // stretch, where rounding would decide whether it counts as over the tab.
            if (xy < 1e-9) continue;
            const CAlong middle =
                Along(contour, closed, (previous.x + point.x) / 2, (previous.y + point.y) / 2);
            // Set within 0.75 beyond a raised stretch. A ramp of 20 degrees needs 0.25 / 0.364,
            // about 0.69, to climb from 0.75 to 0.5, so ramps onto and off a tab fall inside this
            // margin and are not expected at the finish depth.
            bool nearTab = false;
            for (std::size_t t = 0; t < c.positions.size(); ++t) {
                const double d =
                    FromCentre(middle.s, c.positions[t] * length / 100, length, closed);
                if (d < half) {
                    EXPECT_LE(std::max(previous.z, point.z), tabDepth + 1e-12)
                        << "cut into the tab at " << c.positions[t];
                    // Only a segment with both ends exactly at the top counts. A pass that runs
                    // shallower than the top meets the limit above but proves nothing about the
                    // tab.
                    if (previous.z == tabDepth && point.z == tabDepth) ++raisedAtTab[t];
                }
                // A ramped tab's ramps reach beyond its top.
                if (d < half + 0.75) nearTab = true;
            }
            if (!nearTab && point.z == finish && previous.z == finish)
                reachedFinishBetweenTabs = true;
        }
    }
    EXPECT_TRUE(reachedFinishBetweenTabs);
    for (std::size_t t = 0; t < c.positions.size(); ++t)
        EXPECT_GT(raisedAtTab[t], 0) << "no tab top at position " << c.positions[t];
}

constexpr int kFlat = CToolPathTabHolders::TAB_FLAT_TOP;
constexpr int kRamped = CToolPathTabHolders::TAB_RAMPED_TOP;
constexpr int kSimple = CMillToolGeometry::PLUNGE_SIMPLE;
constexpr int kPeck = CMillToolGeometry::PLUNGE_CHIP_CLEAR;
constexpr int kRamp = CMillToolGeometry::PLUNGE_RAMP;

// An on-the-line configuration cutting depth deep with tabs of the type, 0.25 high and 0.5 long
// unless said otherwise.
CCutToolPathConfig TabbedConfig(const CGenerationWorld& world, double depth, int type,
                                double height = 0.25, double length = 0.5)
{
    // The positions are left to the caller, who must add at least one to get a tab; AddPosition(0,
    // 0, 50) puts it halfway along the contour.
    CCutToolPathConfig config = world.Config(kOn, depth);
    config.SetUseTabs(true, true);
    config.GetTabHolders().SetHeight(height);
    config.GetTabHolders().SetLength(length);
    config.GetTabHolders().SetType(type);
    return config;
}

// Position 0 on a closed contour splits the tab between the end and the start of the pass. On the
// open wave, 0 and 100 leave only half of a tab on the line at either end.
const CTabCase kTabCases[] = {
    {"SquareFlat", EContour::Square, kFlat, kSimple, {12.5, 37.5, 62.5, 87.5}},
    {"SquareFlatAcrossTheStart", EContour::Square, kFlat, kSimple, {0, 50}},
    {"SquareFlatRampedEntries", EContour::Square, kFlat, kRamp, {0, 30, 60}},
    {"SquareFlatPeckedEntries", EContour::Square, kFlat, kPeck, {25, 75}},
    {"SquareRamped", EContour::Square, kRamped, kSimple, {12.5, 62.5}},
    {"SquareRampedAcrossTheStart", EContour::Square, kRamped, kRamp, {0, 50}},
    {"CircleFlat", EContour::Circle, kFlat, kSimple, {10, 40, 70}},
    {"CircleFlatRampedEntries", EContour::Circle, kFlat, kRamp, {0, 33, 66}},
    {"CircleRamped", EContour::Circle, kRamped, kRamp, {5, 55}},
    {"WaveFlat", EContour::Wave, kFlat, kSimple, {20, 50, 80}},
    {"WaveFlatAtBothEnds", EContour::Wave, kFlat, kRamp, {0, 100}},
    {"WaveRamped", EContour::Wave, kRamped, kRamp, {30, 70}},
    {"GearFlatManyTabs", EContour::Gear, kFlat, kRamp, {0, 12.5, 25, 37.5, 50, 62.5, 75, 87.5}},
    {"GearRampedManyTabs", EContour::Gear, kRamped, kPeck, {5, 30, 55, 80}},
};

INSTANTIATE_TEST_SUITE_P(Tabs, HoldingTabs, ::testing::ValuesIn(kTabCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Tabs, OnlyPassesBelowTheTabTopsAreRaised)
{
    CGenerationTool tool;
    // Taken as a percentage of the cutter's diameter, this gives passes at 0.25, 0.5 and 0.75. The
    // middle one runs exactly at the tab's top, the limiting case: it is already high enough and
    // must stay as it is.
    tool.slotDOC = 100;  // 0.25 inch
    CGenerationWorld world(tool);
    CCutToolPathConfig config = TabbedConfig(world, 0.75, kFlat);
    config.GetTabHolders().AddPosition(0, 0, 50);
    const auto groups =
        world.Generate(CGenerationWorld::Profile(config, Rectangle(-2, -2, 2, 2), true));
    ASSERT_EQ(groups.size(), 1U);
    const auto& runs = groups[0].regularRuns;
    ASSERT_EQ(runs.size(), 3U);
    const double depths[] = {0.25, 0.5, 0.75};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        bool raised = false;
        // The entry moves come first; the pass proper starts at the feed point.
        std::size_t first = 0;
        while (first < runs[i].points.size() &&
               runs[i].points[first].GetFlags() != (P::FEED | P::STYLE_SLOT))
            ++first;
        for (std::size_t k = first; k < runs[i].points.size(); ++k) {
            const double z = runs[i].points[k].z;
            // Compared exactly: a point of the pass proper lies either at the pass's own depth or
            // at the tab's top, with nothing between.
            if (z != depths[i]) {
                EXPECT_EQ(z, 0.5);
                raised = true;
            }
        }
        EXPECT_EQ(raised, i == 2);
    }
}

// The outline is 16 round, so the tabs stand at 1.6 and 1.92 and the tool is raised 0.375 to
// either side of both. The stretches 1.225 to 1.975 and 1.545 to 2.295 overlap and must merge into
// one from 1.225 to 2.295, with no dip to the finish depth where they meet.
TEST(Tabs, OverlappingTabsBecomeOneStretch)
{
    CGenerationWorld world;
    CCutToolPathConfig config = TabbedConfig(world, 0.75, kFlat);
    config.GetTabHolders().AddPosition(0, 0, 10);
    config.GetTabHolders().AddPosition(0, 0, 12);
    const CDPoint2DArray contour = Rectangle(-2, -2, 2, 2);
    const auto groups = world.Generate(CGenerationWorld::Profile(config, contour, true));
    ASSERT_EQ(groups.size(), 1U);
    const CToolPathPointsArray& last = groups[0].regularRuns.back().points;
    double from = 1e9;
    double to = -1e9;
    for (const P& point : last) {
        if (point.z != 0.5) continue;
        const double s = Along(contour, true, point.x, point.y).s;
        from = std::min(from, s);
        to = std::max(to, s);
    }
    // From the first tab's start to the second's end, unbroken.
    EXPECT_NEAR(from, 1.6 - 0.375, 1e-9);
    EXPECT_NEAR(to, 1.92 + 0.375, 1e-9);
    // The second walk needs the ends found by the first. They are left out by a small margin,
    // since the tool also has points at the finish depth there, at the foot of its climb and
    // descent.
    for (const P& point : last) {
        const double s = Along(contour, true, point.x, point.y).s;
        if (s > from + 1e-6 && s < to - 1e-6) {
            EXPECT_EQ(point.z, 0.5);
        }
    }
}

TEST(Tabs, TabsThatDoNotFitAreShortenedOrLeftOut)
{
    struct
    {
        const char* name;
        // The outlines are 0.4 and 0.036 round. The first is shorter than the 0.5 tab but still
        // has room for a smaller one; the second is hardly longer than the cutter's 0.03 width.
        double side;
        // Compared word for word, so it must match the generator's message exactly. It must also
        // be the only warning.
        std::string warning;
    } const cases[] = {
        {"shortened", 0.1, "Tabholders are too long, they were shortended."},
        {"left out", 0.009, "Tabholders could not be added."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGenerationTool tool;
        tool.diameter = 0.03;
        CGenerationWorld world(tool);
        CCutToolPathConfig config = TabbedConfig(world, 0.7, kFlat);
        config.GetTabHolders().AddPosition(0, 0, 50);
        const auto groups = world.Generate(
            CGenerationWorld::Profile(config, Rectangle(0, 0, c.side, c.side), true));
        EXPECT_FALSE(groups.empty());
        EXPECT_EQ(world.pather->GetCutMessages().GetWarnings(),
                  std::vector<std::string>{c.warning});
    }
}

TEST(Tabs, TabTopsAtOrBelowTheCutMakeNoTabs)
{
    CGenerationWorld world;
    CCutToolPathConfig config = world.Config(kOn, 0.3);
    config.SetUseTabs(true, true);
    config.GetTabHolders().SetHeight(0.5);  // tops at 0.25 + less than the clearance: none
    config.GetTabHolders().SetType(kFlat);
    config.GetTabHolders().AddPosition(0, 0, 50);
    // Replaces the 0.3 given above. The tops lie at 0.75 - 0.5 = 0.25, and the cut goes below them
    // by just half the approach clearance; taking the clearance from the generator keeps the case
    // under the limit if that value changes.
    config.SetFinishDepth(0.25 + world.pather->GetApproachClearance() / 2);
    const auto groups =
        world.Generate(CGenerationWorld::Profile(config, Rectangle(-1, -1, 1, 1), true));
    ASSERT_EQ(groups.size(), 1U);
    // Without tabs a closed outline is cut as one multi-depth run.
    EXPECT_EQ(groups[0].regularRuns.size(), 1U);
    // Tabs dropped for this reason are dropped silently, unlike those that do not fit along the
    // contour.
    EXPECT_TRUE(world.pather->GetCutMessages().GetWarnings().empty());
}

// The climb onto a ramped tab follows the ramp angle, limited to 5..45 degrees.
TEST(Tabs, RampedTabsClimbAtTheRampAngleWithinItsLimits)
{
    struct
    {
        // An angle inside the limits, one above and one below: 60 must climb at 45 and 3 at 5.
        int degrees;
        double expected;
    } const cases[] = {{30, 30}, {60, 45}, {3, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        CGenerationTool tool;
        tool.rampAngle = c.degrees;
        CGenerationWorld world(tool);
        CCutToolPathConfig config = TabbedConfig(world, 0.6, kRamped);
        config.GetTabHolders().AddPosition(0, 0, 50);
        const auto groups =
            world.Generate(CGenerationWorld::Profile(config, Rectangle(-3, -2, 3, 2), true));
        ASSERT_EQ(groups.size(), 1U);
        const CToolPathPointsArray& last = groups[0].regularRuns.back().points;
        double steepestRise = 0.0;
        // Starts deeper than the 0.6 cut, so that the smallest z of the run replaces it.
        double highest = 1.0;
        for (std::size_t i = 1; i < last.size(); ++i) {
            const double xy = last[i - 1].GetDistanceXY(last[i]);
            // Positive only where z decreases, that is, where the tool climbs; descents and
            // vertical moves leave the value alone.
            if (xy > 1e-9) steepestRise = std::max(steepestRise, (last[i - 1].z - last[i].z) / xy);
            highest = std::min(highest, last[i].z);
        }
        EXPECT_NEAR(steepestRise, std::tan(c.expected * 0.017453293), 1e-9);
        EXPECT_DOUBLE_EQ(highest, 0.5);
    }
}

// With the simple plunge type the tool leaves a flat tab straight down.
TEST(Tabs, AFlatTabEndsWithAPlungeFromItsTop)
{
    CGenerationWorld world;
    CCutToolPathConfig config = TabbedConfig(world, 0.6, kFlat);
    config.GetTabHolders().AddPosition(0, 0, 50);
    const auto groups =
        world.Generate(CGenerationWorld::Profile(config, Rectangle(-3, -2, 3, 2), true));
    ASSERT_EQ(groups.size(), 1U);
    const CToolPathPointsArray& last = groups[0].regularRuns.back().points;
    int climbs = 0;
    int plunges = 0;
    const auto at = [](const P& point, double z) { return std::abs(point.z - z) < 1e-12; };
    // The entry from the pass before comes first; the pass proper starts at its second point.
    for (std::size_t i = 2; i < last.size(); ++i) {
        // Only vertical moves matter here. One from 0.6 to 0.5 is the climb onto the tab, one from
        // 0.5 to 0.6 the plunge off it.
        if (last[i - 1].GetDistanceXY(last[i]) > 1e-12) continue;
        if (at(last[i - 1], 0.6) && at(last[i], 0.5)) ++climbs;
        if (at(last[i - 1], 0.5) && at(last[i], 0.6)) {
            ++plunges;
            // A point's flags describe the move that leaves it: the point on the tab's top carries
            // the plunge, and the one below it already carries the feed that follows.
            EXPECT_EQ(last[i - 1].GetFlags() & CToolPathPoint::MOVE_KIND_MASK, P::PLUNGE);
            EXPECT_EQ(last[i].GetFlags(), P::FEED) << "the pass goes on as before the tab";
        }
    }
    EXPECT_EQ(climbs, 1);
    EXPECT_EQ(plunges, 1);
}

// A hundred tabs along one pass, raised one after another: each stands at its place and at its
// height, the pass between them stays at its depth, and the pass runs along the outline in order
// (the simple plunge type inserts no entry moves that turn back).
struct CManyTabsCase
{
    const char* name;
    bool closed;
    int tabType;
    int plungeType;
    std::vector<double> positions;
    // How many times the tool climbs straight up onto a flat tab's top.
    int climbs;
};

std::vector<double> EveryPercent(double from, double to)
{
    std::vector<double> positions;
    for (double position = from; position <= to + 1e-9; position += 1.0)
        positions.push_back(position);
    return positions;
}

class ManyTabs : public ::testing::TestWithParam<CManyTabsCase>
{};

TEST_P(ManyTabs, EachStandsAtItsPlaceAndHeightAlongAPassInOrder)
{
    const CManyTabsCase& c = GetParam();
    CGenerationTool tool;
    // A thin cutter keeps a hundred tabs apart. On the 28 inch outline they stand 0.28 from each
    // other, while a raised stretch is only 0.05 + 0.0625 = 0.1125 long.
    tool.diameter = 0.0625;
    tool.plungeType = c.plungeType;
    tool.rampAngle = 45;
    CGenerationWorld world(tool);
    // A closed rectangle 28 inches round, or an open zig-zag line about as long.
    CDPoint2DArray contour = Rectangle(-4.5, -2.5, 4.5, 2.5);
    if (!c.closed) {
        contour.clear();
        for (int i = 0; i <= 7; ++i)
            contour.emplace_back(-4.5 + 1.25 * i, i % 2 == 0 ? -2.0 : 2.0);
    }
    const double finish = 0.3;
    const double tabDepth = 0.75 - 0.5;
    CCutToolPathConfig config = TabbedConfig(world, finish, c.tabType, 0.5, 0.05);
    for (const double position : c.positions)
        ASSERT_GE(config.GetTabHolders().AddPosition(0, 0, position), 0);
    const auto groups = world.Generate(CGenerationWorld::Profile(config, contour, c.closed));
    ASSERT_EQ(groups.size(), 1U);
    ASSERT_FALSE(groups[0].regularRuns.empty());
    EXPECT_TRUE(world.pather->GetCutMessages().GetWarnings().empty());

    const double length = ContourLength(contour, c.closed);
    const double half = 0.05 / 2 + 0.0625 / 2;
    // The climb is 0.3 - 0.25 = 0.05, and at 45 degrees it takes the same distance along the line.
    // Even with a ramp on both sides a stretch is 0.2125 long, still less than the 0.28 between
    // tabs.
    const double ramp = c.tabType == kRamped ? finish - tabDepth : 0.0;  // at 45 degrees
    // Gives the index of the tab closest to a distance along the contour, and how far away its
    // centre is.
    const auto nearest = [&](double s) {
        double best = std::numeric_limits<double>::max();
        std::size_t tab = 0;
        for (std::size_t t = 0; t < c.positions.size(); ++t) {
            const double d = FromCentre(s, c.positions[t] * length / 100, length, c.closed);
            if (d < best) {
                best = d;
                tab = t;
            }
        }
        return std::make_pair(tab, best);
    };
    // The deepest pass; its entry from the pass above comes first.
    const CToolPathPointsArray& run = groups[0].regularRuns.back().points;
    std::size_t first = 0;
    while (first < run.size() && run[first].GetFlags() != (P::FEED | P::STYLE_SLOT))
        ++first;
    ASSERT_LT(first, run.size());
    std::vector<int> topsAtTab(c.positions.size(), 0);
    int climbs = 0;
    double walked = 0.0;
    for (std::size_t i = first; i < run.size(); ++i) {
        const P& point = run[i];
        const CAlong along = Along(contour, c.closed, point.x, point.y);
        ASSERT_LT(along.off, 1e-6) << "off the line at " << i;
        const auto [tab, distance] = nearest(along.s);
        // Held only for the simple plunge type: with the others, the tool may come down from a tab
        // by entry moves that lie above the finish depth beyond the raised stretch.
        if (distance > half + ramp + 1e-6 && c.plungeType == kSimple) {
            EXPECT_NEAR(point.z, finish, 1e-9) << "raised between tabs at " << along.s;
        }
        // Along the pass in order; a closed pass ends at its start.
        const bool closing = c.closed && i + 1 == run.size();
        // Along reports the start of a closed contour as 0. For the last point of the pass that
        // would look like a jump back from nearly 28, so it is taken as the full length instead.
        const double s = closing && along.s < 1e-9 ? length : along.s;
        if (c.plungeType == kSimple) {
            EXPECT_GE(s, walked - 1e-9) << "back along the outline at " << i;
        }
        walked = s;
        if (i == first) continue;
        const P& previous = run[i - 1];
        // Ramps end within a rounding of the heights they join.
        const auto at = [](const P& p, double z) { return std::abs(p.z - z) < 1e-9; };
        // Vertical moves are counted if they climb from the finish depth to the top, then skipped,
        // since they have no middle to place over a tab.
        if (previous.GetDistanceXY(point) < 1e-12) {
            if (at(previous, finish) && at(point, tabDepth)) ++climbs;
            continue;
        }
        const CAlong middle =
            Along(contour, c.closed, (previous.x + point.x) / 2, (previous.y + point.y) / 2);
        const auto [middleTab, fromCentre] = nearest(middle.s);
        if (fromCentre < half) {
            EXPECT_LE(std::max(previous.z, point.z), tabDepth + 1e-9)
                << "cut into the tab at " << c.positions[middleTab];
            if (at(previous, tabDepth) && at(point, tabDepth)) ++topsAtTab[middleTab];
        }
    }
    for (std::size_t t = 0; t < c.positions.size(); ++t)
        EXPECT_GT(topsAtTab[t], 0) << "no tab top at position " << c.positions[t];
    // Ramped tabs are climbed at a slope, so the number of vertical climbs says something about
    // flat ones only.
    if (c.tabType == kFlat) {
        EXPECT_EQ(climbs, c.climbs);
    }
}

// Climbs can be fewer than tabs. At 99.9 a tab's centre is 0.028 from the start of the outline, so
// it merges with the one at 0 and three tabs take two climbs. On the open line the pass begins
// already raised on the tab at 0, so 101 tabs take 100. On a closed outline the tab at 0 is still
// climbed once, at the end of the pass.
const CManyTabsCase kManyTabsCases[] = {
    {"FlatInOrder", true, kFlat, kSimple, EveryPercent(0.5, 99.5), 100},
    {"FlatAcrossTheStart", true, kFlat, kSimple, EveryPercent(0, 99), 100},
    {"FlatRampedEntries", true, kFlat, kRamp, EveryPercent(0, 99), 100},
    {"FlatPeckedEntries", true, kFlat, kPeck, EveryPercent(0.5, 99.5), 100},
    {"FlatOverlappingAcrossTheStart", true, kFlat, kSimple, {0, 50, 99.9}, 2},
    {"FlatOverlappingAcrossTheStartRampedEntries", true, kFlat, kRamp, {0, 50, 99.9}, 2},
    {"RampedOverlappingAcrossTheStart", true, kRamped, kSimple, {0, 50, 99.9}, 0},
    {"FlatOnAnOpenLine", false, kFlat, kSimple, EveryPercent(0, 100), 100},
    {"RampedInOrder", true, kRamped, kSimple, EveryPercent(0.5, 99.5), 0},
    {"RampedAcrossTheStart", true, kRamped, kRamp, EveryPercent(0, 99), 0},
    {"RampedOnAnOpenLine", false, kRamped, kSimple, EveryPercent(0, 100), 0},
};

INSTANTIATE_TEST_SUITE_P(Tabs, ManyTabs, ::testing::ValuesIn(kManyTabsCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
