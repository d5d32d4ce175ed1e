/*
 * Checks the rounded rectangle in two ways: against a separate distance model written here, and
 * against simpler shapes it must turn into, namely the plain rectangle, the oval and the circle.
 * One shared shape, 4 by 2 with rounding 0.5, supplies many of the worked numbers. The tests go
 * from flattening through splines, drawing, hit tests and offsets to copying, comparison and XML.
 * A recurring theme is the difference between the stored rounding and the effective one, which is
 * limited by the half sizes.
 */
#include "core/constants.h"
#include "core/xmlmarkup.h"
#include "curvesampling.h"
#include "geometry/circle.h"
#include "geometry/cubicspline.h"
#include "geometry/matrix3dslow.h"
#include "geometry/oval.h"
#include "geometry/rectrounded.h"
#include "geometry/shapeoutline.h"
#include "support/recordingcanvas.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

void ExpectNear(const CDPoint2D& p, const CDPoint2D& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.x, expected.x, tolerance);
    EXPECT_NEAR(p.y, expected.y, tolerance);
}

// The smooth flags are compared on their own, so that two splines with equal points but different
// flags do not pass unnoticed. The size check has to come first because the loop indexes both
// vectors.
void ExpectSameSplines(const std::vector<CDCubicSpline>& a, const std::vector<CDCubicSpline>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_TRUE(a[i].IsEqual(b[i])) << "spline " << i;
        EXPECT_EQ(a[i].IsSmoothAt(0), b[i].IsSmoothAt(0));
        EXPECT_EQ(a[i].IsSmoothAt(3), b[i].IsSmoothAt(3));
    }
}

// ---- an independent model of the outline ---------------------------------------------------

// A rounded rectangle is the rectangle of its corner centres grown by the rounding r: its
// outline is where the distance to that inner rectangle equals r.
double OutlineDistance(const CDRectRounded& shape, const CDPoint2D& p, double grow = 0.0)
{
    // The effective value is needed here: with a stored rounding above the half sizes the inner
    // rectangle would get negative half sizes and the model would no longer hold.
    const double r = shape.GetEffectiveRounding();
    // Turns up to CDRect::ROTATION_THRESHOLD are not applied to outlines.
    const double turn =
        std::fabs(shape.GetRotation()) > CDRect::ROTATION_THRESHOLD ? shape.GetRotation() : 0.0;
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    // Moves the point to the shape's centre and then turns it back by the rotation, so that the
    // rest works on an upright shape.
    const CDPoint2D d = p - shape.GetOrigin();
    const double x = d.x * c + d.y * s;
    const double y = -d.x * s + d.y * c;
    // Clamping at zero makes the distance count outside the inner rectangle only. For the shared
    // shape that rectangle has half sizes 1.5 and 0.5; the point (2, 0.5) gives dx = 0.5 and dy =
    // 0, and 0.5 − 0.5 = 0 puts it on the outline.
    const double dx = std::max(std::fabs(x) - (shape.GetWidth() / 2.0 - r), 0.0);
    const double dy = std::max(std::fabs(y) - (shape.GetHeight() / 2.0 - r), 0.0);
    // A negative grow describes an inward offset and must stay smaller than the rounding in size,
    // since r + grow is the new corner radius.
    return std::fabs(std::hypot(dx, dy) - (r + grow));
}

// The largest deviation over the points and the middles of their edges.
double OutlineDeviation(const CDPoint2DArray& points, const CDRectRounded& shape, double grow = 0.0)
{
    double worst = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        worst = std::max(worst, OutlineDistance(shape, points[i], grow));
        // The last point has no edge after it. The middles matter because a chord across an arc is
        // furthest from it there. An empty array yields 0 and would look perfect, so callers have
        // to check for points separately.
        if (i + 1 < points.size())
            worst =
                std::max(worst, OutlineDistance(shape, (points[i] + points[i + 1]) * 0.5, grow));
    }
    return worst;
}

// Shared by the tests below and constant. Its corner centres are at (±1.5, ±0.5), and each quarter
// arc is 0.5 · π/2 ≈ 0.785 long.
const CDRectRounded kShape({0, 0}, 4, 2, 0.5, 0);

// ---- flattening ----------------------------------------------------------------------------

struct CCountCase
{
    std::string name;
    EToleranceKind toleranceKind;
    ELengthUnit units;
    std::size_t points;
};

// The count suite is instantiated without a name generator, so its tests are numbered and this
// output is what identifies the row.
void PrintTo(const CCountCase& c, std::ostream* os)
{
    *os << c.name;
}

class RectRoundedCounts : public testing::TestWithParam<CCountCase>
{};

// A quarter arc of radius r takes ⌊r·π/2 / step + 0.99⌋ steps; 4(k + 1) + 1 points.
TEST_P(RectRoundedCounts, CornerStepsFollowTheTolerance)
{
    const CCountCase& c = GetParam();
    CScopedTestServices services;
    // The Machine kind takes this value as its step, which the MachineInches row depends on.
    // Coarse and Fine use 0.05 and 0.01 inches instead.
    services->curveApproximation = 0.001;  // inches
    CDPoint2DArray points;
    kShape.GetPolygon(points, c.toleranceKind, c.units, false);
    EXPECT_EQ(points.size(), c.points);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.back(), points.front());
}

// With an arc of 0.7854: 15.71 + 0.99 gives 16 steps and 17 points a corner for coarse, 78.54 +
// 0.99 gives 79 and 80 for fine, and 785.40 + 0.99 gives 786 and 787 for machine. The last 1 in
// each row is the closing copy.
INSTANTIATE_TEST_SUITE_P(Table, RectRoundedCounts,
                         testing::Values(CCountCase{"CoarseInches", EToleranceKind::Coarse,
                                                    ELengthUnit::Inches, 4 * 17 + 1},
                                         CCountCase{"FineInches", EToleranceKind::Fine,
                                                    ELengthUnit::Inches, 4 * 80 + 1},
                                         CCountCase{"MachineInches", EToleranceKind::Machine,
                                                    ELengthUnit::Inches, 4 * 787 + 1},
                                         // 1.27 mm steps on a 0.5 mm rounding: one step.
                                         CCountCase{"CoarseMillimetres", EToleranceKind::Coarse,
                                                    ELengthUnit::Millimetres, 4 * 2 + 1}));

TEST(RectRoundedPolygon, StartsOnTheRightSideAndRunsCounterClockwise)
{
    CDPoint2DArray points;
    CDRectRounded({1, 2}, 4, 2, 0.5, 0)
        .GetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    ASSERT_EQ(points.size(), 69U);
    // The first point is the upper end of the right side: x = 1 + 2 and y = 2 + (1 − 0.5). The
    // first arc takes indexes 0 to 16, so the step from 16 to 17 is the whole top side.
    EXPECT_EQ(points.front(), CDPoint2D(3, 2.5));
    ExpectNear(points[16], {2.5, 3});   // the end of the first corner
    ExpectNear(points[17], {-0.5, 3});  // across the top side
    EXPECT_EQ(points.back(), points.front());
    EXPECT_EQ(GetSequenceWinding(points), 1);
}

TEST(RectRoundedPolygon, FlattenedPointsLieOnTheTrueOutline)
{
    CScopedTestServices services;
    services->curveApproximation = 0.002;
    // The third shape asks for a rounding of 7 but is 1 high, so 0.5 is used. The fourth has a
    // rounding equal to both half sizes, which makes its sides vanish and leaves a circle.
    const CDRectRounded shapes[] = {
        kShape, CDRectRounded({1, -2}, 3, 5, 0.8, 0.7), CDRectRounded({-3, 4}, 10, 1, 7, -2.5),
        CDRectRounded({0, 0}, 2, 2, 1, 0.3), CDRectRounded({5, 5}, 100, 40, 12, 1)};
    for (const CDRectRounded& shape : shapes) {
        for (const EToleranceKind kind : kAllToleranceKinds) {
            SCOPED_TRACE(testing::Message() << shape.GetWidth() << " x " << shape.GetHeight()
                                            << " kind " << static_cast<int>(kind));
            CDPoint2DArray points;
            shape.GetPolygon(points, kind, ELengthUnit::Inches, false);
            EXPECT_EQ(GetSequenceWinding(points), 1);
            // Chords of a step s on radius r leave the arc by at most s²/(8r), far within s.
            const double step = kind == EToleranceKind::Coarse ? 0.05
                                : kind == EToleranceKind::Fine ? 0.01
                                                               : 0.002;
            // The bound is generous: with radius 0.5 and step 0.05 the true deviation is at most
            // 0.0025 / 4 = 0.000625. It catches misplaced arcs rather than small losses of
            // accuracy.
            EXPECT_LE(OutlineDeviation(points, shape), step);
        }
    }
}

TEST(RectRoundedPolygon, AppendSkipsAJoinedStart)
{
    // The last point is 0.0005 from the start (2, 0.5) and counts as joined, so 68 of the 69
    // points are added.
    CDPoint2DArray points{{0, 0}, {2, 0.5005}};
    kShape.GetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, true);
    EXPECT_EQ(points.size(), 2U + 68U);
}

TEST(RectRoundedPolygon, BrokenSizesAndTolerancesStayBounded)
{
    CScopedTestServices services;
    // A Machine step of zero makes the division for the step count run to infinity, so the cap for
    // each quarter is all that limits the output.
    services->curveApproximation = 0.0;
    CDPoint2DArray huge;
    CDRectRounded({0, 0}, 4e12, 2e12, 5e11, 0)
        .GetPolygon(huge, EToleranceKind::Machine, ELengthUnit::Inches, false);
    EXPECT_LE(huge.size(), 4U * (MAX_OUTLINE_STEPS_PER_QUARTER + 1U) + 1U);
    // The lower bound shows that the cap was really reached; the upper one alone would also pass
    // for an outline that is empty or much too coarse.
    EXPECT_GT(huge.size(), 4U * MAX_OUTLINE_STEPS_PER_QUARTER);

    // An infinite width still leaves a finite effective rounding of 0.5. Only the number of points
    // is checked, because the coordinates cannot be meaningful here.
    CDPoint2DArray endless;
    CDRectRounded({0, 0}, std::numeric_limits<double>::infinity(), 2, 0.5, 0)
        .GetPolygon(endless, EToleranceKind::Machine, ELengthUnit::Inches, false);
    EXPECT_LE(endless.size(), 4U * (MAX_OUTLINE_STEPS_PER_QUARTER + 1U) + 1U);
}

// ---- splines -------------------------------------------------------------------------------

TEST(RectRoundedSplines, EightSegmentsFromTheRightSide)
{
    std::vector<CDCubicSpline> splines;
    kShape.ToCubicSplines(splines);
    ASSERT_EQ(splines.size(), 8U);
    const auto& first = splines[0].GetPoints();
    ExpectNear(first[0], {2, 0.5});
    // The control points of a quarter circle lie 0.55228475 of the radius from its ends: 0.5 ·
    // 0.55228475 = 0.276142375, added to the arc's start at y = 0.5.
    ExpectNear(first[1], {2, 0.776142375});
    ExpectNear(first[2], {1.776142375, 1});
    ExpectNear(first[3], {1.5, 1});
    const auto& second = splines[1].GetPoints();
    // The straight sides use handles of that same length instead of thirds, 1.5 − 0.276142375 =
    // 1.223857625. The plain rectangle places its handles differently, so the two kinds of side
    // are not interchangeable.
    ExpectNear(second[1], {1.223857625, 1});
    ExpectNear(second[2], {-1.223857625, 1});
    ExpectNear(second[3], {-1.5, 1});
    const CDPoint2D ends[] = {{-2, 0.5}, {-2, -0.5}, {-1.5, -1}, {1.5, -1}, {2, -0.5}, {2, 0.5}};
    for (std::size_t i = 0; i < 6; ++i)
        ExpectNear(splines[i + 2].GetPoints()[3], ends[i]);
    // Arcs meet the sides along their tangents, so each join is smooth, unlike the corners of a
    // plain rectangle.
    for (const CDCubicSpline& s : splines) {
        EXPECT_TRUE(s.IsSmoothAt(0));
        EXPECT_TRUE(s.IsSmoothAt(3));
    }
}

TEST(RectRoundedSplines, SplinesFollowTheOutline)
{
    const CDRectRounded shapes[] = {kShape, CDRectRounded({1, -2}, 3, 5, 0.8, 0.7),
                                    CDRectRounded({-3, 4}, 10, 1, 7, -2.5)};
    for (const CDRectRounded& shape : shapes) {
        std::vector<CDCubicSpline> splines;
        shape.ToCubicSplines(splines);
        for (std::size_t i = 0; i < splines.size(); ++i) {
            // Neighbouring segments must share their end point exactly, and the modulo includes
            // the join from the last segment back to the first.
            EXPECT_EQ(splines[i].GetPoints()[3], splines[(i + 1) % splines.size()].GetPoints()[0]);
            // A cubic can only approximate a quarter circle; the usual one is off by about 2.7e-4
            // of the radius, which the factor 3e-4 just covers. The added 1e-9 is for rounding.
            for (const CDPoint2D& p : curvesampling::Sample(splines[i], 40))
                EXPECT_LE(OutlineDistance(shape, p), 3e-4 * shape.GetEffectiveRounding() + 1e-9);
        }
    }
}

TEST(RectRoundedSplines, LargeRoundingsBecomeOvalsAndCircles)
{
    // Half the height is 1, so a rounding of 1 just reaches the limit and 7 goes past it. Both
    // must give the splines of the oval with the same box and rotation.
    for (const double rounding : {1.0, 7.0}) {
        std::vector<CDCubicSpline> splines;
        CDRectRounded({1, 2}, 4, 2, rounding, 0.4).ToCubicSplines(splines);
        std::vector<CDCubicSpline> oval;
        CDOval({1, 2}, 4, 2, 0.4).ToCubicSplines(oval);
        ExpectSameSplines(splines, oval);
    }
    // 2.005 is close enough to the height of 2 to count as square. The circle then has half the
    // height as its radius, 1 and not 1.0025, and the rotation is dropped, since it would only
    // move the start point.
    for (const double width : {2.0, 2.005}) {
        for (const double rotation : {0.0, 1.0}) {
            SCOPED_TRACE(testing::Message() << width << " " << rotation);
            std::vector<CDCubicSpline> splines;
            CDRectRounded({1, 2}, width, 2, 1, rotation).ToCubicSplines(splines);
            std::vector<CDCubicSpline> circle;
            CDCircle({1, 2}, 1).ToCubicSplines(circle);
            ExpectSameSplines(splines, circle);
            ASSERT_EQ(splines.size(), 4U);
            ExpectNear(splines[0].GetPoints()[0], {2, 2});
        }
    }
}

// ---- a rounding too small to show ---------------------------------------------------------

TEST(RectRoundedSharp, TinyRoundingBehavesAsTheRectangle)
{
    const CDRectRounded rounded({1, 2}, 4, 2, 0.005, 0.3);
    const CDRect rect({1, 2}, 4, 2, 0.3);

    std::vector<CDCubicSpline> a;
    rounded.ToCubicSplines(a);
    std::vector<CDCubicSpline> b;
    rect.ToCubicSplines(b);
    ExpectSameSplines(a, b);

    CDPoint2DArray p;
    rounded.GetPolygon(p, EToleranceKind::Fine, ELengthUnit::Inches, false);
    CDPoint2DArray q;
    rect.GetPolygon(q, EToleranceKind::Fine, ELengthUnit::Inches, false);
    // Exact equality includes the order of points. A rounded outline would start on the right side
    // and a plain one starts at the top left, so a match means the rectangle's own path was taken.
    EXPECT_EQ(p, q);

    CDPoint2DArray offsetP;
    rounded.GetOffsetPolygon(offsetP, EToleranceKind::Fine, ELengthUnit::Inches, false, 0.1, 0.2,
                             false);
    CDPoint2DArray offsetQ;
    rect.GetOffsetPolygon(offsetQ, EToleranceKind::Fine, ELengthUnit::Inches, false, 0.1, 0.2,
                          false);
    EXPECT_EQ(offsetP, offsetQ);

    CRecordingCanvas canvasP;
    CRecordingCanvas canvasQ;
    CMatrix3DSlow view;
    view.SetScale(10, -10, 1);
    EXPECT_TRUE(rounded.Draw(&canvasP, CCanvasPen(), view));
    EXPECT_TRUE(rect.Draw(&canvasQ, CCanvasPen(), view));
    ASSERT_EQ(canvasP.calls.size(), 1U);
    ASSERT_EQ(canvasQ.calls.size(), 1U);
    EXPECT_EQ(canvasP.calls[0].points, canvasQ.calls[0].points);

    // The sharp corner itself is inside.
    EXPECT_TRUE(CDRectRounded({1, 2}, 4, 2, 0.005, 0).HitTest({3, 3}));
    // With a rounding of 0.05 the corner (3, 3) is 0.05 · √2 ≈ 0.071 from the corner's centre and
    // therefore outside the arc, while 0.005 is treated as square.
    EXPECT_FALSE(CDRectRounded({1, 2}, 4, 2, 0.05, 0).HitTest({3, 3}));
}

// ---- drawing -------------------------------------------------------------------------------

TEST(RectRoundedDraw, CornersStepEveryFiveHundredthsOfAUnit)
{
    CRecordingCanvas canvas;
    EXPECT_TRUE(kShape.Draw(&canvas, CCanvasPen(), CMatrix3DSlow()));
    ASSERT_EQ(canvas.calls.size(), 1U);
    EXPECT_EQ(canvas.calls[0].kind, CCanvasCall::EKind::Lines);
    // 16 steps a corner: 17 points, 69 with the closing one.
    EXPECT_EQ(canvas.calls[0].points.size(), 69U);
    EXPECT_EQ(canvas.calls[0].points.front(), canvas.calls[0].points.back());

    // Turned a quarter and mapped: the first point (2, 0.5) lands on (−0.5, 2) · 10.
    CMatrix3DSlow view;
    // The turn is applied in drawing units before the view flips y: (−0.5, 2) becomes (−5, −20).
    view.SetScale(10, -10, 1);
    CRecordingCanvas turned;
    EXPECT_TRUE(CDRectRounded({0, 0}, 4, 2, 0.5, kHalfPi).Draw(&turned, CCanvasPen(), view));
    ASSERT_EQ(turned.calls.size(), 1U);
    EXPECT_EQ(turned.calls[0].points.front(), (CCanvasPoint{-5, -20}));

    // The same canvas is used again with its answer set to false, and Draw has to pass that
    // refusal on to the caller.
    canvas.answer = false;
    EXPECT_FALSE(kShape.Draw(&canvas, CCanvasPen(), CMatrix3DSlow()));
}

// ---- hit test ------------------------------------------------------------------------------

struct CHitCase
{
    std::string name;
    CDRectRounded shape;
    CDPoint2D p;
    bool inside;
};

void PrintTo(const CHitCase& c, std::ostream* os)
{
    *os << c.name;
}

class RectRoundedHit : public testing::TestWithParam<CHitCase>
{};

TEST_P(RectRoundedHit, InsideOrOnTheOutline)
{
    EXPECT_EQ(GetParam().shape.HitTest(GetParam().p), GetParam().inside);
}

// The rounding of 5 is cut down to half the smaller size, so the short sides become half circles
// about (±0.5, 0).
const CDRectRounded kNarrow({0, 0}, 2, 1, 5, 0);  // effective rounding 0.5

// Near the corner centre (1.5, 0.5) the point (1.8, 0.8) is 0.424 away and inside, while (1.9,
// 0.9) is 0.566 away and beyond the radius of 0.5. On the narrow shape (0.95, 0.45) is 0.636 from
// (0.5, 0). In the turned cases (1, 2.9) lies 1.9 along the long axis and (2.9, 1) lies 1.9 along
// the short one.
INSTANTIATE_TEST_SUITE_P(
    Table, RectRoundedHit,
    testing::Values(
        CHitCase{"InsideTheCornerArc", kShape, {1.8, 0.8}, true},
        CHitCase{"BeyondTheCornerArc", kShape, {1.9, 0.9}, false},
        CHitCase{"OnTheRightSide", kShape, {2, 0}, true},
        CHitCase{"OnTheTopSide", kShape, {0, 1}, true},
        CHitCase{"OutsideTheBox", kShape, {2.001, 0}, false},
        CHitCase{"NarrowInside", kNarrow, {0.7, 0.1}, true},
        CHitCase{"NarrowBeyondTheCap", kNarrow, {0.95, 0.45}, false},
        CHitCase{"TurnedInside", CDRectRounded({1, 1}, 4, 2, 0.5, kHalfPi), {1, 2.9}, true},
        CHitCase{"TurnedOutside", CDRectRounded({1, 1}, 4, 2, 0.5, kHalfPi), {2.9, 1}, false}));

// ---- offsets -------------------------------------------------------------------------------

struct COffsetCase
{
    std::string name;
    bool inward;
    double sharp;
    double round;
    // A shape whose plain outline must equal the offset outline point by point, so both the radius
    // and the number of steps have to match.
    CDRectRounded expected;
};

void PrintTo(const COffsetCase& c, std::ostream* os)
{
    *os << c.name;
}

class RectRoundedOffset : public testing::TestWithParam<COffsetCase>
{};

TEST_P(RectRoundedOffset, IsTheGrownOrShrunkShape)
{
    const COffsetCase& c = GetParam();
    CDPoint2DArray offset;
    kShape.GetOffsetPolygon(offset, EToleranceKind::Fine, ELengthUnit::Inches, c.inward, c.sharp,
                            c.round, false);
    CDPoint2DArray expected;
    c.expected.GetPolygon(expected, EToleranceKind::Fine, ELengthUnit::Inches, false);
    ASSERT_EQ(offset.size(), expected.size());
    for (std::size_t i = 0; i < offset.size(); ++i)
        ExpectNear(offset[i], expected[i], 1e-12);
}

// Twice the total offset changes each size and the offset itself changes the radius. Outward by
// 0.25 gives 4.5 × 2.5 with 0.75, and inward gives 3.5 × 1.5 with 0.25. Inward by 0.25 + 0.25 uses
// up the whole rounding. Inward by 4 leaves nothing, and the default shape stands for that because
// its outline is empty.
INSTANTIATE_TEST_SUITE_P(
    Table, RectRoundedOffset,
    testing::Values(
        COffsetCase{"Outward", false, 0, 0.25, CDRectRounded({0, 0}, 4.5, 2.5, 0.75, 0)},
        COffsetCase{"Inward", true, 0, 0.25, CDRectRounded({0, 0}, 3.5, 1.5, 0.25, 0)},
        // The corners sharpen until they are square: the plain 3 × 1 rectangle.
        COffsetCase{"InwardToSquareCorners", true, 0.25, 0.25, CDRectRounded({0, 0}, 3, 1, 0, 0)},
        COffsetCase{"InwardPastNothing", true, 2, 2, CDRectRounded()}));

TEST(RectRoundedOffsets, OutlineLiesAtTheOffsetDistance)
{
    CScopedTestServices services;
    services->curveApproximation = 0.002;
    const CDRectRounded shapes[] = {kShape, CDRectRounded({-1, 3}, 3, 6, 0.9, 1.2),
                                    CDRectRounded({2, 2}, 4, 2, 7, -0.4)};
    for (const CDRectRounded& shape : shapes) {
        for (const bool inward : {false, true}) {
            SCOPED_TRACE(testing::Message() << shape.GetWidth() << " inward " << inward);
            CDPoint2DArray points;
            // Sharp and round offsets add up to 0.3 in both directions, so on this shape the sharp
            // part enlarges the corner arcs too, where a plain rectangle would keep square
            // corners. The effective roundings 0.5, 0.9 and 1 all exceed 0.3, so arcs remain when
            // going inward.
            shape.GetOffsetPolygon(points, EToleranceKind::Machine, ELengthUnit::Inches, inward,
                                   0.2, 0.1, false);
            ASSERT_FALSE(points.empty());
            EXPECT_LE(OutlineDeviation(points, shape, inward ? -0.3 : 0.3), 0.002);
        }
    }
}

// ---- access, copies and comparison ---------------------------------------------------------

TEST(RectRoundedAccess, RoundingAndItsEffectiveValue)
{
    CDRectRounded shape({0, 0}, 4, 2, -1, 0);
    EXPECT_EQ(shape.GetRounding(), -1.0);  // stored as given
    // The effective rounding is limited from above by the half sizes but not from below, so a
    // negative value passes through and users of it have to treat it as sharp.
    EXPECT_EQ(shape.GetEffectiveRounding(), -1.0);
    EXPECT_EQ(&shape.SetRounding(0.7), &shape);
    EXPECT_EQ(shape.GetEffectiveRounding(), 0.7);
    shape.SetRounding(1.5);
    EXPECT_EQ(shape.GetEffectiveRounding(), 1.0);
    // The setter turns NaN into 0, but the constructor does not: there the effective value falls
    // back to half the smaller size, 1 for 4 × 2 and 0.5 for 1 × 3.
    shape.SetRounding(std::nan(""));
    EXPECT_EQ(shape.GetRounding(), 0.0);
    EXPECT_EQ(CDRectRounded({0, 0}, 4, 2, std::nan(""), 0).GetEffectiveRounding(), 1.0);
    EXPECT_EQ(CDRectRounded({0, 0}, 1, 3, std::nan(""), 0).GetEffectiveRounding(), 0.5);

    // In a debug build the statement runs in a child process that must die, so the shape here
    // stays untouched. With NDEBUG it runs in place without dying, and for that reason the check
    // after it is compiled only then.
    EXPECT_DEBUG_DEATH(shape.SetRounding(-0.5), "must not be negative");
#ifdef NDEBUG
    EXPECT_EQ(shape.GetRounding(), 0.0);
#endif
}

TEST(RectRoundedAccess, OnlyRoundedRectanglesCopyAndCompare)
{
    const CDRectRounded source({1, 2}, 4, 2, 0.5, 0.3);
    CDRectRounded target({5, 5}, 1, 1, 0.2, 0);
    const CDRectRounded before = target;
    // Neither a plain rectangle nor an oval is a rounded rectangle, so both copies must leave all
    // of the target as it was, including the parts they have in common.
    target.Copy(CDRect({1, 2}, 4, 2, 0.3));
    EXPECT_TRUE(target.IsEqual(before));
    target.Copy(CDOval({1, 2}, 4, 2, 0.3));
    EXPECT_TRUE(target.IsEqual(before));
    target.Copy(source);
    EXPECT_TRUE(target.IsEqual(source));
    EXPECT_EQ(target.GetRounding(), 0.5);
    EXPECT_TRUE(source.Clone()->IsEqual(source));

    EXPECT_FALSE(source.IsEqual(CDRect({1, 2}, 4, 2, 0.3)));
    // Called on the plain rectangle, the comparison ignores the rounding and succeeds, while the
    // opposite direction one line earlier fails. Equality depends on which side it is asked from.
    EXPECT_TRUE(CDRect({1, 2}, 4, 2, 0.3).IsEqual(source));
    // Roundings beyond the half sizes give the same shape but are different data.
    EXPECT_FALSE(CDRectRounded({0, 0}, 4, 2, 5, 0).IsEqual(CDRectRounded({0, 0}, 4, 2, 6, 0)));
}

TEST(RectRoundedAccess, TransformScalesTheSizesButNotTheRounding)
{
    CDRectRounded shape({1, 1}, 4, 2, 0.5, 0);
    CMatrix3DSlow scale;
    scale.SetScale(2, 3, 1);
    shape.Transform(scale);
    // The scale maps the centre (1, 1) to (2, 3) and 4 × 2 to 8 × 6. Scaling by 2 and 3 would make
    // the corners elliptical, which a single rounding value cannot describe, and 0.5 stays.
    EXPECT_TRUE(shape.IsEqual(CDRectRounded({2, 3}, 8, 6, 0.5, 0)));
}

// ---- persistence ---------------------------------------------------------------------------

TEST(RectRoundedXml, WritesTheElementByteForByte)
{
    CXmlMarkup xml;
    const CResultWMessages saved = CDRectRounded({0.1, -2}, 4, 2, 0.5, 1).SaveXML(xml);
    EXPECT_EQ(saved, CResult::OK);
    EXPECT_FALSE(saved.HasMessages());
    // Compared with the raw text, so tabs and line ends are fixed as well. The rounding is written
    // before the complete rectangle element, and the reader depends on that order.
    EXPECT_EQ(xml.GetDocument(), "<CDRectRoundedData Version=\"1\">\n"
                                 "\t<Rounding>0.5</Rounding>\n"
                                 "\t<CDRectData Version=\"1\">\n"
                                 "\t\t<Width>4</Width>\n"
                                 "\t\t<Height>2</Height>\n"
                                 "\t\t<Rotation>1</Rotation>\n"
                                 "\t\t<Origin>\n"
                                 "\t\t\t<CDPoint2DData Version=\"1\">\n"
                                 "\t\t\t\t<X>0.10000000000000001</X>\n"
                                 "\t\t\t\t<Y>-2</Y>\n"
                                 "\t\t\t</CDPoint2DData>\n"
                                 "\t\t</Origin>\n"
                                 "\t</CDRectData>\n"
                                 "</CDRectRoundedData>\n");
}

TEST(RectRoundedXml, SavedShapesReadBackInOrder)
{
    // The values test the printed digits: 1/3 has no short decimal form, 1e-300 needs an exponent,
    // and a height of 0 must survive. The rotation 6 is just below a full turn, so the constructor
    // does not fold it.
    const CDRectRounded first({0.1, 1e-7}, 1.0 / 3.0, 7, 0.1, -2.5);
    const CDRectRounded second({-4, 5}, 987654.32109876543, 0, 1e-300, 6);
    CXmlMarkup xml;
    ASSERT_TRUE(xml.AddElement("Root"));
    ASSERT_TRUE(xml.EnterElement());
    EXPECT_EQ(first.SaveXML(xml), CResult::OK);
    EXPECT_EQ(second.SaveXML(xml), CResult::OK);
    ASSERT_TRUE(xml.LeaveElement());
    // Puts the position back before the first child, so that the two loads below find the elements
    // in the order they were saved.
    xml.ResetChildPosition();
    for (const CDRectRounded* source : {&first, &second}) {
        CDRectRounded read({9, 9}, 9, 9, 9, 0.9);
        EXPECT_EQ(read.LoadXML(xml), CResult::OK);
        EXPECT_TRUE(read.IsEqual(*source));
    }
}

const std::string kRectData =
    "<CDRectData Version=\"1\"><Width>4</Width><Height>2</Height><Rotation>0.5</Rotation>"
    "<Origin><CDPoint2DData Version=\"1\"><X>1</X><Y>2</Y></CDPoint2DData></Origin>"
    "</CDRectData>";

struct CReadCase
{
    std::string name;
    std::string document;  // the root's children
    int state;
    // The start values differ from those in the documents, so the expected shape shows field by
    // field what was read and what was kept.
    CDRectRounded expected;  // read into ((9, 9), 9, 8, rounding 7, rotation 0.9)
};

void PrintTo(const CReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class RectRoundedRead : public testing::TestWithParam<CReadCase>
{};

TEST_P(RectRoundedRead, ReadsWhatItCan)
{
    const CReadCase& c = GetParam();
    CXmlMarkup xml;
    ASSERT_TRUE(xml.SetDocument("<Root>" + c.document + "</Root>"));
    ASSERT_TRUE(xml.FindElement("Root"));
    CDRectRounded read({9, 9}, 9, 8, 7, 0.9);
    const CResultWMessages result = read.LoadXML(xml);
    EXPECT_EQ(result.GetState(), c.state);
    // Missing parts are reported through the state alone, so no message may appear even in the
    // rows that expect Error.
    EXPECT_FALSE(result.HasMessages());
    EXPECT_TRUE(read.IsEqual(c.expected));
}

std::string Wrapped(const std::string& body)
{
    return "<CDRectRoundedData Version=\"1\">" + body + "</CDRectRoundedData>";
}

// Reading goes on after a missing part: without a rounding the old 7 stays and the rectangle is
// still taken. With the order reversed, the rounding of 0.25 is read but the rectangle before it
// is passed over. Without the outer element nothing is read, even though a rectangle is there.
INSTANTIATE_TEST_SUITE_P(
    Table, RectRoundedRead,
    testing::Values(
        CReadCase{"RoundingThenRectangle", Wrapped("<Rounding>0.25</Rounding>" + kRectData),
                  CResult::OK, CDRectRounded({1, 2}, 4, 2, 0.25, 0.5)},
        // The rectangle is looked for after the rounding only.
        CReadCase{"RectangleBeforeRounding", Wrapped(kRectData + "<Rounding>0.25</Rounding>"),
                  CResult::Error, CDRectRounded({9, 9}, 9, 8, 0.25, 0.9)},
        CReadCase{"MissingRounding", Wrapped(kRectData), CResult::Error,
                  CDRectRounded({1, 2}, 4, 2, 7, 0.5)},
        CReadCase{"NegativeRoundingAsRead", Wrapped("<Rounding>-1</Rounding>" + kRectData),
                  CResult::OK, CDRectRounded({1, 2}, 4, 2, -1, 0.5)},
        CReadCase{"OnlyTheRectangle", kRectData, CResult::Error,
                  CDRectRounded({9, 9}, 9, 8, 7, 0.9)}));

TEST(RectRoundedXml, NegativeRoundingFromAFileIsSharp)
{
    CXmlMarkup xml;
    ASSERT_TRUE(
        xml.SetDocument("<Root>" + Wrapped("<Rounding>-1</Rounding>" + kRectData) + "</Root>"));
    ASSERT_TRUE(xml.FindElement("Root"));
    CDRectRounded read;
    ASSERT_EQ(read.LoadXML(xml), CResult::OK);
    CDPoint2DArray points;
    read.GetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    CDPoint2DArray sharp;
    CDRect({1, 2}, 4, 2, 0.5).GetPolygon(sharp, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    // The outline has to equal that of the plain rectangle exactly, including its start corner,
    // and the four splines instead of eight show that no corner arcs are made.
    EXPECT_EQ(points, sharp);
    std::vector<CDCubicSpline> splines;
    read.ToCubicSplines(splines);
    EXPECT_EQ(splines.size(), 4U);
}

}  // namespace
