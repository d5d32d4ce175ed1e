#include "geometry/matrix3dslow.h"
#include "geometry/point2darray.h"
#include "geometry/transforms.h"

#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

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

// ---- clipper conversion --------------------------------------------------------------------

struct CRoundingCase
{
    std::string name;
    double coordinate;
    int decimals;
    ClipperLib::cInt integer;
};

class ClipperRounding : public testing::TestWithParam<CRoundingCase>
{};

TEST_P(ClipperRounding, NearestIntegerHalvesAwayFromZero)
{
    const CRoundingCase& c = GetParam();
    const CDPoint2DArray points{{c.coordinate, -c.coordinate}};
    ClipperLib::Path path;
    ASSERT_TRUE(points.ToClipperPolygon(path, false, false, c.decimals));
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
        ClipperLib::Path path{{7, 7}};
        ASSERT_TRUE(points.ToClipperPolygon(path, c.dropRepeats, c.dropClosingPoint, 1));
        EXPECT_EQ(path.size(), c.size);
        EXPECT_EQ(path.front(), ClipperLib::IntPoint(0, 0));
    }

    // A single repeated point is never removed as its own closing point.
    ClipperLib::Path single;
    ASSERT_TRUE(CDPoint2DArray({{1, 1}, {1, 1}}).ToClipperPolygon(single, true, true, 6));
    EXPECT_EQ(single.size(), 1U);

    ClipperLib::Path empty{{1, 1}};
    EXPECT_TRUE(CDPoint2DArray().ToClipperPolygon(empty, true, true, 6));
    EXPECT_TRUE(empty.empty());
}

TEST(PointArrayClipper, CoordinatesTheClipperCannotTakeFail)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double bad[] = {5e12, -5e12, 1e300, std::nan(""), inf, -inf};
    for (double v : bad) {
        for (bool onX : {true, false}) {
            SCOPED_TRACE(testing::Message() << v << (onX ? " as x" : " as y"));
            const CDPoint2DArray points{{1, 2}, onX ? CDPoint2D(v, 0) : CDPoint2D(0, v), {3, 4}};
            ClipperLib::Path path{{9, 9}};
            EXPECT_FALSE(points.ToClipperPolygon(path, true, true, 6));
            EXPECT_TRUE(path.empty());
        }
    }
}

TEST(PointArrayClipper, LargestAcceptedCoordinatesAreWithinTheClippersRange)
{
    // Whatever the conversion accepts, the clipper takes without throwing.
    constexpr double big = 4.611686e12;
    const CDPoint2DArray triangle{{-big, -big}, {big, -big}, {big, big}};
    ClipperLib::Path path;
    ASSERT_TRUE(triangle.ToClipperPolygon(path, true, true, 6));
    ClipperLib::Clipper clipper;
    EXPECT_NO_THROW(clipper.AddPath(path, ClipperLib::ptSubject, true));
    ClipperLib::Paths result;
    EXPECT_TRUE(clipper.Execute(ClipperLib::ctUnion, result, ClipperLib::pftNonZero));
    EXPECT_EQ(result.size(), 1U);
}

TEST(PointArrayClipper, FromClipperScalesBackAndReplaces)
{
    CDPoint2DArray points{{9, 9}, {9, 9}, {9, 9}};
    points.FromClipperPolygon({{1234567, -2500000}, {0, 1}}, 6);
    ExpectPoints(points, {{1.234567, -2.5}, {0, 0.000001}}, 1e-15);

    points.FromClipperPolygon({}, 6);
    EXPECT_TRUE(points.empty());
}

TEST(PointArrayClipper, RoundTripStaysWithinHalfAStep)
{
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> coordinate(-5000.0, 5000.0);
    CDPoint2DArray points;
    for (int i = 0; i < 1000; ++i)
        points.push_back({coordinate(random), coordinate(random)});
    ClipperLib::Path path;
    ASSERT_TRUE(points.ToClipperPolygon(path, false, false, CDPoint2DArray::CLIPPER_DECIMALS));
    CDPoint2DArray back;
    back.FromClipperPolygon(path, CDPoint2DArray::CLIPPER_DECIMALS);
    ExpectPoints(back, points, 0.5e-6 + 1e-12);
}

// ---- grid snapping -------------------------------------------------------------------------

TEST(PointArrayGrid, ScaleUpTruncatesTowardZero)
{
    CDPoint2DArray points{{1.23456789, -1.23456789}, {-0.0009, 0.0009}};
    points.ScaleUp(false, false, 3);
    ExpectPoints(points, {{1234, -1234}, {0, 0}});
}

TEST(PointArrayGrid, ScaleUpDropOptions)
{
    // In grid units of 0.001: (0, 0), (0, 0), (2, 0), (2, 2), (0, 0).
    const CDPoint2DArray source{{0, 0}, {0.0005, 0}, {0.0025, 0}, {0.0025, 0.0025}, {0.0009, 0}};
    struct
    {
        const char* name;
        bool dropRepeats;
        bool dropClosingPoint;
        std::vector<CDPoint2D> expected;
    } const cases[] = {
        {"Neither", false, false, {{0, 0}, {0, 0}, {2, 0}, {2, 2}, {0, 0}}},
        {"Repeats", true, false, {{0, 0}, {2, 0}, {2, 2}, {0, 0}}},
        {"ClosingPoint", false, true, {{0, 0}, {0, 0}, {2, 0}, {2, 2}}},
        {"Both", true, true, {{0, 0}, {2, 0}, {2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDPoint2DArray points = source;
        points.ScaleUp(c.dropRepeats, c.dropClosingPoint, 3);
        ExpectPoints(points, c.expected);
    }

    CDPoint2DArray empty;
    empty.ScaleUp(true, true, 3);
    EXPECT_TRUE(empty.empty());
}

TEST(PointArrayGrid, ScaleDownMultipliesByTheStep)
{
    CDPoint2DArray points{{1234, -1234}, {0, 1}};
    points.ScaleDown(3);
    ExpectPoints(points, {{1.234, -1.234}, {0, 0.001}}, 1e-15);
}

// ---- clean-up and placement ----------------------------------------------------------------

TEST(PointArray, RemoveClosePoints)
{
    struct
    {
        const char* name;
        std::vector<CDPoint2D> points;
        double tolerance;
        bool closed;
        std::vector<CDPoint2D> expected;
    } const cases[] = {
        {"ClosedRing",
         {{0, 0}, {0.00005, 0}, {1, 0}, {1, 1}, {0, 0.00001}},
         0.0001,
         true,
         {{0, 0}, {1, 0}, {1, 1}}},
        {"OpenKeepsTheLast",
         {{0, 0}, {0.00005, 0}, {1, 0}, {1, 1}, {0, 0.00001}},
         0.0001,
         false,
         {{0, 0}, {1, 0}, {1, 1}, {0, 0.00001}}},
        // Each point is measured against the last one kept, so a slow creep is thinned out.
        {"ComparedWithTheLastKept",
         {{0, 0}, {0.3, 0}, {0.6, 0}, {0.9, 0}, {1.2, 0}},
         0.5,
         false,
         {{0, 0}, {0.6, 0}, {1.2, 0}}},
        {"ExactlyAtTheToleranceIsClose", {{0, 0}, {0.5, 0}, {2, 0}}, 0.5, false, {{0, 0}, {2, 0}}},
        {"SinglePointStays", {{3, 3}}, 1, true, {{3, 3}}},
        {"AllCloseLeavesTheFirst", {{0, 0}, {0.1, 0}, {0, 0.1}}, 1, true, {{0, 0}}},
        {"Empty", {}, 1, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDPoint2DArray points(c.points);
        points.RemoveClosePoints(c.tolerance, c.closed);
        ExpectPoints(points, c.expected);
    }
}

TEST(PointArray, ReverseKeepsTheMiddleOfAnOddCount)
{
    CDPoint2DArray odd{{1, 1}, {2, 2}, {3, 3}};
    EXPECT_EQ(&odd.Reverse(), &odd);
    ExpectPoints(odd, {{3, 3}, {2, 2}, {1, 1}});

    CDPoint2DArray even{{1, 1}, {2, 2}, {3, 3}, {4, 4}};
    even.Reverse();
    ExpectPoints(even, {{4, 4}, {3, 3}, {2, 2}, {1, 1}});

    CDPoint2DArray empty;
    empty.Reverse();
    EXPECT_TRUE(empty.empty());
}

TEST(PointArray, TranslateAndTransformMoveEveryPointInOrder)
{
    CDPoint2DArray points{{1, 0}, {0, 2}};
    points.Translate(CDDelta2D(10, -10));
    ExpectPoints(points, {{11, -10}, {10, -8}});

    points.Transform(RotationMatrix(std::numbers::pi / 2, CDPoint2D(10, -10)));
    ExpectPoints(points, {{10, -9}, {8, -10}}, 1e-12);
}

TEST(PointPointers, TransformMovesThePointedToPoints)
{
    CDPoint2D a(1, 0);
    CDPoint2D b(0, 2);
    CDPoint2D untouched(5, 5);
    CADPoint2DPointers pointers{&a, &b};
    pointers.Transform(TranslationMatrix2D(CDDelta2D(1, 1)));
    EXPECT_EQ(a, CDPoint2D(2, 1));
    EXPECT_EQ(b, CDPoint2D(1, 3));
    EXPECT_EQ(untouched, CDPoint2D(5, 5));
    ASSERT_EQ(pointers.size(), 2U);
    EXPECT_EQ(pointers[0], &a);

    CADPoint2DPointers none;
    none.Transform(TranslationMatrix2D(CDDelta2D(1, 1)));
    EXPECT_TRUE(none.empty());
}

// ---- winding -------------------------------------------------------------------------------

TEST(PointArray, SequenceWinding)
{
    struct
    {
        const char* name;
        std::vector<CDPoint2D> points;
        int winding;
    } const cases[] = {
        {"CounterClockwiseTriangle", {{0, 0}, {1, 0}, {0, 1}}, 1},
        {"ClockwiseTriangle", {{0, 0}, {0, 1}, {1, 0}}, 0},
        {"ClosingPointRepeated", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 1},
        {"FarFromTheOrigin", {{1e6, 1e6}, {1e6, 1e6 + 1}, {1e6 + 1, 1e6}}, 0},
        {"Collinear", {{0, 0}, {1, 1}, {2, 2}}, 2},
        {"BowTieHasNoArea", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 2},
        {"TwoPoints", {{0, 0}, {1, 0}}, 2},
        {"Empty", {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CDPoint2DArray points(c.points);
        EXPECT_EQ(GetSequenceWinding(points), c.winding);
    }
}

}  // namespace
