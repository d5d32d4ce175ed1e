// The zig-zag fill: scan lines one spacing apart, exact at vertices and edges lying on a line,
// passes that alternate, linked runs that stay on the contour they follow, passes along the
// angle asked for, and the order of crosshatch and boundary contours.
#include "geometry/polygonwithholes.h"
#include "toolpath/zigzagger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

// Takes the outline and holes in either direction of travel, since both windings are set here
// before the region is handed on. Box can therefore serve as outline and as hole alike.
CDPolygonWithHoles Region(const CDPoint2DArray& outline,
                          const std::vector<CDPoint2DArray>& holes = {})
{
    CDPolygonWithHoles region;
    region.GetOuter().GetPoints() = outline;
    for (const CDPoint2DArray& hole : holes)
        region.AddHole().GetPoints() = hole;
    region.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
    region.SetHoleWinding(-1, CDPolygonWithHoles::WINDING_CLOCKWISE);
    return region;
}

// Corners run counter-clockwise as long as x0 < x1 and y0 < y1; swapping one pair of limits turns
// the direction round.
CDPoint2DArray Box(double x0, double y0, double x1, double y1)
{
    return CDPoint2DArray{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

constexpr double kTolerance = 0.001;

TEST(ZigZagger, AnEdgeOnALineGivesNoPassButTheBoundaryCutsIt)
{
    // With the start point on the top edge one line runs exactly along it.
    for (const bool boundary : {false, true}) {
        SCOPED_TRACE(boundary ? "with boundary" : "passes only");
        // The third argument asks for the boundary contours, the fourth for linked runs, the fifth
        // is the spacing and the sixth the distance by which the region is offset first. With no
        // offset here, a contour runs on the outline itself.
        CZigZagger filler(CZigZagger::MODE_LINE_ORDER, false, boundary, false, 0.25, 0.0, true);
        filler.SetStartPoint(true, CDPoint2D(0, 1));
        std::vector<CDPointSequence> out;
        filler.Generate(out, Region(Box(0, 0, 2, 1)), kTolerance, {});
        int passes = 0;
        bool topCut = false;
        for (const CDPointSequence& run : out) {
            // Closed runs are the boundary contours. They are kept out of the pass count, so that
            // the count must be the same with and without the boundary.
            if (run.IsClosed()) {
                for (const CDPoint2D& p : run.GetPoints())
                    topCut = topCut || std::abs(p.y - 1) < 1e-9;
                continue;
            }
            ++passes;
            for (const CDPoint2D& p : run.GetPoints())
                EXPECT_GT(std::abs(p.y - 1), 1e-9) << "a pass along the top edge";
        }
        // Lines at 0.75, 0.5, 0.25; the bottom edge lies on a line too and gives no pass.
        EXPECT_EQ(passes, 3);
        // The passes leave the top edge uncut, so only the contour can reach y = 1.
        EXPECT_EQ(topCut, boundary);
    }
}

TEST(ZigZagger, AlternatePassesRunBackAndForth)
{
    CZigZagger filler(CZigZagger::MODE_ALTERNATE, false, false, false, 1.0, 0.0, true);
    std::vector<CDPointSequence> out;
    filler.Generate(out, Region(Box(0, 0, 4, 2.5)), kTolerance, {});
    // Stops the test on a wrong count, because the loop below indexes the three expected
    // directions by run number.
    ASSERT_EQ(out.size(), 3U);
    // The sign of dx for each pass: rightwards, leftwards, rightwards.
    const double expected[] = {1, -1, 1};
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i].GetPoints().size(), 2U);
        EXPECT_EQ(std::copysign(1.0, out[i].GetPoints()[1].x - out[i].GetPoints()[0].x),
                  expected[i]);
        EXPECT_FALSE(out[i].IsClosed());
    }
    // Top down, centred in the height.
    EXPECT_NEAR(out[0].GetPoints()[0].y, 2.25, 1e-4);
    EXPECT_NEAR(out[2].GetPoints()[0].y, 0.25, 1e-4);
}

TEST(ZigZagger, LinesThroughAHoleGiveTwoPassesAndLinkedRunsStayOnTheirContour)
{
    const CDPolygonWithHoles region = Region(Box(0, 0, 4, 4), {Box(1.5, 1.5, 2.5, 2.5)});
    {
        CZigZagger filler(CZigZagger::MODE_LINE_ORDER, false, false, false, 0.2, 0.0, true);
        std::vector<CDPointSequence> out;
        filler.Generate(out, region, kTolerance, {});
        int throughHole = 0;
        // The first point is enough to place a run, since unlinked passes at angle zero keep one y
        // throughout.
        for (const CDPointSequence& run : out)
            if (run.GetPoints()[0].y > 1.5 && run.GetPoints()[0].y < 2.5) ++throughHole;
        EXPECT_EQ(throughHole, 2 * 5);
    }
    CZigZagger filler(CZigZagger::MODE_ALTERNATE, false, false, true, 0.2, 0.0, true);
    std::vector<CDPointSequence> out;
    filler.Generate(out, region, kTolerance, {});
    EXPECT_GT(out.size(), 1U);
    for (const CDPointSequence& run : out) {
        const CDPoint2DArray& points = run.GetPoints();
        // Consecutive points cover the passes and the links between them alike. Writing i + 1 <
        // size() also skips an empty run, where size() - 1 would wrap round.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            // No move crosses the hole or leaves the outline.
            for (double t = 0; t <= 1.0; t += 0.05) {
                const double x = points[i].x + t * (points[i + 1].x - points[i].x);
                const double y = points[i].y + t * (points[i + 1].y - points[i].y);
                // The margin lets a move run along the sides of the hole, as a link following that
                // contour does; only points strictly inside the hole fail.
                EXPECT_FALSE(x > 1.5 + 1e-9 && x < 2.5 - 1e-9 && y > 1.5 + 1e-9 && y < 2.5 - 1e-9);
                EXPECT_TRUE(x > -1e-9 && x < 4 + 1e-9 && y > -1e-9 && y < 4 + 1e-9);
            }
        }
    }
}

TEST(ZigZagger, AngleTurnsThePassesAndStartPointPlacesALine)
{
    CZigZagger filler(CZigZagger::MODE_LINE_ORDER, false, false, false, 0.3, 0.0, true);
    filler.SetAngle(std::numbers::pi / 2);
    // The start point lies above the box, whose top is at y = 2. For vertical passes only its x
    // matters: lines fall at 1.05 plus or minus multiples of 0.3, from 0.15 to 2.85.
    filler.SetStartPoint(true, CDPoint2D(1.05, 7.0));
    std::vector<CDPointSequence> out;
    filler.Generate(out, Region(Box(0, 0, 3, 2)), kTolerance, {});
    ASSERT_FALSE(out.empty());
    bool throughStart = false;
    for (const CDPointSequence& run : out) {
        const CDPoint2DArray& points = run.GetPoints();
        EXPECT_NEAR(points[0].x, points[1].x, 1e-9) << "a vertical pass";
        // The length is taken without its sign, so this holds whichever way a pass runs; 2.0 is
        // the full height of the box.
        EXPECT_NEAR(std::abs(points[0].y - points[1].y), 2.0, 1e-6);
        throughStart = throughStart || std::abs(points[0].x - 1.05) < 1e-9;
    }
    EXPECT_TRUE(throughStart);
}

TEST(ZigZagger, CrosshatchGivesPassesAlongThenAcrossThenOutlineAndHoles)
{
    CZigZagger filler(CZigZagger::MODE_LINE_ORDER, false, true, false, 0.5, 0.1, true);
    std::vector<CDPointSequence> out;
    filler.GenerateCrosshatch(out, Region(Box(0, 0, 4, 4), {Box(1.5, 1.5, 2.5, 2.5)}), kTolerance,
                              {});
    // The least that can be right is one pass each way and two contours. It also keeps
    // out[out.size() - 2] below within range.
    ASSERT_GE(out.size(), 4U);
    enum
    {
        Along,
        Across,
        Contour
    } phase = Along;
    int contours = 0;
    for (const CDPointSequence& run : out) {
        const CDPoint2DArray& points = run.GetPoints();
        if (run.IsClosed()) {
            phase = Contour;
            ++contours;
            continue;
        }
        ASSERT_NE(phase, Contour) << "a pass after the contours";
        const bool horizontal = std::abs(points[0].y - points[1].y) < 1e-9;
        // The phase only moves forward. Once a vertical pass has set Across, a later horizontal
        // one leaves it there and fails the comparison on the next line.
        if (phase == Along && !horizontal) phase = Across;
        EXPECT_EQ(horizontal, phase == Along);
    }
    EXPECT_EQ(contours, 2);
    // The offset region: outline shrunk by 0.1, hole grown by 0.1.
    double left = 10;
    // With two contours at the end, the last but one must be the outline. Were the hole written
    // first, its grown left side would give 1.4 instead of 0.1.
    for (const CDPoint2D& p : out[out.size() - 2].GetPoints())
        left = std::min(left, p.x);
    EXPECT_NEAR(left, 0.1, 1e-6);
}

// A pass as (line position, from, to) along x, for horizontal passes.
struct CPass
{
    double y;
    double x0;
    double x1;
};

struct CGrazingCase
{
    const char* name;
    CDPoint2DArray outline;
    std::vector<CDPoint2DArray> holes;
    // Left to right, lines from the top down; lines one unit apart through y = 0.
    std::vector<CPass> passes;
};

// Lines through vertices and along edges: whether a line through a vertex crosses there, touches,
// or runs along an edge, is decided exactly on coordinates in millionths of the unit, so a vertex
// within a millionth of a line lies on it.
TEST(ZigZagger, LinesThroughVerticesAndAlongEdgesFollowTheExactRule)
{
    // In the diamond, the line y = 2 only touches the top vertex and gives nothing, y = 1 meets
    // the slanted sides at -1 and 1, and y = 0 crosses at both side vertices. In the second case
    // the side from (4, 1) to (3, 2.5) is met at y = 2 where x = 4 - 1/1.5 = 3 1/3.
    const CGrazingCase cases[] = {
        {"DiamondTouchesAtTopAndBottomCrossesAtTheSides",
         {{0, -2}, {2, 0}, {0, 2}, {-2, 0}},
         {},
         {{1, -1, 1}, {0, -2, 2}, {-1, -1, 1}}},
        {"VertexWhereTheContourPassesThrough",
         {{0, -0.5}, {3, -0.5}, {4, 1}, {3, 2.5}, {0, 2.5}},
         {},
         {{2, 0, 3 + 1.0 / 3}, {1, 0, 4}, {0, 0, 3 + 1.0 / 3}}},
        {"VertexTouchingFromAbove",
         {{0, -0.5}, {4, -0.5}, {4, 2}, {2, 1}, {0, 2}},
         {},
         {{1, 0, 4}, {0, 0, 4}}},
        {"EdgesOnTheTopAndBottomLines", Box(0, 0, 3, 2), {}, {{1, 0, 3}}},
        {"PassPartlyOnAnEdgeIsCutBack",
         {{0, 0}, {4, 0}, {4, 1}, {2, 1}, {2, 2}, {0, 2}},
         {},
         {{1, 0, 2}}},
        {"PassAlongANotchIsSplitAroundIt",
         {{0, 0}, {6, 0}, {6, 2}, {4, 2}, {4, 1}, {2, 1}, {2, 2}, {0, 2}},
         {},
         {{1, 0, 2}, {1, 4, 6}}},
        {"EdgeOnALineInsideAPassOnBothSides",
         {{0, -0.5}, {6, -0.5}, {6, 2.5}, {4, 2.5}, {4, 1}, {3, 1}, {2, 2.5}, {0, 2.5}},
         {},
         {{2, 0, 2 + 1.0 / 3}, {2, 4, 6}, {1, 0, 3}, {1, 4, 6}, {0, 0, 6}}},
        {"HoleTouchingOneLineAndCrossingAnother",
         Box(0, 0, 4, 4),
         {{{2, 3}, {3, 2}, {2, 1}, {1, 2}}},
         {{3, 0, 4}, {2, 0, 1}, {2, 3, 4}, {1, 0, 4}}},
        {"TipWithinAMillionthAboveALineTouchesIt",
         {{0, -1.5}, {1, 0}, {0, 1 + 4e-7}, {-1, 0}},
         {},
         {{0, -1, 1}, {-1, -1.0 / 3, 1.0 / 3}}},
        {"TipWithinAMillionthBelowALineStaysBelowIt",
         {{0, -1.5}, {1, 0}, {0, 1 - 4e-7}, {-1, 0}},
         {},
         {{0, -1, 1}, {-1, -1.0 / 3, 1.0 / 3}}},
        {"TipTwoMillionthsAboveALineCrossesIt",
         {{0, -1.5}, {1, 0}, {0, 1 + 2e-6}, {-1, 0}},
         {},
         {{1, -2e-6, 2e-6}, {0, -1, 1}, {-1, -1.0 / 3, 1.0 / 3}}},
    };
    for (const CGrazingCase& c : cases) {
        SCOPED_TRACE(c.name);
        CZigZagger filler(CZigZagger::MODE_LINE_ORDER, false, false, false, 1.0, 0.0, true);
        // Together with the spacing of 1.0 this puts the lines on whole values of y, on which the
        // expected passes of all cases rest.
        filler.SetStartPoint(true, CDPoint2D(0, 0));
        std::vector<CDPointSequence> out;
        filler.Generate(out, Region(c.outline, c.holes), kTolerance, {});
        ASSERT_EQ(out.size(), c.passes.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            SCOPED_TRACE(i);
            const CDPoint2DArray& points = out[i].GetPoints();
            ASSERT_EQ(points.size(), 2U);
            // The y of a pass is the line's own position and must match exactly, while x comes
            // from an intersection and is allowed a millionth. That is still fine enough for the
            // shortest expected pass, about four millionths long.
            EXPECT_EQ(points[0].y, c.passes[i].y);
            EXPECT_EQ(points[1].y, c.passes[i].y);
            EXPECT_NEAR(points[0].x, c.passes[i].x0, 1e-6);
            EXPECT_NEAR(points[1].x, c.passes[i].x1, 1e-6);
        }
    }
}

// Whether (x, y) lies inside the region (even-odd over outline and holes).
bool InsideRegion(const CDPolygonWithHoles& region, double x, double y)
{
    // Counts the edges crossed by a ray from the point towards positive x; each crossing flips the
    // answer. A point in the hole crosses the hole's ring once and the outline an odd number of
    // times, so it ends as outside. Winding plays no part.
    bool inside = false;
    for (const CDPointSequence& sequence : region.GetSequences()) {
        const CDPoint2DArray& ring = sequence.GetPoints();
        // j trails i by one and starts at the last point, which brings in the closing edge.
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            // A vertex exactly at height y counts as not above, so two edges meeting there are not
            // both counted when the contour passes through. Horizontal edges fail this test, which
            // keeps the division below from having a zero divisor.
            if ((ring[i].y > y) != (ring[j].y > y) &&
                x < ring[i].x + (y - ring[i].y) * (ring[j].x - ring[i].x) / (ring[j].y - ring[i].y))
                inside = !inside;
        }
    }
    return inside;
}

// The smallest distance to an edge of the outline or a hole, the same from inside and outside.
// Consecutive points must differ, since the squared edge length is a divisor.
double DistanceToBoundary(const CDPolygonWithHoles& region, const CDPoint2D& p)
{
    double best = 1e300;
    for (const CDPointSequence& sequence : region.GetSequences()) {
        const CDPoint2DArray& ring = sequence.GetPoints();
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const CDPoint2D& a = ring[i];
            const CDPoint2D& b = ring[(i + 1) % ring.size()];
            const double dx = b.x - a.x;
            const double dy = b.y - a.y;
            // The foot of the perpendicular as a fraction of the edge, held to its ends. For the
            // edge (0, 0) to (4, 0) and the point (7, 4), 28/16 = 1.75 becomes 1, and the distance
            // is that to the end point, 5.
            const double t =
                std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
        }
    }
    return best;
}

// Seeded random star-shaped regions with a hole, filled at a random angle in both sets: every
// pass starts and ends on the boundary and lies inside between, and the passes of a line cover
// the inside of the region along that line (sampled).
TEST(ZigZagger, PassesCoverTheInsideAlongEveryLineAndNothingElse)
{
    // The fixed seed repeats the same trials with a given standard library. All values come from
    // this one stream, so adding or reordering a draw changes every region after it.
    std::mt19937 random(140);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE(trial);
        CDPoint2DArray outline;
        const int count = 5 + trial * 3;
        for (int i = 0; i < count; ++i) {
            const double a = 2 * std::numbers::pi * i / count;
            // Radii from 3 to 5 at steadily rising angles keep the outline from crossing itself.
            // Even with five vertices an edge stays at least 3 cos 36°, about 2.4, from the
            // origin, clear of the hole, whose corners reach about 1.41.
            const double r = 3 + 2 * unit(random);
            outline.emplace_back(r * std::cos(a), r * std::sin(a));
        }
        CDPoint2DArray hole = Box(-1, -1, 1 - 0.5 * unit(random), 1);
        hole.Reverse();
        const CDPolygonWithHoles region = Region(outline, {hole});
        CZigZagger filler(CZigZagger::MODE_ALTERNATE, false, false, false, 0.2 + 0.3 * unit(random),
                          0.0, true);
        const double angle = 2 * std::numbers::pi * unit(random);
        filler.SetAngle(angle);
        std::vector<CDPointSequence> out;
        filler.GenerateCrosshatch(out, region, kTolerance, {});
        ASSERT_FALSE(out.empty());
        for (const CDPointSequence& run : out) {
            const CDPoint2DArray& points = run.GetPoints();
            // Neither links nor contours are asked for, so each run is a single pass of two
            // points; the checks below rely on that.
            ASSERT_EQ(points.size(), 2U);
            EXPECT_LT(DistanceToBoundary(region, points[0]), 1e-6);
            EXPECT_LT(DistanceToBoundary(region, points[1]), 1e-6);
            // The samples leave out both ends, which lie on the boundary and were judged just
            // above.
            for (double t = 0.01; t < 1; t += 0.01) {
                const double x = points[0].x + t * (points[1].x - points[0].x);
                const double y = points[0].y + t * (points[1].y - points[0].y);
                const CDPoint2D p(x, y);
                EXPECT_TRUE(InsideRegion(region, x, y) || DistanceToBoundary(region, p) < 1e-6);
            }
        }
        // Along each pass's line, every inside sample is on some pass of that line.
        for (const CDPointSequence& run : out) {
            const CDPoint2D& a = run.GetPoints()[0];
            const CDPoint2D& b = run.GetPoints()[1];
            const double length = a.GetDistance(b);
            const double ux = (b.x - a.x) / length;
            const double uy = (b.y - a.y) / length;
            // The region lies within 5 of the origin, so from a point on it no other point is
            // further than 10. Going 12 both ways takes in the whole line, including parts beyond
            // the hole or a dent in the outline.
            for (double d = -12; d <= 12; d += 0.05) {
                const double x = a.x + d * ux;
                const double y = a.y + d * uy;
                // Samples within a millionth of the boundary are left out, because rounding of a
                // pass's end could decide them either way.
                if (!InsideRegion(region, x, y) || DistanceToBoundary(region, {x, y}) < 1e-6)
                    continue;
                // Searches the passes of both directions; those on other lines drop out by their
                // distance. For a pass from (0, 0) to (2, 0) and the sample (1, 0), along is 2,
                // between 0 and the squared length 4, and across is 0.
                const bool covered = std::any_of(out.begin(), out.end(), [&](const auto& other) {
                    const CDPoint2D& p = other.GetPoints()[0];
                    const CDPoint2D& q = other.GetPoints()[1];
                    const double along = (x - p.x) * (q.x - p.x) + (y - p.y) * (q.y - p.y);
                    const double across = (x - p.x) * (q.y - p.y) - (y - p.y) * (q.x - p.x);
                    const double lengthSquared = p.GetDistanceSquared(q);
                    // Dividing across by the pass's length would give the distance from its line;
                    // multiplying the limit instead avoids the division, and a pass of no length
                    // covers nothing.
                    return std::abs(across) < 1e-6 * std::sqrt(lengthSquared) && along >= -1e-9 &&
                           along <= lengthSquared + 1e-9;
                });
                EXPECT_TRUE(covered) << "inside at " << x << ", " << y;
            }
        }
    }
}

struct CCrosshatchDirectionCase
{
    int mode;
    // The sign of dy of the first two passes at right angles (the passes along the angle are
    // horizontal).
    double first;
    double second;
};

TEST(ZigZagger, CrosshatchLinesAtRightAnglesRunLeftToRightTheOtherWayRound)
{
    const CCrosshatchDirectionCase cases[] = {
        {CZigZagger::MODE_LINE_ORDER, 1, 1},
        {CZigZagger::MODE_REVERSED, -1, -1},
        {CZigZagger::MODE_ALTERNATE, 1, -1},
    };
    for (const CCrosshatchDirectionCase& c : cases) {
        SCOPED_TRACE(c.mode);
        CZigZagger filler(c.mode, false, false, false, 1.0, 0.0, true);
        std::vector<CDPointSequence> out;
        filler.GenerateCrosshatch(out, Region(Box(0, 0, 4, 2.5)), kTolerance, {});
        std::vector<CDPoint2DArray> across;
        // Equal x at both ends picks out the vertical passes, in the order in which they were
        // written.
        for (const CDPointSequence& run : out)
            if (std::abs(run.GetPoints()[0].x - run.GetPoints()[1].x) < 1e-9)
                across.push_back(run.GetPoints());
        ASSERT_EQ(across.size(), 4U);
        EXPECT_EQ(std::copysign(1.0, across[0][1].y - across[0][0].y), c.first);
        EXPECT_EQ(std::copysign(1.0, across[1][1].y - across[1][0].y), c.second);
        // Left to right; without a start point the first line lies one spacing less half the
        // remainder of the (widened) width right of the left side.
        const double minX = -0.00001;
        // The width is taken as 4.00002, from -0.00001 to 4.00001, so the remainder is 0.00002 and
        // the first line lies at 0.99998. The fourth, at 3.99998, still falls just inside the
        // right side, hence four passes.
        const double remainder = std::fmod(4.00002, 1.0);
        EXPECT_NEAR(across[0][0].x, minX + 1.0 - remainder / 2, 1e-9);
        for (std::size_t i = 1; i < across.size(); ++i)
            EXPECT_NEAR(across[i][0].x - across[i - 1][0].x, 1.0, 1e-9);
    }
    // Linked runs at right angles start top to bottom.
    CZigZagger filler(CZigZagger::MODE_ALTERNATE, false, false, true, 1.0, 0.0, true);
    std::vector<CDPointSequence> out;
    filler.GenerateCrosshatch(out, Region(Box(0, 0, 4, 2.5)), kTolerance, {});
    // Nothing interrupts the lines of a plain box, so each direction links into one run; the
    // second is the one at right angles.
    ASSERT_EQ(out.size(), 2U);
    const CDPoint2DArray& linked = out[1].GetPoints();
    EXPECT_NEAR(linked[0].x, linked[1].x, 1e-9);
    // This is the opposite of the unlinked alternate case above, whose first vertical pass goes
    // up.
    EXPECT_GT(linked[0].y, linked[1].y);
}

TEST(ZigZagger, ATinySpacingIsRaisedWithATraceLine)
{
    // The capture encloses only the constructor, as the message is expected when the filler is
    // made and not when it generates.
    testing::internal::CaptureStderr();
    CZigZagger filler(CZigZagger::MODE_LINE_ORDER, false, false, false, 0.00005, 0.0, true);
    const std::string trace = testing::internal::GetCapturedStderr();
#ifndef NDEBUG
    // Searching for the end of the line leaves whatever precedes the message out of the
    // comparison. Builds with NDEBUG do not check the text.
    EXPECT_NE(trace.find("):  Creating zigzag toolpath with very small spacing.\n"),
              std::string::npos)
        << trace;
#endif
    filler.SetStartPoint(true, CDPoint2D(0, 0));
    std::vector<CDPointSequence> out;
    filler.Generate(out, Region(Box(0, 0, 1, 0.001)), kTolerance, {});
    // Lines 0.0001 apart: 0.0009 down to 0.0001 (the edges at 0 and 0.001 give no pass).
    EXPECT_EQ(out.size(), 9U);
}

}  // namespace
