#include "geometry/booleanops.h"
#include "geometry/polygonfixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace polygonfixtures;

constexpr int kSubtract = CBooleanOps::OPERATION_SUBTRACT;
constexpr int kIntersection = CBooleanOps::OPERATION_INTERSECTION;
constexpr int kAdd = CBooleanOps::OPERATION_ADD;

CPolygonObjectsArray Operand(std::vector<CDPolygonWithHoles> polygons)
{
    return CPolygonObjectsArray(polygons.begin(), polygons.end());
}

CPolygonObjectsArray Apply(int operation, const CPolygonObjectsArray& first,
                           const CPolygonObjectsArray& second, bool filled = true)
{
    CPolygonObjectsArray result;
    EXPECT_TRUE(CBooleanOps().Execute(operation, first, second, result, filled));
    return result;
}

// The area an operand covers, overlaps counted once.
double RegionArea(const CPolygonObjectsArray& operand)
{
    return TotalArea(Apply(kAdd, operand, {}));
}

// ---- worked cases ---------------------------------------------------------------------------

TEST(BooleanOps, WorkedCases)
{
    const CPolygonObjectsArray square = Operand({Polygon(Square(0, 0, 10))});
    const CPolygonObjectsArray shifted = Operand({Polygon(Square(5, 0, 10))});
    const CPolygonObjectsArray middle = Operand({Polygon(Square(4, 4, 2))});
    const CPolygonObjectsArray outside = Operand({Polygon(Square(20, 20, 3))});
    const CPolygonObjectsArray none;

    const struct
    {
        std::string name;
        int operation;
        CPolygonObjectsArray first;
        CPolygonObjectsArray second;
        std::vector<int> holesPerPolygon;
        double area;
    } cases[] = {
        {"AddOverlapping", kAdd, square, shifted, {0}, 150},
        {"IntersectOverlapping", kIntersection, square, shifted, {0}, 50},
        {"SubtractOverlapping", kSubtract, square, shifted, {0}, 50},
        {"SubtractMiddleLeavesHole", kSubtract, square, middle, {1}, 96},
        {"SubtractOutsideLeavesSquare", kSubtract, square, outside, {0}, 100},
        {"AddDisjointKeepsBoth", kAdd, square, outside, {0, 0}, 109},
        {"SubtractFromNothing", kSubtract, none, square, {}, 0},
        {"SubtractNothing", kSubtract, square, none, {0}, 100},
        {"IntersectWithNothing", kIntersection, square, none, {}, 0},
        {"IntersectNothingWith", kIntersection, none, square, {}, 0},
        {"IntersectDisjoint", kIntersection, square, outside, {}, 0},
        {"SubtractItself", kSubtract, square, square, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CPolygonObjectsArray result = Apply(c.operation, c.first, c.second);
        ASSERT_EQ(result.size(), c.holesPerPolygon.size());
        std::vector<int> holes;
        for (const CDPolygonWithHoles& polygon : result)
            holes.push_back(polygon.GetHoleCount());
        std::sort(holes.begin(), holes.end());
        EXPECT_EQ(holes, c.holesPerPolygon);
        EXPECT_NEAR(TotalArea(result), c.area, 1e-9);
        ExpectNormalised(result, true);
    }
}

TEST(BooleanOps, SubtractNothingReorientsAndCleansTheFirstOperand)
{
    // Outline clockwise and hole counter-clockwise (opposite to each other, so the hole still
    // cuts), closing points repeated, coordinates off the grid.
    CDPoint2DArray outline = Reversed(Rectangle(0.1234567, 0, 10, 10));
    outline.push_back(outline.front());
    CDPoint2DArray hole = Rectangle(2, 2, 3.0000004, 3);
    hole.push_back(hole.front());
    const CPolygonObjectsArray result =
        Apply(kSubtract, Operand({Polygon(outline, {hole})}), {}, false);

    ASSERT_EQ(result.size(), 1U);
    ASSERT_EQ(result[0].GetHoleCount(), 1);
    ExpectNormalised(result, false);
    const auto expectSameCorners = [](const CDPoint2DArray& got, const CDPoint2DArray& wanted) {
        ASSERT_EQ(got.size(), wanted.size());
        for (const CDPoint2D& p : wanted) {
            const bool found = std::any_of(got.begin(), got.end(),
                                           [&](const CDPoint2D& q) { return q.IsNear(p, 1e-6); });
            EXPECT_TRUE(found) << p.x << ", " << p.y;
        }
    };
    expectSameCorners(result[0].GetOuter().GetPoints(), Rectangle(0.123457, 0, 10, 10));
    expectSameCorners(result[0].GetHole(0).GetPoints(), Rectangle(2, 2, 3, 3));
}

TEST(BooleanOps, FilledArgumentAloneSetsTheFlag)
{
    CDPolygonWithHoles unfilled = Polygon(Square(0, 0, 10));
    unfilled.SetClosedFilled(true, false);
    const CPolygonObjectsArray first = Operand({unfilled});
    const CPolygonObjectsArray second = Operand({Polygon(Square(4, 4, 2))});
    for (const bool filled : {true, false}) {
        SCOPED_TRACE(filled);
        CPolygonObjectsArray result;
        ASSERT_TRUE(CBooleanOps().Execute(kSubtract, first, second, result, filled));
        ASSERT_EQ(result.size(), 1U);
        ExpectNormalised(result, filled);
    }
}

TEST(BooleanOps, NonZeroRuleWithinOneOperand)
{
    // Overlapping contours of one operand merge; a hole only cuts when it runs opposite to its
    // outline; an island inside a hole comes back as a polygon of its own.
    const struct
    {
        std::string name;
        CPolygonObjectsArray operand;
        std::vector<int> holesPerPolygon;
        double area;
    } cases[] = {
        {"OverlappingContoursMerge",
         Operand({Polygon(Square(0, 0, 10)), Polygon(Square(5, 0, 10))}),
         {0},
         150},
        {"HoleRunningWithItsOutlineCutsNothing",
         Operand({Polygon(Square(0, 0, 10), {Square(4, 4, 2)})}),
         {0},
         100},
        {"IslandInAHole",
         Operand(
             {Polygon(Square(0, 0, 10), {Reversed(Square(2, 2, 6))}), Polygon(Square(4, 4, 2))}),
         {0, 1},
         68},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CPolygonObjectsArray result = Apply(kAdd, c.operand, {});
        std::vector<int> holes;
        for (const CDPolygonWithHoles& polygon : result)
            holes.push_back(polygon.GetHoleCount());
        std::sort(holes.begin(), holes.end());
        EXPECT_EQ(holes, c.holesPerPolygon);
        EXPECT_NEAR(TotalArea(result), c.area, 1e-9);
        ExpectNormalised(result, true);
    }
}

TEST(BooleanOps, ResultMayBeAnOperand)
{
    CPolygonObjectsArray first = Operand({Polygon(Square(0, 0, 10))});
    CPolygonObjectsArray second = Operand({Polygon(Square(5, 0, 10))});
    ASSERT_TRUE(CBooleanOps().Execute(kAdd, first, second, first, true));
    EXPECT_NEAR(TotalArea(first), 150, 1e-9);
    ASSERT_TRUE(CBooleanOps().Execute(kSubtract, first, second, second, true));
    EXPECT_NEAR(TotalArea(second), 50, 1e-9);
}

TEST(BooleanOps, UnconvertibleCoordinatesFail)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const CPolygonObjectsArray square = Operand({Polygon(Square(0, 0, 10))});
    const struct
    {
        std::string name;
        CDPoint2DArray ring;
    } cases[] = {
        {"NotANumber", CDPoint2DArray(std::vector<CDPoint2D>{{0, 0}, {nan, 0}, {1, 1}})},
        {"Infinite", CDPoint2DArray(std::vector<CDPoint2D>{{0, 0}, {1, inf}, {1, 1}})},
        // Scaled by 10^6 this passes the clipper's range of about 4.6e18.
        {"OutOfRange", Square(0, 0, 1e13)},
        {"HugeNegative", Square(-1e300, -1e300, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int operation : {kSubtract, kIntersection, kAdd}) {
            CPolygonObjectsArray result = square;
            EXPECT_FALSE(
                CBooleanOps().Execute(operation, square, Operand({Polygon(c.ring)}), result, true));
            EXPECT_TRUE(result.empty());
            result = square;
            EXPECT_FALSE(
                CBooleanOps().Execute(operation, Operand({Polygon(c.ring)}), square, result, true));
            EXPECT_TRUE(result.empty());
        }
    }
}

TEST(BooleanOps, DegenerateRingsEncloseNothing)
{
    const CPolygonObjectsArray degenerate = Operand({
        Polygon(CDPoint2DArray()),
        Polygon(CDPoint2DArray(std::vector<CDPoint2D>{{0, 0}, {5, 5}})),
        Polygon(CDPoint2DArray(std::vector<CDPoint2D>{{0, 0}, {5, 5}, {10, 10}})),
        Polygon(CDPoint2DArray(std::vector<CDPoint2D>{{1, 1}, {1, 1}, {1, 1}, {1, 1}})),
    });
    const CPolygonObjectsArray square = Operand({Polygon(Square(0, 0, 10))});
    EXPECT_TRUE(Apply(kAdd, degenerate, {}).empty());
    EXPECT_NEAR(TotalArea(Apply(kSubtract, square, degenerate)), 100, 1e-9);
    EXPECT_TRUE(Apply(kIntersection, square, degenerate).empty());
}

#ifdef NDEBUG
TEST(BooleanOps, UnknownCodeRunsAsIntersection)
{
    const CPolygonObjectsArray square = Operand({Polygon(Square(0, 0, 10))});
    const CPolygonObjectsArray shifted = Operand({Polygon(Square(5, 0, 10))});
    for (const int code : {3, -1, 100}) {
        SCOPED_TRACE(code);
        EXPECT_NEAR(TotalArea(Apply(code, square, shifted)), 50, 1e-9);
    }
}
#endif

// ---- properties on seeded random polygons with holes ----------------------------------------

class BooleanOpsProperties : public testing::TestWithParam<unsigned>
{};

TEST_P(BooleanOpsProperties, AreasAddUp)
{
    std::mt19937 rng(GetParam());
    const CPolygonObjectsArray a = RandomOperand(rng, 50.0);
    const CPolygonObjectsArray b = RandomOperand(rng, 50.0);
    const double areaA = RegionArea(a);
    const double areaB = RegionArea(b);
    ASSERT_GT(areaA, 0.0);
    ASSERT_GT(areaB, 0.0);
    const double tolerance = 1e-6 * (areaA + areaB);

    const CPolygonObjectsArray united = Apply(kAdd, a, b);
    const CPolygonObjectsArray common = Apply(kIntersection, a, b);
    const CPolygonObjectsArray difference = Apply(kSubtract, a, b);
    ExpectNormalised(united, true);
    ExpectNormalised(common, true);
    ExpectNormalised(difference, true);

    // Inclusion and exclusion.
    EXPECT_NEAR(TotalArea(united) + TotalArea(common), areaA + areaB, tolerance);
    // A − B and A ∩ B partition A.
    EXPECT_NEAR(TotalArea(difference) + TotalArea(common), areaA, tolerance);
    EXPECT_NEAR(TotalArea(Apply(kIntersection, difference, common)), 0.0, tolerance);
    // The union covers both operands, and adding is symmetric.
    EXPECT_NEAR(TotalArea(Apply(kSubtract, a, united)), 0.0, tolerance);
    EXPECT_NEAR(TotalArea(Apply(kSubtract, b, united)), 0.0, tolerance);
    EXPECT_NEAR(TotalArea(Apply(kAdd, b, a)), TotalArea(united), tolerance);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BooleanOpsProperties, testing::Range(1U, 61U));

}  // namespace
