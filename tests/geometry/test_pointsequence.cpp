/*
 * Pins down how a sequence of 2D points, open or closed and optionally filled, is built, walked by
 * distance, searched for its nearest point, hit tested, flattened, drawn and stored as XML. Most
 * groups are tables: a case struct, a parameterized fixture, one test body and a list of named
 * cases. Many cases share the polyline from Corner, so one set of numbers can be followed from
 * walking to tangents and segments. Misuse is checked twice: debug builds must stop with a
 * message, and NDEBUG builds must leave the state that the following block expects.
 */
#include "core/xmlmarkup.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"
#include "geometry/matrix3dslow.h"
#include "geometry/pointsequence.h"
#include "support/recordingcanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The x and y of a point one unit from the origin on the 45° closing edge of the closed Corner.
constexpr double kDiagonal = 0.7071067811865475;

// Compares within a tolerance, for results that pass through roots, sines or projections. Use
// ExpectPoints where coordinates must come out exactly.
void ExpectPoint(const CDPoint2D& p, const CDPoint2D& expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(p.x, expected.x, tolerance);
    EXPECT_NEAR(p.y, expected.y, tolerance);
}

void ExpectPoints(const std::vector<CDPoint2D>& points, const std::vector<CDPoint2D>& expected)
{
    // The size check has to come first, because the loop indexes both vectors by the same counter.
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points[i], expected[i]);
    }
}

// The polyline of most examples: open it is 20 long, closed 10 + 10 + 10·√2.
CDPointSequence Corner(bool closed)
{
    return CDPointSequence(std::vector<CDPoint2D>{{0, 0}, {10, 0}, {10, 10}}, closed, false);
}

CDPointSequence UnitSquare(bool filled)
{
    // The closing edge runs from (0, 1) back to (0, 0) along x = 0, so a point near that side
    // tells a closed outline from an open one.
    return CDPointSequence(std::vector<CDPoint2D>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true, filled);
}

// ---- construction and flags ---------------------------------------------------------------

TEST(PointSequence, DefaultIsAnEmptyClosedLine)
{
    const CDPointSequence sequence;
    EXPECT_TRUE(sequence.GetPoints().empty());
    EXPECT_TRUE(sequence.IsClosed());
    EXPECT_FALSE(sequence.IsFilled());
}

TEST(PointSequence, FilledWithoutClosedIsAProgrammingError)
{
    CDPointSequence sequence;
    // In a debug build the statement runs in a child process, so this process keeps its own
    // sequence unchanged. With NDEBUG it runs right here, which is why the checks below can see
    // the flags it stored.
    EXPECT_DEBUG_DEATH(sequence.SetClosedFilled(false, true), "filled sequence must be closed");
#ifdef NDEBUG
    EXPECT_FALSE(sequence.IsClosed());  // stored as given
    EXPECT_TRUE(sequence.IsFilled());
#endif
}

TEST(PointSequence, BuildsFromPointersAndFromPoints)
{
    CDPoint2D a(1, 2), b(3, 4);
    const CDPointSequence fromPointers(CADPoint2DPointers{&a, &b}, false, false);
    ExpectPoints(fromPointers.GetPoints(), {{1, 2}, {3, 4}});
    EXPECT_FALSE(fromPointers.IsClosed());

    const CDPointSequence fromPoints(std::vector<CDPoint2D>{a, b}, true, true);
    EXPECT_TRUE(fromPoints.IsClosed());
    EXPECT_TRUE(fromPoints.IsFilled());

    // The cast picks the constructor that takes the base class; without it the ordinary copy
    // constructor would be tested instead.
    const CDPointSequence fromPrimitive(static_cast<const CDPrimative2D&>(fromPoints));
    EXPECT_TRUE(fromPrimitive.IsEqual(fromPoints));
}

struct CAppendCase
{
    std::string name;
    std::vector<CDPoint2D> start;
    std::vector<CDPoint2D> more;
    std::vector<CDPoint2D> expected;
};

class PointSequenceAppend : public testing::TestWithParam<CAppendCase>
{};

// When the first new point lies within 0.001 of the last old one, the old point stays and the new
// one is dropped. In the first case (1, 0.0005) and (1, 0) are 0.0005 apart, so the result keeps
// (1, 0.0005). A gap of 0.002 keeps both, and a gap of exactly 0.001 still counts as one point.
TEST_P(PointSequenceAppend, JoinsWithoutDoublingTheJoint)
{
    const CAppendCase& c = GetParam();
    CDPointSequence sequence(c.start, false, false);
    sequence.Append(c.more);
    ExpectPoints(sequence.GetPoints(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointSequenceAppend,
    testing::Values(
        CAppendCase{"NearJointLeftOut",
                    {{0, 0}, {1, 0.0005}},
                    {{1, 0}, {2, 0}},
                    {{0, 0}, {1, 0.0005}, {2, 0}}},
        CAppendCase{
            "SingleNearPointAddsNothing", {{0, 0}, {1, 0}}, {{1, 0.0005}}, {{0, 0}, {1, 0}}},
        CAppendCase{"FarPointKept",
                    {{0, 0}, {1, 0}},
                    {{1, 0.002}, {2, 0}},
                    {{0, 0}, {1, 0}, {1, 0.002}, {2, 0}}},
        CAppendCase{"JointAtExactlyTheTolerance", {{0, 0}}, {{0.001, 0}, {2, 0}}, {{0, 0}, {2, 0}}},
        CAppendCase{"IntoEmpty", {}, {{1, 1}, {2, 2}}, {{1, 1}, {2, 2}}},
        CAppendCase{"NothingToAppend", {{1, 1}}, {}, {{1, 1}}}),
    [](const testing::TestParamInfo<CAppendCase>& testCase) { return testCase.param.name; });

TEST(PointSequence, AppendsItsOwnPoints)
{
    CDPointSequence sequence(std::vector<CDPoint2D>{{0, 0}, {1, 0}}, false, false);
    // The argument is the very array that grows, so the result must be the same as if a copy had
    // been passed. The joint (1, 0) to (0, 0) is 1 long, so no point is dropped and four remain.
    sequence.Append(sequence.GetPoints());
    ExpectPoints(sequence.GetPoints(), {{0, 0}, {1, 0}, {0, 0}, {1, 0}});
}

// ---- walking --------------------------------------------------------------------------------

TEST(PointSequence, LengthCountsTheClosingEdgeWhenClosed)
{
    EXPECT_DOUBLE_EQ(Corner(false).GetLength(), 20.0);
    EXPECT_DOUBLE_EQ(Corner(true).GetLength(), 34.14213562373095);
    // A lone point has no length even when closed, and an empty sequence gives 0 too.
    EXPECT_EQ(CDPointSequence(std::vector<CDPoint2D>{{3, 4}}, true, false).GetLength(), 0.0);
    EXPECT_EQ(CDPointSequence().GetLength(), 0.0);
}

struct CWalkCase
{
    std::string name;
    bool closed;
    double distance;
    bool fromEnd;
    bool found;
    CDPoint2D expected;  // also what a failed walk leaves: (0, 0)
};

class PointSequenceWalk : public testing::TestWithParam<CWalkCase>
{};

TEST_P(PointSequenceWalk, PointAtDistance)
{
    const CWalkCase& c = GetParam();
    // The start value differs from (0, 0), so the cases that fail prove that the walk writes the
    // origin and does not merely leave the argument alone.
    CDPoint2D at(-7, -7);
    EXPECT_EQ(Corner(c.closed).GetPointAtDistance(c.distance, c.fromEnd, at), c.found);
    ExpectPoint(at, c.expected, 1e-9);
}

// Length of the closed Corner, 20 + 10·√2. Cases add multiples of it to check that whole laps drop
// out.
constexpr double kPerimeter = 34.14213562373095;

// Backward from (10, 10), a distance of 15 uses 10 down to (10, 0) and 5 more to (5, 0). On the
// closed shape the backward walk starts at (0, 0) and takes the diagonal first: of 15, about
// 14.142 is spent reaching (10, 10), and the remaining 0.858 leads down to (10, 9.142). An open
// walk accepts 20.000001 as its end but refuses 20.1.
INSTANTIATE_TEST_SUITE_P(
    Corner, PointSequenceWalk,
    testing::Values(
        CWalkCase{"OpenForward15", false, 15, false, true, {10, 5}},
        CWalkCase{"OpenBackward15", false, 15, true, true, {5, 0}},
        CWalkCase{"OpenForwardStart", false, 0, false, true, {0, 0}},
        CWalkCase{"OpenBackwardStartIsTheLastPoint", false, 0, true, true, {10, 10}},
        CWalkCase{"NegativeIsTheStart", false, -3, false, true, {0, 0}},
        CWalkCase{"OpenJustPastTheEndIsTheEnd", false, 20.000001, false, true, {10, 10}},
        CWalkCase{"OpenJustPastTheEndBackward", false, 20.000001, true, true, {0, 0}},
        CWalkCase{"OpenPastTheEnd", false, 20.1, false, false, {0, 0}},
        CWalkCase{"OpenAtAVertex", false, 10, false, true, {10, 0}},
        CWalkCase{
            "ClosedBackwardTakesTheClosingEdgeFirst", true, 1, true, true, {kDiagonal, kDiagonal}},
        CWalkCase{"ClosedBackwardStartIsTheFirstPoint", true, 0, true, true, {0, 0}},
        CWalkCase{"ClosedForwardOnTheClosingEdge",
                  true,
                  20 + 5 * std::numbers::sqrt2,
                  false,
                  true,
                  {5, 5}},
        CWalkCase{"ClosedOneLapOn", true, kPerimeter + 15, false, true, {10, 5}},
        CWalkCase{"ClosedThreeLapsOnBackward",
                  true,
                  3 * kPerimeter + 15,
                  true,
                  true,
                  {10, 10 - (15 - 10 * std::numbers::sqrt2)}},
        CWalkCase{"ClosedExactlyOneLap", true, kPerimeter, false, true, {0, 0}},
        CWalkCase{"NotANumber", true, kNaN, false, false, {0, 0}},
        CWalkCase{"Infinite", true, kInf, false, false, {0, 0}},
        CWalkCase{"OpenInfinite", false, kInf, true, false, {0, 0}}),
    [](const testing::TestParamInfo<CWalkCase>& testCase) { return testCase.param.name; });

// The same too long distance gives (0, 0) forward and (10, 10) backward: the fallback is the end
// from which the walk sets out, not the end it overshoots.
TEST(PointSequence, PointAtDistanceOrStartFallsBackToTheWalksStart)
{
    const CDPointSequence open = Corner(false);
    CDPoint2D at;
    open.GetPointAtDistanceOrStart(20.1, false, at);
    EXPECT_EQ(at, CDPoint2D(0, 0));
    open.GetPointAtDistanceOrStart(20.1, true, at);
    EXPECT_EQ(at, CDPoint2D(10, 10));
    open.GetPointAtDistanceOrStart(15, false, at);
    EXPECT_EQ(at, CDPoint2D(10, 5));

    // Set to another value first, so the check shows that an empty sequence writes the origin.
    at = {3, 3};
    CDPointSequence().GetPointAtDistanceOrStart(1, false, at);
    EXPECT_EQ(at, CDPoint2D(0, 0));
}

TEST(PointSequence, HugeDistanceRoundATinyLoopIsFoundDirectly)
{
    // About 0.007 round: walking lap by lap would take about 1.5·10^17 laps.
    const CDPointSequence tiny(std::vector<CDPoint2D>{{0, 0}, {0.002, 0}, {0.002, 0.002}}, true,
                               false);
    for (const bool fromEnd : {false, true}) {
        CDPoint2D at;
        ASSERT_TRUE(tiny.GetPointAtDistance(1e15, fromEnd, at));
        // Only closeness to the loop is checked, here within 1e-10. Neighbouring doubles near 1e15
        // are 0.125 apart, many laps of this loop, so no particular point on it could be expected.
        EXPECT_LT(tiny.GetDistanceSquared(at), 1e-20);
        double angle = 0;
        EXPECT_TRUE(tiny.GetTangentAngle(1e15, fromEnd, angle));
    }

    // A loop shorter than the point tolerance cannot be walked round.
    const CDPointSequence dot(std::vector<CDPoint2D>{{0, 0}, {0.0002, 0}, {0.0002, 0.0002}}, true,
                              false);
    // The distance is input and output at once, so it is set afresh before the second call. The
    // loop is about 0.00068 round, below the 0.001 tolerance, yet 0.0003 is found within the first
    // lap: edge 0 takes 0.0002 and leaves 0.0001 on edge 1.
    double distance = 1e15;
    EXPECT_EQ(dot.GetSegmentAtDistance(distance, false), -1);
    distance = 0.0003;
    EXPECT_EQ(dot.GetSegmentAtDistance(distance, false), 1);
    EXPECT_NEAR(distance, 0.0001, 1e-15);
}

TEST(PointSequence, PointsThatAreNotNumbersNeverHang)
{
    // The results are discarded because no particular value is promised for such points. What
    // counts is that each call returns, for short distances and for those that span a huge number
    // of laps; a loop that waits for a NaN or infinite sum to shrink would never end.
    for (const double bad : {kNaN, kInf}) {
        for (const bool closed : {false, true}) {
            const CDPointSequence sequence(std::vector<CDPoint2D>{{0, 0}, {bad, 1}, {2, 2}, {3, 0}},
                                           closed, false);
            SCOPED_TRACE(testing::Message() << bad << (closed ? " closed" : " open"));
            for (const double distance : {0.5, 1e15, 1e300}) {
                CDPoint2D at;
                double angle = 0;
                (void)sequence.GetPointAtDistance(distance, true, at);
                (void)sequence.GetPointAtDistance(distance, false, at);
                (void)sequence.GetTangentAngle(distance, false, angle);
                sequence.GetPointAtDistanceOrStart(distance, true, at);
            }
            (void)sequence.GetClosestPoint({1, 1});
            (void)sequence.GetDistanceAlong({1, 1}, true);
            (void)sequence.HitTest({1, 1});
            CRecordingCanvas canvas;
            EXPECT_TRUE(sequence.Draw(&canvas, CCanvasPen(), CMatrix3DSlow()));
        }
    }
}

TEST(PointSequence, FewerThanTwoPointsCannotBeWalked)
{
    CDPoint2D at(5, 5);
    double remaining = 0;
    EXPECT_EQ(CDPointSequence().GetSegmentAtDistance(remaining, false), -1);
    const CDPointSequence single(std::vector<CDPoint2D>{{3, 4}}, false, false);
    EXPECT_EQ(single.GetSegmentAtDistance(remaining, false), -1);
    EXPECT_FALSE(single.GetPointAtDistance(0, false, at));
    EXPECT_EQ(at, CDPoint2D(0, 0));
    // One point has no edge, so the walk fails even at distance 0 and gives (0, 0). The variant
    // with a fallback still has a start to offer, the point itself.
    single.GetPointAtDistanceOrStart(0, true, at);
    EXPECT_EQ(at, CDPoint2D(3, 4));
}

// The index names the point at which the walk enters the edge, and remaining is measured from
// there in walking direction. Backward, index 2 therefore means the edge from point 2 down to
// point 1.
struct CSegmentCase
{
    std::string name;
    bool closed;
    double distance;
    bool fromEnd;
    int index;
    double remaining;
};

class PointSequenceSegmentAtDistance : public testing::TestWithParam<CSegmentCase>
{};

TEST_P(PointSequenceSegmentAtDistance, FindsTheEdgeAndTheRemainder)
{
    const CSegmentCase& c = GetParam();
    double distance = c.distance;
    EXPECT_EQ(Corner(c.closed).GetSegmentAtDistance(distance, c.fromEnd), c.index);
    // An index of -1 means no edge was found. The remainder then has no expected value, and the 0
    // in such a case only fills the field.
    if (c.index >= 0) {
        EXPECT_NEAR(distance, c.remaining, 1e-9);
    }
}

// Distance 10 on the open shape lands on (10, 0) in both directions, but forward it opens edge 1
// with remainder 0, while backward it closes the edge from point 2 with remainder 10. An end
// overshot by 0.000005 gives the last point walked to, with remainder 0. Second lap: the perimeter
// drops out, and 12 − 10 leaves 2 on edge 1.
INSTANTIATE_TEST_SUITE_P(
    Corner, PointSequenceSegmentAtDistance,
    testing::Values(
        // Forward an edge holds a distance that lies strictly before its end.
        CSegmentCase{"ForwardInside", false, 4, false, 0, 4},
        CSegmentCase{"ForwardAtAVertexTakesTheNextEdge", false, 10, false, 1, 0},
        // Backward an edge holds a distance that reaches its end.
        CSegmentCase{"BackwardAtAVertexKeepsTheEdge", false, 10, true, 2, 10},
        CSegmentCase{"BackwardSecondEdge", false, 12, true, 1, 2},
        CSegmentCase{"OpenEndForward", false, 20.000005, false, 2, 0},
        CSegmentCase{"OpenEndBackward", false, 20.000005, true, 0, 0},
        CSegmentCase{"OpenBeyond", false, 21, false, -1, 0},
        CSegmentCase{"ClosedBackwardClosingEdge", true, 3, true, 0, 3},
        CSegmentCase{"ClosedForwardClosingEdge", true, 25, false, 2, 5},
        CSegmentCase{"ClosedSecondLap", true, kPerimeter + 12, false, 1, 2}),
    [](const testing::TestParamInfo<CSegmentCase>& testCase) { return testCase.param.name; });

struct CNeighbourCase
{
    std::string name;
    bool closed;
    int index;
    bool backward;
    int expected;
    // True when nothing distinct lay ahead on an open sequence and the neighbour was taken from
    // the other side. A caller that wants a direction must then reverse it.
    bool swapped;
};

class PointSequenceNeighbour : public testing::TestWithParam<CNeighbourCase>
{};

TEST_P(PointSequenceNeighbour, SkipsPointsWithinTheTolerance)
{
    const CNeighbourCase& c = GetParam();
    // Points 0 and 1, and points 3 and 4, count as one.
    const CDPointSequence sequence(
        std::vector<CDPoint2D>{{0, 0}, {0.0005, 0}, {10, 0}, {10, 10}, {10, 10.001}}, c.closed,
        false);
    // Starts as the opposite of the expected value, so the call has to write the flag in both
    // outcomes, also when no turn was needed.
    bool swapped = !c.swapped;
    EXPECT_EQ(sequence.GetNeighbourIndex(c.index, c.backward, swapped), c.expected);
    EXPECT_EQ(swapped, c.swapped);
}

// From point 0 forward, point 1 is only 0.0005 away and is passed over for point 2. From point 3
// on the open shape, point 4 is too near and nothing follows, so the search turns round and gives
// 2. On the closed shape the same search wraps past the end to point 0 without turning.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointSequenceNeighbour,
    testing::Values(CNeighbourCase{"ForwardSkipsANearPoint", false, 0, false, 2, false},
                    CNeighbourCase{"BackwardOpen", false, 2, true, 1, false},
                    CNeighbourCase{"ExactlyAtTheToleranceCountsAsOne", true, 3, false, 0, false},
                    CNeighbourCase{"OpenEndTurnsRound", false, 3, false, 2, true},
                    CNeighbourCase{"OpenStartTurnsRound", false, 1, true, 2, true},
                    CNeighbourCase{"ClosedWrapsBackward", true, 0, true, 4, false},
                    CNeighbourCase{"ClosedWrapsForward", true, 4, false, 0, false}),
    [](const testing::TestParamInfo<CNeighbourCase>& testCase) { return testCase.param.name; });

TEST(PointSequence, NeighbourOfPointsThatAllCountAsOne)
{
    const CDPointSequence dot(std::vector<CDPoint2D>{{0, 0}, {0.0001, 0}}, false, false);
    bool swapped = false;
    // Neither direction holds a distinct point, so there is no neighbour and callers must be ready
    // for -1.
    EXPECT_EQ(dot.GetNeighbourIndex(0, false, swapped), -1);
}

TEST(PointSequence, PointOnAShortLastEdgeStaysOnIt)
{
    // The last point counts as one with the corner before it, so the forward walk finds no
    // distinct point ahead and takes its direction from behind; the point itself still lies on
    // the short last edge.
    const CDPointSequence sequence(std::vector<CDPoint2D>{{0, 0}, {10, 0}, {10, 0.0008}}, false,
                                   false);
    CDPoint2D at;
    // The first edge takes 10 of the distance, and the other 0.0004 goes up the last edge.
    ASSERT_TRUE(sequence.GetPointAtDistance(10.0004, false, at));
    ExpectPoint(at, {10, 0.0004}, 1e-9);
    double angle = 0;
    ASSERT_TRUE(sequence.GetTangentAngle(10.0004, false, angle));
    // The direction is that of (0, 0) to (10, 0), hence 0 and not the π/2 of the short edge the
    // point lies on.
    EXPECT_EQ(angle, 0.0);
    // Backward the walk heads for the next distinct point, (0, 0): the point is measured toward
    // it, within the point tolerance of the path.
    ASSERT_TRUE(sequence.GetPointAtDistance(0.0004, true, at));
    // Over 0.0004 the line from (10, 0.0008) to (0, 0) drops by about 3.2e-8, which is why the
    // tolerance here is 1e-7 and not 1e-9.
    ExpectPoint(at, {9.9996, 0.0008}, 1e-7);
    EXPECT_LT(sequence.GetDistanceSquared(at),
              CDPointSequence::POINT_TOLERANCE * CDPointSequence::POINT_TOLERANCE);
}

struct CTangentCase
{
    std::string name;
    bool closed;
    double distance;
    bool fromEnd;
    bool found;
    double angle;
};

class PointSequenceTangent : public testing::TestWithParam<CTangentCase>
{};

TEST_P(PointSequenceTangent, FollowsTheWalk)
{
    const CTangentCase& c = GetParam();
    // A failed call must leave the angle as it was, so 99 has to survive. This differs from
    // GetPointAtDistance, which resets its output on failure.
    double angle = 99.0;
    EXPECT_EQ(Corner(c.closed).GetTangentAngle(c.distance, c.fromEnd, angle), c.found);
    EXPECT_NEAR(angle, c.found ? c.angle : 99.0, 1e-12);
}

// Angles follow the walking direction, not the stored order of points: the closing edge reads
// -3π/4 forward, from (10, 10) to (0, 0), and π/4 backward. At the far end of an open walk there
// is no edge ahead, so the last edge walked gives the angle: π/2 forward at 20, and π backward at
// 20, where the walk arrives at (0, 0) heading left.
INSTANTIATE_TEST_SUITE_P(
    Corner, PointSequenceTangent,
    testing::Values(CTangentCase{"Forward", false, 5, false, true, 0},
                    CTangentCase{"BackwardWalksDown", false, 5, true, true, -std::numbers::pi / 2},
                    CTangentCase{"AtTheOpenEndLooksAhead", false, 20, false, true,
                                 std::numbers::pi / 2},
                    CTangentCase{"AtTheOpenStartBackward", false, 20, true, true, std::numbers::pi},
                    CTangentCase{"ClosedBackwardAlongTheClosingEdge", true, 1, true, true,
                                 std::numbers::pi / 4},
                    CTangentCase{"ClosedForwardOnTheClosingEdge", true, 25, false, true,
                                 -3 * std::numbers::pi / 4},
                    CTangentCase{"Beyond", false, 25, false, false, 0}),
    [](const testing::TestParamInfo<CTangentCase>& testCase) { return testCase.param.name; });

// ---- nearest points and distances along -----------------------------------------------------

struct CClosestCase
{
    std::string name;
    std::vector<CDPoint2D> points;
    bool closed;
    CDPoint2D p;
    CDPoint2D closest;
    // Distance from the start to the closest point, followed by the same measured from the other
    // end. The two add up to the length of the sequence, closing edge included when closed.
    double forward;
    double backward;
};

class PointSequenceClosest : public testing::TestWithParam<CClosestCase>
{};

TEST_P(PointSequenceClosest, ClosestPointAndDistanceAlong)
{
    const CClosestCase& c = GetParam();
    const CDPointSequence sequence(c.points, c.closed, false);
    ExpectPoint(sequence.GetClosestPoint(c.p), c.closest, 1e-12);
    EXPECT_NEAR(sequence.GetDistanceAlong(c.p, false), c.forward, 1e-12);
    EXPECT_NEAR(sequence.GetDistanceAlong(c.p, true), c.backward, 1e-12);
}

// For the closing edge, (2, 3) projects onto the diagonal at (2.5, 2.5): 2.5·√2 from the start
// going backward, and 20 + 7.5·√2 going forward. An edge shorter than the point tolerance is not
// projected onto: (0.0004, 1) gives the start (0, 0), so forward is 0 and backward is the full
// 0.0005.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointSequenceClosest,
    testing::Values(
        CClosestCase{"OpenCorner", {{0, 0}, {10, 0}, {10, 10}}, false, {5, 3}, {5, 0}, 5, 15},
        CClosestCase{"BeforeTheStart", {{0, 0}, {10, 0}, {10, 10}}, false, {-4, -1}, {0, 0}, 0, 20},
        CClosestCase{"ClosingEdge",
                     {{0, 0}, {10, 0}, {10, 10}},
                     true,
                     {2, 3},
                     {2.5, 2.5},
                     20 + 7.5 * std::numbers::sqrt2,
                     2.5 * std::numbers::sqrt2},
        // Three edges 5 away: the first wins.
        CClosestCase{"FirstOfEqualEdgesWins",
                     {{0, 10}, {0, 0}, {10, 0}, {10, 10}},
                     false,
                     {5, 5},
                     {0, 5},
                     5,
                     25},
        CClosestCase{
            "ShortEdgeGivesItsStart", {{0, 0}, {0.0005, 0}}, false, {0.0004, 1}, {0, 0}, 0, 0.0005},
        CClosestCase{"SinglePoint", {{3, 4}}, false, {0, 0}, {3, 4}, 0, 0},
        CClosestCase{"SinglePointClosed", {{3, 4}}, true, {0, 0}, {3, 4}, 0, 0}),
    [](const testing::TestParamInfo<CClosestCase>& testCase) { return testCase.param.name; });

TEST(PointSequence, ClosestPointOfAnEmptySequenceIsAProgrammingError)
{
    const CDPointSequence empty;
    EXPECT_DEBUG_DEATH((void)empty.GetClosestPoint({1, 1}), "empty sequence");
    EXPECT_DEBUG_DEATH((void)empty.GetDistanceAlong({1, 1}, false), "empty sequence");
#ifdef NDEBUG
    // Without the assertion the calls fall back to the origin and to distance 0.
    EXPECT_EQ(empty.GetClosestPoint({1, 1}), CDPoint2D(0, 0));
    EXPECT_EQ(empty.GetDistanceAlong({1, 1}, true), 0.0);
#endif
}

// A random polyline of edges between 0.05 and 5 long, turning by up to 150°.
std::vector<CDPoint2D> RandomPolyline(std::mt19937& random, int count)
{
    // The lower bound stays well above the 0.001 point tolerance, so no edge is short enough to be
    // reduced to its start point, which would break the exact round trip tested below.
    std::uniform_real_distribution<double> length(0.05, 5.0);
    std::uniform_real_distribution<double> turn(-2.6, 2.6);
    std::vector<CDPoint2D> points{{0, 0}};
    double heading = 0.0;
    for (int i = 1; i < count; ++i) {
        // Each turn is added to the heading of the previous edge. The turn is drawn before the
        // length; swapping the two draws would give other polylines for the same seed.
        heading += turn(random);
        const double l = length(random);
        points.push_back(points.back() + CDPoint2D(l * std::cos(heading), l * std::sin(heading)));
    }
    return points;
}

TEST(PointSequenceProperty, WalkingTheDistanceAlongReachesTheClosestPoint)
{
    // The fixed seed makes a failing trial repeatable with the same standard library; the
    // distributions may produce other numbers with another one.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> count(2, 12);
    std::uniform_real_distribution<double> offset(-1.0, 1.0);
    for (int trial = 0; trial < 300; ++trial) {
        // Odd trials are closed and even ones open, so both kinds get 150 trials.
        const bool closed = trial % 2 == 1;
        const CDPointSequence sequence(RandomPolyline(random, count(random)), closed, false);
        const CDPoint2DArray& points = sequence.GetPoints();
        // Near a random vertex, so every edge and both ends get probed.
        const CDPoint2D near = points[static_cast<std::size_t>(trial) % points.size()] +
                               CDPoint2D(offset(random), offset(random));
        SCOPED_TRACE(testing::Message() << "trial " << trial << " closed " << closed << " p ("
                                        << near.x << ", " << near.y << ")");

        const CDPoint2D closest = sequence.GetClosestPoint(near);
        // The closest point and the squared distance come from separate methods, so each serves as
        // a check on the other.
        EXPECT_NEAR(near.GetDistanceSquared(closest), sequence.GetDistanceSquared(near), 1e-9);
        const double forward = sequence.GetDistanceAlong(near, false);
        const double backward = sequence.GetDistanceAlong(near, true);
        EXPECT_NEAR(forward + backward, sequence.GetLength(), 1e-9);
        for (const bool fromEnd : {false, true}) {
            CDPoint2D at;
            // Closes the circle: the distance measured to the closest point, walked from the same
            // end, must arrive at that point again. The ASSERT stops before comparing a point that
            // a failed walk has reset.
            ASSERT_TRUE(sequence.GetPointAtDistance(fromEnd ? backward : forward, fromEnd, at));
            ExpectPoint(at, closest, 1e-9);
        }
    }
}

// ---- hit tests and distances ----------------------------------------------------------------

struct CHitCase
{
    std::string name;
    CDPointSequence sequence;
    CDPoint2D p;
    bool hit;
};

class PointSequenceHit : public testing::TestWithParam<CHitCase>
{};

TEST_P(PointSequenceHit, HitTest)
{
    const CHitCase& c = GetParam();
    EXPECT_EQ(c.sequence.HitTest(c.p), c.hit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointSequenceHit,
    testing::Values(
        CHitCase{"FilledInside", UnitSquare(true), {0.5, 0.5}, true},
        CHitCase{"FilledJustOutside", UnitSquare(true), {1.05, 0.5}, false},
        CHitCase{"OutlineInside", UnitSquare(false), {0.5, 0.5}, false},
        CHitCase{"OutlineJustOutside", UnitSquare(false), {1.05, 0.5}, true},
        CHitCase{"OutlineOnTheClosingEdge", UnitSquare(false), {0.05, 0.5}, true},
        CHitCase{
            "OpenMissesTheClosingEdge",
            CDPointSequence(std::vector<CDPoint2D>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false, false),
            {0.05, 0.5},
            false},
        // Hits are strictly nearer than the tolerance.
        CHitCase{"AtTheToleranceMisses", UnitSquare(false), {0.5, -kPathHitTolerance}, false},
        CHitCase{"JustInsideTheTolerance", UnitSquare(false), {0.5, -0.1}, true},
        CHitCase{
            "FilledWithClosingDuplicate",
            CDPointSequence(std::vector<CDPoint2D>{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.00005}},
                            true, true),
            {0.5, 0.5},
            true},
        CHitCase{"SinglePointOnlyWhenEqual",
                 CDPointSequence(std::vector<CDPoint2D>{{1, 1}}, true, false),
                 {1, 1.05},
                 false},
        CHitCase{"SinglePointEqual",
                 CDPointSequence(std::vector<CDPoint2D>{{1, 1}}, true, false),
                 {1, 1},
                 true},
        CHitCase{"Empty", CDPointSequence(), {0, 0}, false},
        CHitCase{"NotANumber", UnitSquare(true), {kNaN, 0.5}, false}),
    [](const testing::TestParamInfo<CHitCase>& testCase) { return testCase.param.name; });

TEST(PointSequence, DistanceSquaredToTheNearestEdge)
{
    // With no points the result is the largest double, so an empty sequence loses any search for
    // the nearest shape.
    EXPECT_EQ(CDPointSequence().GetDistanceSquared({1, 1}), std::numeric_limits<double>::max());
    EXPECT_EQ(
        CDPointSequence(std::vector<CDPoint2D>{{1, 1}}, true, false).GetDistanceSquared({4, 5}),
        25.0);
    EXPECT_DOUBLE_EQ(Corner(false).GetDistanceSquared({2, 3}), 9.0);
    // From (2, 3) the bottom edge is 3 away, but the diagonal is only 1/√2, about 0.7071. The
    // limit 0.71 below therefore holds for the closed shape and fails for the open one.
    EXPECT_DOUBLE_EQ(Corner(true).GetDistanceSquared({2, 3}), 0.5);  // the closing edge
    EXPECT_TRUE(Corner(true).IsWithinDistance({2, 3}, 0.71));
    EXPECT_FALSE(Corner(false).IsWithinDistance({2, 3}, 0.71));
}

// ---- identity, copies and kinds -------------------------------------------------------------

TEST(PointSequence, EqualityIsExact)
{
    const CDPointSequence square = UnitSquare(false);
    CDPointSequence reversed = square;
    // Reversing keeps the outline and the closed flag but changes the order of points, and that
    // alone makes the sequences unequal.
    reversed.Reverse();
    EXPECT_FALSE(square.IsEqual(reversed));
    EXPECT_TRUE(reversed.IsClosed());
    EXPECT_FALSE(square.IsEqual(UnitSquare(true)));
    EXPECT_TRUE(square.IsEqual(UnitSquare(false)));
    EXPECT_TRUE(square.IsEqual(square));

    CDPointSequence moved = square;
    // 1 + 1e-15 is still a different double from 1, so a tolerance in the comparison would show up
    // here.
    moved.GetPoints()[2].x += 1e-15;
    EXPECT_FALSE(square.IsEqual(moved));
    // Comparing with another kind of primitive is allowed and gives false, unlike copying from
    // one.
    EXPECT_FALSE(square.IsEqual(CDLine2D({0, 0}, {1, 0})));
}

TEST(PointSequence, CopyAndClone)
{
    const CDPointSequence square = UnitSquare(true);
    // Starts with other points and other flags, so Copy has to replace both to pass.
    CDPointSequence target(std::vector<CDPoint2D>{{5, 5}}, false, false);
    target.Copy(square);
    EXPECT_TRUE(target.IsEqual(square));
    const std::unique_ptr<CDPrimative2D> clone = square.Clone();
    EXPECT_TRUE(clone->IsEqual(square));
    // Cloning through the base class must keep the concrete type, not just equal content.
    EXPECT_NE(dynamic_cast<CDPointSequence*>(clone.get()), nullptr);
}

TEST(PointSequence, CopyOfAnotherKindIsAProgrammingError)
{
    CDPointSequence target = UnitSquare(false);
    EXPECT_DEBUG_DEATH(target.Copy(CDLine2D({0, 0}, {1, 1})), "only copy another point sequence");
#ifdef NDEBUG
    // When the assertion is compiled out, the refused copy must leave points and flags untouched.
    EXPECT_TRUE(target.IsEqual(UnitSquare(false)));
#endif
}

TEST(PointSequence, UnsupportedOperationsChangeNothing)
{
    const CDPointSequence square = UnitSquare(false);
    std::vector<CDCubicSpline> splines;
    std::vector<std::shared_ptr<CDPath2D>> pieces;
    // Debug builds run these calls in a child process and NDEBUG builds run them here, so the
    // checks for empty outputs at the end hold for both.
    EXPECT_DEBUG_DEATH(square.ToCubicSplines(splines), "no direct cubic spline form");
    EXPECT_DEBUG_DEATH((void)square.Split({0.5, 0}, pieces), "cannot be split");
#ifdef NDEBUG
    square.ToCubicSplines(splines);
    EXPECT_FALSE(square.Split({0.5, 0}, pieces));
#endif
    EXPECT_TRUE(splines.empty());
    EXPECT_TRUE(pieces.empty());
}

// ---- flattening, bounds and placement -------------------------------------------------------

struct CPolygonCase
{
    std::string name;
    CDPointSequence sequence;
    // What the output array holds before the call. With append false it is replaced, except by an
    // empty sequence, which leaves it as it is.
    std::vector<CDPoint2D> before;
    bool append;
    std::vector<CDPoint2D> expected;
};

class PointSequencePolygon : public testing::TestWithParam<CPolygonCase>
{};

TEST_P(PointSequencePolygon, Flattens)
{
    const CPolygonCase& c = GetParam();
    CDPoint2DArray out(c.before);
    // The edges are already straight, so the expected output is the sequence's own points, plus a
    // return to the start when it is closed and does not already end there.
    c.sequence.GetPolygon(out, EToleranceKind::Coarse, ELengthUnit::Inches, c.append);
    ExpectPoints(out, c.expected);
}

TEST(PointSequence, FlattensIntoItsOwnPoints)
{
    CDPointSequence sequence = Corner(true);
    // Output and source are the same array. The source points and the closing point must come from
    // the original three, which gives 3 + 3 + 1 = 7 points; reading the array while it grows would
    // add more.
    sequence.GetPolygon(sequence.GetPoints(), EToleranceKind::Coarse, ELengthUnit::Inches, true);
    ExpectPoints(sequence.GetPoints(),
                 {{0, 0}, {10, 0}, {10, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 0}});
}

// When appending, the joint follows the same rule as Append: the existing (0.0005, 0) stays and
// the sequence's (0, 0) is left out, while a joint 1 away is kept in full.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointSequencePolygon,
    testing::Values(
        CPolygonCase{"OpenCopiesThePoints", Corner(false), {}, false, {{0, 0}, {10, 0}, {10, 10}}},
        CPolygonCase{"ClosedComesBackToItsStart",
                     Corner(true),
                     {},
                     false,
                     {{0, 0}, {10, 0}, {10, 10}, {0, 0}}},
        CPolygonCase{
            "ClosingDuplicateNotRepeated",
            CDPointSequence(std::vector<CDPoint2D>{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, true, false),
            {},
            false,
            {{0, 0}, {1, 0}, {1, 1}, {0, 0}}},
        CPolygonCase{
            "WithoutAppendReplaces", Corner(false), {{7, 7}}, false, {{0, 0}, {10, 0}, {10, 10}}},
        CPolygonCase{"AppendSkipsANearJoint",
                     Corner(false),
                     {{-1, 0}, {0.0005, 0}},
                     true,
                     {{-1, 0}, {0.0005, 0}, {10, 0}, {10, 10}}},
        CPolygonCase{"AppendKeepsAFarJoint",
                     Corner(false),
                     {{-1, 0}},
                     true,
                     {{-1, 0}, {0, 0}, {10, 0}, {10, 10}}},
        CPolygonCase{"EmptyAddsNothing", CDPointSequence(), {{7, 7}}, false, {{7, 7}}}),
    [](const testing::TestParamInfo<CPolygonCase>& testCase) { return testCase.param.name; });

TEST(PointSequence, BoundsOfThePoints)
{
    const CDPointSequence sequence = Corner(false);
    const CDAxisAlignedRect box = sequence.GetAxisAlignedRect();
    EXPECT_EQ(box.GetWidth(), 10.0);
    EXPECT_EQ(box.GetHeight(), 10.0);
    EXPECT_EQ(box.GetCenter(), CDPoint2D(5, 5));
    // No points means a box that is not set, which callers can tell apart from a real box of zero
    // size.
    EXPECT_FALSE(CDPointSequence().GetAxisAlignedRect().IsSet());

    // The minimum-area rectangle of the points.
    CDPoint2DArray corners, expected;
    sequence.GetBoundingRect().GetCorners(corners);
    // The expected corners are built directly from the same points, so this checks that the
    // sequence passes its points on, not how the rectangle is found.
    CDBoundingRect(sequence.GetPoints()).GetCorners(expected);
    ExpectPoints(corners, expected);
    CDPoint2DArray none;
    // For an empty sequence the four corners still exist, but they coincide at the origin.
    CDPointSequence().GetBoundingRect().GetCorners(none);
    ExpectPoints(none, {{0, 0}, {0, 0}, {0, 0}, {0, 0}});
}

TEST(PointSequence, Placement)
{
    CDPointSequence sequence = Corner(false);
    sequence.Translate(CDDelta2D(1, 2));
    ExpectPoints(sequence.GetPoints(), {{1, 2}, {11, 2}, {11, 12}});

    // The vertical axis goes through x = 1, so x becomes 2·1 − x: 11 turns into -9, 1 stays, and y
    // is untouched.
    sequence.Mirror(EMirrorAxis::Vertical, {1, 0});
    ExpectPoints(sequence.GetPoints(), {{1, 2}, {-9, 2}, {-9, 12}});
    EXPECT_DEBUG_DEATH(sequence.Mirror(static_cast<EMirrorAxis>(2), {0, 0}), "mirror axis");

    CDPointSequence turned = Corner(false);
    // A quarter turn takes (10, 0) to (0, 10). The cosine of π/2 is not exactly 0 in doubles, so
    // these points are compared with a tolerance.
    turned.Rotate(RotationMatrix(std::numbers::pi / 2, {0, 0}));
    ExpectPoint(turned.GetPoints()[1], {0, 10});
    ExpectPoint(turned.GetPoints()[2], {-10, 10});

    CDPointSequence scaled = Corner(true);
    CMatrix3DSlow scale;
    scale.SetScale(2, 3, 1);
    scaled.Transform(scale);
    ExpectPoints(scaled.GetPoints(), {{0, 0}, {20, 0}, {20, 30}});
    EXPECT_TRUE(scaled.IsClosed());
}

// ---- drawing ----------------------------------------------------------------------------------

TEST(PointSequence, DrawsOnePolylineRoundedToPixels)
{
    CMatrix3DSlow view;
    // The negative y factor turns the picture over, as pixel rows count downward.
    view.SetScale(10, -10, 1);
    CRecordingCanvas canvas;
    const CCanvasPen pen{0xff00ff00, 2.0f, ECanvasDash::Solid};
    // Scaled, the points are (1.5, -2.5), (-1.5, 0.4) and (10, 0). The halves on both sides of
    // zero show the rounding: 1.5 becomes 2 and -1.5 becomes -2.
    const CDPointSequence sequence(std::vector<CDPoint2D>{{0.15, 0.25}, {-0.15, -0.04}, {1, 0}},
                                   true, false);
    EXPECT_TRUE(sequence.Draw(&canvas, pen, view));
    ASSERT_EQ(canvas.calls.size(), 1u);
    const CCanvasCall& call = canvas.calls[0];
    EXPECT_EQ(call.kind, CCanvasCall::EKind::Lines);
    EXPECT_EQ(call.pen, pen);
    // Halves are rounded away from zero; a closed sequence comes back to its first point.
    const std::vector<CCanvasPoint> expected{{2, -3}, {-2, 0}, {10, 0}, {2, -3}};
    EXPECT_EQ(call.points, expected);

    // The recorder keeps adding to its list, so it is emptied before each drawing whose calls are
    // counted.
    canvas.calls.clear();
    EXPECT_TRUE(Corner(false).Draw(&canvas, pen, CMatrix3DSlow()));
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].points.size(), 3u);

    canvas.calls.clear();
    // Nothing to draw counts as success, and the canvas is not called at all.
    EXPECT_TRUE(CDPointSequence().Draw(&canvas, pen, view));
    EXPECT_TRUE(canvas.calls.empty());

    // The canvas now reports failure, and Draw has to hand that on as its own result.
    canvas.answer = false;
    EXPECT_FALSE(Corner(false).Draw(&canvas, pen, view));
}

// ---- XML ----------------------------------------------------------------------------------------

void OpenRoot(CXmlMarkup& xml, std::string_view body)
{
    // The wrapper gives the document a single root even when the body holds several elements. Root
    // is left as the current element, so a following LoadXML searches among its children.
    ASSERT_TRUE(xml.SetDocument("<Root>" + std::string(body) + "</Root>"));
    ASSERT_TRUE(xml.FindElement("Root"));
}

TEST(PointSequenceXml, WritesTheClassElement)
{
    CXmlMarkup xml;
    const CDPointSequence sequence(std::vector<CDPoint2D>{{0.1, 2}, {-3, 1e-7}}, true, true);
    const CResultWMessages saved = sequence.SaveXML(xml);
    EXPECT_EQ(saved, CResult::OK);
    EXPECT_FALSE(saved.HasMessages());
    // The whole text is compared, tabs and line ends included, so a change of layout fails too.
    // Numbers carry 17 significant digits, enough to read the same double back, and exponents have
    // three digits, as in e-008.
    EXPECT_EQ(xml.GetDocument(),
              "<CDPointSequenceData Version=\"1\" Closed=\"1\" Filled=\"1\" Count=\"2\">\n"
              "\t<Points Count=\"2\">\n"
              "\t\t<CDPoint2DData Version=\"1\">\n"
              "\t\t\t<X>0.10000000000000001</X>\n"
              "\t\t\t<Y>2</Y>\n"
              "\t\t</CDPoint2DData>\n"
              "\t\t<CDPoint2DData Version=\"1\">\n"
              "\t\t\t<X>-3</X>\n"
              "\t\t\t<Y>9.9999999999999995e-008</Y>\n"
              "\t\t</CDPoint2DData>\n"
              "\t</Points>\n"
              "</CDPointSequenceData>\n");
}

TEST(PointSequenceXml, EmptyOpenSequence)
{
    CXmlMarkup xml;
    // The list element is written even without points, since reading treats a missing one as an
    // error.
    EXPECT_EQ(CDPointSequence(std::vector<CDPoint2D>{}, false, false).SaveXML(xml), CResult::OK);
    EXPECT_EQ(xml.GetDocument(),
              "<CDPointSequenceData Version=\"1\" Closed=\"0\" Filled=\"0\" Count=\"0\">\n"
              "\t<Points Count=\"0\" />\n"
              "</CDPointSequenceData>\n");
}

TEST(PointSequenceXml, SavedSequencesReadBackBitForBit)
{
    // These values stress the text form: fractions without a finite binary form, very small
    // numbers, 17 digits, a negative zero, and a sequence with no points.
    const CDPointSequence cases[] = {
        CDPointSequence(std::vector<CDPoint2D>{{0.1, -2}, {1e-7, 25.4}, {1.0 / 3.0, -0.0}}, false,
                        false),
        CDPointSequence(std::vector<CDPoint2D>{{987654.32109876543, -1e-300}}, true, true),
        CDPointSequence()};
    for (const CDPointSequence& sequence : cases) {
        CXmlMarkup xml;
        ASSERT_TRUE(xml.AddElement("Root"));
        ASSERT_TRUE(xml.EnterElement());
        EXPECT_EQ(sequence.SaveXML(xml), CResult::OK);
        ASSERT_TRUE(xml.LeaveElement());

        // Starts with a point and the opposite closed flag, so equality can only come from what
        // was read.
        CDPointSequence read(std::vector<CDPoint2D>{{5, 5}}, !sequence.IsClosed(), false);
        // The search for a child goes on from the current position, so it has to be put back
        // before the element just written can be found.
        xml.ResetChildPosition();
        EXPECT_EQ(read.LoadXML(xml), CResult::OK);
        EXPECT_TRUE(read.IsEqual(sequence));
    }
}

TEST(PointSequenceXml, NotFinitePointCannotBeSaved)
{
    CXmlMarkup xml;
    const CDPointSequence sequence(std::vector<CDPoint2D>{{0, 0}, {kInf, 1}}, false, false);
    // An infinite coordinate makes the save report an error, though the point before it is fine.
    EXPECT_EQ(sequence.SaveXML(xml), CResult::Error);
}

// Coordinates are passed as text so that a case can also supply something that is not a number.
std::string PointXml(std::string_view x, std::string_view y)
{
    return "<CDPoint2DData><X>" + std::string(x) + "</X><Y>" + std::string(y) +
           "</Y></CDPoint2DData>";
}
// Builds the points (1, 0), (2, 0) and so on up to count, the same run that the reading test
// expects back.
std::string Points(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += PointXml(std::to_string(i), "0");
    return text;
}
std::string SequenceXml(std::string_view attributes, std::string_view points)
{
    return "<CDPointSequenceData Version='1' " + std::string(attributes) + ">" +
           std::string(points) + "</CDPointSequenceData>";
}
// The count is separate text, so it can contradict the points that follow, be negative or exceed
// the range of int.
std::string PointsXml(std::string_view count, std::string_view points)
{
    return "<Points Count='" + std::string(count) + "'>" + std::string(points) + "</Points>";
}

struct CReadCase
{
    std::string name;
    std::string body;
    int state;
    int points;  // points read: (1, 0), (2, 0), …
    bool closed;
    bool filled;
    // The messages of values that cannot be read; none for everything else.
    std::vector<std::string> errors = {};
};

class PointSequenceRead : public testing::TestWithParam<CReadCase>
{};

TEST_P(PointSequenceRead, ReadsWhatIsThereAndNamesWhatItCannot)
{
    const CReadCase& c = GetParam();
    CXmlMarkup xml;
    OpenRoot(xml, c.body);
    // A default sequence, except for a point that every read replaces.
    CDPointSequence sequence(std::vector<CDPoint2D>{{9, 9}}, true, false);
    const CResultWMessages result = sequence.LoadXML(xml);
    EXPECT_EQ(result.GetState(), c.state);
    EXPECT_TRUE(result.GetWarnings().empty());
    EXPECT_EQ(result.GetErrors(), c.errors);
    // Stops here on a different count, since the loop below indexes up to the expected number.
    ASSERT_EQ(sequence.GetPoints().size(), static_cast<std::size_t>(c.points));
    for (int i = 0; i < c.points; ++i)
        EXPECT_EQ(sequence.GetPoints()[static_cast<std::size_t>(i)], CDPoint2D(i + 1, 0));
    EXPECT_EQ(sequence.IsClosed(), c.closed);
    EXPECT_EQ(sequence.IsFilled(), c.filled);
}

// The count on the inner list governs: 2 with three points present reads two and succeeds, while 4
// with three present keeps the three but reports an error. A point that cannot be read ends the
// list, so the good third point in that case is not taken. Flags that are absent or unreadable
// keep the values the object had. Filled without closed is an error and leaves both flags off.
// When the class element is missing, the flags stay but the points are still cleared.
INSTANTIATE_TEST_SUITE_P(
    Files, PointSequenceRead,
    testing::Values(
        CReadCase{"Complete",
                  SequenceXml("Closed='1' Filled='1' Count='3'", PointsXml("3", Points(3))),
                  CResult::OK, 3, true, true},
        CReadCase{"OuterCountDiffersInnerGoverns",
                  SequenceXml("Closed='1' Filled='0' Count='5'", PointsXml("3", Points(3))),
                  CResult::OK, 3, true, false},
        CReadCase{"FewerPointsThanTheCount",
                  SequenceXml("Closed='1' Filled='0' Count='4'", PointsXml("4", Points(3))),
                  CResult::Error, 3, true, false},
        CReadCase{"MorePointsThanTheCount",
                  SequenceXml("Closed='1' Filled='0' Count='2'", PointsXml("2", Points(3))),
                  CResult::OK, 2, true, false},
        CReadCase{"OpenIntoAClosedObject",
                  SequenceXml("Closed='0' Filled='0' Count='2'", PointsXml("2", Points(2))),
                  CResult::OK, 2, false, false},
        CReadCase{"HugeCountAllocatesNothing",
                  SequenceXml("Closed='1' Filled='0' Count='2000000000'",
                              PointsXml("2000000000", Points(2))),
                  CResult::Error, 2, true, false},
        CReadCase{
            "CountBeyondInt",
            SequenceXml("Closed='1' Filled='0' Count='1'", PointsXml("99999999999", Points(2))),
            CResult::Error, 0, true, false},
        CReadCase{"NegativeCount",
                  SequenceXml("Closed='1' Filled='0' Count='-5'", PointsXml("-5", Points(2))),
                  CResult::Error, 0, true, false},
        CReadCase{"MissingCount",
                  SequenceXml("Closed='1' Filled='0'", "<Points>" + Points(2) + "</Points>"),
                  CResult::Error, 0, true, false},
        CReadCase{"BadPointEndsTheList",
                  SequenceXml("Closed='1' Filled='0' Count='3'",
                              PointsXml("3", PointXml("1", "0") + PointXml("nan", "0") +
                                                 PointXml("3", "0"))),
                  CResult::Error,
                  1,
                  true,
                  false,
                  {"CDPoint2DData X: \"nan\" is not a number."}},
        CReadCase{"OtherElementsBetweenPoints",
                  SequenceXml("Closed='1' Filled='0' Count='2'",
                              PointsXml("2", "<Other/>" + PointXml("1", "0") + "<Other/>" +
                                                 PointXml("2", "0"))),
                  CResult::OK, 2, true, false},
        CReadCase{"AbsentFlagsKeepTheirValues", SequenceXml("Count='1'", PointsXml("1", Points(1))),
                  CResult::OK, 1, true, false},
        CReadCase{
            "UnreadableFlagKeepsItsValue",
            SequenceXml("Closed='99999999999' Filled='0' Count='1'", PointsXml("1", Points(1))),
            CResult::Error, 1, true, false},
        CReadCase{"FilledButOpenIsReadAsAnOpenLine",
                  SequenceXml("Closed='0' Filled='1' Count='1'", PointsXml("1", Points(1))),
                  CResult::Error, 1, false, false},
        CReadCase{"AnotherVersion",
                  "<CDPointSequenceData Version='7' Closed='0' Filled='0' Count='1'>" +
                      PointsXml("1", Points(1)) + "</CDPointSequenceData>",
                  CResult::OK, 1, false, false},
        CReadCase{"MissingPoints", SequenceXml("Closed='0' Filled='0' Count='1'", Points(1)),
                  CResult::Error, 0, false, false},
        CReadCase{"MissingClassElementKeepsTheFlags", PointsXml("1", Points(1)), CResult::Error, 0,
                  true, false}),
    [](const testing::TestParamInfo<CReadCase>& testCase) { return testCase.param.name; });

// Each read continues behind the sequence read before it and passes over the other elements in
// between. The three sequences hold 1, 2 and 3 points, so the size alone shows which one was read,
// and a fourth read finds nothing and fails.
TEST(PointSequenceXml, ConsecutiveSequencesReadInFileOrder)
{
    CXmlMarkup xml;
    std::string body;
    for (int k = 1; k <= 3; ++k)
        body += SequenceXml("Closed='0' Filled='0' Count='" + std::to_string(k) + "'",
                            PointsXml(std::to_string(k), Points(k))) +
                "<Other/>";
    OpenRoot(xml, body);
    for (int k = 1; k <= 3; ++k) {
        CDPointSequence sequence;
        EXPECT_EQ(sequence.LoadXML(xml), CResult::OK);
        EXPECT_EQ(sequence.GetPoints().size(), static_cast<std::size_t>(k));
    }
    CDPointSequence past;
    EXPECT_EQ(past.LoadXML(xml), CResult::Error);
}

TEST(PointSequenceXml, NavigatorIsBackWhereItWasAfterAnError)
{
    CXmlMarkup xml;
    // The list promises three points and holds one, so reading fails while the navigator is inside
    // it. If it stayed there, the point (42, 43), which is a sibling of the sequence, would not be
    // found by the next reader.
    OpenRoot(xml, SequenceXml("Closed='0' Filled='0' Count='3'", PointsXml("3", Points(1))) +
                      PointXml("42", "43"));
    CDPointSequence sequence;
    EXPECT_EQ(sequence.LoadXML(xml), CResult::Error);
    // The next reader finds the point after the sequence, on the level the sequence was read.
    CDPoint2D after;
    EXPECT_EQ(after.LoadXML(xml), CResult::OK);
    EXPECT_EQ(after, CDPoint2D(42, 43));
}

}  // namespace
