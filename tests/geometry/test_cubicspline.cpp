/*
 * Checks a cubic Bezier spline class from flattening through to its XML form, mostly by comparing
 * its answers with values worked out by hand or with dense samples of the curve. A set of named
 * shapes runs through the property checks, while a small symmetric arch, whose points are easy to
 * compute, serves most exact ones. Walking and lengths are tested against the coarse flattening,
 * so the flattening tests come first and the later ones lean on them. Outputs are often filled
 * beforehand with a value the operation would not produce, which shows whether a refused call left
 * them alone. Parameterized suites cover nearest parameters, tangent angles and XML reading, one
 * named case per situation.
 */
#include "core/constants.h"
#include "core/dynamic.h"
#include "core/xmlmarkup.h"
#include "curvesampling.h"
#include "geometry/cubicspline.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2darray.h"
#include "support/recordingcanvas.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using curvesampling::DistanceToPolyline;
using curvesampling::FarthestDistance;
using curvesampling::Sample;

// Splines of different characters, reused by the property checks.
struct CNamedSpline
{
    std::string name;
    CDCubicSpline spline;
};

// Each shape strains something different. Loop crosses itself, Overshooting runs past both ends of
// its own chord and back, and Large and Tiny shift the scale on which tolerances act. Cusp stops
// dead at t = 0.5: x' = 6(1 - 2t)^2 and y' = 6(1 - 2t) both vanish there, at the point (1, 1.5).
// The flattening test looks for the name "Cusp" to widen its bound, so renaming that entry changes
// what is checked.
std::vector<CNamedSpline> ShapeZoo()
{
    return {
        {"Arch", CDCubicSpline({0, 0}, {0, 1}, {1, 1}, {1, 0})},
        {"SCurve", CDCubicSpline({0, 0}, {2, 3}, {-1, 3}, {1, 0})},
        {"Loop", CDCubicSpline({0, 0}, {3, 2}, {-2, 2}, {1, 0})},
        {"Cusp", CDCubicSpline({0, 0}, {2, 2}, {0, 2}, {2, 0})},
        {"Straight", CDCubicSpline({0, 0}, {1, 0}, {2, 0}, {3, 0})},
        {"Overshooting", CDCubicSpline({0, 0}, {-1, 0}, {4, 0}, {3, 0})},
        {"Large", CDCubicSpline({-40, 10}, {-20, 60}, {35, -50}, {50, 20})},
        {"Tiny", CDCubicSpline({1, 1}, {1.001, 1.002}, {1.003, 1.002}, {1.004, 1})},
    };
}

void ExpectNear(const CDPoint2D& p, const CDPoint2D& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.x, expected.x, tolerance);
    EXPECT_NEAR(p.y, expected.y, tolerance);
}

// Flatten adds to the array it is given, so a new local array makes the result hold this spline's
// points and nothing else.
std::vector<CDPoint2D> Flattened(const CDCubicSpline& spline, EToleranceKind kind)
{
    CDPoint2DArray points;
    spline.Flatten(points, kind);
    return points;
}

// A document "<Root>body</Root>" with Root as the navigator's current element.
void OpenRoot(CXmlMarkup& xml, std::string_view body)
{
    // An ASSERT in a helper leaves the helper, not the test that called it. After a failure here
    // the caller goes on with a navigator that is not on Root, so the first failure reported is
    // the one to read.
    ASSERT_TRUE(xml.SetDocument("<Root>" + std::string(body) + "</Root>"));
    ASSERT_TRUE(xml.FindElement("Root"));
}

// ---- flattening ----------------------------------------------------------------------------

TEST(CubicSplineFlatten, StraightSplineWithInnerHandlesIsItsChord)
{
    const CDCubicSpline straight({0, 0}, {1, 0}, {2, 0}, {3, 0});
    for (const EToleranceKind kind : kAllToleranceKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        const std::vector<CDPoint2D> points = Flattened(straight, kind);
        // The handles sit at x = 1 and x = 2, between the ends, so the chord alone covers the
        // curve and no inner point may appear for any tolerance kind.
        ASSERT_EQ(points.size(), 2U);
        EXPECT_EQ(points[0], CDPoint2D(0, 0));
        EXPECT_EQ(points[1], CDPoint2D(3, 0));
    }
}

TEST(CubicSplineFlatten, CoincidentPointsGiveThreeCopies)
{
    const CDCubicSpline dot({2, 5}, {2, 5}, {2, 5}, {2, 5});
    for (const EToleranceKind kind : {EToleranceKind::Coarse, EToleranceKind::Fine}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const std::vector<CDPoint2D> points = Flattened(dot, kind);
        // A spline shrunk to one position gives three equal points where the straight one gives
        // two. Code that uses a flattening must therefore cope with neighbouring points that
        // coincide, for example when it divides by the length of a segment.
        ASSERT_EQ(points.size(), 3U);
        for (const CDPoint2D& p : points)
            EXPECT_EQ(p, CDPoint2D(2, 5));
    }
}

TEST(CubicSplineFlatten, FinerKindsGiveMorePointsBetweenTheSameEnds)
{
    const CDCubicSpline arch({0, 0}, {0, 1}, {1, 1}, {1, 0});
    const std::vector<CDPoint2D> coarse = Flattened(arch, EToleranceKind::Coarse);
    const std::vector<CDPoint2D> fine = Flattened(arch, EToleranceKind::Fine);
    const std::vector<CDPoint2D> machine = Flattened(arch, EToleranceKind::Machine);
    // Fine must beat coarse strictly, but machine may tie with fine. The third comparison still
    // demands that machine is strictly denser than coarse.
    EXPECT_GT(fine.size(), coarse.size());
    EXPECT_GE(machine.size(), fine.size());
    EXPECT_GT(machine.size(), coarse.size());
    for (const auto* points : {&coarse, &fine, &machine}) {
        EXPECT_EQ(points->front(), CDPoint2D(0, 0));
        EXPECT_EQ(points->back(), CDPoint2D(1, 0));
    }
}

TEST(CubicSplineFlatten, FlattenAppendsToWhatIsThere)
{
    // A point far from the arch stands in front, so that clearing the array or overwriting its
    // first entry would show.
    CDPoint2DArray points{CDPoint2D(-7, -7)};
    CDCubicSpline({0, 0}, {0, 1}, {1, 1}, {1, 0}).Flatten(points, EToleranceKind::Coarse);
    ASSERT_GT(points.size(), 3U);
    EXPECT_EQ(points[0], CDPoint2D(-7, -7));
    EXPECT_EQ(points[1], CDPoint2D(0, 0));
}

// The polyline and the curve lie within the kind's tolerance of each other, in both directions.
// The flatness test measures control points against the chord's line, not the chord itself, so
// at a cusp (where the curve runs out along that line and back) the tip may be cut short by up
// to twice the tolerance; every flattened point still lies within the tolerance of the curve.
TEST(CubicSplineFlatten, PolylineStaysWithinTheToleranceOfTheCurve)
{
    for (const CNamedSpline& shape : ShapeZoo()) {
        const std::vector<CDPoint2D> curve = Sample(shape.spline, 5000);
        // Each kind is paired with the largest distance it may leave. These numbers restate the
        // tolerances on the test's side, so a change of a kind's tolerance has to be made here
        // too.
        for (const auto& [kind, tolerance] :
             {std::pair{EToleranceKind::Coarse, 0.01}, std::pair{EToleranceKind::Fine, 0.005},
              std::pair{EToleranceKind::Machine, 0.002}}) {
            SCOPED_TRACE(shape.name + " kind " + std::to_string(static_cast<int>(kind)));
            const std::vector<CDPoint2D> polyline = Flattened(shape.spline, kind);
            // This direction keeps the plain tolerance even for the cusp, because flattened points
            // lie on or near the curve; what can be lost is the tip, which only the opposite
            // direction notices.
            EXPECT_LE(FarthestDistance(polyline, curve), tolerance);
            EXPECT_LE(FarthestDistance(curve, polyline),
                      shape.name == "Cusp" ? 2 * tolerance : tolerance);
        }
    }
}

// Comparisons with values that are not numbers never succeed; such a spline must not be split
// down to the deepest level (2^33 pieces).
TEST(CubicSplineFlatten, NonFiniteOrHugePointsReturnPromptly)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // One handle with a NaN, one with an infinity, and a spline with no number at all, so that
    // neither the x nor the y comparison alone can be what stops the splitting.
    const CDCubicSpline broken[] = {
        CDCubicSpline({0, 0}, {nan, 1}, {1, 1}, {1, 0}),
        CDCubicSpline({0, 0}, {0, 1}, {1, inf}, {1, 0}),
        CDCubicSpline({nan, nan}, {nan, nan}, {nan, nan}, {nan, nan}),
    };
    for (const CDCubicSpline& spline : broken) {
        for (const EToleranceKind kind : kAllToleranceKinds) {
            const std::vector<CDPoint2D> points = Flattened(spline, kind);
            // Two points mean that no split took place: the flattening gives up at once and
            // returns the ends, whatever the tolerance kind.
            ASSERT_EQ(points.size(), 2U);
        }
        CDPoint2DArray polygon;
        spline.GetPolygon(polygon, EToleranceKind::Machine, ELengthUnit::Inches, false);
        EXPECT_EQ(polygon.size(), 2U);
        (void)spline.GetLength();
        // No distance can be compared here, yet the answer must still be a usable parameter. It is
        // exactly 0, the start, as it is for a query point that is not a number in the cases
        // further down.
        EXPECT_EQ(spline.GetClosestParameter({0.5, 0.5}), 0.0);
    }

    // Finite coordinates whose products overflow: bounded work and memory.
    const CDCubicSpline huge({-1e200, 0}, {-1e200, 1e200}, {1e200, 1e200}, {1e200, 0});
    const std::vector<CDPoint2D> points = Flattened(huge, EToleranceKind::Machine);
    // Three million is a ceiling on the work, not an expected count; it lies far below the 2^33
    // pieces of an unchecked descent.
    EXPECT_LE(points.size(), 3000000U);
    EXPECT_EQ(points.front(), CDPoint2D(-1e200, 0));
    EXPECT_EQ(points.back(), CDPoint2D(1e200, 0));
}

// ---- polygon -------------------------------------------------------------------------------

TEST(CubicSplinePolygon, CoarseAndFineKindsAreTheFlattening)
{
    const CDCubicSpline arch({0, 0}, {0, 1}, {1, 1}, {1, 0});
    for (const EToleranceKind kind : {EToleranceKind::Coarse, EToleranceKind::Fine}) {
        SCOPED_TRACE(static_cast<int>(kind));
        CDPoint2DArray polygon;
        arch.GetPolygon(polygon, kind, ELengthUnit::Millimetres, false);
        // Compared point for point without a tolerance: for these two kinds GetPolygon adds no
        // thinning of its own, unlike the machine kind tested below.
        EXPECT_EQ(std::vector<CDPoint2D>(polygon), Flattened(arch, kind));
    }
}

TEST(CubicSplinePolygon, AppendLeavesOutAJoinedFirstPoint)
{
    const CDCubicSpline arch({0, 0}, {0, 1}, {1, 1}, {1, 0});
    for (const EToleranceKind kind : kAllToleranceKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        CDPoint2DArray alone;
        arch.GetPolygon(alone, kind, ELengthUnit::Inches, false);

        // The last point lies about 0.0007 from the arch's start, near enough to count as joined.
        // The existing point stays and the spline's own start is dropped, hence 2 + (n - 1) = n +
        // 1 points for a spline that gives n alone.
        CDPoint2DArray joined{CDPoint2D(-1, 0), CDPoint2D(0.0005, 0.0005)};
        arch.GetPolygon(joined, kind, ELengthUnit::Inches, true);
        ASSERT_EQ(joined.size(), alone.size() + 1);
        EXPECT_EQ(joined[1], CDPoint2D(0.0005, 0.0005));
        EXPECT_EQ(joined[2], alone[1]);

        // At 0.002 from the start the points count as separate and all n are added, giving n + 2.
        // The two arrays bracket the joining distance without fixing its exact value.
        CDPoint2DArray apart{CDPoint2D(-1, 0), CDPoint2D(0.002, 0)};
        arch.GetPolygon(apart, kind, ELengthUnit::Inches, true);
        ASSERT_EQ(apart.size(), alone.size() + 2);
        EXPECT_EQ(apart[2], CDPoint2D(0, 0));
    }
}

TEST(CubicSplinePolygon, MachineKindThinsToTheCurveApproximation)
{
    const CDCubicSpline spline({0, 0}, {0, 10}, {10, 10}, {10, 0});
    const std::vector<CDPoint2D> curve = Sample(spline, 20000);
    for (double approximation : {0.001, 0.05, 0.5}) {
        SCOPED_TRACE(static_cast<int>(approximation));
        // The approximation is a setting that GetPolygon takes from the services, not an argument.
        // The services have to be in place before the call and stay alive through it; each pass of
        // the loop sets up its own.
        CScopedTestServices services;
        services->curveApproximation = approximation;
        services->curveApproximationUnits = ELengthUnit::Inches;
        CDPoint2DArray polygon;
        spline.GetPolygon(polygon, EToleranceKind::Machine, ELengthUnit::Inches, false);
        ASSERT_GE(polygon.size(), 2U);
        EXPECT_EQ(polygon.front(), CDPoint2D(0, 0));
        // The end point is kept exactly, even when it falls closer than the approximation to the
        // point before it. That is why the spacing check below leaves out the last gap.
        EXPECT_EQ(polygon.back(), CDPoint2D(10, 0));
        // Every point but the last lies at least the approximation after the one before.
        for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
            EXPECT_GE(polygon[i].GetDistanceSquared(polygon[i - 1]), approximation * approximation);
        // Two errors add up: the machine flattening may stray by 0.002, and thinning may drop
        // points within the approximation of a kept one. For an approximation of 0.5 the bound is
        // 0.502.
        EXPECT_LE(FarthestDistance(curve, polygon), 0.002 + approximation);
    }
}

TEST(CubicSplinePolygon, MachineApproximationInMillimetresReadsInTheRequestedUnit)
{
    CScopedTestServices services;
    services->curveApproximation = 0.5;  // mm
    services->curveApproximationUnits = ELengthUnit::Millimetres;
    const CDCubicSpline spline({0, 0}, {0, 1}, {1, 1}, {1, 0});
    CDPoint2DArray inches;
    spline.GetPolygon(inches, EToleranceKind::Machine, ELengthUnit::Inches,
                      false);  // 0.5 mm is 0.0197 in: a few points
    CDPoint2DArray millimetres;
    spline.GetPolygon(millimetres, EToleranceKind::Machine, ELengthUnit::Millimetres,
                      false);  // 0.5 mm on a 1 mm curve: almost none
    // This arch is 2 units long. Read as 0.5 mm on a curve in millimetres, steps of at least 0.5
    // leave room for about four; read as 0.0197 in on a curve in inches, for about a hundred. If
    // the setting's unit were ignored, both counts would be equal and the strict comparison would
    // fail.
    EXPECT_GT(inches.size(), millimetres.size());
}

TEST(CubicSplinePolygon, ZeroOrBrokenMachineApproximationStillEnds)
{
    const CDCubicSpline spline({0, 0}, {0, 1}, {1, 1}, {1, 0});
    // None of these is a usable spacing: zero and a negative value ask for no thinning, and a
    // comparison with NaN fails. The call must still end, keep at least two points and never give
    // more than the flattening it starts from.
    for (double approximation : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        CScopedTestServices services;
        services->curveApproximation = approximation;
        CDPoint2DArray polygon;
        spline.GetPolygon(polygon, EToleranceKind::Machine, ELengthUnit::Inches, false);
        EXPECT_GE(polygon.size(), 2U);
        EXPECT_LE(polygon.size(), Flattened(spline, EToleranceKind::Machine).size());
    }
}

// ---- nearest point and split ---------------------------------------------------------------

struct CClosestCase
{
    std::string name;
    CDPoint2D p;
    // The expected parameter, from 0 at the start of the arch to 1 at its end.
    double t;
    double tolerance;  // 0: exact
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its messages
// in place of the raw bytes of the struct.
void PrintTo(const CClosestCase& c, std::ostream* os)
{
    *os << c.name;
}

class CubicSplineClosest : public testing::TestWithParam<CClosestCase>
{};

TEST_P(CubicSplineClosest, FindsTheParameter)
{
    const CDCubicSpline arch({0, 0}, {0, 1}, {1, 1}, {1, 0});
    const CClosestCase& c = GetParam();
    const double t = arch.GetClosestParameter(c.p);
    // An end has to be answered as exactly 0 or 1, not as something near it: the split tests below
    // expect a cut at an end to be refused, which a parameter of 1e-12 would blur.
    if (c.tolerance == 0.0)
        EXPECT_EQ(t, c.t);
    else
        EXPECT_NEAR(t, c.t, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Arch, CubicSplineClosest,
    testing::Values(CClosestCase{"BeforeTheStartOnItsTangent", {0, -2}, 0.0, 0.0},
                    CClosestCase{"BeyondTheEndOnItsTangent", {1, -3}, 1.0, 0.0},
                    CClosestCase{"TheStartItself", {0, 0}, 0.0, 0.0},
                    CClosestCase{"TheTop", {0.5, 0.75}, 0.5, 1e-9},
                    CClosestCase{"AboveTheTop", {0.5, 3}, 0.5, 1e-9},
                    CClosestCase{"InsideNearTheTop", {0.5, 0.7}, 0.5, 1e-9},
                    CClosestCase{"NotANumber", {std::nan(""), 1}, 0.0, 0.0}),
    [](const testing::TestParamInfo<CClosestCase>& testCase) { return testCase.param.name; });

// The point found is no farther than any of many points sampled on the curve.
TEST(CubicSplineNearest, NoSampledCurvePointIsNearer)
{
    // A fixed seed makes a failure repeatable. The numbers may differ between standard libraries,
    // because the distribution's method is left to the implementation, so no expectation may
    // depend on particular points.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> coordinate(-3.0, 3.0);
    for (const CNamedSpline& shape : ShapeZoo()) {
        SCOPED_TRACE(shape.name);
        const std::vector<CDPoint2D> samples = Sample(shape.spline, 1000);
        const CDPoint2D origin = shape.spline.GetPoints()[0];
        for (int i = 0; i < 200; ++i) {
            // Query points are placed around the spline's own start, up to 3 away in each
            // coordinate; around the origin they would all be far from Large, which starts at
            // (-40, 10).
            const CDPoint2D p = origin + CDPoint2D(coordinate(random), coordinate(random));
            const double found = shape.spline.GetDistanceSquared(p);
            double best = std::numeric_limits<double>::infinity();
            for (const CDPoint2D& sample : samples)
                best = std::min(best, p.GetDistanceSquared(sample));
            // The check is one-sided, since samples can only miss the true nearest point and so
            // give a larger distance. The relative part allows for rounding, and the small
            // absolute part matters when the best sample is almost at the query point and a
            // relative margin would vanish.
            EXPECT_LE(found, best * (1.0 + 1e-9) + 1e-15) << p.x << ", " << p.y;
        }
    }
}

TEST(CubicSplineNearest, WithinDistanceAndHitTest)
{
    const CDCubicSpline arch({0, 0}, {0, 1}, {1, 1}, {1, 0});
    // The point (0.5, 1.0) lies 0.25 above the top at (0.5, 0.75), so the two distances bracket
    // the true one from either side.
    EXPECT_TRUE(arch.IsWithinDistance({0.5, 1.0}, 0.2501));
    EXPECT_FALSE(arch.IsWithinDistance({0.5, 1.0}, 0.2499));
    // Measured from the top at y = 0.75 these points are 0.10 and 0.11 away, which pins the reach
    // of the hit test between the two.
    EXPECT_TRUE(arch.HitTest({0.5, 0.85}));
    EXPECT_FALSE(arch.HitTest({0.5, 0.86}));
}

TEST(CubicSplineSplit, ArchSplitsAtItsTop)
{
    CDCubicSpline arch({0, 0}, {0, 1}, {1, 1}, {1, 0});
    std::vector<std::shared_ptr<CDPath2D>> pieces;
    // The point given need not be on the curve: the cut falls at the nearest curve point, here the
    // top, straight below (0.5, 0.9).
    ASSERT_TRUE(arch.Split({0.5, 0.9}, pieces));
    ASSERT_EQ(pieces.size(), 2U);
    const auto* first = dynamic_cast<const CDCubicSpline*>(pieces[0].get());
    const auto* second = dynamic_cast<const CDCubicSpline*>(pieces[1].get());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ExpectNear(first->GetPoints()[3], {0.5, 0.75});
    ExpectNear(second->GetPoints()[0], {0.5, 0.75});
    // The flags at the cut are set on both pieces, as the curve runs on without a corner there,
    // while the outer ends take over the spline's own flags, which are both false at this stage.
    EXPECT_FALSE(first->IsSmoothAt(0));
    EXPECT_TRUE(first->IsSmoothAt(3));
    EXPECT_TRUE(second->IsSmoothAt(0));
    EXPECT_FALSE(second->IsSmoothAt(3));

    // The spline's own end flags go to the outer ends.
    arch.SetSmoothAt(0, true);
    arch.SetSmoothAt(3, true);
    // Emptied so that the indices 0 and 1 below mean the pieces of the second split.
    pieces.clear();
    ASSERT_TRUE(arch.Split({0.2, 0.5}, pieces));
    EXPECT_TRUE(pieces[0] != nullptr && dynamic_cast<CDCubicSpline&>(*pieces[0]).IsSmoothAt(0));
    EXPECT_TRUE(pieces[1] != nullptr && dynamic_cast<CDCubicSpline&>(*pieces[1]).IsSmoothAt(3));
}

TEST(CubicSplineSplit, AtAnEndNothingIsSplit)
{
    const CDCubicSpline arch({0, 0}, {0, 1}, {1, 1}, {1, 0});
    // The single null entry is a marker: a refused split must neither add pieces nor clear what
    // the caller had. The three points ask for a cut at t = 1, at t = 0, and at no number at all,
    // which also counts as the start.
    std::vector<std::shared_ptr<CDPath2D>> pieces(1);
    EXPECT_FALSE(arch.Split({0, -1}, pieces));
    EXPECT_FALSE(arch.Split({1, -5}, pieces));
    EXPECT_FALSE(arch.Split({std::nan(""), 0}, pieces));
    EXPECT_EQ(pieces.size(), 1U);
}

// The two halves meet, start and end where the spline does, and trace the same curve.
TEST(CubicSplineSplit, HalvesJoinAndTraceTheOriginal)
{
    using curvesampling::Evaluate;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-2.0, 2.0);
    for (const CNamedSpline& shape : ShapeZoo()) {
        SCOPED_TRACE(shape.name);
        const CDCubicSpline& spline = shape.spline;
        const auto p = spline.GetPoints();
        // The extent of the control points scales both the spread of the query points and the
        // tolerances. For Large it is 90 + 110 = 200, which makes the tolerance about 2e-7, where
        // a fixed 1e-9 would leave little room for rounding in coordinates of that size.
        const double size =
            spline.GetAxisAlignedRect().GetWidth() + spline.GetAxisAlignedRect().GetHeight();
        const double tolerance = 1e-9 * (1.0 + size);
        int splits = 0;
        for (int i = 0; i < 20; ++i) {
            const CDPoint2D at = p[0] + CDPoint2D(coordinate(random), coordinate(random)) * size;
            std::vector<std::shared_ptr<CDPath2D>> pieces;
            // Many points are nearest to an end, where nothing is split. They are skipped, and the
            // count checked after the loop keeps a shape from passing without a single cut.
            if (!spline.Split(at, pieces)) continue;
            ++splits;
            ASSERT_EQ(pieces.size(), 2U);
            const auto& first = dynamic_cast<const CDCubicSpline&>(*pieces[0]);
            const auto& second = dynamic_cast<const CDCubicSpline&>(*pieces[1]);
            EXPECT_EQ(first.GetPoints()[0], p[0]);
            EXPECT_EQ(second.GetPoints()[3], p[3]);
            // Compared exactly, not within the tolerance: the halves must share one joint, bit for
            // bit, or a path put together from them would have a gap.
            EXPECT_EQ(first.GetPoints()[3], second.GetPoints()[0]);

            // The first half leaves the start at t times the original's speed, which gives the
            // parameter t of the cut; the halves then run over [0, t] and [t, 1].
            const CDPoint2D handle = p[1] - p[0];
            const double t =
                (first.GetPoints()[1] - p[0]).DotProduct(handle) / handle.DotProduct(handle);
            ASSERT_GT(t, 0.0);
            ASSERT_LT(t, 1.0);
            for (int k = 0; k <= 50; ++k) {
                const double s = k / 50.0;
                // The same s means different places on the original. With a cut at t = 0.4, s =
                // 0.5 compares the first half with the original at 0.2 and the second with it at
                // 0.7.
                ExpectNear(Evaluate(first.GetPoints(), s), Evaluate(p, t * s), tolerance);
                ExpectNear(Evaluate(second.GetPoints(), s), Evaluate(p, t + (1 - t) * s),
                           tolerance);
            }
            // The cut lies at the curve's point nearest to at.
            EXPECT_NEAR(at.GetDistanceSquared(first.GetPoints()[3]), spline.GetDistanceSquared(at),
                        1e-9 * (1.0 + size * size));
        }
        EXPECT_GT(splits, 0);
    }
}

// ---- walking -------------------------------------------------------------------------------

TEST(CubicSplineWalk, LengthIsTheFlattenedLength)
{
    const CDCubicSpline straight({0, 0}, {1, 0}, {2, 0}, {3, 0});
    EXPECT_DOUBLE_EQ(straight.GetLength(), 3.0);
    // A default spline has no extent, and its length is exactly zero rather than a small rounding
    // remainder.
    EXPECT_EQ(CDCubicSpline().GetLength(), 0.0);
    // A Bezier quarter circle of radius 1 is a little longer than π/2 and its inscribed
    // flattening a little shorter than the curve.
    const double k = 0.5522847498;
    const CDCubicSpline quarter({1, 0}, {1, k}, {k, 1}, {0, 1});
    EXPECT_NEAR(quarter.GetLength(), 1.5708, 0.001);
}

TEST(CubicSplineWalk, PointsAtDistances)
{
    const CDCubicSpline arch({0, 0}, {0, 1}, {1, 1}, {1, 0});
    const double length = arch.GetLength();
    // A position away from the arch, to tell a point that was written from one that was left
    // alone.
    CDPoint2D at(9, 9);

    EXPECT_TRUE(arch.GetPointAtDistance(0, true, at));
    EXPECT_EQ(at, CDPoint2D(1, 0));
    // A distance this close to zero gives the end point itself, with no interpolation, so exact
    // equality holds.
    EXPECT_TRUE(arch.GetPointAtDistance(0.000005, false, at));
    EXPECT_EQ(at, CDPoint2D(0, 0));

    at = CDPoint2D(9, 9);
    // Walking past the far end is reported as false but still delivers that end: (1, 0) when
    // measured from the start, (0, 0) when measured from the end. A caller that uses the point
    // must decide whether the return value matters to it.
    EXPECT_FALSE(arch.GetPointAtDistance(length + 0.1, false, at));
    EXPECT_EQ(at, CDPoint2D(1, 0));
    EXPECT_FALSE(arch.GetPointAtDistance(length + 0.1, true, at));
    EXPECT_EQ(at, CDPoint2D(0, 0));

    at = CDPoint2D(9, 9);
    // Before the start, in contrast, nothing is written. False alone therefore does not tell
    // whether the point is usable.
    EXPECT_FALSE(arch.GetPointAtDistance(-0.5, false, at));
    EXPECT_EQ(at, CDPoint2D(9, 9));

    // An overshoot as small as rounding in a summed length counts as reaching the end and
    // succeeds, unlike the 0.1 above.
    EXPECT_TRUE(arch.GetPointAtDistance(length + 0.000005, false, at));
    EXPECT_EQ(at, CDPoint2D(1, 0));

    // By symmetry the middle of the walk is the top, from either end.
    EXPECT_TRUE(arch.GetPointAtDistance(length / 2, false, at));
    // The walk follows the coarse flattening rather than the curve, so the middle may miss the
    // true top slightly. The walk back follows the same polyline, which is why it must agree far
    // more closely.
    ExpectNear(at, {0.5, 0.75}, 0.01);
    CDPoint2D back;
    EXPECT_TRUE(arch.GetPointAtDistance(length / 2, true, back));
    ExpectNear(back, at, 1e-9);
}

TEST(CubicSplineWalk, WalkedPointsLieOnTheCurveInOrder)
{
    for (const CNamedSpline& shape : ShapeZoo()) {
        SCOPED_TRACE(shape.name);
        const std::vector<CDPoint2D> polyline = Flattened(shape.spline, EToleranceKind::Coarse);
        const double length = shape.spline.GetLength();
        CDPoint2D previous = shape.spline.GetPoints()[0];
        for (int i = 1; i <= 20; ++i) {
            // Dividing by 21 for i up to 20 keeps each distance strictly inside the spline, away
            // from the special treatment of the ends.
            const double distance = length * i / 21.0;
            CDPoint2D at;
            ASSERT_TRUE(shape.spline.GetPointAtDistance(distance, false, at));
            // Measured against the coarse polyline, on which the walk runs. Against the curve
            // itself a bound this tight would fail wherever it bends.
            EXPECT_LE(DistanceToPolyline(at, polyline), 1e-9 * (1.0 + length));
            // Two points one step apart along the polyline cannot be farther apart in a straight
            // line than that step. A jump to the wrong segment or a step out of order would break
            // this.
            EXPECT_LE(at.GetDistance(previous), length / 21.0 + 1e-9);
            CDPoint2D fromEnd;
            ASSERT_TRUE(shape.spline.GetPointAtDistance(length - distance, true, fromEnd));
            ExpectNear(fromEnd, at, 1e-6 * (1.0 + length));
            previous = at;
        }
    }
}

struct CTangentCase
{
    std::string name;
    CDCubicSpline spline;
    double fraction;  // of the length, in the measuring direction
    // Measuring from the end also turns the direction of travel, so the expected angle is that of
    // walking back: the straight spline along +x gives 0 from the start and π from the end.
    bool fromEnd;
    double angle;  // expected; for ±π either sign
};

void PrintTo(const CTangentCase& c, std::ostream* os)
{
    *os << c.name;
}

class CubicSplineTangent : public testing::TestWithParam<CTangentCase>
{};

TEST_P(CubicSplineTangent, PointsTheWayOfTravel)
{
    const CTangentCase& c = GetParam();
    const double distance = c.fraction * c.spline.GetLength();
    // Outside the range of angles in radians from -π to π, so a call that succeeds without writing
    // the angle is caught.
    double angle = 99.0;
    ASSERT_TRUE(c.spline.GetTangentAngle(distance, c.fromEnd, angle));
    // The direction is that of the coarse flattening around the point, whose chords turn a few
    // hundredths of a radian from the curve's own tangent where it bends.
    const double tolerance = 0.05;
    // π and -π name the same heading, and either may come back, so the sign is dropped for these
    // cases. The exact comparison works because the cases store kPi itself, not a computed value.
    if (std::fabs(c.angle) == kPi)
        EXPECT_NEAR(std::fabs(angle), kPi, tolerance) << angle;
    else
        EXPECT_NEAR(angle, c.angle, tolerance);
}

// Kept at namespace scope because both the case list and the limit tests below use it.
const CDCubicSpline kArch({0, 0}, {0, 1}, {1, 1}, {1, 0});
// Up, then left over the top, then down: the top is crossed heading in −x.
const CDCubicSpline kLeftArch({0, 0}, {0, 1}, {-1, 1}, {-1, 0});

// ArchFromTheEnd and ArchNearTheEnd look at the same leg of the arch from opposite directions, up
// and down, hence π/2 and -π/2. The latter stops at 0.999 of the length because at the full length
// no angle is given.
INSTANTIATE_TEST_SUITE_P(
    Cases, CubicSplineTangent,
    testing::Values(CTangentCase{"StraightPlusX", CDCubicSpline({0, 0}, {1, 0}, {2, 0}, {3, 0}),
                                 0.5, false, 0},
                    CTangentCase{"StraightFromEnd", CDCubicSpline({0, 0}, {1, 0}, {2, 0}, {3, 0}),
                                 0.5, true, kPi},
                    CTangentCase{"StraightMinusX", CDCubicSpline({3, 0}, {2, 0}, {1, 0}, {0, 0}),
                                 0.5, false, kPi},
                    CTangentCase{"StraightUp", CDCubicSpline({0, 0}, {0, 1}, {0, 2}, {0, 3}), 0,
                                 false, kHalfPi},
                    CTangentCase{"ArchAtTheStart", kArch, 0, false, kHalfPi},
                    CTangentCase{"ArchAtTheTop", kArch, 0.5, false, 0},
                    CTangentCase{"ArchFromTheEnd", kArch, 0, true, kHalfPi},
                    CTangentCase{"ArchNearTheEnd", kArch, 0.999, false, -kHalfPi},
                    CTangentCase{"LeftArchOverTheTop", kLeftArch, 0.5, false, kPi},
                    CTangentCase{"LeftArchBackOverTheTop", kLeftArch, 0.5, true, 0}),
    [](const testing::TestParamInfo<CTangentCase>& testCase) { return testCase.param.name; });

// Over the top of the left arch the heading crosses ±π between the directions before and after
// each point: the answer must still point in −x, never back toward +x.
TEST(CubicSplineTangentLimits, HeadingThroughMinusXStaysNearPi)
{
    const double length = kLeftArch.GetLength();
    for (double distance = 0.3 * length; distance <= 0.7 * length; distance += 0.0005) {
        double angle = 0.0;
        ASSERT_TRUE(kLeftArch.GetTangentAngle(distance, false, angle));
        // A cosine below -0.5 means a heading within 60 degrees of -x. Plainly averaging two
        // headings on either side of the limit, such as π - 0.1 and -π + 0.1, would give 0, which
        // is +x with a cosine of 1.
        EXPECT_LT(std::cos(angle), -0.5) << "at " << distance << ": " << angle;
    }
}

TEST(CubicSplineTangentLimits, OutsideTheCurveAngleIsUntouched)
{
    double angle = 0.25;
    EXPECT_FALSE(kArch.GetTangentAngle(-0.1, false, angle));
    EXPECT_FALSE(kArch.GetTangentAngle(kArch.GetLength() + 0.5, false, angle));
    // The point just after the far end lies past the curve.
    EXPECT_FALSE(kArch.GetTangentAngle(kArch.GetLength(), false, angle));
    // With no length there is no direction either, so even distance 0, which is valid on the arch,
    // is refused.
    EXPECT_FALSE(CDCubicSpline().GetTangentAngle(0, false, angle));
    EXPECT_EQ(angle, 0.25);
}

// ---- joints --------------------------------------------------------------------------------

TEST(CubicSplineJoint, SmoothJoinBothGiveWay)
{
    CDCubicSpline first({-1, 0}, {-1, 1}, {1, 1}, {1, 0});
    CDCubicSpline next({1, 0}, {2, 0}, {3, 1}, {4, 0});
    // With 2 neither spline leads: both handles at the joint turn onto one common line, and each
    // keeps its own length, here 1.
    first.SmoothJoin(next, 2);
    const CDPoint2D joint(1, 0);
    const CDPoint2D handleIn = first.GetPoints()[2] - joint;
    const CDPoint2D handleOut = next.GetPoints()[1] - joint;
    EXPECT_NEAR(handleIn.GetDistance({}), 1.0, 1e-12);
    EXPECT_NEAR(handleOut.GetDistance({}), 1.0, 1e-12);
    ExpectNear(handleIn, -handleOut, 1e-12);
    // The mean of up (0, 1) and back (−1, 0).
    ExpectNear(handleIn, CDPoint2D(-1, 1) * std::sqrt(0.5), 1e-12);
    // Nothing else moves.
    EXPECT_EQ(first.GetPoints()[3], joint);
    EXPECT_EQ(next.GetPoints()[0], joint);
    EXPECT_EQ(first.GetPoints()[1], CDPoint2D(-1, 1));
    EXPECT_EQ(next.GetPoints()[2], CDPoint2D(3, 1));
}

TEST(CubicSplineJoint, SmoothJoinOneLeads)
{
    {
        SCOPED_TRACE("this leads");
        CDCubicSpline first({-1, 0}, {-1, 1}, {1, 1}, {1, 0});
        CDCubicSpline next({1, 0}, {3, 0}, {3, 1}, {4, 0});
        // With 0 this spline's handle stands and the other's turns opposite to it. The incoming
        // handle points up, and the outgoing one is 2 long, so it ends 2 below the joint, at (1,
        // -2).
        first.SmoothJoin(next, 0);
        EXPECT_EQ(first.GetPoints()[2], CDPoint2D(1, 1));
        ExpectNear(next.GetPoints()[1], {1, -2}, 1e-12);
    }
    {
        SCOPED_TRACE("next leads");
        CDCubicSpline first({-1, 0}, {-1, 1}, {1, 1}, {1, 0});
        CDCubicSpline next({1, 0}, {3, 0}, {3, 1}, {4, 0});
        // With 1 the roles change: the outgoing handle points along +x, so the incoming one, 1
        // long, turns to -x and ends at (0, 0).
        first.SmoothJoin(next, 1);
        ExpectNear(first.GetPoints()[2], {0, 0}, 1e-12);
        EXPECT_EQ(next.GetPoints()[1], CDPoint2D(3, 0));
    }
    {
        SCOPED_TRACE("next has no handle to lead with");
        CDCubicSpline first({-1, 0}, {-1, 1}, {1, 1}, {1, 0});
        // The leading handle is only 0.0005 long, too short to take a direction from. The join
        // then changes neither spline, rather than turning the other handle by a direction made
        // mostly of rounding.
        CDCubicSpline next({1, 0}, {1.0005, 0}, {3, 1}, {4, 0});
        const CDCubicSpline firstBefore = first;
        const CDCubicSpline nextBefore = next;
        first.SmoothJoin(next, 1);
        EXPECT_TRUE(first.IsEqual(firstBefore));
        EXPECT_TRUE(next.IsEqual(nextBefore));
    }
}

TEST(CubicSplineJoint, AlignToNeighbourTurnsTheHandleAtTheJoint)
{
    CDCubicSpline spline({-2, 0}, {-2, 1}, {1, 2}, {1, 0});
    const CDCubicSpline after({1, 0}, {2, 0}, {3, 1}, {4, 0});
    // True means the neighbour follows at this spline's end. Its handle leaves along +x, so the
    // handle here, 2 long, turns to -x: (1, 0) becomes (-1, 0) after the step. The neighbour is
    // const and stays as it is.
    spline.AlignToNeighbour(after, true);
    ExpectNear(spline.GetPoints()[2], {-1, 0}, 1e-12);

    CDCubicSpline following({1, 0}, {1, 3}, {3, 1}, {4, 0});
    const CDCubicSpline before({-1, -1}, {-1, 0}, {0, 0}, {1, 0});
    // False means the neighbour comes before the start. Its last handle points to -x, so the first
    // handle here, 3 long, turns to +x and ends at (4, 0).
    following.AlignToNeighbour(before, false);
    ExpectNear(following.GetPoints()[1], {4, 0}, 1e-12);
}

TEST(CubicSplineJoint, MoveEndPointDragsItsHandle)
{
    CDCubicSpline spline({0, 0}, {0, 1}, {1, 1}, {1, 0});
    // The handle moves by the same step as its end, so the tangent there is kept: the start moves
    // by (2, 3) and takes (0, 1) to (2, 4). The second call moves the end by (4, 5) and (1, 1) to
    // (5, 6).
    spline.MoveEndPoint({2, 3}, true);
    EXPECT_EQ(spline.GetPoints()[0], CDPoint2D(2, 3));
    EXPECT_EQ(spline.GetPoints()[1], CDPoint2D(2, 4));
    spline.MoveEndPoint({5, 5}, false);
    EXPECT_EQ(spline.GetPoints()[3], CDPoint2D(5, 5));
    EXPECT_EQ(spline.GetPoints()[2], CDPoint2D(5, 6));
}

TEST(CubicSplineJoint, SmoothFlags)
{
    CDCubicSpline spline({0, 0}, {0, 1}, {1, 1}, {1, 0}, true, false);
    EXPECT_TRUE(spline.IsSmoothAt(0));
    EXPECT_FALSE(spline.IsSmoothAt(3));
    spline.SetSmoothAt(3, true);
    EXPECT_TRUE(spline.IsSmoothAt(3));
    EXPECT_TRUE(spline.IsSmoothAt(1));  // any index but 0 reads the end flag
    spline.ClearSmooth();
    EXPECT_FALSE(spline.IsSmoothAt(0));
    EXPECT_FALSE(spline.IsSmoothAt(3));
    // A debug build runs this in a child process that must die with the message, so the spline
    // here stays unchanged. A release build runs it in place, where index 2 sets the end flag; the
    // check that follows is therefore compiled for release only.
    EXPECT_DEBUG_DEATH(spline.SetSmoothAt(2, true), "index 0 and 3");
#ifdef NDEBUG
    EXPECT_TRUE(spline.IsSmoothAt(3));
#endif
}

// ---- the primitive interface ---------------------------------------------------------------

TEST(CubicSplinePrimitive, ReverseSwapsPointsAndFlags)
{
    const CDCubicSpline original({0, 0}, {0, 1}, {1, 2}, {3, 0}, true, false);
    CDCubicSpline reversed = original;
    reversed.Reverse();
    EXPECT_EQ(reversed.GetPoints()[0], CDPoint2D(3, 0));
    EXPECT_EQ(reversed.GetPoints()[1], CDPoint2D(1, 2));
    EXPECT_FALSE(reversed.IsSmoothAt(0));
    EXPECT_TRUE(reversed.IsSmoothAt(3));
    // Equality depends on the order of the points, so a spline and its reverse differ although
    // they trace the same curve.
    EXPECT_FALSE(reversed.IsEqual(original));
    reversed.Reverse();
    EXPECT_TRUE(reversed.IsEqual(original));
    // The flags are asked for separately because IsEqual does not look at them.
    EXPECT_TRUE(reversed.IsSmoothAt(0));
    EXPECT_FALSE(reversed.IsSmoothAt(3));
}

TEST(CubicSplinePrimitive, EqualityIgnoresFlagsAndTellsKindsApart)
{
    const CDCubicSpline a({0, 0}, {0, 1}, {1, 1}, {1, 0}, true, true);
    const CDCubicSpline b({0, 0}, {0, 1}, {1, 1}, {1, 0}, false, false);
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_TRUE(a.IsEqual(a));
    // The points are compared without a tolerance: a difference of 1e-15 in one coordinate is
    // enough.
    EXPECT_FALSE(a.IsEqual(CDCubicSpline({0, 0}, {0, 1}, {1, 1}, {1, 1e-15})));
    EXPECT_FALSE(a.IsEqual(CDPoint2D(0, 0)));
}

TEST(CubicSplinePrimitive, CopyCloneAndConversion)
{
    const CDCubicSpline source({0, 0}, {0, 1}, {1, 1}, {1, 0}, true, false);
    CDCubicSpline target({5, 5}, {5, 5}, {5, 5}, {5, 5});
    target.Copy(source);
    EXPECT_TRUE(target.IsEqual(source));
    EXPECT_TRUE(target.IsSmoothAt(0));

    target.Copy(CDPoint2D(1, 2));  // another kind: unchanged
    EXPECT_TRUE(target.IsEqual(source));
    // Building a spline from a primitive of another kind gives the default spline, just as Copy
    // from one changes nothing.
    EXPECT_TRUE(
        CDCubicSpline(static_cast<const CDPrimative2D&>(CDPoint2D(1, 2))).IsEqual(CDCubicSpline()));

    const std::unique_ptr<CDPrimative2D> clone = source.Clone();
    ASSERT_NE(dynamic_cast<CDCubicSpline*>(clone.get()), nullptr);
    EXPECT_TRUE(clone->IsEqual(source));
    // Reached through the base class, the clone must still be the full spline, flags included;
    // IsEqual alone would not notice a lost flag.
    EXPECT_TRUE(dynamic_cast<CDCubicSpline&>(*clone).IsSmoothAt(0));

    std::vector<CDCubicSpline> splines;
    source.ToCubicSplines(splines);
    ASSERT_EQ(splines.size(), 1U);
    EXPECT_TRUE(splines[0].IsEqual(source));
    EXPECT_TRUE(splines[0].IsSmoothAt(0));
}

TEST(CubicSplinePrimitive, PlacementMovesAllFourPoints)
{
    const CDCubicSpline source({0, 0}, {0, 1}, {1, 1}, {2, 0}, true, false);

    CDCubicSpline moved = source;
    // The call returns the object itself, not a copy, so placements can be chained.
    EXPECT_EQ(&moved.Translate(CDDelta2D(1, -1)), &moved);
    EXPECT_TRUE(moved.IsEqual(CDCubicSpline({1, -1}, {1, 0}, {2, 0}, {3, -1})));

    CDCubicSpline turned = source;
    // A quarter turn takes (x, y) to (-y, x): (2, 0) goes to (0, 2) and (0, 1) to (-1, 0). The
    // comparison needs a tolerance because the matrix is built from a rounded angle.
    turned.Rotate(RotationMatrix(kHalfPi, CDPoint2D(0, 0)));
    ExpectNear(turned.GetPoints()[3], {0, 2}, 1e-6);
    ExpectNear(turned.GetPoints()[1], {-1, 0}, 1e-6);

    CDCubicSpline scaled = source;
    scaled.Transform(ScaleMatrix2D(CDScale2D(2, 3), CDPoint2D(0, 0)));
    EXPECT_TRUE(scaled.IsEqual(CDCubicSpline({0, 0}, {0, 3}, {2, 3}, {4, 0})));

    CDCubicSpline mirrored = source;
    // The vertical axis through x = 1 takes x to 2 - x and leaves y alone, so the start moves from
    // 0 to 2. The horizontal axis below does the same to y.
    mirrored.Mirror(EMirrorAxis::Vertical, {1, 0});
    EXPECT_TRUE(mirrored.IsEqual(CDCubicSpline({2, 0}, {2, 1}, {1, 1}, {0, 0})));
    EXPECT_TRUE(mirrored.IsSmoothAt(0));  // flags and direction stay
    mirrored = source;
    mirrored.Mirror(EMirrorAxis::Horizontal, {0, 1});
    EXPECT_TRUE(mirrored.IsEqual(CDCubicSpline({0, 2}, {0, 1}, {1, 1}, {2, 2})));

    CDCubicSpline kept = source;
    // 2 is neither of the two axes used above. A debug build stops on it, and a release build must
    // leave the spline as it was.
    EXPECT_DEBUG_DEATH(kept.Mirror(static_cast<EMirrorAxis>(2), {0, 0}), "axis");
    EXPECT_TRUE(kept.IsEqual(source));
}

TEST(CubicSplinePrimitive, BoundsAreThoseOfTheControlPoints)
{
    const CDCubicSpline arch({0, 0}, {0, 1}, {1, 1}, {1, 0});
    const CDAxisAlignedRect box = arch.GetAxisAlignedRect();
    EXPECT_DOUBLE_EQ(box.GetEdge(CDAxisAlignedRect::EDGE_LEFT), 0.0);
    EXPECT_DOUBLE_EQ(box.GetEdge(CDAxisAlignedRect::EDGE_RIGHT), 1.0);
    EXPECT_DOUBLE_EQ(box.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM), 0.0);
    // The curve itself rises only to 0.75. The box is drawn around the control points, so it
    // encloses the curve but may be larger; code that needs the tight extent cannot take it from
    // here.
    EXPECT_DOUBLE_EQ(box.GetEdge(CDAxisAlignedRect::EDGE_TOP), 1.0);

    const CDCubicSpline turned({0, 0}, {1, 1}, {2, 1}, {3, 0});
    const CDBoundingRect rect = turned.GetBoundingRect();
    for (const CDPoint2D& p : Sample(turned, 200))
        EXPECT_TRUE(rect.Contains(p)) << p.x << ", " << p.y;
}

TEST(CubicSplinePrimitive, DrawsOneBezierInTruncatedPixels)
{
    // The fractions tell truncation from rounding: at a scale of 10, the x of 10.99 becomes 109.9
    // and must be drawn as 109, not 110.
    const CDCubicSpline spline({0.9, 0.9}, {1.5, -1.5}, {10.99, 3.2}, {-4.7, 8});
    CRecordingCanvas canvas;
    CCanvasPen pen;
    pen.argb = 0xff336699;
    CMatrix3DSlow view = ScaleMatrix2D(CDScale2D(10, 10), CDPoint2D(0, 0));
    EXPECT_TRUE(spline.Draw(&canvas, pen, view));
    ASSERT_EQ(canvas.calls.size(), 1U);
    EXPECT_EQ(canvas.calls[0].kind, CCanvasCall::EKind::Beziers);
    EXPECT_EQ(canvas.calls[0].pen, pen);
    const std::vector<CCanvasPoint> expected = {{9, 9}, {15, -15}, {109, 32}, {-47, 80}};
    EXPECT_EQ(canvas.calls[0].points, expected);

    // Even when the canvas reports failure, Draw still answers true: its result does not pass on
    // the canvas's own.
    canvas.answer = false;
    EXPECT_TRUE(spline.Draw(&canvas, pen, view));
}

// ---- persistence ---------------------------------------------------------------------------

TEST(CubicSplineXml, WritesTheElementByteForByte)
{
    CXmlMarkup xml;
    ASSERT_TRUE(xml.AddElement("Root"));
    ASSERT_TRUE(xml.EnterElement());
    const CDCubicSpline spline({0.1, 0}, {1, 2}, {-3, 4.5}, {5, 6}, true, false);
    const CResultWMessages saved = spline.SaveXML(xml);
    EXPECT_EQ(saved, CResult::OK);
    EXPECT_FALSE(saved.HasMessages());

    CXmlMarkup expected;
    // The expected text goes through the same markup class, so both sides are compared in the form
    // that class writes. The value 0.1 appears with 17 significant digits, the number that
    // guarantees a double reads back unchanged.
    ASSERT_TRUE(expected.SetDocument(
        "<Root><CDCubicSplineData Version=\"1\" SmoothStart=\"1\" SmoothEnd=\"0\">"
        "<Start><CDPoint2DData Version=\"1\"><X>0.10000000000000001</X><Y>0</Y></CDPoint2DData>"
        "</Start>"
        "<ControlOne><CDPoint2DData Version=\"1\"><X>1</X><Y>2</Y></CDPoint2DData></ControlOne>"
        "<ControlTwo><CDPoint2DData Version=\"1\"><X>-3</X><Y>4.5</Y></CDPoint2DData>"
        "</ControlTwo>"
        "<End><CDPoint2DData Version=\"1\"><X>5</X><Y>6</Y></CDPoint2DData></End>"
        "</CDCubicSplineData></Root>"));
    EXPECT_EQ(xml.GetDocument(), expected.GetDocument());
}

TEST(CubicSplineXml, SavedSplinesReadBackInOrder)
{
    // Values such as 0.1 and 1e-7 have no exact binary form, so they show whether writing and
    // reading lose digits; the comparison below is exact.
    const CDCubicSpline first({0.1, -2}, {1e-7, 25.4}, {3, 4}, {5, 6}, false, true);
    const CDCubicSpline second({1, 1}, {2, 2}, {3, 3}, {4, 4}, true, false);
    CXmlMarkup xml;
    ASSERT_TRUE(xml.AddElement("Root"));
    ASSERT_TRUE(xml.EnterElement());
    EXPECT_EQ(first.SaveXML(xml), CResult::OK);
    EXPECT_EQ(second.SaveXML(xml), CResult::OK);
    ASSERT_TRUE(xml.LeaveElement());

    // Starts the search again before the first child. Each LoadXML then takes the next spline
    // element, so two calls read the two splines in the order they were saved.
    xml.ResetChildPosition();
    for (const CDCubicSpline* source : {&first, &second}) {
        // Started with other points and both flags set, so a point or a false flag that was not
        // read would be noticed.
        CDCubicSpline read({9, 9}, {9, 9}, {9, 9}, {9, 9}, true, true);
        const CResultWMessages loaded = read.LoadXML(xml);
        EXPECT_EQ(loaded, CResult::OK);
        EXPECT_TRUE(read.IsEqual(*source));
        EXPECT_EQ(read.IsSmoothAt(0), source->IsSmoothAt(0));
        EXPECT_EQ(read.IsSmoothAt(3), source->IsSmoothAt(3));
    }
}

TEST(CubicSplineXml, NotFinitePointCannotBeSaved)
{
    CXmlMarkup xml;
    // One coordinate that is not a number is enough to make the whole save report an error.
    EXPECT_EQ(CDCubicSpline({0, 0}, {std::nan(""), 0}, {1, 1}, {2, 2}).SaveXML(xml),
              CResult::Error);
}

struct CSplineReadCase
{
    std::string name;
    std::string body;
    CDCubicSpline expected;  // read into (7, 7) (7, 7) (7, 7) (7, 7), both flags set
    bool smoothStart;
    bool smoothEnd;
    // Compared with the state of the result, which can be an error without any message: a missing
    // point or element gives one, yet leaves the list of errors empty.
    int state;
    // The messages of values that cannot be read; none for everything else.
    std::vector<std::string> errors = {};
};

void PrintTo(const CSplineReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class CubicSplineRead : public testing::TestWithParam<CSplineReadCase>
{};

TEST_P(CubicSplineRead, ReadsWhatItCanAndNamesWhatItCannot)
{
    const CSplineReadCase& c = GetParam();
    CXmlMarkup xml;
    OpenRoot(xml, c.body);
    // The state before reading decides what the cases can show: a 7 or a set flag that survives
    // was not read. The expected values below repeat these points, so both must change together.
    CDCubicSpline spline({7, 7}, {7, 7}, {7, 7}, {7, 7}, true, true);
    const CResultWMessages result = spline.LoadXML(xml);
    EXPECT_EQ(result.GetState(), c.state);
    EXPECT_TRUE(result.GetWarnings().empty());
    EXPECT_EQ(result.GetErrors(), c.errors);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(spline.GetPoints()[i], c.expected.GetPoints()[i]) << i;
    EXPECT_EQ(spline.IsSmoothAt(0), c.smoothStart);
    EXPECT_EQ(spline.IsSmoothAt(3), c.smoothEnd);
}

// std::to_string writes six decimals, so 1 becomes 1.000000. That suits the small whole numbers
// used here, but finer values would be cut.
std::string Point(std::string_view field, double x, double y)
{
    return "<" + std::string(field) + "><CDPoint2DData><X>" + std::to_string(x) + "</X><Y>" +
           std::to_string(y) + "</Y></CDPoint2DData></" + std::string(field) + ">";
}

const std::string kAllPoints = Point("Start", 1, 2) + Point("ControlOne", 3, 4) +
                               Point("ControlTwo", 5, 6) + Point("End", 7, 8);
// Holds the same numbers as the text in kAllPoints and has to be kept in step with it.
const CDCubicSpline kAllRead({1, 2}, {3, 4}, {5, 6}, {7, 8});
const CDCubicSpline kUntouched({7, 7}, {7, 7}, {7, 7}, {7, 7});

// A missing flag reads as false, not as unchanged, while a missing point keeps its old value and
// makes the result an error. Any failure is local: with "nan" for the start's x, that x stays 7,
// its y is read as 2, and the other points follow. Without the spline's own element nothing is
// touched, not even the flags. The value 5 for SmoothStart shows that it need not be 1 to count as
// true.
INSTANTIATE_TEST_SUITE_P(
    Files, CubicSplineRead,
    testing::Values(
        CSplineReadCase{"Complete",
                        "<CDCubicSplineData Version='1' SmoothStart='1' SmoothEnd='0'>" +
                            kAllPoints + "</CDCubicSplineData>",
                        kAllRead, true, false, CResult::OK},
        CSplineReadCase{"WithoutFlagsBothFalse",
                        "<CDCubicSplineData>" + kAllPoints + "</CDCubicSplineData>", kAllRead,
                        false, false, CResult::OK},
        CSplineReadCase{"WithoutSmoothEnd",
                        "<CDCubicSplineData SmoothStart='5'>" + kAllPoints + "</CDCubicSplineData>",
                        kAllRead, true, false, CResult::OK},
        CSplineReadCase{"PointsInAnyOrder",
                        "<CDCubicSplineData SmoothEnd='1'>" + Point("End", 7, 8) +
                            Point("ControlTwo", 5, 6) + Point("Start", 1, 2) +
                            Point("ControlOne", 3, 4) + "</CDCubicSplineData>",
                        kAllRead, false, true, CResult::OK},
        CSplineReadCase{"WithoutControlTwoKeepsIt",
                        "<CDCubicSplineData>" + Point("Start", 1, 2) + Point("ControlOne", 3, 4) +
                            Point("End", 7, 8) + "</CDCubicSplineData>",
                        CDCubicSpline({1, 2}, {3, 4}, {7, 7}, {7, 8}), false, false,
                        CResult::Error},
        CSplineReadCase{"BrokenPointReadsTheRest",
                        "<CDCubicSplineData><Start><CDPoint2DData><X>nan</X><Y>2</Y>"
                        "</CDPoint2DData></Start>" +
                            Point("ControlOne", 3, 4) + Point("ControlTwo", 5, 6) +
                            Point("End", 7, 8) + "</CDCubicSplineData>",
                        CDCubicSpline({7, 2}, {3, 4}, {5, 6}, {7, 8}),
                        false,
                        false,
                        CResult::Error,
                        {"CDPoint2DData X: \"nan\" is not a number."}},
        CSplineReadCase{"MissingElementReadsNothing", "<CDArc2DData/>", kUntouched, true, true,
                        CResult::Error}),
    [](const testing::TestParamInfo<CSplineReadCase>& testCase) { return testCase.param.name; });

TEST(CubicSplineFactory, CreatedByNameAndRead)
{
    std::unique_ptr<CDPath2D> path = DYNAMIC::CreateObject<CDPath2D>("CDCubicSpline");
    ASSERT_NE(path, nullptr);
    ASSERT_NE(dynamic_cast<CDCubicSpline*>(path.get()), nullptr);
    CXmlMarkup xml;
    OpenRoot(xml, "<CDCubicSplineData>" + kAllPoints + "</CDCubicSplineData>");
    // Called through the base class, as code that creates a path by its name would do.
    EXPECT_EQ(path->LoadXML(xml), CResult::OK);
    EXPECT_TRUE(path->IsEqual(kAllRead));
    // Names are matched with their case; an unknown name gives a null pointer, which callers have
    // to check.
    EXPECT_EQ(DYNAMIC::CreateObject<CDPath2D>("cdcubicspline"), nullptr);
}

// A point has no spline form: asking for one is a programming error that appends nothing.
TEST(Point2DSplineForm, PointAppendsNoSplines)
{
    // The spline already in the list shows that the call neither adds to it nor clears it, also in
    // a release build, where the call really runs in this process.
    std::vector<CDCubicSpline> splines{CDCubicSpline({0, 0}, {0, 1}, {1, 1}, {1, 0})};
    EXPECT_DEBUG_DEATH(CDPoint2D(1, 2).ToCubicSplines(splines), "no cubic spline form");
    ASSERT_EQ(splines.size(), 1U);
    EXPECT_TRUE(splines[0].IsEqual(CDCubicSpline({0, 0}, {0, 1}, {1, 1}, {1, 0})));
}

}  // namespace
