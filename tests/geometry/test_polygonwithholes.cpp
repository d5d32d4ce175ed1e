/*
 * Exercises a polygon made of one outline and its holes: the flags it starts with, winding, area,
 * corner test, containment, and its conversion into simple pieces or unfilled contours. Small
 * builders turn lists of corners into rings and put them into a default polygon without changing
 * their order, so each test decides which way its rings run. Winding is read as a number
 * throughout: 1 counter-clockwise, 0 clockwise, 2 undetermined. Most expectations are worked out
 * by hand; one test draws seeded random rings and checks only how a ring relates to its reverse.
 * The tests share nothing but a constant L shape, so they can run in any order.
 */
#include "geometry/point2darray.h"
#include "geometry/polygonwithholes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Lets a table write a ring as a bare list of corners. The closing point is not added: the edge
// from the last point to the first is implied.
CDPoint2DArray Ring(std::vector<CDPoint2D> points)
{
    return CDPoint2DArray(points);
}

// Works on its own copy, so the caller can still compare the ring it passed with the reversed one.
CDPoint2DArray Reversed(CDPoint2DArray ring)
{
    ring.Reverse();
    return ring;
}

// The axis-aligned square from (x0, y0) with side size, counter-clockwise.
CDPoint2DArray Square(double x0, double y0, double size)
{
    return Ring({{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}});
}

// Holes keep the direction they are given; nothing here turns them against the outline. A test
// that needs clockwise holes has to pass them through Reversed.
CDPolygonWithHoles Polygon(const CDPoint2DArray& outline, const std::vector<CDPoint2DArray>& holes)
{
    CDPolygonWithHoles polygon;
    // Only the points are replaced, so the outline keeps the closed and filled flags that the
    // default polygon gave it.
    polygon.GetOuter().GetPoints() = outline;
    for (const CDPoint2DArray& hole : holes)
        polygon.AddHole().GetPoints() = hole;
    return polygon;
}

// An L of two 1-wide arms: (0,0)-(2,0)-(2,1)-(1,1)-(1,2)-(0,2), all corners right angles.
const CDPoint2DArray kLShape = Ring({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});

// ---- construction and windings ------------------------------------------------------------

TEST(PolygonWithHoles, StartsWithOneEmptyClosedFilledOutline)
{
    const CDPolygonWithHoles polygon;
    // The outline exists even in an empty polygon, as sequence 0, which is why the count is one
    // while there are no holes.
    ASSERT_EQ(polygon.GetSequences().size(), 1U);
    EXPECT_EQ(polygon.GetHoleCount(), 0);
    EXPECT_TRUE(polygon.GetOuter().GetPoints().empty());
    EXPECT_TRUE(polygon.IsClosed());
    EXPECT_TRUE(polygon.IsFilled());
}

TEST(PolygonWithHoles, AddAndRemoveHoles)
{
    CDPolygonWithHoles polygon = Polygon(Square(0, 0, 10), {});
    CDPointSequence& hole = polygon.AddHole();
    // The flags are read before the next AddHole, so the test doesn't depend on the reference
    // outliving a change to the polygon.
    EXPECT_TRUE(hole.IsClosed());
    EXPECT_TRUE(hole.IsFilled());
    polygon.AddHole();
    EXPECT_EQ(polygon.GetHoleCount(), 2);
    // Hole numbers leave out the outline: hole 1 is sequence 2, since sequence 0 is the outline
    // and sequence 1 is hole 0.
    EXPECT_EQ(&polygon.GetHole(1), &polygon.GetSequences()[2]);
    polygon.RemoveHoles();
    EXPECT_EQ(polygon.GetHoleCount(), 0);
    // Removing the holes must leave the outline's four corners alone.
    EXPECT_EQ(polygon.GetOuter().GetPoints().size(), 4U);
}

TEST(PolygonWithHoles, WindingCodes)
{
    const struct
    {
        std::string name;
        CDPoint2DArray ring;
        // The code follows the sign of the shoelace sum: (0,0), (1,0), (0,1) gives twice the area
        // as +1, hence 1, and the same corners backwards give -1, hence 0. Points on one line, or
        // fewer than three points, give 2. A repeated closing point adds an edge of no length and
        // changes nothing.
        int winding;
    } cases[] = {
        {"CounterClockwiseTriangle", Ring({{0, 0}, {1, 0}, {0, 1}}), 1},
        {"ClockwiseTriangle", Ring({{0, 1}, {1, 0}, {0, 0}}), 0},
        {"CollinearPoints", Ring({{0, 0}, {1, 1}, {2, 2}}), 2},
        {"TwoPoints", Ring({{0, 0}, {1, 0}}), 2},
        {"ClosingPointRepeated", Ring({{0, 0}, {1, 0}, {1, 1}, {0, 0}}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither closed nor filled, to show that the winding depends on the points and not on the
        // flags.
        CDPointSequence open;
        open.Set(std::vector<CDPoint2D>(c.ring.begin(), c.ring.end()), false, false);
        EXPECT_EQ(GetSequenceWinding(open), c.winding);
        // The same ring serves as outline and as hole, so both getters must report the direction
        // as stored; a hole's code is not inverted.
        const CDPolygonWithHoles polygon = Polygon(c.ring, {c.ring});
        EXPECT_EQ(polygon.GetOutlineWinding(), c.winding);
        EXPECT_EQ(polygon.GetHoleWinding(0), c.winding);
    }
}

TEST(PolygonWithHoles, SetWindingReversesOnlyWhenNeeded)
{
    CDPolygonWithHoles polygon = Polygon(Square(0, 0, 1), {});
    // A copy, not a reference, because the outline is reversed in place further down.
    const CDPoint2DArray before = polygon.GetOuter().GetPoints();
    EXPECT_TRUE(polygon.SetOutlineWinding(1));
    // Equality of the whole array shows that a ring already running the right way keeps its order
    // and its starting point too.
    EXPECT_EQ(polygon.GetOuter().GetPoints(), before);
    EXPECT_TRUE(polygon.SetOutlineWinding(0));
    EXPECT_EQ(polygon.GetOuter().GetPoints(), Reversed(before));

    // Reversing cannot give a direction to points on one line or to fewer than three points, so
    // the call reports failure.
    CDPolygonWithHoles flat = Polygon(Ring({{0, 0}, {1, 1}, {2, 2}}), {});
    EXPECT_FALSE(flat.SetOutlineWinding(0));
    CDPolygonWithHoles small = Polygon(Ring({{0, 0}, {1, 1}}), {});
    EXPECT_FALSE(small.SetOutlineWinding(0));
}

TEST(PolygonWithHoles, SetHoleWindingOnEveryHole)
{
    // Index -1 addresses all holes at once; with no holes there is nothing to fail, so the call
    // succeeds.
    CDPolygonWithHoles none = Polygon(Square(0, 0, 10), {});
    EXPECT_TRUE(none.SetHoleWinding(-1, 0));

    // A degenerate hole fails the whole call, but the others are still turned.
    CDPolygonWithHoles polygon =
        Polygon(Square(0, 0, 10), {Square(1, 1, 2), Ring({{5, 5}, {6, 6}}), Square(5, 1, 2)});
    EXPECT_FALSE(polygon.SetHoleWinding(-1, 0));
    // Holes 0 and 2 stand on either side of the two-point hole 1, so finding both clockwise shows
    // that the failure does not end the loop early.
    EXPECT_EQ(polygon.GetHoleWinding(0), 0);
    EXPECT_EQ(polygon.GetHoleWinding(2), 0);

    // A plain index turns that hole alone: hole 2 goes back to counter-clockwise while hole 0
    // stays clockwise.
    EXPECT_TRUE(polygon.SetHoleWinding(2, 1));
    EXPECT_EQ(polygon.GetHoleWinding(2), 1);
    EXPECT_EQ(polygon.GetHoleWinding(0), 0);
}

// A ring out along a line and back (a line cut closed over one straight segment, filled in a
// combination) has no area, and the rounding of its shoelace sum once called it clockwise
// whichever way it ran: the split of a combination asked it to run counter-clockwise, and it still
// did not.
TEST(PolygonWithHoles, ARingOfNoAreaHasNoWindingEitherWay)
{
    // The fourth point repeats the second and the fifth the first, so each edge is run once in
    // each direction and the true area is exactly zero. Any sum other than zero comes from
    // rounding the products.
    const CDPoint2DArray outAndBack = Ring({{89.09577888215986, -8.683274081618897},
                                            {79.51964458156523, -9.141537768166497},
                                            {69.9435102809706, -9.599801454714099},
                                            {79.51964458156523, -9.141537768166497},
                                            {89.09577888215986, -8.683274081618897}});
    EXPECT_EQ(GetSequenceWinding(outAndBack), CDPolygonWithHoles::WINDING_UNDETERMINED);
    EXPECT_EQ(GetSequenceWinding(Reversed(outAndBack)), CDPolygonWithHoles::WINDING_UNDETERMINED);

    CDPolygonWithHoles polygon = Polygon(outAndBack, {});
    EXPECT_FALSE(polygon.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE));
    ASSERT_NE(polygon.GetOutlineWinding(), CDPolygonWithHoles::WINDING_CLOCKWISE);
    // Split as the combination splits it: nothing is left of it.
    CPolygonObjectsArray pieces(1);
    // Having nothing left counts as success. The array starts with one element, so finding it
    // empty shows that the old content was dropped.
    EXPECT_TRUE(polygon.MakeSimple(pieces, false));
    EXPECT_TRUE(pieces.empty());
}

// Seeded rings, most with next to no area (out and back along a line, through points a rounding
// off it, figure-eights of equal lobes, far from the origin): a reversed ring has the other
// winding or none, so asking for a winding always gives it or fails.
TEST(PolygonWithHoles, ReversingARingAlwaysGivesTheOtherWinding)
{
    // A fixed seed makes a failure repeatable, and the trace of i names the ring. The
    // distributions may give other values with another standard library.
    std::mt19937 random(7);
    const auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    // Swaps 1 and 0 and leaves 2 as it is: a ring without a direction has none when reversed
    // either.
    const auto other = [](int winding) { return winding == 2 ? 2 : 1 - winding; };
    for (int i = 0; i < 4000; ++i) {
        SCOPED_TRACE(i);
        // The exponent is uniform, so sizes from 0.001 to 100000 turn up equally often per decade.
        const double scale = std::pow(10.0, uniform(-3.0, 5.0));
        const CDPoint2D origin(uniform(-1.0, 1.0) * scale, uniform(-1.0, 1.0) * scale);
        const CDPoint2D direction(uniform(-1.0, 1.0), uniform(-1.0, 1.0));
        std::vector<CDPoint2D> points;
        // Truncation gives 0 to 5, so a ring starts with three to eight points. Their places along
        // the line are unordered, so the path may already double back.
        const int count = 3 + static_cast<int>(uniform(0.0, 6.0));
        for (int k = 0; k < count; ++k) {
            const double along = uniform(0.0, 1.0) * scale;
            points.emplace_back(origin.x + direction.x * along, origin.y + direction.y * along);
        }
        switch (i % 4) {
        case 0:  // out and back along the line
            // Both end points are left out of the way back. With four points the order becomes 0,
            // 1, 2, 3, 2, 1, and the implied closing edge from 1 to 0 completes it.
            for (int k = count - 2; k > 0; --k)
                points.push_back(points[static_cast<std::size_t>(k)]);
            break;
        case 1:  // a figure-eight of two mirrored lobes
            // Replaces the points drawn above. The lobes meet halfway, at half the scale in x and
            // y from the origin; each has a quarter of the scale squared as its area, and they run
            // opposite ways, so the sum cancels.
            points = {origin, origin + CDPoint2D(scale, scale), origin + CDPoint2D(scale, 0.0),
                      origin + CDPoint2D(0.0, scale)};
            break;
        case 2:  // along the line only
            break;
        default:  // a proper ring
            // The added point lies square to the line, which gives the ring a real area. It runs
            // counter-clockwise if the last point drawn lies further along the line than the
            // first, otherwise clockwise.
            points.push_back(origin + CDPoint2D(-direction.y, direction.x) * scale);
            break;
        }
        const CDPoint2DArray ring(points);
        const int winding = GetSequenceWinding(ring);
        EXPECT_EQ(GetSequenceWinding(Reversed(ring)), other(winding));
        // Whatever the ring's own winding, one of the two requests needs a reversal. A refusal is
        // accepted only if the ring has no direction at all.
        for (const int wanted : {0, 1}) {
            CDPolygonWithHoles polygon = Polygon(ring, {});
            if (polygon.SetOutlineWinding(wanted)) {
                EXPECT_EQ(polygon.GetOutlineWinding(), wanted);
            } else {
                EXPECT_EQ(polygon.GetOutlineWinding(), 2);
            }
        }
    }
}

// ---- measures -------------------------------------------------------------------------------

TEST(PolygonWithHoles, AreaWhateverTheOrientation)
{
    for (const bool outlineClockwise : {false, true}) {
        for (const bool holeClockwise : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "outline cw " << outlineClockwise << ", hole cw " << holeClockwise);
            const CDPoint2DArray outline = Square(0, 0, 10);
            const CDPoint2DArray hole = Square(4, 4, 2);
            const CDPolygonWithHoles polygon =
                Polygon(outlineClockwise ? Reversed(outline) : outline,
                        {holeClockwise ? Reversed(hole) : hole});
            // 100 for the outline less 4 for the hole in all four combinations, so the sizes are
            // subtracted and not the signed sums.
            EXPECT_DOUBLE_EQ(polygon.GetArea(), 96.0);
            EXPECT_DOUBLE_EQ(polygon.GetOutlineArea(), 100.0);
        }
    }
}

TEST(PolygonWithHoles, AreaNeverNegativeAndUnchangedByClosingPoint)
{
    // The 3 x 3 hole is larger than the 1 x 1 outline; 1 - 9 would be -8, and the result is held
    // at zero.
    EXPECT_EQ(Polygon(Square(0, 0, 1), {Square(-1, -1, 3)}).GetArea(), 0.0);
    CDPoint2DArray closed = Square(0, 0, 3);
    closed.push_back(closed.front());
    EXPECT_DOUBLE_EQ(Polygon(closed, {}).GetArea(), 9.0);
    EXPECT_EQ(CDPolygonWithHoles().GetArea(), 0.0);
}

TEST(PolygonWithHoles, UniformCornersByTheDotProduct)
{
    const struct
    {
        std::string name;
        CDPoint2DArray outline;
        // True as long as the dot products of the edges at the corners do not differ in sign. The
        // L passes with zeros throughout, even at its inner corner, so true does not mean convex.
        // The obtuse triangle fails: at (1,1) the product is (-1)(3) + (-1)(-1) = -2, while at
        // (0,0) it is 4.
        bool uniform;
    } cases[] = {
        {"Square", Square(0, 0, 1), true},
        {"NotchedRectangleOfRightAngles", kLShape, true},
        {"AcuteTriangle", Ring({{0, 0}, {2, 0}, {1, 2}}), true},
        {"ObtuseTriangle", Ring({{0, 0}, {4, 0}, {1, 1}}), false},
        {"Dart", Ring({{0, 0}, {4, 2}, {0, 4}, {1, 2}}), false},
        {"TwoPoints", Ring({{0, 0}, {1, 0}}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Polygon(c.outline, {}).HasUniformOutlineCorners(), c.uniform);
    }
}

// ---- containment ----------------------------------------------------------------------------

TEST(PolygonWithHoles, ContainsRing)
{
    const struct
    {
        std::string name;
        CDPoint2DArray outline;
        CDPoint2DArray ring;
        // Containment needs the whole ring inside, edges as well as points, whichever way the
        // outline runs. Touching is not enough: (1, 1.5) lies on the L's edge from (1,1) to (1,2),
        // and that ring is refused.
        bool contained;
    } cases[] = {
        {"SquareInSquare", Square(0, 0, 10), Square(2, 2, 3), true},
        {"SquareInClockwiseSquare", Reversed(Square(0, 0, 10)), Square(2, 2, 3), true},
        {"PointOutside", Square(0, 0, 10), Ring({{1, 1}, {11, 1}, {1, 2}}), false},
        {"RingAroundOutline", Square(0, 0, 1), Square(-1, -1, 3), false},
        {"InOneArmOfTheL", kLShape, Ring({{0.2, 0.2}, {1.8, 0.2}, {1.8, 0.8}, {0.2, 0.8}}), true},
        // Every point lies in the L, but the edge from (1.8, 0.5) to (0.5, 1.8) crosses the notch.
        {"AcrossTheNotchOfTheL", kLShape, Ring({{1.8, 0.5}, {0.5, 1.8}, {0.2, 0.2}}), false},
        {"AcrossTheNotchOfADart", Ring({{0, 0}, {4, 2}, {0, 4}, {1, 2}}),
         Ring({{0.5, 0.5}, {0.5, 3.5}, {2, 2}}), false},
        {"InsideTheDart", Ring({{0, 0}, {4, 2}, {0, 4}, {1, 2}}),
         Ring({{1.5, 1.8}, {3, 2}, {1.5, 2.2}}), true},
        {"VertexOnTheOutline", kLShape, Ring({{0.5, 0.5}, {1, 1.5}, {0.5, 1.5}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Polygon(c.outline, {}).Contains(c.ring), c.contained);
    }
}

TEST(PolygonWithHoles, ContainsIgnoresHolesAndEmptyOutlineHoldsNothing)
{
    // The ring from (2,2) to (3,3) lies entirely in the hole from (1,1) to (9,9) and still counts
    // as contained. A caller that cares about holes must test them separately.
    EXPECT_TRUE(Polygon(Square(0, 0, 10), {Square(1, 1, 8)}).Contains(Square(2, 2, 1)));
    EXPECT_FALSE(CDPolygonWithHoles().Contains(Square(0, 0, 1)));
}

// A pentagram turns the same way at every corner but is not convex: its centre is outside by
// the even-odd rule, and a ring across it must be refused.
TEST(PolygonWithHoles, ContainsDoesNotTakeAStarForConvex)
{
    CDPoint2DArray star;
    for (int i = 0; i < 5; ++i) {
        // Starts at the top and steps 144 degrees, twice the spacing of the tips, so the five
        // points go round the centre twice. That even count is what puts the centre outside.
        const double angle = 1.5707963267948966 + 2.0 * 2.0 * 3.141592653589793 * i / 5.0;
        star.emplace_back(10.0 * std::cos(angle), 10.0 * std::sin(angle));
    }
    // Two points in neighbouring tips, joined across the empty centre.
    const CDPoint2DArray ring = Ring({{0, 8}, {-7, 2.6}, {-0.5, 7}});
    const CDPolygonWithHoles polygon = Polygon(star, {});
    // Checked first, because the next expectation means something only if the centre does count as
    // outside.
    ASSERT_FALSE(polygon.Contains(Ring({{0, 0}, {0.1, 0}, {0, 0.1}})));
    // All three points lie in the star, so only the edges can tell: the one from (0, 8) to (-7,
    // 2.6) leaves it between two tips.
    EXPECT_FALSE(polygon.Contains(ring));
}

// ---- restructuring --------------------------------------------------------------------------

TEST(PolygonWithHolesMakeSimple, FigureEightGivesTwoCounterClockwiseLobes)
{
    // Crossing at (1, 1): the lobes are the triangles left and right of it.
    const CDPolygonWithHoles eight = Polygon(Ring({{0, 0}, {2, 2}, {2, 0}, {0, 2}}), {});
    // Four elements beforehand and two afterwards show that the result replaces the content
    // instead of being appended.
    CPolygonObjectsArray out(4);
    ASSERT_TRUE(eight.MakeSimple(out, true));
    ASSERT_EQ(out.size(), 2U);
    double area = 0.0;
    for (const CDPolygonWithHoles& lobe : out) {
        EXPECT_EQ(lobe.GetOutlineWinding(), 1);
        EXPECT_EQ(lobe.GetHoleCount(), 0);
        EXPECT_TRUE(lobe.IsClosed());
        EXPECT_TRUE(lobe.IsFilled());
        // The left lobe is (0,0), (1,1), (0,2): base 2 and height 1, so area 1, and the right one
        // mirrors it.
        EXPECT_NEAR(lobe.GetArea(), 1.0, 1e-9);
        area += lobe.GetArea();
    }
    EXPECT_NEAR(area, 2.0, 1e-9);
}

TEST(PolygonWithHolesMakeSimple, RingWoundTwiceKeepsTheOddlyCoveredRegion)
{
    // Twice round a square, the second time round a smaller one inside: the inner square is
    // covered twice and drops out as a hole.
    CDPoint2DArray outline = Square(0, 0, 10);
    outline.push_back({0, 0});
    for (const CDPoint2D& p : Square(3, 3, 4))
        outline.push_back(p);
    // Closes the inner square. The implied edge back to (0,0) then retraces the step from (0,0) to
    // (3,3), so this link encloses nothing.
    outline.push_back({3, 3});
    CDPolygonWithHoles polygon = Polygon(outline, {});
    polygon.GetOuter().SetClosedFilled(true, false);
    CPolygonObjectsArray out;
    ASSERT_TRUE(polygon.MakeSimple(out, true));
    double area = 0.0;
    for (const CDPolygonWithHoles& piece : out) {
        EXPECT_FALSE(piece.GetOuter().IsFilled());
        area += piece.GetArea();
    }
    // 100 less the 16 of the inner square. Only the sum is checked, so the region may come back as
    // any number of pieces.
    EXPECT_NEAR(area, 84.0, 1e-9);
}

TEST(PolygonWithHolesMakeSimple, DegenerateAndUnconvertibleOutlines)
{
    CPolygonObjectsArray out(2);
    EXPECT_TRUE(Polygon(Ring({{0, 0}, {1, 0}}), {}).MakeSimple(out, true));
    EXPECT_TRUE(out.empty());

    // Filled again before each call, since the previous one left it empty and a stale result could
    // not be noticed otherwise.
    out.resize(2);
    // Repeats merge into two integer points.
    EXPECT_TRUE(Polygon(Ring({{0, 0}, {1, 0}, {1, 0.0000001}}), {}).MakeSimple(out, true));
    EXPECT_TRUE(out.empty());

    out.resize(2);
    // Failure also clears the output, so only the return value tells an outline that cannot be
    // converted from one of which nothing is left.
    EXPECT_FALSE(Polygon(Ring({{0, 0}, {1e14, 0}, {0, 1}}), {}).MakeSimple(out, true));
    EXPECT_TRUE(out.empty());

    ASSERT_TRUE(Polygon(Square(0, 0, 2), {Square(0.5, 0.5, 1)}).MakeSimple(out, true));
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0].GetHoleCount(), 0);
    // The full 2 x 2 square and not 3: the hole of area 1 is ignored, neither cut out nor
    // returned.
    EXPECT_DOUBLE_EQ(out[0].GetArea(), 4.0);
}

TEST(PolygonWithHolesContours, HolesBecomeCounterClockwiseUnfilledPolygonsAtTheEnd)
{
    CPolygonObjectsArray polygons;
    polygons.push_back(
        Polygon(Square(0, 0, 10), {Reversed(Square(1, 1, 2)), Reversed(Square(5, 5, 3))}));
    polygons.push_back(Polygon(Square(20, 0, 1), {}));
    polygons.ToUnfilledContours();
    ASSERT_EQ(polygons.size(), 4U);
    // The outlines keep their places, 100 and 1, and the holes follow in order with 2 x 2 = 4 and
    // 3 x 3 = 9.
    const double areas[] = {100.0, 1.0, 4.0, 9.0};
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(polygons[i].GetHoleCount(), 0);
        // The holes went in clockwise, so they must have been turned round on becoming outlines.
        EXPECT_EQ(polygons[i].GetOutlineWinding(), 1);
        EXPECT_TRUE(polygons[i].IsClosed());
        EXPECT_FALSE(polygons[i].IsFilled());
        EXPECT_DOUBLE_EQ(polygons[i].GetArea(), areas[i]);
    }
}

TEST(PolygonWithHolesContours, WithoutHolesOnlyTheFlagsChange)
{
    CPolygonObjectsArray polygons;
    polygons.push_back(Polygon(Reversed(Square(0, 0, 1)), {}));
    const CDPoint2DArray before = polygons[0].GetOuter().GetPoints();
    polygons.ToUnfilledContours();
    ASSERT_EQ(polygons.size(), 1U);
    // This outline runs clockwise and stays so: an outline is not turned, unlike a hole that
    // becomes a polygon of its own.
    EXPECT_EQ(polygons[0].GetOuter().GetPoints(), before);
    EXPECT_TRUE(polygons[0].IsClosed());
    EXPECT_FALSE(polygons[0].IsFilled());
}

}  // namespace
