/*
 * Checks the route from a loose set of points to its minimum-area rectangle: sorting and merging
 * points, building the convex hull, then sweeping calipers round that hull. The early tests take
 * the steps one at a time with small sets whose results are written out, and later ones run the
 * whole route through the CDBoundingRect constructors. For random sets the results are checked by
 * their properties instead, with ExpectIsHullOf and ExpectMinimumRectangle. The pointer lists
 * refer to points in a local array, which has to stay alive and unchanged in size while they are
 * used.
 */
#include "geometry/calipers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kHalf = CDBoundingRect::POINT_HALF_SIZE;

// Pointers to every point of an array.
CADPoint2DPointers PointersTo(CDPoint2DArray& points)
{
    // The pointers lead into the caller's array, so adding points to it afterwards may move them
    // and leave the list dangling.
    CADPoint2DPointers pointers;
    for (CDPoint2D& p : points)
        pointers.push_back(&p);
    return pointers;
}

std::vector<CDPoint2D> ValuesOf(const CADPoint2DPointers& pointers)
{
    std::vector<CDPoint2D> values;
    // Entries are dereferenced unchecked, so a null left in a list would crash here. Callers use
    // this on lists from which nulls must already be gone.
    for (const CDPoint2D* p : pointers)
        values.push_back(*p);
    return values;
}

std::array<CDPoint2D, 4> CornersOf(const CDBoundingRect& rect)
{
    CDPoint2DArray corners;
    rect.GetCorners(corners);
    EXPECT_EQ(corners.size(), 4U);
    std::array<CDPoint2D, 4> out;
    // The copy is limited to what the array holds, because the size check above reports a failure
    // but does not stop the test.
    std::copy_n(corners.begin(), std::min<std::size_t>(4, corners.size()), out.begin());
    return out;
}

void ExpectCorners(const CDBoundingRect& rect, const std::array<CDPoint2D, 4>& expected,
                   double tolerance = 1e-12)
{
    // Corners are compared by index, so a rectangle with the same area but another starting corner
    // or winding fails.
    const auto corners = CornersOf(rect);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "corner " << i);
        EXPECT_NEAR(corners[i].x, expected[i].x, tolerance);
        EXPECT_NEAR(corners[i].y, expected[i].y, tolerance);
    }
}

// The axis-aligned rectangle of the centre-and-size constructor, as corners.
std::array<CDPoint2D, 4> AxisAligned(const CDPoint2D& c, double w, double h)
{
    // The order is top left, bottom left, bottom right, top right. Centre (2, 3) with size 2 × 4
    // gives (1, 5), (1, 1), (3, 1), (3, 5).
    return {CDPoint2D(c.x - w / 2, c.y + h / 2), CDPoint2D(c.x - w / 2, c.y - h / 2),
            CDPoint2D(c.x + w / 2, c.y - h / 2), CDPoint2D(c.x + w / 2, c.y + h / 2)};
}

// ---- sorting and duplicates ----------------------------------------------------------------

TEST(Calipers, ComparePointsXY)
{
    // x decides first and y only breaks ties: (0, 5) sorts before (1, 0) despite its larger y.
    EXPECT_EQ(ComparePointsXY({0, 5}, {1, 0}), -1);
    EXPECT_EQ(ComparePointsXY({1, 0}, {0, 5}), 1);
    EXPECT_EQ(ComparePointsXY({1, 0}, {1, 5}), -1);
    EXPECT_EQ(ComparePointsXY({1, 5}, {1, 0}), 1);
    EXPECT_EQ(ComparePointsXY({1, 5}, {1, 5}), 0);
}

TEST(Calipers, SortRemovesDuplicatesOfTheLastKeptPoint)
{
    // After sorting by x and then y, the last three are 0, 0.0006 and 0.0012 on the x axis.
    // Neighbours there are closer than 0.001, so comparing with the previous point instead of the
    // last kept one would also drop 0.0012.
    CDPoint2DArray points{{0.0012, 0}, {0, 0}, {0.0006, 0}, {-1, 3}, {-1, -3}};
    CADPoint2DPointers pointers = PointersTo(points);
    SortPointsRemoveDuplicates(pointers);
    // (0.0006, 0) is within 0.001 of the kept (0, 0); (0.0012, 0) is not.
    EXPECT_EQ(ValuesOf(pointers), (std::vector<CDPoint2D>{{-1, -3}, {-1, 3}, {0, 0}, {0.0012, 0}}));
    // The list still points at the original element, and the survivor of a merged group is the
    // first in sort order.
    EXPECT_EQ(pointers[2], &points[1]);
}

TEST(Calipers, SortDropsNullAndPointsThatAreNotFinite)
{
    // A NaN compares false with everything, so it has no valid place in a sort order and has to be
    // removed along with infinities and nulls.
    CDPoint2DArray points{
        {1, 1}, {std::nan(""), 0}, {0, std::numeric_limits<double>::infinity()}, {0, 0}};
    CADPoint2DPointers pointers = PointersTo(points);
    pointers.push_back(nullptr);
    SortPointsRemoveDuplicates(pointers);
    EXPECT_EQ(ValuesOf(pointers), (std::vector<CDPoint2D>{{0, 0}, {1, 1}}));
}

// ---- convex hull ---------------------------------------------------------------------------

struct CHullCase
{
    // The name becomes part of the test's name, so it must be unique and free of spaces and
    // punctuation.
    std::string name;
    std::vector<CDPoint2D> points;
    // Expected vertices in order, counter-clockwise from the point with the smallest x, or the
    // smallest y among equals.
    std::vector<CDPoint2D> hull;
};

// Holds no state; it only ties the CHullCase values to the test below.
class ConvexHullCases : public testing::TestWithParam<CHullCase>
{};

TEST_P(ConvexHullCases, GivesTheCounterClockwiseVertices)
{
    const CHullCase& c = GetParam();
    CDPoint2DArray points(c.points);
    const CADPoint2DPointers pointers = PointersTo(points);
    // The output starts with a null entry, which ValuesOf would dereference if ConvexHull appended
    // without clearing the list first.
    CADPoint2DPointers hull{nullptr};
    EXPECT_EQ(ConvexHull(pointers, hull), static_cast<int>(c.hull.size()));
    EXPECT_EQ(ValuesOf(hull), c.hull);
    // The hull points at the caller's own points.
    for (const CDPoint2D* p : hull) {
        EXPECT_TRUE(std::find(pointers.begin(), pointers.end(), p) != pointers.end());
    }
}

// Fewer than three distinct points come back sorted, and points on one line are reduced to its two
// ends. In InnerPointLeftOut the edge from (1, -10) to (10, 0) is at y = -1.11 where x is 9, so
// (9, -1) lies just inside and is no vertex. In NearDuplicatesMerge (4.0009, 0) is 0.0009 from (4,
// 0), below the merging distance of 0.001.
INSTANTIATE_TEST_SUITE_P(
    Calipers, ConvexHullCases,
    testing::Values(
        CHullCase{"Empty", {}, {}}, CHullCase{"OnePoint", {{3, 4}}, {{3, 4}}},
        CHullCase{"TwoPointsSorted", {{3, 4}, {1, 9}}, {{1, 9}, {3, 4}}},
        CHullCase{"OneX", {{0, 1}, {0, 0}, {0, 2}}, {{0, 0}, {0, 2}}},
        CHullCase{"OneLine", {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {2, 2}}},
        CHullCase{
            "InnerPointLeftOut", {{0, 0}, {1, -10}, {9, -1}, {10, 0}}, {{0, 0}, {1, -10}, {10, 0}}},
        CHullCase{"Rectangle",
                  {{2, 0}, {0, 0}, {2, 1}, {0, 1}, {1, 0.5}},
                  {{0, 0}, {2, 0}, {2, 1}, {0, 1}}},
        CHullCase{"PointsOnEdgesAreNotVertices",
                  {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {1, 1}},
                  {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        CHullCase{"NearDuplicatesMerge",
                  {{0, 0}, {0.0004, 0.0004}, {4, 0}, {4.0009, 0}, {0, 3}},
                  {{0, 0}, {4, 0}, {0, 3}}},
        CHullCase{"Triangle", {{5, 5}, {0, 0}, {10, 0}}, {{0, 0}, {10, 0}, {5, 5}}},
        CHullCase{"ClockwiseInputComesOutCounterClockwise",
                  {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
                  {{0, 0}, {1, 0}, {1, 1}, {0, 1}}}),
    [](const testing::TestParamInfo<CHullCase>& testCase) { return testCase.param.name; });

TEST(Calipers, HullMayReplaceItsInput)
{
    CDPoint2DArray points{{2, 0}, {0, 0}, {2, 1}, {0, 1}, {1, 0.5}};
    CADPoint2DPointers pointers = PointersTo(points);
    // Input and output are the same list, so the hull must not overwrite entries that it still has
    // to read.
    EXPECT_EQ(ConvexHull(pointers, pointers), 4);
    EXPECT_EQ(ValuesOf(pointers), (std::vector<CDPoint2D>{{0, 0}, {2, 0}, {2, 1}, {0, 1}}));
}

// Checks that hull is a strictly convex counter-clockwise polygon of input points holding every
// input point.
void ExpectIsHullOf(const CADPoint2DPointers& hull, const CDPoint2DArray& points)
{
    const std::size_t n = hull.size();
    ASSERT_GE(n, 3U);
    // Three consecutive vertices, wrapping round at the end, must make a left turn. This rules out
    // a clockwise order as well as vertices in the middle of a straight side.
    for (std::size_t i = 0; i < n; ++i) {
        const CDPoint2D& a = *hull[i];
        const CDPoint2D& b = *hull[(i + 1) % n];
        const CDPoint2D& c = *hull[(i + 2) % n];
        ASSERT_EQ(c.IsLeft(a, b), 1) << "not strictly convex at hull point " << i + 1;
        // The address is compared, not the value, so a copy of an input point would fail.
        ASSERT_TRUE(std::any_of(points.begin(), points.end(),
                                [&a](const CDPoint2D& p) { return &p == &a; }));
    }
    for (const CDPoint2D& p : points) {
        for (std::size_t i = 0; i < n; ++i) {
            const CDPoint2D& a = *hull[i];
            const CDPoint2D& b = *hull[(i + 1) % n];
            const double cross = (b - a).CrossProduct(p - a);
            // The cross product is the point's distance from the edge times the edge length,
            // negative on the outside. Scaling the tolerance by the squared length allows a
            // distance of 1e-9 of the edge: for length 100 that is 1e-7. The small constant covers
            // very short edges.
            ASSERT_GE(cross, -1e-9 * (b - a).DotProduct(b - a) - 1e-12)
                << "point " << p.x << ", " << p.y << " outside hull edge " << i;
        }
    }
}

TEST(Calipers, RandomHullsAreConvexAndHoldEveryPoint)
{
    std::mt19937 random(4242);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        CDPoint2DArray points;
        // Sets grow from 3 points in the first round to 1006 in the last.
        const int count = 3 + round * 17;
        // The grid has only 49 different points, so from round 3 on, with 54 points or more,
        // duplicates are certain.
        if (round % 3 == 0) {
            // Small integers: many shared x values, collinear runs and exact duplicates.
            std::uniform_int_distribution<int> grid(0, 6);
            for (int i = 0; i < count; ++i)
                points.push_back(
                    {static_cast<double>(grid(random)), static_cast<double>(grid(random))});
        } else {
            std::uniform_real_distribution<double> coordinate(-100, 100);
            for (int i = 0; i < count; ++i)
                points.push_back({coordinate(random), coordinate(random)});
        }
        CADPoint2DPointers hull;
        ConvexHull(PointersTo(points), hull);
        if (hull.size() < 3) continue;  // all points on one line
        ExpectIsHullOf(hull, points);
    }
}

// ---- minimum-area rectangle ----------------------------------------------------------------

TEST(Calipers, SmallSetsGetAxisAlignedRectangles)
{
    struct
    {
        // Sets without an area get an axis-aligned rectangle, even when their points lie on a
        // diagonal. A single point, or several that merge into one, becomes a square of side 2 *
        // kHalf around it. Otherwise kHalf is added once to the whole extent in x and in y, so (0,
        // 0) and (10, 0) give about 10.05 × 0.05 and the rectangle is never flat.
        const char* name;
        std::vector<CDPoint2D> points;
        std::array<CDPoint2D, 4> corners;
    } const cases[] = {
        {"None", {}, {}},
        {"OnePoint", {{3, 4}}, AxisAligned({3, 4}, 2 * kHalf, 2 * kHalf)},
        {"TwoCoincidingPoints", {{3, 4}, {3.00005, 4}}, AxisAligned({3, 4}, 2 * kHalf, 2 * kHalf)},
        {"TwoPoints", {{0, 0}, {10, 0}}, AxisAligned({5, 0}, 10 + kHalf, kHalf)},
        {"TwoPointsOnADiagonal", {{3, 1}, {1, 5}}, AxisAligned({2, 3}, 2 + kHalf, 4 + kHalf)},
        {"PointsOnOneLine", {{0, 0}, {1, 1}, {2, 2}}, AxisAligned({1, 1}, 2 + kHalf, 2 + kHalf)},
        {"PointsOnOneX", {{0, 0}, {0, 1}, {0, 2}}, AxisAligned({0, 1}, kHalf, 2 + kHalf)},
        {"PointsAroundOnePoint",
         {{1, 1}, {1.0005, 1}, {1, 1.0005}},
         AxisAligned({1, 1}, 2 * kHalf, 2 * kHalf)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDPoint2DArray points(c.points);
        // Three ways in, by array, by pointers and by the static function with an explicit point
        // size, must give the same corners.
        ExpectCorners(CDBoundingRect(points), c.corners);
        ExpectCorners(CDBoundingRect(PointersTo(points)), c.corners);
        ExpectCorners(CRotatingCalipers::GetMinimumAreaRect(points, kHalf), c.corners);
    }
    // This is 0.05 in single precision widened to double; a constant of exactly 0.05 would fail.
    EXPECT_EQ(kHalf, 0.05000000074505806);
}

TEST(Calipers, SweepOverSquareAndRectangle)
{
    struct
    {
        const char* name;
        std::vector<CDPoint2D> hull;
        // The sweep's corners run clockwise here, from (1, 1) down to (1, 0), unlike the
        // counter-clockwise order of the centre-and-size constructor. Code that reads corners
        // should not assume one winding.
        std::array<CDPoint2D, 4> corners;
    } const cases[] = {
        // Every direction gives the same area, and the last one found wins.
        {"UnitSquare",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
         {CDPoint2D(1, 1), CDPoint2D(1, 0), CDPoint2D(0, 0), CDPoint2D(0, 1)}},
        {"TwoByOne",
         {{0, 0}, {2, 0}, {2, 1}, {0, 1}},
         {CDPoint2D(2, 1), CDPoint2D(2, 0), CDPoint2D(0, 0), CDPoint2D(0, 1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDPoint2DArray hull(c.hull);
        CDBoundingRect rect;
        // RunCalipers receives the points as they are, so the table lists them as ConvexHull would
        // return them: counter-clockwise, without duplicates or points in the middle of a side.
        CRotatingCalipers::RunCalipers(PointersTo(hull), CRotatingCalipers::MODE_MINIMUM_AREA,
                                       &rect);
        ExpectCorners(rect, c.corners);
        // The point-set route lands on the same sweep.
        ExpectCorners(CDBoundingRect(hull), c.corners);
    }
}

TEST(Calipers, SweepWithBadArgumentsLeavesTheRectangle)
{
    CDPoint2DArray one{{1, 1}};
    // A rectangle that is not empty, so that clearing it on a bad call would be noticed.
    CDBoundingRect rect(CDPoint2D(5, 5), 1, 1);
    // Debug builds must stop with the message. With NDEBUG the call runs in this process and has
    // to return without touching rect, which the check after it confirms.
    EXPECT_DEBUG_DEATH(CRotatingCalipers::RunCalipers(PointersTo(one),
                                                      CRotatingCalipers::MODE_MINIMUM_AREA, &rect),
                       "needs a hull");
    ExpectCorners(rect, AxisAligned({5, 5}, 1, 1));
    CDPoint2DArray square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The hull is valid this time, so only the mode can be the reason for the refusal.
    EXPECT_DEBUG_DEATH(CRotatingCalipers::RunCalipers(PointersTo(square), 2, &rect), "mode");
    ExpectCorners(rect, AxisAligned({5, 5}, 1, 1));
}

TEST(Calipers, PointsThatAreNotFiniteAreLeftOut)
{
    CDPoint2DArray points{{0, 0}, {std::nan(""), 1},
                          {2, 0}, {2, 1},
                          {0, 1}, {std::numeric_limits<double>::infinity(), 0}};
    // Without the NaN and the infinity a 2 × 1 rectangle remains, and its corners match the
    // TwoByOne case.
    ExpectCorners(CDBoundingRect(points),
                  {CDPoint2D(2, 1), CDPoint2D(2, 0), CDPoint2D(0, 0), CDPoint2D(0, 1)});
    CDPoint2DArray broken{{std::nan(""), 1}};
    // Once the only point is dropped, the set counts as empty.
    ExpectCorners(CDBoundingRect(broken), {});
}

// The sides of a rectangle's frame: origin corner 1, edges to corners 0 and 2.
struct CFrame
{
    CDPoint2D origin, e1, e2;
};

CFrame FrameOf(const CDBoundingRect& rect)
{
    const auto c = CornersOf(rect);
    // Corner 3 is left out; ExpectMinimumRectangle uses it to check that the four corners close.
    return {c[1], c[0] - c[1], c[2] - c[1]};
}

// The area of the smallest rectangle turned by angle that holds all points.
double AreaAtAngle(const CDPoint2DArray& points, double angle)
{
    // The points are projected onto the two directions of the turned rectangle, and the product of
    // both extents is its area. A unit square at 45 degrees measures √2 in each direction, giving
    // 2.
    const CDPoint2D u(std::cos(angle), std::sin(angle));
    const CDPoint2D v(-u.y, u.x);
    // The limits start reversed so that the first point replaces them all. The set must therefore
    // not be empty.
    double minU = std::numeric_limits<double>::max(), maxU = -minU;
    double minV = minU, maxV = -minU;
    for (const CDPoint2D& p : points) {
        minU = std::min(minU, p.DotProduct(u));
        maxU = std::max(maxU, p.DotProduct(u));
        minV = std::min(minV, p.DotProduct(v));
        maxV = std::max(maxV, p.DotProduct(v));
    }
    return (maxU - minU) * (maxV - minV);
}

// Checks that rect is a rectangle holding every point (within 1e-9 of its size) and that no
// direction of a sweep of 3600 gives a smaller enclosing rectangle.
void ExpectMinimumRectangle(const CDBoundingRect& rect, const CDPoint2DArray& points)
{
    const CFrame f = FrameOf(rect);
    const double l1 = std::sqrt(f.e1.DotProduct(f.e1));
    const double l2 = std::sqrt(f.e2.DotProduct(f.e2));
    // These checks stop the function, because the lengths are divisors below.
    ASSERT_GT(l1, 0);
    ASSERT_GT(l2, 0);
    // Dividing by both lengths turns the dot product into the cosine of the corner angle, so the
    // tolerance does not depend on size.
    EXPECT_NEAR(f.e1.DotProduct(f.e2) / (l1 * l2), 0, 1e-12) << "corners not square";
    const auto corners = CornersOf(rect);
    // A right angle at corner 1 is not enough; corner 3 must also complete the parallelogram.
    const CDPoint2D opposite = f.origin + f.e1 + f.e2;
    EXPECT_NEAR(corners[3].x, opposite.x, 1e-9 * (l1 + l2));
    EXPECT_NEAR(corners[3].y, opposite.y, 1e-9 * (l1 + l2));

    for (const CDPoint2D& p : points) {
        const CDPoint2D d = p - f.origin;
        // t1 and t2 are the point's position along the two sides, 0 at the origin corner and 1 at
        // the far end, so one tolerance suits rectangles of any size.
        const double t1 = d.DotProduct(f.e1) / (l1 * l1);
        const double t2 = d.DotProduct(f.e2) / (l2 * l2);
        ASSERT_TRUE(t1 >= -1e-9 && t1 <= 1 + 1e-9 && t2 >= -1e-9 && t2 <= 1 + 1e-9)
            << "point " << p.x << ", " << p.y << " outside (" << t1 << ", " << t2 << ")";
    }

    const double area = l1 * l2;
    for (int k = 0; k < 3600; ++k) {
        // A quarter turn is enough, since turning a rectangle by 90 degrees only swaps its sides.
        // The step is 90 / 3600 = 0.025 degrees.
        const double angle = k * (std::numbers::pi / 2) / 3600;
        ASSERT_LE(area, AreaAtAngle(points, angle) * (1 + 1e-9)) << "smaller at angle " << angle;
    }
}

TEST(Calipers, MinimumRectangleOfRandomSets)
{
    std::mt19937 random(90210);
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> normal(0, 1);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // The first ten rounds use 3 to 12 points, where the hull has few edges; later rounds use
        // 450 to 1610.
        const int count = round < 10 ? 3 + round : 50 + 40 * round;
        // A stretched and turned cloud far from the origin: uniform in a square, in a disc,
        // or normal.
        const double stretch = 1 + 20 * unit(random);
        const double turn = 2 * std::numbers::pi * unit(random);
        const CDPoint2D offset(1000 * (unit(random) - 0.5), 1000 * (unit(random) - 0.5));
        CDPoint2DArray points;
        for (int i = 0; i < count; ++i) {
            double x = 0, y = 0;
            switch (round % 3) {
            case 0:
                x = unit(random) - 0.5;
                y = unit(random) - 0.5;
                break;
            case 1: {
                // The square root spreads points evenly over the disc: half the radius covers a
                // quarter of the area, and a random value of 0.25 gives r = 0.5.
                const double r = std::sqrt(unit(random));
                const double a = 2 * std::numbers::pi * unit(random);
                x = r * std::cos(a);
                y = r * std::sin(a);
                break;
            }
            default:
                x = normal(random);
                y = normal(random);
                break;
            }
            // Stretching comes before turning, so the long direction ends up at the random angle
            // and not along the x axis.
            x *= 10 * stretch;
            y *= 10;
            points.push_back({x * std::cos(turn) - y * std::sin(turn) + offset.x,
                              x * std::sin(turn) + y * std::cos(turn) + offset.y});
        }
        ExpectMinimumRectangle(CDBoundingRect(points), points);
    }
}

TEST(Calipers, TurnedRectangleIsItsOwnMinimumRectangle)
{
    // Includes 45 degrees, an angle beyond 90 and a negative one.
    for (double angle : {0.1, 0.7853981633974483, 1.2, 2.5, -0.4}) {
        SCOPED_TRACE(testing::Message() << "angle " << angle);
        const CDPoint2D u(std::cos(angle), std::sin(angle));
        const CDPoint2D v(-u.y, u.x);
        const CDPoint2D c(30, -20);
        const std::array<CDPoint2D, 4> corners = {c - u * 4 - v * 1.5, c + u * 4 - v * 1.5,
                                                  c + u * 4 + v * 1.5, c - u * 4 + v * 1.5};
        CDPoint2DArray points(corners.begin(), corners.end());
        // Points inside and on the sides do not change it.
        points.push_back(c);
        points.push_back(c + u * 2);
        // This point is the middle of a short side, so it lies on the hull's border without being
        // a vertex.
        points.push_back(c + u * 4);
        const CDBoundingRect rect(points);
        const CFrame f = FrameOf(rect);
        // The half sizes are 4 and 1.5, so the area is 8 * 3 = 24.
        EXPECT_NEAR(std::sqrt(f.e1.DotProduct(f.e1)) * std::sqrt(f.e2.DotProduct(f.e2)), 24, 1e-9);
        for (const CDPoint2D& corner : CornersOf(rect)) {
            // The sweep may start at another corner or run the other way, so each corner only has
            // to match one of the originals, whatever its index.
            EXPECT_TRUE(
                std::any_of(corners.begin(), corners.end(),
                            [&corner](const CDPoint2D& p) { return p.IsNear(corner, 1e-9); }))
                << corner.x << ", " << corner.y;
        }
    }
}

}  // namespace
