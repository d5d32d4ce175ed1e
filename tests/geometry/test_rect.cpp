/*
 * Checks the rectangle shape through its visible results: setters, flattened and offset outlines,
 * splines, placement, bounds, hit tests, drawing and XML. Two small wrappers turn a rectangle into
 * a fresh point list, and the tests compare that list with hand-worked corners or, for rounded
 * offsets, with the distance to a box. Parameterized suites pair a case struct with one test body
 * and a table of values. Exact comparison is used where a result must carry no rounding noise, and
 * a tolerance where trigonometry gets in the way.
 */
#include "core/constants.h"
#include "core/xmlmarkup.h"
#include "geometry/circle.h"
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

// Passes false as the last argument, so the outline is not joined to earlier points; the append
// test calls GetPolygon directly with true.
CDPoint2DArray Outline(const CDRect& rect)
{
    CDPoint2DArray points;
    rect.GetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    return points;
}

// GetOffsetPolygon takes the kind and units before the direction. This wrapper moves them to the
// end so that callers can leave them at coarse inches, which means steps of 0.05 along an arc.
CDPoint2DArray OffsetOutline(const CDRect& rect, bool inward, double sharp, double round,
                             EToleranceKind kind = EToleranceKind::Coarse,
                             ELengthUnit units = ELengthUnit::Inches)
{
    CDPoint2DArray points;
    rect.GetOffsetPolygon(points, kind, units, inward, sharp, round, false);
    return points;
}

void ExpectPointsNear(const CDPoint2DArray& actual, const CDPoint2DArray& expected,
                      double tolerance = 1e-12)
{
    // A failed ASSERT leaves this helper but not the calling test. It has to come before the loop,
    // because the loop indexes both arrays with the size of the first.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance);
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance);
    }
}

// ---- data and setters ------------------------------------------------------------------------

TEST(RectSetters, RotationIsFoldedKeepingItsSign)
{
    // The fold removes whole turns and keeps the sign. 7 becomes 7 − 6.2831854820251465 =
    // 0.7168145179748535, so the full turn used is the single-precision value of 2π; the double
    // value would give 0.7168146928. A half turn is less than a full one and stays as it is.
    const std::pair<double, double> cases[] = {
        {7, 0.7168145179748535}, {-7, -0.7168145179748535}, {kTwoPi, 0}, {-0.5, -0.5}, {kPi, kPi}};
    for (const auto& [given, stored] : cases) {
        SCOPED_TRACE(given);
        CDRect rect;
        rect.SetRotation(given);
        EXPECT_EQ(rect.GetRotation(), stored);
        // The constructor has to fold exactly as the setter does, so both are held to the same
        // stored value.
        EXPECT_EQ(CDRect({0, 0}, 1, 1, given).GetRotation(), stored);
    }
}

TEST(RectSetters, SetStoresEveryValue)
{
    CDRect rect;
    EXPECT_TRUE(rect.IsEqual(CDRect({0, 0}, 0, 0, 0)));
    rect.Set({-9, -9}, 34, 45, 1);
    EXPECT_EQ(rect.GetOrigin(), CDPoint2D(-9, -9));
    EXPECT_EQ(rect.GetWidth(), 34.0);
    EXPECT_EQ(rect.GetHeight(), 45.0);
    EXPECT_EQ(rect.GetRotation(), 1.0);
    rect.SetOrigin(1, 2);
    rect.SetWidth(3);
    rect.SetHeight(4);
    EXPECT_TRUE(rect.IsEqual(CDRect({1, 2}, 3, 4, 1)));
    // Subtracting a delta moves the centre and leaves the sizes alone: (1, 2) − (1, 1) = (0, 1).
    // The translation after it adds (0.5, −0.5) and gives (0.5, 0.5).
    rect -= CDDelta2D(1, 1);
    EXPECT_EQ(rect.GetOrigin(), CDPoint2D(0, 1));
    rect.Translate(CDDelta2D(0.5, -0.5));
    EXPECT_EQ(rect.GetOrigin(), CDPoint2D(0.5, 0.5));
}

#ifdef NDEBUG
// Compiled only with NDEBUG, where the standard assert does nothing. Constructor and setters then
// store 0 for a negative size, unlike LoadXML, which keeps a negative size as read.
TEST(RectSetters, NegativeSizesBecomeZero)
{
    const CDRect rect({0, 0}, -1, -2, 0);
    EXPECT_EQ(rect.GetWidth(), 0.0);
    EXPECT_EQ(rect.GetHeight(), 0.0);
    CDRect other({0, 0}, 1, 1, 0);
    other.SetWidth(-3);
    other.SetHeight(-4);
    EXPECT_EQ(other.GetWidth(), 0.0);
    EXPECT_EQ(other.GetHeight(), 0.0);
}
#endif

// ---- flattening ------------------------------------------------------------------------------

TEST(RectFlatten, FiveCornerPointsCounterClockwiseFromTopLeft)
{
    // The half sizes are 2 and 1. The walk goes down the left side, along the bottom, up the right
    // side and back along the top, and the fifth point repeats the first to close the outline.
    EXPECT_EQ(Outline(CDRect({0, 0}, 4, 2, 0)),
              CDPoint2DArray({{-2, 1}, {-2, -1}, {2, -1}, {2, 1}, {-2, 1}}));
    EXPECT_EQ(Outline(CDRect({10, 5}, 4, 2, 0)),
              CDPoint2DArray({{8, 6}, {8, 4}, {12, 4}, {12, 6}, {8, 6}}));
}

TEST(RectFlatten, TurnsOnlyBeyondTheThreshold)
{
    // 0.0005 lies below the turning threshold, so the outline must equal the unturned one exactly,
    // not just closely. The angle 0.005 further down lies above it and does move the corners.
    EXPECT_EQ(Outline(CDRect({0, 0}, 4, 2, 0.0005)), Outline(CDRect({0, 0}, 4, 2, 0)));

    // A quarter turn maps a local (x, y) to (−y, x). The top-left corner (−2, 1) becomes (−1, −2),
    // and adding the centre (1, 1) gives (0, −1). The tolerance is wider than the default because
    // the cosine of kHalfPi is not exactly zero.
    const CDPoint2DArray turned = Outline(CDRect({1, 1}, 4, 2, kHalfPi));
    ExpectPointsNear(turned, {{0, -1}, {2, -1}, {2, 3}, {0, 3}, {0, -1}}, 1e-6);
    // Exact equality holds when the closing point is a copy of the first; closing code that
    // computed it by another route could differ in the last bits.
    EXPECT_EQ(turned.back(), turned.front());
    EXPECT_EQ(GetSequenceWinding(turned), 1);

    const CDPoint2DArray slightly = Outline(CDRect({0, 0}, 4, 2, 0.005));
    EXPECT_NE(slightly[0], CDPoint2D(-2, 1));
    // A turn about the centre keeps each corner at half the diagonal, √(2² + 1²) = √5, whatever
    // the angle is.
    EXPECT_NEAR(slightly[0].GetDistance({0, 0}), std::sqrt(5.0), 1e-12);
}

TEST(RectFlatten, TooNarrowGivesNothing)
{
    // The limit of 0.01 applies to each size separately and is inclusive: 0.0099 on either side
    // gives no points, while 0.01 on both still gives all five.
    EXPECT_TRUE(Outline(CDRect({0, 0}, 0.0099, 2, 0)).empty());
    EXPECT_TRUE(Outline(CDRect({0, 0}, 2, 0.0099, 0)).empty());
    EXPECT_EQ(Outline(CDRect({0, 0}, 0.01, 0.01, 0)).size(), 5U);
    CDRect notANumber({0, 0}, 1, 1, 0);
    // Comparisons with NaN are false, so a plain "smaller than the limit" test would let it
    // through. Whatever the setter makes of NaN, the outline has to come out empty.
    notANumber.SetWidth(kNaN);
    EXPECT_TRUE(Outline(notANumber).empty());
}

TEST(RectFlatten, AppendLeavesOutAJoinedStart)
{
    // The last point is 0.0005 off the start corner (−2, 1) in each coordinate, near enough to
    // count as joined. Four of the five points are added, 2 + 4 = 6. The second call starts
    // exactly where the first one ended and adds four more.
    CDPoint2DArray points({{0, 0}, {-2.0005, 1.0005}});
    CDRect({0, 0}, 4, 2, 0).GetPolygon(points, EToleranceKind::Fine, ELengthUnit::Inches, true);
    EXPECT_EQ(points.size(), 6U);
    EXPECT_EQ(points[2], CDPoint2D(-2, -1));
    CDRect({0, 0}, 4, 2, 0).GetPolygon(points, EToleranceKind::Fine, ELengthUnit::Inches, true);
    EXPECT_EQ(points.size(), 10U);
}

// ---- offset outlines -------------------------------------------------------------------------

struct CRectOffsetCase
{
    // The generator lambda of the suite uses this as the test's name, so within one table it must
    // be unique and made of characters that are valid in an identifier.
    std::string name;
    CDRect rect;
    bool inward;
    // The sharp offset moves the sides and keeps square corners; the round one puts arcs around
    // the corners when it goes outward. Going inward, the two simply add up.
    double sharp;
    double round;
    CDPoint2DArray expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const CRectOffsetCase& c, std::ostream* os)
{
    *os << c.name;
}

class RectOffset : public testing::TestWithParam<CRectOffsetCase>
{};

TEST_P(RectOffset, GivesTheCornerPoints)
{
    const CRectOffsetCase& c = GetParam();
    ExpectPointsNear(OffsetOutline(c.rect, c.inward, c.sharp, c.round), c.expected);
}

// Outward by 0.5 the half sizes grow from 2 and 1 to 2.5 and 1.5, and the outline starts at the
// top right instead of the top left. Inward, 0.5 + 0.25 = 0.75 leaves 1.25 and 0.25 and the start
// stays at the top left. Inward by 0.5 + 0.5 = 1 uses up the whole half height, so no points are
// left.
INSTANTIATE_TEST_SUITE_P(
    Sharp, RectOffset,
    testing::Values(
        CRectOffsetCase{"NoOffsetIsTheOutline",
                        CDRect({0, 0}, 4, 2, 0),
                        false,
                        0,
                        0,
                        {{-2, 1}, {-2, -1}, {2, -1}, {2, 1}, {-2, 1}}},
        CRectOffsetCase{"OutwardSharp",
                        CDRect({0, 0}, 4, 2, 0),
                        false,
                        0.5,
                        0,
                        {{2.5, 1.5}, {-2.5, 1.5}, {-2.5, -1.5}, {2.5, -1.5}, {2.5, 1.5}}},
        CRectOffsetCase{
            "InwardSharpAndRound",
            CDRect({0, 0}, 4, 2, 0),
            true,
            0.5,
            0.25,
            {{-1.25, 0.25}, {-1.25, -0.25}, {1.25, -0.25}, {1.25, 0.25}, {-1.25, 0.25}}},
        CRectOffsetCase{"InwardBeyondTheRectangle", CDRect({0, 0}, 4, 2, 0), true, 0.5, 0.5, {}},
        CRectOffsetCase{"OutwardSharpPlaced",
                        CDRect({10, -5}, 4, 2, 0),
                        false,
                        1,
                        0,
                        {{13, -3}, {7, -3}, {7, -7}, {13, -7}, {13, -3}}}),
    [](const testing::TestParamInfo<CRectOffsetCase>& testCase) { return testCase.param.name; });

TEST(RectOffsetRound, QuarterArcsAboutTheCorners)
{
    const CDPoint2DArray points = OffsetOutline(CDRect({0, 0}, 4, 2, 0), false, 0, 1);
    // Each quarter arc of length π/2 gets ⌊(π/2)/0.05 + 0.99⌋ − 1 = 31 interior points at the
    // coarse tolerance: 4 · (2 + 31) points and the closing copy.
    ASSERT_EQ(points.size(), 133U);
    EXPECT_EQ(points.front(), CDPoint2D(3, 1));
    // Each corner owns 33 points, so index 32 ends the first arc and 33 begins the second; the
    // straight top side is the gap between them. The arc ends are compared exactly, which leaves
    // no room for rounding from sines and cosines.
    EXPECT_EQ(points[32], CDPoint2D(2, 2));
    EXPECT_EQ(points[33], CDPoint2D(-2, 2));
    EXPECT_EQ(points[65], CDPoint2D(-3, 1));
    EXPECT_EQ(points[66], CDPoint2D(-3, -1));
    EXPECT_EQ(points[131], CDPoint2D(3, -1));
    EXPECT_EQ(points.back(), points.front());
    EXPECT_EQ(GetSequenceWinding(points), 1);
    EXPECT_TRUE(IsSimplePolygon(points));
    // Every point lies at the offset distance from the rectangle: on a straight side or on a
    // quarter arc about a corner; every chord stays within the tolerance.
    shapechecks::ExpectOnCurve(points, 0.05, [](const CDPoint2D& p) {
        return std::fabs(shapechecks::DistanceToBox(p, 2, 1) - 1.0);
    });
}

struct CRectRoundCase
{
    // These cases carry no expected points. The test derives what must hold from the sizes and
    // offsets, so a new row needs no hand-worked outline.
    std::string name;
    CDRect rect;
    double sharp;
    double round;
    EToleranceKind kind;
    ELengthUnit units;
};

void PrintTo(const CRectRoundCase& c, std::ostream* os)
{
    *os << c.name;
}

class RectOffsetRoundProperty : public testing::TestWithParam<CRectRoundCase>
{};

TEST_P(RectOffsetRoundProperty, LiesAtTheOffsetDistance)
{
    const CRectRoundCase& c = GetParam();
    // The object has to live until the end of the test, since the tolerance is asked for again
    // after the outline is built. The value set on the next line is what the Machine cases use as
    // their step in inches.
    CScopedTestServices services;
    services->curveApproximation = 0.002;
    const CDPoint2DArray points = OffsetOutline(c.rect, false, c.sharp, c.round, c.kind, c.units);
    // Stops the test before front() and back(), which are undefined on an empty array. Five is the
    // size of the smallest closed four-cornered outline.
    ASSERT_GE(points.size(), 5U);
    EXPECT_EQ(points.back(), points.front());
    EXPECT_EQ(GetSequenceWinding(points), 1);
    EXPECT_TRUE(IsSimplePolygon(points));
    // The sharp offset is folded into the box and the round one stays as a distance from it. For
    // the coarse case the half sizes are 2.1 and 1.1, every point lies 0.125 from that box, and
    // the outline starts at (2.225, 1.1).
    const double hw = c.rect.GetWidth() / 2 + c.sharp;
    const double hh = c.rect.GetHeight() / 2 + c.sharp;
    const double tolerance = GetLibraryServices().GetTolerance(c.kind, c.units);
    // Measured in the rectangle's own frame, against the rectangle grown by the sharp offset.
    shapechecks::ExpectOnCurve(points, tolerance, [&](const CDPoint2D& p) {
        const CDPoint2D local = shapechecks::ToFrame(p, c.rect.GetOrigin(), c.rect.GetRotation());
        return std::fabs(shapechecks::DistanceToBox(local, hw, hh) - c.round);
    });
    // The outline starts at the upper end of the moved right edge.
    const CDPoint2D start =
        shapechecks::ToFrame(points.front(), c.rect.GetOrigin(), c.rect.GetRotation());
    EXPECT_NEAR(start.x, hw + c.round, 1e-9);
    EXPECT_NEAR(start.y, hh, 1e-9);
}

// The rows cover the three tolerance kinds, both units and turned rectangles. In the last one the
// round offset of 2 is larger than the rectangle itself, so the arcs, about 12.6 long in total,
// outweigh the four sides of length 1.
INSTANTIATE_TEST_SUITE_P(
    Tools, RectOffsetRoundProperty,
    testing::Values(CRectRoundCase{"CoarseInches", CDRect({0, 0}, 4, 2, 0), 0.1, 0.125,
                                   EToleranceKind::Coarse, ELengthUnit::Inches},
                    CRectRoundCase{"FineTurnedAndPlaced", CDRect({5, -3}, 3, 1, 0.7), 0, 0.25,
                                   EToleranceKind::Fine, ELengthUnit::Inches},
                    CRectRoundCase{"MachineMillimetres", CDRect({100, 50}, 80, 40, -2.5), 1, 3,
                                   EToleranceKind::Machine, ELengthUnit::Millimetres},
                    CRectRoundCase{"MachineBigTool", CDRect({0, 0}, 1, 1, kHalfPi), 0, 2,
                                   EToleranceKind::Machine, ELengthUnit::Inches}),
    [](const testing::TestParamInfo<CRectRoundCase>& testCase) { return testCase.param.name; });

TEST(RectOffsetRound, ZeroSizedRectangleGivesACircleWithoutRepeatedPoints)
{
    // A rectangle this small has no outline of its own, but a round offset around it does. All
    // four arcs share the centre (1, 1), so each ends where the next begins, and the doubled
    // points have to be left out for the polygon to stay simple.
    const CDPoint2DArray points = OffsetOutline(CDRect({1, 1}, 0, 0, 0), false, 0, 0.5);
    ASSERT_GT(points.size(), 8U);
    EXPECT_EQ(points.back(), points.front());
    EXPECT_TRUE(IsSimplePolygon(points));
    shapechecks::ExpectOnCurve(points, 0.05, [](const CDPoint2D& p) {
        return std::fabs(p.GetDistance({1, 1}) - 0.5);
    });
}

TEST(RectOffsetRound, HugeOffsetStaysBounded)
{
    const CDPoint2DArray points = OffsetOutline(CDRect({0, 0}, 4, 2, 0), false, 0, 1e9);
    // At steps of 0.05 a quarter arc of radius 1e9 would need about 3.1e10 steps, so the count is
    // capped for each quarter. The 9 leaves room for the arc ends and the closing point.
    EXPECT_LE(points.size(), 4 * static_cast<std::size_t>(MAX_OUTLINE_STEPS_PER_QUARTER) + 9);
    EXPECT_EQ(points.back(), points.front());
    // NaN has to be caught before a step count is made from it, since converting NaN to an integer
    // is undefined in C++.
    EXPECT_TRUE(OffsetOutline(CDRect({0, 0}, 4, 2, 0), false, 0, kNaN).empty());
}

TEST(RectOffsetRound, AppendLeavesOutAJoinedStart)
{
    // The existing point is 0.0005 away from the first offset corner (2.5, 1.5), so that corner is
    // skipped and four points follow it: 1 + 4 = 5.
    CDPoint2DArray points({{2.5, 1.5005}});
    CDRect({0, 0}, 4, 2, 0)
        .GetOffsetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, false, 0.5, 0, true);
    EXPECT_EQ(points.size(), 5U);
    EXPECT_EQ(points[1], CDPoint2D(-2.5, 1.5));
}

#ifdef NDEBUG
TEST(RectOffsetRound, NegativeOffsetsCountAsZero)
{
    // With both offsets counted as zero the result is the plain outline, including its start at
    // the top left, where an outward sharp offset would start at the top right.
    EXPECT_EQ(OffsetOutline(CDRect({0, 0}, 4, 2, 0), false, -1, -1),
              Outline(CDRect({0, 0}, 4, 2, 0)));
}
#endif

// ---- splines ---------------------------------------------------------------------------------

TEST(RectSplines, FourStraightSegmentsRoundTheCorners)
{
    std::vector<CDCubicSpline> splines;
    CDRect({0, 0}, 6, 3, 0).ToCubicSplines(splines);
    ASSERT_EQ(splines.size(), 4U);
    const CDPoint2D corners[] = {{-3, 1.5}, {-3, -1.5}, {3, -1.5}, {3, 1.5}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto p = splines[i].GetPoints();
        const CDPoint2D& from = corners[i];
        const CDPoint2D& to = corners[(i + 1) % 4];
        EXPECT_EQ(p[0], from);
        EXPECT_EQ(p[3], to);
        // A cubic whose inner control points sit at the thirds of its chord is a straight line run
        // at constant speed. For the left side from (−3, 1.5) to (−3, −1.5) they are (−3, 0.5) and
        // (−3, −0.5).
        EXPECT_TRUE(p[1].IsNear(from + (to - from) * (1.0 / 3.0), 1e-12));
        EXPECT_TRUE(p[2].IsNear(from + (to - from) * (2.0 / 3.0), 1e-12));
        // Indexes 0 and 3 are the two end points. Both must be marked as not smooth, because
        // neighbouring sides meet at a right angle.
        EXPECT_FALSE(splines[i].IsSmoothAt(0));
        EXPECT_FALSE(splines[i].IsSmoothAt(3));
    }

    std::vector<CDCubicSpline> turned;
    CDRect({0, 0}, 6, 3, kHalfPi).ToCubicSplines(turned);
    EXPECT_TRUE(turned[0].GetPoints()[0].IsNear({-1.5, -3}, 1e-6));
}

// ---- placement and bounds --------------------------------------------------------------------

TEST(RectPlacement, MirrorAdjustsTheRotation)
{
    CDRect rect({1, 2}, 4, 2, 0);
    // Mirroring at a vertical line turns the direction a into π − a, so 0 becomes exactly kPi, and
    // the centre goes from x = 1 to −1. At a horizontal line, as further down, the direction just
    // changes sign.
    rect.Mirror(EMirrorAxis::Vertical, CDPoint2D(0, 0));
    EXPECT_EQ(rect.GetOrigin(), CDPoint2D(-1, 2));
    EXPECT_EQ(rect.GetRotation(), kPi);
    // A half turn is recognised: the box is the unturned one, without rounding noise.
    EXPECT_EQ(rect.GetAxisAlignedRect(), CDAxisAlignedRect(CDPoint2D(-1, 2), 4, 2));

    CDRect other({1, 2}, 4, 2, 0.5);
    other.Mirror(EMirrorAxis::Horizontal, CDPoint2D(0, 1));
    EXPECT_EQ(other.GetOrigin(), CDPoint2D(1, 0));
    EXPECT_EQ(other.GetRotation(), -0.5);
}

TEST(RectPlacement, RotateTurnsTheCentreAndTheDirection)
{
    CDRect rect({1, 0}, 4, 2, 0.25);
    // The centre is turned about the matrix's fixed point, (1, 0) to (0, 1), and the same angle is
    // added to the rectangle's own rotation. The sizes are compared exactly, so they must not be
    // measured again from turned corners.
    rect.Rotate(RotationMatrix(kHalfPi, CDPoint2D(0, 0)));
    EXPECT_TRUE(rect.GetOrigin().IsNear({0, 1}, 1e-7));
    EXPECT_NEAR(rect.GetRotation(), 0.25 + kHalfPi, 1e-7);
    EXPECT_EQ(rect.GetWidth(), 4.0);
    EXPECT_EQ(rect.GetHeight(), 2.0);
}

struct CRectTransformCase
{
    std::string name;
    CDRect rect;
    CMatrix3DSlow m;
    CDRect expected;
    // Zero demands exact results, which the scale case can give because it involves whole numbers
    // only. The turned cases need room for rounding.
    double tolerance;
};

void PrintTo(const CRectTransformCase& c, std::ostream* os)
{
    *os << c.name;
}

class RectTransform : public testing::TestWithParam<CRectTransformCase>
{};

TEST_P(RectTransform, ReMeasuresThroughThreeCorners)
{
    const CRectTransformCase& c = GetParam();
    CDRect rect = c.rect;
    rect.Transform(c.m);
    EXPECT_NEAR(rect.GetOrigin().x, c.expected.GetOrigin().x, c.tolerance);
    EXPECT_NEAR(rect.GetOrigin().y, c.expected.GetOrigin().y, c.tolerance);
    EXPECT_NEAR(rect.GetWidth(), c.expected.GetWidth(), c.tolerance);
    EXPECT_NEAR(rect.GetHeight(), c.expected.GetHeight(), c.tolerance);
    EXPECT_NEAR(rect.GetRotation(), c.expected.GetRotation(), c.tolerance);
}

CMatrix3DSlow Shear()
{
    CMatrix3DSlow m;
    // The first index is the source coordinate and the second the target. The corners (−1, −1),
    // (1, −1) and (1, 1) map to (−2, −1), (0, −1) and (2, 1): the bottom edge keeps length 2, the
    // right edge becomes √(2² + 2²) = √8, and the centre stays at (0, 0).
    m.m[1][0] = 1.0;  // x' = x + y
    return m;
}

INSTANTIATE_TEST_SUITE_P(
    Matrices, RectTransform,
    testing::Values(
        CRectTransformCase{"Scale", CDRect({1, 1}, 4, 2, 0),
                           ScaleMatrix2D(CDScale2D(2, 3), CDPoint2D(0, 0)), CDRect({2, 3}, 8, 6, 0),
                           0},
        CRectTransformCase{"Identity", CDRect({1, 1}, 4, 2, 0.5), CMatrix3DSlow(),
                           CDRect({1, 1}, 4, 2, 0.5), 1e-12},
        CRectTransformCase{"QuarterTurn", CDRect({0, 0}, 4, 2, 0),
                           RotationMatrix(kHalfPi, CDPoint2D(0, 0)), CDRect({0, 0}, 4, 2, kHalfPi),
                           1e-6},
        // The sheared rectangle is the one spanned by the mapped bottom and right edges.
        CRectTransformCase{"Shear", CDRect({0, 0}, 2, 2, 0), Shear(),
                           CDRect({0, 0}, 2, std::sqrt(8.0), 0), 1e-12}),
    [](const testing::TestParamInfo<CRectTransformCase>& testCase) { return testCase.param.name; });

TEST(RectPlacement, ReflectionGivesAHalfTurnUnfolded)
{
    // The mapped bottom edge points to the left, which is a half turn. Transform stores it as −kPi
    // where Mirror gives +kPi; the direction is the same, but IsEqual would tell the two apart.
    // The bounds have to recognise both signs.
    CDRect rect({1, 1}, 4, 2, 0);
    rect.Transform(ScaleMatrix2D(CDScale2D(-1, 1), CDPoint2D(0, 0)));
    EXPECT_EQ(rect.GetRotation(), -kPi);
    EXPECT_EQ(rect.GetOrigin(), CDPoint2D(-1, 1));
    EXPECT_EQ(rect.GetAxisAlignedRect(), CDAxisAlignedRect(CDPoint2D(-1, 1), 4, 2));
}

TEST(RectBounds, QuarterTurnsAndOthers)
{
    // A quarter turn in either direction swaps width and height, and the exact comparison shows
    // that the box is not built from rounded corner positions.
    EXPECT_EQ(CDRect({1, 1}, 4, 2, kHalfPi).GetAxisAlignedRect(),
              CDAxisAlignedRect(CDPoint2D(1, 1), 2, 4));
    EXPECT_EQ(CDRect({1, 1}, 4, 2, -kHalfPi).GetAxisAlignedRect(),
              CDAxisAlignedRect(CDPoint2D(1, 1), 2, 4));

    // A turn of 45° has the box of the turned corners.
    const CDAxisAlignedRect box = CDRect({0, 0}, 2, 2, kPi / 4).GetAxisAlignedRect();
    EXPECT_NEAR(box.GetWidth(), 2 * std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(box.GetHeight(), 2 * std::sqrt(2.0), 1e-6);

    CDPoint2DArray corners;
    CDRect({0, 0}, 4, 2, 0).GetBoundingRect().GetCorners(corners);
    EXPECT_EQ(corners, CDPoint2DArray({{-2, 1}, {-2, -1}, {2, -1}, {2, 1}}));
    // The same array is passed again, so GetCorners has to replace its contents. After a quarter
    // turn the corners start at the top left of the swapped box, (−1, 2), and not at the turned
    // first corner (−1, −2). At 0.3 the bounding rectangle turns with the shape and matches its
    // outline.
    CDRect({0, 0}, 4, 2, kHalfPi).GetBoundingRect().GetCorners(corners);
    EXPECT_EQ(corners, CDPoint2DArray({{-1, 2}, {-1, -2}, {1, -2}, {1, 2}}));
    CDPoint2DArray turned = Outline(CDRect({0, 0}, 4, 2, 0.3));
    turned.pop_back();
    CDRect({0, 0}, 4, 2, 0.3).GetBoundingRect().GetCorners(corners);
    ExpectPointsNear(corners, turned);
}

// ---- hit test, comparison, copies ------------------------------------------------------------

TEST(RectHitTest, InsideOrOnTheBorderInTheOwnFrame)
{
    const CDRect rect({1, 1}, 4, 2, 0);
    EXPECT_TRUE(rect.HitTest({1, 1}));
    EXPECT_TRUE(rect.HitTest({3, 2}));  // a corner
    EXPECT_TRUE(rect.HitTest({-1, 0}));
    EXPECT_FALSE(rect.HitTest({3.0001, 1}));
    EXPECT_FALSE(rect.HitTest({1, 2.0001}));

    // Turns up to 0.01 are ignored by the hit test, though outlines turn from 0.001.
    const CDRect slightly({0, 0}, 4, 2, 0.005);
    // If the turn were applied, (2, 1) would land near (2.005, 0.99) in the rectangle's own frame
    // and be outside.
    EXPECT_TRUE(slightly.HitTest({2, 1}));
    const CDRect turned({0, 0}, 4, 2, kHalfPi);
    // Points are turned back before the test: (0.9, 1.9) becomes (1.9, −0.9), within the half
    // sizes 2 and 1, while (1.9, 0.9) becomes (0.9, −1.9), which is too far down.
    EXPECT_TRUE(turned.HitTest({0.9, 1.9}));
    EXPECT_FALSE(turned.HitTest({1.9, 0.9}));
}

TEST(RectCompare, DerivedShapesCompareEqualFromTheRectanglesSide)
{
    const CDRect rect({1, 2}, 3, 4, 0.5);
    const CDEllipse ellipse({1, 2}, 3, 4, 0.5);
    EXPECT_TRUE(rect.IsEqual(rect));
    // The rectangle compares just its own data and accepts a derived shape, while the ellipse
    // insists on another ellipse. Equality is therefore not symmetric, and the order of the
    // operands matters.
    EXPECT_TRUE(rect.IsEqual(ellipse));
    EXPECT_FALSE(ellipse.IsEqual(rect));
    EXPECT_FALSE(rect.IsEqual(CDRect({1, 2}, 3, 4, 0.5 + 1e-15)));
    EXPECT_FALSE(rect.IsEqual(CDCircle({1, 2}, 3)));

    CDRect copy;
    // Copying from a shape that is not a rectangle changes nothing, so the target stays at its
    // defaults. The ellipse copied next does count as a rectangle.
    copy.Copy(CDCircle({1, 2}, 3));
    EXPECT_TRUE(copy.IsEqual(CDRect()));
    copy.Copy(ellipse);
    EXPECT_TRUE(copy.IsEqual(rect));
    // The cast picks the constructor that takes the common base. Without it the ellipse would bind
    // to the rectangle's copy constructor, and this path would go untested.
    EXPECT_TRUE(CDRect(static_cast<const CDPrimative2D&>(ellipse)).IsEqual(rect));
    EXPECT_TRUE(CDRect(CDCircle({1, 2}, 3)).IsEqual(CDRect()));

    const std::unique_ptr<CDPrimative2D> clone = rect.Clone();
    ASSERT_NE(dynamic_cast<CDRect*>(clone.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CDEllipse*>(clone.get()), nullptr);
    EXPECT_TRUE(clone->IsEqual(rect));
}

// ---- drawing ---------------------------------------------------------------------------------

TEST(RectDraw, ClosedPolylineRoundedToPixels)
{
    CRecordingCanvas canvas;
    const CCanvasPen pen{0xff00ff00, 1.0f, ECanvasDash::Dash};
    EXPECT_TRUE(CDRect({10.5, -10.5}, 4, 2, 0).Draw(&canvas, pen, CMatrix3DSlow()));
    ASSERT_EQ(canvas.calls.size(), 1U);
    const CCanvasCall& call = canvas.calls.front();
    EXPECT_EQ(call.kind, CCanvasCall::EKind::Lines);
    EXPECT_EQ(call.pen, pen);
    // Half-way coordinates round away from zero: 8.5 to 9, −9.5 to −10, −11.5 to −12.
    EXPECT_EQ(call.points,
              (std::vector<CCanvasPoint>{{9, -10}, {9, -12}, {13, -12}, {13, -10}, {9, -10}}));
}

TEST(RectDraw, TurnsFirstThenMapsThroughTheView)
{
    CMatrix3DSlow view = ScaleMatrix2D(CDScale2D(10, -10), CDPoint2D(0, 0));
    // The offset has to apply after the scale: (0, −1) becomes (0, 10) and then (100, 110). The
    // other way round it would end at (1000, −990).
    view.Multiply(TranslationMatrix2D(CDDelta2D(100, 100)), 0);
    CRecordingCanvas canvas;
    EXPECT_TRUE(CDRect({1, 1}, 4, 2, kHalfPi).Draw(&canvas, CCanvasPen{}, view));
    ASSERT_EQ(canvas.calls.size(), 1U);
    // The turned corners (0, −1), (2, −1), (2, 3), (0, 3) in pixels.
    EXPECT_EQ(
        canvas.calls.front().points,
        (std::vector<CCanvasPoint>{{100, 110}, {120, 110}, {120, 70}, {100, 70}, {100, 110}}));

    CRecordingCanvas unturned;
    EXPECT_TRUE(CDRect({1, 1}, 4, 2, 0.0005).Draw(&unturned, CCanvasPen{}, view));
    EXPECT_EQ(unturned.calls.front().points.front(), (CCanvasPoint{90, 80}));
}

TEST(RectDraw, TooNarrowDrawsNothingAndFailuresArePassedOn)
{
    CRecordingCanvas canvas;
    // Having nothing to draw counts as success. False is kept for a canvas that refuses a call, as
    // the end of the test shows.
    EXPECT_TRUE(CDRect({0, 0}, 0.0099, 1, 0).Draw(&canvas, CCanvasPen{}, CMatrix3DSlow()));
    EXPECT_TRUE(CDRect({0, 0}, 1, 0.0099, 0).Draw(&canvas, CCanvasPen{}, CMatrix3DSlow()));
    EXPECT_TRUE(canvas.calls.empty());
    canvas.answer = false;
    EXPECT_FALSE(CDRect({0, 0}, 1, 1, 0).Draw(&canvas, CCanvasPen{}, CMatrix3DSlow()));
}

// ---- persistence -----------------------------------------------------------------------------

TEST(RectXml, WritesTheElementByteForByte)
{
    CXmlMarkup xml;
    ASSERT_TRUE(xml.AddElement("Root"));
    ASSERT_TRUE(xml.EnterElement());
    const CResultWMessages saved = CDRect({0.1, -2}, 4, 2.5, -0.5).SaveXML(xml);
    EXPECT_EQ(saved, CResult::OK);
    EXPECT_FALSE(saved.HasMessages());
    // The expected text goes through the same markup class, so both sides get the same layout and
    // the literal need not contain it. The value 0.1 is written with 17 significant digits, enough
    // to read any double back unchanged.
    CXmlMarkup expected;
    ASSERT_TRUE(expected.SetDocument(
        "<Root><CDRectData Version=\"1\"><Width>4</Width><Height>2.5</Height>"
        "<Rotation>-0.5</Rotation><Origin><CDPoint2DData Version=\"1\">"
        "<X>0.10000000000000001</X><Y>-2</Y></CDPoint2DData></Origin></CDRectData></Root>"));
    EXPECT_EQ(xml.GetDocument(), expected.GetDocument());
}

TEST(RectXml, SavedRectanglesReadBackInOrder)
{
    CDRect first({1e-7, -25.4}, 0.1, 987654.32109876543, 0.7168145179748535);
    CDRect second({-3, 3}, 2, 4, 0);
    // Values that only a transform stores: an unfolded angle.
    second.Transform(ScaleMatrix2D(CDScale2D(-1, 1), CDPoint2D(0, 0)));
    CXmlMarkup xml;
    ASSERT_TRUE(xml.AddElement("Root"));
    ASSERT_TRUE(xml.EnterElement());
    EXPECT_EQ(first.SaveXML(xml), CResult::OK);
    EXPECT_EQ(second.SaveXML(xml), CResult::OK);
    ASSERT_TRUE(xml.LeaveElement());
    // Goes back before the first child of Root. Each LoadXML then moves on to the next element,
    // which is why the loop needs no search of its own.
    xml.ResetChildPosition();
    for (const CDRect* source : {&first, &second}) {
        // The start values differ from those of both sources, so a field that is not read makes
        // the exact comparison fail.
        CDRect read({9, 9}, 9, 9, 0);
        EXPECT_EQ(read.LoadXML(xml), CResult::OK);
        EXPECT_TRUE(read.IsEqual(*source));
    }
    CXmlMarkup broken;
    CDRect notANumber;
    notANumber.SetRotation(kNaN);
    EXPECT_EQ(notANumber.SaveXML(broken), CResult::Error);
}

struct CRectReadCase
{
    std::string name;
    std::string body;
    std::vector<double> expected;  // x, y, width, height, rotation; read into 7, 7, 8, 8, 1
    int state;
    // The messages of values that cannot be read; none for everything else.
    std::vector<std::string> errors = {};
};

void PrintTo(const CRectReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class RectRead : public testing::TestWithParam<CRectReadCase>
{};

TEST_P(RectRead, ReadsWhatItCanAndNamesWhatItCannot)
{
    const CRectReadCase& c = GetParam();
    CXmlMarkup xml;
    ASSERT_TRUE(xml.SetDocument("<Root>" + c.body + "</Root>"));
    // Makes Root the current element, because LoadXML looks for its element among the children of
    // the current one.
    ASSERT_TRUE(xml.FindElement("Root"));
    CDRect rect({7, 7}, 8, 8, 1);
    const CResultWMessages result = rect.LoadXML(xml);
    EXPECT_EQ(result.GetState(), c.state);
    EXPECT_TRUE(result.GetWarnings().empty());
    EXPECT_EQ(result.GetErrors(), c.errors);
    EXPECT_EQ((std::vector<double>{rect.GetOrigin().x, rect.GetOrigin().y, rect.GetWidth(),
                                   rect.GetHeight(), rect.GetRotation()}),
              c.expected);
}

const std::string kOrigin = "<Origin><CDPoint2DData><X>1</X><Y>2</Y></CDPoint2DData></Origin>";

// A missing or unreadable field sets the Error state, but reading goes on: without a height the
// old 8 stays and the other values are taken. Missing elements add no message; a value that is
// there but is not a finite number does.
INSTANTIATE_TEST_SUITE_P(
    Files, RectRead,
    testing::Values(
        CRectReadCase{"Complete",
                      "<CDRectData Version='1'><Width>3</Width><Height>4</Height>"
                      "<Rotation>0.5</Rotation>" +
                          kOrigin + "</CDRectData>",
                      {1, 2, 3, 4, 0.5},
                      CResult::OK},
        CRectReadCase{"FieldsInAnyOrder",
                      "<CDRectData>" + kOrigin +
                          "<Rotation>0.5</Rotation><Height>4</Height><Width>3</Width></CDRectData>",
                      {1, 2, 3, 4, 0.5},
                      CResult::OK},
        CRectReadCase{"WithoutHeightKeepsIt",
                      "<CDRectData><Width>3</Width><Rotation>0.5</Rotation>" + kOrigin +
                          "</CDRectData>",
                      {1, 2, 3, 8, 0.5},
                      CResult::Error},
        CRectReadCase{"WithoutOriginKeepsIt",
                      "<CDRectData><Width>3</Width><Height>4</Height><Rotation>0.5</Rotation>"
                      "</CDRectData>",
                      {7, 7, 3, 4, 0.5},
                      CResult::Error},
        // Values from a file are stored as read: no clamping, no folding.
        CRectReadCase{"StoresValuesAsRead",
                      "<CDRectData><Width>-3</Width><Height>4</Height><Rotation>20</Rotation>" +
                          kOrigin + "</CDRectData>",
                      {1, 2, -3, 4, 20},
                      CResult::OK},
        CRectReadCase{"UnreadableWidthKeepsIt",
                      "<CDRectData><Width>inf</Width><Height>4</Height><Rotation>0.5</Rotation>" +
                          kOrigin + "</CDRectData>",
                      {1, 2, 8, 4, 0.5},
                      CResult::Error,
                      {"CDRectData Width: \"inf\" is not a number."}},
        CRectReadCase{
            "MissingElementReadsNothing", "<CDEllipseData/>", {7, 7, 8, 8, 1}, CResult::Error}),
    [](const testing::TestParamInfo<CRectReadCase>& testCase) { return testCase.param.name; });

TEST(RectXml, NegativeSizesFromAFileNeitherDrawNorFlatten)
{
    CXmlMarkup xml;
    ASSERT_TRUE(xml.SetDocument("<Root><CDRectData><Width>-3</Width><Height>4</Height>"
                                "<Rotation>0</Rotation>" +
                                kOrigin + "</CDRectData></Root>"));
    ASSERT_TRUE(xml.FindElement("Root"));
    CDRect rect;
    EXPECT_EQ(rect.LoadXML(xml), CResult::OK);
    // Loading accepted the width of −3, so each user of the data has to cope with it. Outline,
    // offset and drawing treat it like a width that is too narrow, and even the centre point is
    // not a hit.
    EXPECT_TRUE(Outline(rect).empty());
    EXPECT_TRUE(OffsetOutline(rect, true, 0.1, 0.1).empty());
    EXPECT_FALSE(rect.HitTest({1, 2}));
    CRecordingCanvas canvas;
    EXPECT_TRUE(rect.Draw(&canvas, CCanvasPen{}, CMatrix3DSlow()));
    EXPECT_TRUE(canvas.calls.empty());
}

}  // namespace
