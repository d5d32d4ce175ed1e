/*
 * Checks an arc defined by a start, an end and a signed height over its chord, which is a circular
 * or elliptical half turned into two cubic quarters that meet at the apex. Most tests start from
 * one unit semicircle whose points, length and headings are known by hand, while tables of named
 * cases cover other shapes and inputs. Curve checks convert the arc to its quarters, sample them
 * densely and compare bounds, polygons and split pieces with the samples. Persistence tests write
 * and read XML, starting the target arc from recognisable values so that a field left unread can
 * be told from one that was read.
 */
#include "core/constants.h"
#include "core/dynamic.h"
#include "core/xmlmarkup.h"
#include "curvesampling.h"
#include "geometry/arc2d.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2darray.h"
#include "support/recordingcanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using curvesampling::FarthestDistance;

// Each coordinate is compared on its own, so a point may be up to √2 times the tolerance away. A
// failure is reported at the lines in this helper, not at the caller.
void ExpectNear(const CDPoint2D& p, const CDPoint2D& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(p.x, expected.x, tolerance);
    EXPECT_NEAR(p.y, expected.y, tolerance);
}

// Dense points of the arc's curve, sampled from its two quarters by their polynomials.
std::vector<CDPoint2D> SampleArc(const CDArc2D& arc, int perQuarter = 2000)
{
    // Starts empty because ToCubicSplines appends: quarters already in the vector would be sampled
    // as part of this arc.
    std::vector<CDCubicSpline> quarters;
    arc.ToCubicSplines(quarters);
    return curvesampling::Sample(quarters, perQuarter);
}

// The height 1 is half the chord length 2, which makes the curve a true half circle of radius 1
// about (1, 0). A positive height lies to the left of the way from start to end, so this arc rises
// to (1, 1).
const CDArc2D kSemicircle({0, 0}, {2, 0}, 1);

// ---- shape: apex, quarters and length ------------------------------------------------------

struct CShapeCase
{
    std::string name;
    CDArc2D arc;
    CDPoint2D apex;
    double length;
    // Zero demands the exact length, as the flat and default arcs give; the others allow for
    // approximation.
    double lengthTolerance;
};

// GoogleTest finds this overload through the argument's type and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const CShapeCase& c, std::ostream* os)
{
    *os << c.name;
}

class Arc2DShape : public testing::TestWithParam<CShapeCase>
{};

TEST_P(Arc2DShape, ApexQuartersAndLength)
{
    const CShapeCase& c = GetParam();
    ExpectNear(c.arc.GetArcMidPoint(), c.apex);
    EXPECT_NEAR(c.arc.GetLength(), c.length, c.lengthTolerance);

    std::vector<CDCubicSpline> quarters{CDCubicSpline()};  // appended after what is there
    c.arc.ToCubicSplines(quarters);
    ASSERT_EQ(quarters.size(), 3U);
    // Index 0 is the spline put there beforehand, so the arc's own quarters start at index 1.
    const CDCubicSpline& first = quarters[1];
    const CDCubicSpline& second = quarters[2];
    ExpectNear(first.GetPoints()[0], c.arc.GetStart());
    ExpectNear(first.GetPoints()[3], c.apex);
    ExpectNear(second.GetPoints()[0], c.apex);
    ExpectNear(second.GetPoints()[3], c.arc.GetEnd());
    // The apex is marked smooth on both sides of the joint, at point 3 of the first quarter and
    // point 0 of the second. The outer ends of the arc are not.
    EXPECT_FALSE(first.IsSmoothAt(0));
    EXPECT_TRUE(first.IsSmoothAt(3));
    EXPECT_TRUE(second.IsSmoothAt(0));
    EXPECT_FALSE(second.IsSmoothAt(3));
}

// In TurnedChord the chord is 2√2 long and the height √2 is half of that, so the radius is √2 and
// the length π√2. Its apex is the chord's midpoint (1, 1) moved √2 to the left of travel, which is
// (0, 2). The two flat cases show that a small height makes the length exactly that of the chord,
// even where the height equals the chord, as with 0.01 over 0.01.
INSTANTIATE_TEST_SUITE_P(
    Cases, Arc2DShape,
    testing::Values(
        CShapeCase{"SemicircleAbove", kSemicircle, {1, 1}, kPi, 1e-12},
        CShapeCase{"SemicircleBelow", CDArc2D({0, 0}, {2, 0}, -1), {1, -1}, kPi, 1e-12},
        CShapeCase{"VerticalChordUp", CDArc2D({0, 0}, {0, 2}, 1), {-1, 1}, kPi, 1e-12},
        CShapeCase{"VerticalChordDown", CDArc2D({0, 2}, {0, 0}, 1), {1, 1}, kPi, 1e-12},
        CShapeCase{"LeftwardChord", CDArc2D({2, 0}, {0, 0}, 1), {1, -1}, kPi, 1e-12},
        CShapeCase{"TurnedChord",
                   CDArc2D({0, 0}, {2, 2}, std::sqrt(2.0)),
                   {0, 2},
                   kPi* std::sqrt(2.0),
                   1e-6},
        // Half the perimeter of the ellipse with semi-axes 2 and 1 (9.6884482205476754).
        CShapeCase{"TallHalfEllipse", CDArc2D({0, 0}, {2, 0}, 2), {1, 2}, 4.8442241102738377, 1e-6},
        CShapeCase{"FlatArcIsItsChord", CDArc2D({0, 0}, {2, 0}, 0.019), {1, 0.019}, 2.0, 0.0},
        CShapeCase{
            "ShortFlatArcIsItsChord", CDArc2D({0, 0}, {0.01, 0}, 0.01), {0.005, 0.01}, 0.01, 0.0},
        // A tall arc over a short chord runs up and back down: about twice its height.
        CShapeCase{"ShortChordTallArc", CDArc2D({0, 0}, {0.01, 0}, 1), {0.005, 1}, 2.0, 0.01},
        CShapeCase{"Default", CDArc2D(), {0, 0}, 0.0, 0.0}),
    [](const testing::TestParamInfo<CShapeCase>& testCase) { return testCase.param.name; });

// The quarters are Bezier quarter circles: within 0.03 % of the radius from the centre.
TEST(Arc2DCurve, SemicircleQuartersStayOnTheCircle)
{
    // The chord is 2√2 long, so a height of √2 gives a circle rather than an ellipse, and one
    // distance from the centre fits every sample.
    const CDArc2D arc({3, 1}, {1, 3}, std::sqrt(2.0));  // centre (2, 2), radius √2
    for (const CDPoint2D& p : SampleArc(arc))
        EXPECT_NEAR(p.GetDistance({2, 2}), std::sqrt(2.0), 0.0003 * std::sqrt(2.0));
}

// ---- setters and placement -----------------------------------------------------------------

struct CMagCase
{
    std::string name;
    CDArc2D arc;
    CDPoint2D p;
    // Signed height of p over the line through the chord: positive to the left of the way from
    // start to end.
    double mag;
};

void PrintTo(const CMagCase& c, std::ostream* os)
{
    *os << c.name;
}

class Arc2DMagFromPoint : public testing::TestWithParam<CMagCase>
{};

TEST_P(Arc2DMagFromPoint, HeightOverTheChord)
{
    const CMagCase& c = GetParam();
    // A copy, since the case is const. The cases start with a height of 7, which none of them
    // expects, so a call that changed nothing would fail.
    CDArc2D arc = c.arc;
    arc.SetMagFromPoint(c.p);
    EXPECT_DOUBLE_EQ(arc.GetMag(), c.mag);
}

// Only the part of p square to the chord counts, so p may lie past the ends: (5, -3) against the
// chord from (0, 0) to (2, 0) gives -3. For the upward chord the left side is −x, so (-1, 5) gives
// 1. A chord of 0.0005 is too short to give a direction and yields 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Arc2DMagFromPoint,
    testing::Values(CMagCase{"Above", CDArc2D({0, 0}, {2, 0}, 7), {1, 3}, 3},
                    CMagCase{"Below", CDArc2D({0, 0}, {2, 0}, 7), {5, -3}, -3},
                    CMagCase{"LeftOfAnUpwardChord", CDArc2D({0, 0}, {0, 2}, 7), {-1, 5}, 1},
                    CMagCase{"OnTheChordLine", CDArc2D({0, 0}, {2, 0}, 7), {9, 0}, 0},
                    CMagCase{"ShortChordGivesZero", CDArc2D({0, 0}, {0.0005, 0}, 7), {1, 3}, 0}),
    [](const testing::TestParamInfo<CMagCase>& testCase) { return testCase.param.name; });

TEST(Arc2DPlacement, MirrorGivesTheMirrorImage)
{
    // Mirroring across the vertical axis negates x. The arc then runs toward −x while still
    // bulging up, which is to the right of its travel, so the height has to change sign for the
    // apex to land on (-1, 1).
    CDArc2D vertical = kSemicircle;
    vertical.Mirror(EMirrorAxis::Vertical, {0, 0});
    ExpectNear(vertical.GetArcMidPoint(), {-1, 1});
    EXPECT_EQ(vertical.GetEnd(), CDPoint2D(-2, 0));

    CDArc2D horizontal = kSemicircle;
    horizontal.Mirror(EMirrorAxis::Horizontal, {0, 0});
    ExpectNear(horizontal.GetArcMidPoint(), {1, -1});

    // The reflection as a general transform gives the same arc.
    for (const auto& [scale, mirrored] :
         {std::pair(CDScale2D(-1, 1), vertical), std::pair(CDScale2D(1, -1), horizontal)}) {
        // A scale with one negative factor is a reflection, so this route must flip the sign of
        // the height too, not merely move the two ends.
        CDArc2D reflected = kSemicircle;
        reflected.Transform(ScaleMatrix2D(scale, CDPoint2D(0, 0)));
        ExpectNear(reflected.GetStart(), mirrored.GetStart(), 1e-12);
        ExpectNear(reflected.GetEnd(), mirrored.GetEnd(), 1e-12);
        EXPECT_NEAR(reflected.GetMag(), mirrored.GetMag(), 1e-12);
    }

    // In debug builds the call runs in a child process that must die with "axis" in its error
    // output, and this process's arc is never touched. With NDEBUG the call runs right here, and
    // then the equality check proves that an unknown axis leaves the arc alone.
    CDArc2D kept = kSemicircle;
    EXPECT_DEBUG_DEATH(kept.Mirror(static_cast<EMirrorAxis>(5), {0, 0}), "axis");
    EXPECT_TRUE(kept.IsEqual(kSemicircle));
}

TEST(Arc2DPlacement, RotateTransformAndTranslate)
{
    // A quarter turn counter-clockwise takes (2, 0) to (0, 2) and the apex (1, 1) to (-1, 1). A
    // rotation keeps left on the left, so the height keeps both size and sign.
    CDArc2D turned = kSemicircle;
    turned.Rotate(RotationMatrix(kHalfPi, CDPoint2D(0, 0)));
    ExpectNear(turned.GetEnd(), {0, 2});
    ExpectNear(turned.GetArcMidPoint(), {-1, 1});
    EXPECT_NEAR(turned.GetMag(), 1.0, 1e-6);

    // The chord lies along x, so the x factor 2 stretches the chord and the y factor 3 alone acts
    // on the height.
    CDArc2D scaled = kSemicircle;
    scaled.Transform(ScaleMatrix2D(CDScale2D(2, 3), CDPoint2D(0, 0)));
    ExpectNear(scaled.GetEnd(), {4, 0});
    EXPECT_NEAR(scaled.GetMag(), 3.0, 1e-6);

    CDArc2D moved = kSemicircle;
    // Translate returns the arc itself rather than a copy, so calls can be chained.
    EXPECT_EQ(&moved.Translate(CDDelta2D(1, -2)), &moved);
    EXPECT_TRUE(moved.IsEqual(CDArc2D({1, -2}, {3, -2}, 1)));
}

TEST(Arc2DPlacement, ReverseWalksTheSameCurveBackwards)
{
    // Left and right change places when the direction turns round. Swapping the ends without
    // negating the height would put the curve on the other side of the chord, with its apex at (1,
    // -1).
    CDArc2D arc = kSemicircle;
    arc.Reverse();
    EXPECT_EQ(arc.GetStart(), CDPoint2D(2, 0));
    EXPECT_EQ(arc.GetEnd(), CDPoint2D(0, 0));
    EXPECT_EQ(arc.GetMag(), -1.0);
    ExpectNear(arc.GetArcMidPoint(), {1, 1});
    // Equality takes direction into account: the same curve walked the other way is a different
    // arc.
    EXPECT_FALSE(arc.IsEqual(kSemicircle));
    // The same points, met in the opposite order.
    const std::vector<CDPoint2D> forward = SampleArc(kSemicircle, 100);
    const std::vector<CDPoint2D> backward = SampleArc(arc, 100);
    ASSERT_EQ(forward.size(), backward.size());
    for (std::size_t i = 0; i < forward.size(); ++i)
        ExpectNear(backward[i], forward[forward.size() - 1 - i], 1e-12);
    // Swapping and negating involve no rounding, so a second reversal restores the arc exactly.
    arc.Reverse();
    EXPECT_TRUE(arc.IsEqual(kSemicircle));
}

TEST(Arc2DPrimitive, CopyCloneAndEquality)
{
    CDArc2D target({5, 5}, {6, 6}, 2);
    target.Copy(kSemicircle);
    EXPECT_TRUE(target.IsEqual(kSemicircle));
    target.Copy(CDCubicSpline({0, 0}, {0, 1}, {1, 1}, {1, 0}));  // another kind: unchanged
    EXPECT_TRUE(target.IsEqual(kSemicircle));
    // The cast picks the constructor that takes any primitive. A point is not an arc, so the
    // result equals a default arc.
    EXPECT_TRUE(CDArc2D(static_cast<const CDPrimative2D&>(CDPoint2D(1, 1))).IsEqual(CDArc2D()));

    const std::unique_ptr<CDPrimative2D> clone = kSemicircle.Clone();
    ASSERT_NE(dynamic_cast<CDArc2D*>(clone.get()), nullptr);
    EXPECT_TRUE(clone->IsEqual(kSemicircle));

    // 1 + 1e-15 is only a few steps of double precision above 1, so this holds only if equality
    // compares without a tolerance.
    EXPECT_FALSE(kSemicircle.IsEqual(CDArc2D({0, 0}, {2, 0}, 1 + 1e-15)));
    std::vector<CDCubicSpline> quarters;
    kSemicircle.ToCubicSplines(quarters);
    // A spline is never equal to an arc, even one that traces half of it.
    EXPECT_FALSE(kSemicircle.IsEqual(quarters[0]));
}

TEST(Arc2DPrimitive, DrawsBothQuarters)
{
    CRecordingCanvas canvas;
    const CCanvasPen pen;
    // Model units are scaled by 100, so the arc's end at (2, 0) is drawn at (200, 0).
    const CMatrix3DSlow view = ScaleMatrix2D(CDScale2D(100, 100), CDPoint2D(0, 0));
    EXPECT_TRUE(kSemicircle.Draw(&canvas, pen, view));
    ASSERT_EQ(canvas.calls.size(), 2U);
    for (const CCanvasCall& call : canvas.calls) {
        EXPECT_EQ(call.kind, CCanvasCall::EKind::Beziers);
        EXPECT_EQ(call.points.size(), 4U);
    }
    EXPECT_EQ(canvas.calls[0].points.front(), CCanvasPoint(0, 0));
    // Both calls must give the apex the same canvas point, or a gap could show between the
    // quarters.
    EXPECT_EQ(canvas.calls[0].points.back(), canvas.calls[1].points.front());
    EXPECT_EQ(canvas.calls[1].points.back(), CCanvasPoint(200, 0));
}

// ---- bounds --------------------------------------------------------------------------------

TEST(Arc2DBounds, SemicircleBox)
{
    const CDAxisAlignedRect box = kSemicircle.GetAxisAlignedRect();
    EXPECT_NEAR(box.GetEdge(CDAxisAlignedRect::EDGE_LEFT), 0.0, 1e-12);
    EXPECT_NEAR(box.GetEdge(CDAxisAlignedRect::EDGE_RIGHT), 2.0, 1e-12);
    EXPECT_NEAR(box.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM), 0.0, 1e-12);
    EXPECT_NEAR(box.GetEdge(CDAxisAlignedRect::EDGE_TOP), 1.0, 1e-12);
}

// The boxes hold the whole curve, also where the chord is turned and the curve bulges past its
// ends and apex; the axis-aligned box is the curve's own.
TEST(Arc2DBounds, BoxesHoldTheWholeCurve)
{
    // The fixed seed repeats the same run in a given build. The distribution's algorithm is left
    // to the standard library, and the order in which the arguments below are drawn to the
    // compiler, so another toolchain may test other arcs under the same numbers.
    std::mt19937 random(99);
    std::uniform_real_distribution<double> coordinate(-5.0, 5.0);
    for (int i = 0; i < 40; ++i) {
        const CDArc2D arc({coordinate(random), coordinate(random)},
                          {coordinate(random), coordinate(random)}, coordinate(random));
        SCOPED_TRACE(testing::Message() << "arc " << i);
        const std::vector<CDPoint2D> samples = SampleArc(arc);
        double left = samples[0].x, right = samples[0].x;
        double bottom = samples[0].y, top = samples[0].y;
        for (const CDPoint2D& p : samples) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
        const CDAxisAlignedRect box = arc.GetAxisAlignedRect();
        // Contains the curve, and no more than the sampling step beyond it.
        EXPECT_LE(box.GetEdge(CDAxisAlignedRect::EDGE_LEFT), left + 1e-12);
        EXPECT_GE(box.GetEdge(CDAxisAlignedRect::EDGE_RIGHT), right - 1e-12);
        EXPECT_LE(box.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM), bottom + 1e-12);
        EXPECT_GE(box.GetEdge(CDAxisAlignedRect::EDGE_TOP), top - 1e-12);
        // A box around the control points would also contain the curve and pass the checks above,
        // but would generally be too large for these. The samples can miss a true extreme
        // slightly, hence 1e-4 here rather than 1e-12.
        EXPECT_NEAR(box.GetEdge(CDAxisAlignedRect::EDGE_LEFT), left, 1e-4);
        EXPECT_NEAR(box.GetEdge(CDAxisAlignedRect::EDGE_RIGHT), right, 1e-4);
        EXPECT_NEAR(box.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM), bottom, 1e-4);
        EXPECT_NEAR(box.GetEdge(CDAxisAlignedRect::EDGE_TOP), top, 1e-4);

        // This rectangle is checked only for containment; nothing here limits how loosely it may
        // fit.
        const CDBoundingRect rect = arc.GetBoundingRect();
        const CDPoint2D centre = rect.GetCenter();
        for (const CDPoint2D& p : samples) {
            // A hair toward the centre, so points on the border do not hang on rounding.
            const CDPoint2D inside = p + (centre - p) * 1e-9;
            EXPECT_TRUE(rect.Contains(inside)) << p.x << ", " << p.y;
        }
    }
}

// ---- flattening, distances and walks --------------------------------------------------------

TEST(Arc2DPolygon, RunsFromStartToEndOverTheCurve)
{
    // The chord is 5 long and the height is 1.5 to the right of travel, so this is half an ellipse
    // with semi-axes 2.5 and 1.5, not a circle.
    const CDArc2D arc({1, 1}, {4, 5}, -1.5);
    const std::vector<CDPoint2D> curve = SampleArc(arc);
    for (const auto& [kind, tolerance] :
         {std::pair{EToleranceKind::Coarse, 0.01}, std::pair{EToleranceKind::Fine, 0.005},
          std::pair{EToleranceKind::Machine, 0.002}}) {
        SCOPED_TRACE(static_cast<int>(kind));
        CDPoint2DArray polygon;
        arc.GetPolygon(polygon, kind, ELengthUnit::Inches, false);
        // Each quarter gives at least one chord and the two share the apex, so three points is the
        // least possible.
        ASSERT_GE(polygon.size(), 3U);
        ExpectNear(polygon.front(), arc.GetStart(), 1e-12);
        ExpectNear(polygon.back(), arc.GetEnd(), 1e-12);
        for (std::size_t i = 1; i < polygon.size(); ++i)
            EXPECT_FALSE(polygon[i] == polygon[i - 1]) << i;  // the apex is not repeated
        EXPECT_LE(FarthestDistance(polygon, curve), tolerance);
    }

    // The last point already there is 0.0004 from the arc's start at (1, 1). With the final
    // argument true, the polygon continues from that point: it stays as it is, and the next point
    // added must be a real step away rather than the start again.
    CDPoint2DArray chained{CDPoint2D(0, 0), CDPoint2D(1.0004, 1)};
    arc.GetPolygon(chained, EToleranceKind::Coarse, ELengthUnit::Inches, true);
    EXPECT_EQ(chained[1], CDPoint2D(1.0004, 1));
    EXPECT_FALSE(chained[2].IsNear(chained[1], 0.001));
}

TEST(Arc2DPolygon, BrokenArcReturnsPromptly)
{
    // Every ordered comparison with NaN is false, so a refinement that stops only once its error
    // drops below a tolerance would never stop. The small limit on points shows that such arcs are
    // given up early.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const CDArc2D& arc : {CDArc2D({0, 0}, {2, 0}, nan), CDArc2D({nan, 0}, {2, 0}, 1),
                               CDArc2D({0, 0}, {2, 0}, std::numeric_limits<double>::infinity())}) {
        CDPoint2DArray polygon;
        arc.GetPolygon(polygon, EToleranceKind::Machine, ELengthUnit::Inches, false);
        EXPECT_LE(polygon.size(), 4U);
        std::vector<std::shared_ptr<CDPath2D>> pieces;
        // Only the return of these two calls matters here; their results are not checked.
        arc.Split({1, 1}, pieces);
        (void)arc.GetDistanceSquared({1, 1});
    }
}

TEST(Arc2DDistance, NearestPointAndHitTest)
{
    // The Bezier quarters lie a hair outside the true circle.
    EXPECT_NEAR(kSemicircle.GetDistanceSquared({1, 0}), 1.0, 0.001);
    // Seen from (1, 3) the nearest point is the apex, 2 away, hence 4 squared. From (-1, 0) it is
    // the start, 1 away.
    EXPECT_NEAR(kSemicircle.GetDistanceSquared({1, 3}), 4.0, 1e-9);
    EXPECT_NEAR(kSemicircle.GetDistanceSquared({-1, 0}), 1.0, 1e-9);
    // The limit is inclusive: (3, 0) is exactly 1 from the arc's end at (2, 0).
    EXPECT_TRUE(kSemicircle.IsWithinDistance({3, 0}, 1.0));
    EXPECT_FALSE(kSemicircle.IsWithinDistance({3.1, 0}, 1.0));
    // The hit tolerance lies between 0.09 and 0.11, measured here straight up from the apex.
    EXPECT_TRUE(kSemicircle.HitTest({1, 1.09}));
    EXPECT_FALSE(kSemicircle.HitTest({1, 1.11}));
    // The middle of the chord is a full radius from the curve: neither the chord nor the area
    // under the arc counts as a hit.
    EXPECT_FALSE(kSemicircle.HitTest({1, 0}));
}

TEST(Arc2DWalk, PointsAtDistances)
{
    const double length = kSemicircle.GetLength();
    CDPoint2D at(9, 9);
    ASSERT_TRUE(kSemicircle.GetPointAtDistance(length / 2, false, at));
    ExpectNear(at, {1, 1});
    ASSERT_TRUE(kSemicircle.GetPointAtDistance(length / 2, true, at));
    ExpectNear(at, {1, 1});
    ASSERT_TRUE(kSemicircle.GetPointAtDistance(0, false, at));
    EXPECT_EQ(at, CDPoint2D(0, 0));
    ASSERT_TRUE(kSemicircle.GetPointAtDistance(0, true, at));
    ExpectNear(at, {2, 0}, 1e-12);

    // A quarter of the way round is 45° up the circle.
    ASSERT_TRUE(kSemicircle.GetPointAtDistance(length / 4, false, at));
    ExpectNear(at, {1 - std::sqrt(0.5), std::sqrt(0.5)}, 0.002);
    ASSERT_TRUE(kSemicircle.GetPointAtDistance(length / 4, true, at));
    ExpectNear(at, {1 + std::sqrt(0.5), std::sqrt(0.5)}, 0.002);

    // The walks use the flattened quarters, slightly longer than the approximation of the
    // length: the whole length ends just short of the end.
    ASSERT_TRUE(kSemicircle.GetPointAtDistance(length, false, at));
    ExpectNear(at, {2, 0}, 0.001);

    // Reset to a point off the curve, so that the check after the refused call can show the output
    // was not written.
    at = CDPoint2D(9, 9);
    EXPECT_FALSE(kSemicircle.GetPointAtDistance(-1, false, at));
    EXPECT_EQ(at, CDPoint2D(9, 9));
    EXPECT_FALSE(kSemicircle.GetPointAtDistance(length + 0.1, false, at));
}

struct CArcTangentCase
{
    std::string name;
    CDArc2D arc;
    double distance;
    // When true, the distance is measured back from the end and the angle is that of the backward
    // walk.
    bool fromEnd;
    double angle;  // for ±π either sign
};

void PrintTo(const CArcTangentCase& c, std::ostream* os)
{
    *os << c.name;
}

class Arc2DTangent : public testing::TestWithParam<CArcTangentCase>
{};

TEST_P(Arc2DTangent, PointsTheWayOfTravel)
{
    const CArcTangentCase& c = GetParam();
    // Far from every expected angle, so a call that returned true without writing a result would
    // fail.
    double angle = 99.0;
    ASSERT_TRUE(c.arc.GetTangentAngle(c.distance, c.fromEnd, angle));
    // Directions come from the coarse flattening of the quarters.
    if (std::fabs(c.angle) == kPi)
        EXPECT_NEAR(std::fabs(angle), kPi, 0.05) << angle;
    else
        EXPECT_NEAR(angle, c.angle, 0.05);
}

// Counter-clockwise over the top of the unit circle, from −45° to 135°: at the top (three
// quarters of π along) it heads in −x.
const CDArc2D kOverTheTop({std::sqrt(0.5), -std::sqrt(0.5)}, {-std::sqrt(0.5), std::sqrt(0.5)}, -1);

// At the semicircle's end forward travel heads down, so the walk back from there heads up, at π/2.
// The arc over the top ends at 135°, and 0.25π back from there is 90°, the top, where the backward
// walk heads toward +x, angle 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Arc2DTangent,
    testing::Values(CArcTangentCase{"StartHeadsUp", kSemicircle, 0, false, kHalfPi},
                    CArcTangentCase{"PastTheApexHeadsRight", kSemicircle, kPi / 2 + 0.01, false, 0},
                    CArcTangentCase{"FromTheEndHeadsUp", kSemicircle, 0, true, kHalfPi},
                    CArcTangentCase{"BelowTheChordHeadsDown", CDArc2D({0, 0}, {2, 0}, -1), 0, false,
                                    -kHalfPi},
                    CArcTangentCase{"OverTheTopHeadsLeft", kOverTheTop, 0.75 * kPi, false, kPi},
                    CArcTangentCase{"OverTheTopBackHeadsRight", kOverTheTop, 0.25 * kPi, true, 0}),
    [](const testing::TestParamInfo<CArcTangentCase>& testCase) { return testCase.param.name; });

TEST(Arc2DTangentLimits, HeadingThroughMinusXStaysNearPi)
{
    // The heading sweeps from about π − 0.5 to π + 0.5, where the angle may jump between π and −π.
    // Averaging the numbers 3.1 and -3.1 would give 0, the opposite direction. The cosine accepts
    // either sign of π, and since cos 0.5 is about 0.88, the bound 0.8 leaves room for the coarse
    // flattening.
    for (double distance = 0.75 * kPi - 0.5; distance <= 0.75 * kPi + 0.5; distance += 0.0005) {
        double angle = 0.0;
        ASSERT_TRUE(kOverTheTop.GetTangentAngle(distance, false, angle));
        EXPECT_LT(std::cos(angle), -0.8) << "at " << distance << ": " << angle;
    }
    // Refused distances, before the start or past the end, must leave the caller's angle as it
    // was.
    double angle = 0.25;
    EXPECT_FALSE(kSemicircle.GetTangentAngle(-0.1, false, angle));
    EXPECT_FALSE(kSemicircle.GetTangentAngle(kPi + 0.1, false, angle));
    EXPECT_EQ(angle, 0.25);
}

// ---- split ---------------------------------------------------------------------------------

// The pieces chain from the arc's start to its end and lie on the arc's curve.
void ExpectPiecesTraceTheArc(const CDArc2D& arc,
                             const std::vector<std::shared_ptr<CDPath2D>>& pieces)
{
    // A cut inside a quarter leaves its two parts and the untouched other quarter, three pieces; a
    // cut at the apex leaves the two quarters. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    ASSERT_GE(pieces.size(), 2U);
    ASSERT_LE(pieces.size(), 3U);
    std::vector<CDCubicSpline> splines;
    for (const auto& piece : pieces) {
        const auto* spline = dynamic_cast<const CDCubicSpline*>(piece.get());
        ASSERT_NE(spline, nullptr);
        splines.push_back(*spline);
    }
    ExpectNear(splines.front().GetPoints()[0], arc.GetStart(), 1e-12);
    ExpectNear(splines.back().GetPoints()[3], arc.GetEnd(), 1e-12);
    // Joints must match exactly, without tolerance, so that the pieces form one unbroken path.
    for (std::size_t i = 1; i < splines.size(); ++i)
        EXPECT_EQ(splines[i - 1].GetPoints()[3], splines[i].GetPoints()[0]);
    const std::vector<CDPoint2D> traced = curvesampling::Sample(splines, 100);
    const std::vector<CDPoint2D> curve = SampleArc(arc, 3000);
    EXPECT_LE(FarthestDistance(traced, curve), 1e-6);
}

// The squared distance from p to the nearest joint between the pieces: where the arc was cut.
double CutDistanceSquared(const std::vector<std::shared_ptr<CDPath2D>>& pieces, const CDPoint2D& p)
{
    // Stays infinite when there are fewer than two pieces, as there is then no joint.
    double nearest = std::numeric_limits<double>::infinity();
    // The last piece is left out because it ends at the arc's own end, not at a cut. With three
    // pieces the apex is a joint as well, but it cannot be nearer to p than a cut made at the
    // curve's nearest point.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        const auto& piece = dynamic_cast<const CDCubicSpline&>(*pieces[i]);
        nearest = std::min(nearest, p.GetDistanceSquared(piece.GetPoints()[3]));
    }
    return nearest;
}

TEST(Arc2DSplit, SplitsIntoCubicSplines)
{
    std::vector<std::shared_ptr<CDPath2D>> pieces;
    // This point is 45° round the circle, in the middle of the first quarter, so that quarter is
    // the one divided.
    ASSERT_TRUE(kSemicircle.Split({1 - std::sqrt(0.5), std::sqrt(0.5)}, pieces));
    EXPECT_EQ(pieces.size(), 3U);
    ExpectPiecesTraceTheArc(kSemicircle, pieces);

    pieces.clear();
    // The point is about 0.03 outside the circle, beside the second quarter: a split needs a point
    // near the curve, not on it.
    ASSERT_TRUE(kSemicircle.Split({1.9, 0.5}, pieces));
    EXPECT_EQ(pieces.size(), 3U);
    ExpectPiecesTraceTheArc(kSemicircle, pieces);

    // At the apex the arc comes apart into its two quarters.
    pieces.clear();
    ASSERT_TRUE(kSemicircle.Split({1, 1.05}, pieces));
    EXPECT_EQ(pieces.size(), 2U);
    ExpectPiecesTraceTheArc(kSemicircle, pieces);
}

TEST(Arc2DSplit, CutsAtTheCurvePointNearestTheGivenPoint)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-1.0, 3.0);
    // Half the chord is about 1.03 against a height of 1.3, so the nearest point cannot be found
    // by simply aiming at a centre as on a circle.
    const CDArc2D arc({0, 0}, {2, 0.5}, 1.3);
    int splits = 0;
    for (int i = 0; i < 30; ++i) {
        const CDPoint2D p(coordinate(random), coordinate(random));
        std::vector<std::shared_ptr<CDPath2D>> pieces;
        // Many of the random points are too far from the curve, or nearest to one of its ends, and
        // cut nothing.
        if (!arc.Split(p, pieces)) continue;
        ++splits;
        ExpectPiecesTraceTheArc(arc, pieces);
        EXPECT_NEAR(CutDistanceSquared(pieces, p), arc.GetDistanceSquared(p), 1e-9);
    }
    // Without this count the test would also pass if every split were refused.
    EXPECT_GT(splits, 5);
}

TEST(Arc2DSplit, NothingToCutNearOrBeyondTheEnds)
{
    // One empty entry is there beforehand, so the size check at the end shows that refused splits
    // add and remove nothing.
    std::vector<std::shared_ptr<CDPath2D>> pieces(1);
    // These two points are close enough to the curve to hit it, but the cut would fall too near an
    // end.
    EXPECT_FALSE(kSemicircle.Split({0, 0.04}, pieces));
    EXPECT_FALSE(kSemicircle.Split({1.97, 0.03}, pieces));
    // Within the hit tolerance beyond an end, but with that end as the nearest curve point: not
    // a place on the arc to cut.
    EXPECT_FALSE(kSemicircle.Split({0, -0.08}, pieces));
    EXPECT_FALSE(kSemicircle.Split({2, -0.08}, pieces));
    // A default arc has both ends at the origin and no height, so there is nothing to divide.
    EXPECT_FALSE(CDArc2D().Split({1, 1}, pieces));
    EXPECT_EQ(pieces.size(), 1U);
}

// ---- persistence ---------------------------------------------------------------------------

TEST(Arc2DXml, WritesTheElementByteForByte)
{
    CXmlMarkup xml;
    ASSERT_TRUE(xml.AddElement("Root"));
    ASSERT_TRUE(xml.EnterElement());
    const CResultWMessages saved = CDArc2D({0.1, 0}, {2, -3}, 1.5).SaveXML(xml);
    EXPECT_EQ(saved, CResult::OK);
    EXPECT_FALSE(saved.HasMessages());

    // The expected text passes through the same class, so both sides are compared as GetDocument
    // returns them. 0.1 is written with 17 significant digits, enough for any double to read back
    // unchanged.
    CXmlMarkup expected;
    ASSERT_TRUE(expected.SetDocument(
        "<Root><CDArc2DData Version=\"1\"><Mag>1.5</Mag>"
        "<Start><CDPoint2DData Version=\"1\"><X>0.10000000000000001</X><Y>0</Y></CDPoint2DData>"
        "</Start>"
        "<End><CDPoint2DData Version=\"1\"><X>2</X><Y>-3</Y></CDPoint2DData></End>"
        "</CDArc2DData></Root>"));
    EXPECT_EQ(xml.GetDocument(), expected.GetDocument());
}

TEST(Arc2DXml, SavedArcsReadBackInOrder)
{
    const CDArc2D first({0.1, -2}, {1e-7, 25.4}, -0.3);
    const CDArc2D second({1, 1}, {2, 2}, -1e6);
    CXmlMarkup xml;
    ASSERT_TRUE(xml.AddElement("Root"));
    ASSERT_TRUE(xml.EnterElement());
    EXPECT_EQ(first.SaveXML(xml), CResult::OK);
    EXPECT_EQ(second.SaveXML(xml), CResult::OK);
    // Saving leaves the position inside Root, behind the last arc. Stepping out and resetting the
    // child position lets the first load begin at the first arc; each load then moves on, so the
    // second finds the second arc.
    ASSERT_TRUE(xml.LeaveElement());
    xml.ResetChildPosition();
    for (const CDArc2D* source : {&first, &second}) {
        // Starts with nines, which neither saved arc contains, so a field that was not read breaks
        // the equality.
        CDArc2D read({9, 9}, {9, 9}, 9);
        EXPECT_EQ(read.LoadXML(xml), CResult::OK);
        EXPECT_TRUE(read.IsEqual(*source));
    }
    // A height that is not a number makes the save report an error.
    CXmlMarkup broken;
    EXPECT_EQ(CDArc2D({0, 0}, {1, 1}, std::nan("")).SaveXML(broken), CResult::Error);
}

struct CArcReadCase
{
    std::string name;
    std::string body;
    CDArc2D expected;  // read into start (7, 7), end (8, 8), mag 9
    int state;
    // The messages of values that cannot be read; none for everything else.
    std::vector<std::string> errors = {};
};

void PrintTo(const CArcReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class Arc2DRead : public testing::TestWithParam<CArcReadCase>
{};

TEST_P(Arc2DRead, ReadsWhatItCanAndNamesWhatItCannot)
{
    const CArcReadCase& c = GetParam();
    CXmlMarkup xml;
    ASSERT_TRUE(xml.SetDocument("<Root>" + c.body + "</Root>"));
    ASSERT_TRUE(xml.FindElement("Root"));
    CDArc2D arc({7, 7}, {8, 8}, 9);
    // LoadXML looks for the arc's element among the children of the current one, which is why Root
    // has to be found first.
    const CResultWMessages result = arc.LoadXML(xml);
    EXPECT_EQ(result.GetState(), c.state);
    // No case may produce a warning, not even those that end in an error.
    EXPECT_TRUE(result.GetWarnings().empty());
    EXPECT_EQ(result.GetErrors(), c.errors);
    EXPECT_EQ(arc.GetStart(), c.expected.GetStart());
    EXPECT_EQ(arc.GetEnd(), c.expected.GetEnd());
    EXPECT_EQ(arc.GetMag(), c.expected.GetMag());
}

// Neither fragment has a Version attribute, so the cases that use them also show that reading does
// not depend on it.
const std::string kStart = "<Start><CDPoint2DData><X>1</X><Y>2</Y></CDPoint2DData></Start>";
const std::string kEnd = "<End><CDPoint2DData><X>3</X><Y>4</Y></CDPoint2DData></End>";

// One bad field does not stop the others: without Mag the height stays 9 while both ends are read.
// A missing field or element gives the error state with no message, while a value that is present
// but unreadable, such as "inf", also gets a message naming it.
INSTANTIATE_TEST_SUITE_P(
    Files, Arc2DRead,
    testing::Values(
        CArcReadCase{"Complete",
                     "<CDArc2DData Version='1'><Mag>-0.5</Mag>" + kStart + kEnd + "</CDArc2DData>",
                     CDArc2D({1, 2}, {3, 4}, -0.5), CResult::OK},
        CArcReadCase{"FieldsInAnyOrder",
                     "<CDArc2DData>" + kEnd + "<Mag>2</Mag>" + kStart + "</CDArc2DData>",
                     CDArc2D({1, 2}, {3, 4}, 2), CResult::OK},
        CArcReadCase{"WithoutMagKeepsIt", "<CDArc2DData>" + kStart + kEnd + "</CDArc2DData>",
                     CDArc2D({1, 2}, {3, 4}, 9), CResult::Error},
        CArcReadCase{"WithoutEndKeepsIt", "<CDArc2DData><Mag>1</Mag>" + kStart + "</CDArc2DData>",
                     CDArc2D({1, 2}, {8, 8}, 1), CResult::Error},
        CArcReadCase{"UnreadableMagKeepsIt",
                     "<CDArc2DData><Mag>inf</Mag>" + kStart + kEnd + "</CDArc2DData>",
                     CDArc2D({1, 2}, {3, 4}, 9),
                     CResult::Error,
                     {"CDArc2DData Mag: \"inf\" is not a number."}},
        CArcReadCase{"MissingElementReadsNothing", "<CDCubicSplineData/>",
                     CDArc2D({7, 7}, {8, 8}, 9), CResult::Error}),
    [](const testing::TestParamInfo<CArcReadCase>& testCase) { return testCase.param.name; });

// An arc far beyond any machine would flatten to millions of points: its sizes are refused as
// they are read, each with a message, and the values refused stay as they were.
TEST(Arc2DXml, LengthsBeyondTheFileLimitAreRefused)
{
    struct CHugeCase
    {
        const char* name;
        std::string body;
        CDArc2D expected;  // read into start (7, 7), end (8, 8), mag 9
        std::vector<std::string> errors;
    };
    const std::string beyond = " is beyond the largest length a file may hold (1000000).";
    // Every number is judged alone, so a point can be half read: in the first case the end takes X
    // 2 from the file but keeps its old Y, giving (2, 8). The limit itself is allowed in both
    // signs, as the last case shows with 1000000 and -1000000.
    const CHugeCase cases[] = {
        {"the hostile arc",
         "<CDArc2DData><Mag>-5214749999</Mag><Start><CDPoint2DData><X>1</X><Y>0</Y>"
         "</CDPoint2DData></Start><End><CDPoint2DData><X>2</X><Y>18888888888</Y></CDPoint2DData>"
         "</End></CDArc2DData>",
         CDArc2D({1, 0}, {2, 8}, 9),
         {"CDArc2DData Mag: -5214749999" + beyond, "CDPoint2DData Y: 18888888888" + beyond}},
        {"a start beyond",
         "<CDArc2DData><Mag>1</Mag><Start><CDPoint2DData><X>-1000001</X>"
         "<Y>2</Y></CDPoint2DData></Start>" +
             kEnd + "</CDArc2DData>",
         CDArc2D({7, 2}, {3, 4}, 1),
         {"CDPoint2DData X: -1000001" + beyond}},
        {"sizes at the limit",
         "<CDArc2DData><Mag>1000000</Mag><Start><CDPoint2DData><X>-1000000</X><Y>2</Y>"
         "</CDPoint2DData></Start>" +
             kEnd + "</CDArc2DData>",
         CDArc2D({-1e6, 2}, {3, 4}, 1e6),
         {}},
    };
    for (const CHugeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CXmlMarkup xml;
        ASSERT_TRUE(xml.SetDocument("<Root>" + c.body + "</Root>"));
        ASSERT_TRUE(xml.FindElement("Root"));
        CDArc2D arc({7, 7}, {8, 8}, 9);
        const CResultWMessages result = arc.LoadXML(xml);
        // The state follows from the messages: a refused value makes the whole load an error,
        // though the remaining values are still taken.
        EXPECT_EQ(result.GetState(), c.errors.empty() ? CResult::OK : CResult::Error);
        EXPECT_EQ(result.GetErrors(), c.errors);
        EXPECT_TRUE(arc.IsEqual(c.expected));
    }
}

TEST(Arc2DFactory, CreatedByNameAndRead)
{
    // The class name as text selects the type, and the object comes back through its base class.
    // The load and comparison below therefore go through that base pointer and must still reach
    // the arc's own versions.
    std::unique_ptr<CDPath2D> path = DYNAMIC::CreateObject<CDPath2D>("CDArc2D");
    ASSERT_NE(path, nullptr);
    ASSERT_NE(dynamic_cast<CDArc2D*>(path.get()), nullptr);
    CXmlMarkup xml;
    ASSERT_TRUE(xml.SetDocument("<Root><CDArc2DData><Mag>1</Mag>" + kStart + kEnd +
                                "</CDArc2DData></Root>"));
    ASSERT_TRUE(xml.FindElement("Root"));
    EXPECT_EQ(path->LoadXML(xml), CResult::OK);
    EXPECT_TRUE(path->IsEqual(CDArc2D({1, 2}, {3, 4}, 1)));
}

}  // namespace
