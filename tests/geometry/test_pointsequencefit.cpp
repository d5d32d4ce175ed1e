/*
 * Checks that fitting cubic splines to a point sequence stays near the points, keeps corners sharp
 * and copes with degenerate input. Shape builders make the point lists; Fit turns a list into a
 * CDPointSequence, runs FitBezierCurves and copies the paths out as splines, which the Expect
 * helpers then judge for chaining, joints and distance. Two tables drive parameterised tests, one
 * naming the exact joints, the other only corners and general properties; single tests cover the
 * remaining cases. Joints are compared with ==, so a corner named by a test must be the very value
 * that stands in its points.
 */
#include "curvesampling.h"
#include "geometry/cubicspline.h"
#include "geometry/pointsequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;
// The longest smooth edge the combined cut asks for: 0.1 in single precision.
const double kMaxEdge = static_cast<double>(0.1F);
// Every input point lies within this of the fitted curve.
constexpr double kFitError = 0.005;
// Spacing of the samples along each fitted spline; the nearest sample may lie up to half of
// it farther than the curve itself.
constexpr double kSampleSpacing = 0.0002;

// Splines are held by value in output order, so they outlive the paths they were copied from. When
// allSplines is false, some path was left out and neighbours in the vector need not have been
// neighbours in the output; tests that rely on positions should assert the flag first.
struct CFitResult
{
    std::vector<CDCubicSpline> splines;
    bool allSplines = true;
};

// Runs one fit from a fresh sequence and a fresh output array, which FitBezierCurves requires to
// be empty. The defaults give the unwindowed search with the usual edge limit, so a test names
// only what it varies.
CFitResult Fit(const std::vector<CDPoint2D>& points, bool closed, bool windowed = false,
               double maxEdge = kMaxEdge)
{
    const CDPointSequence sequence(points, closed, false);
    std::vector<std::unique_ptr<CDPath2D>> out;
    sequence.FitBezierCurves(out, windowed, maxEdge);
    CFitResult result;
    for (const std::unique_ptr<CDPath2D>& path : out) {
        // A path of another kind, or a null pointer, gives null here and clears the flag instead
        // of ending the loop, so the splines that did come out can still be inspected.
        const auto* spline = dynamic_cast<const CDCubicSpline*>(path.get());
        if (spline == nullptr)
            result.allSplines = false;
        else
            result.splines.push_back(*spline);
    }
    return result;
}

// ---- shapes ---------------------------------------------------------------------------------

// count points on an ellipse, counter-clockwise from angle start, not repeating the first.
std::vector<CDPoint2D> Ellipse(int count, double a, double b, double start = 0.0)
{
    std::vector<CDPoint2D> points;
    for (int i = 0; i < count; ++i) {
        // Dividing by count leaves the last point one step short of the start: 200 points end at
        // 358.2°, and the closed sequence supplies the last edge. On the unit circle those edges
        // are about 0.0314 long, below kMaxEdge.
        const double angle = start + 2.0 * kPi * i / count;
        points.emplace_back(a * std::cos(angle), b * std::sin(angle));
    }
    return points;
}

std::vector<CDPoint2D> Circle(int count)
{
    return Ellipse(count, 1.0, 1.0);
}

// A closed curve with five lobes whose radius swings between 0.8 and 1.2. It bends both ways but
// has no corner, so every joint fitted to it should be smooth.
std::vector<CDPoint2D> Flower(int count)
{
    std::vector<CDPoint2D> points;
    for (int i = 0; i < count; ++i) {
        const double angle = 2.0 * kPi * i / count;
        const double r = 1.0 + 0.2 * std::cos(5.0 * angle);
        points.emplace_back(r * std::cos(angle), r * std::sin(angle));
    }
    return points;
}

// Two full turns with the radius growing from 0.5 to about 1.76. Here the division is by count -
// 1, so that both ends are in the list; count must therefore be at least 2.
std::vector<CDPoint2D> Spiral(int count)
{
    std::vector<CDPoint2D> points;
    for (int i = 0; i < count; ++i) {
        const double angle = 4.0 * kPi * i / (count - 1);
        const double r = 0.5 + 0.1 * angle;
        points.emplace_back(r * std::cos(angle), r * std::sin(angle));
    }
    return points;
}

// Points from a to b (a included, b not) at most step apart.
void AddEdge(std::vector<CDPoint2D>& points, const CDPoint2D& a, const CDPoint2D& b, double step)
{
    // Rounding up keeps the spacing at or below step: an edge of length 1.414 with step 0.04 gives
    // 36 parts of about 0.0393. The minimum of 1 still emits a when both ends coincide. The step
    // must be positive.
    const int count = std::max(1, static_cast<int>(std::ceil(a.GetDistance(b) / step)));
    // At i = 0 the offset is zero, so a itself goes in unrounded, which lets the joint checks find
    // it by equality. Leaving b out lets edges be laid end to end without a repeated point.
    for (int i = 0; i < count; ++i)
        points.push_back(a + (b - a) * (static_cast<double>(i) / count));
}

// A closed polygon whose edges are sampled every step.
std::vector<CDPoint2D> DensePolygon(const std::vector<CDPoint2D>& corners, double step)
{
    std::vector<CDPoint2D> points;
    // The modulo joins the last corner back to the first. Each edge adds only its own start
    // corner, so no corner is doubled.
    for (std::size_t i = 0; i < corners.size(); ++i)
        AddEdge(points, corners[i], corners[(i + 1) % corners.size()], step);
    return points;
}

// The upper half of the unit circle from (1, 0) to (−1, 0), closed by its diameter sampled
// every 0.05: two 90° corners.
std::vector<CDPoint2D> DShape()
{
    std::vector<CDPoint2D> points;
    // Stops before 180° because the sine of kPi is not exactly zero. AddEdge supplies (-1, 0)
    // exactly instead, and leaves out (1, 0), which is already the first point.
    for (int i = 0; i < 60; ++i) {
        const double angle = kPi * i / 60;
        points.emplace_back(std::cos(angle), std::sin(angle));
    }
    AddEdge(points, {-1, 0}, {1, 0}, 0.05);
    return points;
}

// A drop with its one sharp point (90°) at (1, 0).
std::vector<CDPoint2D> Teardrop(int count)
{
    // Close to t = 0 the curve runs as (1 - t²/2, t²/2), and close to the end of the turn as its
    // mirror image below the axis, so the two branches meet at 90°. The first point is exactly (1,
    // 0), as the corner check needs.
    std::vector<CDPoint2D> points;
    for (int i = 0; i < count; ++i) {
        const double t = 2.0 * kPi * i / count;
        points.emplace_back(std::cos(t), std::sin(t) * std::sin(t / 2.0));
    }
    return points;
}

// Even indices hold the outer tips and odd ones the inner corners, 36° apart from the top. Shapes
// picks the tips by that parity, so the order matters.
std::vector<CDPoint2D> StarCorners(double outer, double inner)
{
    std::vector<CDPoint2D> corners;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double angle = kPi / 2.0 + kPi * i / 5.0;
        corners.emplace_back(r * std::cos(angle), r * std::sin(angle));
    }
    return corners;
}

// ---- checks ---------------------------------------------------------------------------------

// The largest distance from an input point to the nearest of dense samples of the splines.
double FarthestFromSamples(const std::vector<CDPoint2D>& points,
                           const std::vector<CDCubicSpline>& splines)
{
    std::vector<CDPoint2D> samples;
    for (const CDCubicSpline& spline : splines) {
        const auto p = spline.GetPoints();
        // The control polygon is at least as long as the curve, so a sample count taken from it is
        // not too small for the curve's length. The lower bound of 16 serves very short splines;
        // the upper one is reached at a polygon length of 40 and limits the work.
        const double polygon =
            p[0].GetDistance(p[1]) + p[1].GetDistance(p[2]) + p[2].GetDistance(p[3]);
        const int count =
            std::clamp(static_cast<int>(std::ceil(polygon / kSampleSpacing)), 16, 200000);
        const std::vector<CDPoint2D> more = curvesampling::Sample(spline, count);
        samples.insert(samples.end(), more.begin(), more.end());
    }
    double farthest = 0.0;
    for (const CDPoint2D& p : points) {
        // Points without a finite position have no distance to measure and are not expected to be
        // held.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        // With no samples this stays infinite, so an empty fit of finite points fails the limit
        // instead of passing unnoticed.
        double nearest = kInf;
        for (const CDPoint2D& s : samples)
            nearest = std::min(nearest, p.GetDistanceSquared(s));
        // Squared distances suffice to find the nearest sample, so one root per point is enough.
        farthest = std::max(farthest, std::sqrt(nearest));
    }
    return farthest;
}

void ExpectWithinFitError(const std::vector<CDPoint2D>& points,
                          const std::vector<CDCubicSpline>& splines)
{
    // The limit is 0.005 plus half a sample gap, 0.0051 in all. The extra 0.0001 allows for
    // measuring to samples and not to the curve.
    EXPECT_LE(FarthestFromSamples(points, splines), kFitError + kSampleSpacing / 2.0);
}

// Each spline starts exactly where the one before it ends (round the loop when loop).
void ExpectChained(const std::vector<CDCubicSpline>& splines, bool loop)
{
    // Written as i + 1 < size because size - 1 would wrap round to a huge value for an empty
    // vector.
    for (std::size_t i = 0; i + 1 < splines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(splines[i].GetPoints()[3], splines[i + 1].GetPoints()[0]);
    }
    if (loop && !splines.empty()) {
        EXPECT_EQ(splines.back().GetPoints()[3], splines.front().GetPoints()[0]);
    }
}

// Uses the point type's own == and adds no tolerance, so a corner written as a literal must also
// be stored that way in the shape.
bool IsCorner(const CDPoint2D& p, const std::vector<CDPoint2D>& corners)
{
    return std::find(corners.begin(), corners.end(), p) != corners.end();
}

// Joints at the corners are sharp (both flags false), every other joint is smooth (both flags
// true, the two handles on one line pointing away from each other); each corner is exactly a
// joint. An open chain's two ends are sharp.
void ExpectJoints(const std::vector<CDCubicSpline>& splines, bool loop,
                  const std::vector<CDPoint2D>& corners)
{
    // Guards the count - 1 below and the front and back calls at the end. It leaves this helper
    // only; the calling test carries on.
    ASSERT_FALSE(splines.empty());
    const std::size_t count = splines.size();
    // In a loop the last spline also meets the first, so four splines have four joints; an open
    // chain of four has three, its ends being checked separately.
    const std::size_t joints = loop ? count : count - 1;
    std::size_t cornerJoints = 0;
    for (std::size_t i = 0; i < joints; ++i) {
        SCOPED_TRACE("joint after spline " + std::to_string(i));
        const CDCubicSpline& before = splines[i];
        const CDCubicSpline& after = splines[(i + 1) % count];
        const CDPoint2D joint = before.GetPoints()[3];
        if (IsCorner(joint, corners)) {
            ++cornerJoints;
            EXPECT_FALSE(before.IsSmoothAt(3));
            EXPECT_FALSE(after.IsSmoothAt(0));
            continue;
        }
        EXPECT_TRUE(before.IsSmoothAt(3));
        EXPECT_TRUE(after.IsSmoothAt(0));
        // Both handles are taken as vectors away from the joint, so on a smooth joint they point
        // in opposite directions.
        CDPoint2D in = before.GetPoints()[2] - joint;
        CDPoint2D out = after.GetPoints()[1] - joint;
        // A handle of almost no length has no usable direction, so the direction checks are left
        // out for it. Otherwise both vectors are unit length, which makes the cross product a
        // measure of angle alone: near zero means one line, and the negative dot product means
        // opposite sides.
        if (in.Normalize() > 1e-9 && out.Normalize() > 1e-9) {
            EXPECT_NEAR(in.CrossProduct(out), 0.0, 1e-9);
            EXPECT_LT(in.DotProduct(out), 0.0);
        }
    }
    // Catches a corner that a spline runs across without a joint, which the loop above cannot see.
    // It needs a corner list without duplicates and, for an open chain, without its two ends, as
    // those are not visited.
    EXPECT_EQ(cornerJoints, corners.size());
    if (!loop) {
        EXPECT_FALSE(splines.front().IsSmoothAt(0));
        EXPECT_FALSE(splines.back().IsSmoothAt(3));
    }
}

// A straight spline with its handles at a third of the chord.
void ExpectStraightAtThirds(const CDCubicSpline& spline)
{
    const auto p = spline.GetPoints();
    // For (0, 0) to (3, 0) the handles belong at (1, 0) and (2, 0). Evenly spaced control points
    // also move along the line at constant speed, so this checks more than straightness.
    const CDPoint2D third = (p[3] - p[0]) * (1.0 / 3.0);
    EXPECT_NEAR(p[1].x, p[0].x + third.x, 1e-12);
    EXPECT_NEAR(p[1].y, p[0].y + third.y, 1e-12);
    EXPECT_NEAR(p[2].x, p[3].x - third.x, 1e-12);
    EXPECT_NEAR(p[2].y, p[3].y - third.y, 1e-12);
}

// True for an empty vector, so a caller that expects splines has to check for them separately.
bool AllFinite(const std::vector<CDCubicSpline>& splines)
{
    for (const CDCubicSpline& spline : splines)
        for (const CDPoint2D& p : spline.GetPoints())
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

// When the edge arriving at from runs along the positive x axis, degrees is also the turn made
// there. Turned({10, 0}, 10, 3) gives about (19.986, 0.523).
CDPoint2D Turned(const CDPoint2D& from, double length, double degrees)
{
    const double angle = degrees * kPi / 180.0;
    return from + CDPoint2D(std::cos(angle), std::sin(angle)) * length;
}

// ---- examples -------------------------------------------------------------------------------

struct CExample
{
    std::string name;
    std::vector<CDPoint2D> points;
    bool closed = false;
    // The start of each spline, then the end of the last.
    std::vector<CDPoint2D> joints;
    // Every spline a straight one with handles at a third.
    bool straight = false;
};

std::vector<CExample> Examples()
{
    const std::vector<CDPoint2D> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<CDPoint2D> squareJoints{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    // The two bends lie on either side of the 5° limit for merging two single edges: the 3° turn
    // loses its middle joint, the 6° turn keeps it.
    const CDPoint2D bend3 = Turned({10, 0}, 10, 3);
    const CDPoint2D bend6 = Turned({10, 0}, 10, 6);
    // Points within 0.001 of a kept one are expected to vanish: (1, 1.0009) folds into (1, 1), and
    // an end at (0.0004, 0.0004) gives way to the start (0, 0). The 3° case is not marked straight
    // because its chord passes about 0.26 from (10, 0), far beyond the fit error, so its one
    // spline has to curve.
    return {
        {"ClosedSquare", square, true, squareJoints, true},
        {"ClosedSquareWithClosingCopy",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
         true,
         squareJoints,
         true},
        {"ClosedSquareWithRepeatedCorners",
         {{0, 0}, {0, 0}, {1, 0}, {1.0005, 0}, {1, 1}, {1, 1.0009}, {0, 1}, {0.0003, 0.0003}},
         true,
         squareJoints,
         true},
        {"OpenSquareBackToItsStart",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
         false,
         squareJoints,
         true},
        {"OpenSquareEndingNearItsStart",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.0004, 0.0004}},
         false,
         squareJoints,
         true},
        {"OpenThreePointsTurning3Degrees", {{0, 0}, {10, 0}, bend3}, false, {{0, 0}, bend3}, false},
        {"OpenThreePointsTurning6Degrees",
         {{0, 0}, {10, 0}, bend6},
         false,
         {{0, 0}, {10, 0}, bend6},
         true},
        {"TwoPoints", {{0, 0}, {3, 0}}, false, {{0, 0}, {3, 0}}, true},
        {"TwoPointsClosedGoThereAndBack", {{0, 0}, {3, 0}}, true, {{0, 0}, {3, 0}, {0, 0}}, true},
        {"OnePoint", {{1, 2}}, true, {}, false},
        {"NoPoints", {}, true, {}, false},
        {"TwoPointsWithin0.001", {{1, 2}, {1.0009, 2}}, false, {}, false},
    };
}

class PointSequenceFitExample : public testing::TestWithParam<CExample>
{};

TEST_P(PointSequenceFitExample, GivesTheExpectedSplines)
{
    const CExample& example = GetParam();
    const CFitResult result = Fit(example.points, example.closed);
    ASSERT_TRUE(result.allSplines);
    const std::vector<CDCubicSpline>& splines = result.splines;
    // Returns early because size - 1 on an empty joints list would wrap, and there is no curve to
    // measure the points against.
    if (example.joints.empty()) {
        EXPECT_TRUE(splines.empty());
        return;
    }
    // Has to stop the test on a mismatch, since the loop indexes joints by spline number.
    ASSERT_EQ(splines.size(), example.joints.size() - 1);
    for (std::size_t i = 0; i < splines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(splines[i].GetPoints()[0], example.joints[i]);
        EXPECT_EQ(splines[i].GetPoints()[3], example.joints[i + 1]);
        // Every joint of these examples is a corner.
        EXPECT_FALSE(splines[i].IsSmoothAt(0));
        EXPECT_FALSE(splines[i].IsSmoothAt(3));
        if (example.straight) ExpectStraightAtThirds(splines[i]);
    }
    ExpectWithinFitError(example.points, splines);
}

INSTANTIATE_TEST_SUITE_P(Cases, PointSequenceFitExample, testing::ValuesIn(Examples()),
                         [](const auto& test) {
                             std::string name = test.param.name;
                             // Test names may hold only letters, digits and underscores, so
                             // TwoPointsWithin0.001 becomes TwoPointsWithin0_001.
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST(PointSequenceFit, CircleIsOneSmoothLoop)
{
    const std::vector<CDPoint2D> points = Circle(200);
    const CFitResult result = Fit(points, true);
    ASSERT_TRUE(result.allSplines);
    const std::vector<CDCubicSpline>& splines = result.splines;
    ASSERT_GT(splines.size(), 1U);
    for (const CDCubicSpline& spline : splines) {
        EXPECT_TRUE(spline.IsSmoothAt(0));
        EXPECT_TRUE(spline.IsSmoothAt(3));
    }
    // The whole loop starts and ends at point 0.
    EXPECT_EQ(splines.front().GetPoints()[0], points.front());
    ExpectChained(splines, true);
    // The empty corner list demands that every joint be smooth, including the one where the loop
    // closes at point 0.
    ExpectJoints(splines, true, {});
    ExpectWithinFitError(points, splines);
}

TEST(PointSequenceFit, LongEdgeAfterACurveStartsAtACorner)
{
    // A quarter circle of 50 points, then an edge of length 2 that continues it tangentially:
    // only its length makes the joint a corner.
    std::vector<CDPoint2D> points;
    for (int i = 0; i < 50; ++i) {
        const double angle = kPi / 2.0 * i / 49;
        points.emplace_back(std::cos(angle), std::sin(angle));
    }
    // Taken from the list and not written as (0, 1), because the cosine of kPi / 2 is not exactly
    // zero and the equality checks would miss it.
    const CDPoint2D corner = points.back();
    points.emplace_back(corner.x - 2.0, corner.y);

    const CFitResult result = Fit(points, false);
    ASSERT_TRUE(result.allSplines);
    const std::vector<CDCubicSpline>& splines = result.splines;
    // The arc should take at least two splines and the edge one more. This also makes the size() -
    // 2 index further down valid.
    ASSERT_GE(splines.size(), 3U);
    const CDCubicSpline& edge = splines.back();
    EXPECT_EQ(edge.GetPoints()[0], corner);
    EXPECT_EQ(edge.GetPoints()[3], points.back());
    ExpectStraightAtThirds(edge);
    EXPECT_FALSE(edge.IsSmoothAt(0));
    EXPECT_FALSE(edge.IsSmoothAt(3));
    // The flag is kept on both sides of a joint, so the arc's last spline has to be sharp here as
    // well as the edge's start.
    EXPECT_FALSE(splines[splines.size() - 2].IsSmoothAt(3));
    ExpectChained(splines, false);
    ExpectJoints(splines, false, {corner});
    ExpectWithinFitError(points, splines);
}

// ---- fitted curves hold every point and keep corners sharp ----------------------------------

struct CShape
{
    std::string name;
    std::vector<CDPoint2D> points;
    bool closed = true;
    bool windowed = false;
    // Points that must be sharp joints (besides the ends of an open shape).
    std::vector<CDPoint2D> corners;
};

std::vector<CShape> Shapes()
{
    std::vector<CDPoint2D> squareCorners{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<CDPoint2D> zigzagCorners{{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}};
    std::vector<CDPoint2D> zigzag;
    // Each edge leaves out its end, so the inner corners appear once and the last point has to be
    // added afterwards.
    for (std::size_t i = 0; i + 1 < zigzagCorners.size(); ++i)
        AddEdge(zigzag, zigzagCorners[i], zigzagCorners[i + 1], 0.04);
    zigzag.push_back(zigzagCorners.back());
    const std::vector<CDPoint2D> star = StarCorners(1.0, 0.38);
    std::vector<CDPoint2D> starTips;
    for (std::size_t i = 0; i < star.size(); i += 2)
        starTips.push_back(star[i]);

    // Points are spaced closer than kMaxEdge throughout, so length alone does not make a corner
    // here. The zigzag lists only its three inner corners, since its ends are checked as chain
    // ends. The windowed star lists only its tips, so a joint at an inner corner would have to be
    // smooth.
    return {
        {"Circle", Circle(200), true, false, {}},
        {"Ellipse", Ellipse(300, 3.0, 1.0, 0.3), true, false, {}},
        {"Flower", Flower(400), true, false, {}},
        {"OpenSpiral", Spiral(300), false, false, {}},
        {"DShape", DShape(), true, false, {{1, 0}, {-1, 0}}},
        {"TeardropWithOneCorner", Teardrop(300), true, false, {{1, 0}}},
        {"DenseSquare", DensePolygon(squareCorners, 0.05), true, false, squareCorners},
        {"OpenZigzag", zigzag, false, false, {{1, 1}, {2, 0}, {3, 1}}},
        {"CircleWindowed", Circle(200), true, true, {}},
        {"FlowerWindowed", Flower(400), true, true, {}},
        {"StarTipsWindowed", DensePolygon(star, 0.02), true, true, starTips},
    };
}

class PointSequenceFitShape : public testing::TestWithParam<CShape>
{};

TEST_P(PointSequenceFitShape, HoldsEveryPointAndKeepsCornersSharp)
{
    const CShape& shape = GetParam();
    const CFitResult result = Fit(shape.points, shape.closed, shape.windowed);
    ASSERT_TRUE(result.allSplines);
    const std::vector<CDCubicSpline>& splines = result.splines;
    ASSERT_FALSE(splines.empty());
    const CDPoint2D start = splines.front().GetPoints()[0];
    EXPECT_EQ(start, shape.points.front());
    if (!shape.closed) {
        // Only an open shape ends at its last input point; a closed one runs on to its start,
        // which ExpectChained checks.
        EXPECT_EQ(splines.back().GetPoints()[3], shape.points.back());
    }
    ExpectChained(splines, shape.closed);
    // The start of a loop is a joint like any other; it is sharp only when it is a corner.
    ExpectJoints(splines, shape.closed, shape.corners);
    ExpectWithinFitError(shape.points, splines);
    // Fitting is a simplification: far fewer splines than points.
    EXPECT_LT(splines.size() * 4, shape.points.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, PointSequenceFitShape, testing::ValuesIn(Shapes()),
                         [](const auto& test) { return test.param.name; });

TEST(PointSequenceFit, TheSequenceIsNotChanged)
{
    const std::vector<CDPoint2D> points = Flower(100);
    const CDPointSequence sequence(points, true, false);
    std::vector<std::unique_ptr<CDPath2D>> out;
    sequence.FitBezierCurves(out, false, kMaxEdge);
    // Shows that the fit really produced something, as a call that did nothing would also leave
    // the sequence unchanged.
    EXPECT_FALSE(out.empty());
    EXPECT_EQ(std::vector<CDPoint2D>(sequence.GetPoints().begin(), sequence.GetPoints().end()),
              points);
    EXPECT_TRUE(sequence.IsClosed());
}

// The caller hands over an empty array: splines already in it are a programming error.
TEST(PointSequenceFit, FillsAnEmptyArrayOnly)
{
    const CDPointSequence sequence(Flower(100), true, false);
    std::vector<std::unique_ptr<CDPath2D>> out;
    out.push_back(std::make_unique<CDCubicSpline>());
    // Expects the process to die only in debug builds. With NDEBUG defined the statement simply
    // runs and no death is required.
    EXPECT_DEBUG_DEATH(sequence.FitBezierCurves(out, false, kMaxEdge),
                       "fitted splines go into an empty array");
}

// ---- degenerate input -----------------------------------------------------------------------

TEST(PointSequenceFitDegenerate, PointsWithoutPositionAreLeftOut)
{
    const std::vector<CDPoint2D> clean = Circle(200);
    std::vector<CDPoint2D> dirty = clean;
    // Bad points go at the front, inside and at the back, so the start of the loop and its closing
    // edge are covered too. One bad coordinate is enough to drop a point. Each position counts the
    // insertions before it, and begin() is taken anew because an insertion may move the storage.
    dirty.insert(dirty.begin(), CDPoint2D(kNaN, 0));
    dirty.insert(dirty.begin() + 50, CDPoint2D(kInf, 1));
    dirty.insert(dirty.begin() + 120, CDPoint2D(0, -kInf));
    dirty.emplace_back(kNaN, kNaN);

    const CFitResult expected = Fit(clean, true);
    const CFitResult result = Fit(dirty, true);
    // Must hold before the pairwise comparison, which indexes both results with one counter.
    ASSERT_EQ(result.splines.size(), expected.splines.size());
    for (std::size_t i = 0; i < result.splines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(result.splines[i].IsEqual(expected.splines[i]));
    }
}

TEST(PointSequenceFitDegenerate, NothingFitsWhenNoTwoPointsAreUsable)
{
    // The cases are a thousand copies of one point, nothing but NaN, points with at least one
    // non-finite coordinate each, and two finite points only 0.0005 apart. The skip below refers
    // to the last by its index, so reordering the list would break it.
    const std::vector<std::vector<CDPoint2D>> cases{
        std::vector<CDPoint2D>(1000, CDPoint2D(1, 1)),
        std::vector<CDPoint2D>(1000, CDPoint2D(kNaN, kNaN)),
        {{kInf, 0}, {0, kInf}, {-kInf, kNaN}},
        {{5, 5}, {kNaN, 0}, {5.0005, 5}, {kInf, kInf}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        for (const bool windowed : {false, true}) {
            if (windowed && i == 3) continue;  // the windowed search keeps points 0.0005 apart
            EXPECT_TRUE(Fit(cases[i], true, windowed).splines.empty());
            EXPECT_TRUE(Fit(cases[i], false, windowed).splines.empty());
        }
    }
}

TEST(PointSequenceFitDegenerate, MaxEdgeThatIsNotPositiveMakesEveryEdgeStraight)
{
    const std::vector<CDPoint2D> points = Circle(200);
    // NaN is grouped with zero and negative limits because it must have the same effect, although
    // every ordered comparison with it is false.
    for (const double maxEdge : {0.0, -1.0, kNaN}) {
        SCOPED_TRACE(maxEdge);
        for (const bool windowed : {false, true}) {
            SCOPED_TRACE(windowed);
            const CFitResult result = Fit(points, true, windowed, maxEdge);
            ASSERT_TRUE(result.allSplines);
            const std::vector<CDCubicSpline>& splines = result.splines;
            // Single edges that turn by less than 5° are merged pairwise.
            EXPECT_GE(splines.size(), 100U);
            // One spline per edge gives 200. Neighbouring edges turn by 1.8°, so merging all of
            // them in pairs gives 100.
            EXPECT_LE(splines.size(), 200U);
            ExpectChained(splines, true);
            for (const CDCubicSpline& spline : splines) {
                // Holds for merged pairs as well: with no usable edge limit every joint counts as
                // a corner, even on a circle.
                EXPECT_FALSE(spline.IsSmoothAt(0));
                EXPECT_FALSE(spline.IsSmoothAt(3));
            }
            ExpectWithinFitError(points, splines);
        }
    }
}

TEST(PointSequenceFitDegenerate, UnlimitedMaxEdgeStillFindsTurningCorners)
{
    // A unit square with a point in the middle of each side. With no edge too long, only turning
    // can mark a corner: 90° at the four corners and 0° at the midpoints.
    const std::vector<CDPoint2D> points{{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5},
                                        {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}};
    const CFitResult result = Fit(points, true, false, kInf);
    ExpectChained(result.splines, true);
    ExpectJoints(result.splines, true, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    ExpectWithinFitError(points, result.splines);
}

TEST(PointSequenceFitDegenerate, HugeCoordinatesEndPromptly)
{
    // Squares of 1e300 overflow, while 1e150 survives squaring but not cubing. At 1.7e308 the
    // scaling itself overflows, as the first point has radius 1.2 and becomes infinite. Only
    // termination, spline type and a bound on the count are therefore checked, not accuracy.
    for (const double scale : {1e150, 1e300, 1.7e308}) {
        SCOPED_TRACE(scale);
        std::vector<CDPoint2D> points = Flower(300);
        for (CDPoint2D& p : points)
            p *= scale;
        for (const bool windowed : {false, true}) {
            const CFitResult result = Fit(points, true, windowed, kInf);
            EXPECT_TRUE(result.allSplines);
            EXPECT_LE(result.splines.size(), points.size());
        }
    }
}

TEST(PointSequenceFitDegenerate, TinyScaleFitsWithinTheSameAbsoluteError)
{
    // A loop smaller than the fitting error shrinks to a few points after cleaning.
    std::vector<CDPoint2D> points = Circle(200);
    // Neighbours end up about 0.000126 apart, well under the 0.001 at which points are merged.
    for (CDPoint2D& p : points)
        p *= 0.004;
    const CFitResult result = Fit(points, true);
    ASSERT_FALSE(result.splines.empty());
    EXPECT_TRUE(AllFinite(result.splines));
    ExpectChained(result.splines, true);
    ExpectWithinFitError(points, result.splines);
}

TEST(PointSequenceFitDegenerate, BackAndForthAlongALineFitsTheLine)
{
    // Every turn is 180°: all corners, straight splines, nothing merged.
    std::vector<CDPoint2D> points;
    for (int i = 0; i < 40; ++i)
        points.emplace_back(i % 2 == 0 ? 0.0 : 1.0, 0.0);
    const CFitResult result = Fit(points, false);
    // Forty points in an open chain have 39 edges, so this count rules out any merging.
    ASSERT_EQ(result.splines.size(), 39U);
    for (const CDCubicSpline& spline : result.splines)
        ExpectStraightAtThirds(spline);
}

// Six points should give five straight splines, one per edge. The edges are about ten times as
// long as kMaxEdge, which still applies by default.
TEST(PointSequenceFitDegenerate, WindowedSearchOnFewPointsMakesEveryPointACorner)
{
    const std::vector<CDPoint2D> points{{0, 0}, {1, 0}, {2, 0.1}, {3, 0}, {4, 0.1}, {5, 0}};
    const CFitResult result = Fit(points, false, true);
    ASSERT_EQ(result.splines.size(), 5U);
    for (std::size_t i = 0; i < result.splines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.splines[i].GetPoints()[0], points[i]);
        ExpectStraightAtThirds(result.splines[i]);
    }
}

}  // namespace
