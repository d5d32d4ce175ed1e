/*
 * Pins down how an outline of primitives and holes behaves: its bounds and when they are
 * recomputed, hit tests, flattening, moves and copies. Small factories build the shapes and hand
 * their ownership to the outline. Two devices watch the cache: one rebuilds an outline from
 * clones, so that bounds carried through moves and additions can be compared with newly computed
 * ones, and the other is a rectangle that counts the calls it gets. The order of queries matters
 * in the cache tests, because a query fills in bounds that a later step has to keep, shift or
 * drop.
 */
#include "geometry/axisalignedrect.h"
#include "geometry/boundingrect.h"
#include "geometry/circle.h"
#include "geometry/outline.h"
#include "geometry/point2d.h"
#include "geometry/point2darray.h"
#include "geometry/pointsequence.h"
#include "geometry/rect.h"
#include "geometry/transforms.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// ---- shapes and helpers ----------------------------------------------------------------------

std::unique_ptr<CDRect> Rect(const CDPoint2D& centre, double width, double height,
                             double rotation = 0)
{
    return std::make_unique<CDRect>(centre, width, height, rotation);
}

std::unique_ptr<CDCircle> Circle(const CDPoint2D& centre, double radius)
{
    return std::make_unique<CDCircle>(centre, radius);
}

std::unique_ptr<CDPointSequence> Ring(const std::vector<CDPoint2D>& points, bool closed)
{
    // The last argument leaves the sequence unfilled, so a hole built from it can show that the
    // outline itself makes it filled.
    return std::make_unique<CDPointSequence>(points, closed, false);
}

// The axis-aligned square [x0, x1] × [y0, y1] as an unfilled closed ring, counter-clockwise.
std::unique_ptr<CDPointSequence> SquareRing(double x0, double y0, double x1, double y1)
{
    return Ring({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true);
}

// An outline computed from scratch out of clones of outline's primitives and holes.
CDOutline Fresh(const CDOutline& outline)
{
    // Only clones are handed over, no bounds, so the first query on the result has to compute
    // them.
    CDOutline fresh;
    for (int i = 0; i < outline.GetPrimitiveCount(); ++i)
        fresh.AddPrimitive(outline.GetPrimitive(i)->Clone());
    for (int i = 0; i < outline.GetHoleCount(); ++i)
        fresh.AddHole(outline.GetHole(i)->Clone());
    return fresh;
}

void ExpectBoxNear(const CDAxisAlignedRect& actual, const CDAxisAlignedRect& expected,
                   double tolerance)
{
    // An ASSERT leaves just this helper, not the test that called it. A difference in being set
    // ends the comparison, since the corners of an unset box say nothing about a set one.
    ASSERT_EQ(actual.IsSet(), expected.IsSet());
    if (!expected.IsSet()) return;
    CDPoint2D ul;
    CDPoint2D lr;
    CDPoint2D expectedUL;
    CDPoint2D expectedLR;
    actual.GetCorners(ul, lr);
    expected.GetCorners(expectedUL, expectedLR);
    // A tolerance of 0 is allowed and then demands equal coordinates, which some callers use where
    // the numbers are exact in binary.
    EXPECT_NEAR(ul.x, expectedUL.x, tolerance);
    EXPECT_NEAR(ul.y, expectedUL.y, tolerance);
    EXPECT_NEAR(lr.x, expectedLR.x, tolerance);
    EXPECT_NEAR(lr.y, expectedLR.y, tolerance);
}

// Both rectangles have the same four corners (in any order, within tolerance).
void ExpectSameRectangle(const CDBoundingRect& actual, const CDBoundingRect& expected,
                         double tolerance)
{
    CDPoint2DArray actualCorners;
    CDPoint2DArray expectedCorners;
    actual.GetCorners(actualCorners);
    expected.GetCorners(expectedCorners);
    ASSERT_EQ(actualCorners.size(), 4U);
    ASSERT_EQ(expectedCorners.size(), 4U);
    // Searching for each expected corner makes the check independent of the corner at which
    // GetCorners starts and of the direction it takes.
    for (const CDPoint2D& corner : expectedCorners) {
        bool found = false;
        for (const CDPoint2D& candidate : actualCorners)
            found = found || candidate.IsNear(corner, tolerance);
        EXPECT_TRUE(found) << "corner (" << corner.x << ", " << corner.y << ") missing";
    }
}

// The cached bounds agree with bounds computed from scratch out of the same primitives.
void ExpectBoundsAsFresh(const CDOutline& outline, ELengthUnit units)
{
    // The clones get their own cache, so these queries leave the counts of work in outline's cache
    // as they are, apart from bounds that outline itself still has to compute. The tolerance of
    // 1e-9 covers rounding, which differs between shifting finished bounds and computing them from
    // shifted shapes.
    const CDOutline fresh = Fresh(outline);
    ExpectBoxNear(outline.GetAxisAlignedRect(units), fresh.GetAxisAlignedRect(units), 1e-9);
    ExpectSameRectangle(outline.GetBoundingRect(units), fresh.GetBoundingRect(units), 1e-9);
}

// A rectangle that counts how often its bounds and its flattened outline are asked for, and
// with which unit, so tests can see when the outline computes its bounds. Clones share the
// counts.
struct CCallCounts
{
    int boxes = 0;
    int rectangles = 0;
    int polygons = 0;
    // Set by GetPolygon alone, as the box and rectangle overrides receive no unit. It stays empty
    // until the first flattening.
    std::optional<ELengthUnit> lastUnits;
};

// Every override counts first and then forwards to CDRect, so an outline gets the same geometry
// from it as from a plain rectangle of that size.
class CCountingRect final : public CDRect
{
  public:
    CCountingRect(const CDPoint2D& centre, double width, double height,
                  std::shared_ptr<CCallCounts> counts)
        : CDRect(centre, width, height, 0),
          m_counts(std::move(counts))
    {}

    [[nodiscard]] std::unique_ptr<CDPrimative2D> Clone() const override
    {
        // The copy constructor copies the shared pointer, not the numbers behind it. Without this
        // override a clone would be made by CDRect and would no longer count.
        return std::make_unique<CCountingRect>(*this);
    }
    void GetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind, ELengthUnit units,
                    bool append) const override
    {
        // A const method may change the counts because constness covers the pointer, not the
        // object it points to.
        ++m_counts->polygons;
        m_counts->lastUnits = units;
        CDRect::GetPolygon(points, toleranceKind, units, append);
    }
    [[nodiscard]] CDAxisAlignedRect GetAxisAlignedRect() const override
    {
        ++m_counts->boxes;
        return CDRect::GetAxisAlignedRect();
    }
    [[nodiscard]] CDBoundingRect GetBoundingRect() const override
    {
        ++m_counts->rectangles;
        return CDRect::GetBoundingRect();
    }

  private:
    // Held jointly with the test, which goes on reading the counts after the outline has taken the
    // rectangle and even after RemoveAll has destroyed it.
    std::shared_ptr<CCallCounts> m_counts;
};

// ---- an empty outline ------------------------------------------------------------------------

TEST(Outline, EmptyOutlineHasTheZeroBoxAndIsNeverHit)
{
    CDOutline holesOnly;
    holesOnly.AddHole(Circle({5, 5}, 2));

    struct Case
    {
        std::string name;
        const CDOutline* outline;
    };
    const CDOutline fresh;
    for (const Case& c : {Case{"new", &fresh}, Case{"holes only", &holesOnly}}) {
        SCOPED_TRACE(c.name);
        // Emptiness is a matter of primitives: the outline with one hole counts as empty too.
        EXPECT_TRUE(c.outline->IsEmpty());
        EXPECT_EQ(c.outline->GetPrimitiveCount(), 0);

        const CDAxisAlignedRect& box = c.outline->GetAxisAlignedRect(ELengthUnit::Inches);
        EXPECT_FALSE(box.IsSet());
        // The corners start away from the origin, so the zeros expected below must have been
        // written by GetCorners.
        CDPoint2D ul(1, 1);
        CDPoint2D lr(1, 1);
        box.GetCorners(ul, lr);
        EXPECT_EQ(ul, CDPoint2D(0, 0));
        EXPECT_EQ(lr, CDPoint2D(0, 0));

        CDPoint2DArray corners;
        // The rectangle of an empty outline has collapsed to the origin but still reports four
        // corners, so callers can index them without a special case.
        c.outline->GetBoundingRect(ELengthUnit::Inches).GetCorners(corners);
        ASSERT_EQ(corners.size(), 4U);
        for (const CDPoint2D& corner : corners)
            EXPECT_EQ(corner, CDPoint2D(0, 0));

        // (0, 0) lies on the zero box and (5, 5) is the centre of the lone hole. Neither may make
        // an outline without primitives report a hit.
        for (const CDPoint2D& p : {CDPoint2D(0, 0), CDPoint2D(5, 5), CDPoint2D(-3, 7)})
            EXPECT_FALSE(c.outline->HitTest(p));
    }
    // An empty outline is neutral where boxes are united.
    CDAxisAlignedRect unionBox(CDPoint2D(2, 2), CDPoint2D(3, 3));
    // If the zero box took part as a point at the origin, the union would grow to run from (0, 0)
    // to (3, 3).
    unionBox |= fresh.GetAxisAlignedRect(ELengthUnit::Inches);
    EXPECT_EQ(unionBox, CDAxisAlignedRect(CDPoint2D(2, 2), CDPoint2D(3, 3)));
}

// ---- bounds ----------------------------------------------------------------------------------

struct BoundsCase
{
    std::string name;
    // Runs on an empty outline, so the expected bounds describe just what this function adds.
    std::function<void(CDOutline&)> build;
    CDAxisAlignedRect box;
    CDBoundingRect rectangle;
};

std::vector<BoundsCase> BoundsCases()
{
    const double turn = std::numbers::pi / 6;
    // The same object supplies the primitive and the expected bounds. The case therefore demands
    // that a single primitive's own bounds come through, whatever their numbers are.
    const CDRect turned(CDPoint2D(1, 1), 4, 2, turn);
    // The points of two 2 × 2 squares about (0, 0) and (10, 5).
    const CDPoint2DArray twoSquares(std::vector<CDPoint2D>{
        {-1, 1}, {-1, -1}, {1, -1}, {1, 1}, {9, 6}, {9, 4}, {11, 4}, {11, 6}});
    return {
        {"one circle: its own box",
         [](CDOutline& o) {
             // Centre (2, 3) and radius 1 give x from 1 to 3 and y from 2 to 4. The four-number
             // box constructor takes both minima first and then both maxima.
             o.AddPrimitive(Circle({2, 3}, 1));
         },
         CDAxisAlignedRect(1, 2, 3, 4), CDBoundingRect(CDPoint2D(2, 3), 2, 2)},
        {"one turned rectangle: its own box and rectangle",
         [turned](CDOutline& o) { o.AddPrimitive(turned.Clone()); }, turned.GetAxisAlignedRect(),
         turned.GetBoundingRect()},
        {"two disjoint squares: the bounds of their points",
         [](CDOutline& o) {
             // The first square spans -1 to 1 on both axes, the second 9 to 11 in x and 4 to 6 in
             // y, which together give the box from (-1, -1) to (11, 6).
             o.AddPrimitive(Rect({0, 0}, 2, 2));
             o.AddPrimitive(Rect({10, 5}, 2, 2));
         },
         CDAxisAlignedRect(-1, -1, 11, 6), CDBoundingRect(twoSquares)},
        {"holes do not count",
         [](CDOutline& o) {
             // Both holes reach far beyond the square, one by its radius of 30 and one by lying at
             // 40 to 50, so counting either would widen the bounds visibly.
             o.AddPrimitive(Rect({0, 0}, 2, 2));
             o.AddHole(Circle({0, 0}, 30));
             o.AddHole(SquareRing(40, 40, 50, 50));
         },
         CDAxisAlignedRect(-1, -1, 1, 1), CDBoundingRect(CDPoint2D(0, 0), 2, 2)},
    };
}

TEST(Outline, Bounds)
{
    for (const BoundsCase& c : BoundsCases()) {
        SCOPED_TRACE(c.name);
        CDOutline outline;
        c.build(outline);
        ExpectBoxNear(outline.GetAxisAlignedRect(ELengthUnit::Inches), c.box, 1e-12);
        ExpectSameRectangle(outline.GetBoundingRect(ELengthUnit::Inches), c.rectangle, 1e-12);
    }
}

TEST(Outline, RectangleOfSeveralPrimitivesHoldsEveryPointWithinTheBoxArea)
{
    CDOutline outline;
    outline.AddPrimitive(Rect({0, 0}, 2, 2));
    outline.AddPrimitive(Rect({10, 5}, 2, 2));
    outline.AddPrimitive(Circle({3, 8}, 1.5));
    const CDBoundingRect& rectangle = outline.GetBoundingRect(ELengthUnit::Inches);
    const CDAxisAlignedRect& box = outline.GetAxisAlignedRect(ELengthUnit::Inches);

    CDPoint2DArray points;
    // The bounds of several primitives come from their flattened points, so the same points, in
    // the same unit, are what they must enclose.
    outline.GetPolygonPoints(points, ELengthUnit::Inches);
    CDPoint2DArray corners;
    rectangle.GetCorners(corners);
    ASSERT_EQ(corners.size(), 4U);
    // Inside the rectangle up to rounding: p's coordinates along the two edges from corner 1.
    const CDPoint2D e1 = corners[0] - corners[1];
    // Corner 1 has to be adjacent to corners 0 and 2, which relies on GetCorners going around the
    // rectangle. The area below uses the same two sides.
    const CDPoint2D e2 = corners[2] - corners[1];
    for (const CDPoint2D& p : points) {
        EXPECT_TRUE(box.Contains(p));
        const CDPoint2D d = p - corners[1];
        // The projection divided by the squared edge length is 0 at corner 1 and 1 at the far end
        // of the edge. Testing the two edges separately works because they are perpendicular, and
        // the points do not lie on one line, so neither edge has length zero.
        const double t1 = d.DotProduct(e1) / e1.DotProduct(e1);
        const double t2 = d.DotProduct(e2) / e2.DotProduct(e2);
        EXPECT_TRUE(t1 > -1e-12 && t1 < 1 + 1e-12 && t2 > -1e-12 && t2 < 1 + 1e-12)
            << "(" << p.x << ", " << p.y << ") outside the rectangle";
    }
    const double area = corners[0].GetDistance(corners[1]) * corners[1].GetDistance(corners[2]);
    // The box spans about -1 to 11 in x and -1 to 9.5 in y, where the circle reaches highest, so
    // the limit is about 12 × 10.5 = 126. A turned rectangle may be smaller but must not be worse
    // than the box.
    EXPECT_LE(area, box.GetWidth() * box.GetHeight() + 1e-9);
}

// ---- hit tests -------------------------------------------------------------------------------

// A 10 × 10 square over [0, 10]² with a round hole of radius 2 at its centre and a square ring
// hole over [7, 9]², and a disc of radius 2 at (14, 5) with a small round hole at its centre.
CDOutline ShapeWithHoles()
{
    CDOutline outline;
    outline.AddPrimitive(Rect({5, 5}, 10, 10));
    // The disc spans 12 to 16 in x, which leaves a gap from 10 to 12 beside the square. The point
    // (11, 5) in the tests lies in that gap.
    outline.AddPrimitive(Circle({14, 5}, 2));
    outline.AddHole(Circle({5, 5}, 2));
    // Being added second makes this hole number 1, the index by which a test below fetches it.
    // Changing the order or number of the holes breaks that test and the expected counts in the
    // copy tests.
    outline.AddHole(SquareRing(7, 7, 9, 9));
    outline.AddHole(Circle({14, 5}, 0.5));
    return outline;
}

struct HitCase
{
    const char* name;
    CDPoint2D point;
    // The expected answer of whichever query the table feeds, HitTest or IsNearLines.
    bool hit;
};

TEST(Outline, HitTestWithHoles)
{
    const CDOutline outline = ShapeWithHoles();
    // (5, 6.9) is 1.9 from the centre of the round hole and (5, 7.1) is 2.1, so they lie on either
    // side of its radius 2. The border of a primitive counts as inside. (14, 5) lies in the disc,
    // yet the disc's own hole takes it out again.
    const HitCase cases[] = {
        {"inside the square only", {1, 1}, true},
        {"on the square's border", {10, 5}, true},
        {"centre of the round hole", {5, 5}, false},
        {"inside the round hole near its edge", {5, 6.9}, false},
        {"just outside the round hole", {5, 7.1}, true},
        {"inside the ring hole, which was made filled", {8, 8}, false},
        {"between the two primitives", {11, 5}, false},
        {"in the second primitive", {13, 5}, true},
        {"in the hole of the second primitive", {14, 5}, false},
        {"outside everything", {20, 20}, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outline.HitTest(c.point), c.hit);
    }
}

// A pick near the lines as they are drawn: within reach of an edge of a primitive or a hole, on
// either side of it, also along a curve between its flattened points; an open path gets no line
// from its end back to its start.
TEST(Outline, PointsNearTheLinesAsDrawn)
{
    CScopedTestServices services;
    const CDOutline outline = ShapeWithHoles();
    // The points at x = 10.04 and 9.96 are 0.04 from the side x = 10 and so within reach, while
    // 10.2 is 0.2 away. The radii 2.04 and 0.46 are likewise 0.04 off circles of radius 2 and 0.5.
    constexpr double kReach = 0.05;
    // The angle is in radians. The angles used below keep the points off the axes, where a
    // flattened circle could have a vertex.
    const auto onCircle = [](const CDPoint2D& centre, double radius, double angle) {
        return CDPoint2D(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    };
    // This differs from a hit test in both directions: (2.5, 2.5) is inside the square but far
    // from its lines, and the point within the small hole is no hit but close to a line.
    const HitCase cases[] = {
        {"just outside the square's right side", {10.04, 5}, true},
        {"just inside it", {9.96, 5}, true},
        {"outside beyond reach", {10.2, 5}, false},
        {"deep inside the square", {2.5, 2.5}, false},
        {"on the round hole's line between flattened points", onCircle({5, 5}, 2, 0.3), true},
        {"outside the circle primitive, on a diagonal", onCircle({14, 5}, 2.04, 0.8), true},
        {"inside its small hole, near the line", onCircle({14, 5}, 0.46, 2.0), true},
        {"near the ring hole's edge", {9.03, 8}, true},
        {"between the two primitives", {11, 5}, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outline.IsNearLines(c.point, kReach, ELengthUnit::Inches), c.hit);
    }

    CDOutline path;
    // The path runs along y = 0 and then up x = 4. A closing line from (4, 4) to (0, 0) would pass
    // exactly through (2, 2), the point that must not be found, whereas (4.03, 2) is 0.03 from a
    // real edge.
    path.AddPrimitive(Ring({{0, 0}, {4, 0}, {4, 4}}, false));
    EXPECT_TRUE(path.IsNearLines({4.03, 2}, kReach, ELengthUnit::Inches));
    EXPECT_FALSE(path.IsNearLines({2, 2}, kReach, ELengthUnit::Inches))
        << "no line from the end back to the start";
    // Asking an outline without primitives is allowed here and simply answers no, unlike
    // GetPolygonPoints, which asserts.
    EXPECT_FALSE(CDOutline().IsNearLines({0, 0}, kReach, ELengthUnit::Inches));
}

TEST(Outline, HoleSequenceIsMadeClosedAndFilled)
{
    const CDOutline outline = ShapeWithHoles();
    // Holes are handed out as their base type, so the flags can be read only after a cast. The
    // cast gives null if the hole is of another kind.
    const auto* ring = dynamic_cast<const CDPointSequence*>(outline.GetHole(1));
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->IsClosed());
    // The sequence was made unfilled, so this flag must have been set when the outline took it as
    // a hole.
    EXPECT_TRUE(ring->IsFilled());
}

// ---- programming errors ----------------------------------------------------------------------

TEST(OutlineDeathTest, OpenHoleSequence)
{
    CDOutline outline;
    outline.AddPrimitive(Rect({5, 5}, 10, 10));
    // In a debug build the statement runs in a child process that dies, and the outline in this
    // process stays unchanged. With NDEBUG it runs here and really adds the hole, which is why the
    // checks of the result are limited to that build.
    EXPECT_DEBUG_DEATH(outline.AddHole(Ring({{1, 1}, {4, 1}, {4, 4}, {1, 4}}, false)),
                       "must be closed");
#ifdef NDEBUG
    // Release builds take it as a closed, filled hole.
    ASSERT_EQ(outline.GetHoleCount(), 1);
    const auto* ring = dynamic_cast<const CDPointSequence*>(outline.GetHole(0));
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->IsClosed());
    EXPECT_TRUE(ring->IsFilled());
    // (2, 2) lies in the hole over [1, 4]², which shows that the open sequence was closed and
    // filled. (6, 6) is in the square but outside the hole.
    EXPECT_FALSE(outline.HitTest({2, 2}));
    EXPECT_TRUE(outline.HitTest({6, 6}));
#endif
}

TEST(OutlineDeathTest, NullPrimitivesAndBadIndexes)
{
    CDOutline outline;
    // With one primitive the valid index is 0, so 1 is the first index past the end.
    outline.AddPrimitive(Rect({0, 0}, 2, 2));
    (void)outline.GetAxisAlignedRect(ELengthUnit::Inches);
    EXPECT_DEBUG_DEATH(outline.AddPrimitive(nullptr), "null outline primitive");
    EXPECT_DEBUG_DEATH(outline.AddHole(nullptr), "null outline hole");
    EXPECT_DEBUG_DEATH((void)outline.GetPrimitive(1), "out of range");
    // No hole exists in either build: the null one above was added in a dying child process or was
    // ignored. Even index 0 is therefore out of range.
    EXPECT_DEBUG_DEATH((void)outline.GetHole(0), "out of range");
    EXPECT_DEBUG_DEATH((void)outline.GetPrimitive(-1), "out of range");
#ifdef NDEBUG
    // Release builds ignore a null shape, leaving the counts unchanged, and answer a bad index
    // with null instead of reading outside the list.
    EXPECT_EQ(outline.GetPrimitiveCount(), 1);
    EXPECT_EQ(outline.GetHoleCount(), 0);
    EXPECT_EQ(outline.GetPrimitive(1), nullptr);
    EXPECT_EQ(outline.GetHole(0), nullptr);
    EXPECT_EQ(outline.GetPrimitive(-1), nullptr);
#endif
}

TEST(OutlineDeathTest, PolygonPointsOfAnEmptyOutline)
{
    const CDOutline outline;
    // The array starts with one point, so that the release check can tell an untouched array from
    // one that was cleared or extended.
    CDPoint2DArray points(std::vector<CDPoint2D>{{7, 7}});
    EXPECT_DEBUG_DEATH(outline.GetPolygonPoints(points, ELengthUnit::Inches), "empty outline");
#ifdef NDEBUG
    // Without primitives there is nothing to append, and the caller's own point is kept.
    EXPECT_EQ(points.size(), 1U);
#endif
}

// ---- polygon points --------------------------------------------------------------------------

TEST(Outline, PolygonPointsAppendEveryPrimitiveInOrderWithoutHoles)
{
    struct Case
    {
        const char* name;
        CDPoint2D secondCentre;
        double secondWidth;
        // The whole array after the call, including the point that was in it before.
        std::vector<CDPoint2D> expected;
    };
    // A rectangle flattens to five points, from its upper left corner counter-clockwise and back
    // to that corner. The separate squares give 1 + 5 + 5 = 11 points. In the chained case the
    // second square spans x from -1 to 3, so it starts at (-1, 1), where the first one ended, and
    // adds four: 1 + 5 + 4 = 10.
    const Case cases[] = {
        {"apart",
         {10, 0},
         2,
         {{100, 100},
          {-1, 1},
          {-1, -1},
          {1, -1},
          {1, 1},
          {-1, 1},
          {9, 1},
          {9, -1},
          {11, -1},
          {11, 1},
          {9, 1}}},
        // The second square starts where the first ended: the joint is not doubled.
        {"chained",
         {1, 0},
         4,
         {{100, 100},
          {-1, 1},
          {-1, -1},
          {1, -1},
          {1, 1},
          {-1, 1},
          {-1, -1},
          {3, -1},
          {3, 1},
          {-1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDOutline outline;
        outline.AddPrimitive(Rect({0, 0}, 2, 2));
        // Added between the two squares, so a hole that leaked into the points would show up in
        // the middle of the sequence.
        outline.AddHole(Circle({0, 0}, 0.5));
        outline.AddPrimitive(Rect(c.secondCentre, c.secondWidth, 2));
        // This point is far from the first square's start, so that start is not taken for a joint
        // and stays in the result.
        CDPoint2DArray points(std::vector<CDPoint2D>{{100, 100}});
        outline.GetPolygonPoints(points, ELengthUnit::Inches);
        EXPECT_EQ(std::vector<CDPoint2D>(points.begin(), points.end()), c.expected);
    }
}

// ---- the cache -------------------------------------------------------------------------------

TEST(Outline, OnePrimitiveUsesItsOwnBoundsOnceBetweenChanges)
{
    auto counts = std::make_shared<CCallCounts>();
    CDOutline outline;
    outline.AddPrimitive(std::make_unique<CCountingRect>(CDPoint2D(0, 0), 4, 2, counts));
    // The two queries use different units on purpose of the check: the own bounds of a single
    // primitive do not depend on the unit, so alternating must not cause a second computation.
    for (int i = 0; i < 3; ++i) {
        (void)outline.GetAxisAlignedRect(ELengthUnit::Inches);
        (void)outline.GetBoundingRect(ELengthUnit::Millimetres);
    }
    EXPECT_EQ(counts->boxes, 1);
    EXPECT_EQ(counts->rectangles, 1);
    // A single primitive is asked for its exact bounds and is not flattened for them.
    EXPECT_EQ(counts->polygons, 0);
}

TEST(Outline, MoveCarriesTheBoundsAndAdditionRecomputesThem)
{
    auto counts = std::make_shared<CCallCounts>();
    CDOutline outline;
    outline.AddPrimitive(std::make_unique<CCountingRect>(CDPoint2D(0, 0), 4, 2, counts));
    outline.AddPrimitive(std::make_unique<CCountingRect>(CDPoint2D(10, 0), 2, 2, counts));
    // The rectangles span -2 to 2 and 9 to 11 in x and both -1 to 1 in y. These numbers are exact
    // in binary, so no tolerance is needed.
    ExpectBoxNear(outline.GetAxisAlignedRect(ELengthUnit::Inches), CDAxisAlignedRect(-2, -1, 11, 1),
                  0);
    // Both primitives are flattened once. The rectangle is left for later, as its cost would be
    // wasted if nobody asked.
    EXPECT_EQ(counts->polygons, 2) << "the box alone";
    (void)outline.GetBoundingRect(ELengthUnit::Inches);
    EXPECT_EQ(counts->polygons, 4) << "the rectangle of a box already known flattens again";

    // Both bounds are known in inches now, so the move has something to shift. The queries after
    // it keep to the same unit, since another one would force a recomputation and hide the effect.
    outline += CDDelta2D(3, 6);
    ExpectBoxNear(outline.GetAxisAlignedRect(ELengthUnit::Inches), CDAxisAlignedRect(1, 5, 14, 7),
                  0);
    // The old bounds were centred on (4.5, 0) with size 13 × 2, and the shift by (3, 6) takes the
    // centre to (7.5, 6).
    ExpectSameRectangle(outline.GetBoundingRect(ELengthUnit::Inches),
                        CDBoundingRect(CDPoint2D(7.5, 6), 13, 2), 1e-12);
    EXPECT_EQ(counts->polygons, 4) << "a move must not recompute the bounds";

    // An addition drops the shifted bounds. The next box query flattens the three primitives, so
    // the count goes from 4 to 7. The new square spans 19 to 21 in y and -1 to 1 in x, which gives
    // the box from (-1, 5) to (14, 21).
    outline.AddPrimitive(std::make_unique<CCountingRect>(CDPoint2D(0, 20), 2, 2, counts));
    ExpectBoxNear(outline.GetAxisAlignedRect(ELengthUnit::Inches), CDAxisAlignedRect(-1, 5, 14, 21),
                  0);
    EXPECT_EQ(counts->polygons, 7);

    outline.RemoveAll();
    // The old box must be forgotten with the primitives, and the empty answer costs no flattening.
    EXPECT_FALSE(outline.GetAxisAlignedRect(ELengthUnit::Inches).IsSet());
    EXPECT_EQ(counts->polygons, 7);
}

TEST(Outline, BoundsOfSeveralPrimitivesFollowTheUnitAsked)
{
    auto counts = std::make_shared<CCallCounts>();
    CDOutline outline;
    outline.AddPrimitive(std::make_unique<CCountingRect>(CDPoint2D(0, 0), 4, 2, counts));
    outline.AddPrimitive(std::make_unique<CCountingRect>(CDPoint2D(10, 0), 2, 2, counts));
    // The rectangle asked first brings the box from the same flattening.
    (void)outline.GetBoundingRect(ELengthUnit::Inches);
    (void)outline.GetAxisAlignedRect(ELengthUnit::Inches);
    EXPECT_EQ(counts->lastUnits, ELengthUnit::Inches);
    EXPECT_EQ(counts->polygons, 2);
    (void)outline.GetAxisAlignedRect(ELengthUnit::Millimetres);
    // Bounds computed for inches are not reused for millimetres, so both primitives are flattened
    // again and the count goes from 2 to 4. With a single primitive the unit makes no such
    // difference.
    EXPECT_EQ(counts->lastUnits, ELengthUnit::Millimetres);
    EXPECT_EQ(counts->polygons, 4);
}

// After every step the cached bounds (which the previous step's query filled in) agree with
// bounds computed afresh from the primitives.
TEST(Outline, CachedBoundsMatchAFreshComputationAfterMovesAndAdditions)
{
    struct Step
    {
        const char* name;
        std::function<void(CDOutline&)> apply;
    };
    // The steps build on one another, so their order matters. The first move has a single
    // primitive, later ones have several, and a hole joins in between. Moving the emptied outline
    // must leave its zero rectangle at the origin, because the fresh outline has it there.
    const Step steps[] = {
        {"a turned rectangle",
         [](CDOutline& o) {
             o.AddPrimitive(Rect({1, 2}, 4, 1.5, 0.4));
         }},
        {"move", [](CDOutline& o) { o += CDDelta2D(3.25, -1.5); }},
        {"a circle",
         [](CDOutline& o) {
             o.AddPrimitive(Circle({-6, 4}, 2.5));
         }},
        {"a hole",
         [](CDOutline& o) {
             o.AddHole(Circle({1, 1}, 0.5));
         }},
        {"move again", [](CDOutline& o) { o += CDDelta2D(-10.125, 7.75); }},
        {"a sequence", [](CDOutline& o) { o.AddPrimitive(SquareRing(20, 20, 23, 21)); }},
        {"move a third time", [](CDOutline& o) { o += CDDelta2D(0.1, 0.2); }},
        {"remove all", [](CDOutline& o) { o.RemoveAll(); }},
        {"move the empty outline", [](CDOutline& o) { o += CDDelta2D(5, 5); }},
        {"a circle again",
         [](CDOutline& o) {
             o.AddPrimitive(Circle({2, 3}, 1));
         }},
        {"move the single circle", [](CDOutline& o) { o += CDDelta2D(3, 6); }},
    };
    CDOutline outline;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        (void)outline.GetAxisAlignedRect(ELengthUnit::Inches);
        (void)outline.GetBoundingRect(ELengthUnit::Inches);
        // Both bounds are known here, so a move has to shift them and an addition has to drop
        // them. With an empty cache a forgotten update would go unnoticed, since the next query
        // would compute everything anew.
        step.apply(outline);
        ExpectBoundsAsFresh(outline, ELengthUnit::Inches);
    }
    // After the removal just the circle about (2, 3) is left. The shift by (3, 6) takes it to (5,
    // 9), so with radius 1 it spans 4 to 6 and 8 to 10.
    ExpectBoxNear(outline.GetAxisAlignedRect(ELengthUnit::Inches), CDAxisAlignedRect(4, 8, 6, 10),
                  1e-12);
}

// ---- moves -----------------------------------------------------------------------------------

TEST(Outline, MoveTakesPrimitivesHolesAndHitTestAlong)
{
    CDOutline outline = ShapeWithHoles();
    (void)outline.GetAxisAlignedRect(ELengthUnit::Inches);
    // The box was computed before the move, so the hit tests below run on an outline whose bounds
    // were carried along rather than computed afterwards.
    outline += CDDelta2D(3, 6);
    // The square now covers [3, 13] × [6, 16], the round hole sits at (8, 11), the ring hole
    // covers [10, 12] × [13, 15] and the disc is centred on (17, 11). (8, 8) is 3 from the round
    // hole's centre and so in solid material.
    const HitCase cases[] = {
        {"old inside of the square, now outside", {1, 1}, false},
        {"moved inside of the square", {4, 7}, true},
        {"moved centre of the round hole", {8, 11}, false},
        {"old centre of the round hole, now below the square", {5, 5}, false},
        {"moved ring hole", {11, 14}, false},
        {"old ring hole, now in the square", {8, 8}, true},
        {"moved second primitive", {16, 11}, true},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outline.HitTest(c.point), c.hit);
    }
}

TEST(Outline, MoveOfAPointPrimitive)
{
    CDOutline outline;
    outline.AddPrimitive(std::make_unique<CDPoint2D>(5, 5));
    outline += CDDelta2D(3, 6);
    ASSERT_EQ(outline.GetPrimitiveCount(), 1);
    // A point can be a primitive itself, so a move has to change its coordinates as well: (5, 5) +
    // (3, 6) = (8, 11).
    EXPECT_TRUE(outline.GetPrimitive(0)->IsEqual(CDPoint2D(8, 11)));
}

// Holes of an outline without primitives still move, so they sit in place once primitives are
// added again.
TEST(Outline, HolesMoveWhileThereAreNoPrimitives)
{
    CDOutline outline;
    outline.AddHole(Circle({5, 5}, 2));
    outline += CDDelta2D(3, 6);
    // The square covers [-2, 18] × [1, 21] and so contains the old and the new centre of the hole.
    // The two hit tests then depend on the hole's position alone.
    outline.AddPrimitive(Rect({8, 11}, 20, 20));
    EXPECT_FALSE(outline.HitTest({8, 11}));
    EXPECT_TRUE(outline.HitTest({5, 5}));
    EXPECT_TRUE(outline.GetHole(0)->IsEqual(CDCircle({8, 11}, 2)));
}

// ---- copies ----------------------------------------------------------------------------------

TEST(Outline, CopiesAreDeep)
{
    struct Maker
    {
        const char* name;
        std::function<CDOutline(const CDOutline&)> copy;
    };
    const Maker makers[] = {
        {"copy constructor", [](const CDOutline& o) { return CDOutline(o); }},
        {"assignment",
         [](const CDOutline& o) {
             CDOutline copy;
             // The target starts with content of its own. The counts compared below would be too
             // high if assignment appended instead of replacing.
             copy.AddPrimitive(Circle({50, 50}, 1));
             copy = o;
             return copy;
         }},
        {"Copy",
         [](const CDOutline& o) {
             CDOutline copy;
             // A leftover hole here would show in the hole count, just as a leftover primitive
             // does in the case above.
             copy.AddHole(Circle({50, 50}, 1));
             copy.Copy(o);
             return copy;
         }},
        {"Clone", [](const CDOutline& o) { return *o.Clone(); }},
    };
    for (const Maker& maker : makers) {
        SCOPED_TRACE(maker.name);
        const CDOutline original = ShapeWithHoles();
        // Taken by value, because the comparison after the copy has been changed needs the box as
        // it was now.
        const CDAxisAlignedRect originalBox = original.GetAxisAlignedRect(ELengthUnit::Inches);
        // A second, independent set of clones records the original shapes. Comparing the original
        // with the copy alone would miss a change that reached both.
        const CDOutline before = Fresh(original);

        CDOutline copy = maker.copy(original);
        ASSERT_EQ(copy.GetPrimitiveCount(), original.GetPrimitiveCount());
        ASSERT_EQ(copy.GetHoleCount(), original.GetHoleCount());
        for (int i = 0; i < copy.GetPrimitiveCount(); ++i) {
            // Different addresses with equal contents are what makes the copy deep. Shared
            // primitives would move twice or be affected by the copy's removal.
            EXPECT_NE(copy.GetPrimitive(i), original.GetPrimitive(i));
            EXPECT_TRUE(copy.GetPrimitive(i)->IsEqual(*original.GetPrimitive(i)));
        }
        for (int i = 0; i < copy.GetHoleCount(); ++i) {
            EXPECT_NE(copy.GetHole(i), original.GetHole(i));
            EXPECT_TRUE(copy.GetHole(i)->IsEqual(*original.GetHole(i)));
        }
        EXPECT_EQ(copy.GetAxisAlignedRect(ELengthUnit::Inches), originalBox);

        copy += CDDelta2D(3, 6);
        for (int i = 0; i < original.GetPrimitiveCount(); ++i)
            EXPECT_TRUE(original.GetPrimitive(i)->IsEqual(*before.GetPrimitive(i)));
        for (int i = 0; i < original.GetHoleCount(); ++i)
            EXPECT_TRUE(original.GetHole(i)->IsEqual(*before.GetHole(i)));
        EXPECT_EQ(original.GetAxisAlignedRect(ELengthUnit::Inches), originalBox);
        EXPECT_TRUE(original.HitTest({1, 1}));
        // The copy's square now starts at (3, 6), so (1, 1) hits the original alone.
        EXPECT_FALSE(copy.HitTest({1, 1}));

        // Emptying the copy must not release anything the original still owns.
        copy.RemoveAll();
        EXPECT_EQ(original.GetPrimitiveCount(), 2);
        EXPECT_EQ(original.GetHoleCount(), 3);
    }
}

TEST(Outline, SelfAssignmentKeepsTheOutline)
{
    CDOutline outline = ShapeWithHoles();
    // The alias refers to the same object. A copy that cleared its target before reading the
    // source would lose the whole outline here.
    const CDOutline& same = outline;
    outline = same;
    outline.Copy(same);
    EXPECT_EQ(outline.GetPrimitiveCount(), 2);
    EXPECT_EQ(outline.GetHoleCount(), 3);
    EXPECT_FALSE(outline.HitTest({5, 5}));
    EXPECT_TRUE(outline.HitTest({1, 1}));
}

TEST(Outline, MoveLeavesTheSourceEmpty)
{
    CDOutline source = ShapeWithHoles();
    (void)source.GetAxisAlignedRect(ELengthUnit::Inches);
    // The source's box was computed just before. The move has to reset that cached value along
    // with the lists, otherwise the emptied source would still report a set box below.
    CDOutline target(std::move(source));
    EXPECT_EQ(target.GetPrimitiveCount(), 2);
    EXPECT_TRUE(target.HitTest({1, 1}));
    // The moved-from outline is a valid empty outline.
    // NOLINTNEXTLINE(bugprone-use-after-move)
    EXPECT_TRUE(source.IsEmpty());
    EXPECT_EQ(source.GetHoleCount(), 0);
    EXPECT_FALSE(source.GetAxisAlignedRect(ELengthUnit::Inches).IsSet());

    CDOutline assigned;
    assigned = std::move(target);
    EXPECT_EQ(assigned.GetHoleCount(), 3);
    // The square starts at (0, 0) and the disc ends at x = 14 + 2 = 16, which together give 16 ×
    // 10. This holds after two moves in a row.
    ExpectBoxNear(assigned.GetAxisAlignedRect(ELengthUnit::Inches), CDAxisAlignedRect(0, 0, 16, 10),
                  1e-12);
    // NOLINTNEXTLINE(bugprone-use-after-move)
    EXPECT_FALSE(target.GetAxisAlignedRect(ELengthUnit::Inches).IsSet());
}

}  // namespace
