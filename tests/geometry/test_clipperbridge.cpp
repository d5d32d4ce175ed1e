// The conversion between the system's point arrays and polygons and the clipper's integer
// polygons: rounding, the drop options, the clipper's range and the way back.
#include "geometry/clipperbridge.h"
#include "geometry/polygonfixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using polygonfixtures::Polygon;
using polygonfixtures::Reversed;
using polygonfixtures::Square;

// Gives a braced point list the array type that the polygon helpers take, so rings can be written
// in place.
CDPoint2DArray Ring(std::vector<CDPoint2D> points)
{
    return CDPoint2DArray(points);
}

// With the default tolerance of zero the points must match exactly. The ASSERT on the size returns
// from this helper only, not from the calling test, but it does keep the loop from indexing past
// the shorter array.
void ExpectPoints(const CDPoint2DArray& actual, const std::vector<CDPoint2D>& expected,
                  double tolerance = 0.0)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance);
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance);
    }
}

// ---- point arrays ---------------------------------------------------------------------------

struct CRoundingCase
{
    std::string name;
    double coordinate;
    // The scale is a power of ten: 25.4 with 6 decimals becomes 25400000.
    int decimals;
    ClipperLib::cInt integer;
};

class ClipperRounding : public testing::TestWithParam<CRoundingCase>
{};

TEST_P(ClipperRounding, NearestIntegerHalvesAwayFromZero)
{
    const CRoundingCase& c = GetParam();
    // The y value is the negated x, so each case checks both signs, and rounding has to be
    // symmetric about zero: 0.25 at one decimal is 2.5 and becomes 3, and -0.25 becomes -3.
    const CDPoint2DArray points{{c.coordinate, -c.coordinate}};
    ClipperLib::Path path;
    ASSERT_TRUE(ToClipperPolygon(points, path, false, false, c.decimals));
    ASSERT_EQ(path.size(), 1U);
    EXPECT_EQ(path[0].X, c.integer);
    EXPECT_EQ(path[0].Y, -c.integer);
}

INSTANTIATE_TEST_SUITE_P(
    PointArray, ClipperRounding,
    testing::Values(CRoundingCase{"QuarterRoundsUp", 0.25, 1, 3},
                    CRoundingCase{"BelowHalfRoundsDown", 0.24, 1, 2},
                    CRoundingCase{"NegativeQuarterRoundsDown", -0.25, 1, -3},
                    CRoundingCase{"Zero", 0.0, 1, 0}, CRoundingCase{"MicroHalf", 0.0000015, 6, 2},
                    CRoundingCase{"NegativeMicroHalf", -0.0000015, 6, -2},
                    CRoundingCase{"TwoAndAHalfMicro", 0.0000025, 6, 3},
                    CRoundingCase{"BelowHalfMicro", 0.0000004, 6, 0},
                    CRoundingCase{"WholeUnits", 25.4, 6, 25400000},
                    CRoundingCase{"NearTheRangeLimit", 4.6e12, 6, 4600000000000000000}),
    [](const testing::TestParamInfo<CRoundingCase>& testCase) { return testCase.param.name; });

TEST(PointArrayClipper, DropOptions)
{
    // At one decimal the first two points round to the same integers, and the last to the
    // first point's.
    const CDPoint2DArray points{{0.01, 0}, {0.04, 0.02}, {1, 0}, {1, 1}, {-0.04, 0.03}};
    // The five points become (0, 0), (0, 0), (10, 0), (10, 10), (0, 0). Dropping repeats compares
    // neighbours and removes the second; dropping the closing point removes the last; both
    // together leave three.
    struct
    {
        const char* name;
        bool dropRepeats;
        bool dropClosingPoint;
        std::size_t size;
    } const cases[] = {
        {"Neither", false, false, 5},
        {"Repeats", true, false, 4},
        {"ClosingPoint", false, true, 4},
        {"Both", true, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand to show that the conversion replaces the old content instead of adding
        // to it.
        ClipperLib::Path path{{7, 7}};
        ASSERT_TRUE(ToClipperPolygon(points, path, c.dropRepeats, c.dropClosingPoint, 1));
        EXPECT_EQ(path.size(), c.size);
        EXPECT_EQ(path.front(), ClipperLib::IntPoint(0, 0));
    }

    // A single repeated point is never removed as its own closing point.
    ClipperLib::Path single;
    ASSERT_TRUE(ToClipperPolygon(CDPoint2DArray({{1, 1}, {1, 1}}), single, true, true, 6));
    EXPECT_EQ(single.size(), 1U);

    // An empty input is a success, not a failure, and still clears what the path held.
    ClipperLib::Path empty{{1, 1}};
    EXPECT_TRUE(ToClipperPolygon(CDPoint2DArray(), empty, true, true, 6));
    EXPECT_TRUE(empty.empty());
}

TEST(PointArrayClipper, CoordinatesTheClipperCannotTakeFail)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // 5e12 at 6 decimals is 5e18, which a 64-bit integer could hold but which exceeds the
    // clipper's limit of about 4.6117e18. The clipper's range is therefore the one that counts,
    // not that of the integer type.
    const double bad[] = {5e12, -5e12, 1e300, std::nan(""), inf, -inf};
    for (double v : bad) {
        for (bool onX : {true, false}) {
            SCOPED_TRACE(testing::Message() << v << (onX ? " as x" : " as y"));
            const CDPoint2DArray points{{1, 2}, onX ? CDPoint2D(v, 0) : CDPoint2D(0, v), {3, 4}};
            ClipperLib::Path path{{9, 9}};
            EXPECT_FALSE(ToClipperPolygon(points, path, true, true, 6));
            // The first point converts without trouble, so an empty path shows that a failure
            // leaves no partial result behind.
            EXPECT_TRUE(path.empty());
        }
    }
}

TEST(PointArrayClipper, LargestAcceptedCoordinatesAreWithinTheClippersRange)
{
    // Whatever the conversion accepts, the clipper takes without throwing.
    constexpr double big = 4.611686e12;
    // Scaled by a million the coordinates are 4.611686e18, just below the clipper's limit. AddPath
    // throws beyond that limit, which is why the conversion has to refuse such values first.
    const CDPoint2DArray triangle{{-big, -big}, {big, -big}, {big, big}};
    ClipperLib::Path path;
    ASSERT_TRUE(ToClipperPolygon(triangle, path, true, true, 6));
    ClipperLib::Clipper clipper;
    EXPECT_NO_THROW(clipper.AddPath(path, ClipperLib::ptSubject, true));
    ClipperLib::Paths result;
    EXPECT_TRUE(clipper.Execute(ClipperLib::ctUnion, result, ClipperLib::pftNonZero));
    EXPECT_EQ(result.size(), 1U);
}

TEST(PointArrayClipper, FromClipperScalesBackAndReplaces)
{
    // Longer than the result, so leftover points would show up in the size check.
    CDPoint2DArray points{{9, 9}, {9, 9}, {9, 9}};
    FromClipperPolygon(points, {{1234567, -2500000}, {0, 1}}, 6);
    ExpectPoints(points, {{1.234567, -2.5}, {0, 0.000001}}, 1e-15);

    FromClipperPolygon(points, {}, 6);
    EXPECT_TRUE(points.empty());
}

TEST(PointArrayClipper, RoundTripStaysWithinHalfAStep)
{
    // The fixed seed gives the same points on each run with a given library, so a failure can be
    // repeated.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> coordinate(-5000.0, 5000.0);
    CDPoint2DArray points;
    for (int i = 0; i < 1000; ++i)
        points.push_back({coordinate(random), coordinate(random)});
    ClipperLib::Path path;
    ASSERT_TRUE(ToClipperPolygon(points, path, false, false, CDPoint2DArray::CLIPPER_DECIMALS));
    CDPoint2DArray back;
    FromClipperPolygon(back, path, CDPoint2DArray::CLIPPER_DECIMALS);
    // Rounding to six decimals moves a coordinate by at most 0.5e-6. The extra 1e-12 covers the
    // double rounding itself, since doubles near 5000 are about 9e-13 apart.
    ExpectPoints(back, points, 0.5e-6 + 1e-12);
}

// ---- polygons with holes ---------------------------------------------------------------------

TEST(PolygonWithHolesClipper, OutlineAndHolesInOrder)
{
    // The outline repeats its first point at the end and comes out with three points. The second
    // hole lies outside the outline and is converted all the same: containment is not checked
    // here.
    const CDPolygonWithHoles polygon =
        Polygon(Ring({{0, 0}, {1, 0}, {1, 1}, {0, 0}}), {Square(0.5, 0.1, 0.1), Square(2, 2, 1)});
    CClipperExPolygon out;
    ASSERT_TRUE(ToClipper(polygon, out, true, true, 6));
    const ClipperLib::Path outer{{0, 0}, {1000000, 0}, {1000000, 1000000}};
    EXPECT_EQ(out.outer, outer);
    ASSERT_EQ(out.holes.size(), 2U);
    EXPECT_EQ(out.holes[0].size(), 4U);
    EXPECT_EQ(out.holes[1][1], (ClipperLib::IntPoint{3000000, 2000000}));
}

TEST(PolygonWithHolesClipper, RoundTripWithinOneMicroUnit)
{
    CPolygonObjectsArray polygons;
    polygons.push_back(Polygon(Ring({{0.1234567, -3.7654321}, {5.5555555, 0.0000015}, {1, 7.25}}),
                               {Ring({{1.0000004, 0.5}, {1.5, 1.0000006}, {2.1, 0.7}})}));
    CClipperExPolygons integers;
    ASSERT_TRUE(ToClipper(polygons, integers, true, true, 6));
    CPolygonObjectsArray back;
    FromClipper(back, integers, true, true, 6);
    ASSERT_EQ(back.size(), 1U);
    ASSERT_EQ(back[0].GetHoleCount(), 1);
    // Sequence 0 is the outline and sequence 1 the hole.
    for (int n = 0; n < 2; ++n) {
        const CDPoint2DArray& a =
            polygons[0].GetSequences()[static_cast<std::size_t>(n)].GetPoints();
        // A copy, because the ring may have to be reversed before it can be compared point by
        // point.
        CDPoint2DArray b = back[0].GetSequences()[static_cast<std::size_t>(n)].GetPoints();
        // The rebuilt rings are put into the outline/hole orientation.
        if (GetSequenceWinding(a) != GetSequenceWinding(b)) b.Reverse();
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].x, b[i].x, 1e-6);
            EXPECT_NEAR(a[i].y, b[i].y, 1e-6);
        }
    }
}

TEST(PolygonWithHolesClipper, OutOfRangeCoordinateFails)
{
    CPolygonObjectsArray polygons;
    polygons.push_back(Polygon(Square(0, 0, 1), {}));
    polygons.push_back(Polygon(Square(0, 0, 1), {Ring({{0, 0}, {1e15, 0}, {0, 1}})}));
    // Starts with three records so that the check for an empty result means something. One bad
    // hole in the second polygon also discards the first, which is valid.
    CClipperExPolygons integers(3);
    EXPECT_FALSE(ToClipper(polygons, integers, true, true, 6));
    EXPECT_TRUE(integers.empty());

    polygons[0].GetOuter().GetPoints()[0].x = std::nan("");
    CClipperExPolygon one;
    EXPECT_FALSE(ToClipper(polygons[0], one, true, true, 6));
    EXPECT_TRUE(one.outer.empty());
}

TEST(PolygonWithHolesClipper, FromClipperOrientsAndFlags)
{
    // A clockwise outer ring with a counter-clockwise hole, as no clipper would give them.
    CClipperExPolygons in(1);
    // The outline encloses 4 * 4 = 16 and the triangular hole 0.5, hence the area of 15.5 below.
    // Winding 1 is counter-clockwise and 0 clockwise, so both rings must be turned round.
    in[0].outer = {{0, 0}, {0, 4000000}, {4000000, 4000000}, {4000000, 0}};
    in[0].holes = {{{1000000, 1000000}, {2000000, 1000000}, {2000000, 2000000}}};
    for (const bool filled : {true, false}) {
        SCOPED_TRACE(filled);
        CPolygonObjectsArray polygons(2);
        FromClipper(polygons, in, filled, true, 6);
        ASSERT_EQ(polygons.size(), 1U);
        const CDPolygonWithHoles& polygon = polygons[0];
        EXPECT_EQ(polygon.GetOutlineWinding(), 1);
        EXPECT_EQ(polygon.GetHoleWinding(0), 0);
        EXPECT_DOUBLE_EQ(polygon.GetArea(), 15.5);
        for (const CDPointSequence& ring : polygon.GetSequences()) {
            EXPECT_TRUE(ring.IsClosed());
            EXPECT_EQ(ring.IsFilled(), filled);
        }
    }

    // With the fourth argument false the integers are taken as they are and the number of decimals
    // has no effect: 4000000 squared is 16e12.
    CPolygonObjectsArray unscaled;
    FromClipper(unscaled, in, true, false, 6);
    EXPECT_DOUBLE_EQ(unscaled[0].GetOutlineArea(), 16e12);

    CPolygonObjectsArray emptied(3);
    FromClipper(emptied, {}, true, true, 6);
    EXPECT_TRUE(emptied.empty());
}

// A square with a square hole holding an island: the island is a record of its own, after the
// record whose hole holds it.
TEST(PolygonWithHolesClipper, PolyTreeIslandsBecomeRecords)
{
    // Squares of side 10, 6 and 2 lie inside one another. Under the even-odd rule used below the
    // nesting depth decides what is filled, so the middle one is a hole and the inner one is solid
    // again.
    ClipperLib::Paths rings;
    for (const CDPoint2DArray& ring :
         {Square(0, 0, 10), Reversed(Square(2, 2, 6)), Square(4, 4, 2)}) {
        ClipperLib::Path path;
        ASSERT_TRUE(ToClipperPolygon(ring, path, true, true, 6));
        rings.push_back(path);
    }
    ClipperLib::Clipper clipper;
    clipper.AddPaths(rings, ClipperLib::ptSubject, true);
    ClipperLib::PolyTree tree;
    ASSERT_TRUE(
        clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd));
    // The five records present beforehand must be gone afterwards, leaving one for the outer
    // square with its hole and one for the island.
    CClipperExPolygons records(5);
    PolyTreeToExPolygons(tree, records);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].holes.size(), 1U);
    EXPECT_EQ(records[1].holes.size(), 0U);

    CPolygonObjectsArray polygons;
    FromClipper(polygons, records, true, true, 6);
    // The hole is subtracted but the island is not added back, as it has its own record: 100 - 36
    // = 64, and 2 * 2 = 4.
    EXPECT_DOUBLE_EQ(polygons[0].GetArea(), 64.0);
    EXPECT_DOUBLE_EQ(polygons[1].GetArea(), 4.0);
}

}  // namespace
