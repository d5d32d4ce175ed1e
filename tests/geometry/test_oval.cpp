/*
 * Checks flattening, splines, drawing, hit tests, offsets, copying and XML of an oval against
 * values derived without the oval's own code. The main yardstick is a model that reduces an oval
 * to a core segment and a radius, so the error of a point is its distance to the core minus that
 * radius. Curves are judged by their worst error, while tables with worked numbers cover point
 * counts, drawing steps and hits. Tests that depend on the machine tolerance first install the
 * test services and set that tolerance before they flatten.
 */
#include "core/constants.h"
#include "core/xmlmarkup.h"
#include "curvesampling.h"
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

// ---- an independent model of the stadium ---------------------------------------------------

double SegmentDistance(const CDPoint2D& p, const CDPoint2D& a, const CDPoint2D& b)
{
    const CDPoint2D ab = b - a;
    const double lengthSquared = ab.DotProduct(ab);
    // The parameter is 0 at a and 1 at b. A square oval has a core of length zero, and taking 0
    // there avoids dividing by zero and measures the distance to a.
    double t = lengthSquared > 0.0 ? (p - a).DotProduct(ab) / lengthSquared : 0.0;
    // Clamping sends points beyond an end to that end, which is what makes the caps of the model
    // round.
    t = std::clamp(t, 0.0, 1.0);
    return p.GetDistance(a + ab * t);
}

// A stadium is the segment between its cap centres grown by the cap radius: the outline is
// where the distance to that core equals the radius.
struct CStadium
{
    CDPoint2D a;
    CDPoint2D b;
    double r;

    [[nodiscard]] double Deviation(const CDPoint2D& p) const
    {
        // The absolute value counts errors inwards and outwards alike. For a core from (-1, 0) to
        // (1, 0) and radius 1, the point (2, 0) has deviation 0 and (2, 1) has √2 - 1 ≈ 0.414.
        return std::fabs(SegmentDistance(p, a, b) - r);
    }
};

CStadium ModelOf(const CDOval& oval, double grow = 0.0)
{
    const double w = oval.GetWidth();
    const double h = oval.GetHeight();
    // Half the length of the core. A 4 × 2 oval gives 1, and a square one gives 0, so both ends of
    // the core coincide.
    const double s = std::fabs(w - h) / 2.0;
    // Turns up to CDRect::ROTATION_THRESHOLD are not applied to outlines.
    const double turn =
        std::fabs(oval.GetRotation()) > CDRect::ROTATION_THRESHOLD ? oval.GetRotation() : 0.0;
    // The core follows the longer side, so an upright oval gets a quarter turn on top of its own
    // rotation.
    const double angle = turn + (h <= w ? 0.0 : std::numbers::pi / 2.0);
    const CDPoint2D axis(s * std::cos(angle), s * std::sin(angle));
    // Growing changes the radius and leaves the core as it is, which is how an offset of a stadium
    // behaves. A negative value shrinks it.
    return {oval.GetOrigin() - axis, oval.GetOrigin() + axis, std::min(w, h) / 2.0 + grow};
}

// The largest deviation over the points and the middles of their edges.
double OutlineDeviation(const CDPoint2DArray& points, const CStadium& model)
{
    double worst = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        worst = std::max(worst, model.Deviation(points[i]));
        // The middle of a chord is where it lies deepest inside its arc, so vertices and middles
        // together catch the worst error. The last point starts no edge, as the outline is closed
        // by repeating its first point.
        if (i + 1 < points.size())
            worst = std::max(worst, model.Deviation((points[i] + points[i + 1]) * 0.5));
    }
    return worst;
}

// Its core runs from (-1, 0) to (1, 0) and its caps have radius 1, numbers on which many expected
// values below rest.
const CDOval kOval({0, 0}, 4, 2, 0);

// ---- flattening ----------------------------------------------------------------------------

struct CCountCase
{
    std::string name;
    CDOval oval;
    EToleranceKind toleranceKind;
    double curveApproximation;  // inches
    // The unit of the oval's sizes. The tolerance, given in inches, is converted to it.
    ELengthUnit units;
    std::size_t points;
};

// GoogleTest finds this function by argument-dependent lookup and prints the name of a failing
// case instead of the raw bytes of the struct.
void PrintTo(const CCountCase& c, std::ostream* os)
{
    *os << c.name;
}

class OvalCounts : public testing::TestWithParam<CCountCase>
{};

TEST_P(OvalCounts, QuarterStepsFollowTheToleranceKind)
{
    const CCountCase& c = GetParam();
    CScopedTestServices services;
    // For the machine kind the steps are the quarter arc πr/2 divided by this tolerance and
    // rounded. With r = 10 mm and 0.254 mm that is 15.708 / 0.254 ≈ 61.8, so 62. The coarse and
    // fine rows keep their counts of 30 and 60 steps.
    services->curveApproximation = c.curveApproximation;
    CDPoint2DArray points;
    c.oval.GetPolygon(points, c.toleranceKind, c.units, false);
    // The four quarters contribute 4n edges and the two straight sides two more, and the starting
    // point adds one. For n = 30 this is 120 + 2 + 1 = 123. An oval without extent keeps the full
    // count.
    EXPECT_EQ(points.size(), c.points);
    ASSERT_FALSE(points.empty());
    // The outline is closed by an exact copy of its first point, not by one that is merely close.
    EXPECT_EQ(points.back(), points.front());
}

// 4n + 3 points for n steps a quarter.
INSTANTIATE_TEST_SUITE_P(
    Table, OvalCounts,
    testing::Values(
        CCountCase{"Coarse", kOval, EToleranceKind::Coarse, 0.001, ELengthUnit::Inches, 123},
        CCountCase{"Fine", kOval, EToleranceKind::Fine, 0.001, ELengthUnit::Inches, 243},
        // r = 1, tolerance 0.01: ⌊157.0796… + 0.5⌋ = 157 steps.
        CCountCase{"Machine", kOval, EToleranceKind::Machine, 0.01, ELengthUnit::Inches,
                   4 * 157 + 3},
        // The same tolerance in millimetres for a part in millimetres: 0.254 mm.
        CCountCase{"MachineMillimetres", CDOval({0, 0}, 40, 20, 0), EToleranceKind::Machine, 0.01,
                   ELengthUnit::Millimetres, 4 * 62 + 3},
        // Fewer than 30 steps are raised to 30.
        CCountCase{"MachineCoarse", kOval, EToleranceKind::Machine, 0.1, ELengthUnit::Inches, 123},
        CCountCase{"Vertical", CDOval({1, 1}, 2, 4, 0.5), EToleranceKind::Machine, 0.01,
                   ELengthUnit::Inches, 4 * 157 + 3},
        CCountCase{"NoExtent", CDOval({3, 3}, 0, 0, 0), EToleranceKind::Coarse, 0.01,
                   ELengthUnit::Inches, 123}));

TEST(OvalPolygon, StartsAtTheEndOfTheLongAxis)
{
    CDPoint2DArray horizontal;
    CDOval({1, 2}, 4, 2, 0)
        .GetPolygon(horizontal, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    // The size is asserted before the fixed indexes below are read. They assume 30 steps a
    // quarter: 30 ends the first quarter, 31 follows the straight side, and 61 is 30 steps further
    // on.
    ASSERT_EQ(horizontal.size(), 123U);
    // The quarter turn is single precision: its cosine is not quite 0.
    ExpectNear(horizontal.front(), {3, 2});
    ExpectNear(horizontal[30], {2, 3}, 1e-6);  // the end of the first quarter
    ExpectNear(horizontal[31], {0, 3}, 1e-6);  // across the top side
    ExpectNear(horizontal[61], {-1, 2});       // the far end of the axis
    EXPECT_EQ(horizontal.back(), horizontal.front());

    CDPoint2DArray vertical;
    CDOval({0, 0}, 2, 4, 0)
        .GetPolygon(vertical, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    // The upright oval goes through the same pattern a quarter turn further: from its top to the
    // left, then down the left side, which is counter-clockwise.
    ExpectNear(vertical.front(), {0, 2}, 1e-6);
    ExpectNear(vertical[30], {-1, 1}, 1e-6);
    ExpectNear(vertical[31], {-1, -1}, 1e-6);
    EXPECT_EQ(GetSequenceWinding(vertical), 1);
}

TEST(OvalPolygon, FlattenedPointsLieOnTheTrueOutline)
{
    CScopedTestServices services;
    services->curveApproximation = 0.003;
    // The set includes turned ovals, a square one whose core is a single point, and sizes from 0.1
    // to 100, so errors that depend on scale or direction show up.
    const CDOval ovals[] = {kOval, CDOval({1, -2}, 2, 5, 0.7), CDOval({-3, 4}, 3, 3, -2.5),
                            CDOval({10, 10}, 0.5, 0.1, 4), CDOval({0, 0}, 100, 60, 1)};
    for (const CDOval& oval : ovals) {
        for (const EToleranceKind kind : kAllToleranceKinds) {
            SCOPED_TRACE(testing::Message() << oval.GetWidth() << " x " << oval.GetHeight()
                                            << " kind " << static_cast<int>(kind));
            CDPoint2DArray points;
            oval.GetPolygon(points, kind, ELengthUnit::Inches, false);
            EXPECT_EQ(GetSequenceWinding(points), 1);
            // Vertices are checked apart from the edges because they have to lie on the true curve
            // up to rounding, a far stricter demand than the chord tolerance.
            double worstPoint = 0.0;
            for (const CDPoint2D& p : points)
                worstPoint = std::max(worstPoint, ModelOf(oval).Deviation(p));
            // Rounding grows with the size, so the limit scales with the width: 1e-7 for the oval
            // 100 wide, and 1e-9 for widths up to 1.
            EXPECT_LE(worstPoint, 1e-9 * std::max(oval.GetWidth(), 1.0));
            // The chords stay within the kind's tolerance of the caps.
            const double tolerance = kind == EToleranceKind::Coarse ? 0.05
                                     : kind == EToleranceKind::Fine ? 0.01
                                                                    : 0.003;
            // With 30 steps on a cap of radius 1, as the coarse kind gives for kOval, a chord
            // spans 3° and bows by 1 - cos 1.5° ≈ 0.00034.
            EXPECT_LE(OutlineDeviation(points, ModelOf(oval)), tolerance);
        }
    }
}

TEST(OvalPolygon, AppendSkipsAJoinedStart)
{
    // The outline starts at (2, 0). A last point 0.0005 away counts as the same, so the start is
    // left out and 122 points are added. The gap of 0.002 in the second array is too wide to be a
    // joint, and the full 123 follow.
    CDPoint2DArray points{{0, 0}, {2.0005, 0}};
    kOval.GetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, true);
    EXPECT_EQ(points.size(), 2U + 122U);
    CDPoint2DArray apart{{0, 0}, {2.002, 0}};
    kOval.GetPolygon(apart, EToleranceKind::Coarse, ELengthUnit::Inches, true);
    EXPECT_EQ(apart.size(), 2U + 123U);
}

TEST(OvalPolygon, SmallRotationsAreIgnored)
{
    CDPoint2DArray straight;
    kOval.GetPolygon(straight, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    CDPoint2DArray slightly;
    // 0.0005 radians must give exactly the points of the unturned oval, while 0.005 must change
    // them. The threshold lies between the two.
    CDOval({0, 0}, 4, 2, 0.0005)
        .GetPolygon(slightly, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    EXPECT_EQ(slightly, straight);
    CDPoint2DArray turned;
    CDOval({0, 0}, 4, 2, 0.005)
        .GetPolygon(turned, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    EXPECT_NE(turned, straight);
}

TEST(OvalPolygon, BrokenSizesAndTolerancesStayBounded)
{
    CScopedTestServices services;
    // A tolerance of 0 asks for infinitely many steps. The count has to stop at the fixed maximum,
    // or the array would grow without bound. The setting also applies to the infinite oval below.
    services->curveApproximation = 0.0;
    CDPoint2DArray huge;
    CDOval({0, 0}, 4e12, 2e12, 0)
        .GetPolygon(huge, EToleranceKind::Machine, ELengthUnit::Inches, false);
    EXPECT_EQ(huge.size(), 4U * MAX_OUTLINE_STEPS_PER_QUARTER + 3U);

    CDPoint2DArray endless;
    CDOval({0, 0}, std::numeric_limits<double>::infinity(), 2, 0)
        .GetPolygon(endless, EToleranceKind::Machine, ELengthUnit::Inches, false);
    // With an infinite width the points have no useful position, so just the upper limit on their
    // number is demanded.
    EXPECT_LE(endless.size(), 4U * MAX_OUTLINE_STEPS_PER_QUARTER + 3U);

    services->curveApproximation = std::nan("");
    CDPoint2DArray unknown;
    kOval.GetPolygon(unknown, EToleranceKind::Machine, ELengthUnit::Inches, false);
    // A tolerance that is not a number must still leave at least the minimum of 30 steps a
    // quarter.
    EXPECT_GE(unknown.size(), 123U);
}

// ---- splines -------------------------------------------------------------------------------

TEST(OvalSplines, HorizontalOvalStartsOnTheTopSide)
{
    std::vector<CDCubicSpline> splines;
    kOval.ToCubicSplines(splines);
    // Two straight sides and four quarter caps, in the order top side, two left quarters, bottom
    // side, two right quarters.
    ASSERT_EQ(splines.size(), 6U);
    const auto& first = splines[0].GetPoints();
    ExpectNear(first[0], {1, 1});
    // A straight side is written as a cubic with its inner points at the thirds: from x = 1 to -1
    // they fall on 1/3 and -1/3.
    ExpectNear(first[1], {1.0 / 3.0, 1});
    ExpectNear(first[2], {-1.0 / 3.0, 1});
    ExpectNear(first[3], {-1, 1});
    const auto& second = splines[1].GetPoints();
    // The handle length is that of the usual cubic quarter circle, 4/3 · (√2 - 1) ≈ 0.5523 times
    // the radius. From (-1, 1) it leads to x = -1.5523.
    ExpectNear(second[1], {-1.55228475, 1});
    ExpectNear(second[2], {-2, 0.55228475});
    ExpectNear(second[3], {-2, 0});
    const CDPoint2D ends[] = {{-1, -1}, {1, -1}, {2, 0}, {1, 1}};
    for (std::size_t i = 0; i < 4; ++i)
        ExpectNear(splines[i + 2].GetPoints()[3], ends[i]);
    for (const CDCubicSpline& s : splines) {
        // Points 0 and 3 are the ends of a cubic, so this asks for smooth joints between the sides
        // and the caps.
        EXPECT_TRUE(s.IsSmoothAt(0));
        EXPECT_TRUE(s.IsSmoothAt(3));
    }
}

TEST(OvalSplines, VerticalOvalStartsDownItsLeftSide)
{
    std::vector<CDCubicSpline> splines;
    CDOval({0, 0}, 2, 4, 0).ToCubicSplines(splines);
    ASSERT_EQ(splines.size(), 6U);
    // The same sequence a quarter turn further: what was the top side is now the left one, run
    // through downwards.
    ExpectNear(splines[0].GetPoints()[0], {-1, 1});
    ExpectNear(splines[0].GetPoints()[3], {-1, -1});
    ExpectNear(splines[1].GetPoints()[3], {0, -2});
    ExpectNear(splines[2].GetPoints()[3], {1, -1});
}

TEST(OvalSplines, SquareOvalHasZeroLengthSides)
{
    std::vector<CDCubicSpline> splines;
    CDOval({0, 0}, 2, 2, 0).ToCubicSplines(splines);
    ASSERT_EQ(splines.size(), 6U);
    // Numbers 0 and 3 are the straight sides. They collapse to a point but stay in the list, so
    // the number of splines and their order do not depend on the shape.
    for (const std::size_t side : {0U, 3U}) {
        const auto& p = splines[side].GetPoints();
        EXPECT_TRUE(p[0] == p[1] && p[1] == p[2] && p[2] == p[3]);
    }
}

TEST(OvalSplines, SplinesFollowTheOutline)
{
    // The last oval is turned by less than the threshold. If that turn were applied, its sides
    // would shift by about 4.5 × 0.0005 ≈ 0.00225 near the caps, well beyond the 1.5e-4 allowed
    // for a radius of 0.5.
    const CDOval ovals[] = {kOval, CDOval({1, -2}, 2, 5, 0.7), CDOval({-3, 4}, 3, 3, -2.5),
                            CDOval({5, 5}, 10, 1, 0.0005)};
    for (const CDOval& oval : ovals) {
        std::vector<CDCubicSpline> splines;
        oval.ToCubicSplines(splines);
        ASSERT_EQ(splines.size(), 6U);
        const CStadium model = ModelOf(oval);
        for (std::size_t i = 0; i < splines.size(); ++i) {
            // Neighbours share their end point exactly, and the remainder of 6 joins the last
            // spline to the first, so the outline is closed.
            EXPECT_EQ(splines[i].GetPoints()[3], splines[(i + 1) % 6].GetPoints()[0]);
            // The cubic quarter circle keeps within 2.8e-4 of its radius.
            for (const CDPoint2D& p : curvesampling::Sample(splines[i], 40))
                EXPECT_LE(model.Deviation(p), 3e-4 * model.r + 1e-9);
        }
    }
}

// ---- drawing -------------------------------------------------------------------------------

struct CDrawCase
{
    std::string name;
    double width;
    double height;
    std::size_t points;
};

void PrintTo(const CDrawCase& c, std::ostream* os)
{
    *os << c.name;
}

class OvalDraw : public testing::TestWithParam<CDrawCase>
{};

TEST_P(OvalDraw, StepsFollowTheSize)
{
    const CDrawCase& c = GetParam();
    CRecordingCanvas canvas;
    EXPECT_TRUE(CDOval({0, 0}, c.width, c.height, 0).Draw(&canvas, CCanvasPen(), CMatrix3DSlow()));
    // The whole outline goes to the canvas in one call as connected lines, so closing it depends
    // on the repeated first point.
    ASSERT_EQ(canvas.calls.size(), 1U);
    EXPECT_EQ(canvas.calls[0].kind, CCanvasCall::EKind::Lines);
    EXPECT_EQ(canvas.calls[0].points.size(), c.points);
    EXPECT_EQ(canvas.calls[0].points.front(), canvas.calls[0].points.back());
}

// The counts stand for 30, 60 and 90 steps a quarter by the rule 4n + 3. They rise with the width
// while the height stays at 0.5, and an oval without extent gets the minimum.
INSTANTIATE_TEST_SUITE_P(Table, OvalDraw,
                         testing::Values(CDrawCase{"Small", 0.5, 0.5, 123},
                                         CDrawCase{"Medium", 2, 0.5, 243},
                                         CDrawCase{"Large", 3.5, 0.5, 363},
                                         CDrawCase{"NoExtent", 0, 0, 123}));

TEST(OvalDrawing, TurnsThenMapsAndRounds)
{
    const CDOval oval({1, 1}, 4, 2, kHalfPi);
    CMatrix3DSlow view;
    // The negative factor turns y upside down, as on a canvas whose y axis points down.
    view.SetScale(10, -10, 1);
    CRecordingCanvas canvas;
    EXPECT_TRUE(oval.Draw(&canvas, CCanvasPen(), view));
    ASSERT_EQ(canvas.calls.size(), 1U);
    const std::vector<CCanvasPoint>& points = canvas.calls[0].points;
    // The long axis stands upright: the outline starts at its top, (1, 3) → (10, −30).
    EXPECT_EQ(points.front(), (CCanvasPoint{10, -30}));
    // The turned oval reaches from y = 3 down to y = -1. After scaling by -10 its top is the
    // smallest value, -30, and its bottom the largest, 10.
    const auto [low, high] = std::minmax_element(
        points.begin(), points.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    EXPECT_EQ(low->y, -30);
    EXPECT_EQ(high->y, 10);

    // The canvas's answer is passed on, so a failed drawing call reaches the caller of Draw.
    canvas.answer = false;
    EXPECT_FALSE(oval.Draw(&canvas, CCanvasPen(), view));
}

// ---- hit test ------------------------------------------------------------------------------

struct CHitCase
{
    std::string name;
    CDOval oval;
    CDPoint2D p;
    // Points exactly on the outline count as inside.
    bool inside;
};

void PrintTo(const CHitCase& c, std::ostream* os)
{
    *os << c.name;
}

class OvalHit : public testing::TestWithParam<CHitCase>
{};

TEST_P(OvalHit, InsideOrOnTheOutline)
{
    EXPECT_EQ(GetParam().oval.HitTest(GetParam().p), GetParam().inside);
}

// (1.9, 0.9) lies in the 4 × 2 box, but is √(0.9² + 0.9²) ≈ 1.27 from the cap centre (1, 0) and so
// outside the radius 1. (0.5, 1.8) is about 0.94 from the upper cap centre (0, 1) and inside. For
// the turned oval the long reach of 2 is along y, so the same distance of 1.9 hits upwards and
// misses sideways.
INSTANTIATE_TEST_SUITE_P(
    Table, OvalHit,
    testing::Values(CHitCase{"InTheCap", kOval, {1.9, 0}, true},
                    CHitCase{"BoxCornerBeyondTheCap", kOval, {1.9, 0.9}, false},
                    CHitCase{"OnTheTopSide", kOval, {0, 1}, true},
                    CHitCase{"BeyondTheEnd", kOval, {2.0001, 0}, false},
                    CHitCase{"VerticalInTheCap", CDOval({0, 0}, 2, 4, 0), {0.5, 1.8}, true},
                    CHitCase{"VerticalBeyondTheCap", CDOval({0, 0}, 2, 4, 0), {0.9, 1.9}, false},
                    CHitCase{"TurnedInside", CDOval({2, 2}, 4, 2, kHalfPi), {2, 3.9}, true},
                    CHitCase{"TurnedOutside", CDOval({2, 2}, 4, 2, kHalfPi), {3.9, 2}, false}));

// ---- offsets -------------------------------------------------------------------------------

TEST(OvalOffset, OutwardIsTheGrownOval)
{
    // The two distances add up to 0.225 and apply on both sides, so width and height grow by 0.45
    // to 4.45 and 2.45.
    CDPoint2DArray offset;
    CDOval({1, 2}, 4, 2, 0.3)
        .GetOffsetPolygon(offset, EToleranceKind::Fine, ELengthUnit::Inches, false, 0.1, 0.125,
                          false);
    CDPoint2DArray grown;
    CDOval({1, 2}, 4.45, 2.45, 0.3)
        .GetPolygon(grown, EToleranceKind::Fine, ELengthUnit::Inches, false);
    ASSERT_EQ(offset.size(), grown.size());
    for (std::size_t i = 0; i < offset.size(); ++i)
        ExpectNear(offset[i], grown[i], 1e-12);
}

TEST(OvalOffset, OffsetOutlineLiesAtTheOffsetDistance)
{
    CScopedTestServices services;
    services->curveApproximation = 0.002;
    const CDOval ovals[] = {kOval, CDOval({-1, 3}, 1.5, 6, 1.2)};
    for (const CDOval& oval : ovals) {
        for (const bool inward : {false, true}) {
            SCOPED_TRACE(inward);
            CDPoint2DArray points;
            oval.GetOffsetPolygon(points, EToleranceKind::Machine, ELengthUnit::Inches, inward, 0.2,
                                  0.1, false);
            ASSERT_FALSE(points.empty());
            // Both distances together move the outline by 0.3 and leave its core in place: for
            // kOval the radius becomes 1.3 outwards and 0.7 inwards. The permitted error is the
            // machine tolerance set above.
            EXPECT_LE(OutlineDeviation(points, ModelOf(oval, inward ? -0.3 : 0.3)), 0.002);
        }
    }
}

TEST(OvalOffset, InwardBeyondTheHalfSideGivesNothing)
{
    CDPoint2DArray points;
    kOval.GetOffsetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, true, 0.5, 0.5001,
                           false);
    // The offsets add up to 1.0001, just more than half the height of 2, so nothing would be left.
    EXPECT_TRUE(points.empty());
    // Both half sizes below the smallest side.
    CDOval({0, 0}, 1, 1, 0)
        .GetOffsetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, true, 0.25, 0.245,
                          false);
    // Taking 0.495 off each side leaves 0.01 × 0.01. That is still positive, yet too small to be
    // given an outline.
    EXPECT_TRUE(points.empty());
    // Offsets that are not numbers have no outline.
    kOval.GetOffsetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, false, std::nan(""),
                           0, false);
    EXPECT_TRUE(points.empty());
    // Exactly half the smaller side leaves a flat oval.
    kOval.GetOffsetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, true, 0.5, 0.5,
                           false);
    // The result is 2 × 0. One half size is still 1, so the limit on tiny results does not apply,
    // and a zero height alone is accepted.
    EXPECT_EQ(points.size(), 123U);
}

// ---- copies, comparison and persistence ----------------------------------------------------

TEST(OvalKinds, OnlyOvalsCopyAndCompare)
{
    const CDRect rect({1, 2}, 4, 2, 0.5);
    const CDOval oval({1, 2}, 4, 2, 0.5);
    // Comparison depends on the object asked: an oval demands another oval, even when the four
    // rectangle values agree.
    EXPECT_FALSE(oval.IsEqual(rect));
    EXPECT_TRUE(rect.IsEqual(oval));  // the rectangle compares its own data
    EXPECT_FALSE(oval.IsEqual(CDRectRounded({1, 2}, 4, 2, 0, 0.5)));

    CDOval target({5, 5}, 1, 1, 0);
    target.Copy(rect);
    // Copying from a plain rectangle is ignored as a whole, so no part of the target changes.
    EXPECT_TRUE(target.IsEqual(CDOval({5, 5}, 1, 1, 0)));
    target.Copy(oval);
    EXPECT_TRUE(target.IsEqual(oval));
    EXPECT_TRUE(oval.Clone()->IsEqual(oval));
    // Built from any rectangle kind, the oval takes its four values.
    EXPECT_TRUE(CDOval(rect).IsEqual(oval));
}

TEST(OvalXml, WritesTheElementByteForByte)
{
    CXmlMarkup xml;
    const CResultWMessages saved = CDOval({0.1, -2}, 4, 2, 0.5).SaveXML(xml);
    EXPECT_EQ(saved, CResult::OK);
    EXPECT_FALSE(saved.HasMessages());
    // The rectangle's data sits in an element of its own inside the oval's. 0.1 is written with 17
    // significant digits, enough to read the same double back, and the order and the tabs are part
    // of the expected text.
    EXPECT_EQ(xml.GetDocument(), "<CDOvalData Version=\"1\">\n"
                                 "\t<CDRectData Version=\"1\">\n"
                                 "\t\t<Width>4</Width>\n"
                                 "\t\t<Height>2</Height>\n"
                                 "\t\t<Rotation>0.5</Rotation>\n"
                                 "\t\t<Origin>\n"
                                 "\t\t\t<CDPoint2DData Version=\"1\">\n"
                                 "\t\t\t\t<X>0.10000000000000001</X>\n"
                                 "\t\t\t\t<Y>-2</Y>\n"
                                 "\t\t\t</CDPoint2DData>\n"
                                 "\t\t</Origin>\n"
                                 "\t</CDRectData>\n"
                                 "</CDOvalData>\n");
}

TEST(OvalXml, SavedOvalsReadBackInOrder)
{
    // The values include fractions without a finite binary form, a very small one, a large one
    // with many digits and a height of zero, which would suffer from a shorter number format.
    const CDOval first({0.1, 1e-7}, 1.0 / 3.0, 7, -2.5);
    const CDOval second({-4, 5}, 987654.32109876543, 0, 6);
    CXmlMarkup xml;
    ASSERT_TRUE(xml.AddElement("Root"));
    ASSERT_TRUE(xml.EnterElement());
    EXPECT_EQ(first.SaveXML(xml), CResult::OK);
    EXPECT_EQ(second.SaveXML(xml), CResult::OK);
    ASSERT_TRUE(xml.LeaveElement());
    // Loading searches on from the current child, so the position has to return to the start.
    // After that the loads take the ovals in the order in which they were saved.
    xml.ResetChildPosition();
    for (const CDOval* source : {&first, &second}) {
        // The starting values differ from both sources, so a load that changed nothing could not
        // pass.
        CDOval read({9, 9}, 9, 9, 0.9);
        EXPECT_EQ(read.LoadXML(xml), CResult::OK);
        EXPECT_TRUE(read.IsEqual(*source));
    }
}

TEST(OvalXml, MissingElementsAreErrorsWithoutMessages)
{
    const CDOval before({9, 9}, 9, 8, 0.9);
    {
        // The rectangle's element alone is not an oval.
        CXmlMarkup xml;
        ASSERT_TRUE(xml.SetDocument("<Root><CDRectData Version=\"1\"><Width>4</Width>"
                                    "</CDRectData></Root>"));
        ASSERT_TRUE(xml.FindElement("Root"));
        CDOval read = before;
        const CResultWMessages result = read.LoadXML(xml);
        EXPECT_EQ(result, CResult::Error);
        EXPECT_FALSE(result.HasMessages());
        // When the outer element is missing the oval keeps its old values in full.
        EXPECT_TRUE(read.IsEqual(before));
    }
    {
        // A field missing inside the rectangle's element: the others are read.
        CXmlMarkup xml;
        ASSERT_TRUE(xml.SetDocument(
            "<Root><CDOvalData Version=\"1\"><CDRectData Version=\"1\"><Width>4</Width>"
            "<Rotation>0.5</Rotation><Origin><CDPoint2DData Version=\"1\"><X>1</X><Y>2</Y>"
            "</CDPoint2DData></Origin></CDRectData></CDOvalData></Root>"));
        ASSERT_TRUE(xml.FindElement("Root"));
        CDOval read = before;
        const CResultWMessages result = read.LoadXML(xml);
        EXPECT_EQ(result, CResult::Error);
        EXPECT_FALSE(result.HasMessages());
        // The load fails but is not undone: width, rotation and origin come from the text, and the
        // missing height keeps its earlier value of 8. A caller must therefore not take an error
        // to mean that the oval is unchanged.
        EXPECT_TRUE(read.IsEqual(CDOval({1, 2}, 4, 8, 0.5)));
    }
}

}  // namespace
