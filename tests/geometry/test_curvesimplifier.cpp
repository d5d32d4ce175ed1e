#include "curvesampling.h"
#include "geometry/cubicspline.h"
#include "geometry/curvesimplifier.h"
#include "geometry/point2darray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

CDPoint2D Unit(double x, double y)
{
    const double length = std::hypot(x, y);
    return {x / length, y / length};
}

void ExpectNear(const CDPoint2D& p, const CDPoint2D& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.x, expected.x, tolerance);
    EXPECT_NEAR(p.y, expected.y, tolerance);
}

// Whether the vector v points along the unit direction (parallel and the same way), or is
// zero.
void ExpectAlong(const CDPoint2D& v, const CDPoint2D& direction)
{
    const double length = std::hypot(v.x, v.y);
    if (length == 0.0) return;
    EXPECT_NEAR(v.CrossProduct(direction) / length, 0.0, 1e-9);
    EXPECT_GT(v.DotProduct(direction), 0.0);
}

std::vector<CDCubicSpline> Fit(const CDPoint2DArray& points, bool closed, const CDPoint2D& tHat1,
                               const CDPoint2D& tHat2, double error, bool smooth = true)
{
    CCurveSimplifier simplifier(points, closed);
    std::vector<CDCubicSpline> out;
    EXPECT_TRUE(simplifier.FitCurves(out, tHat1, tHat2, error, false, smooth));
    return out;
}

// The distance from p to a chain of splines: the nearest of 64 samples on each spline, refined
// by golden-section search between the neighbouring samples. A spline lies inside the box of its
// control points, so splines whose box is farther than the best distance so far are skipped.
double DistanceToChain(const CDPoint2D& p, const std::vector<CDCubicSpline>& splines)
{
    double best = std::numeric_limits<double>::infinity();
    for (const CDCubicSpline& spline : splines) {
        const auto points = spline.GetPoints();
        double dx = 0.0;
        double dy = 0.0;
        const auto [minX, maxX] = std::minmax({points[0].x, points[1].x, points[2].x, points[3].x});
        const auto [minY, maxY] = std::minmax({points[0].y, points[1].y, points[2].y, points[3].y});
        dx = std::max({minX - p.x, 0.0, p.x - maxX});
        dy = std::max({minY - p.y, 0.0, p.y - maxY});
        if (std::hypot(dx, dy) > best) continue;

        constexpr int samples = 64;
        const auto distance = [&](double t) {
            return curvesampling::Evaluate(points, t).GetDistance(p);
        };
        int nearest = 0;
        for (int i = 1; i <= samples; ++i)
            if (distance(static_cast<double>(i) / samples) <
                distance(static_cast<double>(nearest) / samples))
                nearest = i;
        double low = std::max(0.0, (nearest - 1.0) / samples);
        double high = std::min(1.0, (nearest + 1.0) / samples);
        const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
        for (int step = 0; step < 80; ++step) {
            const double a = high - ratio * (high - low);
            const double b = low + ratio * (high - low);
            if (distance(a) < distance(b))
                high = b;
            else
                low = a;
        }
        best = std::min(
            {best, distance((low + high) / 2.0), distance(static_cast<double>(nearest) / samples)});
    }
    return best;
}

// Points evenly along the polyline through the corners, about step apart, the corners
// included.
CDPoint2DArray SampleCorners(const std::vector<CDPoint2D>& corners, double step)
{
    CDPoint2DArray points;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        const CDPoint2D& a = corners[i];
        const CDPoint2D& b = corners[i + 1];
        const int pieces = std::max(1, static_cast<int>(std::ceil(a.GetDistance(b) / step)));
        for (int k = 0; k < pieces; ++k)
            points.push_back(a + (b - a) * (static_cast<double>(k) / pieces));
    }
    points.push_back(corners.back());
    return points;
}

CDPoint2DArray SampleFunction(double x0, double x1, int count, double (*f)(double))
{
    CDPoint2DArray points;
    for (int i = 0; i < count; ++i) {
        const double x = x0 + (x1 - x0) * i / (count - 1);
        points.emplace_back(x, f(x));
    }
    return points;
}

CDPoint2DArray SampleCircle(const CDPoint2D& centre, double radius, int count)
{
    CDPoint2DArray points;
    for (int i = 0; i < count; ++i) {
        const double angle = 2.0 * Pi * i / count;
        points.emplace_back(centre.x + radius * std::cos(angle),
                            centre.y + radius * std::sin(angle));
    }
    return points;
}

// ---- the worked cases
// ----------------------------------------------------------------------------

TEST(CurveSimplifierFit, TwoPointsGiveHandlesAtOneThirdOfTheChord)
{
    for (const bool smooth : {true, false}) {
        SCOPED_TRACE(smooth);
        const std::vector<CDCubicSpline> out =
            Fit(CDPoint2DArray{{0, 0}, {3, 0}}, false, {1, 0}, {-1, 0}, 0.01, smooth);
        ASSERT_EQ(out.size(), 1U);
        const auto p = out[0].GetPoints();
        EXPECT_EQ(p[0], CDPoint2D(0, 0));
        EXPECT_EQ(p[1], CDPoint2D(1, 0));
        EXPECT_EQ(p[2], CDPoint2D(2, 0));
        EXPECT_EQ(p[3], CDPoint2D(3, 0));
        EXPECT_EQ(out[0].IsSmoothAt(0), smooth);
        EXPECT_EQ(out[0].IsSmoothAt(3), smooth);
    }
}

TEST(CurveSimplifierFit, EvenlySpacedCollinearPointsGiveOneStraightSegment)
{
    CDPoint2DArray points;
    for (int i = 0; i <= 10; ++i)
        points.emplace_back(1.0 + 0.6 * i, 2.0 + 0.8 * i);  // length 10 along (0.6, 0.8)
    const std::vector<CDCubicSpline> out =
        Fit(points, false, {0.6, 0.8}, {-0.6, -0.8}, 0.0001 * 0.0001);
    ASSERT_EQ(out.size(), 1U);
    const auto p = out[0].GetPoints();
    EXPECT_EQ(p[0], CDPoint2D(1, 2));
    ExpectNear(p[1], {1.0 + 0.6 * 10 / 3.0, 2.0 + 0.8 * 10 / 3.0});
    ExpectNear(p[2], {1.0 + 0.6 * 20 / 3.0, 2.0 + 0.8 * 20 / 3.0});
    ExpectNear(p[3], {7, 10}, 1e-12);
}

TEST(CurveSimplifierFit, QuarterEllipseChainsWithinTolerance)
{
    CDPoint2DArray points;
    constexpr int count = 200;
    for (int i = 0; i <= count; ++i) {
        const double angle = Pi / 2 * i / count;
        points.emplace_back(2.0 * std::cos(angle), std::sin(angle));
    }
    const double tolerance = 0.005;
    const std::vector<CDCubicSpline> out =
        Fit(points, false, {0, 1}, {1, 0}, tolerance * tolerance);
    ASSERT_GE(out.size(), 1U);
    EXPECT_LE(out.size(), 6U);
    EXPECT_EQ(out.front().GetPoints()[0], points.front());
    EXPECT_EQ(out.back().GetPoints()[3], points.back());
    for (std::size_t i = 1; i < out.size(); ++i)
        EXPECT_EQ(out[i].GetPoints()[0], out[i - 1].GetPoints()[3]);
    for (const CDPoint2D& p : points)
        EXPECT_LE(DistanceToChain(p, out), tolerance) << p.x << ", " << p.y;
}

// ---- properties on sampled shapes ------------------------------------------------------------

struct CShapeCase
{
    std::string name;
    CDPoint2DArray points;
    bool closed;
    CDPoint2D tHat1;
    CDPoint2D tHat2;
    double tolerance;      // distance; the fit gets its square
    std::size_t maxCount;  // the fit must simplify: at most this many segments
};

std::vector<CShapeCase> ShapeCases()
{
    const CDPoint2DArray circle = SampleCircle({3, -2}, 5.0, 90);
    const CDPoint2DArray bigCircle = SampleCircle({0, 0}, 1000.0, 400);
    const CDPoint2DArray sine =
        SampleFunction(0.0, 4.0 * Pi, 400, [](double x) { return std::sin(x); });
    const CDPoint2DArray corners = SampleCorners({{0, 0}, {4, 0}, {4, 3}, {1, 5}}, 0.1);
    CDPoint2DArray square = SampleCorners({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 0.05);
    CDPoint2DArray zigzag;
    for (int i = 0; i <= 40; ++i)
        zigzag.emplace_back(0.25 * i, i % 2 == 0 ? 0.0 : 0.3);

    return {
        {"ClosedCircle", circle, true, {0, 1}, {0, -1}, 0.001, 20},
        {"OpenArcOfCircle",
         CDPoint2DArray(circle.begin(), circle.begin() + 40),
         false,
         {0, 1},
         {std::sin(Pi * 78 / 90), -std::cos(Pi * 78 / 90)},
         0.0005,
         10},
        // A bound above 1 lets the Newton-Raphson rounds run before a stretch is split.
        {"LargeCircleWithNewtonRounds", bigCircle, true, {0, 1}, {0, -1}, 3.0, 20},
        {"SineWave", sine, false, Unit(1, 1), Unit(-1, -1), 0.001, 40},
        {"PolylineWithCorners", corners, false, {1, 0}, Unit(3, -2), 0.01, 60},
        {"ClosedSquareFromACorner", square, true, {1, 0}, {0, 1}, 0.002, 150},
        {"Zigzag", zigzag, false, Unit(1, 1.2), Unit(-1, 1.2), 0.01, 40},
    };
}

TEST(CurveSimplifierProperties, EveryPointLiesWithinTheToleranceOfTheChain)
{
    for (const CShapeCase& c : ShapeCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<CDCubicSpline> out =
            Fit(c.points, c.closed, c.tHat1, c.tHat2, c.tolerance * c.tolerance);
        ASSERT_FALSE(out.empty());
        EXPECT_LE(out.size(), c.maxCount);
        double farthest = 0.0;
        for (const CDPoint2D& p : c.points)
            farthest = std::max(farthest, DistanceToChain(p, out));
        EXPECT_LE(farthest, c.tolerance);
    }
}

TEST(CurveSimplifierProperties, SegmentsChainFromStartToEnd)
{
    for (const CShapeCase& c : ShapeCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<CDCubicSpline> out =
            Fit(c.points, c.closed, c.tHat1, c.tHat2, c.tolerance * c.tolerance);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.front().GetPoints()[0], c.points.front());
        // A closed run is fitted back to its first point (a repeated closing point is dropped).
        EXPECT_EQ(out.back().GetPoints()[3], c.closed ? c.points.front() : c.points.back());
        for (std::size_t i = 1; i < out.size(); ++i)
            EXPECT_EQ(out[i].GetPoints()[0], out[i - 1].GetPoints()[3]) << "joint " << i;
        for (const CDCubicSpline& spline : out) {
            EXPECT_TRUE(spline.IsSmoothAt(0));
            EXPECT_TRUE(spline.IsSmoothAt(3));
        }
    }
}

TEST(CurveSimplifierProperties, InnerJointsAreSmoothAndOnlyTheEndsKeepTheirCorners)
{
    for (const CShapeCase& c : ShapeCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<CDCubicSpline> out =
            Fit(c.points, c.closed, c.tHat1, c.tHat2, c.tolerance * c.tolerance);
        ASSERT_FALSE(out.empty());
        // The ends leave and enter along the given tangents: at the start of a closed run they
        // make a corner unless the two tangents are opposite.
        ExpectAlong(out.front().GetPoints()[1] - out.front().GetPoints()[0], c.tHat1);
        ExpectAlong(out.back().GetPoints()[2] - out.back().GetPoints()[3], c.tHat2);
        // Inside the chain the two handles at a joint point opposite ways on one line.
        for (std::size_t i = 1; i < out.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "joint " << i);
            const CDPoint2D joint = out[i].GetPoints()[0];
            const CDPoint2D before = out[i - 1].GetPoints()[2] - joint;
            const CDPoint2D after = out[i].GetPoints()[1] - joint;
            const double lengths = std::hypot(before.x, before.y) * std::hypot(after.x, after.y);
            if (lengths == 0.0) continue;
            EXPECT_NEAR(before.CrossProduct(after) / lengths, 0.0, 1e-9);
            EXPECT_LT(before.DotProduct(after), 0.0);
        }
    }
}

TEST(CurveSimplifierProperties, TheSquaresStartingCornerStaysSharp)
{
    const CDPoint2DArray square = SampleCorners({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 0.05);
    const std::vector<CDCubicSpline> out = Fit(square, true, {1, 0}, {0, 1}, 0.002 * 0.002);
    ASSERT_GE(out.size(), 2U);
    // The first segment leaves point 0 along +x, the last arrives there from +y: a right angle.
    const CDPoint2D leaving = out.front().GetPoints()[1] - out.front().GetPoints()[0];
    const CDPoint2D arriving = out.back().GetPoints()[3] - out.back().GetPoints()[2];
    EXPECT_NEAR(leaving.y, 0.0, 1e-12);
    EXPECT_GT(leaving.x, 0.0);
    EXPECT_NEAR(arriving.x, 0.0, 1e-12);
    EXPECT_LT(arriving.y, 0.0);
    // The other three corners are rounded, but no more than the tolerance allows.
    for (const CDPoint2D& corner : {CDPoint2D(2, 0), CDPoint2D(2, 2), CDPoint2D(0, 2)})
        EXPECT_LE(DistanceToChain(corner, out), 0.002);
}

// ---- clean-up and a bound of zero ---------------------------------------------------------------

TEST(CurveSimplifierCleanUp, NearDuplicatesAndTheClosingRepeatAreDropped)
{
    // Both extra points lie within 0.00001 of the one before: the worked two-point case.
    const std::vector<CDCubicSpline> open = Fit(
        CDPoint2DArray{{0, 0}, {0, 0.000001}, {3, 0}, {3, 0.000009}}, false, {1, 0}, {-1, 0}, 0.01);
    ASSERT_EQ(open.size(), 1U);
    EXPECT_EQ(open[0].GetPoints()[0], CDPoint2D(0, 0));
    EXPECT_EQ(open[0].GetPoints()[3], CDPoint2D(3, 0));
    ExpectNear(open[0].GetPoints()[1], {1, 0});

    // A point just over the tolerance stays.
    const std::vector<CDCubicSpline> kept =
        Fit(CDPoint2DArray{{0, 0}, {0.00002, 0}, {3, 0}}, false, {1, 0}, {-1, 0}, 0.0);
    EXPECT_EQ(kept.size(), 2U);

    // With a bound of 0 every pair of neighbours becomes one segment: four sides, not five.
    const CDPoint2DArray square{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    const std::vector<CDCubicSpline> closed = Fit(square, true, {1, 0}, {0, 1}, 0.0);
    ASSERT_EQ(closed.size(), 4U);
    EXPECT_EQ(closed.back().GetPoints()[0], CDPoint2D(0, 1));
    EXPECT_EQ(closed.back().GetPoints()[3], CDPoint2D(0, 0));
    // Open, the repeated point is a point of the run like any other.
    EXPECT_EQ(Fit(square, false, {1, 0}, {0, 1}, 0.0).size(), 4U);
}

TEST(CurveSimplifierCleanUp, ABoundOfZeroSplitsEvenAnExactFitIntoPairs)
{
    // Points on a line fit one segment exactly, yet no bound of 0 or below (or NaN) accepts it.
    CDPoint2DArray line;
    for (int i = 0; i < 6; ++i)
        line.emplace_back(i, 2.0 * i);
    const CDPoint2D along = Unit(1, 2);
    for (const double error : {0.0, -1.0, NaN}) {
        SCOPED_TRACE(error);
        const std::vector<CDCubicSpline> out = Fit(line, false, along, along * -1.0, error);
        ASSERT_EQ(out.size(), 5U);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const auto p = out[i].GetPoints();
            EXPECT_EQ(p[0], line[i]);
            EXPECT_EQ(p[3], line[i + 1]);
            ExpectNear(p[1], line[i] + (line[i + 1] - line[i]) * (1.0 / 3.0));
            ExpectNear(p[2], line[i] + (line[i + 1] - line[i]) * (2.0 / 3.0));
        }
    }
}

TEST(CurveSimplifierCleanUp, PairHandlesFollowTheBisectorOfTheNeighbouringChords)
{
    const CDPoint2DArray points{{0, 0}, {1, 0}, {2, 1}, {2, 3}, {0, 4}};
    const CDPoint2D tHat1 = Unit(1, -1);
    const CDPoint2D tHat2 = Unit(1, 1);
    const std::vector<CDCubicSpline> out = Fit(points, false, tHat1, tHat2, 0.0);
    ASSERT_EQ(out.size(), 4U);
    // The tangent at inner point k: the mean of the unit chords into and out of it.
    const auto centre = [&points](std::size_t k) {
        const CDPoint2D in = Unit(points[k].x - points[k - 1].x, points[k].y - points[k - 1].y);
        const CDPoint2D out2 = Unit(points[k + 1].x - points[k].x, points[k + 1].y - points[k].y);
        return Unit(in.x + out2.x, in.y + out2.y);
    };
    for (std::size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        const auto p = out[i].GetPoints();
        const double third = points[i].GetDistance(points[i + 1]) / 3.0;
        const CDPoint2D leave = i == 0 ? tHat1 : centre(i);
        const CDPoint2D enter = i + 1 == points.size() - 1 ? tHat2 : centre(i + 1) * -1.0;
        ExpectNear(p[1], points[i] + leave * third);
        ExpectNear(p[2], points[i + 1] + enter * third);
    }
}

// ---- input that cannot be fitted ---------------------------------------------------------------

struct CRefusedRun
{
    std::string name;
    CDPoint2DArray points;
    bool closed;
    CDPoint2D tHat1;
    CDPoint2D tHat2;
};

TEST(CurveSimplifierRefusal, RunsThatCannotBeFittedGiveNothing)
{
    const CRefusedRun cases[] = {
        {"AllPointsTheSame", {{1, 1}, {1, 1}, {1, 1.000001}}, false, {1, 0}, {-1, 0}},
        {"ClosedPairOfOnePoint", {{1, 1}, {1, 1}}, true, {1, 0}, {-1, 0}},
        {"NaNPoint", {{0, 0}, {1, NaN}, {2, 0}}, false, {1, 0}, {-1, 0}},
        {"InfinitePoint", {{0, 0}, {Inf, 1}, {2, 0}}, false, {1, 0}, {-1, 0}},
        {"NaNTangent", {{0, 0}, {1, 1}, {2, 0}}, false, {NaN, 0}, {-1, 0}},
        {"InfiniteTangent", {{0, 0}, {1, 1}, {2, 0}}, true, {1, 0}, {0, -Inf}},
        {"CoordinatesThatOverflow",
         {{-1e308, 0}, {0, 1.5e308}, {1e308, 0}},
         false,
         {1, 1},
         {-1, 1}},
    };
    for (const CRefusedRun& c : cases) {
        SCOPED_TRACE(c.name);
        for (const double error : {0.0, 0.01, 25.0}) {
            CCurveSimplifier simplifier(c.points, c.closed);
            std::vector<CDCubicSpline> out(3);
            EXPECT_FALSE(simplifier.FitCurves(out, c.tHat1, c.tHat2, error, false, true));
            EXPECT_TRUE(out.empty());
        }
    }
}

TEST(CurveSimplifierRefusal, DegenerateTangentsAndBoundsStillFinish)
{
    const CDPoint2DArray sine =
        SampleFunction(0.0, 2.0 * Pi, 100, [](double x) { return std::sin(x); });
    for (const double error : {Inf, 1e-300, 1e300}) {
        SCOPED_TRACE(error);
        // Zero tangents make zero handles at the ends; the fit still chains.
        const std::vector<CDCubicSpline> out = Fit(sine, false, {0, 0}, {0, 0}, error);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.front().GetPoints()[0], sine.front());
        EXPECT_EQ(out.back().GetPoints()[3], sine.back());
    }
    // A back-and-forth closed run has no direction at its turning points.
    const std::vector<CDCubicSpline> there =
        Fit(CDPoint2DArray{{0, 0}, {1, 0}, {0, 0}, {1, 0}}, true, {1, 0}, {1, 0}, 0.01);
    EXPECT_FALSE(there.empty());
}

TEST(CurveSimplifierRefusal, LongRunsFinish)
{
    // A zigzag that no stretch of more than two points fits. Its inner points tie for the worst
    // error, and ties go to the later point, so every split peels one point off the end: the
    // deepest splitting there is, one level per point.
    CDPoint2DArray zigzag;
    for (int i = 0; i < 1500; ++i)
        zigzag.emplace_back(0.01 * i, i % 2 == 0 ? 0.0 : 1.0);
    const std::vector<CDCubicSpline> fitted = Fit(zigzag, false, {1, 0}, {-1, 0}, 1e-8);
    EXPECT_EQ(fitted.size(), zigzag.size() - 1);
    EXPECT_EQ(fitted.back().GetPoints()[3], zigzag.back());

    // A straight run with a bound of zero: one segment per pair.
    CDPoint2DArray line;
    for (int i = 0; i < 20000; ++i)
        line.emplace_back(0.001 * i, 0.0);
    EXPECT_EQ(Fit(line, false, {1, 0}, {-1, 0}, 0.0).size(), line.size() - 1);
}

TEST(CurveSimplifierRefusal, ProgrammingErrors)
{
    EXPECT_DEBUG_DEATH(
        {
            CCurveSimplifier simplifier(CDPoint2DArray{{1, 1}}, false);
            std::vector<CDCubicSpline> out;
            EXPECT_FALSE(simplifier.FitCurves(out, {1, 0}, {-1, 0}, 0.01, false, true));
        },
        "at least 2 points");
    const CDPoint2DArray two{{0, 0}, {3, 0}};
    CCurveSimplifier simplifier(two, false);
    std::vector<CDCubicSpline> out;
    bool fitted = false;
    EXPECT_DEBUG_DEATH(fitted = simplifier.FitCurves(out, {1, 0}, {-1, 0}, 0.01, true, true),
                       "reduced");
#ifdef NDEBUG
    // The run itself is fitted instead.
    EXPECT_TRUE(fitted);
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0].GetPoints()[1], CDPoint2D(1, 0));
#else
    static_cast<void>(fitted);
#endif
}

}  // namespace
