// The triangles of the tessellator cover each polygon exactly: their areas add up to the area of
// the region inside under the winding rule, each runs counter-clockwise, and each lies inside the
// region, for convex, concave, holed, crossing and self-touching contours.
#include "geometry/tessellationcollector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using EWindingRule = CTessellationCollector::EWindingRule;

// Shoelace sum: each edge adds the cross product of its ends, and half the total is the area,
// positive for counter-clockwise rings. For the square (0,0), (2,0), (2,2), (0,2) the terms are 0,
// 4, 4, 0, so the result is 4. The modulo joins the last point to the first; a repeated closing
// point adds nothing, and an empty ring gives 0.
double SignedArea(const CDPoint2DArray& ring)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const CDPoint2D& a = ring[i];
        const CDPoint2D& b = ring[(i + 1) % ring.size()];
        twice += a.GetX() * b.GetY() - b.GetX() * a.GetY();
    }
    return twice / 2.0;
}

// How many times the rings wind round p (counter-clockwise positive).
int WindingNumber(const std::vector<CDPoint2DArray>& rings, const CDPoint2D& p)
{
    // Counts the edges that cross a ray from p towards positive x: +1 for an edge going up with p
    // on its left, -1 for one going down with p on its right.
    int winding = 0;
    for (const CDPoint2DArray& ring : rings) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const CDPoint2D& a = ring[i];
            const CDPoint2D& b = ring[(i + 1) % ring.size()];
            const double side = (b.GetX() - a.GetX()) * (p.GetY() - a.GetY()) -
                                (p.GetX() - a.GetX()) * (b.GetY() - a.GetY());
            // The height test is half-open, so a vertex level with p is counted for one of two
            // edges climbing through it, not both, and horizontal edges count for neither
            // direction.
            if (a.GetY() <= p.GetY() && b.GetY() > p.GetY() && side > 0) ++winding;
            if (a.GetY() > p.GetY() && b.GetY() <= p.GetY() && side < 0) --winding;
        }
    }
    return winding;
}

CDPoint2DArray Ring(std::vector<CDPoint2D> points)
{
    return CDPoint2DArray(points);
}

CDPoint2DArray Circle(double cx, double cy, double r, int n, bool clockwise)
{
    CDPoint2DArray ring;
    for (int i = 0; i < n; ++i) {
        // Negating the angle reverses the direction of travel. The loop stops before a full turn,
        // so the first point is not repeated at the end.
        const double angle = 2.0 * std::numbers::pi * i / n * (clockwise ? -1.0 : 1.0);
        ring.push_back(CDPoint2D(cx + r * std::cos(angle), cy + r * std::sin(angle)));
    }
    return ring;
}

struct CCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only characters that
    // GoogleTest accepts there.
    std::string name;
    std::vector<CDPoint2DArray> rings;
    EWindingRule rule;
    double area;  // of the region inside
};

std::vector<CCase> Cases()
{
    // The polygon is 64 triangles of area sin(2 pi / 64) / 2 each, about 3.1365 in total. Using pi
    // here would miss the tolerance, because the fixture is a polygon and not a true circle.
    const double gon = 64 * std::sin(2 * std::numbers::pi / 64) / 2;  // area of a unit 64-gon
    // Expected areas follow from winding numbers. A hole wound like its outline has winding 2,
    // which is outside under Odd: 16 - 4 = 12. An island inside it has winding 3 and counts again.
    // Two 2 by 2 squares overlapping in a unit square give 4 + 4 - 1 = 7 under NonZero, but 4 + 4
    // - 2 = 6 under Odd. The bow tie's two halves run in opposite directions, so its SignedArea
    // would be 0 and the 2.0 is written out.
    return {
        {"ConvexSquare", {Ring({{0, 0}, {2, 0}, {2, 2}, {0, 2}})}, EWindingRule::Odd, 4.0},
        {"ClockwiseSquare", {Ring({{0, 0}, {0, 2}, {2, 2}, {2, 0}})}, EWindingRule::Odd, 4.0},
        {"ConcaveL",
         {Ring({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}})},
         EWindingRule::Odd,
         5.0},
        {"ConcaveStar",
         {Ring({{0, 3},
                {1, 1},
                {3, 1},
                {1.5, -0.5},
                {2, -3},
                {0, -1.5},
                {-2, -3},
                {-1.5, -0.5},
                {-3, 1},
                {-1, 1}})},
         EWindingRule::Odd,
         std::abs(SignedArea(Ring({{0, 3},
                                   {1, 1},
                                   {3, 1},
                                   {1.5, -0.5},
                                   {2, -3},
                                   {0, -1.5},
                                   {-2, -3},
                                   {-1.5, -0.5},
                                   {-3, 1},
                                   {-1, 1}})))},
        {"SquareWithTwoHoles",
         {Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), Ring({{1, 1}, {1, 3}, {3, 3}, {3, 1}}),
          Circle(6, 6, 1, 64, true)},
         EWindingRule::Odd,
         100.0 - 4.0 - gon},
        {"HoleWoundLikeItsOutline",
         {Ring({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), Ring({{1, 1}, {3, 1}, {3, 3}, {1, 3}})},
         EWindingRule::Odd,
         12.0},
        {"IslandInAHole",
         {Ring({{0, 0}, {6, 0}, {6, 6}, {0, 6}}), Ring({{1, 1}, {5, 1}, {5, 5}, {1, 5}}),
          Ring({{2, 2}, {4, 2}, {4, 4}, {2, 4}})},
         EWindingRule::Odd,
         36.0 - 16.0 + 4.0},
        {"CrossingBowTie", {Ring({{0, 0}, {2, 2}, {2, 0}, {0, 2}})}, EWindingRule::Odd, 2.0},
        {"SelfTouchingAtACorner",
         {Ring({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}})},
         EWindingRule::Odd,
         2.0},
        {"TwoSquaresSharingAnEdge",
         {Ring({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), Ring({{1, 0}, {2, 0}, {2, 1}, {1, 1}})},
         EWindingRule::NonZero,
         2.0},
        {"OverlappingOutlinesMergeUnderNonZero",
         {Ring({{0, 0}, {2, 0}, {2, 2}, {0, 2}}), Ring({{1, 1}, {3, 1}, {3, 3}, {1, 3}})},
         EWindingRule::NonZero,
         7.0},
        {"OverlappingOutlinesCancelUnderOdd",
         {Ring({{0, 0}, {2, 0}, {2, 2}, {0, 2}}), Ring({{1, 1}, {3, 1}, {3, 3}, {1, 3}})},
         EWindingRule::Odd,
         6.0},
        {"RepeatedClosingPoint", {Ring({{0, 0}, {2, 0}, {2, 1}, {0, 0}})}, EWindingRule::Odd, 1.0},
        {"TooFewPoints", {Ring({{0, 0}, {1, 1}})}, EWindingRule::Odd, 0.0},
    };
}

class Tessellation : public testing::TestWithParam<CCase>
{};

// The two checks complement each other: the area sum notices gaps and overlaps, while the winding
// number at a point of each triangle notices one that lies in the wrong place.
TEST_P(Tessellation, TrianglesCoverTheRegionExactly)
{
    const CCase& c = GetParam();
    std::vector<CDPoint2DArray> triangles;
    // The collector writes its results into this vector, so the vector is declared first and
    // outlives it.
    CTessellationCollector collector(triangles);
    ASSERT_TRUE(collector.Tessellate(c.rings, c.rule));

    double area = 0.0;
    for (const CDPoint2DArray& triangle : triangles) {
        // Fatal on purpose, because the weighting below indexes all three corners.
        ASSERT_EQ(triangle.size(), 3U);
        const double signedArea = SignedArea(triangle);
        // Zero is accepted, so a degenerate triangle passes this check.
        EXPECT_GE(signedArea, 0.0) << "counter-clockwise";
        area += signedArea;
        // A point inside the triangle with uneven weights, so that it never falls on the grid
        // lines where the fixtures' rings run.
        const auto weighted = [&triangle](auto coordinate) {
            // The weights 1, 2 and 4 are positive and sum to 7, which keeps the point strictly
            // inside any triangle with area. For (0,0), (2,0), (2,2) it is (12/7, 8/7).
            return (coordinate(triangle[0]) + 2 * coordinate(triangle[1]) +
                    4 * coordinate(triangle[2])) /
                   7;
        };
        const CDPoint2D inside(weighted([](const CDPoint2D& p) { return p.GetX(); }),
                               weighted([](const CDPoint2D& p) { return p.GetY(); }));
        const int winding = WindingNumber(c.rings, inside);
        // Comparing the remainder with 0 rather than 1 matters for clockwise rings: a winding of
        // -1 gives -1 % 2 == -1, which is still odd.
        EXPECT_TRUE(c.rule == EWindingRule::Odd ? winding % 2 != 0 : winding != 0)
            << "a triangle outside the region at " << inside.GetX() << ", " << inside.GetY();
    }
    // The tolerance grows with the area but never drops below 1e-9, so the case with an expected
    // area of 0 still has some room.
    EXPECT_NEAR(area, c.area, 1e-9 * std::max(1.0, c.area));
}

INSTANTIATE_TEST_SUITE_P(Shapes, Tessellation, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<CCase>& each) { return each.param.name; });

TEST(TessellationCollector, PolygonsWithHolesAndRefusals)
{
    CDPolygonWithHoles polygon;
    // Relies on a default polygon already having its first sequence, which takes the outline; the
    // hole is appended after it.
    polygon.GetSequences()[0].GetPoints() = Ring({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    CDPointSequence hole;
    hole.GetPoints() = Ring({{1, 1}, {1, 2}, {2, 2}, {2, 1}});
    polygon.GetSequences().push_back(hole);
    // Filled with a stray ring beforehand, so that the check below shows the constructor clearing
    // it.
    std::vector<CDPoint2DArray> triangles{Ring({{9, 9}})};
    CTessellationCollector collector(triangles);
    EXPECT_TRUE(triangles.empty()) << "the output starts empty";
    ASSERT_TRUE(collector.Tessellate(polygon));
    double area = 0.0;
    for (const CDPoint2DArray& triangle : triangles)
        area += SignedArea(triangle);
    // The 4 by 4 outline less the unit hole: 16 - 1 = 15.
    EXPECT_NEAR(area, 15.0, 1e-9 * 15.0);

    // A second polygon adds to the first; one with a point that is not finite adds nothing.
    const std::size_t count = triangles.size();
    EXPECT_FALSE(
        collector.Tessellate({Ring({{0, 0}, {1, 0}, {std::nan(""), 1}})}, EWindingRule::Odd));
    EXPECT_EQ(triangles.size(), count);
    // The same collector must still work after a refusal, and a single triangle as input adds
    // exactly one to the output.
    EXPECT_TRUE(collector.Tessellate({Ring({{10, 0}, {11, 0}, {11, 1}})}, EWindingRule::Odd));
    EXPECT_EQ(triangles.size(), count + 1);
}

}  // namespace
