/*
 * Checks how a circle is flattened to points, turned into splines, moved, hit-tested, compared,
 * drawn and stored as XML. The table-driven suites share one pattern: a struct holds input and
 * expected result, a TEST_P body runs it, and PrintTo and a name function make it readable in
 * reports. Flattening at the machine tolerance reads its value from the library services, so those
 * tests put a scoped replacement in place before calling GetPolygon. Drawing goes to a recording
 * canvas whose calls are inspected afterwards, and XML passes through CXmlMarkup, whose current
 * position decides where a circle is written or looked for.
 */
#include "core/constants.h"
#include "core/xmlmarkup.h"
#include "curvesampling.h"
#include "geometry/circle.h"
#include "geometry/cubicspline.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2darray.h"
#include "geometry/rect.h"
#include "geometry/shapeoutline.h"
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

// Ordered comparisons with NaN are false, so a test such as radius < 0.02 does not catch it; the
// cases that use it need a check of their own in the circle.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// ---- flattening: point counts ----------------------------------------------------------------

struct CCircleCountCase
{
    std::string name;
    double radius;
    EToleranceKind kind;
    // Stays in inches even when units is Millimetres, so the tolerance has to be converted before
    // use: 0.001 inch is 0.0254 mm.
    double curveApproximation;  // the machine's, in inches (kind 2)
    ELengthUnit units;
    // Quarters share their end points and the last point repeats the first, so n steps per quarter
    // give 4n + 1 points: 130 give 521, 260 give 1041 and 390 give 1561. Zero means that the
    // circle is not flattened at all.
    std::size_t expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const CCircleCountCase& c, std::ostream* os)
{
    *os << c.name;
}

class CircleCount : public testing::TestWithParam<CCircleCountCase>
{};

TEST_P(CircleCount, GivesTheMachinesPointCount)
{
    const CCircleCountCase& c = GetParam();
    // Must exist before GetPolygon runs, because the machine kind takes its tolerance from the
    // services. At radius 1 inch the count then goes from 6289 at 0.001 to 521 at 0.05.
    CScopedTestServices services;
    services->curveApproximation = c.curveApproximation;
    CDPoint2DArray points;
    CDCircle({3, -4}, c.radius).GetPolygon(points, c.kind, c.units, false);
    EXPECT_EQ(points.size(), c.expected);
}

// The radii sit on both sides of each limit. Below 0.02 nothing is drawn; the fine kind takes 130
// steps per quarter below 0.125, 260 from there to below 0.5 and 390 from 0.5 on. The machine kind
// computes n = (int)(pi/2 * radius / tolerance + 0.5) + 1 and holds it between 130 and the cap. An
// infinite radius gives no points instead of the capped number.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CircleCount,
    testing::Values(
        CCircleCountCase{"TooSmall", 0.019, EToleranceKind::Coarse, 0.001, ELengthUnit::Inches, 0},
        CCircleCountCase{"SmallestDrawn", 0.02, EToleranceKind::Coarse, 0.001, ELengthUnit::Inches,
                         521},
        CCircleCountCase{"CoarseLarge", 100, EToleranceKind::Coarse, 0.001, ELengthUnit::Inches,
                         521},
        CCircleCountCase{"FineSmall", 0.1249, EToleranceKind::Fine, 0.001, ELengthUnit::Inches,
                         521},
        CCircleCountCase{"FineMediumFrom", 0.125, EToleranceKind::Fine, 0.001, ELengthUnit::Inches,
                         1041},
        CCircleCountCase{"FineMediumTo", 0.4999, EToleranceKind::Fine, 0.001, ELengthUnit::Inches,
                         1041},
        CCircleCountCase{"FineLarge", 0.5, EToleranceKind::Fine, 0.001, ELengthUnit::Inches, 1561},
        // n = (int)(1570.796… + 0.5) + 1 = 1572.
        CCircleCountCase{"MachineFine", 1, EToleranceKind::Machine, 0.001, ELengthUnit::Inches,
                         6289},
        // The formula gives 32, raised to the fewest steps, 130.
        CCircleCountCase{"MachineCoarse", 1, EToleranceKind::Machine, 0.05, ELengthUnit::Inches,
                         521},
        // 25.4 mm with 0.001 inch is the same circle as radius 1 inch.
        CCircleCountCase{"MachineMillimetres", 25.4, EToleranceKind::Machine, 0.001,
                         ELengthUnit::Millimetres, 6289},
        // A zero tolerance counts as the smallest machine value, 0.0001: n = 15709.
        CCircleCountCase{"ZeroTolerance", 1, EToleranceKind::Machine, 0, ELengthUnit::Inches,
                         62837},
        // A huge radius is held to the cap of steps per quarter.
        CCircleCountCase{"HugeRadius", 1e9, EToleranceKind::Machine, 0.001, ELengthUnit::Inches,
                         4 * static_cast<std::size_t>(MAX_OUTLINE_STEPS_PER_QUARTER) + 1},
        CCircleCountCase{"InfiniteRadius", kInf, EToleranceKind::Machine, 0.001,
                         ELengthUnit::Inches, 0},
        CCircleCountCase{"NotANumberRadius", kNaN, EToleranceKind::Fine, 0.001, ELengthUnit::Inches,
                         0}),
    [](const testing::TestParamInfo<CCircleCountCase>& testCase) { return testCase.param.name; });

TEST(CircleFlatten, NonFiniteCentreGivesNothing)
{
    // Both calls write to the same array, so it stays empty only if neither a bad x nor a bad y
    // lets a point through. The radius is valid, which leaves the centre as the only reason.
    CDPoint2DArray points;
    CDCircle({kNaN, 0}, 1).GetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    CDCircle({0, kInf}, 1).GetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    EXPECT_TRUE(points.empty());
}

#ifdef NDEBUG
TEST(CircleFlatten, UnknownKindFlattensAsFine)
{
    // Radius 0.2 lies in the middle range of the fine kind, which gives 1041 points, so a fallback
    // to the coarse kind with its 521 would be noticed.
    CDPoint2DArray points;
    CDCircle({0, 0}, 0.2)
        .GetPolygon(points, static_cast<EToleranceKind>(7), ELengthUnit::Inches, false);
    CDPoint2DArray fine;
    CDCircle({0, 0}, 0.2).GetPolygon(fine, EToleranceKind::Fine, ELengthUnit::Inches, false);
    EXPECT_EQ(points, fine);
}
#endif

// ---- flattening: coordinates -----------------------------------------------------------------

TEST(CircleFlatten, RunsCounterClockwiseFromAngleZeroAndCloses)
{
    CDPoint2DArray points;
    CDCircle({10, 20}, 1).GetPolygon(points, EToleranceKind::Fine, ELengthUnit::Inches, false);
    // Radius 1 falls in the top range of the fine kind, so n is one quarter and the indexes n, 2n
    // and 3n land on the quarter turns. Those points get a small margin for rounding, but the
    // closing point must equal the first exactly.
    const std::size_t n = CDCircle::FINE_LARGE_STEPS;
    ASSERT_EQ(points.size(), 4 * n + 1);
    EXPECT_EQ(points[0], CDPoint2D(11, 20));
    EXPECT_TRUE(points[n].IsNear({10, 21}, 1e-7));
    EXPECT_TRUE(points[2 * n].IsNear({9, 20}, 1e-7));
    EXPECT_TRUE(points[3 * n].IsNear({10, 19}, 1e-7));
    EXPECT_EQ(points[4 * n], points[0]);
    EXPECT_EQ(GetSequenceWinding(points), 1);
}

TEST(CircleFlatten, OtherQuartersAreExactMirrorImagesOfTheFirst)
{
    CDPoint2DArray points;
    CDCircle({0, 0}, 1.5).GetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    const std::size_t n = CDCircle::MIN_STEPS_PER_QUARTER;
    ASSERT_EQ(points.size(), 4 * n + 1);
    // With n = 130, point 7 is reflected across the y axis to point 253 and across the x axis to
    // point 513. The equality is exact, so these quarters have to reuse the values of the first
    // with changed signs; angles of their own could round differently.
    for (std::size_t i = 0; i <= n; ++i) {
        SCOPED_TRACE(i);
        // The quarter-turn point itself is not repeated.
        if (i < n) {
            EXPECT_EQ(points[2 * n - i], CDPoint2D(-points[i].x, points[i].y));
        }
        EXPECT_EQ(points[4 * n - i], CDPoint2D(points[i].x, -points[i].y));
    }
}

TEST(CircleFlatten, UsesSinglePrecisionAnglesAndTrigonometry)
{
    CDPoint2DArray points;
    CDCircle({0, 0}, 2).GetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    // The order of the roundings matters because the comparison is exact: the angle is rounded to
    // float, sine and cosine are taken in double and then rounded to float, and the product with
    // the radius is in double. Working in double throughout would differ after about seven digits.
    const auto angle = static_cast<float>(7 * kHalfPi / 130);
    EXPECT_EQ(points[7].x, 2 * static_cast<double>(static_cast<float>(std::cos(double{angle}))));
    EXPECT_EQ(points[7].y, 2 * static_cast<double>(static_cast<float>(std::sin(double{angle}))));
}

struct CCircleAppendCase
{
    std::string name;
    std::vector<CDPoint2D> before;
    // One less than the full 521 when the circle's first point is left out because the array
    // already ends there.
    std::size_t added;
};

void PrintTo(const CCircleAppendCase& c, std::ostream* os)
{
    *os << c.name;
}

class CircleAppend : public testing::TestWithParam<CCircleAppendCase>
{};

TEST_P(CircleAppend, LeavesOutAStartThatContinuesTheArray)
{
    const CCircleAppendCase& c = GetParam();
    CDPoint2DArray points(c.before);
    CDCircle({10, 20}, 1).GetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, true);
    ASSERT_EQ(points.size(), c.before.size() + c.added);
    EXPECT_EQ(points.back(), CDPoint2D(11, 20));
    if (!c.before.empty()) {
        // The point that was already there stays untouched, even when it lies slightly off the
        // circle's exact start.
        EXPECT_EQ(points[c.before.size() - 1], c.before.back());
    }
}

// The circle starts at (11, 20). An end at (11.0006, 20.0007) is about 0.00092 away and counts as
// the same point, while (11.0006, 20.0009) is about 0.00108 away and does not. Both coordinates of
// the second differ by less than 0.001, so it is the distance that decides and not each axis
// alone.
INSTANTIATE_TEST_SUITE_P(
    Joins, CircleAppend,
    testing::Values(CCircleAppendCase{"Empty", {}, 521},
                    CCircleAppendCase{"EndsAtTheStart", {{0, 0}, {11.0006, 20.0007}}, 520},
                    CCircleAppendCase{"EndsJustOutside", {{0, 0}, {11.0006, 20.0009}}, 521},
                    CCircleAppendCase{"EndsElsewhere", {{5, 5}}, 521}),
    [](const testing::TestParamInfo<CCircleAppendCase>& testCase) { return testCase.param.name; });

struct CCircleToleranceCase
{
    std::string name;
    double radius;
    EToleranceKind kind;
    double curveApproximation;
    ELengthUnit units;
};

void PrintTo(const CCircleToleranceCase& c, std::ostream* os)
{
    *os << c.name;
}

class CircleTolerance : public testing::TestWithParam<CCircleToleranceCase>
{};

TEST_P(CircleTolerance, PointsAndChordsStayWithinTheTolerance)
{
    const CCircleToleranceCase& c = GetParam();
    CScopedTestServices services;
    services->curveApproximation = c.curveApproximation;
    const CDPoint2D centre(-7.5, 3.25);
    CDPoint2DArray points;
    CDCircle(centre, c.radius).GetPolygon(points, c.kind, c.units, false);
    // Read while the scoped services are still active, so the bound reflects the case's own
    // curveApproximation, kind and units.
    const double tolerance = GetLibraryServices().GetTolerance(c.kind, c.units);
    // The middle of a chord lies inside the circle and a rounded point may lie outside, so the
    // deviation is taken as an absolute value.
    shapechecks::ExpectOnCurve(points, tolerance, [&](const CDPoint2D& p) {
        return std::fabs(p.GetDistance(centre) - c.radius);
    });
    EXPECT_EQ(GetSequenceWinding(points), 1);
}

// Large radii are the demanding ones for a fixed step count, because the gap between chord and arc
// grows with the radius. For the coarse kind at radius 200 it is 200 * (1 - cos(pi / 520)), about
// 0.0037.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CircleTolerance,
    testing::Values(
        CCircleToleranceCase{"CoarseSmall", 0.02, EToleranceKind::Coarse, 0.001,
                             ELengthUnit::Inches},
        CCircleToleranceCase{"CoarseLarge", 200, EToleranceKind::Coarse, 0.001,
                             ELengthUnit::Inches},
        CCircleToleranceCase{"FineMedium", 0.3, EToleranceKind::Fine, 0.001, ELengthUnit::Inches},
        CCircleToleranceCase{"FineLarge", 80, EToleranceKind::Fine, 0.001, ELengthUnit::Inches},
        CCircleToleranceCase{"MachineInches", 3, EToleranceKind::Machine, 0.0005,
                             ELengthUnit::Inches},
        CCircleToleranceCase{"MachineMillimetres", 150, EToleranceKind::Machine, 0.002,
                             ELengthUnit::Millimetres},
        CCircleToleranceCase{"MachineLarge", 500, EToleranceKind::Machine, 0.001,
                             ELengthUnit::Inches}),
    [](const testing::TestParamInfo<CCircleToleranceCase>& testCase) {
        return testCase.param.name;
    });

// ---- splines ---------------------------------------------------------------------------------

TEST(CircleSplines, FourSmoothQuartersFromAngleZero)
{
    std::vector<CDCubicSpline> splines;
    CDCircle({0, 0}, 1).ToCubicSplines(splines);
    ASSERT_EQ(splines.size(), 4U);
    const auto first = splines[0].GetPoints();
    EXPECT_EQ(first[0], CDPoint2D(1, 0));
    // The control points lie 0.55228475 of the radius along the tangents, so the curve leaves (1,
    // 0) straight up and arrives at (0, 1) travelling straight left.
    EXPECT_EQ(first[1], CDPoint2D(1, 0.55228475));
    EXPECT_EQ(first[2], CDPoint2D(0.55228475, 1));
    EXPECT_EQ(first[3], CDPoint2D(0, 1));
    // Points 0 and 3 are the joints between quarters, so both must be marked smooth. The modulo
    // compares the end of the last spline with the start of the first, which proves that the ring
    // closes without a gap.
    for (std::size_t i = 0; i < splines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(splines[i].IsSmoothAt(0));
        EXPECT_TRUE(splines[i].IsSmoothAt(3));
        EXPECT_EQ(splines[i].GetPoints()[3], splines[(i + 1) % 4].GetPoints()[0]);
    }
}

TEST(CircleSplines, FollowTheCircle)
{
    // A centre off the origin and a radius other than 1 show that the control points are both
    // scaled and shifted. The margin works out to 0.00075.
    const CDPoint2D centre(4, -2);
    std::vector<CDCubicSpline> splines;
    CDCircle(centre, 2.5).ToCubicSplines(splines);
    // The quarter-circle Bezier deviates from the circle by at most 0.03 % of the radius.
    for (const CDPoint2D& p : curvesampling::Sample(splines, 64))
        EXPECT_NEAR(p.GetDistance(centre), 2.5, 2.5 * 3e-4);
}

TEST(CircleSplines, RadiusZeroGivesFourPointsAtTheCentre)
{
    std::vector<CDCubicSpline> splines;
    CDCircle({1, 2}, 0).ToCubicSplines(splines);
    // Splines have no smallest size, unlike flattening, which gives nothing below radius 0.02. A
    // caller gets four splines even for a single point.
    ASSERT_EQ(splines.size(), 4U);
    for (const CDCubicSpline& spline : splines)
        for (const CDPoint2D& p : spline.GetPoints())
            EXPECT_EQ(p, CDPoint2D(1, 2));
}

// ---- placement -------------------------------------------------------------------------------

TEST(CirclePlacement, TransformKeepsACircle)
{
    // Unequal scaling would make an ellipse, which a circle cannot hold, so one factor has to win:
    // 2 * 3 = 6, where the horizontal one would give 4.
    CDCircle scaled({1, 1}, 2);
    scaled.Transform(ScaleMatrix2D(CDScale2D(2, 3), CDPoint2D(0, 0)));
    EXPECT_EQ(scaled.GetOrigin(), CDPoint2D(2, 3));
    EXPECT_DOUBLE_EQ(scaled.GetRadius(), 6.0);  // from the vertical radius only

    // After a quarter turn a vertical radius lies along the x axis, so its length must be
    // measured; its y part alone would be close to zero.
    CDCircle turned({1, 0}, 2);
    turned.Transform(RotationMatrix(kHalfPi, CDPoint2D(0, 0)));
    EXPECT_TRUE(turned.GetOrigin().IsNear({0, 1}, 1e-7));
    EXPECT_NEAR(turned.GetRadius(), 2.0, 1e-12);
}

TEST(CirclePlacement, RotateMirrorAndTranslateMoveOnlyTheCentre)
{
    CDCircle circle({1, 0}, 2);
    circle.Rotate(RotationMatrix(kHalfPi, CDPoint2D(0, 0)));
    EXPECT_TRUE(circle.GetOrigin().IsNear({0, 1}, 1e-7));
    // Compared exactly, unlike after Transform, because Rotate does not recompute the radius from
    // the matrix.
    EXPECT_EQ(circle.GetRadius(), 2.0);

    CDCircle mirrored({3, 4}, 1);
    // A vertical axis through x = 1 changes only x, 2 * 1 - 3 = -1, and a horizontal one through y
    // = 1 changes only y, 2 * 1 - 4 = -2. The unused coordinate of the axis point has no effect.
    mirrored.Mirror(EMirrorAxis::Vertical, CDPoint2D(1, 0));
    EXPECT_EQ(mirrored.GetOrigin(), CDPoint2D(-1, 4));
    mirrored.Mirror(EMirrorAxis::Horizontal, CDPoint2D(0, 1));
    EXPECT_EQ(mirrored.GetOrigin(), CDPoint2D(-1, -2));

    mirrored.Translate(CDDelta2D(0.5, 0.25));
    EXPECT_EQ(mirrored.GetOrigin(), CDPoint2D(-0.5, -1.75));
    EXPECT_EQ(mirrored.GetRadius(), 1.0);
}

TEST(CircleBounds, SquareOfTheDiameter)
{
    const CDCircle circle({2, -1}, 1.5);
    EXPECT_EQ(circle.GetAxisAlignedRect(),
              CDAxisAlignedRect(CDPoint2D(0.5, -2.5), CDPoint2D(3.5, 0.5)));
    CDPoint2DArray corners;
    circle.GetBoundingRect().GetCorners(corners);
    // The order is part of the check: from the upper left corner down, then right and up, which is
    // counter-clockwise with y pointing up.
    EXPECT_EQ(corners, CDPoint2DArray({{0.5, 0.5}, {0.5, -2.5}, {3.5, -2.5}, {3.5, 0.5}}));
}

// ---- hit test, comparison, copies ------------------------------------------------------------

TEST(CircleHitTest, InsideOrOnTheCircle)
{
    const CDCircle circle({1, 1}, 2);
    EXPECT_TRUE(circle.HitTest({1, 1}));
    EXPECT_TRUE(circle.HitTest({3, 1}));  // on the circle
    EXPECT_TRUE(circle.HitTest({1, -1}));
    EXPECT_FALSE(circle.HitTest({3.0000001, 1}));
    // Inside the bounding square but sqrt(4.5), about 2.12, from the centre, so a box test alone
    // would wrongly accept it.
    EXPECT_FALSE(circle.HitTest({2.5, 2.5}));
}

TEST(CircleCompare, ExactDataOfTheSameKind)
{
    const CDCircle circle({1, 2}, 0.5);
    EXPECT_TRUE(circle.IsEqual(circle));
    EXPECT_TRUE(circle.IsEqual(CDCircle({1, 2}, 0.5)));
    // Doubles near 0.5 are about 1.1e-16 apart, so adding 1e-15 really gives another value and the
    // comparison may not use a tolerance.
    EXPECT_FALSE(circle.IsEqual(CDCircle({1, 2}, 0.5 + 1e-15)));
    EXPECT_FALSE(circle.IsEqual(CDCircle({1, 2.0000000001}, 0.5)));
    EXPECT_FALSE(circle.IsEqual(CDRect({1, 2}, 1, 1, 0)));

    const std::unique_ptr<CDPrimative2D> clone = circle.Clone();
    ASSERT_NE(dynamic_cast<CDCircle*>(clone.get()), nullptr);
    EXPECT_TRUE(clone->IsEqual(circle));

    CDCircle target({5, 5}, 5);
    // Copying from another kind of shape leaves the target as it was, although the rectangle has a
    // position that could have been taken over.
    target.Copy(CDRect({1, 2}, 1, 1, 0));
    EXPECT_TRUE(target.IsEqual(CDCircle({5, 5}, 5)));
    target.Copy(circle);
    EXPECT_TRUE(target.IsEqual(circle));
    // The cast selects the constructor taking the base class instead of the copy constructor. That
    // one takes over the data of a circle, and ends as a default circle when given a rectangle.
    EXPECT_TRUE(CDCircle(static_cast<const CDPrimative2D&>(circle)).IsEqual(circle));
    EXPECT_TRUE(CDCircle(CDRect({1, 2}, 1, 1, 0)).IsEqual(CDCircle()));
}

#ifdef NDEBUG
TEST(CircleSetters, NegativeRadiusBecomesZero)
{
    // Constructor, SetRadius and Set each turn a negative radius into zero. LoadXML does not, as
    // the test of a negative radius from a file shows.
    EXPECT_EQ(CDCircle({0, 0}, -1).GetRadius(), 0.0);
    CDCircle circle({0, 0}, 1);
    circle.SetRadius(-2);
    EXPECT_EQ(circle.GetRadius(), 0.0);
    circle.Set({1, 1}, -3);
    EXPECT_EQ(circle.GetRadius(), 0.0);
}
#endif

// ---- drawing ---------------------------------------------------------------------------------

struct CCircleDrawCase
{
    std::string name;
    CDCircle circle;
    CMatrix3DSlow view;
    std::vector<int> box;  // left, top, width, height; empty: nothing drawn
};

void PrintTo(const CCircleDrawCase& c, std::ostream* os)
{
    *os << c.name;
}

class CircleDraw : public testing::TestWithParam<CCircleDrawCase>
{};

TEST_P(CircleDraw, OneEllipseCallTruncatedToPixels)
{
    const CCircleDrawCase& c = GetParam();
    CRecordingCanvas canvas;
    const CCanvasPen pen{0xff102030, 2.0f, ECanvasDash::Solid};
    EXPECT_TRUE(c.circle.Draw(&canvas, pen, c.view));
    // Drawing nothing is not a failure: Draw still returns true for a circle that is too small or
    // not a number, and the canvas is never called.
    if (c.box.empty()) {
        EXPECT_TRUE(canvas.calls.empty());
        return;
    }
    ASSERT_EQ(canvas.calls.size(), 1U);
    const CCanvasCall& call = canvas.calls.front();
    EXPECT_EQ(call.kind, CCanvasCall::EKind::Ellipse);
    EXPECT_EQ(call.pen, pen);
    EXPECT_EQ((std::vector<int>{call.left, call.top, call.width, call.height}), c.box);
}

// Scales with y flipped and then shifts in device units. The order matters: x = 2 at scale 10 and
// shift 0.5 must become 20.5, whereas shifting first would give 25.
CMatrix3DSlow ViewOf(double scale, double dx, double dy)
{
    CMatrix3DSlow view = ScaleMatrix2D(CDScale2D(scale, -scale), CDPoint2D(0, 0));
    view.Multiply(TranslationMatrix2D(CDDelta2D(dx, dy)), 0);
    return view;
}

// Left and top are centre minus radius, cut to an integer, and width and height are the diameter
// cut to an integer plus 1. In the flipped case top is 470 - 12.5 = 457.5, so 457, and the width
// is 25 + 1 = 26. For the negative case -10.5 - 2 = -12.5 becomes -12, not -13.
INSTANTIATE_TEST_SUITE_P(
    Views, CircleDraw,
    testing::Values(
        CCircleDrawCase{"Identity", CDCircle({100, 100}, 10), CMatrix3DSlow(), {90, 90, 21, 21}},
        // Radius 1.25 at (2, 3) scaled by 10 with y flipped: centre (20.5, 470),
        // on-screen radius 12.5.
        CCircleDrawCase{
            "ScaledAndFlipped", CDCircle({2, 3}, 1.25), ViewOf(10, 0.5, 500), {8, 457, 26, 26}},
        // Negative device coordinates truncate toward zero.
        CCircleDrawCase{
            "LeftOfTheWindow", CDCircle({-10.5, 5}, 2), CMatrix3DSlow(), {-12, 3, 5, 5}},
        CCircleDrawCase{"TooSmall", CDCircle({0, 0}, 0.019), CMatrix3DSlow(), {}},
        CCircleDrawCase{"NotANumber", CDCircle({0, 0}, kNaN), CMatrix3DSlow(), {}}),
    [](const testing::TestParamInfo<CCircleDrawCase>& testCase) { return testCase.param.name; });

TEST(CircleDraw, PassesOnTheCanvasAnswer)
{
    CRecordingCanvas canvas;
    canvas.answer = false;
    EXPECT_FALSE(CDCircle({0, 0}, 1).Draw(&canvas, CCanvasPen{}, CMatrix3DSlow()));
}

TEST(CircleDraw, HugeCircleStaysInTheIntRange)
{
    // Converting a double beyond the int range is undefined in C++, so the size has to be limited
    // before the conversion; here it ends at the largest int.
    CRecordingCanvas canvas;
    EXPECT_TRUE(CDCircle({0, 0}, 1e300).Draw(&canvas, CCanvasPen{}, CMatrix3DSlow()));
    ASSERT_EQ(canvas.calls.size(), 1U);
    EXPECT_EQ(canvas.calls.front().width, std::numeric_limits<int>::max());
}

// ---- persistence -----------------------------------------------------------------------------

TEST(CircleXml, WritesTheElementByteForByte)
{
    CXmlMarkup xml;
    ASSERT_TRUE(xml.AddElement("Root"));
    // SaveXML adds its element at the current level, so Root must be entered first for the circle
    // to become its child.
    ASSERT_TRUE(xml.EnterElement());
    const CResultWMessages saved = CDCircle({0.1, -2}, 1.5).SaveXML(xml);
    EXPECT_EQ(saved, CResult::OK);
    EXPECT_FALSE(saved.HasMessages());
    // The expected text goes through CXmlMarkup too, so both sides are what GetDocument returns.
    // The 17 significant digits of 0.1 are enough to restore the same double, while 1.5 and -2
    // stay short.
    CXmlMarkup expected;
    ASSERT_TRUE(expected.SetDocument(
        "<Root><CDCircleData Version=\"1\"><Radius>1.5</Radius>"
        "<Origin><CDPoint2DData Version=\"1\"><X>0.10000000000000001</X><Y>-2</Y>"
        "</CDPoint2DData></Origin></CDCircleData></Root>"));
    EXPECT_EQ(xml.GetDocument(), expected.GetDocument());
}

TEST(CircleXml, SavedCirclesReadBackInOrder)
{
    const CDCircle first({1e-7, -25.4}, 0.1);
    const CDCircle second({-0.0, 987654.32109876543}, 12345.678901234567);
    CXmlMarkup xml;
    ASSERT_TRUE(xml.AddElement("Root"));
    ASSERT_TRUE(xml.EnterElement());
    EXPECT_EQ(first.SaveXML(xml), CResult::OK);
    EXPECT_EQ(second.SaveXML(xml), CResult::OK);
    // Leaving Root and rewinding its children makes the first LoadXML start at the first circle;
    // each further call carries on behind the one just read.
    ASSERT_TRUE(xml.LeaveElement());
    xml.ResetChildPosition();
    for (const CDCircle* source : {&first, &second}) {
        // Starts from values that neither source has, so a field that was not loaded cannot pass
        // unnoticed.
        CDCircle read({9, 9}, 9);
        EXPECT_EQ(read.LoadXML(xml), CResult::OK);
        EXPECT_TRUE(read.IsEqual(*source));
    }
    CXmlMarkup broken;
    EXPECT_EQ(CDCircle({0, 0}, kInf).SaveXML(broken), CResult::Error);
}

struct CCircleReadCase
{
    std::string name;
    std::string body;
    CDCircle expected;  // read into centre (7, 8), radius 9
    // Can be Error while errors stays empty: a missing origin or a missing circle element gives
    // the state alone, without a message.
    int state;
    // The messages of values that cannot be read; none for everything else.
    std::vector<std::string> errors = {};
};

void PrintTo(const CCircleReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class CircleRead : public testing::TestWithParam<CCircleReadCase>
{};

TEST_P(CircleRead, ReadsWhatItCanAndNamesWhatItCannot)
{
    const CCircleReadCase& c = GetParam();
    CXmlMarkup xml;
    ASSERT_TRUE(xml.SetDocument("<Root>" + c.body + "</Root>"));
    // Root has to be the current element, because LoadXML looks for the circle among its children.
    ASSERT_TRUE(xml.FindElement("Root"));
    CDCircle circle({7, 8}, 9);
    const CResultWMessages result = circle.LoadXML(xml);
    EXPECT_EQ(result.GetState(), c.state);
    EXPECT_TRUE(result.GetWarnings().empty());
    EXPECT_EQ(result.GetErrors(), c.errors);
    EXPECT_EQ(circle.GetOrigin(), c.expected.GetOrigin());
    EXPECT_EQ(circle.GetRadius(), c.expected.GetRadius());
}

const std::string kOrigin = "<Origin><CDPoint2DData><X>1</X><Y>2</Y></CDPoint2DData></Origin>";

// A missing radius is accepted, a missing origin is an error, and in both cases the old value
// stays. A radius that cannot be read does not stop the reading: the origin after it is still
// taken over. 1e400 is a well-formed number but exceeds the largest double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Files, CircleRead,
    testing::Values(
        CCircleReadCase{"Complete",
                        "<CDCircleData Version='1'><Radius>0.5</Radius>" + kOrigin +
                            "</CDCircleData>",
                        CDCircle({1, 2}, 0.5), CResult::OK},
        CCircleReadCase{"FieldsInAnyOrder",
                        "<CDCircleData>" + kOrigin + "<Radius>4</Radius></CDCircleData>",
                        CDCircle({1, 2}, 4), CResult::OK},
        CCircleReadCase{"WithoutRadiusKeepsIt", "<CDCircleData>" + kOrigin + "</CDCircleData>",
                        CDCircle({1, 2}, 9), CResult::OK},
        CCircleReadCase{"WithoutOriginKeepsIt", "<CDCircleData><Radius>3</Radius></CDCircleData>",
                        CDCircle({7, 8}, 3), CResult::Error},
        CCircleReadCase{"UnreadableRadiusKeepsIt",
                        "<CDCircleData><Radius>nan</Radius>" + kOrigin + "</CDCircleData>",
                        CDCircle({1, 2}, 9),
                        CResult::Error,
                        {"CDCircleData Radius: \"nan\" is not a number."}},
        CCircleReadCase{"OverflowingRadiusKeepsIt",
                        "<CDCircleData><Radius>1e400</Radius>" + kOrigin + "</CDCircleData>",
                        CDCircle({1, 2}, 9),
                        CResult::Error,
                        {"CDCircleData Radius: \"1e400\" is out of range"}},
        CCircleReadCase{"MissingElementReadsNothing", "<CDRectData/>", CDCircle({7, 8}, 9),
                        CResult::Error}),
    [](const testing::TestParamInfo<CCircleReadCase>& testCase) { return testCase.param.name; });

TEST(CircleXml, NegativeRadiusFromAFileIsKeptButNeverFlattened)
{
    CXmlMarkup xml;
    ASSERT_TRUE(xml.SetDocument("<Root><CDCircleData><Radius>-3</Radius>" + kOrigin +
                                "</CDCircleData></Root>"));
    ASSERT_TRUE(xml.FindElement("Root"));
    CDCircle circle;
    EXPECT_EQ(circle.LoadXML(xml), CResult::OK);
    EXPECT_EQ(circle.GetRadius(), -3.0);
    CDPoint2DArray points;
    // The negative radius falls under the smallest drawn size, so it is harmless here: no points,
    // no canvas call, and Draw still returns true.
    circle.GetPolygon(points, EToleranceKind::Machine, ELengthUnit::Inches, false);
    EXPECT_TRUE(points.empty());
    CRecordingCanvas canvas;
    EXPECT_TRUE(circle.Draw(&canvas, CCanvasPen{}, CMatrix3DSlow()));
    EXPECT_TRUE(canvas.calls.empty());
}

}  // namespace
