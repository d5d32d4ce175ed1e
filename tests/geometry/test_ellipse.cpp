/*
 * Checks CDEllipse through its flattened outlines, parallel curves, splines, hit test, comparison,
 * drawing and XML form. Two helpers turn an ellipse into a fresh point array, and the property
 * tests measure those points against the ellipse's own curve instead of stored coordinates. Tables
 * of named cases drive the parameterised tests. A test that fixes the curve approximation does so
 * on its CScopedTestServices object before asking for an outline, since the Machine point counts
 * depend on that value. Expected coordinates follow from the semi-axes, which are half the width
 * and height.
 */
#include "core/constants.h"
#include "core/xmlmarkup.h"
#include "curvesampling.h"
#include "geometry/cubicspline.h"
#include "geometry/ellipse.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2darray.h"
#include "geometry/rect.h"
#include "geometry/shapeoutline.h"
#include "geometry/simplepolygon.h"
#include "shapechecks.h"
#include "support/recordingcanvas.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The last argument of GetPolygon is false here, so the outline stands alone; passing true
// continues the points already in the array. An empty result therefore means that the ellipse gave
// no outline.
CDPoint2DArray Outline(const CDEllipse& ellipse, EToleranceKind kind = EToleranceKind::Coarse,
                       ELengthUnit units = ELengthUnit::Inches)
{
    CDPoint2DArray points;
    ellipse.GetPolygon(points, kind, units, false);
    return points;
}

// The offset comes in two parts, sharp and round, and the tests below expect their sum as the
// distance. Unlike Outline, the default kind is Machine, so the point count varies with the size
// unless a test asks for Coarse.
CDPoint2DArray OffsetOutline(const CDEllipse& ellipse, bool inward, double sharp, double round,
                             EToleranceKind kind = EToleranceKind::Machine,
                             ELengthUnit units = ELengthUnit::Inches)
{
    CDPoint2DArray points;
    ellipse.GetOffsetPolygon(points, kind, units, inward, sharp, round, false);
    return points;
}

// The distance of p from the ellipse's own curve, measured in its frame.
double DistanceFrom(const CDEllipse& ellipse, const CDPoint2D& p)
{
    // Taking the point into the ellipse's frame first lets one formula for an unturned ellipse
    // about the origin serve every position and rotation. The result carries no sign, so it can't
    // tell inside from outside.
    const CDPoint2D local = shapechecks::ToFrame(p, ellipse.GetOrigin(), ellipse.GetRotation());
    return shapechecks::DistanceToEllipse(local, ellipse.GetWidth() / 2, ellipse.GetHeight() / 2);
}

// ---- flattening: point counts ----------------------------------------------------------------

struct CEllipseCountCase
{
    std::string name;
    CDEllipse ellipse;
    EToleranceKind kind;
    // Matters for the Machine kind, where a smaller value means more steps. The Coarse and Fine
    // rows get their fixed counts whatever stands here.
    double curveApproximation;
    // Counts the whole closed outline: four quarters of n steps plus the repeated start, so 30
    // steps a quarter give 4 · 30 + 1 = 121. Zero means that the ellipse is refused.
    std::size_t expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const CEllipseCountCase& c, std::ostream* os)
{
    *os << c.name;
}

class EllipseCount : public testing::TestWithParam<CEllipseCountCase>
{};

TEST_P(EllipseCount, GivesTheMachinesPointCount)
{
    const CEllipseCountCase& c = GetParam();
    CScopedTestServices services;
    // Has to be set before Outline runs, because the step count is worked out during flattening.
    services->curveApproximation = c.curveApproximation;
    EXPECT_EQ(Outline(c.ellipse, c.kind).size(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EllipseCount,
    testing::Values(
        CEllipseCountCase{"Coarse", CDEllipse({1, 1}, 4, 2, 0), EToleranceKind::Coarse, 0.001, 121},
        CEllipseCountCase{"Fine", CDEllipse({1, 1}, 4, 2, 0.3), EToleranceKind::Fine, 0.001, 241},
        // n = (int)(5 · 2π / 0.01 / 4 + 0.5) + 1 = 786.
        CEllipseCountCase{"Machine", CDEllipse({0, 0}, 10, 4, 0), EToleranceKind::Machine, 0.01,
                          3145},
        // The formula gives fewer than 30 steps: raised to 30.
        CEllipseCountCase{"MachineCoarse", CDEllipse({0, 0}, 0.5, 0.4, 0), EToleranceKind::Machine,
                          0.05, 121},
        CEllipseCountCase{"ZeroTolerance", CDEllipse({0, 0}, 2, 1, 0), EToleranceKind::Machine, 0,
                          62837},
        CEllipseCountCase{"HugeEllipse", CDEllipse({0, 0}, 2e9, 1, 0), EToleranceKind::Machine,
                          0.001, 4 * static_cast<std::size_t>(MAX_OUTLINE_STEPS_PER_QUARTER) + 1},
        CEllipseCountCase{"TooSmall", CDEllipse({0, 0}, 0.005, 0.008, 0), EToleranceKind::Coarse,
                          0.001, 0},
        CEllipseCountCase{"OneSideLargeEnough", CDEllipse({0, 0}, 0.005, 0.02, 0),
                          EToleranceKind::Coarse, 0.001, 121},
        CEllipseCountCase{"Flat", CDEllipse({0, 0}, 4, 0, 0), EToleranceKind::Coarse, 0.001, 121}),
    [](const testing::TestParamInfo<CEllipseCountCase>& testCase) { return testCase.param.name; });

// Machine is the kind that derives its step count from the size, and converting infinity or NaN to
// an integer is undefined in C++. Such sizes have to be turned away before that conversion.
TEST(EllipseFlatten, NonFiniteSizesGiveNothing)
{
    CDEllipse ellipse({0, 0}, 1, 1, 0);
    ellipse.SetWidth(std::numeric_limits<double>::infinity());
    EXPECT_TRUE(Outline(ellipse, EToleranceKind::Machine).empty());
    ellipse.SetWidth(kNaN);
    EXPECT_TRUE(Outline(ellipse, EToleranceKind::Machine).empty());
}

// ---- flattening: coordinates -----------------------------------------------------------------

TEST(EllipseFlatten, RunsCounterClockwiseFromTheLongAxisAndCloses)
{
    const CDPoint2DArray points = Outline(CDEllipse({0, 0}, 4, 2, 0), EToleranceKind::Coarse);
    // With n steps a quarter, the points at 0, n, 2n and 3n are the ends of the axes, which is
    // where the exact positions are known. The last index, 4n, repeats the first point.
    const std::size_t n = CDEllipse::COARSE_STEPS;
    ASSERT_EQ(points.size(), 4 * n + 1);
    EXPECT_EQ(points[0], CDPoint2D(2, 0));
    EXPECT_TRUE(points[n].IsNear({0, 1}, 1e-7));
    EXPECT_TRUE(points[2 * n].IsNear({-2, 0}, 1e-7));
    EXPECT_TRUE(points[3 * n].IsNear({0, -1}, 1e-7));
    EXPECT_EQ(points.back(), points.front());
    // A winding of 1 stands for counter-clockwise, matching the order (2, 0), (0, 1), (-2, 0), (0,
    // -1) checked above.
    EXPECT_EQ(GetSequenceWinding(points), 1);
    EXPECT_TRUE(IsSimplePolygon(points));
}

TEST(EllipseFlatten, TurnsAndPlacesTheOutline)
{
    const CDPoint2DArray points = Outline(CDEllipse({5, -1}, 4, 2, kHalfPi), EToleranceKind::Fine);
    ASSERT_EQ(points.size(), 241U);
    // The start (2, 0) of the unturned outline becomes (0, 2) after a quarter turn, and adding the
    // centre (5, -1) gives (5, 1).
    EXPECT_TRUE(points[0].IsNear({5, 1}, 1e-6));
    // Fine uses 60 steps a quarter, so index 60 is the end of the short axis: (0, 1) turns into
    // (-1, 0) and lands on (4, -1).
    EXPECT_TRUE(points[60].IsNear({4, -1}, 1e-6));
    EXPECT_EQ(points.back(), points.front());
    EXPECT_EQ(GetSequenceWinding(points), 1);

    // A turn within the threshold leaves the outline unturned.
    EXPECT_EQ(Outline(CDEllipse({0, 0}, 4, 2, 0.0009)), Outline(CDEllipse({0, 0}, 4, 2, 0)));
}

// A height of zero still gives the full count of points. They run from x = 2 to x = -2 and back
// along the same line, so the outline encloses no area and no winding is checked.
TEST(EllipseFlatten, FlatEllipseRunsAlongItsAxis)
{
    const CDPoint2DArray points = Outline(CDEllipse({0, 0}, 4, 0, 0), EToleranceKind::Coarse);
    ASSERT_EQ(points.size(), 121U);
    EXPECT_EQ(points[0], CDPoint2D(2, 0));
    EXPECT_TRUE(points[60].IsNear({-2, 0}, 1e-7));
    for (const CDPoint2D& p : points)
        EXPECT_EQ(p.y, 0.0);
}

TEST(EllipseFlatten, AppendLeavesOutAJoinedStart)
{
    // This point is 0.0004 away from the outline's start (2, 1) on both axes, near enough to count
    // as the same point.
    CDPoint2DArray points({{2.0004, 1.0004}});
    CDEllipse({0, 1}, 4, 2, 0)
        .GetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, true);
    // One point was there already and the outline adds 120 of its 121, leaving out its own start.
    // The closing point is still written, at the true start (2, 1) and not at the earlier point.
    EXPECT_EQ(points.size(), 121U);
    EXPECT_EQ(points.back(), CDPoint2D(2, 1));
}

struct CEllipseToleranceCase
{
    std::string name;
    CDEllipse ellipse;
    EToleranceKind kind;
    double curveApproximation;
    // The unit goes both to the flattening and to the tolerance lookup, so a case in millimetres
    // is measured against a tolerance in millimetres.
    ELengthUnit units;
};

void PrintTo(const CEllipseToleranceCase& c, std::ostream* os)
{
    *os << c.name;
}

class EllipseTolerance : public testing::TestWithParam<CEllipseToleranceCase>
{};

TEST_P(EllipseTolerance, PointsAndChordsStayWithinTheTolerance)
{
    const CEllipseToleranceCase& c = GetParam();
    CScopedTestServices services;
    services->curveApproximation = c.curveApproximation;
    const CDPoint2DArray points = Outline(c.ellipse, c.kind, c.units);
    // Asks for the tolerance by the same kind and unit as the outline, so the check follows the
    // test's curve approximation instead of a number repeated here.
    const double tolerance = GetLibraryServices().GetTolerance(c.kind, c.units);
    // Points on the curve aren't enough, since a chord between two good points cuts inside it. The
    // chords are therefore held to the tolerance as well.
    shapechecks::ExpectOnCurve(points, tolerance,
                               [&](const CDPoint2D& p) { return DistanceFrom(c.ellipse, p); });
    EXPECT_EQ(GetSequenceWinding(points), 1);
}

// Coarse and Fine don't add steps for larger ellipses, so their cases keep to moderate sizes. With
// 30 steps a quarter each step is 3°, and on a radius of 3 a chord strays by 3 · (1 - cos 1.5°),
// about 0.001. The Machine cases cover wide, narrow, turned and millimetre sizes.
INSTANTIATE_TEST_SUITE_P(
    Sizes, EllipseTolerance,
    testing::Values(CEllipseToleranceCase{"CoarseDesignSize", CDEllipse({1, 2}, 6, 3, 0.4),
                                          EToleranceKind::Coarse, 0.001, ELengthUnit::Inches},
                    CEllipseToleranceCase{"FineDesignSize", CDEllipse({-1, 0}, 4, 1, -1.2),
                                          EToleranceKind::Fine, 0.001, ELengthUnit::Inches},
                    CEllipseToleranceCase{"MachineWide", CDEllipse({0, 0}, 10, 4, 0),
                                          EToleranceKind::Machine, 0.001, ELengthUnit::Inches},
                    CEllipseToleranceCase{"MachineNarrow", CDEllipse({3, 3}, 0.5, 8, 2.0),
                                          EToleranceKind::Machine, 0.002, ELengthUnit::Inches},
                    CEllipseToleranceCase{"MachineMillimetres", CDEllipse({50, 20}, 300, 120, 0.1),
                                          EToleranceKind::Machine, 0.002,
                                          ELengthUnit::Millimetres}),
    [](const testing::TestParamInfo<CEllipseToleranceCase>& testCase) {
        return testCase.param.name;
    });

// ---- the parallel curve ----------------------------------------------------------------------

TEST(EllipseOffset, QuarterRunsFromTheXAxisToTheYAxis)
{
    // GetPolygonOffset returns one quarter in the ellipse's own frame: neither the centre (5, 5)
    // nor the turn of 0.7 shows in the expected points. The 30 Coarse steps give 31 points, from
    // (2 + 0.5, 0) to (0, 1 + 0.5).
    CDPoint2DArray quarter;
    CDEllipse({5, 5}, 4, 2, 0.7)
        .GetPolygonOffset(quarter, EToleranceKind::Coarse, ELengthUnit::Inches, false, 0.5);
    ASSERT_EQ(quarter.size(), 31U);
    EXPECT_EQ(quarter.front(), CDPoint2D(2.5, 0));
    EXPECT_TRUE(quarter.back().IsNear({0, 1.5}, 1e-7));

    // The array still holds the 31 points of the first call. A size of 61 afterwards shows that
    // the call replaces the content and doesn't append to it.
    CDEllipse({5, 5}, 4, 2, 0.7)
        .GetPolygonOffset(quarter, EToleranceKind::Fine, ELengthUnit::Inches, true, 0.25);
    ASSERT_EQ(quarter.size(), 61U);
    EXPECT_EQ(quarter.front(), CDPoint2D(1.75, 0));
    EXPECT_TRUE(quarter.back().IsNear({0, 0.75}, 1e-7));
}

TEST(EllipseOffset, NoOutlineLeavesTheOutputUntouched)
{
    // Two recognisable points stand in the output before each call. Finding them unchanged shows
    // that a refused offset neither clears nor partly fills the array.
    const CDPoint2DArray sentinel({{9, 9}, {8, 8}});
    CDPoint2DArray quarter = sentinel;
    // a' = 0.5 − 1 < 0.
    CDEllipse({0, 0}, 1, 4, 0)
        .GetPolygonOffset(quarter, EToleranceKind::Coarse, ELengthUnit::Inches, true, 1);
    EXPECT_EQ(quarter, sentinel);
    // Both offset semi-axes below 0.01.
    CDEllipse({0, 0}, 0.02, 0.02, 0)
        .GetPolygonOffset(quarter, EToleranceKind::Coarse, ELengthUnit::Inches, true, 0.0051);
    EXPECT_EQ(quarter, sentinel);
    // An inward offset of exactly the short semi-axis leaves a single point.
    CDEllipse({0, 0}, 4, 2, 0)
        .GetPolygonOffset(quarter, EToleranceKind::Coarse, ELengthUnit::Inches, true, 1);
    EXPECT_EQ(quarter, sentinel);
    // The same offset of 1, now split into 0.5 and 0.5, has to be refused by the complete outline
    // too, since it is the sum that uses up the short semi-axis.
    EXPECT_TRUE(OffsetOutline(CDEllipse({0, 0}, 4, 2, 0), true, 0.5, 0.5).empty());
}

TEST(EllipseOffset, CircleShapedEllipseGivesTheLargerCircle)
{
    CScopedTestServices services;
    const CDPoint2DArray points = OffsetOutline(CDEllipse({1, -1}, 2, 2, 0), false, 0.25, 0.25);
    // At least 121, because a quarter never gets fewer than 30 steps; the tolerance may ask for
    // more. The radius to expect is 1 + 0.25 + 0.25 = 1.5.
    ASSERT_GE(points.size(), 121U);
    EXPECT_EQ(points.back(), points.front());
    shapechecks::ExpectOnCurve(points, 0.001, [](const CDPoint2D& p) {
        return std::fabs(p.GetDistance({1, -1}) - 1.5);
    });
}

// One offset to be checked by its properties. The inward flag gives the side, and sharp and round
// add up to the distance.
struct CEllipseOffsetCase
{
    std::string name;
    CDEllipse ellipse;
    bool inward;
    double sharp;
    double round;
    EToleranceKind kind;
};

void PrintTo(const CEllipseOffsetCase& c, std::ostream* os)
{
    *os << c.name;
}

class EllipseOffsetProperty : public testing::TestWithParam<CEllipseOffsetCase>
{};

TEST_P(EllipseOffsetProperty, SimpleOutlineAtTheOffsetDistance)
{
    const CEllipseOffsetCase& c = GetParam();
    CScopedTestServices services;
    services->curveApproximation = 0.001;
    const CDPoint2DArray points = OffsetOutline(c.ellipse, c.inward, c.sharp, c.round, c.kind);
    ASSERT_GE(points.size(), 121U);
    EXPECT_EQ(points.back(), points.front());
    EXPECT_EQ(GetSequenceWinding(points), 1);
    EXPECT_TRUE(IsSimplePolygon(points));
    const double distance = c.sharp + c.round;
    const double tolerance = GetLibraryServices().GetTolerance(c.kind, ELengthUnit::Inches);
    shapechecks::ExpectOnCurve(points, tolerance, [&](const CDPoint2D& p) {
        // The distance to the ellipse should equal the offset, so their difference is the error.
        // As the distance has no sign, an outline on the wrong side would pass this check too; the
        // hit test below settles the side.
        return std::fabs(DistanceFrom(c.ellipse, p) - distance);
    });
    // Inward outlines lie inside the ellipse, outward ones outside.
    for (const CDPoint2D& p : points)
        EXPECT_EQ(c.ellipse.HitTest(p), c.inward);
}

// The cases straddle the fold. For the 4 by 2 ellipse 0.2 + 0.25 = 0.45 stays under the radius
// 0.5, while 0.45 + 0.25 = 0.7 exceeds it. In the tall one the long axis is vertical, so the
// tightest radius is 1² / 3 = 0.33, and its offset is 0.75. Each inward distance stays below the
// short semi-axis, beyond which no outline is left.
INSTANTIATE_TEST_SUITE_P(
    Offsets, EllipseOffsetProperty,
    testing::Values(CEllipseOffsetCase{"Outward", CDEllipse({0, 0}, 4, 2, 0), false, 0.1, 0.125,
                                       EToleranceKind::Machine},
                    CEllipseOffsetCase{"OutwardTurned", CDEllipse({3, -2}, 1, 6, 0.8), false, 0,
                                       0.5, EToleranceKind::Machine},
                    CEllipseOffsetCase{"InwardWithinTheCurvature", CDEllipse({0, 0}, 4, 2, 0), true,
                                       0.2, 0.25, EToleranceKind::Machine},
                    // The radius of curvature at the ends of the long axis is b²/a = 0.5: beyond it
                    // the raw parallel curve folds over itself.
                    CEllipseOffsetCase{"InwardBeyondTheCurvature", CDEllipse({0, 0}, 4, 2, 0), true,
                                       0.45, 0.25, EToleranceKind::Machine},
                    CEllipseOffsetCase{"InwardNearlyTheShortAxis", CDEllipse({1, 1}, 4, 2, 0.3),
                                       true, 0.9, 0.05, EToleranceKind::Machine},
                    CEllipseOffsetCase{"InwardTallBeyondTheCurvature",
                                       CDEllipse({-2, 4}, 2, 6, -0.6), true, 0.5, 0.25,
                                       EToleranceKind::Machine},
                    CEllipseOffsetCase{"InwardNarrowCoarse", CDEllipse({0, 0}, 10, 1, 0), true, 0.3,
                                       0, EToleranceKind::Coarse}),
    [](const testing::TestParamInfo<CEllipseOffsetCase>& testCase) { return testCase.param.name; });

TEST(EllipseOffset, FoldedOutlineIsCutOnTheLongAxis)
{
    CScopedTestServices services;
    // a = 2, b = 1, d = 0.7: the curve's halves meet at x = cos u · (a − b²/a) with
    // sin² u = ((d·a/b)² − b²)/(a² − b²).
    const CDPoint2DArray points =
        OffsetOutline(CDEllipse({0, 0}, 4, 2, 0), true, 0.7, 0, EToleranceKind::Coarse);
    // The count stays at 30 steps a quarter although the ends are cut off: the steps are spread
    // over the part that remains.
    ASSERT_EQ(points.size(), 121U);
    // With the numbers: d·a/b = 1.4, so sin² u = (1.96 - 1) / 3 = 0.32, and the halves meet at
    // √0.68 · 1.5 = 1.237. The uncut curve would start at 2 - 0.7 = 1.3, outside that meeting
    // point.
    const double sine2 = (1.4 * 1.4 - 1.0) / (4.0 - 1.0);
    const double meet = std::sqrt(1.0 - sine2) * 1.5;
    EXPECT_NEAR(points.front().x, meet, 1e-12);
    EXPECT_EQ(points.front().y, 0.0);
    // At the end of the short axis nothing is cut, and the height is simply 1 - 0.7 = 0.3.
    EXPECT_TRUE(points[30].IsNear({0, 0.3}, 1e-7));
    EXPECT_NEAR(points[60].x, -meet, 1e-12);
    EXPECT_TRUE(IsSimplePolygon(points));
}

// The flat ellipse is a segment from -2 to 2. Moving outward by 0.5 takes the ends to 2.5 and the
// middle to a height of 0.5, so the result encloses an area and can be checked as a simple
// polygon.
TEST(EllipseOffset, FlatEllipseOffsetReachesPastTheEnds)
{
    const CDPoint2DArray points =
        OffsetOutline(CDEllipse({0, 0}, 4, 0, 0), false, 0.5, 0, EToleranceKind::Coarse);
    ASSERT_EQ(points.size(), 121U);
    EXPECT_EQ(points.front(), CDPoint2D(2.5, 0));
    EXPECT_TRUE(points[30].IsNear({0, 0.5}, 1e-7));
    EXPECT_TRUE(IsSimplePolygon(points));
}

#ifdef NDEBUG
// Built when NDEBUG is defined, the setting that compiles assert out. Both negative parts then
// count as zero, and the result must match the plain outline.
TEST(EllipseOffset, NegativeOffsetsCountAsZero)
{
    EXPECT_EQ(OffsetOutline(CDEllipse({0, 0}, 4, 2, 0), false, -1, -1, EToleranceKind::Coarse),
              Outline(CDEllipse({0, 0}, 4, 2, 0), EToleranceKind::Coarse));
}
#endif

// ---- splines ---------------------------------------------------------------------------------

TEST(EllipseSplines, FourSmoothQuartersTurnedAboutTheCentre)
{
    std::vector<CDCubicSpline> splines;
    // Each quarter is a scaled version of the usual cubic for a quarter circle, whose handles have
    // the length 4/3 · (√2 - 1) = 0.55228475. Along y that is scaled by 1, along x by 2, which
    // gives 1.1045695.
    CDEllipse({0, 0}, 4, 2, 0).ToCubicSplines(splines);
    ASSERT_EQ(splines.size(), 4U);
    const auto first = splines[0].GetPoints();
    EXPECT_EQ(first[0], CDPoint2D(2, 0));
    EXPECT_EQ(first[1], CDPoint2D(2, 0.55228475));
    EXPECT_EQ(first[2], CDPoint2D(1.1045695, 1));
    EXPECT_EQ(first[3], CDPoint2D(0, 1));
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(splines[i].IsSmoothAt(0));
        EXPECT_TRUE(splines[i].IsSmoothAt(3));
        // The modulo makes the last quarter end where the first begins, so the four splines form a
        // closed loop.
        EXPECT_EQ(splines[i].GetPoints()[3], splines[(i + 1) % 4].GetPoints()[0]);
    }

    std::vector<CDCubicSpline> turned;
    const CDEllipse ellipse({1, 1}, 4, 2, kHalfPi);
    ellipse.ToCubicSplines(turned);
    ASSERT_EQ(turned.size(), 4U);
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t k = 0; k < 4; ++k) {
            const CDPoint2D& p = splines[i].GetPoints()[k];
            // The quarter turn takes (x, y) to (-y, x), and the centre (1, 1) is added afterwards.
            // The unturned splines about the origin thus serve as the reference for the turned
            // ones.
            EXPECT_TRUE(turned[i].GetPoints()[k].IsNear({1 - p.y, 1 + p.x}, 1e-6));
        }
    }
    // The splines follow the ellipse closely.
    for (const CDPoint2D& p : curvesampling::Sample(turned, 32))
        EXPECT_LT(DistanceFrom(ellipse, p), 2 * 3e-4);
}

// ---- hit test, comparison, copies ------------------------------------------------------------

TEST(EllipseHitTest, InsideOrOnTheEllipse)
{
    const CDEllipse ellipse({1, 1}, 4, 2, 0);
    EXPECT_TRUE(ellipse.HitTest({1, 1}));
    // Points on the curve count as hits: (3, 1) is the end of the long axis, 1 + 2.
    EXPECT_TRUE(ellipse.HitTest({3, 1}));
    EXPECT_TRUE(ellipse.HitTest({1, 2}));
    EXPECT_FALSE(ellipse.HitTest({2.9, 1.9}));  // inside the box, outside the ellipse
    // Only 0.0001 past the end, and already a miss, which limits how much slack the test may give
    // the boundary.
    EXPECT_FALSE(ellipse.HitTest({3.0001, 1}));

    // After a quarter turn the long axis is vertical: 1.9 is within the 2 along y but beyond the 1
    // along x.
    const CDEllipse turned({0, 0}, 4, 2, kHalfPi);
    EXPECT_TRUE(turned.HitTest({0, 1.9}));
    EXPECT_FALSE(turned.HitTest({1.9, 0}));

    // Without a height there is no interior, so even the centre and the end of the axis are
    // misses. The usual test would divide by the zero semi-axis.
    const CDEllipse flat({0, 0}, 4, 0, 0);
    EXPECT_FALSE(flat.HitTest({0, 0}));
    EXPECT_FALSE(flat.HitTest({2, 0}));
}

TEST(EllipseCompare, OnlyEllipsesOfTheSameData)
{
    const CDEllipse ellipse({1, 2}, 3, 4, 0.5);
    const CDRect rect({1, 2}, 3, 4, 0.5);
    EXPECT_TRUE(ellipse.IsEqual(ellipse));
    EXPECT_TRUE(ellipse.IsEqual(CDEllipse({1, 2}, 3, 4, 0.5)));
    // Comparison isn't symmetric. An ellipse accepts nothing but an ellipse, while the rectangle
    // on the next line accepts an ellipse with the same rectangle data, so the order of the
    // operands matters for mixed shapes.
    EXPECT_FALSE(ellipse.IsEqual(rect));
    EXPECT_TRUE(rect.IsEqual(ellipse));
    // The sum is the next double after 4, so the sizes are compared without any tolerance.
    EXPECT_FALSE(ellipse.IsEqual(CDEllipse({1, 2}, 3, 4 + 1e-15, 0.5)));

    CDEllipse copy;
    // Copying from a plain rectangle takes over none of its data: the result equals a default
    // ellipse. The constructor below behaves likewise when it is given a rectangle.
    copy.Copy(rect);
    EXPECT_TRUE(copy.IsEqual(CDEllipse()));
    copy.Copy(ellipse);
    EXPECT_TRUE(copy.IsEqual(ellipse));
    EXPECT_TRUE(CDEllipse(rect).IsEqual(CDEllipse()));
    // The cast selects the constructor that takes the base class, where the kind of the shape has
    // to be found out at run time; without it the ordinary copy constructor would be called.
    EXPECT_TRUE(CDEllipse(static_cast<const CDPrimative2D&>(ellipse)).IsEqual(ellipse));

    const std::unique_ptr<CDPrimative2D> clone = ellipse.Clone();
    // The type is checked by itself, because a rectangle with the same data would also answer true
    // to IsEqual(ellipse), as seen above.
    ASSERT_NE(dynamic_cast<CDEllipse*>(clone.get()), nullptr);
    EXPECT_TRUE(clone->IsEqual(ellipse));
}

TEST(EllipsePlacement, InheritsTheRectanglesTransforms)
{
    CDEllipse ellipse({1, 1}, 4, 2, 0);
    // Scaling about the origin moves the centre as well: (1, 1) becomes (2, 3), and the sides 4
    // and 2 become 8 and 6.
    ellipse.Transform(ScaleMatrix2D(CDScale2D(2, 3), CDPoint2D(0, 0)));
    EXPECT_TRUE(ellipse.IsEqual(CDEllipse({2, 3}, 8, 6, 0)));
    // The mirror takes the centre to (-2, 3) and is recorded as a half turn. An ellipse looks the
    // same after it, and its box keeps the size 8 by 6.
    ellipse.Mirror(EMirrorAxis::Vertical, CDPoint2D(0, 0));
    EXPECT_EQ(ellipse.GetRotation(), kPi);
    EXPECT_EQ(ellipse.GetAxisAlignedRect(), CDAxisAlignedRect(CDPoint2D(-2, 3), 8, 6));
}

// ---- drawing ---------------------------------------------------------------------------------

struct CEllipseDrawCase
{
    std::string name;
    CDEllipse ellipse;
    std::size_t points;  // 0: nothing drawn
};

void PrintTo(const CEllipseDrawCase& c, std::ostream* os)
{
    *os << c.name;
}

class EllipseDraw : public testing::TestWithParam<CEllipseDrawCase>
{};

TEST_P(EllipseDraw, StepsBySizeAsOnePolyline)
{
    const CEllipseDrawCase& c = GetParam();
    CRecordingCanvas canvas;
    const CCanvasPen pen{0xff0000ff, 1.5f, ECanvasDash::Dot};
    // Draw reports true also when there is nothing to draw; false is left for a canvas that
    // refuses the call.
    EXPECT_TRUE(c.ellipse.Draw(&canvas, pen, CMatrix3DSlow()));
    if (c.points == 0) {
        EXPECT_TRUE(canvas.calls.empty());
        return;
    }
    ASSERT_EQ(canvas.calls.size(), 1U);
    EXPECT_EQ(canvas.calls.front().kind, CCanvasCall::EKind::Lines);
    EXPECT_EQ(canvas.calls.front().pen, pen);
    EXPECT_EQ(canvas.calls.front().points.size(), c.points);
}

// Drawing chooses 30, 60 or 90 steps a quarter by size, giving 121, 241 or 361 points. It is
// stricter than GetPolygon about thin shapes: a flat 4 by 0 ellipse has an outline of 121 points,
// yet nothing of it is drawn.
INSTANTIATE_TEST_SUITE_P(
    Sizes, EllipseDraw,
    testing::Values(CEllipseDrawCase{"Small", CDEllipse({0, 0}, 1, 1, 0), 121},
                    CEllipseDrawCase{"Medium", CDEllipse({0, 0}, 1.5, 1, 0), 241},
                    CEllipseDrawCase{"Large", CDEllipse({0, 0}, 3.5, 0.5, 0), 361},
                    CEllipseDrawCase{"TooNarrow", CDEllipse({0, 0}, 4, 0.0099, 0), 0},
                    CEllipseDrawCase{"Flat", CDEllipse({0, 0}, 4, 0, 0), 0}),
    [](const testing::TestParamInfo<CEllipseDrawCase>& testCase) { return testCase.param.name; });

TEST(EllipseDraw, TurnsFirstThenMapsThroughTheViewRounding)
{
    CMatrix3DSlow view = ScaleMatrix2D(CDScale2D(10, -10), CDPoint2D(0, 0));
    // The shift takes effect after the scale, so (x, y) goes to (10x + 100.5, 100 - 10y). The half
    // pixel in the shift puts points such as x = 1.5 exactly on a rounding tie.
    view.Multiply(TranslationMatrix2D(CDDelta2D(100.5, 100)), 0);
    CRecordingCanvas canvas;
    EXPECT_TRUE(CDEllipse({1, 1}, 1, 0.8, 0).Draw(&canvas, CCanvasPen{}, view));
    ASSERT_EQ(canvas.calls.size(), 1U);
    const std::vector<CCanvasPoint>& pixels = canvas.calls.front().points;
    ASSERT_EQ(pixels.size(), 121U);
    // The start (1.5, 1) is the pixel (115.5, 90), rounded away from zero.
    EXPECT_EQ(pixels.front(), (CCanvasPoint{116, 90}));
    EXPECT_EQ(pixels[60], (CCanvasPoint{106, 90}));  // (0.5, 1): 105.5
    EXPECT_EQ(pixels.back(), pixels.front());

    // Turned by a quarter about its centre the start is (1, 1.5): pixel (110.5, 85).
    CRecordingCanvas turned;
    EXPECT_TRUE(CDEllipse({1, 1}, 1, 0.8, kHalfPi).Draw(&turned, CCanvasPen{}, view));
    ASSERT_EQ(turned.calls.size(), 1U);
    // Just y is compared. The start's x is 110.5 up to the rounding of the turn, so it may fall to
    // either side of the tie, while y is clearly 85.
    EXPECT_EQ(turned.calls.front().points.front().y, 85);

    // From here on the canvas answers false, and Draw has to pass that answer on to its caller.
    canvas.answer = false;
    EXPECT_FALSE(CDEllipse({0, 0}, 1, 1, 0).Draw(&canvas, CCanvasPen{}, view));
}

// ---- persistence -----------------------------------------------------------------------------

TEST(EllipseXml, WritesTheRectangleInsideItsElement)
{
    CXmlMarkup xml;
    ASSERT_TRUE(xml.AddElement("Root"));
    ASSERT_TRUE(xml.EnterElement());
    const CResultWMessages saved = CDEllipse({0.1, -2}, 4, 2.5, -0.5).SaveXML(xml);
    EXPECT_EQ(saved, CResult::OK);
    EXPECT_FALSE(saved.HasMessages());
    CXmlMarkup expected;
    // The expected text passes through the same class as the saved one, so formatting can't make
    // them differ. The value 0.1 appears with 17 significant digits, enough to read any double
    // back exactly.
    ASSERT_TRUE(expected.SetDocument(
        "<Root><CDEllipseData Version=\"1\"><CDRectData Version=\"1\"><Width>4</Width>"
        "<Height>2.5</Height><Rotation>-0.5</Rotation><Origin><CDPoint2DData Version=\"1\">"
        "<X>0.10000000000000001</X><Y>-2</Y></CDPoint2DData></Origin></CDRectData>"
        "</CDEllipseData></Root>"));
    EXPECT_EQ(xml.GetDocument(), expected.GetDocument());
}

TEST(EllipseXml, SavedEllipsesReadBackInOrder)
{
    const CDEllipse first({1e-7, -25.4}, 0.1, 987654.32109876543, 0.7168145179748535);
    const CDEllipse second({-3, 3}, 2, 4, -6.2);
    CXmlMarkup xml;
    ASSERT_TRUE(xml.AddElement("Root"));
    ASSERT_TRUE(xml.EnterElement());
    EXPECT_EQ(first.SaveXML(xml), CResult::OK);
    EXPECT_EQ(second.SaveXML(xml), CResult::OK);
    ASSERT_TRUE(xml.LeaveElement());
    // Reading starts at the first child again. Each LoadXML must then move on by one element, or
    // the second ellipse would be compared with the first one's data.
    xml.ResetChildPosition();
    for (const CDEllipse* source : {&first, &second}) {
        // Starts from values that neither source has, so a field that LoadXML skipped would show
        // up in the comparison.
        CDEllipse read({9, 9}, 9, 9, 0);
        EXPECT_EQ(read.LoadXML(xml), CResult::OK);
        EXPECT_TRUE(read.IsEqual(*source));
    }
}

struct CEllipseReadCase
{
    std::string name;
    std::string body;
    std::vector<double> expected;  // x, y, width, height, rotation; read into 7, 7, 8, 8, 1
    int state;
};

void PrintTo(const CEllipseReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class EllipseRead : public testing::TestWithParam<CEllipseReadCase>
{};

TEST_P(EllipseRead, ReadsWhatItCanWithoutMessages)
{
    const CEllipseReadCase& c = GetParam();
    CXmlMarkup xml;
    ASSERT_TRUE(xml.SetDocument("<Root>" + c.body + "</Root>"));
    ASSERT_TRUE(xml.FindElement("Root"));
    // These starting values differ from those in the files; a 7 or 8 in the result means that the
    // field was not read.
    CDEllipse ellipse({7, 7}, 8, 8, 1);
    const CResultWMessages result = ellipse.LoadXML(xml);
    EXPECT_EQ(result.GetState(), c.state);
    EXPECT_FALSE(result.HasMessages());
    EXPECT_EQ((std::vector<double>{ellipse.GetOrigin().x, ellipse.GetOrigin().y, ellipse.GetWidth(),
                                   ellipse.GetHeight(), ellipse.GetRotation()}),
              c.expected);
}

const std::string kOrigin = "<Origin><CDPoint2DData><X>1</X><Y>2</Y></CDPoint2DData></Origin>";

// A missing width keeps its old 8 while the fields after it are still read, so an Error state can
// come with partly changed data. A rectangle outside an ellipse element is not accepted, and
// nothing changes.
INSTANTIATE_TEST_SUITE_P(
    Files, EllipseRead,
    testing::Values(
        CEllipseReadCase{"Complete",
                         "<CDEllipseData Version='1'><CDRectData><Width>3</Width>"
                         "<Height>4</Height><Rotation>0.5</Rotation>" +
                             kOrigin + "</CDRectData></CDEllipseData>",
                         {1, 2, 3, 4, 0.5},
                         CResult::OK},
        CEllipseReadCase{"RectangleWithoutWidth",
                         "<CDEllipseData><CDRectData><Height>4</Height><Rotation>0.5</Rotation>" +
                             kOrigin + "</CDRectData></CDEllipseData>",
                         {1, 2, 8, 4, 0.5},
                         CResult::Error},
        CEllipseReadCase{"WithoutRectangle", "<CDEllipseData/>", {7, 7, 8, 8, 1}, CResult::Error},
        CEllipseReadCase{"BareRectangle",
                         "<CDRectData><Width>3</Width><Height>4</Height><Rotation>0.5</Rotation>" +
                             kOrigin + "</CDRectData>",
                         {7, 7, 8, 8, 1},
                         CResult::Error}),
    [](const testing::TestParamInfo<CEllipseReadCase>& testCase) { return testCase.param.name; });

TEST(EllipseXml, HostileSizesFromAFileGiveNoOutline)
{
    CXmlMarkup xml;
    ASSERT_TRUE(xml.SetDocument("<Root><CDEllipseData><CDRectData><Width>-4</Width>"
                                "<Height>1e308</Height><Rotation>1e300</Rotation>" +
                                kOrigin + "</CDRectData></CDEllipseData></Root>"));
    ASSERT_TRUE(xml.FindElement("Root"));
    CDEllipse ellipse;
    EXPECT_EQ(ellipse.LoadXML(xml), CResult::Error) << "a height beyond any machine is refused";
    EXPECT_TRUE(Outline(ellipse, EToleranceKind::Machine).empty());
    EXPECT_TRUE(OffsetOutline(ellipse, false, 1, 1).empty());
    // The point is the origin given in the file, so not even the centre counts as inside after
    // such a load.
    EXPECT_FALSE(ellipse.HitTest({1, 2}));
}

}  // namespace
