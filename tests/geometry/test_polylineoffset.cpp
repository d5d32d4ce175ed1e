#include "geometry/clipperbridge.h"
#include "geometry/line2d.h"
#include "geometry/point2darray.h"
#include "geometry/polylineoffset.h"
#include "geometry/simplepolygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <latch>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using CContours = std::vector<CDPoint2DArray>;

CDPoint2DArray Ring(std::vector<CDPoint2D> points)
{
    return CDPoint2DArray(points);
}

CDPoint2DArray Reversed(CDPoint2DArray ring)
{
    ring.Reverse();
    return ring;
}

// The counter-clockwise unit square.
const CDPoint2DArray kUnitSquare = Ring({{0, 0}, {1, 0}, {1, 1}, {0, 1}});

double SignedArea(const CDPoint2DArray& ring)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const CDPoint2D& a = ring[i];
        const CDPoint2D& b = ring[(i + 1) % ring.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2.0;
}

// The distance from p to the nearest edge of the closed ring.
double DistanceToBoundary(const CDPoint2DArray& ring, const CDPoint2D& p)
{
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const CDLine2D edge(ring[i], ring[(i + 1) % ring.size()]);
        best = std::min(best, std::sqrt(edge.GetDistanceSquared(p)));
    }
    return best;
}

void ExpectPoints(const CDPoint2DArray& actual, const std::vector<CDPoint2D>& expected,
                  double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance);
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance);
    }
}

// ---- raw offsets ----------------------------------------------------------------------------

TEST(PolylineOffsetRaw, InwardOffsetMustFitAcrossTheRing)
{
    const struct
    {
        std::string name;
        CDPoint2DArray ring;
        double distance;
        bool left;
        bool computed;
    } cases[] = {
        {"CounterClockwiseInwardNarrow", kUnitSquare, 0.4, true, true},
        {"CounterClockwiseInwardTooWide", kUnitSquare, 0.6, true, false},
        {"CounterClockwiseOutwardWide", kUnitSquare, 0.6, false, true},
        {"ClockwiseInwardTooWide", Reversed(kUnitSquare), 0.6, false, false},
        {"ClockwiseOutwardWide", Reversed(kUnitSquare), 0.6, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDPoint2DArray out = Ring({{9, 9}});
        EXPECT_EQ(c.ring.OffsetRaw(out, c.distance, c.left, 0.01, 2), c.computed);
        EXPECT_EQ(out.empty(), !c.computed);
    }
}

TEST(PolylineOffsetRaw, RoundJoinsOfThirtyDegrees)
{
    // Right of a counter-clockwise square is outside: at each corner the two shifted edge ends
    // and, for θmax = asin(0.5), two join points 30° apart.
    CDPoint2DArray out;
    ASSERT_TRUE(kUnitSquare.OffsetRaw(out, 1.0, false, 0.5, 1));
    const double c30 = std::cos(std::numbers::pi / 6.0);
    const double s30 = 0.5;
    ExpectPoints(out,
                 {{-1, 0},
                  {-c30, -s30},
                  {-s30, -c30},
                  {0, -1},  // about (0, 0)
                  {1, -1},
                  {1 + s30, -c30},
                  {1 + c30, -s30},
                  {2, 0},  // about (1, 0)
                  {2, 1},
                  {1 + c30, 1 + s30},
                  {1 + s30, 1 + c30},
                  {1, 2},  // about (1, 1)
                  {0, 2},
                  {-s30, 1 + c30},
                  {-c30, 1 + s30},
                  {-1, 1}},  // about (0, 1)
                 1e-12);
}

TEST(PolylineOffsetRaw, FineToleranceGivesFifteenJoinPointsPerRightAngle)
{
    CDPoint2DArray out;
    ASSERT_TRUE(kUnitSquare.OffsetRaw(out, 1.0, false, 0.1, 1));
    ASSERT_EQ(out.size(), 4U * 17U);
    // The join about (0, 0): from (-1, 0) to (0, -1) in steps of π/32.
    for (int i = 0; i <= 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(out[static_cast<std::size_t>(i)].GetDistance({0, 0}), 1.0, 1e-12);
        const double angle =
            std::atan2(out[static_cast<std::size_t>(i)].y, out[static_cast<std::size_t>(i)].x);
        const double expected = -std::numbers::pi + i * std::numbers::pi / 32.0;
        EXPECT_NEAR(std::remainder(angle - expected, 2.0 * std::numbers::pi), 0.0, 1e-6);
    }
}

TEST(PolylineOffsetRaw, InnerCornersLoopThroughTheVertex)
{
    // Left of a counter-clockwise square is inside: each corner gives the two shifted ends with
    // the vertex between them.
    CDPoint2DArray out;
    ASSERT_TRUE(kUnitSquare.OffsetRaw(out, 0.25, true, 0.01, 1));
    ExpectPoints(out,
                 {{0.25, 0},
                  {0, 0},
                  {0, 0.25},
                  {1, 0.25},
                  {1, 0},
                  {0.75, 0},
                  {0.75, 1},
                  {1, 1},
                  {1, 0.75},
                  {0, 0.75},
                  {0, 1},
                  {0.25, 1}},
                 1e-12);
}

TEST(PolylineOffsetRaw, CleansPointsBeforeOffsetting)
{
    // Points within a tenth of the tolerance of the point before, and a last point that close
    // to the first, do not change the offset.
    const CDPoint2DArray noisy =
        Ring({{0, 0}, {0.0005, 0}, {1, 0}, {1, 1}, {1.0009, 1.0001}, {0, 1}, {0.0002, -0.0001}});
    CDPoint2DArray clean;
    CDPoint2DArray fromNoisy;
    ASSERT_TRUE(kUnitSquare.OffsetRaw(clean, 0.5, false, 0.01, 2));
    ASSERT_TRUE(noisy.OffsetRaw(fromNoisy, 0.5, false, 0.01, 2));
    ExpectPoints(fromNoisy, std::vector<CDPoint2D>(clean.begin(), clean.end()), 1e-12);
}

TEST(PolylineOffsetRaw, TinyDistanceGivesTheCleanCopy)
{
    const CDPoint2DArray ring = Ring({{0, 0}, {0.0005, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    CDPoint2DArray out;
    ASSERT_TRUE(ring.OffsetRaw(out, 0.00005, false, 0.01, 2));
    // The closing duplicate stays in the copy.
    ExpectPoints(out, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 0.0);
}

TEST(PolylineOffsetRaw, RefusesUnusableArguments)
{
    const struct
    {
        std::string name;
        CDPoint2DArray ring;
        double distance;
        double tolerance;
    } cases[] = {
        {"ZeroTolerance", kUnitSquare, 0.5, 0.0},
        {"NegativeTolerance", kUnitSquare, 0.5, -0.1},
        {"ToleranceNotANumber", kUnitSquare, 0.5, std::nan("")},
        {"InfiniteDistance", kUnitSquare, std::numeric_limits<double>::infinity(), 0.1},
        {"PointNotANumber", Ring({{0, 0}, {1, 0}, {std::nan(""), 1}}), 0.5, 0.1},
        {"TwoPoints", Ring({{0, 0}, {1, 0}}), 0.5, 0.1},
        {"ThreePointsMergedToTwo", Ring({{0, 0}, {1, 0}, {1.0001, 0}}), 0.5, 0.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDPoint2DArray out = Ring({{9, 9}});
        EXPECT_FALSE(c.ring.OffsetRaw(out, c.distance, false, c.tolerance, 2));
        EXPECT_TRUE(out.empty());
        CContours rings(2);
        EXPECT_FALSE(c.ring.OffsetPolygon(rings, c.distance, false, c.tolerance));
        EXPECT_TRUE(rings.empty());
    }
}

// A tolerance far too small for the distance still gives a bounded ring.
TEST(PolylineOffsetRaw, JoinPointsAreBounded)
{
    CDPoint2DArray out;
    ASSERT_TRUE(kUnitSquare.OffsetRaw(out, 1.0, false, 1e-300, 1));
    // Join points closer than OFFSET_JOIN_POINT_TOLERANCE to the one before are left out.
    EXPECT_GT(out.size(), 4U * 1000U);
    EXPECT_LE(out.size(), 4U * (2U + static_cast<std::size_t>(OFFSET_MAX_JOIN_POINTS)));
}

TEST(PolylineOffsetCancel, ASetFlagAlwaysFails)
{
    CCancelSource setSource;
    setSource.Cancel();
    const CCancelToken set = setSource.GetToken();
    const CCancelToken clear;
    CDPoint2DArray out;
    EXPECT_FALSE(kUnitSquare.OffsetRaw(out, 0.2, false, 0.01, 2, set));
    // Even where no offset work is needed.
    EXPECT_FALSE(kUnitSquare.OffsetRaw(out, 0.00001, false, 0.01, 2, set));
    EXPECT_TRUE(kUnitSquare.OffsetRaw(out, 0.2, false, 0.01, 2, clear));
    CContours rings(1);
    EXPECT_FALSE(kUnitSquare.OffsetPolygon(rings, 0.2, false, 0.01, set));
    EXPECT_TRUE(rings.empty());
    EXPECT_TRUE(kUnitSquare.OffsetPolygon(rings, 0.2, false, 0.01, clear));
}

// Another thread raises the flag while a large ring is offset: the call may finish first or
// stop, but once the flag has been seen the answer is a failure.
TEST(PolylineOffsetCancel, FlagRaisedByAnotherThread)
{
    CDPoint2DArray star;
    const int count = 20000;
    for (int i = 0; i < count; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / count;
        const double radius = 100.0 * (1.0 + 0.3 * std::cos(12.0 * angle));
        star.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    CCancelSource cancel;
    std::latch started(1);
    std::thread canceller([&] {
        started.wait();
        cancel.Cancel();
    });
    CContours rings;
    started.count_down();
    const bool done = star.OffsetPolygon(rings, 1.0, false, 0.01, cancel.GetToken());
    canceller.join();
    if (done) {
        EXPECT_FALSE(rings.empty());
    } else {
        EXPECT_TRUE(rings.empty());
    }
    EXPECT_FALSE(star.OffsetPolygon(rings, 1.0, false, 0.01, cancel.GetToken()));
}

// ---- loop-free offsets ----------------------------------------------------------------------

TEST(PolylineOffsetPolygon, InwardOffsetLosesItsLoops)
{
    CContours rings;
    ASSERT_TRUE(kUnitSquare.OffsetPolygon(rings, 0.25, true, 0.01));
    ASSERT_EQ(rings.size(), 1U);
    EXPECT_NEAR(SignedArea(rings[0]), 0.25, 1e-9);
    for (const CDPoint2D& p : rings[0]) {
        EXPECT_NEAR(std::fabs(p.x - 0.5), 0.25, 1e-9);
        EXPECT_NEAR(std::fabs(p.y - 0.5), 0.25, 1e-9);
    }
}

TEST(PolylineOffsetPolygon, RingsKeepTheInputOrientation)
{
    // Grown by 1 the unit square's area is 1 + 4 + π (fine joins); shrunk by 0.25 it is 0.25.
    const double grown = 5.0 + std::numbers::pi;
    const struct
    {
        std::string name;
        CDPoint2DArray ring;
        double distance;
        bool left;
        double signedArea;
    } cases[] = {
        {"CounterClockwiseGrown", kUnitSquare, 1.0, false, grown},
        {"CounterClockwiseShrunk", kUnitSquare, 0.25, true, 0.25},
        {"ClockwiseGrown", Reversed(kUnitSquare), 1.0, true, -grown},
        {"ClockwiseShrunk", Reversed(kUnitSquare), 0.25, false, -0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CContours rings;
        ASSERT_TRUE(c.ring.OffsetPolygon(rings, c.distance, c.left, 0.001));
        ASSERT_EQ(rings.size(), 1U);
        EXPECT_NEAR(SignedArea(rings[0]), c.signedArea, 0.01);
    }
}

// Coordinates the clipper cannot take make the loop removal fail instead of throwing.
TEST(PolylineOffsetPolygon, CoordinatesOutOfTheClipperRangeFail)
{
    const CDPoint2DArray huge = Ring({{0, 0}, {1e14, 0}, {1e14, 1e14}, {0, 1e14}});
    CContours rings(1);
    EXPECT_FALSE(huge.OffsetPolygon(rings, 1.0, false, 0.01));
    EXPECT_TRUE(rings.empty());
    CDPoint2DArray out;
    CContours same;
    CContours other;
    EXPECT_FALSE(
        Ring({{0, 0}, {1e14, 0}, {1e14, 1e14}}).OffsetPolyline(out, same, other, 1.0, true, 0.01));
    EXPECT_TRUE(out.empty());
}

// The offset of a random convex polygon lies at the offset distance from it: every vertex of the
// result is distance ± tolerance from the input's boundary.
TEST(PolylineOffsetPolygon, RandomConvexPolygonsOffsetAtTheDistance)
{
    std::mt19937 random(20240607);
    std::uniform_real_distribution<double> angleJitter(0.0, 1.0);
    std::uniform_real_distribution<double> size(5.0, 50.0);
    for (int trial = 0; trial < 40; ++trial) {
        // Points on an ellipse at sorted random angles form a convex, counter-clockwise ring.
        const int count = 3 + trial % 20;
        std::vector<double> angles;
        for (int i = 0; i < count; ++i)
            angles.push_back(2.0 * std::numbers::pi * (i + 0.8 * angleJitter(random)) / count);
        const double a = size(random);
        const double b = size(random);
        CDPoint2DArray ring;
        for (const double angle : angles)
            ring.emplace_back(a * std::cos(angle) + 3.0, b * std::sin(angle) - 7.0);
        const double tolerance = 0.01;
        for (const bool inward : {false, true}) {
            const double distance =
                inward ? 0.1 * std::min(a, b) * std::cos(std::numbers::pi / count) : 0.05 * a + 0.5;
            SCOPED_TRACE(testing::Message() << "trial " << trial << (inward ? " in" : " out"));
            CContours rings;
            ASSERT_TRUE(ring.OffsetPolygon(rings, distance, inward, tolerance));
            ASSERT_EQ(rings.size(), 1U);
            EXPECT_EQ(GetSequenceWinding(rings[0]), 1);
            for (const CDPoint2D& p : rings[0])
                EXPECT_NEAR(DistanceToBoundary(ring, p), distance, tolerance);
        }
    }
}

// Densely sampled curves turn a little at every vertex, so their inner corners are shallow and
// the shifted edges meet without a loop through the vertex: the offset must still be one ring at
// the distance from the curve, with no notch reaching back towards it.
TEST(PolylineOffsetPolygon, DenseWavyRingsOffsetAtTheDistance)
{
    const double tolerance = 0.01;
    for (const int count : {2'000, 20'000}) {
        // r(θ) = 10 (1 + 0.3 cos 12θ): deep valleys whose vertices turn inwards.
        CDPoint2DArray ring;
        for (int i = 0; i < count; ++i) {
            const double angle = 2.0 * std::numbers::pi * i / count;
            const double radius = 10.0 * (1.0 + 0.3 * std::cos(12.0 * angle));
            ring.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
        }
        for (const bool inward : {false, true}) {
            SCOPED_TRACE(testing::Message() << count << (inward ? " in" : " out"));
            const double distance = 0.5;
            CContours rings;
            ASSERT_TRUE(ring.OffsetPolygon(rings, distance, inward, tolerance));
            ASSERT_EQ(rings.size(), 1U);
            // About 300 points of each, spread round.
            const std::size_t step = static_cast<std::size_t>(count) / 300;
            for (std::size_t i = 0; i < rings[0].size(); i += step)
                EXPECT_NEAR(DistanceToBoundary(ring, rings[0][i]), distance, tolerance);
            for (std::size_t i = 0; i < ring.size(); i += step)
                EXPECT_GE(DistanceToBoundary(rings[0], ring[i]), distance - tolerance);
        }
    }
}

// ---- open polylines -------------------------------------------------------------------------

TEST(PolylineOffsetPolyline, TwoPointsShiftToEitherSide)
{
    const CDPoint2DArray line = Ring({{0, 0}, {1, 0}});
    CDPoint2DArray out;
    CContours same(1);
    CContours other(1);
    ASSERT_TRUE(line.OffsetPolyline(out, same, other, 0.5, true, 0.01));
    ExpectPoints(out, {{0, -0.5}, {1, -0.5}}, 0.0);
    EXPECT_TRUE(same.empty());
    EXPECT_TRUE(other.empty());
    ASSERT_TRUE(line.OffsetPolyline(out, same, other, 0.5, false, 0.01));
    ExpectPoints(out, {{0, 0.5}, {1, 0.5}}, 0.0);
}

TEST(PolylineOffsetPolyline, ChainRunsFromTheStartOffsetToTheEndOffset)
{
    const struct
    {
        std::string name;
        CDPoint2DArray polyline;
        bool right;
        CDPoint2D first;
        CDPoint2D last;
    } cases[] = {
        // Counter-clockwise once closed; right is outside, with a round join.
        {"CounterClockwiseOutside", Ring({{0, 0}, {2, 0}, {2, 2}}), true, {0, -0.5}, {2.5, 2}},
        {"CounterClockwiseInside", Ring({{0, 0}, {2, 0}, {2, 2}}), false, {0, 0.5}, {1.5, 2}},
        // Clockwise once closed.
        {"ClockwiseRight", Ring({{0, 0}, {0, 2}, {2, 2}}), true, {0.5, 0}, {2, 1.5}},
        {"ClockwiseLeft", Ring({{0, 0}, {0, 2}, {2, 2}}), false, {-0.5, 0}, {2, 2.5}},
        // Collinear points enclose nothing; their offset is the shifted line.
        {"Collinear", Ring({{0, 0}, {1, 0}, {3, 0}}), true, {0, -0.5}, {3, -0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDPoint2DArray out;
        CContours same;
        CContours other;
        ASSERT_TRUE(c.polyline.OffsetPolyline(out, same, other, 0.5, c.right, 0.01));
        ASSERT_GE(out.size(), 2U);
        EXPECT_NEAR(out.front().x, c.first.x, 1e-6);
        EXPECT_NEAR(out.front().y, c.first.y, 1e-6);
        EXPECT_NEAR(out.back().x, c.last.x, 1e-6);
        EXPECT_NEAR(out.back().y, c.last.y, 1e-6);
        EXPECT_TRUE(same.empty());
        EXPECT_TRUE(other.empty());
        // Every point of the chain keeps the distance from the polyline.
        for (const CDPoint2D& p : out) {
            double nearest = std::numeric_limits<double>::max();
            for (std::size_t i = 0; i + 1 < c.polyline.size(); ++i) {
                nearest = std::min(
                    nearest,
                    std::sqrt(CDLine2D(c.polyline[i], c.polyline[i + 1]).GetDistanceSquared(p)));
            }
            EXPECT_NEAR(nearest, 0.5, 0.01);
        }
    }
}

TEST(PolylineOffsetPolyline, TinyDistanceGivesTheCleanCopy)
{
    const CDPoint2DArray polyline = Ring({{0, 0}, {0.0001, 0}, {1, 0}, {1, 1}});
    CDPoint2DArray out;
    CContours same;
    CContours other;
    ASSERT_TRUE(polyline.OffsetPolyline(out, same, other, 0.00005, true, 0.01));
    ExpectPoints(out, {{0, 0}, {1, 0}, {1, 1}}, 0.0);
}

TEST(PolylineOffsetPolyline, RefusesUnusableInput)
{
    const CDPoint2DArray polyline = Ring({{0, 0}, {1, 0}, {1, 1}});
    CDPoint2DArray out;
    CContours same;
    CContours other;
    EXPECT_FALSE(polyline.OffsetPolyline(out, same, other, 0.5, true, 0.0));
    EXPECT_FALSE(polyline.OffsetPolyline(out, same, other, 0.5, true, -1.0));
    EXPECT_FALSE(Ring({{0, 0}}).OffsetPolyline(out, same, other, 0.5, true, 0.01));
    EXPECT_FALSE(Ring({{0, 0}, {0.0001, 0}}).OffsetPolyline(out, same, other, 0.5, true, 0.01));
    EXPECT_TRUE(out.empty());
}

// A polyline that runs round a loop and on: the loop comes back as a closed contour, offset to
// the same side as the chain, and the chain still runs from the start to the end.
TEST(PolylineOffsetPolyline, LoopSeparatesFromTheChain)
{
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "clockwise loop" : "counter-clockwise loop");
        const double m = mirrored ? -1.0 : 1.0;
        // Along y = 0 to x = 10, up, back left and down across the first edge at (6, 0).
        const CDPoint2DArray polyline =
            Ring({{0, 0}, {10, 0}, {10, m * 4}, {6, m * 4}, {6, m * -3}});
        // Outside the loop: right of a counter-clockwise loop, left of a clockwise one.
        const bool right = !mirrored;
        CDPoint2DArray out;
        CContours same;
        CContours other;
        ASSERT_TRUE(polyline.OffsetPolyline(out, same, other, 0.5, right, 0.01));
        const double side = right ? -0.5 : 0.5;
        EXPECT_NEAR(out.front().x, 0.0, 1e-6);
        EXPECT_NEAR(out.front().y, side, 1e-6);
        EXPECT_NEAR(out.back().y, m * -3.0, 1e-6);
        ASSERT_EQ(same.size(), 1U);
        EXPECT_TRUE(other.empty());
        // The loop is the 4 × 4 square grown by 0.5 with round corners.
        EXPECT_NEAR(std::fabs(SignedArea(same[0])), 16.0 + 8.0 + 0.25 * std::numbers::pi, 0.01);
    }
}

// A notch that reaches down close to the bottom cuts the inside offset in two: the chain keeps the
// piece holding the closing line (the line from the last point back to the first), the other
// piece comes back as a closed contour.
TEST(PolylineOffsetPolyline, PieceCutOffByTheOffsetIsAContour)
{
    const CDPoint2DArray polyline =
        Ring({{0, 0}, {10, 0}, {10, 2}, {5.2, 2}, {5.2, 0.5}, {4.8, 0.5}, {4.8, 2}, {0, 2}});
    CDPoint2DArray out;
    CContours same;
    CContours other;
    ASSERT_TRUE(polyline.OffsetPolyline(out, same, other, 0.3, false, 0.01));
    EXPECT_NEAR(out.front().x, 0.0, 1e-6);
    EXPECT_NEAR(out.front().y, 0.3, 1e-6);
    EXPECT_NEAR(out.back().x, 0.0, 1e-6);
    EXPECT_NEAR(out.back().y, 1.7, 1e-6);
    // Left of the notch for the chain, right of it for the contour (the notch's round corners
    // make the pieces a little larger than 4.5 × 1.4 and 4.2 × 1.4).
    for (const CDPoint2D& p : out)
        EXPECT_LT(p.x, 4.6);
    ASSERT_EQ(same.size(), 1U);
    EXPECT_TRUE(other.empty());
    for (const CDPoint2D& p : same[0])
        EXPECT_GT(p.x, 5.4);
    EXPECT_NEAR(SignedArea(same[0]), 4.2 * 1.4, 0.01);
}

// ---- simple split ---------------------------------------------------------------------------

TEST(PolylineOffsetSplit, Examples)
{
    CContours out;
    EXPECT_TRUE(Ring({{0, 0}, {1, 1}, {1, 0}, {0, 1}}).SplitIntoSimplePolygons(out, true, 1));
    ASSERT_EQ(out.size(), 2U);
    for (const CDPoint2DArray& triangle : out) {
        EXPECT_EQ(triangle.size(), 3U);
        EXPECT_EQ(GetSequenceWinding(triangle), 1);
        EXPECT_NEAR(SignedArea(triangle), 0.25, 1e-9);
    }
    std::vector<double> centres;
    for (const CDPoint2DArray& triangle : out)
        centres.push_back((triangle[0].x + triangle[1].x + triangle[2].x) / 3.0);
    std::sort(centres.begin(), centres.end());
    EXPECT_NEAR(centres[0], 1.0 / 6.0, 1e-9);
    EXPECT_NEAR(centres[1], 5.0 / 6.0, 1e-9);

    EXPECT_FALSE(kUnitSquare.SplitIntoSimplePolygons(out, false, 0));
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0], kUnitSquare);

    EXPECT_FALSE(kUnitSquare.SplitIntoSimplePolygons(out, true, 0));
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0], Reversed(kUnitSquare));

    const CDPoint2DArray two = Ring({{0, 0}, {1, 0}});
    EXPECT_FALSE(two.SplitIntoSimplePolygons(out, false, 0));
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0], two);
}

TEST(PolylineOffsetSplit, MergesClosePointsFirst)
{
    CContours out;
    const CDPoint2DArray ring =
        Ring({{0, 0}, {0.000005, 0}, {1, 0}, {1, 1}, {0, 1}, {0.000001, 0.000001}});
    EXPECT_FALSE(ring.SplitIntoSimplePolygons(out, false, 0));
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0], kUnitSquare);

    EXPECT_FALSE(
        Ring({{0, 0}, {0.000001, 0}, {0, 0.000002}}).SplitIntoSimplePolygons(out, false, 0));
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0].size(), 1U);
}

TEST(PolylineOffsetSplit, UnconvertibleCoordinatesFail)
{
    CContours out;
    EXPECT_FALSE(
        Ring({{0, 0}, {1e14, 1e14}, {1e14, 0}, {0, 1e14}}).SplitIntoSimplePolygons(out, false, 0));
    EXPECT_TRUE(out.empty());
}

// The even-odd area of a ring, straight from the clipper.
double EvenOddArea(const CDPoint2DArray& ring)
{
    ClipperLib::Path path;
    EXPECT_TRUE(ToClipperPolygon(ring, path, false, false, 6));
    ClipperLib::Clipper clipper;
    clipper.AddPath(path, ClipperLib::ptSubject, true);
    ClipperLib::Paths solution;
    EXPECT_TRUE(clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftEvenOdd,
                                ClipperLib::pftEvenOdd));
    double area = 0.0;
    for (const ClipperLib::Path& p : solution)
        area += ClipperLib::Area(p);
    return area * 1e-12;
}

// Splitting a self-crossing contour gives simple polygons whose areas add up to the contour's
// even-odd area (holes, which run the other way, count negative).
TEST(PolylineOffsetSplit, RandomSelfCrossingContoursKeepTheirArea)
{
    std::mt19937 random(77);
    std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
    int split = 0;
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE(trial);
        CDPoint2DArray ring;
        const int count = 4 + trial % 9;
        for (int i = 0; i < count; ++i)
            ring.emplace_back(coordinate(random), coordinate(random));
        CContours out;
        const bool wasSplit = ring.SplitIntoSimplePolygons(out, false, 0);
        split += wasSplit ? 1 : 0;
        double area = 0.0;
        for (const CDPoint2DArray& piece : out) {
            EXPECT_TRUE(IsSimplePolygon(piece));
            area += SignedArea(piece);
        }
        const double expected =
            wasSplit || !IsSimplePolygon(ring) ? EvenOddArea(ring) : std::fabs(SignedArea(ring));
        EXPECT_NEAR(std::fabs(area), expected, 1e-5);
    }
    // Random rings of four points and more cross themselves more often than not.
    EXPECT_GT(split, 20);
}

}  // namespace
