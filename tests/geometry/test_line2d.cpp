/*
 * Pins down how CDLine2D, a 2D segment running from a start to an end, behaves, by comparing its
 * answers with hand-worked values. Tables of case structs run through fixtures that hold no state
 * of their own, while two property tests sweep random and integer segments and check the answers
 * against separate geometry. Output arguments are often filled beforehand, which shows whether a
 * call leaves them alone, zeroes them or replaces them. Join arcs lead from the end of one segment
 * to the start of the next, around a centre that is given or found from the edges. The XML tests
 * go through SaveXML and LoadXML, including partial reads.
 */
#include "core/constants.h"
#include "core/dynamic.h"
#include "core/xmlmarkup.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"
#include "geometry/matrix3dslow.h"
#include "geometry/registergeometry.h"
#include "support/recordingcanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Ordered comparisons with NaN are false, so a range check written as "reject if too small or too
// large" would let it through. The cases using this value make sure that it is refused or at least
// ends in a bounded result.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// For coordinates that went through arithmetic. The default tolerance only absorbs rounding;
// rotated points and arc points pass 1e-6 instead.
void ExpectPoint(const CDPoint2D& p, double x, double y, double tolerance = 1e-12)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}

// Compares start with start and end with end, so a segment that runs the other way does not match.
void ExpectLine(const CDLine2D& line, const CDPoint2D& start, const CDPoint2D& end)
{
    EXPECT_EQ(line.GetStart(), start);
    EXPECT_EQ(line.GetEnd(), end);
}

// Angles grow counter-clockwise with y pointing up. With centre (0, 0) and radius 1 the result
// doubles as a unit direction: 90 degrees gives (0, 1) up to rounding.
CDPoint2D OnCircle(const CDPoint2D& centre, double radius, double degrees)
{
    const double angle = degrees * std::numbers::pi / 180.0;
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// The angle of p seen from centre, in degrees [0, 360).
double DegreesAround(const CDPoint2D& centre, const CDPoint2D& p)
{
    // atan2 answers between -180 and 180 degrees, so the lower half circle comes out negative and
    // is moved up by a full turn: -90 becomes 270.
    const double degrees = std::atan2(p.y - centre.y, p.x - centre.x) * 180.0 / std::numbers::pi;
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

// A segment ending at a and one starting at b: all a join looks at besides its centre.
CDLine2D EndingAt(const CDPoint2D& a)
{
    // The offset (1, 1) merely gives the segment some length and a direction; with an explicit
    // centre the expected arcs depend on a alone.
    return {a - CDPoint2D(1, 1), a};
}
CDLine2D StartingAt(const CDPoint2D& b)
{
    return {b, b + CDPoint2D(1, 1)};
}

// Lies far from every point the tables expect, so an output that still holds it was not written,
// and one that was written cannot be mistaken for it.
const CDPoint2D kSentinel(-777, -777);

// ---- intersection -------------------------------------------------------------------------

struct CIntersectCase
{
    // Becomes the last part of the test's name through the generator lambda of the table, so
    // GoogleTest requires it to be unique within the table and made of letters, digits or
    // underscores.
    std::string name;
    CDLine2D other;  // against (0, 0)–(10, 0)
    int code;
    CDPoint2D at;  // the sentinel when at must stay unchanged
};

class Line2DIntersect : public testing::TestWithParam<CIntersectCase>
{};

// Checks the point together with the code: for OUTSIDE and NONE the sentinel has to survive, so
// callers may rely on their point being untouched when the segments do not meet.
TEST_P(Line2DIntersect, CodeAndMeetingPoint)
{
    const CIntersectCase& c = GetParam();
    const CDLine2D line({0, 0}, {10, 0});
    CDPoint2D at = kSentinel;
    EXPECT_EQ(line.Intersect(c.other, at), c.code);
    EXPECT_EQ(at, c.at);
}

// The end tolerance is bracketed from both sides: an end 0.00005 past (10, 0) still meets, one
// 0.0002 past it does not. In the accepted case the point reported is the other segment's end
// (10.00005, 0), not this segment's. Collinear segments that share even a single point give
// OVERLAP rather than POINT; the point is the other's start when that lies on this segment, and
// (0, 0) when the other covers this one. NaN coordinates end in OUTSIDE, not in NONE.
INSTANTIATE_TEST_SUITE_P(
    Table, Line2DIntersect,
    testing::Values(
        CIntersectCase{"Crossing", {{5, -5}, {5, 5}}, CDLine2D::INTERSECT_POINT, {5, 0}},
        CIntersectCase{
            "CrossingOutsideOther", {{5, 1}, {5, 5}}, CDLine2D::INTERSECT_OUTSIDE, kSentinel},
        CIntersectCase{
            "CrossingOutsideThis", {{12, -1}, {12, 1}}, CDLine2D::INTERSECT_OUTSIDE, kSentinel},
        CIntersectCase{"SharedEndWithinTolerance",
                       {{10.00005, 0}, {10, 7}},
                       CDLine2D::INTERSECT_POINT,
                       {10.00005, 0}},
        CIntersectCase{"OtherEndAtThisStart", {{-3, 4}, {0, 0}}, CDLine2D::INTERSECT_POINT, {0, 0}},
        CIntersectCase{"EndJustBeyondTolerance",
                       {{10.0002, 0}, {10.0002, 7}},
                       CDLine2D::INTERSECT_OUTSIDE,
                       kSentinel},
        CIntersectCase{"TouchingInside", {{5, 0}, {6, 3}}, CDLine2D::INTERSECT_POINT, {5, 0}},
        CIntersectCase{"CollinearOverlap", {{5, 0}, {20, 0}}, CDLine2D::INTERSECT_OVERLAP, {5, 0}},
        CIntersectCase{
            "CollinearOtherCoversThis", {{-5, 0}, {20, 0}}, CDLine2D::INTERSECT_OVERLAP, {0, 0}},
        CIntersectCase{
            "CollinearTouchingEnds", {{10, 0}, {12, 0}}, CDLine2D::INTERSECT_OVERLAP, {10, 0}},
        CIntersectCase{"ParallelApart", {{0, 1}, {10, 1}}, CDLine2D::INTERSECT_NONE, kSentinel},
        CIntersectCase{
            "CollinearDisjoint", {{11, 0}, {20, 0}}, CDLine2D::INTERSECT_NONE, kSentinel},
        CIntersectCase{"NotANumber", {{kNaN, -1}, {5, 1}}, CDLine2D::INTERSECT_OUTSIDE, kSentinel},
        CIntersectCase{"AllNotANumbers",
                       {{kNaN, kNaN}, {kNaN, kNaN}},
                       CDLine2D::INTERSECT_OUTSIDE,
                       kSentinel}),
    [](const testing::TestParamInfo<CIntersectCase>& testCase) { return testCase.param.name; });

// Seeded random segments: whatever Intersect answers must be true of the two segments.
TEST(Line2DIntersectProperty, AnswersAgreeWithTheGeometry)
{
    // A fixed seed repeats the same segments on every run, so the index from SCOPED_TRACE is
    // enough to find a failing pair again. The standard fixes the engine's output but not the
    // distribution's, so another standard library may produce different segments.
    std::mt19937 random(20240601);
    std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
    const auto randomPoint = [&] { return CDPoint2D(coordinate(random), coordinate(random)); };
    int meetings = 0;
    for (int i = 0; i < 4000; ++i) {
        const CDLine2D a(randomPoint(), randomPoint());
        const CDLine2D b(randomPoint(), randomPoint());
        SCOPED_TRACE(i);
        CDPoint2D at;
        CDPoint2D atReversed;
        const int code = a.Intersect(b, at);
        // Swapping the two segments must not change the code. The meeting point may differ by
        // rounding, which is why the two points are compared by distance further down.
        EXPECT_EQ(b.Intersect(a, atReversed), code);
        if (code == CDLine2D::INTERSECT_POINT) {
            ++meetings;
            // The root is taken so that 1e-9 is a length; compared with the squared distance the
            // same bound would allow errors of about 3e-5.
            EXPECT_LE(std::sqrt(a.GetDistanceSquared(at)), 1e-9);
            EXPECT_LE(std::sqrt(b.GetDistanceSquared(at)), 1e-9);
            EXPECT_LE(at.GetDistance(atReversed), 1e-9);
        } else {
            // Random real coordinates practically never give parallel segments, so NONE and
            // OVERLAP are not expected in this sample. They are covered by the collinear test
            // below.
            ASSERT_EQ(code, CDLine2D::INTERSECT_OUTSIDE);
            // Segments that do not meet are nearest at one of their ends.
            const double gap =
                std::min({a.GetDistanceSquared(b.GetStart()), a.GetDistanceSquared(b.GetEnd()),
                          b.GetDistanceSquared(a.GetStart()), b.GetDistanceSquared(a.GetEnd())});
            EXPECT_GT(gap, 0.0);
        }
    }
    // The sample must contain both answers to say anything.
    EXPECT_GT(meetings, 200);
    // Both bounds leave wide room: meetings must make up more than 5 and less than 95 percent of
    // the 4000 pairs.
    EXPECT_LT(meetings, 3800);
}

// Segments on the line y = 2x + 1 with integer ends: they overlap exactly when their x ranges
// do, and the shared point lies on both.
TEST(Line2DIntersectProperty, CollinearSegmentsOverlapWhenTheirRangesDo)
{
    // With integers from -3 to 3 every coordinate is a small whole number that a double holds
    // exactly, so collinearity is not blurred by rounding and the checks below can be exact.
    const auto onLine = [](int x) { return CDPoint2D(x, 2 * x + 1); };
    for (int a0 = -3; a0 <= 3; ++a0) {
        for (int a1 = -3; a1 <= 3; ++a1) {
            for (int b0 = -3; b0 <= 3; ++b0) {
                for (int b1 = -3; b1 <= 3; ++b1) {
                    // Segments of zero length are left out. Of the 7 * 7 * 7 * 7 = 2401
                    // combinations, 42 * 42 = 1764 remain, including both directions of each
                    // segment.
                    if (a0 == a1 || b0 == b1) continue;
                    SCOPED_TRACE(testing::Message() << a0 << " " << a1 << " " << b0 << " " << b1);
                    const CDLine2D a(onLine(a0), onLine(a1));
                    const CDLine2D b(onLine(b0), onLine(b1));
                    // Two ranges overlap when the larger of their lower ends does not exceed the
                    // smaller of their upper ends. For a from 0 to 2 and b from 3 to 2 that is
                    // max(0, 2) = 2 <= min(2, 3) = 2, so touching in one point counts. For a from
                    // -3 to -1 and b from 0 to 2 it is 0 <= -1, so they are apart.
                    const bool overlap = std::max(std::min(a0, a1), std::min(b0, b1)) <=
                                         std::min(std::max(a0, a1), std::max(b0, b1));
                    CDPoint2D at = kSentinel;
                    const int code = a.Intersect(b, at);
                    if (overlap) {
                        ASSERT_EQ(code, CDLine2D::INTERSECT_OVERLAP);
                        EXPECT_TRUE(a.ContainsCollinearPoint(at));
                        EXPECT_TRUE(b.ContainsCollinearPoint(at));
                        // ContainsCollinearPoint is meant for points already on the line, so being
                        // on y = 2x + 1 is checked separately.
                        EXPECT_EQ(at.y, 2 * at.x + 1);
                    } else {
                        EXPECT_EQ(code, CDLine2D::INTERSECT_NONE);
                        EXPECT_EQ(at, kSentinel);
                    }
                }
            }
        }
    }
}

// The points in the table lie on the line through the segment; what is asked is whether they fall
// between its ends.
struct CContainsCase
{
    std::string name;
    CDLine2D line;
    CDPoint2D p;
    bool contained;
};

class Line2DContains : public testing::TestWithParam<CContainsCase>
{};

TEST_P(Line2DContains, BetweenTheEndsBoundsIncluded)
{
    const CContainsCase& c = GetParam();
    EXPECT_EQ(c.line.ContainsCollinearPoint(c.p), c.contained);
}

// The vertical rows need the y range to decide: (3, 10.5) has the same x as both ends, so a check
// of x alone would accept it. The segments running down or back towards the origin show that the
// ends may come in either order.
INSTANTIATE_TEST_SUITE_P(
    Table, Line2DContains,
    testing::Values(CContainsCase{"VerticalAtEnd", {{3, 0}, {3, 10}}, {3, 10}, true},
                    CContainsCase{"VerticalBeyondEnd", {{3, 0}, {3, 10}}, {3, 10.5}, false},
                    CContainsCase{"VerticalDownwards", {{3, 10}, {3, 0}}, {3, 4}, true},
                    CContainsCase{"VerticalBelowStart", {{3, 0}, {3, 10}}, {3, -0.1}, false},
                    CContainsCase{"SlopedInside", {{4, 4}, {0, 0}}, {1, 1}, true},
                    CContainsCase{"SlopedAtStart", {{0, 0}, {4, 4}}, {0, 0}, true},
                    CContainsCase{"SlopedBefore", {{0, 0}, {4, 4}}, {-1, -1}, false}),
    [](const testing::TestParamInfo<CContainsCase>& testCase) { return testCase.param.name; });

// ---- measures -----------------------------------------------------------------------------

struct CDistanceCase
{
    std::string name;
    CDPoint2D p;
    double distanceSquared;  // to (0, 0)–(10, 0)
};

class Line2DDistance : public testing::TestWithParam<CDistanceCase>
{};

TEST_P(Line2DDistance, ToTheNearestPointOfTheSegment)
{
    const CDistanceCase& c = GetParam();
    const CDLine2D line({0, 0}, {10, 0});
    // The squared distance is compared directly, and IsWithinDistance is then probed 1e-9 to
    // either side of its root, so that rounding in the root cannot decide the outcome.
    EXPECT_DOUBLE_EQ(line.GetDistanceSquared(c.p), c.distanceSquared);
    const double distance = std::sqrt(c.distanceSquared);
    EXPECT_TRUE(line.IsWithinDistance(c.p, distance + 1e-9));
    // On the segment itself the distance is 0, and probing below it would pass a negative limit.
    if (distance > 0.0) {
        EXPECT_FALSE(line.IsWithinDistance(c.p, distance - 1e-9));
    }
}

// Beyond an end the nearest point is the end itself, not the foot of the perpendicular. (-3, 4) is
// measured to (0, 0), giving 9 + 16 = 25, and (13, -4) to (10, 0), again 25. (12, 0) lies on the
// infinite line, yet it is 2 past the end, so the answer is 4 and not 0.
INSTANTIATE_TEST_SUITE_P(Table, Line2DDistance,
                         testing::Values(CDistanceCase{"AboveTheMiddle", {4, 3}, 9},
                                         CDistanceCase{"BeforeTheStart", {-3, 4}, 25},
                                         CDistanceCase{"BeyondTheEnd", {13, -4}, 25},
                                         CDistanceCase{"OnTheSegment", {7, 0}, 0},
                                         CDistanceCase{"OnTheLineBeyondTheEnd", {12, 0}, 4}),
                         [](const testing::TestParamInfo<CDistanceCase>& testCase) {
                             return testCase.param.name;
                         });

// Without length there is no direction to project on, so distances go to the start: (4, 5) is (3,
// 4) away from (1, 1), giving 25. The hit point is off by (0.06, 0.08), which is 0.1 long.
TEST(Line2D, DegenerateSegmentMeasuresToItsStart)
{
    const CDLine2D point({1, 1}, {1, 1});
    EXPECT_DOUBLE_EQ(point.GetDistanceSquared({4, 5}), 25.0);
    EXPECT_TRUE(point.HitTest({1.06, 1.08}));
    EXPECT_DOUBLE_EQ(point.GetLength(), 0.0);
}

// The limit is 0.1 with the boundary included. It is measured to the nearest point, so the hit
// area is rounded at the ends: (-0.06, 0.08) is 0.1 from the start and hits, while (10.2, 0) is
// 0.2 past the end and misses.
TEST(Line2D, HitTestWithinThePathTolerance)
{
    const CDLine2D line({0, 0}, {10, 0});
    EXPECT_TRUE(line.HitTest({5, 0.1}));
    EXPECT_FALSE(line.HitTest({5, 0.1000001}));
    EXPECT_TRUE(line.HitTest({-0.06, 0.08}));
    EXPECT_FALSE(line.HitTest({10.2, 0}));
}

// GetDirection gives the plain difference of the ends, (3, 4) with length 5, whereas GetNormal
// scales to length 1: a segment of length 2 gives (0, -1), not (0, -2). With y pointing up, true
// selects the normal to the right of the direction of travel and false the one to the left.
TEST(Line2D, LengthDirectionAndNormals)
{
    const CDLine2D line({1, 1}, {4, 5});
    EXPECT_DOUBLE_EQ(line.GetLength(), 5.0);
    CDPoint2D direction;
    EXPECT_TRUE(line.GetDirection(direction));
    EXPECT_EQ(direction, CDPoint2D(3, 4));

    const CDLine2D flat({0, 0}, {2, 0});
    CDPoint2D normal;
    EXPECT_TRUE(flat.GetNormal(normal, true));
    ExpectPoint(normal, 0, -1);
    EXPECT_TRUE(flat.GetNormal(normal, false));
    ExpectPoint(normal, 0, 1);
}

TEST(Line2D, ShortSegmentHasNoDirection)
{
    const CDLine2D line({0, 0}, {0.0005, 0.0005});
    // Starts at a value other than zero, because a refusal here must set the output to (0, 0).
    // That differs from GetPointAtDistance and GetTangentAngle, which leave their output
    // untouched. The segment is about 0.0007 long, so being too short is not limited to equal
    // ends.
    CDPoint2D out(9, 9);
    EXPECT_FALSE(line.GetDirection(out));
    EXPECT_EQ(out, CDPoint2D(0, 0));
    out = CDPoint2D(9, 9);
    EXPECT_FALSE(line.GetNormal(out, true));
    EXPECT_EQ(out, CDPoint2D(0, 0));
}

// ---- walking the segment ------------------------------------------------------------------

TEST(Line2DSplit, AtTheProjectionOfThePoint)
{
    const CDLine2D line({0, 0}, {10, 0});
    std::vector<std::shared_ptr<CDPath2D>> pieces;
    // (4, 3) need not lie on the segment; it is projected to (4, 0) first. Both pieces keep the
    // direction of the original, and the second starts where the first ends.
    ASSERT_TRUE(line.Split({4, 3}, pieces));
    ASSERT_EQ(pieces.size(), 2U);
    EXPECT_TRUE(pieces[0]->IsEqual(CDLine2D({0, 0}, {4, 0})));
    EXPECT_TRUE(pieces[1]->IsEqual(CDLine2D({4, 0}, {10, 0})));
    ExpectLine(line, {0, 0}, {10, 0});
}

TEST(Line2DSplit, NotStrictlyInsideLeavesThePiecesAlone)
{
    const CDLine2D line({0, 0}, {10, 0});
    // An entry that is already in the list, by which the loop can tell that a refused split
    // neither clears the list nor adds to it.
    const auto kept = std::make_shared<CDLine2D>();
    // The projections are the start itself for (0, 3), a place beyond the end for (12, 0), and the
    // end itself for (10, -1). Splitting at an end would create a piece without length, so the
    // ends are refused as well.
    for (const CDPoint2D& at :
         {CDPoint2D(0, 3), CDPoint2D(12, 0), CDPoint2D(10, -1), CDPoint2D(kNaN, 1)}) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        std::vector<std::shared_ptr<CDPath2D>> pieces = {kept};
        EXPECT_FALSE(line.Split(at, pieces));
        ASSERT_EQ(pieces.size(), 1U);
        EXPECT_EQ(pieces[0], kept);
    }
    std::vector<std::shared_ptr<CDPath2D>> pieces;
    EXPECT_FALSE(CDLine2D({1, 1}, {1, 1}).Split({1, 1}, pieces));
    EXPECT_TRUE(pieces.empty());
}

// The distance is measured from the end instead of the start when fromEnd is set.
struct CPointAtCase
{
    std::string name;
    double distance;
    bool fromEnd;
    bool found;
    CDPoint2D at;  // on (0, 0)–(10, 0); the sentinel when at stays unchanged
};

class Line2DPointAtDistance : public testing::TestWithParam<CPointAtCase>
{};

// The comparison allows only 1e-12, so it can tell a point snapped to an end from one that lies
// 0.000001 away from it.
TEST_P(Line2DPointAtDistance, WalksFromEitherEnd)
{
    const CPointAtCase& c = GetParam();
    const CDLine2D line({0, 0}, {10, 0});
    CDPoint2D at = kSentinel;
    EXPECT_EQ(line.GetPointAtDistance(c.distance, c.fromEnd, at), c.found);
    ExpectPoint(at, c.at.x, c.at.y);
}

// Walking 4 from the end arrives at 10 - 4 = 6. A distance of 10.000001 is accepted and pulled
// back to the end, and 0.000001 gives exactly the end the walk began at, while 10.1 and -0.5 are
// refused. After a refusal the point still holds the sentinel.
INSTANTIATE_TEST_SUITE_P(
    Table, Line2DPointAtDistance,
    testing::Values(CPointAtCase{"Inside", 4, false, true, {4, 0}},
                    CPointAtCase{"InsideFromEnd", 4, true, true, {6, 0}},
                    CPointAtCase{"JustPastTheEndIsTheEnd", 10.000001, false, true, {10, 0}},
                    CPointAtCase{"PastTheEnd", 10.1, false, false, kSentinel},
                    CPointAtCase{"NearlyZeroIsTheStart", 0.000001, false, true, {0, 0}},
                    CPointAtCase{"NearlyZeroFromEndIsTheEnd", 0.000001, true, true, {10, 0}},
                    CPointAtCase{"WholeLengthFromEnd", 10, true, true, {0, 0}},
                    CPointAtCase{"Negative", -0.5, false, false, kSentinel},
                    CPointAtCase{"NotANumber", kNaN, false, false, kSentinel}),
    [](const testing::TestParamInfo<CPointAtCase>& testCase) { return testCase.param.name; });

// The angle is in radians and follows the direction of travel. The segment runs straight up,
// giving π/2; walking from its end turns the direction round, giving -π/2 rather than 3π/2. A
// distance 0.00005 past the end is still accepted.
TEST(Line2DTangent, DirectionOfTravel)
{
    const CDLine2D line({0, 0}, {0, 5});
    double angle = 0.0;
    EXPECT_TRUE(line.GetTangentAngle(2, false, angle));
    EXPECT_DOUBLE_EQ(angle, std::numbers::pi / 2);
    EXPECT_TRUE(line.GetTangentAngle(2, true, angle));
    EXPECT_DOUBLE_EQ(angle, -std::numbers::pi / 2);
    EXPECT_TRUE(line.GetTangentAngle(5.00005, false, angle));
}

// The shared value 42 has to survive all of the refusals. The segment without length is asked at
// distance 0, which is within its range, so it is refused for its missing direction and not for
// the distance.
TEST(Line2DTangent, RefusedOutsideTheSegmentOrWithoutDirection)
{
    const CDLine2D line({0, 0}, {0, 5});
    double angle = 42.0;
    EXPECT_FALSE(line.GetTangentAngle(-0.001, false, angle));
    EXPECT_FALSE(line.GetTangentAngle(5.001, true, angle));
    EXPECT_FALSE(line.GetTangentAngle(kNaN, false, angle));
    EXPECT_FALSE(CDLine2D({1, 2}, {1, 2}).GetTangentAngle(0, false, angle));
    EXPECT_EQ(angle, 42.0);
}

TEST(Line2DPolygon, FlattensToItsEnds)
{
    const CDLine2D line({1, 1}, {3, 1});
    CDPoint2DArray fresh;
    line.GetPolygon(fresh, EToleranceKind::Machine, ELengthUnit::Millimetres, false);
    EXPECT_EQ(fresh, CDPoint2DArray({{1, 1}, {3, 1}}));

    // When the polygon continues an existing one, a start close to the last point is not repeated:
    // (1, 1) is 0.0009 from (1, 1.0009), so the old point stays as it is and only (3, 1) is added.
    CDPoint2DArray chained({{0, 0}, {1, 1.0009}});
    line.GetPolygon(chained, EToleranceKind::Coarse, ELengthUnit::Inches, true);
    EXPECT_EQ(chained, CDPoint2DArray({{0, 0}, {1, 1.0009}, {3, 1}}));

    // Here the gap is 0.002, too large to count as the same point, so both ends are added.
    CDPoint2DArray apart({{1, 1.002}});
    line.GetPolygon(apart, EToleranceKind::Coarse, ELengthUnit::Inches, true);
    EXPECT_EQ(apart, CDPoint2DArray({{1, 1.002}, {1, 1}, {3, 1}}));

    // A segment about 0.0007 long flattens to its start alone, so the polygon does not get two
    // nearly equal points in a row. Tolerance kind and unit vary between these calls without
    // effect, since a straight line has no curve to approximate.
    CDPoint2DArray shortLine;
    CDLine2D({1, 1}, {1.0005, 1.0005})
        .GetPolygon(shortLine, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    EXPECT_EQ(shortLine, CDPoint2DArray({{1, 1}}));
}

// ---- join arcs ----------------------------------------------------------------------------

TEST(Line2DJoinArc, QuarterCircleCounterClockwise)
{
    const CDPoint2D a(1, 0);
    const CDPoint2D b(0, 1);
    // The old entry has to disappear: unlike GetPolygon when it continues a list, the join
    // replaces what the output held.
    CDPoint2DArray out({{9, 9}});
    EndingAt(a).GetJoinArcPoints(StartingAt(b), out, {0, 0}, 0.5, true);
    // The arc is π/2, about 1.571 long. 1.571 / 0.5 + 0.99 = 4.13, rounded down to 4 pieces of
    // 22.5 degrees, which makes 3 interior points plus the two ends.
    ASSERT_EQ(out.size(), 5U);
    EXPECT_EQ(out.front(), a);
    EXPECT_EQ(out.back(), b);
    const double expected[] = {22.5, 45, 67.5};
    for (int k = 0; k < 3; ++k)
        ExpectPoint(out[k + 1], std::cos(expected[k] * std::numbers::pi / 180),
                    std::sin(expected[k] * std::numbers::pi / 180), 1e-6);
}

// The last argument decides whether the ends are part of the output; with false only the 3
// interior points remain. Their order follows the join from the first segment to the second, here
// downwards from 90 to 0 degrees.
TEST(Line2DJoinArc, SwappedEndsRunClockwise)
{
    CDPoint2DArray out;
    EndingAt({0, 1}).GetJoinArcPoints(StartingAt({1, 0}), out, {0, 0}, 0.5, false);
    ASSERT_EQ(out.size(), 3U);
    const double expected[] = {67.5, 45, 22.5};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(DegreesAround({0, 0}, out[k]), expected[k], 1e-5);
}

TEST(Line2DJoinArc, HalfCircleTurnsClockwise)
{
    // With the centre on the chord both ways are equally short; the join goes clockwise.
    CDPoint2DArray out;
    // Clockwise from (1, 0) to (-1, 0) passes below the centre, hence the negative y. The arc
    // length π gives 3.142 / 0.5 + 0.99 = 7.27, so 7 pieces and 6 interior points.
    EndingAt({1, 0}).GetJoinArcPoints(StartingAt({-1, 0}), out, {0, 0}, 0.5, false);
    ASSERT_EQ(out.size(), 6U);
    for (const CDPoint2D& p : out)
        EXPECT_LT(p.y, 0.0);
}

TEST(Line2DJoinArc, DegenerateJoins)
{
    CDPoint2DArray out;
    // Ends 0.0005 apart are one point.
    EndingAt({2, 2}).GetJoinArcPoints(StartingAt({2.0003, 2.0004}), out, {0, 0}, 0.1, true);
    // Ends that coincide yield the first one only, and nothing at all when the ends are not
    // wanted. The list is replaced in both cases.
    EXPECT_EQ(out, CDPoint2DArray({{2, 2}}));
    EndingAt({2, 2}).GetJoinArcPoints(StartingAt({2.0003, 2.0004}), out, {0, 0}, 0.1, false);
    EXPECT_TRUE(out.empty());
    // A centre at A gives no arc.
    EndingAt({2, 2}).GetJoinArcPoints(StartingAt({3, 2}), out, {2, 2}, 0.1, true);
    // The radius would be 0 here, so the output stops at A; B at (3, 2) is not added although the
    // ends are wanted.
    EXPECT_EQ(out, CDPoint2DArray({{2, 2}}));
    // A sweep below 0.001 radians is bridged by the chord's midpoint.
    const CDPoint2D a = OnCircle({0, 0}, 1000, 0);
    // 0.03 degrees are about 0.00052 radians, an arc 0.52 long at radius 1000. By its length alone
    // a step of 0.01 would give 52 interior points, so the single midpoint shows that the angle is
    // tested first.
    const CDPoint2D b = OnCircle({0, 0}, 1000, 0.03);
    EndingAt(a).GetJoinArcPoints(StartingAt(b), out, {0, 0}, 0.01, true);
    ASSERT_EQ(out.size(), 3U);
    EXPECT_EQ(out[0], a);
    ExpectPoint(out[1], (a.x + b.x) / 2, (a.y + b.y) / 2);
    EXPECT_EQ(out[2], b);
}

struct CJoinArcCase
{
    std::string name;
    CDPoint2D centre;
    double radius;
    double startDegrees;
    double sweepDegrees;  // positive counter-clockwise
    double step;
    // The quarter circle with step 0.5 gives ⌊3.14 + 0.99⌋ - 1 = 3. Adding 0.99 rounds up nearly
    // every started piece, so pieces seldom exceed the step, and then only slightly.
    int interior;  // ⌊arc length / step + 0.99⌋ − 1
};

class Line2DJoinArcShape : public testing::TestWithParam<CJoinArcCase>
{};

// Every point lies on the circle, the points advance the short way round in equal steps, and
// an arc of length L gets ⌊L/step + 0.99⌋ − 1 interior points.
TEST_P(Line2DJoinArcShape, PointsOnTheCircleInEqualSteps)
{
    const CJoinArcCase& c = GetParam();
    const CDPoint2D a = OnCircle(c.centre, c.radius, c.startDegrees);
    const CDPoint2D b = OnCircle(c.centre, c.radius, c.startDegrees + c.sweepDegrees);
    CDPoint2DArray out;
    EndingAt(a).GetJoinArcPoints(StartingAt(b), out, c.centre, c.step, true);
    // The loop below relies on this size, and the expected chord on the number of pieces, which is
    // interior + 1. A wrong count therefore ends the test at once.
    ASSERT_EQ(static_cast<int>(out.size()), c.interior + 2);
    EXPECT_EQ(out.front(), a);
    EXPECT_EQ(out.back(), b);

    // A chord spanning the angle t is 2 * r * sin(t / 2). Dividing the degrees by 360 instead of
    // 180 already halves the angle: 90 degrees in 4 pieces give 2 * sin(11.25°) = 0.390 at radius
    // 1.
    const double chord =
        2.0 * c.radius *
        std::sin(std::fabs(c.sweepDegrees) * std::numbers::pi / 360.0 / (c.interior + 1));
    double travelled = 0.0;
    for (std::size_t k = 1; k < out.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(out[k].GetDistance(c.centre), c.radius, 1e-9);
        // An arc starting below its centre is turned by the 2π of single precision (1.7e-7).
        EXPECT_NEAR(out[k].GetDistance(out[k - 1]), chord, 1e-9 + 2e-7 * c.radius);
        // The signed turn from the previous point has the sweep's sign.
        const double turn = (out[k - 1] - c.centre).CrossProduct(out[k] - c.centre);
        EXPECT_GT(turn * c.sweepDegrees, 0.0);
        // atan2 of the absolute cross product and the dot product is the unsigned angle between
        // two neighbouring radii. The sum has to equal the sweep, which rules out an arc that
        // takes the long way round or circles more than once.
        travelled +=
            std::atan2(std::fabs(turn), (out[k - 1] - c.centre).DotProduct(out[k] - c.centre));
    }
    EXPECT_NEAR(travelled * 180.0 / std::numbers::pi, std::fabs(c.sweepDegrees), 1e-6);
}

// The interior counts follow from the formula. LargeRadiusOffCentre: 25 * π/3 = 26.18, over 0.3 is
// 87.27, plus 0.99 rounds down to 88, so 87. ShortArcHasNoInteriorPoints: 0.35 + 0.99 rounds down
// to 1 piece, so 0. The cases across the zero angle start and end on different sides of the jump
// from 360 to 0; 340 to 20 degrees must be taken as a turn of 40, not of 320 the other way.
INSTANTIATE_TEST_SUITE_P(
    Table, Line2DJoinArcShape,
    testing::Values(CJoinArcCase{"QuarterCounterClockwise", {0, 0}, 1, 0, 90, 0.5, 3},
                    CJoinArcCase{"QuarterClockwise", {0, 0}, 1, 90, -90, 0.5, 3},
                    CJoinArcCase{"LargeRadiusOffCentre", {10, -5}, 25, 200, 60, 0.3, 87},
                    CJoinArcCase{"SmallRadiusFineStep", {-3, 2}, 0.05, -30, -135, 0.001, 117},
                    CJoinArcCase{"ShortArcHasNoInteriorPoints", {0, 0}, 1, 10, 20, 1, 0},
                    CJoinArcCase{"AcrossTheZeroAngle", {0, 0}, 2, -20, 40, 0.1, 13},
                    CJoinArcCase{"AcrossTheZeroAngleClockwise", {1, 1}, 2, 20, -40, 0.1, 13},
                    CJoinArcCase{"NearlyAHalfTurn", {0, 0}, 1, 0, 179, 0.25, 12}),
    [](const testing::TestParamInfo<CJoinArcCase>& testCase) { return testCase.param.name; });

struct CBrokenStepCase
{
    std::string name;
    double step;
};

class Line2DJoinArcBrokenStep : public testing::TestWithParam<CBrokenStepCase>
{};

// A step that is no positive number would divide the arc into nothing or infinitely many
// pieces; the join answers the plain ends instead.
TEST_P(Line2DJoinArcBrokenStep, GivesTheEndsOnly)
{
    CDPoint2DArray out;
    EndingAt({1, 0}).GetJoinArcPoints(StartingAt({0, 1}), out, {0, 0}, GetParam().step, true);
    EXPECT_EQ(out, CDPoint2DArray({{1, 0}, {0, 1}}));
}

// Put into the piece count, zero would make it infinite, -0.5 would make it negative, NaN would
// leave it undefined, and infinity would give 0 + 0.99, which rounds down to no piece at all.
INSTANTIATE_TEST_SUITE_P(
    Table, Line2DJoinArcBrokenStep,
    testing::Values(CBrokenStepCase{"Zero", 0.0}, CBrokenStepCase{"Negative", -0.5},
                    CBrokenStepCase{"NotANumber", kNaN},
                    CBrokenStepCase{"Infinite", std::numeric_limits<double>::infinity()}),
    [](const testing::TestParamInfo<CBrokenStepCase>& testCase) { return testCase.param.name; });

TEST(Line2DJoinArc, TinyStepIsCapped)
{
    // A radius large enough that the capped points still stand apart.
    CDPoint2DArray out;
    // The arc is about 1571 long, so this step asks for some 1.6e303 pieces, far more than an
    // integer can count or memory can hold. The cap applies to the interior points; the two ends
    // come on top, hence the 2 below.
    EndingAt({1000, 0}).GetJoinArcPoints(StartingAt({0, 1000}), out, {0, 0}, 1e-300, true);
    EXPECT_EQ(out.size(), static_cast<std::size_t>(CDLine2D::MAX_JOIN_ARC_POINTS) + 2);
    EXPECT_NEAR(out[out.size() / 2].GetDistance({0, 0}), 1000.0, 1e-9);
}

// What matters is that the calls return with a handful of points instead of looping or allocating
// without bound. For a broken end the tests fix just an upper limit, not the contents. The last
// call takes the overload that has to find the centre itself.
TEST(Line2DJoinArc, PointsThatAreNotNumbersEndPromptly)
{
    const CDPoint2D broken(kNaN, 0);
    CDPoint2DArray out;
    EndingAt({1, 0}).GetJoinArcPoints(StartingAt({0, 1}), out, broken, 0.1, true);
    EXPECT_EQ(out.size(), 1U);
    EndingAt({1, 0}).GetJoinArcPoints(StartingAt(broken), out, {0, 0}, 0.1, true);
    EXPECT_LE(out.size(), 3U);
    EndingAt(broken).GetJoinArcPoints(StartingAt({0, 1}), out, 0.1, true);
    EXPECT_LE(out.size(), 3U);
}

// The angles are directions of travel in degrees, counter-clockwise from the x axis. Their
// difference is the turn at the corner and also the sweep of the join arc, since the offsets turn
// along with the edges.
struct COffsetCornerCase
{
    std::string name;
    CDPoint2D corner;
    double inDegrees;   // direction of the edge arriving at the corner
    double outDegrees;  // direction of the edge leaving it
    double distance;    // offset to the outside of the turn
};

class Line2DJoinArcFoundCentre : public testing::TestWithParam<COffsetCornerCase>
{};

// Two edges of an outline moved out by one distance: the join is the arc around the corner the
// edges came from, the same as the join around that corner given explicitly.
TEST_P(Line2DJoinArcFoundCentre, ArcAroundTheOriginalCorner)
{
    const COffsetCornerCase& c = GetParam();
    const CDPoint2D u1 = OnCircle({0, 0}, 1, c.inDegrees);
    const CDPoint2D u2 = OnCircle({0, 0}, 1, c.outDegrees);
    // The outside of a left turn is on the right of the edges, of a right turn on the left.
    const bool leftTurn = u1.CrossProduct(u2) > 0.0;
    // Turns the unit direction by 90 degrees, to the right for a left turn and to the left for a
    // right turn. For SquareCornerLeftTurn the directions are (0, 1) and (-1, 0); their cross
    // product is 1, so the offsets are (1, 0) and (0, 1), giving a = (1.5, 1) and b = (1, 1.5).
    const auto outside = [&](const CDPoint2D& u) {
        return leftTurn ? CDPoint2D(u.y, -u.x) : CDPoint2D(-u.y, u.x);
    };
    const CDPoint2D a = c.corner + outside(u1) * c.distance;
    const CDPoint2D b = c.corner + outside(u2) * c.distance;
    // The edges need their true directions here, because the overload without a centre has nothing
    // else to find the corner from. EndingAt and StartingAt would not do.
    const CDLine2D incoming(a - u1 * 5.0, a);
    const CDLine2D outgoing(b, b + u2 * 5.0);

    CDPoint2DArray found;
    incoming.GetJoinArcPoints(outgoing, found, 0.05, true);
    CDPoint2DArray given;
    incoming.GetJoinArcPoints(outgoing, given, c.corner, 0.05, true);
    ASSERT_EQ(found.size(), given.size());
    // If both lists held just the two ends, the comparison below would agree without having tested
    // any arc.
    ASSERT_GT(found.size(), 2U);
    for (std::size_t k = 0; k < found.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(found[k].GetDistance(c.corner), c.distance, 1e-6);
        EXPECT_LE(found[k].GetDistance(given[k]), 1e-6);
    }

    // Starts with one default segment to show that the output is replaced, not extended: n points
    // give n - 1 segments, with nothing left over from before.
    std::vector<CDLine2D> segments = {CDLine2D()};
    incoming.GetJoinArcSegments(outgoing, segments, 0.05);
    ASSERT_EQ(segments.size(), found.size() - 1);
    EXPECT_EQ(segments.front().GetStart(), a);
    EXPECT_EQ(segments.back().GetEnd(), b);
    // The segments must form a closed chain from a to b, each starting at the very point where the
    // one before it ended.
    for (std::size_t k = 1; k < segments.size(); ++k)
        EXPECT_EQ(segments[k].GetStart(), segments[k - 1].GetEnd());
}

// The turns range from 30 to 150 degrees in both directions, with one corner whose edges lie on
// either side of the zero angle. A distance of 2 with step 0.05 and the 30 degree turn still gives
// 20 interior points, so the comparison has enough to look at.
INSTANTIATE_TEST_SUITE_P(
    Table, Line2DJoinArcFoundCentre,
    testing::Values(COffsetCornerCase{"SquareCornerLeftTurn", {1, 1}, 90, 180, 0.5},
                    COffsetCornerCase{"SquareCornerRightTurn", {1, 1}, 0, -90, 0.5},
                    COffsetCornerCase{"SharpLeftTurn", {-4, 2}, 10, 160, 0.25},
                    COffsetCornerCase{"ShallowRightTurn", {3, -7}, 45, 15, 2},
                    COffsetCornerCase{"LeftTurnAcrossZero", {0, 0}, -60, 30, 1}),
    [](const testing::TestParamInfo<COffsetCornerCase>& testCase) { return testCase.param.name; });

TEST(Line2DJoinArc, EdgesOnOneLineJoinAroundTheMidpoint)
{
    CDPoint2DArray out;
    // The perpendiculars at (1, 0) and (3, 0) are parallel and have no crossing that could serve
    // as a centre. The midpoint (2, 0) is used instead, which makes the join a half circle of
    // radius 1.
    CDLine2D({0, 0}, {1, 0}).GetJoinArcPoints(CDLine2D({3, 0}, {4, 0}), out, 0.1, true);
    ASSERT_GT(out.size(), 2U);
    for (const CDPoint2D& p : out)
        EXPECT_NEAR(p.GetDistance({2, 0}), 1.0, 1e-12);
}

TEST(Line2DJoinArc, EdgesWithoutOneTurningSideJoinAroundTheMidpoint)
{
    // The next edge crosses the line of this one: its ends lie on both sides.
    CDPoint2DArray out;
    // The next edge runs from y = 2 down to y = -2, so neither side of the first edge is clearly
    // the outside. The centre becomes the midpoint of the gap from (1, 0) to (1, 2).
    CDLine2D({0, 0}, {1, 0}).GetJoinArcPoints(CDLine2D({1, 2}, {2, -2}), out, 0.1, true);
    ASSERT_GT(out.size(), 2U);
    for (const CDPoint2D& p : out)
        EXPECT_NEAR(p.GetDistance({1, 1}), 1.0, 1e-12);
}

TEST(Line2DJoinArc, SegmentsAroundAGivenCentre)
{
    const CDLine2D incoming({1, -1}, {1, 0});
    const CDLine2D outgoing({0, 1}, {-1, 1});
    std::vector<CDLine2D> segments;
    incoming.GetJoinArcSegments(outgoing, segments, {0, 0}, 0.5);
    // The same quarter circle as above: 4 pieces give 4 segments, and the second one starts at the
    // first interior point, at 22.5 degrees.
    ASSERT_EQ(segments.size(), 4U);
    ExpectLine(segments[0], {1, 0}, segments[1].GetStart());
    ExpectLine(segments[3], segments[2].GetEnd(), {0, 1});
    EXPECT_NEAR(DegreesAround({0, 0}, segments[1].GetStart()), 22.5, 1e-5);

    // Without an arc (the centre at the end) the join is the straight gap.
    incoming.GetJoinArcSegments(outgoing, segments, {1, 0}, 0.5);
    ASSERT_EQ(segments.size(), 1U);
    ExpectLine(segments[0], {1, 0}, {0, 1});

    // Ends that meet need no join.
    incoming.GetJoinArcSegments(CDLine2D({1.0005, 0}, {2, 2}), segments, {0, 0}, 0.5);
    EXPECT_TRUE(segments.empty());
}

// ---- the primitive interface --------------------------------------------------------------

TEST(Line2DPrimitive, CopiesOnlySegments)
{
    const CDLine2D source({1, 2}, {3, 4});
    CDLine2D target({5, 6}, {7, 8});
    // Copy takes any primitive but acts on segments alone; a point leaves the target as it was.
    target.Copy(source);
    ExpectLine(target, {1, 2}, {3, 4});
    target.Copy(CDPoint2D(9, 9));
    ExpectLine(target, {1, 2}, {3, 4});

    // The cast selects the constructor that takes the base class instead of the copy constructor.
    // Given something that is no segment, it yields a segment with both ends at (0, 0).
    ExpectLine(CDLine2D(static_cast<const CDPrimative2D&>(source)), {1, 2}, {3, 4});
    ExpectLine(CDLine2D(static_cast<const CDPrimative2D&>(CDPoint2D(9, 9))), {0, 0}, {0, 0});

    const std::unique_ptr<CDPrimative2D> clone = source.Clone();
    ASSERT_NE(dynamic_cast<CDLine2D*>(clone.get()), nullptr);
    EXPECT_TRUE(clone->IsEqual(source));
}

// There is no tolerance: a difference of 1e-10 in one coordinate makes segments unequal, and so
// does swapping the ends. The kind of primitive counts too, so a segment shrunk to one point does
// not equal that point.
TEST(Line2DPrimitive, EqualityIsExactAndDirected)
{
    const CDLine2D line({0, 0}, {1, 1});
    EXPECT_TRUE(line.IsEqual(line));
    EXPECT_TRUE(line.IsEqual(CDLine2D({0, 0}, {1, 1})));
    EXPECT_FALSE(line.IsEqual(CDLine2D({1, 1}, {0, 0})));
    EXPECT_FALSE(line.IsEqual(CDLine2D({0, 0}, {1, 1.0000000001})));
    EXPECT_FALSE(CDLine2D({2, 2}, {2, 2}).IsEqual(CDPoint2D(2, 2)));
}

TEST(Line2DPrimitive, Moves)
{
    CDLine2D line({0, 0}, {10, 10});
    // Translate changes the segment in place and returns it, so calls can be chained.
    EXPECT_EQ(&line.Translate(CDDelta2D(5, 10)), &line);
    ExpectLine(line, {5, 10}, {15, 20});
    line -= CDDelta2D(10, 20);
    ExpectLine(line, {-5, -10}, {5, 0});

    line.Reverse();
    ExpectLine(line, {5, 0}, {-5, -10});

    line.Set({3, 5}, {1, 2});
    // A vertical axis through x = 1 maps x to 2 - x, turning 3 into -1 and leaving 1 alone. The
    // horizontal axis through y = 1 then maps y to 2 - y, turning 5 into -3 and 2 into 0.
    line.Mirror(EMirrorAxis::Vertical, {1, 0});
    ExpectLine(line, {-1, 5}, {1, 2});
    line.Mirror(EMirrorAxis::Horizontal, {0, 1});
    ExpectLine(line, {-1, -3}, {1, 0});

    CDLine2D turned({2, 1}, {1, 1});
    // A half turn gives the same result in both directions, so this says nothing about the sense
    // of rotation. The end lies on the centre and has to stay put.
    turned.Rotate(RotationMatrix(kPi, {1, 1}));
    ExpectPoint(turned.GetStart(), 0, 1, 1e-6);
    ExpectPoint(turned.GetEnd(), 1, 1, 1e-6);

    CDLine2D scaled({2, 2}, {3, 1});
    // Scaling works on the offset from the centre (1, 1): the start (2, 2) goes to 1 + 1 * 2 = 3
    // and 1 + 1 * 3 = 4, the end (3, 1) to 1 + 2 * 2 = 5 and 1 + 0 * 3 = 1.
    scaled.Transform(ScaleMatrix2D(CDScale2D(2, 3), {1, 1}));
    ExpectLine(scaled, {3, 4}, {5, 1});
}

TEST(Line2DPrimitive, OneStraightSpline)
{
    // One spline is already in the list and must stay, as the conversion appends. The new one is
    // therefore splines[1].
    std::vector<CDCubicSpline> splines(1);
    CDLine2D({0, 0}, {3, 6}).ToCubicSplines(splines);
    ASSERT_EQ(splines.size(), 2U);
    // The inner control points sit at one and two thirds of the way, (1, 2) and (2, 4), which
    // keeps the curve straight and its parameter proportional to the distance travelled.
    const auto points = splines[1].GetPoints();
    EXPECT_EQ(points[0], CDPoint2D(0, 0));
    ExpectPoint(points[1], 1, 2);
    ExpectPoint(points[2], 2, 4);
    EXPECT_EQ(points[3], CDPoint2D(3, 6));
    EXPECT_FALSE(splines[1].IsSmoothAt(0));
    EXPECT_FALSE(splines[1].IsSmoothAt(3));
}

TEST(Line2DPrimitive, Boxes)
{
    const CDLine2D line({3, 4}, {1, -2});
    CDPoint2D ul;
    CDPoint2D lr;
    // The corners are the upper left and the lower right with y pointing up, so they mix
    // coordinates of both ends: smallest x with largest y, then largest x with smallest y.
    line.GetAxisAlignedRect().GetCorners(ul, lr);
    EXPECT_EQ(ul, CDPoint2D(1, 4));
    EXPECT_EQ(lr, CDPoint2D(3, -2));

    // The box includes its border, since both ends of the segment lie on it.
    const CDBoundingRect box = line.GetBoundingRect();
    EXPECT_TRUE(box.Contains({3, 4}));
    EXPECT_TRUE(box.Contains({1, -2}));
    EXPECT_TRUE(box.Contains({2, 1}));
    EXPECT_FALSE(box.Contains({3.1, 4}));
    EXPECT_FALSE(box.Contains({1, -2.1}));
}

TEST(Line2DDraw, OneLineTruncatedTowardZero)
{
    CRecordingCanvas canvas;
    // The canvas is set to answer false, and Draw is still expected to return true.
    canvas.answer = false;
    const CCanvasPen pen;
    CMatrix3DSlow view;
    view.SetScale(2, 2, 1);
    EXPECT_TRUE(CDLine2D({0.9, -0.9}, {1.6, 2.4}).Draw(&canvas, pen, view));
    ASSERT_EQ(canvas.calls.size(), 1U);
    EXPECT_EQ(canvas.calls[0].kind, CCanvasCall::EKind::Line);
    ASSERT_EQ(canvas.calls[0].points.size(), 2U);
    // After scaling by 2 the points are (1.8, -1.8) and (3.2, 4.8). Cutting off the fraction gives
    // (1, -1) and (3, 4); rounding down would turn -1.8 into -2, and rounding to the nearest would
    // turn 4.8 into 5.
    EXPECT_EQ(canvas.calls[0].points[0].x, 1);
    EXPECT_EQ(canvas.calls[0].points[0].y, -1);
    EXPECT_EQ(canvas.calls[0].points[1].x, 3);
    EXPECT_EQ(canvas.calls[0].points[1].y, 4);
}

// ---- persistence --------------------------------------------------------------------------

void OpenRoot(CXmlMarkup& xml, std::string_view body)
{
    // A failed ASSERT leaves this helper but not the test that called it. Finding Root makes it
    // the current element, and LoadXML then looks among its children.
    ASSERT_TRUE(xml.SetDocument("<Root>" + std::string(body) + "</Root>"));
    ASSERT_TRUE(xml.FindElement("Root"));
}

TEST(Line2DXml, WritesTheClassElement)
{
    CXmlMarkup xml;
    const CResultWMessages saved = CDLine2D({0.1, 2}, {-3, 1e-7}).SaveXML(xml);
    EXPECT_EQ(saved, CResult::OK);
    EXPECT_FALSE(saved.HasMessages());
    // Numbers carry up to 17 significant digits, enough to get the same double back, which is why
    // 0.1 shows its rounding tail. The exponent is expected with three digits. Indentation and
    // line ends are part of the comparison, so a change of layout fails here.
    EXPECT_EQ(xml.GetDocument(), "<CDLine2DData Version=\"1\">\n"
                                 "\t<Start>\n"
                                 "\t\t<CDPoint2DData Version=\"1\">\n"
                                 "\t\t\t<X>0.10000000000000001</X>\n"
                                 "\t\t\t<Y>2</Y>\n"
                                 "\t\t</CDPoint2DData>\n"
                                 "\t</Start>\n"
                                 "\t<End>\n"
                                 "\t\t<CDPoint2DData Version=\"1\">\n"
                                 "\t\t\t<X>-3</X>\n"
                                 "\t\t\t<Y>9.9999999999999995e-008</Y>\n"
                                 "\t\t</CDPoint2DData>\n"
                                 "\t</End>\n"
                                 "</CDLine2DData>\n");
}

TEST(Line2DXml, SavedSegmentReadsBackBitForBit)
{
    const CDLine2D cases[] = {{{0.1, -2}, {1e-7, 25.4}},
                              {{-0.0, 987654.32109876543}, {0, 0}},
                              {{1.0 / 3.0, 2.0 / 3.0}, {-1e-300, 7}}};
    for (const CDLine2D& line : cases) {
        CXmlMarkup xml;
        ASSERT_TRUE(xml.AddElement("Root"));
        ASSERT_TRUE(xml.EnterElement());
        EXPECT_EQ(line.SaveXML(xml), CResult::OK);
        ASSERT_TRUE(xml.LeaveElement());

        CDLine2D read({5, 5}, {6, 6});
        // Writing has moved the position past the new element, so the search among the children is
        // put back to the front before reading.
        xml.ResetChildPosition();
        EXPECT_EQ(read.LoadXML(xml), CResult::OK);
        EXPECT_TRUE(read.IsEqual(line));
        // -0.0 and 0.0 compare equal, so the sign of zero needs its own check.
        EXPECT_EQ(std::signbit(read.GetStart().x), std::signbit(line.GetStart().x));
    }
}

TEST(Line2DXml, NotFiniteEndCannotBeSaved)
{
    CXmlMarkup xml;
    EXPECT_EQ(CDLine2D({0, 0}, {kNaN, 1}).SaveXML(xml), CResult::Error);
}

// Reading starts from (7, 8)–(9, 10), so any of these numbers left in the expected segment marks a
// coordinate that the file did not supply.
struct CLineReadCase
{
    std::string name;
    std::string body;
    CDLine2D expected;  // read into (7, 8)–(9, 10)
    int state;
    // The messages of values that cannot be read; none for everything else.
    std::vector<std::string> errors = {};
};

class Line2DRead : public testing::TestWithParam<CLineReadCase>
{};

// The state alone reports a missing element; a message is added just for text that is present but
// cannot be read as a number. Warnings are not used for either.
TEST_P(Line2DRead, ReadsWhatItCanAndNamesWhatItCannot)
{
    const CLineReadCase& c = GetParam();
    CXmlMarkup xml;
    OpenRoot(xml, c.body);
    CDLine2D line({7, 8}, {9, 10});
    const CResultWMessages result = line.LoadXML(xml);
    EXPECT_EQ(result.GetState(), c.state);
    EXPECT_TRUE(result.GetWarnings().empty());
    EXPECT_EQ(result.GetErrors(), c.errors);
    EXPECT_TRUE(line.IsEqual(c.expected));
}

// The element of a point and of a segment with the given children.
std::string PointXml(std::string_view x, std::string_view y)
{
    return "<CDPoint2DData><X>" + std::string(x) + "</X><Y>" + std::string(y) +
           "</Y></CDPoint2DData>";
}
// Without a version argument the element claims version 1, the one SaveXML writes.
std::string LineXml(std::string_view children, std::string_view version = "1")
{
    return "<CDLine2DData Version='" + std::string(version) + "'>" + std::string(children) +
           "</CDLine2DData>";
}
std::string Field(std::string_view name, std::string_view content)
{
    return "<" + std::string(name) + ">" + std::string(content) + "</" + std::string(name) + ">";
}

// Start and End are read independently of their order, of unknown elements between them and of the
// version number. What is missing or unreadable keeps its old value and makes the result Error,
// while the rest is still taken over: "nan" and 1e400, beyond the largest double of about 1.8e308,
// leave 7 and 10 standing, yet 2 and 3 are read. If the segment's own element is missing, nothing
// changes.
INSTANTIATE_TEST_SUITE_P(
    Files, Line2DRead,
    testing::Values(
        CLineReadCase{
            "Complete",
            LineXml(Field("Start", PointXml("1", "2")) + Field("End", PointXml("3", "4"))),
            {{1, 2}, {3, 4}},
            CResult::OK},
        CLineReadCase{"EndBeforeStart",
                      LineXml(Field("End", PointXml("3", "4")) + "<Other/>" +
                              Field("Start", PointXml("1", "2"))),
                      {{1, 2}, {3, 4}},
                      CResult::OK},
        CLineReadCase{
            "AnotherVersion",
            LineXml(Field("Start", PointXml("1", "2")) + Field("End", PointXml("3", "4")), "2"),
            {{1, 2}, {3, 4}},
            CResult::OK},
        CLineReadCase{"MissingEndKeepsTheEnd",
                      LineXml(Field("Start", PointXml("1", "2"))),
                      {{1, 2}, {9, 10}},
                      CResult::Error},
        CLineReadCase{"MissingStartStillReadsTheEnd",
                      LineXml(Field("End", PointXml("3", "4"))),
                      {{7, 8}, {3, 4}},
                      CResult::Error},
        CLineReadCase{"EmptyStartKeepsTheStart",
                      LineXml("<Start/>" + Field("End", PointXml("3", "4"))),
                      {{7, 8}, {3, 4}},
                      CResult::Error},
        CLineReadCase{
            "UnreadableCoordinates",
            LineXml(Field("Start", PointXml("nan", "2")) + Field("End", PointXml("3", "1e400"))),
            {{7, 2}, {3, 10}},
            CResult::Error,
            {"CDPoint2DData X: \"nan\" is not a number.",
             "CDPoint2DData Y: \"1e400\" is out of range"}},
        CLineReadCase{
            "MissingElementChangesNothing", PointXml("1", "2"), {{7, 8}, {9, 10}}, CResult::Error}),
    [](const testing::TestParamInfo<CLineReadCase>& testCase) { return testCase.param.name; });

// Each LoadXML goes on from where the previous one stopped and passes over the Other elements in
// between. The fourth call finds no further segment, reports Error and leaves its target alone.
TEST(Line2DXml, ConsecutiveSegmentsReadInFileOrder)
{
    CXmlMarkup xml;
    std::string body;
    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k);
        body +=
            LineXml(Field("Start", PointXml(n, "0")) + Field("End", PointXml("0", n))) + "<Other/>";
    }
    OpenRoot(xml, body);
    for (int k = 1; k <= 3; ++k) {
        CDLine2D line;
        EXPECT_EQ(line.LoadXML(xml), CResult::OK);
        ExpectLine(line, {static_cast<double>(k), 0}, {0, static_cast<double>(k)});
    }
    CDLine2D past({1, 1}, {2, 2});
    EXPECT_EQ(past.LoadXML(xml), CResult::Error);
    ExpectLine(past, {1, 1}, {2, 2});
}

// ---- creation by class name ---------------------------------------------------------------

TEST(Line2DFactory, CreatedByItsClassName)
{
    RegisterGeometryClasses();  // the test main registers them already; a second call is harmless
    // The lookup takes the exact class name: a different case finds nothing, and neither does the
    // element name CDLine2DData used in the files. An unknown name gives a null pointer, and a
    // created segment starts with both ends at (0, 0).
    const std::unique_ptr<CDPath2D> path = DYNAMIC::CreateObject<CDPath2D>("CDLine2D");
    const auto* line = dynamic_cast<const CDLine2D*>(path.get());
    ASSERT_NE(line, nullptr);
    ExpectLine(*line, {0, 0}, {0, 0});
    EXPECT_EQ(DYNAMIC::CreateObject<CDPath2D>("cdline2d"), nullptr);
    EXPECT_EQ(DYNAMIC::CreateObject<CDPath2D>("CDLine2DData"), nullptr);
}

}  // namespace
