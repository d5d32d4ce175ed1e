/*
 * Checks operations on whole point arrays: snapping to a grid and back, thinning out close points,
 * reversing, moving and finding the winding. Most of them change the array in place, so the tables
 * of cases build a new array for every row. Results go through one helper that compares the count
 * and then the points in order, exactly unless a test allows for rounding. An array of pointers is
 * covered as well, where a transform has to reach the points outside the array.
 */
#include "geometry/matrix3dslow.h"
#include "geometry/point2darray.h"
#include "geometry/transforms.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <numbers>
#include <vector>

namespace {

// With the default tolerance of 0 the values must be equal, though -0.0 still passes for 0, which
// can arise when a small negative value is truncated.
void ExpectPoints(const CDPoint2DArray& actual, const std::vector<CDPoint2D>& expected,
                  double tolerance = 0.0)
{
    // Returns before the loop if the counts differ, so no index runs past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance);
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance);
    }
}

// ---- grid snapping -------------------------------------------------------------------------

TEST(PointArrayGrid, ScaleUpTruncatesTowardZero)
{
    CDPoint2DArray points{{1.23456789, -1.23456789}, {-0.0009, 0.0009}};
    // Three digits mean a grid step of 0.001: 1.23456789 becomes 1234.56789 and then 1234.
    // Truncation works toward zero, so -0.9 gives 0 and not -1.
    points.ScaleUp(false, false, 3);
    ExpectPoints(points, {{1234, -1234}, {0, 0}});
}

TEST(PointArrayGrid, ScaleUpDropOptions)
{
    // In grid units of 0.001: (0, 0), (0, 0), (2, 0), (2, 2), (0, 0).
    const CDPoint2DArray source{{0, 0}, {0.0005, 0}, {0.0025, 0}, {0.0025, 0.0025}, {0.0009, 0}};
    // Points are compared after snapping, so {0, 0} and {0.0005, 0} are repeats although they
    // differ in the source. Only neighbours count as repeats: the last {0, 0} follows {2, 2} and
    // goes only when the closing point is dropped as well.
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
    // There is no first or last point to compare here, so both options must cope with an empty
    // array.
    empty.ScaleUp(true, true, 3);
    EXPECT_TRUE(empty.empty());
}

TEST(PointArrayGrid, ScaleDownMultipliesByTheStep)
{
    CDPoint2DArray points{{1234, -1234}, {0, 1}};
    points.ScaleDown(3);
    // The digits cut off by snapping do not come back: 1.23456789 scaled up and down again ends as
    // 1.234.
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
        // When true, the last point is also measured against the first, so {0, 0.00001} is dropped
        // from the ring but kept in the open sequence.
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
    // In the creeping row, 0.3 is dropped, 0.6 is kept, 0.9 is only 0.3 from it and dropped, and
    // 1.2 is kept. Comparing direct neighbours would drop everything after the first point.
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
    // Reverse returns the array itself, so calls can be chained.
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

    // Seen from the centre {10, -10}, the points are at {1, 0} and {0, 2}. A quarter turn makes
    // these {0, 1} and {-2, 0}, hence {10, -9} and {8, -10}.
    points.Transform(RotationMatrix(std::numbers::pi / 2, CDPoint2D(10, -10)));
    ExpectPoints(points, {{10, -9}, {8, -10}}, 1e-12);
}

TEST(PointPointers, TransformMovesThePointedToPoints)
{
    CDPoint2D a(1, 0);
    CDPoint2D b(0, 2);
    CDPoint2D untouched(5, 5);
    // The array holds addresses of local variables, so it neither owns the points nor may outlive
    // them.
    CADPoint2DPointers pointers{&a, &b};
    pointers.Transform(TranslationMatrix2D(CDDelta2D(1, 1)));
    EXPECT_EQ(a, CDPoint2D(2, 1));
    EXPECT_EQ(b, CDPoint2D(1, 3));
    EXPECT_EQ(untouched, CDPoint2D(5, 5));
    ASSERT_EQ(pointers.size(), 2U);
    // The entries themselves stay as they are; only the points behind them move.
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
        // 1 for counter-clockwise, 0 for clockwise, 2 when the points enclose no area.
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
    // The signed area decides: the two lobes of the bow tie cancel to 0, which gives 2, just as
    // for collinear points. Far from the origin, a triangle of area 0.5 must still be told apart
    // from none, although its coordinates are around 1e6.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CDPoint2DArray points(c.points);
        EXPECT_EQ(GetSequenceWinding(points), c.winding);
    }
}

}  // namespace
